// WBMeetingImpl: joins the process's whiteboard client engine to a
// conference.
//
// Outwards every command the engine emits is stamped with this user's
// header (a UserSync also carries the user slot), kept by its document
// and page in the send queue (whiteboard-level first, CloseDoc in front),
// serialised once, recorded, and offered to the sink: whiteboard- and
// document-level commands as fast as the sink takes them, page-level ones
// one per ready signal, taking turns between documents. This user's own
// PostPageData is dispatched back to the engine once the sink took it,
// which lets the engine's upload send its next chunk; it is recorded then.
//
// Inwards the room's commands go through the command handler to the
// engine; the queue follows the documents, pages and items they remove.
//
// A recording starts with a snapshot of the whole whiteboard: the engine is
// locked, the snapshot is copied on this thread and written into the record
// on the "WhiteBoard record init" thread, and what the room sends meanwhile
// is held back and applied, in arrival order, when the writer is done.
//
// Played-back recorded commands are re-stamped as this user's (the room
// takes commands of their sender only), sent one per ready signal and then
// applied locally.
//
// UI thread, except the snapshot writer, which only reads its copy and the
// stop flag.
#ifndef MEETING_WHITEBOARD_MEETING_WB_MEETING_IMPL_H_
#define MEETING_WHITEBOARD_MEETING_WB_MEETING_IMPL_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/thread.h"
#include "base/weak_ptr.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/send_queue.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_engine_observer.h"
#include "meeting/whiteboard/common/wb_handler.h"
#include "meeting/whiteboard/meeting/wb_meeting_interface.h"

namespace wb {

class WBMeetingImpl : public IWBMeeting,
                      public WBHandler,
                      public IWhiteboardEngine::Observer {
 public:
  // The thread that writes a recording's snapshot.
  static constexpr char kRecordThreadName[] = "WhiteBoard record init";
  // OnTimer retries on every this many ticks.
  static constexpr uint32_t kTimerPeriod = 3;

  // Uses the process-wide engine, making it (meeting player mode, the
  // conference mode) when there is none.
  explicit WBMeetingImpl(int32_t conference_mode);
  WBMeetingImpl(const WBMeetingImpl&) = delete;
  WBMeetingImpl& operator=(const WBMeetingImpl&) = delete;
  ~WBMeetingImpl() override;

  // IWBMeeting.
  int Initialize(IWBMeeting::Observer* sink) override;
  int Shutdown() override;
  IWBClientEngine* GetEngine() override;
  int OnReceiveWBData(const void* data, size_t length) override;
  int PushPlaybackData(const void* data, size_t length) override;
  int OnSendReady() override;
  int SetUserId(const std::string& user_id) override;
  int Start(int32_t user_slot) override;
  int Stop() override;
  int SetAuthority(bool authority) override;
  int SetSyncMode(int32_t mode) override;
  int OnTimer() override;
  int StartRecord(scoped_refptr<rec::IRecorder> recorder) override;
  int StopRecord() override;
  int CloseRecordedDocuments() override;
  int SetPlaybackListener(PlaybackListener* listener) override;
  bool CanAcceptPlaybackData() const override;

  // IWhiteboardEngine::Observer.
  void SendCommand(const WBCommand& command, bool send) override;

  WBClientEngine* client_engine() const { return engine_; }
  const SendQueue& send_queue() const { return queue_; }
  bool started() const { return started_; }
  bool ready() const { return ready_; }
  int32_t user_slot() const { return userSlot_; }
  bool snapshot_running() const { return snapshotRunning_; }
  size_t received_backlog_size() const { return backlog_.size(); }
  size_t waiting_playback() const { return playback_.size(); }
  uint32_t tick_count() const { return ticks_; }

 protected:
  // WBHandler hooks: the queue follows what the room's commands add and
  // remove. A received document has its entry before the engine loads it,
  // so that the requests the engine makes while loading (its pages' data)
  // have a place to wait.
  void OnNewDoc(const NewDocCommand& command) override;
  void OnCloseDoc(const CloseDocCommand& command) override;
  void OnInsertPage(const InsertPageCommand& command) override;
  void OnDeletePage(const DeletePageCommand& command) override;
  void OnDeleteItem(const DeleteItemCommand& command) override;
  // The entry was made before the engine loaded the document; adding it
  // again here would bring back one the engine's handling closed.
  void OnNewDocHandled(const NewDocCommand&) override {}
  void OnGetPageData(const GetPageDataCommand&) override {}
  void OnStopDownload(const StopDownloadCommand&) override {}
  void OnRejectUserSync(const RejectUserSyncCommand&) override {}
  void OnUserSync(const UserSyncCommand&) override {}
  void OnSyncWB(const SyncWBCommand&) override {}
  void OnDocReady(const DocReadyCommand&) override {}
  void OnCommandHandled(const WBCommand&) override {}
  // Asked by the snapshot writer on the record thread.
  bool IsSnapshotStopped() const override;
  // Nothing is recorded beside a snapshot being written; what would be
  // (the own upload's chunks, played blocks) waits for its end.
  bool IsRecordingAllowed() const override { return !snapshotRunning_; }

 private:
  // The send pump: whiteboard- and document-level commands while the sink
  // takes them, then (while ready) one page-level command. True when a
  // page-level command was offered.
  bool SendPending();
  // One played-back block while started and ready; true when offered.
  bool DeliverPlaybackData();
  // SendPending, and ready cleared when it sent something.
  void PumpAndClearReady();
  // At a snapshot's end: the next page-level command and a played block,
  // which wait while it is written.
  void SendWhatWaitedForTheSnapshot();
  void NotifyConsumed();
  // The reply of the snapshot writer, on this thread.
  void EndSnapshot(uint32_t generation);
  // Stops and deletes the record thread, unlocking the engine.
  void EndRecordThread();
  // The command as this user issues it.
  scoped_refptr<WBCommandEntry> Stamp(const WBCommand& command) const;

  WBClientEngine* engine_ = nullptr;
  // The engine was made here and is destroyed with the meeting.
  bool ownsEngine_ = false;
  bool initialized_ = false;
  IWBMeeting::Observer* sink_ = nullptr;
  PlaybackListener* listener_ = nullptr;

  uint32_t ticks_ = 0;
  int32_t userSlot_ = -1;
  SendQueue queue_;
  WBID cursor_;
  bool ready_ = false;
  bool started_ = false;
  // SendPending runs; a nested call only asks for another round.
  bool pumping_ = false;
  bool pumpAgain_ = false;

  std::unique_ptr<base::Thread> recordThread_;
  bool snapshotRunning_ = false;
  std::atomic<bool> snapshotStopped_{false};
  // Tells the reply of a stopped snapshot from the current one's.
  uint32_t snapshotGeneration_ = 0;
  std::vector<std::vector<uint8_t>> backlog_;
  std::deque<scoped_refptr<base::WrappedMemory>> playback_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WBMeetingImpl> weakFactory_{this};
};

// The command serialised with a header of `user_id` (a fresh sequence
// number, `user_id` as sender and origin, a zero mask) in front of its own
// fields; a UserSync also carries `user_slot`.
scoped_refptr<WBCommandEntry> StampCommand(const WBCommand& command,
                                           const std::string& user_id,
                                           int32_t user_slot);
// The serialised command `data` with its header replaced by one of
// `user_id`; null when the header does not decode.
scoped_refptr<base::WrappedMemory> RestampCommandBytes(
    const void* data,
    size_t length,
    const std::string& user_id);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_MEETING_WB_MEETING_IMPL_H_
