/*
 * Carries received bytes through decoding, engine, hooks and recorder, and writes the snapshot
 * that opens a recording. Both receive entries meet in Dispatch, which catches decoding exceptions
 * around DispatchCommand; the switch there fixes, per type, the order of hook, engine and
 * recording. The engine pointer, the recorder and its session are shared state: the engine and
 * user id must be set before SetRecorder, and live recording needs both engine and recorder.
 * Snapshots work in two steps, so that writing uses only copies and no longer asks the engine.
 */
#include "meeting/whiteboard/common/wb_handler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"

namespace wb {

namespace {

void LogDecodeFailure(const void* data,
                      size_t length,
                      const std::string& detail) {
  std::string what = "Command=Unknown";
  // The type is read straight from the buffer, as decoding left no command to ask. It is
  // big-endian: bytes 0x01 0x02 give 1 * 256 + 2 = 258. Shorter input stays "Unknown".
  if (length >= 2) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int type = (bytes[0] << 8) | bytes[1];
    what = "Command=" + std::to_string(type);
  }
  LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb_tryCatch")
      << what << " Info:" << detail;
}

// The recorder gets its own reference-counted copy, so the caller may free or reuse its buffer as
// soon as the record call returns.
scoped_refptr<base::RefCountedMemory> CopyBytes(const void* data,
                                                size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return base::MakeRefCounted<base::RefCountedBytes>(bytes, length);
}

}  // namespace

WBHandler::WBHandler() = default;

WBHandler::~WBHandler() = default;

bool WBHandler::IsSnapshotStopped() const {
  return false;
}

bool WBHandler::IsRecordingAllowed() const {
  return true;
}

int WBHandler::OnReceiveData(const void* data, size_t length) {
  return Dispatch(data, length, false);
}

int WBHandler::OnReceiveOwnData(const void* data, size_t length) {
  return Dispatch(data, length, true);
}

int WBHandler::Dispatch(const void* data, size_t length, bool own) {
  try {
    return DispatchCommand(data, length, own);
  } catch (base::ByteStream::Exception* e) {
    LogDecodeFailure(data, length, e->ToString());
    // The exception is thrown as a pointer, so the catcher owns it and frees it once its text is
    // logged.
    delete e;
  }
  return 0;
}

// Without an engine the -1 makes the callers that test the result stop before they record.
int WBHandler::RunEngine(const WBCommand& command, bool own) {
  if (!engine_)
    return -1;
  return own ? engine_->HandleOwnCommand(command)
             : engine_->HandleCommand(command);
}

// The recording result is ignored on purpose of order only: OnCommandHandled runs even with no
// recorder attached. The document count is tested after the engine has run, so it already reflects
// this command.
void WBHandler::RecordAccepted(const WBCommand& command,
                               const void* data,
                               size_t length,
                               bool force) {
  RecordReceivedData(data, length, force);
  OnCommandHandled(command);
}

int WBHandler::DispatchCommand(const void* data, size_t length, bool own) {
  // Reading the whole command first: a fault in any field throws before a
  // hook or the engine has seen anything.
  std::unique_ptr<WBCommand> command = ReadCommand(data, length);
  // A null command gives -1, whereas a decoding failure ends as 0 in Dispatch.
  if (!command)
    return -1;
  const WBCommand& cmd = *command;
  switch (cmd.type) {
    case kNewDoc: {
      const auto& new_doc = static_cast<const NewDocCommand&>(cmd);
      // Runs before the engine and so also for a document the engine then refuses; OnNewDocHandled
      // is the hook that implies acceptance.
      OnNewDoc(new_doc);
      const int result = RunEngine(cmd, own);
      if (result != 0)
        return result;
      OnNewDocHandled(new_doc);
      OnCommandHandled(cmd);
      // The recording holds this system's encoding of the document.
      if (engine_ && recorder_ && engine_->GetDocumentCount() > 0) {
        scoped_refptr<WBCommandEntry> entry = SerializeCommand(cmd);
        RecordCommand(entry->data, true);
      }
      return 0;
    }
    case kCloseDoc: {
      const int result = RunEngine(cmd, own);
      if (result != 0)
        return result;
      OnCloseDoc(static_cast<const CloseDocCommand&>(cmd));
      // Forced, since after the last document closes the count is 0 and the closing record would
      // otherwise be lost when recordAlways_ is false.
      RecordAccepted(cmd, data, length, true);
      return 0;
    }
    case kInsertPage:
    case kDeletePage: {
      const int result = RunEngine(cmd, own);
      if (result != 0)
        return result;
      if (cmd.type == kInsertPage)
        OnInsertPage(static_cast<const InsertPageCommand&>(cmd));
      else
        OnDeletePage(static_cast<const DeletePageCommand&>(cmd));
      RecordAccepted(cmd, data, length, recordAlways_);
      return 0;
    }
    case kDeleteItem: {
      // Called while the engine has not yet executed the deletion, and also when it goes on to
      // reject it.
      OnDeleteItem(static_cast<const DeleteItemCommand&>(cmd));
      const int result = RunEngine(cmd, own);
      if (result != 0)
        return result;
      RecordAccepted(cmd, data, length, recordAlways_);
      return 0;
    }
    case kSyncWB:
      // The engine's result is passed on, but the sync is neither recorded nor reported to
      // OnCommandHandled.
      OnSyncWB(static_cast<const SyncWBCommand&>(cmd));
      return RunEngine(cmd, own);
    case kGetPageData:
      OnGetPageData(static_cast<const GetPageDataCommand&>(cmd));
      return 0;
    case kUserSync: {
      const int result = RunEngine(cmd, own);
      // Called whatever the engine returned; only the recording depends on success.
      OnUserSync(static_cast<const UserSyncCommand&>(cmd));
      if (result != 0)
        return result;
      RecordAccepted(cmd, data, length, recordAlways_);
      return 0;
    }
    case kRejectUserSync:
      OnRejectUserSync(static_cast<const RejectUserSyncCommand&>(cmd));
      return 0;
    case kStopDownload:
      OnStopDownload(static_cast<const StopDownloadCommand&>(cmd));
      return 0;
    case kDocReady:
      OnDocReady(static_cast<const DocReadyCommand&>(cmd));
      return 0;
    case kCommitDocPage:
      return RunEngine(cmd, own);
    default: {
      const int result = RunEngine(cmd, own);
      if (result != 0)
        return result;
      RecordAccepted(cmd, data, length, recordAlways_);
      return 0;
    }
  }
}

int WBHandler::SetRecorder(scoped_refptr<rec::IRecorder> recorder) {
  if (!engine_ || !recorder)
    return -1;
  // Starts at -1 so that an AddSession that sets no session counts as a failure. The members
  // change only after that check, so a failed call keeps the previous recorder and session.
  int32_t session = -1;
  recorder->AddSession(rec::kWhiteboard, -1, userId_, userId_,
                       &session);
  if (session < 0)
    return -1;
  recorder_ = std::move(recorder);
  recordSession_ = session;
  return 0;
}

int WBHandler::ClearRecorder() {
  recorder_ = nullptr;
  recordSession_ = -1;
  return 0;
}

int WBHandler::RecordCommand(const scoped_refptr<base::WrappedMemory>& data,
                             bool force) {
  if (!engine_ || !recorder_)
    return -1;
  // `force` overrides only the empty-whiteboard test: with 0 documents a forced command is
  // recorded and an unforced one skipped, but neither passes while IsRecordingAllowed is false.
  if (!data || (!force && engine_->GetDocumentCount() == 0) ||
      !IsRecordingAllowed())
    return 0;
  base::ReleasableMemory bytes = data->data();
  recorder_->RecordData(
      recordSession_,
      {CopyBytes(bytes.data(), static_cast<size_t>(data->size()))}, true);
  return 0;
}

int WBHandler::RecordReceivedData(const void* data, size_t length, bool force) {
  if (!engine_ || !recorder_)
    return -1;
  if ((!force && engine_->GetDocumentCount() == 0) || !IsRecordingAllowed())
    return 0;
  recorder_->RecordData(recordSession_, {CopyBytes(data, length)}, true);
  return 0;
}

WBSceneSnapshot WBHandler::CaptureSceneSnapshot() const {
  WBSceneSnapshot snapshot;
  if (!engine_)
    return snapshot;
  for (WBSnapshotDoc& desc : engine_->GetDocumentInfos()) {
    WBSceneSnapshot::Doc doc;
    doc.scene = engine_->GetDocScene(desc.info.doc);
    // Pages without data still add an empty list, which keeps pageData aligned with desc.pages.
    for (const WBPageInfo& page : desc.pages)
      doc.pageData.push_back(
          engine_->GetPageData(desc.info.doc, page.page, nullptr));
    // Moved last, because the lookups above still read the id and pages from `desc`.
    doc.desc = std::move(desc);
    snapshot.docs.push_back(std::move(doc));
  }
  snapshot.scene = engine_->GetScene();
  return snapshot;
}

// Goes to the recorder directly: RecordCommand asks IsRecordingAllowed, which may be false while a
// snapshot is written, and would then drop these records. The caller must have checked recorder_.
void WBHandler::RecordSnapshotCommand(WBCommand* command) {
  InitCommandHeader(userId_, command);
  scoped_refptr<WBCommandEntry> entry = SerializeCommand(*command);
  base::ReleasableMemory bytes = entry->data->data();
  recorder_->RecordData(
      recordSession_,
      {CopyBytes(bytes.data(), static_cast<size_t>(entry->data->size()))},
      true);
}

int WBHandler::WriteSceneSnapshot(const WBSceneSnapshot& snapshot) {
  if (!recorder_)
    return -1;
  for (const WBSceneSnapshot::Doc& doc : snapshot.docs) {
    if (IsSnapshotStopped())
      return -1;
    NewDocCommand new_doc;
    new_doc.info = doc.desc.info;
    // Adds bit 1 and keeps the others: flags of 0x01 are recorded as 0x03.
    new_doc.flags = doc.desc.flags | 0x02;
    new_doc.pages = doc.desc.pages;
    RecordSnapshotCommand(&new_doc);
    if (doc.scene) {
      SyncDocSceneCommand scene;
      scene.scene = *doc.scene;
      RecordSnapshotCommand(&scene);
    }
    for (const std::vector<WBPageData>& chunks : doc.pageData) {
      // Asked once per page, not per chunk, so a page that was begun is written whole. Records
      // made before a stop stay in the recording.
      if (IsSnapshotStopped())
        return -1;
      for (const WBPageData& chunk : chunks) {
        PostPageDataCommand post;
        post.chunk = chunk;
        RecordSnapshotCommand(&post);
      }
    }
  }
  // Comes last because activeDoc refers to a document whose NewDoc should precede it. With no
  // documents nothing is recorded and the result is still 0.
  if (!snapshot.docs.empty()) {
    SyncWBSceneCommand scene;
    scene.activeDoc = snapshot.scene.activeDoc;
    scene.sceneValue2 = snapshot.scene.reserved;
    scene.thumbViewShown = snapshot.scene.thumbViewShown;
    scene.sceneText = snapshot.scene.reservedText;
    RecordSnapshotCommand(&scene);
  }
  return 0;
}

int WBHandler::WriteSceneSnapshot() {
  return WriteSceneSnapshot(CaptureSceneSnapshot());
}

}  // namespace wb
