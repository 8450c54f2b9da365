// Arbitrary bytes as a participant's monitoring report, shown by a
// monitoring window (offscreen, over an initialised data center without a
// room, for a participant of a default record): no crash, and each table
// holds exactly one row per entry of its list in the report.
#include <QApplication>
#include <QTableWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

conf::ConfMonitorWindow* Window() {
  static conf::ConfMonitorWindow* window = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath()) ||
        !conf::ConfDataCenter::GetInstance(true)->Init(nullptr)) {
      abort();
    }
    return conf::ConfMonitorWindow::GetInstance("peer");
  }();
  return window;
}

int Rows(conf::ConfMonitorWindow* window, const char* name) {
  auto* table = window->findChild<QTableWidget*>(QString::fromLatin1(name));
  if (!table)
    abort();
  return table->rowCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfMonitorWindow* window = Window();
  conf::QConfRemoteMonitor report;
  if (!report.Mutable()->ParseFromArray(data, static_cast<int>(size)))
    return 0;
  window->ShowMonitorReport(report, conf::QConfAttendee());
  const conf::ConfRemoteMonitor& info = report.Get();
  if (Rows(window, "receive_audio_table") != info.remote_voices_size() ||
      Rows(window, "video_channel_table") != info.video_channels_size() ||
      Rows(window, "send_video_table") != info.local_videos_size() ||
      Rows(window, "receive_video_table") != info.remote_videos_size()) {
    abort();
  }
  return 0;
}
