// What one refresh of the monitoring window costs: ShowMonitorReport of a
// report with 40 sending and 40 received videos and 40 received voices,
// beside bare QTableWidgets given the same texts with setItem. The reports
// alternate between two that differ in every rate, so each refresh
// rewrites the rate cells, as a running room's reports do.
//
// The window runs over an initialised data center of a test program folder
// (no room), under the offscreen platform. Reported as "window_median_ms",
// "bare_median_ms" (and their p95) and "ratio", the medians' quotient. The
// goal: a ratio of at most 2.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "bench/support/latency_samples.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr int kEntries = 40;

conf::ConfMonitorWindow* Window() {
  static conf::ConfMonitorWindow* window = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    CHECK(dir.CreateUniqueTempDir());
    CHECK(conf::MakeTestProgramFolder(dir.GetPath()));
    CHECK(conf::ConfDataCenter::GetInstance(true)->Init(nullptr));
    return conf::ConfMonitorWindow::GetInstance("peer");
  }();
  return window;
}

conf::QConfRemoteMonitor MakeReport(double rate) {
  conf::QConfRemoteMonitor report;
  conf::ConfRemoteMonitor* info = report.Mutable();
  info->set_conf_id(1001);
  for (int i = 0; i < kEntries; ++i) {
    conf::ConfRemoteMonitor_LocalVideoStatus* local = info->add_local_videos();
    local->set_dev_name("Camera " + std::to_string(i));
    local->set_previewed(true);
    local->set_encode_width(1280);
    local->set_encode_height(720);
    local->set_encode_fps(25);
    local->set_encode_quality(80);
    local->set_send_channel(static_cast<uint32_t>(i));
    local->set_sending(true);
    local->mutable_send()->set_fps(25);
    local->mutable_send()->set_rate(rate + i);
    conf::ConfRemoteMonitor_RemoteVideoStatus* remote =
        info->add_remote_videos();
    remote->set_account("account-" + std::to_string(i));
    remote->set_receive_channel(static_cast<uint32_t>(i));
    remote->set_receiving(true);
    remote->mutable_receive()->set_fps(25);
    remote->mutable_receive()->set_rate(rate * 2 + i);
    conf::ConfRemoteMonitor_RemoteVoiceStatus* voice =
        info->add_remote_voices();
    voice->set_account("account-" + std::to_string(i));
    voice->mutable_receive()->set_fps(50);
    voice->mutable_receive()->set_rate(rate / 10 + i);
  }
  return report;
}

// The texts the window shows of `report`, table by table, row by row.
std::vector<std::vector<QStringList>> TextsOf(conf::ConfMonitorWindow* window) {
  std::vector<std::vector<QStringList>> tables;
  for (const char* name :
       {"receive_audio_table", "send_video_table", "receive_video_table"}) {
    auto* table = window->findChild<QTableWidget*>(QString::fromLatin1(name));
    CHECK(table);
    std::vector<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < table->columnCount(); ++column)
        cells.push_back(table->item(row, column)->text());
      rows.push_back(cells);
    }
    tables.push_back(rows);
  }
  return tables;
}

void FillBare(const std::vector<std::vector<QStringList>>& texts,
              std::vector<std::unique_ptr<QTableWidget>>* tables) {
  for (size_t t = 0; t < texts.size(); ++t) {
    QTableWidget* table = (*tables)[t].get();
    const std::vector<QStringList>& rows = texts[t];
    table->setRowCount(static_cast<int>(rows.size()));
    for (size_t row = 0; row < rows.size(); ++row) {
      table->setColumnCount(rows[row].size());
      for (int column = 0; column < rows[row].size(); ++column) {
        table->setItem(static_cast<int>(row), column,
                       new QTableWidgetItem(rows[row][column]));
      }
    }
  }
}

void BM_MonitorWindowRefresh(benchmark::State& state) {
  conf::ConfMonitorWindow* window = Window();
  const conf::QConfRemoteMonitor reports[2] = {MakeReport(300.25),
                                               MakeReport(301.5)};
  const conf::QConfAttendee attendee;
  // The bare tables get what the window shows of each report.
  std::vector<std::vector<QStringList>> texts[2];
  for (int i = 0; i < 2; ++i) {
    window->ShowMonitorReport(reports[i], attendee);
    texts[i] = TextsOf(window);
  }
  std::vector<std::unique_ptr<QTableWidget>> bare;
  for (int i = 0; i < 3; ++i)
    bare.push_back(std::make_unique<QTableWidget>());

  bench::LatencySamples window_samples;
  bench::LatencySamples bare_samples;
  int next = 0;
  for (auto _ : state) {
    const conf::QConfRemoteMonitor& report = reports[next];
    base::TimeTicks start = base::TimeTicks::Now();
    window->ShowMonitorReport(report, attendee);
    window_samples.Add(base::TimeTicks::Now() - start);
    start = base::TimeTicks::Now();
    FillBare(texts[next], &bare);
    bare_samples.Add(base::TimeTicks::Now() - start);
    next = 1 - next;
    QCoreApplication::sendPostedEvents();
  }
  window_samples.Report(state, "window_");
  bare_samples.Report(state, "bare_");
  const double bare_median = bare_samples.Percentile(0.5).InMillisecondsF();
  state.counters["ratio"] =
      bare_median > 0
          ? window_samples.Percentile(0.5).InMillisecondsF() / bare_median
          : 0;
}
BENCHMARK(BM_MonitorWindowRefresh)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace
