// What one progress notification of a download costs the file transfer
// task list: 50 download rows of the program's task table (made from the
// room's answers to real download applications), and one
// ConfFileShareWrapper::Observer::OnDownloadProgress for a row until that
// row's progress bar shows the new value and its size label stands beside
// it; beside a bare QTableWidget of 50 rows whose cell widget's
// QProgressBar::setValue is called. Both tables are shown. Run with a
// private sound server (the program's engine enters a loopback room). The
// goal: the median at most 3 times the bare update's.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/logging.h"
#include "base/scoped_temp_dir.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/room_file_store.h"
#include "tests/server/test_server.h"

namespace {

constexpr int kRows = 50;
constexpr int64_t kTotal = 64 * 1024 * 1024;

conf::VideoAreaRoom* Room() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    CHECK(made->Start(&error)) << error;
    return made;
  }();
  return room;
}

bool Exposed(QWidget* widget) {
  return conf::PumpUntil([widget] {
    return widget->windowHandle() && widget->windowHandle()->isExposed();
  });
}

// The task table with kRows download rows, as the room's answers make
// them. Nothing is pumped once the first row is there: the module's later
// reports on these downloads (they name no file the room holds) wait until
// the measurement is over.
struct DownloadTable {
  DownloadTable() {
    CHECK(folder.CreateUniqueTempDir());
    conf::ConfDataCenter* center = Room()->center();
    // The room's file store holds back its answers to the downloads'
    // registrations, so that the rows stay downloading.
    CHECK(Room()->server()->WithFileStore(
        FileStoreIndex(), [](testserver::RoomFileStore* store) {
          store->HoldRegistrationAnswers(1 << 20);
        }));
    table = std::make_unique<conf::ConfFileShareTaskList>();
    table->resize(800, 600);
    table->show();
    CHECK(Exposed(table.get()));
    for (int i = 0; i < kRows; ++i) {
      conf::QFileStore file;
      conf::FileStore* record = file.Mutable();
      record->set_sharer("peer");
      record->set_filename("/shared/file" + std::to_string(i) + ".bin");
      record->set_file_size(kTotal);
      record->set_md5_value("0123456789abcdef0123456789abcdef");
      const base::FilePath save =
          folder.GetPath().AppendASCII("file" + std::to_string(i) + ".bin");
      const auto answer = [&] {
        center->file_share_tasks()->SetAppliedDownload(file, save);
        table->OnApplyDownloadResult(0, file, save.value(), "chair");
        return table->rowCount() == i + 1;
      };
      // The engine's file-share module comes shortly after the entry.
      CHECK(i == 0 ? conf::PumpUntil(answer) : answer()) << "row " << i;
    }
  }

  // The file-share server's place among the room's data servers.
  static size_t FileStoreIndex() {
    for (size_t index = 0; index < 8; ++index) {
      if (Room()->server()->WithFileStore(index,
                                          [](testserver::RoomFileStore*) {}))
        return index;
    }
    LOG(FATAL) << "the room has no file store";
    return 0;
  }

  base::ScopedTempDir folder;
  std::unique_ptr<conf::ConfFileShareTaskList> table;
};

// Made once: the module keeps the downloads for the whole run.
DownloadTable& Downloads() {
  static DownloadTable* table = new DownloadTable;
  return *table;
}

void BM_TaskListProgress(benchmark::State& state) {
  DownloadTable& downloads = Downloads();
  std::vector<conf::FileShare::TaskId> ids;
  for (int row = 0; row < kRows; ++row)
    ids.push_back(downloads.table->RowTask(row).task_id);
  int64_t done = 1;
  int row = 0;
  for (auto _ : state) {
    downloads.table->OnDownloadProgress(ids[row], done, kTotal);
    conf::FileProgressWidget* cell = downloads.table->ProgressOf(row);
    benchmark::DoNotOptimize(cell->progress_bar()->value());
    benchmark::DoNotOptimize(cell->size_label()->text().size());
    row = (row + 1) % kRows;
    done = done % (kTotal - 1) + 4096;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskListProgress)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareTableProgress(benchmark::State& state) {
  Room();
  QTableWidget table(kRows, 6);
  std::vector<QProgressBar*> bars;
  for (int row = 0; row < kRows; ++row) {
    auto* bar = new QProgressBar;
    bar->setRange(0, static_cast<int>(kTotal / 1024));
    table.setCellWidget(row, 3, bar);
    bars.push_back(bar);
  }
  table.resize(800, 600);
  table.show();
  CHECK(Exposed(&table));
  int64_t done = 1;
  int row = 0;
  for (auto _ : state) {
    bars[row]->setValue(static_cast<int>(done / 1024));
    benchmark::DoNotOptimize(bars[row]->value());
    row = (row + 1) % kRows;
    done = done % (kTotal - 1) + 4096;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareTableProgress)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
