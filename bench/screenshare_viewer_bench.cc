// The screen-share viewer under a private Xvfb: 1920 x 1080 frames handed
// over from a decoder-like thread until the viewer's window has painted
// them, in the actual-size and fitted modes, beside a bare QWidget that
// paints a QImage wrapped over the same bytes, posted the same way, in the
// same run. Goal: at most 1.2 times the bare widget's time per frame, with
// no pixel copy on the viewer's side (the image's bytes are the frame's).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "core/jbase/qt_supports/external_message_provider_qt.h"
#include "meeting/screenshare/views/qt/ss_viewer.h"
#include "meeting/screenshare/views/qt/ss_views_window.h"
#include "tests/xvfb/xvfb_session.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The UI thread as the program has it, on a private X server; kept for the
// process.
bool EnsureUi() {
  static const bool ready = [] {
    static conf::XvfbSession* session =
        new conf::XvfbSession({.width = 1920, .height = 1080});
    std::string error;
    if (!session->StartServer(&error))
      return false;
    setenv("DISPLAY", session->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    base::MessageLoop::InitMessagePumpForUIFactory(
        &qt_supports::CreateMessagePumpForQt);
    auto* loop = new base::MessageLoopForUI();
    base::MessageLoop::ClearMessagePumpForUIFactory();
    loop->Attach();
    static int argc = 1;
    static char name[] = "screenshare_viewer_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
  }();
  return ready;
}

base::CopyOnWriteBuffer Frame() {
  base::CopyOnWriteBuffer pixels(kWidth * kHeight * 4);
  uint8_t* bytes = pixels.data();
  for (int i = 0; i < kWidth * kHeight * 4; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7);
  return pixels;
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QObject* target) { target->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    return false;
  }
};

void WaitPainted(const PaintCounter& counter, int before) {
  while (counter.count == before)
    QCoreApplication::processEvents(QEventLoop::AllEvents |
                                    QEventLoop::WaitForMoreEvents);
}

void BM_Viewer(benchmark::State& state) {
  if (!EnsureUi()) {
    state.SkipWithError("no X server");
    return;
  }
  QWidget parent;
  parent.setGeometry(0, 0, 1280, 720);
  ss::SSViewer viewer("sharer");
  viewer.SetDisplayMode(static_cast<int>(state.range(0)));
  viewer.ShowInWidget(&parent, 0xFFD2D2D2u);
  parent.show();
  base::Thread decoder("DesktopFrameDecoder");
  decoder.Start();
  const base::CopyOnWriteBuffer pixels = Frame();
  PaintCounter counter(viewer.window());
  auto deliver = [&] {
    decoder.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](ss::SSViewer* target, base::CopyOnWriteBuffer bytes) {
              target->OnDeskFrameDecodedARGBData(
                  std::make_unique<base::CopyOnWriteBuffer>(std::move(bytes)),
                  kWidth, kHeight);
            },
            &viewer, pixels));
  };
  // The first frame sizes the window.
  int before = counter.count;
  deliver();
  WaitPainted(counter, before);
  if (!viewer.window()->image() ||
      viewer.window()->image()->constBits() != pixels.cdata()) {
    state.SkipWithError("the viewer copied the pixels");
  }
  for (auto _ : state) {
    before = counter.count;
    deliver();
    WaitPainted(counter, before);
  }
  decoder.Stop();
  viewer.Hide();
}
BENCHMARK(BM_Viewer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A bare widget painting a QImage over the frame's bytes, at its own size.
class BareWidget : public QWidget {
 public:
  void SetFrame(const base::CopyOnWriteBuffer& pixels) {
    pixels_ = pixels;
    image_ = QImage(pixels_.cdata(), kWidth, kHeight, kWidth * 4,
                    QImage::Format_ARGB32);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect(), image_);
  }

 private:
  base::CopyOnWriteBuffer pixels_;
  QImage image_;
};

void BM_BareWidget(benchmark::State& state) {
  if (!EnsureUi()) {
    state.SkipWithError("no X server");
    return;
  }
  BareWidget widget;
  // Mode 0 paints at the picture's size; mode 1 scaled into 1280 x 720.
  widget.setGeometry(0, 0, state.range(0) == 0 ? kWidth : 1280,
                     state.range(0) == 0 ? kHeight : 720);
  widget.show();
  base::Thread decoder("DesktopFrameDecoder");
  decoder.Start();
  const base::CopyOnWriteBuffer pixels = Frame();
  const scoped_refptr<base::SingleThreadTaskRunner> ui =
      base::ThreadTaskRunnerHandle::Get();
  PaintCounter counter(&widget);
  auto deliver = [&] {
    decoder.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](scoped_refptr<base::SingleThreadTaskRunner> runner,
                          BareWidget* target, base::CopyOnWriteBuffer bytes) {
                         runner->PostTask(
                             FROM_HERE, base::BindOnce(
                                            [](BareWidget* widget,
                                               base::CopyOnWriteBuffer frame) {
                                              widget->SetFrame(frame);
                                            },
                                            target, std::move(bytes)));
                       },
                       ui, &widget, pixels));
  };
  int before = counter.count;
  deliver();
  WaitPainted(counter, before);
  for (auto _ : state) {
    before = counter.count;
    deliver();
    WaitPainted(counter, before);
  }
  decoder.Stop();
}
BENCHMARK(BM_BareWidget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
