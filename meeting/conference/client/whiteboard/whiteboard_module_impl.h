// The conference's whiteboard module: the engine's data module of channel
// kind 2. It owns the whiteboard meeting (and through it the process's
// whiteboard client engine), logs the whiteboard channel in to the room's
// whiteboard data server, carries the meeting's commands to the room as
// 1030 (naming the own account and the conference) and the room's 1030s to
// the meeting, tells the server with 1028 when it leaves, passes the
// conference's rights, sync mode and record events to the meeting, reports
// its channel for remote monitoring and makes the track through which a
// recorded whiteboard is played into the room.
//
// The channel's events are mapped onto the meeting so:
//   channel closed                  connected := false; meeting Stop
//   channel logged in (udp)         connected; SetUserId(own account);
//                                   Start(the data-server record's slot)
//   send completed (queued)         queued <= 4 and connected: OnSendReady
//   message 1030 (body)             counted; OnReceiveWBData(body)
//   the channel's 1 s tick          connected: meeting OnTimer
//
// Runs wholly on the user-interface thread: its network service (14) has
// no thread of its own, so channel events, ticks and messages arrive there
// too, where the meeting and the engine live.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MODULE_IMPL_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MODULE_IMPL_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/client/whiteboard/whiteboard_playback.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/whiteboard/meeting/wb_meeting_impl.h"

namespace conf {

class WhiteboardModuleImpl : public DataModule,
                             public Whiteboard,
                             public RecordModule::Observer,
                             public wb::IWBMeeting::Observer {
 public:
  // The channel's send limit, kbit/s.
  static constexpr int32_t kSendRateLimit = 4000;
  // The backlog up to which the channel is ready for page-level data.
  static constexpr uint32_t kMaxBacklog = 4;

  // `conference_mode` goes to the client engine (3 and 4 ignore received
  // zooms). On the user-interface thread.
  WhiteboardModuleImpl(BasicConfSharedData* shared_data,
                       int32_t conference_mode);
  WhiteboardModuleImpl(const WhiteboardModuleImpl&) = delete;
  WhiteboardModuleImpl& operator=(const WhiteboardModuleImpl&) = delete;
  ~WhiteboardModuleImpl() override;

  wb::WBMeetingImpl* meeting() { return meeting_.get(); }
  bool connected() const { return connected_; }
  bool over_udp() const { return udp_; }
  uint32_t sent_last_second() const { return sent_last_second_; }
  uint32_t received_last_second() const { return received_last_second_; }

  // A track manager over the meeting; it must not outlive the module.
  std::unique_ptr<WhiteboardPlayback> CreatePlaybackTrackManager();

  // Business events.
  // The one-second tick: the rates of the second that ended.
  void OnBusinessTimer();
  // The own attendee's right changed (the shared data's right check).
  void OnRightsChanged(bool allowed);
  // The conference's whiteboard sync mode (its low byte).
  void SetSyncMode(int32_t mode);

  // Whiteboard (the engine's facade). Release is the engine's; through
  // the module it does nothing.
  int32_t Release() override;
  wb::IWBClientEngine* GetEngine() override;

  // DataModule:
  void FillRemoteMonitor(QConfRemoteMonitor* monitor) override;
  void OnModuleStartwork() override;
  void OnModuleStopping() override;
  void OnModuleStopwork() override;
  void OnHandlerTimer(const base::TimeDelta& interval,
                      uint32_t tick_count) override;
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override;

  // DataModuleAioHandler::Observer:
  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;

  // RecordModule::Observer: a record asking for shared content (bit 0x4)
  // gets the whiteboard.
  void OnConfRecordStart(const scoped_refptr<rec::IRecorder>& recorder,
                         int32_t mode,
                         const std::vector<std::string>& accounts,
                         int32_t flags) override;
  void OnConfRecordStop() override;

  // wb::IWBMeeting::Observer: -1 while the channel is not logged in, or
  // when the channel did not take the message.
  int SendWBData(const scoped_refptr<base::WrappedMemory>& block) override;

 private:
  std::string OwnAccount() const;

  BasicConfSharedData* const basic_data_;
  std::unique_ptr<wb::WBMeetingImpl> meeting_;
  bool connected_ = false;
  bool udp_ = false;
  uint32_t sent_this_second_ = 0;
  uint32_t sent_last_second_ = 0;
  uint32_t received_this_second_ = 0;
  uint32_t received_last_second_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_MODULE_IMPL_H_
