// IWBMeeting: what the conference's whiteboard module holds of the
// whiteboard meeting: the engine's lifecycle, the data channel's events
// (received commands, ready signals, the channel logging in and being lost,
// the tick), the rights and sync mode of the conference, the recording of
// the whiteboard into a conference record and the recorded whiteboard data
// played into the room. Its Observer is the module's sending face; its
// PlaybackListener learns when the meeting has consumed played-back data.
// UI thread only.
#ifndef MEETING_WHITEBOARD_MEETING_WB_MEETING_INTERFACE_H_
#define MEETING_WHITEBOARD_MEETING_WB_MEETING_INTERFACE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace wb {

class IWBClientEngine;

class IWBMeeting {
 public:
  class Observer {
   public:
    // One serialised command for the room: 0 when the bytes were taken,
    // non-zero when refused (the meeting keeps the command and offers it
    // again later).
    virtual int SendWBData(const scoped_refptr<base::WrappedMemory>& block) = 0;
    virtual ~Observer() = default;
  };

  class PlaybackListener {
   public:
    // After each offer of a whiteboard- or document-level command (taken or
    // refused) and after each page-level command or played-back block that
    // the sink took.
    virtual void OnDataConsumed() = 0;
    virtual ~PlaybackListener() = default;
  };

  virtual ~IWBMeeting() = default;

  // Stores the sink and initialises the engine with the meeting as its
  // command observer.
  virtual int Initialize(Observer* sink) = 0;
  virtual int Shutdown() = 0;
  virtual IWBClientEngine* GetEngine() = 0;
  // One command received from the room; -1 for no bytes.
  virtual int OnReceiveWBData(const void* data, size_t length) = 0;
  // One recorded command to play into the room; -1 for no bytes, bytes
  // that are no command, or kMaxHeldPlayback blocks waiting already (a
  // player that does not wait to be asked).
  virtual int PushPlaybackData(const void* data, size_t length) = 0;
  // The channel can take more: lets one page-level command leave.
  virtual int OnSendReady() = 0;
  virtual int SetUserId(const std::string& user_id) = 0;
  // The channel logged in (-1 when started already).
  virtual int Start(int32_t user_slot) = 0;
  // The channel is lost (-1 when not started): the queue is emptied.
  virtual int Stop() = 0;
  virtual int SetAuthority(bool authority) = 0;
  virtual int SetSyncMode(int32_t mode) = 0;
  // The channel's tick; every third one retries what is waiting.
  virtual int OnTimer() = 0;
  // Starts writing the whiteboard into `recorder`: a snapshot first, then
  // every command sent and received. -1 while a snapshot is written, or
  // when the recorder gives no session.
  virtual int StartRecord(scoped_refptr<rec::IRecorder> recorder) = 0;
  virtual int StopRecord() = 0;
  virtual int CloseRecordedDocuments() = 0;
  // Null detaches the listener.
  virtual int SetPlaybackListener(PlaybackListener* listener) = 0;
  // True while at most kMaxWaitingPlayback blocks wait.
  virtual bool CanAcceptPlaybackData() const = 0;

  static constexpr size_t kMaxWaitingPlayback = 10;
  static constexpr size_t kMaxHeldPlayback = 64;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_MEETING_WB_MEETING_INTERFACE_H_
