// Arbitrary bytes as the room's subtitle record, laid out by the subtitle
// window (offscreen, over an initialised data center without a room): the
// window is the font's line height plus 20 pixels tall, the scroll period
// lies within 15 to 75 ms and the point size within 24 to 80, whatever
// level and speed the record brings.
#include <QFontMetrics>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

conf::ConfSubtitleWindow* Window() {
  static conf::ConfSubtitleWindow* window = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    if (!conf::ConfDataCenter::GetInstance(true)->Init(nullptr))
      abort();
    return conf::ConfSubtitleWindow::GetInstance(true);
  }();
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfSubtitleWindow* window = Window();
  conf::QConfSubtitle subtitle;
  if (!subtitle.Mutable()->ParseFromArray(data, static_cast<int>(size)))
    return 0;
  // One line: a long text only costs time, not insight.
  if (subtitle.Get().subtitle_text().size() > 4096)
    return 0;
  window->SetSubtitle(subtitle);
  const int points = window->text_font().pointSize();
  if (points < 24 || points > 80)
    abort();
  if (window->height() != QFontMetrics(window->text_font()).height() + 20)
    abort();
  if (window->scroll_timer()->isActive()) {
    const int period = window->scroll_timer()->interval();
    if (period < 15 || period > 75)
      abort();
  }
  return 0;
}
