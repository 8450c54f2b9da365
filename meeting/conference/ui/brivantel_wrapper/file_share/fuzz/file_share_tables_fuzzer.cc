// Arbitrary sequences of the room's file records, list answers, file
// information answers, download answers and file-share module events into
// the shared-file table and the task table (offscreen, over an initialised
// data center without a room, its downloads going to a folder of the
// test's own). Nothing may crash; neither table ever has more rows than
// the records it was given; a download answer creates nothing at the path
// it names unless that path was applied for, and then only inside the
// download folder; what a step shows (toasts) is gone after the input.
//
// Input: steps, each an operation byte and its fields
// (FileShareInputReader); a download answer's path is one in the download
// folder, one outside it or a text of the input.
#include <QApplication>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_view_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/tests/support/file_share_input_reader.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr size_t kMaxSteps = 64;

base::ScopedTempDir* Root() {
  static base::ScopedTempDir* dir = [] {
    auto* made = new base::ScopedTempDir;
    if (!made->CreateUniqueTempDir())
      abort();
    return made;
  }();
  return dir;
}

base::FilePath Downloads() {
  return Root()->GetPath().AppendASCII("Downloads");
}

void EnsureDataCenter() {
  static const bool ready = [] {
    conf::EnsureUiThread();
    const base::FilePath program = Root()->GetPath().AppendASCII("program");
    if (!conf::MakeTestProgramFolder(program) ||
        !base::CreateDirectory(Downloads()) ||
        !base::CreateDirectory(Root()->GetPath().AppendASCII("outside"))) {
      abort();
    }
    conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
    if (!center->Init(nullptr))
      return false;
    center->settings()->file_share.download_path =
        QString::fromStdString(Downloads().value());
    return true;
  }();
  if (!ready)
    abort();
}

bool Inside(const base::FilePath& folder, const base::FilePath& path) {
  return folder.IsParent(path) &&
         path.value().find("/../") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureDataCenter();
  conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(false);
  const QWidgetList before = QApplication::topLevelWidgets();
  const std::set<QWidget*> earlier(before.begin(), before.end());
  {
    conf::ConfFileShareViewList list;
    conf::ConfFileShareTaskList tasks;
    conf::FileShareInputReader in(data, size);
    size_t list_records = 0;
    size_t task_records = 0;
    // Paths named by answers that were not there before, and whether the
    // answer's path had been applied for.
    struct Named {
      base::FilePath path;
      bool applied;
    };
    std::vector<Named> named;
    for (size_t step = 0; step < kMaxSteps && !in.at_end(); ++step) {
      switch (in.Byte() % 8) {
        case 0: {
          const conf::QFileStore file = in.Record();
          list.OnUploadTaskAdded(file, in.Texts());
          ++list_records;
          break;
        }
        case 1: {
          const int32_t code =
              in.Byte() & 1 ? -static_cast<int32_t>(in.Byte()) : 0;
          const std::vector<conf::QFileStore> files = in.Records();
          list.OnGetUploadFileList(code, files);
          break;
        }
        case 2: {
          const int32_t code = in.Byte() & 1 ? -2501 : 0;
          const conf::QFileStore file = in.Record();
          const bool other = in.Byte() & 1;
          const bool everyone = in.Byte() & 1;
          list.OnGetUploadFileInfo(code, file, other, everyone, in.States());
          ++list_records;
          break;
        }
        case 3: {
          const conf::QFileStore file = in.Record();
          base::FilePath path;
          switch (in.Byte() % 3) {
            case 0:
              path = Downloads().AppendASCII("f" + std::to_string(in.Byte()));
              break;
            case 1:
              path = Root()->GetPath().AppendASCII("outside").AppendASCII(
                  "f" + std::to_string(in.Byte()));
              break;
            default:
              path = base::FilePath(in.Text());
          }
          const bool apply = in.Byte() & 1;
          if (apply && Inside(Downloads(), path))
            center->file_share_tasks()->SetAppliedDownload(file, path);
          for (const base::FilePath& p :
               {path, conf::DownloadWorkingPath(path)}) {
            if (!p.empty() && !base::PathExists(p))
              named.push_back({p, apply && Inside(Downloads(), path)});
          }
          tasks.OnApplyDownloadResult(in.Byte() & 1 ? -1 : 0, file,
                                      path.value(), in.Text());
          ++task_records;
          break;
        }
        case 4: {
          const conf::FileShare::TaskId id = in.Byte() % 4;
          tasks.OnDownloadProgress(id, in.U32(), in.U32());
          tasks.OnDownloadVerifyProgress(id, in.U32(), in.U32());
          tasks.OnDownloadCompleted(id, in.Byte() & 1 ? -2000 : 0);
          break;
        }
        case 5: {
          const conf::FileShare::TaskId id = in.Byte() % 4;
          tasks.OnAddUploadTask(id, in.Record(), in.Byte() & 1 ? -1 : 0);
          tasks.OnUploadProgress(id, in.U64(), in.U64());
          tasks.OnUploadCompleted(id);
          ++task_records;
          break;
        }
        case 6:
          tasks.OnApplyAddUploadTaskResult(in.Byte() & 1 ? -1 : 0, in.Record(),
                                           in.Texts());
          list.DownloadFile(in.Record(), base::FilePath());
          break;
        default:
          tasks.StartAllTasks();
          tasks.PauseAllTasks();
          tasks.CleanupCompletedTasks();
          list.selectAll();
          list.DeleteSelectedFiles();
      }
      if (static_cast<size_t>(list.rowCount()) > list_records ||
          static_cast<size_t>(tasks.rowCount()) > task_records) {
        abort();
      }
    }
    for (const Named& n : named) {
      if (base::PathExists(n.path) &&
          (!n.applied || !Inside(Downloads(), n.path))) {
        abort();
      }
      base::DeleteFile(n.path, false);
    }
  }
  // What the steps showed goes with the input.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!earlier.count(widget))
      delete widget;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  center->file_share_tasks()->Clear();
  return 0;
}
