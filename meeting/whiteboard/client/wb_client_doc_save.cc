// The document's save as a whiteboard file: the header and step counts on
// the UI thread, the page data on "SaveDocThread", progress to the engine's
// observers after each page.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/location.h"
#include "base/task_runner_util.h"
#include "base/thread.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_doc_file.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/client/wb_engine_flags.h"
#include "meeting/whiteboard/client/wb_save_file.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/wb_client_observer.h"

namespace wb {

namespace {

constexpr char kSaveThreadName[] = "SaveDocThread";

void LogSaveFailure(const std::string& what, const std::string& path) {
  LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb_meeting")
      << "Save " << path << ": " << what;
}

}  // namespace

int WBClientDoc::Save(const std::string& path) {
  if (!ready_ || pages_.empty() || !HasEWBExtension(path))
    return kWBRefused;
  std::unique_ptr<WBSaveFile> file = WBSaveFile::Create(base::FilePath(path));
  if (!file) {
    LogSaveFailure("cannot create a file beside it", path);
    return kWBRefused;
  }
  // A running save is abandoned: its page write finishes, its file goes.
  StopSaveThread();
  saveFile_ = std::move(file);
  savePath_ = path;
  ++saveNumber_;
  auto thread = std::make_unique<base::Thread>(kSaveThreadName);
  if (!thread->Start()) {
    saveFile_.reset();
    return kWBRefused;
  }
  saveThread_ = std::move(thread);
  const int32_t page_count = GetPageCount();
  try {
    WriteEWBFileHeader(saveFile_->stream(),
                       MakeEWBFileHeader(info_, page_count));
  } catch (base::ByteStream::Exception* e) {
    LogSaveFailure(e->ToString(), path);
    delete e;
    StopSaveThread();
    saveFile_.reset();
    return kWBRefused;
  }
  if (!PostSavePage(0, page_count)) {
    StopSaveThread();
    saveFile_.reset();
    return kWBRefused;
  }
  return kWBOk;
}

void WBClientDoc::CancelSave() {
  // The file stays open: a reply still coming for the last page completes
  // the save; otherwise the next save or the document's end deletes it.
  StopSaveThread();
}

bool WBClientDoc::PostSavePage(int32_t index, int32_t page_count) {
  const WBClientPage& page = *pages_[static_cast<size_t>(index)];
  try {
    saveFile_->stream().WriteInt32(page.slide_steps().count);
  } catch (base::ByteStream::Exception* e) {
    LogSaveFailure(e->ToString(), savePath_);
    delete e;
    return false;
  }
  auto records = std::make_unique<WBPageDataBuilder>(page.SerializeItems());
  const bool last = index + 1 == page_count;
  return base::PostTaskAndReplyWithResult(
      saveThread_->task_runner().get(), FROM_HERE,
      base::BindOnce(&WBClientDoc::SaveThreadWritePage, saveFile_.get(),
                     std::move(records), last),
      base::BindOnce(&WBClientDoc::MainThreadSavePageCompleted,
                     weakFactory_.GetWeakPtr(), saveNumber_, index,
                     page_count));
}

// static
bool WBClientDoc::SaveThreadWritePage(WBSaveFile* file,
                                      std::unique_ptr<WBPageDataBuilder> page,
                                      bool last) {
  try {
    WriteEWBPageData(file->stream(), *page);
  } catch (base::ByteStream::Exception* e) {
    LogSaveFailure(e->ToString(), file->target().value());
    delete e;
    return false;
  }
  // The records go on this thread: their blocks may be large.
  page.reset();
  return !last || file->Flush();
}

void WBClientDoc::MainThreadSavePageCompleted(uint32_t save,
                                              int32_t index,
                                              int32_t page_count,
                                              bool written) {
  if (save != saveNumber_ || !saveFile_)
    return;
  if (!written) {
    FailSave(page_count);
    return;
  }
  if (index + 1 == page_count) {
    StopSaveThread();
    const bool committed = saveFile_->Commit();
    saveFile_.reset();
    if (!committed) {
      LogSaveFailure("cannot replace the file", savePath_);
      context_->Notify([&](IWBClientObserver* o) {
        o->OnDocSaveProgress(this, -1, page_count);
      });
      return;
    }
  } else {
    if (!saveThread_)
      return;
    // Pages are fixed once loaded; a count that no longer matches is a
    // failed save, not a read outside the pages.
    if (page_count != GetPageCount() || !PostSavePage(index + 1, page_count)) {
      FailSave(page_count);
      return;
    }
  }
  context_->Notify([&](IWBClientObserver* o) {
    o->OnDocSaveProgress(this, index + 1, page_count);
  });
}

void WBClientDoc::StopSaveThread() {
  if (!saveThread_)
    return;
  saveThread_->Stop();
  saveThread_.reset();
}

void WBClientDoc::FailSave(int32_t page_count) {
  StopSaveThread();
  saveFile_.reset();
  context_->Notify([&](IWBClientObserver* o) {
    o->OnDocSaveProgress(this, -1, page_count);
  });
}

}  // namespace wb
