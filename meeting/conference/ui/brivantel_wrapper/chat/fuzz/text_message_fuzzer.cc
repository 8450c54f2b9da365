// Arbitrary bytes as a chat record from a peer, shown by the text chat's
// window (offscreen, over an initialised data center without a room): no
// crash, and the view stays bounded: never more messages than its cap, and
// never more character formats than the installed families give, however
// many font names, pieces and long texts the records bring.
#include <QApplication>
#include <QFontDatabase>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

// A small cap, so that the fuzzer's many inputs keep trimming the view.
constexpr int kCap = 50;

// Each installed family in each of the body's styles (bold, italic,
// underline, strike-out), with room for the headers' and the paragraphs'
// formats.
int FormatBound() {
  static const int bound =
      (QFontDatabase().families().size() + 1) * 16 * 2 + 64;
  return bound;
}

conf::ConfTextMessageWindow* Window() {
  static conf::ConfTextMessageWindow* window = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
    center->parameters()->theme = "dark";
    if (!center->Init(nullptr))
      abort();
    center->settings()->textmessage.max_messages = kCap;
    return conf::ConfTextMessageWindow::GetInstance(true);
  }();
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfTextMessageWindow* window = Window();
  conf::QConfTextMessage message;
  if (!message.Mutable()->ParseFromArray(data, static_cast<int>(size)))
    return 0;
  window->ShowMessage(message);
  if (window->shown_count() > static_cast<size_t>(kCap))
    abort();
  if (window->output_edit()->document()->allFormats().size() > FormatBound())
    abort();
  return 0;
}
