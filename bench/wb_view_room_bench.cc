// The whiteboard's view set (offscreen) showing a page while another client
// of an in-process room draws on it: 1,000 strokes of 50 points, each an
// AddItem command entering the engine's command handler, timed from its
// arrival to the end of the main window's repaint of the stroke's
// rectangle. Beside it a bare QWidget over the same page picture that, on
// each stroke's arrival, draws the stroke from its points and repaints its
// rectangle. Goal: the view set's median at most 3 times the bare widget's.
// Each benchmark's "median_us" counter is its median.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_module.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace {

constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 800;
constexpr int kStrokes = 1000;
constexpr int kStrokePoints = 50;
constexpr float kPenWidth = 3.0f;
constexpr uint32_t kPenColor = 0xFF2050A0u;

QApplication* MakeApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "wb_view_room_bench";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

// Repaints paint nothing until the platform has exposed the window.
void ShowExposed(QWidget& widget) {
  widget.show();
  while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The strokes, the same for both benchmarks.
std::vector<std::vector<wb::WBPoint>> MakeStrokes() {
  std::mt19937 random(1000);
  std::vector<std::vector<wb::WBPoint>> strokes;
  for (int i = 0; i < kStrokes; ++i) {
    std::vector<wb::WBPoint> points;
    wb::WBPoint at{static_cast<int32_t>(random() % (kPageWidth - 300)) + 50,
                   static_cast<int32_t>(random() % (kPageHeight - 300)) + 50};
    for (int k = 0; k < kStrokePoints; ++k) {
      points.push_back(at);
      at.x += static_cast<int32_t>(random() % 9) - 2;
      at.y += static_cast<int32_t>(random() % 9) - 4;
    }
    strokes.push_back(std::move(points));
  }
  return strokes;
}

// The stroke's bounds in page units, grown by its pen.
gfx::Rect StrokeBounds(const std::vector<wb::WBPoint>& points) {
  int32_t left = points[0].x, right = points[0].x;
  int32_t top = points[0].y, bottom = points[0].y;
  for (const wb::WBPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int32_t pen = static_cast<int32_t>(kPenWidth) + 1;
  return gfx::Rect(left - pen, top - pen, right - left + 2 * pen,
                   bottom - top + 2 * pen);
}

// Sees the main window's paints: whether one has covered the rectangle
// waited for.
class PaintWatch : public QObject {
 public:
  QRect waited;
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint &&
        static_cast<QPaintEvent*>(event)->region().contains(waited)) {
      painted = true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The view set over alice's engine; bob draws.
struct Board {
  Board() : app(MakeApplication()) {
    wb::CreateWBViews(nullptr, 0, false);
    alice = room.Join("alice");
    bob = room.Join("bob");
    room.Pump();
    wb::WBID id;
    bob->engine.NewDocument("board", "board", kPageWidth, kPageHeight, 1, &id);
    room.RunUntil([&] { return room.EveryoneLoaded(1); });
    doc = bob->engine.FindDocument(id);
    alice->engine.SetActiveDocument(alice->engine.FindDocument(id));
    room.Pump();
    top.resize(1400, 950);
    views = wb::MakeWBViews(&alice->engine);
    views->Initialize(&top, 0xFF525659u, nullptr, nullptr, nullptr, nullptr,
                      true);
    alice->engine.SetZoom(alice->engine.FindDocument(id), wb::WBZoom(0, 1000));
    ShowExposed(top);
    Settle();
    window()->installEventFilter(&watch);
  }
  wb::WBViewsMainWindow* window() const { return views->main_window(); }

  void Settle() {
    for (int i = 0; i < 50; ++i) {
      room.Pump();
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents();
    }
  }

  base::MessageLoop loop;
  QApplication* app;
  wb::test::Room room;
  wb::test::RoomClient* alice = nullptr;
  wb::test::RoomClient* bob = nullptr;
  wb::IWBDoc* doc = nullptr;
  QWidget top;
  std::unique_ptr<wb::WBViews> views;
  PaintWatch watch;
};

Board& GetBoard() {
  static Board* board = new Board();
  return *board;
}

void ReportMedian(benchmark::State& state, std::vector<double> times) {
  if (times.empty())
    return;
  std::nth_element(times.begin(), times.begin() + times.size() / 2,
                   times.end());
  state.counters["median_us"] = times[times.size() / 2];
}

// Per iteration one stroke: bob adds it (not timed), then its AddItem
// command reaches alice's engine and the time runs until the main window
// has repainted the stroke's rectangle.
void BM_ViewSetReceivedStroke(benchmark::State& state) {
  Board& board = GetBoard();
  const std::vector<std::vector<wb::WBPoint>> strokes = MakeStrokes();
  wb::WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(kPenColor);
  config.penWidth = kPenWidth;
  config.penStyle = 1;
  std::vector<double> times;
  size_t next = 0;
  for (auto _ : state) {
    const std::vector<wb::WBPoint>& points = strokes[next++ % strokes.size()];
    wb::IWBItem* item = board.bob->engine.CreateItem(wb::kItemCurve);
    item->SetPoints(points);
    item->SetDrawConfig(0x1F, config);
    board.doc->GetPage(0)->AddItem(item);
    const gfx::Rect r =
        board.window()->PageToWindowRect(0, StrokeBounds(points));
    board.watch.waited = QRect(r.x(), r.y(), r.width(), r.height())
                             .intersected(board.window()->rect());
    board.watch.painted = false;
    if (board.watch.waited.isEmpty()) {
      state.SkipWithError("a stroke outside the window");
      break;
    }

    QElapsedTimer timer;
    timer.start();
    // The command arrives: the room delivers it to alice's handler.
    while (board.room.PumpOne()) {
    }
    while (!board.watch.painted) {
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents();
    }
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    state.SetIterationTime(us / 1e6);
    times.push_back(us);
  }
  ReportMedian(state, std::move(times));
}
BENCHMARK(BM_ViewSetReceivedStroke)
    ->Iterations(kStrokes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A bare widget over the same page picture: on a stroke's arrival it makes
// the stroke's path from its points and repaints its rectangle, where it
// draws the picture and the stroke.
class BareWidget : public QWidget {
 public:
  explicit BareWidget(const QImage& picture) : picture_(picture) {
    setFixedSize(picture.size());
  }
  QPainterPath path;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kPenColor), kPenWidth, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }

 private:
  const QImage& picture_;
};

void BM_BareWidgetReceivedStroke(benchmark::State& state) {
  Board& board = GetBoard();
  const QImage picture =
      board.window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  BareWidget bare(picture);
  ShowExposed(bare);
  const std::vector<std::vector<wb::WBPoint>> strokes = MakeStrokes();
  std::vector<double> times;
  size_t next = 0;
  for (auto _ : state) {
    const std::vector<wb::WBPoint>& points = strokes[next++ % strokes.size()];
    const gfx::Rect r = StrokeBounds(points);
    QElapsedTimer timer;
    timer.start();
    bare.path = QPainterPath(QPointF(points[0].x, points[0].y));
    for (size_t k = 1; k < points.size(); ++k)
      bare.path.lineTo(QPointF(points[k].x, points[k].y));
    bare.repaint(QRect(r.x(), r.y(), r.width(), r.height()));
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    state.SetIterationTime(us / 1e6);
    times.push_back(us);
  }
  ReportMedian(state, std::move(times));
}
BENCHMARK(BM_BareWidgetReceivedStroke)
    ->Iterations(kStrokes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
