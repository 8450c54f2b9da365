// Drawing with the pen in the conference whiteboard window: 100 strokes of
// 30 mouse moves each, the pen chosen from the view tool bar that "Mark"
// opens, sent as Qt mouse events to the views' main window, timed until
// the last stroke is on the window's grab. Beside it the same strokes drawn
// in the view set alone in a plain QWidget, the pen set through the
// tool-bar target. Both over engines of an in-process room, offscreen.
// Goal: the window's median at most 1.1 times the bare view set's (Release
// tree). Each benchmark's "median_ms" counter is its median.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "base/run_loop.h"
#include "bench/support/wb_window_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace {

constexpr int kStrokes = 100;
constexpr int kMoves = 30;
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;
constexpr int kHighlighter = 2;

// A room of three: alice draws in the conference window, carol in the
// bare view set, bob watches.
struct Boards : bench::WbWindowRoom {
  Boards() : WbWindowRoom("wb_drawing_bench", QSize(900, 700)) {
    wb::WBID id;
    alice->engine.NewDocument("board", "board", kPageWidth, kPageHeight, 1,
                              &id);
    ShowFirstDocument();
    window->findChild<QPushButton*>("doc_mark_button")->click();
    WhiteboardViewToolbar::instance()
        ->tool_group()
        ->button(WhiteboardViewToolbar::kFluorescentPen)
        ->click();

    ShowBare(id, QSize(900, 700));
    wb::IWBToolBar::Target* target =
        static_cast<wb::IWBViews*>(views.get())->GetToolBarTarget();
    target->SetTool(wb::kToolSelect);
    target->StartDrawing();
    target->SetItemType(kHighlighter);
    room.Pump();
  }
};

Boards& GetBoards() {
  static Boards* boards = new Boards();
  return *boards;
}

void Send(QWidget* target,
          QEvent::Type type,
          const QPoint& p,
          Qt::MouseButton button,
          Qt::MouseButtons held) {
  QMouseEvent event(type, p, target->mapToGlobal(p), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// The strokes in `window`'s widget points over its page 0.
void DrawStrokes(wb::WBViewsMainWindow* window) {
  for (int s = 0; s < kStrokes; ++s) {
    const int y0 = 20 + (s * 7) % (kPageHeight - 60);
    const int x0 = 20 + (s * 13) % 100;
    const auto at = [&](int k) {
      const gfx::Point w = window->PageToWindowPoint(
          0, gfx::Point(x0 + k * 8, y0 + (k % 5) * 4));
      return QPoint(w.x(), w.y());
    };
    Send(window, QEvent::MouseButtonPress, at(0), Qt::LeftButton,
         Qt::LeftButton);
    for (int k = 1; k <= kMoves; ++k)
      Send(window, QEvent::MouseMove, at(k), Qt::NoButton, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, at(kMoves), Qt::LeftButton,
         Qt::NoButton);
  }
}

// The drawn items on the first page of `client`'s first document.
size_t DrawnItems(wb::test::RoomClient* client) {
  std::vector<wb::IWBDoc*> docs;
  client->engine.GetDocuments(&docs);
  size_t drawn = 0;
  if (!docs.empty()) {
    for (wb::IWBItem* item : docs[0]->GetPage(0)->GetItems())
      drawn += item->IsContent() ? 0 : 1;
  }
  return drawn;
}

void Run(benchmark::State& state,
         wb::WBViewsMainWindow* window,
         wb::test::RoomClient* drawer) {
  Boards& boards = GetBoards();
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    DrawStrokes(window);
    QCoreApplication::processEvents();
    // The last stroke on the grab.
    const QImage grab = window->grab().toImage();
    benchmark::DoNotOptimize(grab.constBits());
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
    // Not timed: the room takes the strokes, and the page is cleared.
    boards.room.Pump();
    base::RunLoop().RunUntilIdle();
    if (DrawnItems(drawer) != kStrokes) {
      state.SkipWithError("the strokes did not all become items");
      break;
    }
    if (wb::IWBToolBar::Target* target = WbToolBarTarget())
      target->ClearCurrentPage();
    static_cast<wb::IWBViews*>(boards.views.get())
        ->GetToolBarTarget()
        ->ClearCurrentPage();
    boards.room.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents();
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2,
                   times.end());
  state.counters["median_ms"] = times[times.size() / 2];
}

void BM_ConferenceWindowPen(benchmark::State& state) {
  GetBoards();
  WhiteboardWrapper* wrapper = WbWrapper();
  Run(state, wrapper->views()->main_window(), GetBoards().alice);
}
BENCHMARK(BM_ConferenceWindowPen)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareViewSetPen(benchmark::State& state) {
  Run(state, GetBoards().views->main_window(), GetBoards().carol);
}
BENCHMARK(BM_BareViewSetPen)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
