// Another participant's strokes reaching the screen through the conference
// whiteboard window: bob adds 200 strokes of 30 points to his document
// (not timed), then the time runs from their commands' arrival until the
// grab of alice's page area shows the last one (drawn in its own colour).
// Beside it the same strokes reaching carol's view set alone in a plain
// QWidget whose page area has the window's size. Both over engines of one
// in-process room, offscreen; only the measured side is shown. Goal: the
// window's median at most 1.1 times the bare view set's: the relays and
// bars around the views add no measurable cost. Each benchmark's
// "median_ms" counter is its median, "area_px" its page area's size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/run_loop.h"
#include "bench/support/wb_window_room.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"

namespace {

constexpr int kStrokes = 200;
constexpr int kStrokePoints = 30;
constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;
constexpr float kPenWidth = 6.0f;
constexpr uint32_t kPenColor = 0xFF2050A0u;
// The last stroke's colour, which no other stroke has.
constexpr uint32_t kLastColor = 0xFFE01010u;

// Stroke `s`: a short zig-zag; the last one is a horizontal line across
// an empty band of the page.
std::vector<wb::WBPoint> StrokePoints(int s) {
  std::vector<wb::WBPoint> points;
  if (s == kStrokes - 1) {
    for (int k = 0; k < kStrokePoints; ++k)
      points.push_back({100 + k * 10, kPageHeight - 60});
    return points;
  }
  const int x0 = 20 + (s * 37) % (kPageWidth - 300);
  const int y0 = 20 + (s * 23) % (kPageHeight - 160);
  for (int k = 0; k < kStrokePoints; ++k)
    points.push_back({x0 + k * 8, y0 + (k % 5) * 6});
  return points;
}

bool IsLastColor(QRgb pixel) {
  return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// A room of three: bob draws, alice watches in the conference window,
// carol in the bare view set, whose page area gets the window's size.
struct Boards : bench::WbWindowRoom {
  Boards() : WbWindowRoom("wb_window_bench", QSize(1000, 760)) {
    bob->engine.NewDocument("board", "board", kPageWidth, kPageHeight, 1, &id);
    ShowFirstDocument();
    ShowBare(id, QSize(1000, 760));
    for (int i = 0; i < 3; ++i) {
      const QSize delta = WindowArea()->size() - BareArea()->size();
      if (delta.isNull())
        break;
      bare.resize(bare.size() + delta);
      Settle();
    }
  }

  wb::WBID id;
};

Boards& GetBoards() {
  static Boards* boards = new Boards();
  return *boards;
}

// Bob's strokes on his page, each a command on its way to the others.
void AddStrokes(Boards& boards) {
  wb::IWBPage* page = boards.bob->engine.FindDocument(boards.id)->GetPage(0);
  wb::WBItemDrawConfig config;
  config.penWidth = kPenWidth;
  config.penStyle = 1;
  for (int s = 0; s < kStrokes; ++s) {
    config.penColor =
        static_cast<int32_t>(s == kStrokes - 1 ? kLastColor : kPenColor);
    wb::IWBItem* item = boards.bob->engine.CreateItem(wb::kItemCurve);
    item->SetPoints(StrokePoints(s));
    item->SetDrawConfig(0x1F, config);
    page->AddItem(item);
  }
}

// Bob deletes his strokes again; everyone's page is empty afterwards.
void ClearStrokes(Boards& boards) {
  wb::IWBPage* page = boards.bob->engine.FindDocument(boards.id)->GetPage(0);
  std::vector<wb::IWBItem*> drawn;
  for (wb::IWBItem* item : page->GetItems()) {
    if (!item->IsContent())
      drawn.push_back(item);
  }
  page->DeleteItems(drawn);
  boards.Settle();
}

void Run(benchmark::State& state,
         QWidget* shown,
         QWidget* hidden,
         wb::WBViewsMainWindow* area) {
  Boards& boards = GetBoards();
  hidden->hide();
  shown->show();
  boards.Spin([&] { return bench::WbWindowRoom::Exposed(shown); });
  boards.Settle();
  const gfx::Point last = area->PageToWindowPoint(
      0, gfx::Point(100 + kStrokePoints * 5, kPageHeight - 60));
  const QPoint probe(last.x(), last.y());
  if (!area->rect().contains(probe)) {
    state.SkipWithError("the last stroke is outside the page area");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    AddStrokes(boards);
    QElapsedTimer timer;
    timer.start();
    // The commands arrive; the views take them and paint. The grab, which
    // costs a paint of its own, is looked at once the room has nothing
    // more to deliver.
    bool shows = false;
    while (!shows && timer.elapsed() < 30000) {
      bool delivered = false;
      while (boards.room.PumpOne())
        delivered = true;
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents();
      if (!delivered)
        shows = IsLastColor(area->grab().toImage().pixel(probe));
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!shows) {
      state.SkipWithError("the last stroke never showed");
      break;
    }
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
    ClearStrokes(boards);
  }
  if (times.empty())
    return;
  std::nth_element(times.begin(), times.begin() + times.size() / 2,
                   times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  // Both page areas are of one size: the comparison's premise.
  state.counters["area_px"] = area->width() * area->height();
}

void BM_ConferenceWindowReceivedStrokes(benchmark::State& state) {
  Boards& boards = GetBoards();
  Run(state, &boards.conference, &boards.bare, boards.WindowArea());
}
BENCHMARK(BM_ConferenceWindowReceivedStrokes)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareViewSetReceivedStrokes(benchmark::State& state) {
  Boards& boards = GetBoards();
  Run(state, &boards.bare, &boards.conference, boards.BareArea());
}
BENCHMARK(BM_BareViewSetReceivedStrokes)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
