// WBHandler: turns the bytes of one received whiteboard command into a
// command, lets the engine execute it, calls the per-command hooks of its
// subclass (the meeting side keeps its send queue in step through them, the
// record player leaves them empty) and records accepted commands. It also
// attaches a recorder session, records the commands this participant sends
// and writes the scene snapshot with which a whiteboard recording starts.
//
// Malformed bytes make the byte stream throw; the guard in OnReceiveData
// logs one line under "wb_tryCatch" and drops the command. Every field is
// read before any hook or the engine runs, so such a command changes
// nothing.
//
// Threads: dispatch and snapshot capture on the engine's (UI) thread; the
// writing of a captured snapshot may run on a record thread, where it only
// stamps, serialises and records the copies.
#ifndef MEETING_WHITEBOARD_COMMON_WB_HANDLER_H_
#define MEETING_WHITEBOARD_COMMON_WB_HANDLER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_engine_observer.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {

// The whiteboard as a recording's first records need it, copied on the UI
// thread: every document with its pages, its scene and each page's data.
struct WBSceneSnapshot {
  struct Doc {
    WBSnapshotDoc desc;
    std::optional<WBDocScene> scene;
    // One list of chunks per page of `desc.pages`, in order.
    std::vector<std::vector<WBPageData>> pageData;
  };
  std::vector<Doc> docs;
  WBScene scene;
};

class WBHandler {
 public:
  WBHandler();
  WBHandler(const WBHandler&) = delete;
  WBHandler& operator=(const WBHandler&) = delete;
  virtual ~WBHandler();

  const std::string& user_id() const { return userId_; }
  void set_user_id(const std::string& id) { userId_ = id; }
  IWhiteboardEngine* engine() const { return engine_; }
  void set_engine(IWhiteboardEngine* engine) { engine_ = engine; }
  int32_t record_session() const { return recordSession_; }
  bool record_always() const { return recordAlways_; }
  void set_record_always(bool always) { recordAlways_ = always; }

  // Decodes and dispatches one received command: the engine's result, 0
  // for the types that only reach hooks and after a decoding failure, -1
  // for a type outside 256..287.
  int OnReceiveData(const void* data, size_t length);
  // The same for the meeting's local dispatch of one of this client's own
  // commands once the data channel has taken it: only this paces an upload.
  int OnReceiveOwnData(const void* data, size_t length);

  // -1 without engine, or when the recorder gives no session.
  int SetRecorder(scoped_refptr<rec::IRecorder> recorder);
  int ClearRecorder();
  // A command this participant sent; -1 without engine or recorder, 0 and
  // nothing recorded while recording is not allowed.
  int RecordCommand(const scoped_refptr<base::WrappedMemory>& data, bool force);
  int RecordReceivedData(const void* data, size_t length, bool force);

  // Copies what the snapshot records (UI thread); empty without engine.
  WBSceneSnapshot CaptureSceneSnapshot() const;
  // Stamps, serialises and records a captured snapshot (any thread): -1
  // when stopped (IsSnapshotStopped) or without recorder, else 0.
  int WriteSceneSnapshot(const WBSceneSnapshot& snapshot);
  // Both on the calling (UI) thread.
  int WriteSceneSnapshot();

 protected:
  // The hooks; every subclass supplies them all.
  virtual void OnNewDoc(const NewDocCommand& command) = 0;
  virtual void OnCloseDoc(const CloseDocCommand& command) = 0;
  virtual void OnInsertPage(const InsertPageCommand& command) = 0;
  virtual void OnDeletePage(const DeletePageCommand& command) = 0;
  virtual void OnDeleteItem(const DeleteItemCommand& command) = 0;
  virtual void OnNewDocHandled(const NewDocCommand& command) = 0;
  virtual void OnGetPageData(const GetPageDataCommand& command) = 0;
  virtual void OnStopDownload(const StopDownloadCommand& command) = 0;
  virtual void OnRejectUserSync(const RejectUserSyncCommand& command) = 0;
  virtual void OnUserSync(const UserSyncCommand& command) = 0;
  virtual void OnSyncWB(const SyncWBCommand& command) = 0;
  virtual void OnDocReady(const DocReadyCommand& command) = 0;
  virtual void OnCommandHandled(const WBCommand& command) = 0;
  // Asked before each document and page of a snapshot; may be called on
  // the record thread.
  virtual bool IsSnapshotStopped() const;
  // Asked before a sent or received command is recorded (engine thread):
  // false while the snapshot that opens a recording is being written, so
  // that no live command lands before or inside it.
  virtual bool IsRecordingAllowed() const;

 private:
  int Dispatch(const void* data, size_t length, bool own);
  int DispatchCommand(const void* data, size_t length, bool own);
  int RunEngine(const WBCommand& command, bool own);
  // Records the received bytes and calls hook 13 (after an accepted
  // command).
  void RecordAccepted(const WBCommand& command,
                      const void* data,
                      size_t length,
                      bool force);
  // Stamps, serialises and records one snapshot command.
  void RecordSnapshotCommand(WBCommand* command);

  std::string userId_;
  IWhiteboardEngine* engine_ = nullptr;
  scoped_refptr<rec::IRecorder> recorder_;
  int32_t recordSession_ = -1;
  bool recordAlways_ = true;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_HANDLER_H_
