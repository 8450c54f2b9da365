// The page window on the kind-1 back end (Qt's raster engine), with a
// renderer that draws no background, so the page's items are what costs:
// - a visible page of 2,000 items (strokes, shapes, texts) rendered cold
//   into its cell image and painted through the window, beside the same
//   items drawn with a QPainter on a QImage directly (goal: at most 1.5
//   times);
// - on pages of 200, 2,000 and 20,000 items (seven in ten strokes, a
//   quarter shapes, the rest texts): an added item, from the window's add
//   event to its repainted bounds, and beside it (counter "x_add", from
//   the same run) a moved, a restyled and a deleted item, from the UI
//   document's event to the window's repainted area (goal: at most 3 times
//   the add), and the whole page rendered again, as a change cost before
//   the window repainted only what changed. The added top item is a text,
//   the changed one a stroke, which costs Qt several times as much to
//   draw, so the changes are also set against an add of a stroke like the
//   changed one (counter "x_add_like"). Where the items showing in the
//   changed area are what costs, the change is also set against drawing
//   just those items (counter "x_shown", and "shown" their count): the
//   items of the area that the opaque fills above them do not wholly hide
//   there, through their own UI items, into a picture of the area, cut to
//   it, in the same iteration as the change;
// - twelve pages exported as JPEG pictures, beside encoding the same twelve
//   pictures with base::JpegCodec directly (goal: at most 1.3 times), and
//   beside what an export cannot leave out, done on one thread without
//   any hand-over: each picture filled white, its items drawn, encoded and
//   written through WBSaveFile (flushed to the disk, renamed in place).
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/jpeg_codec.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_save_file.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/views/ui_base/tests/support/page_window_fixtures.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace {

using wb::uibase::WbDoc;
using wb::uibase::testing::PaintingPainter;
using wb::uibase::testing::TestRenderer;
using wb::uibase::testing::TestScrollView;
using wb::uibase::testing::TestWindow;

constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 1200;
constexpr int kStrokePoints = 20;
// The page sizes, in items; the cold page and the QPainter arm draw the
// middle one.
constexpr int kSizes[] = {200, 2000, 20000};
constexpr int kColdSize = 1;
constexpr int kExportPages = 12;
constexpr int kExportItemsPerPage = 20;
// As the export writes them.
constexpr int kJpegQuality = 100;

QColor ToQColor(int32_t argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));
}

// Hands the engine's item events to the UI document, as the view
// controller does.
class Forwarder : public wb::IWBClientObserver {
 public:
  WbDoc* ui = nullptr;
  void OnItemAdded(wb::IWBDoc*,
                   wb::IWBPage* page,
                   wb::IWBItem* anchor,
                   wb::IWBItem* item) override {
    if (ui)
      ui->OnItemsAdded(page, anchor, item);
  }
};

class Listener : public wb::IWBClientObserver {
 public:
  explicit Listener(wb::test::Room* room) : room_(room) {}
  void OnDocSaveProgress(wb::IWBDoc*, int saved, int count) override {
    done = saved == -1 || saved == count;
    failed = saved == -1;
    room_->Wake();
  }
  bool done = false;
  bool failed = false;

 private:
  wb::test::Room* room_;
};

// Random items of the three kinds on an engine page, as a peer draws them.
void AddItems(wb::IWBClient& engine,
              wb::IWBPage* page,
              int strokes,
              int shapes,
              int texts,
              std::mt19937& random) {
  const auto coordinate = [&random](int limit) {
    return static_cast<int32_t>(random() % static_cast<uint32_t>(limit));
  };
  static const uint32_t kShapeTypes[] = {wb::kItemRectangle,
                                         wb::kItemRoundRectangle,
                                         wb::kItemRhombus, wb::kItemEllipse};
  for (int i = 0; i < strokes + shapes + texts; ++i) {
    wb::IWBItem* item = nullptr;
    if (i < strokes + shapes) {
      const bool stroke = i < strokes;
      item = engine.CreateItem(stroke ? uint32_t{wb::kItemCurve}
                                      : kShapeTypes[i % 4]);
      wb::WBItemDrawConfig config;
      config.penColor = static_cast<int32_t>(0xFF000000u | random());
      config.penWidth = 1.0f + static_cast<float>(random() % 6);
      config.penStyle = 1;
      config.brushColor = static_cast<int32_t>(0xFF000000u | random());
      config.brushStyle = 1;
      item->SetDrawConfig(0x1F, config);
      if (stroke) {
        std::vector<wb::WBPoint> points;
        wb::WBPoint at{coordinate(kPageWidth), coordinate(kPageHeight)};
        for (int p = 0; p < kStrokePoints; ++p) {
          at.x = std::clamp<int32_t>(at.x + coordinate(41) - 20, 0, kPageWidth);
          at.y =
              std::clamp<int32_t>(at.y + coordinate(41) - 20, 0, kPageHeight);
          points.push_back(at);
        }
        item->SetPoints(std::move(points));
      } else {
        const wb::WBPoint start{coordinate(kPageWidth - 200),
                                coordinate(kPageHeight - 200)};
        item->SetCorners(start, {start.x + 20 + coordinate(180),
                                 start.y + 20 + coordinate(180)});
      }
    } else {
      item = wb::test::MakeSampleItem(wb::kItemText, static_cast<uint32_t>(i),
                                      false)
                 .release();
      const wb::WBPoint start{coordinate(kPageWidth - 300),
                              coordinate(kPageHeight - 60)};
      item->SetCorners(start, {start.x + 300, start.y + 60});
    }
    page->AddItem(item);
  }
}

// The same items drawn with a QPainter, as the UI items draw them.
void PaintDirectly(QPainter& painter, const std::vector<wb::IWBItem*>& items) {
  for (wb::IWBItem* item : items) {
    if (item->IsContent())
      continue;
    QPen pen(ToQColor(item->GetPenColor()), item->GetPenWidth(), Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const wb::WBRect b = item->GetBounds();
    const QRect r(b.x, b.y, b.width, b.height);
    switch (item->GetType()) {
      case wb::kItemCurve: {
        painter.setBrush(Qt::NoBrush);
        const std::vector<wb::WBPoint>& points = item->GetPoints();
        QPainterPath path(QPointF(points[0].x, points[0].y));
        for (size_t i = 1; i < points.size(); ++i)
          path.lineTo(points[i].x, points[i].y);
        painter.drawPath(path);
        break;
      }
      case wb::kItemText: {
        QFont font("DejaVu Sans");
        font.setPixelSize(
            std::max(1, static_cast<int>(item->GetFont().pixelSize)));
        painter.setFont(font);
        painter.drawText(r, Qt::TextWordWrap,
                         QString::fromStdU16String(item->GetText()));
        break;
      }
      case wb::kItemRectangle:
        painter.setBrush(ToQColor(item->GetBrushColor()));
        painter.drawRect(r);
        break;
      case wb::kItemRoundRectangle:
        painter.setBrush(ToQColor(item->GetBrushColor()));
        painter.drawRoundedRect(r, 25, 25, Qt::AbsoluteSize);
        break;
      case wb::kItemEllipse:
        painter.setBrush(ToQColor(item->GetBrushColor()));
        painter.drawEllipse(r);
        break;
      default: {
        painter.setBrush(ToQColor(item->GetBrushColor()));
        const QPoint points[] = {{r.x(), r.y() + r.height() / 2},
                                 {r.x() + r.width() / 2, r.y()},
                                 {r.right() + 1, r.y() + r.height() / 2},
                                 {r.x() + r.width() / 2, r.bottom() + 1}};
        painter.drawPolygon(points, 4, Qt::OddEvenFill);
        break;
      }
    }
  }
}

// A page's picture as the export makes it: white, the items on top.
QImage PaintPicture(const std::vector<wb::IWBItem*>& items) {
  QImage picture(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintDirectly(painter, items);
  painter.end();
  return picture;
}

// A page window that keeps the area the UI document reports for the last
// move, restyle or deletion it heard of.
class AreaWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  void OnItemsMoved(int32_t page,
                    wb::IWBItem* const* items,
                    size_t count) override {
    Keep(page);
    TestWindow::OnItemsMoved(page, items, count);
  }
  void OnItemsDeleted(int32_t page,
                      wb::IWBItem* const* items,
                      size_t count) override {
    Keep(page);
    TestWindow::OnItemsDeleted(page, items, count);
  }
  void OnItemsUpdated(int32_t page,
                      wb::IWBItem* const* items,
                      size_t count,
                      uint32_t mask) override {
    Keep(page);
    TestWindow::OnItemsUpdated(page, items, count, mask);
  }
  gfx::Rect area;

 private:
  void Keep(int32_t page) {
    area = GetDocument() ? GetDocument()->GetChangedArea(page) : gfx::Rect();
  }
};

// A one-page board of `items` items shown in a page window of the main
// window's configuration.
struct SizedPage {
  wb::IWBDoc* doc = nullptr;
  std::unique_ptr<WbDoc> ui;
  TestScrollView view;
  std::unique_ptr<AreaWindow> window;
};

// One room, one engine and four documents, made once: the three sized
// one-page boards, and a twelve-page board to export.
// The board is never destroyed, so the folder the exports write into is held
// apart from it and removed when the program ends.
base::ScopedTempDir& ExportDir() {
  static base::ScopedTempDir dir;
  return dir;
}

struct Board {
  Board() {
    alice = room.Join("alice");
    room.Pump();
    engine().AddObserver(&forwarder);
    wb::WBID id;
    // One import at a time.
    int documents = 0;
    for (int items : kSizes) {
      const std::string name = "page of " + std::to_string(items);
      engine().NewDocument(name, name, kPageWidth, kPageHeight, 1, &id);
      ++documents;
      room.RunUntil([&] { return room.EveryoneLoaded(documents); });
    }
    engine().NewDocument("export", "export", kPageWidth, kPageHeight,
                         kExportPages, &id);
    ++documents;
    room.RunUntil([&] { return room.EveryoneLoaded(documents); });
    std::vector<wb::IWBDoc*> docs;
    engine().GetDocuments(&docs);
    std::mt19937 random(75);
    for (size_t i = 0; i < std::size(kSizes); ++i) {
      SizedPage& sized = pages[i];
      sized.doc = docs.at(i);
      sized.ui = std::make_unique<WbDoc>(&engine(), sized.doc,
                                         std::make_unique<TestRenderer>());
      forwarder.ui = sized.ui.get();
      const int items = kSizes[i];
      const int shapes = items / 4;
      const int texts = items / 20;
      AddItems(engine(), sized.doc->GetPage(0), items - shapes - texts, shapes,
               texts, random);
    }
    exported = docs.at(std::size(kSizes));
    exportUi = std::make_unique<WbDoc>(&engine(), exported,
                                       std::make_unique<TestRenderer>());
    forwarder.ui = exportUi.get();
    for (int p = 0; p < kExportPages; ++p)
      AddItems(engine(), exported->GetPage(p), kExportItemsPerPage / 2,
               kExportItemsPerPage / 2, 0, random);
    forwarder.ui = nullptr;
    room.Pump();

    for (SizedPage& sized : pages) {
      sized.window = std::make_unique<AreaWindow>(
          std::make_unique<PaintingPainter>(),
          wb::uibase::testing::kMainWindowConfig, gfx::Insets());
      sized.view.viewport = {kPageWidth + 10, kPageHeight + 14};
      sized.window->GetScrollTarget()->SetScrollView(&sized.view);
      sized.window->SetDocument(sized.ui.get());
      sized.window->widget()->Resize(sized.window->GetContentSize());
      sized.window->widget()->Repaint();
    }
    big = pages[kColdSize].doc;
    window = pages[kColdSize].window.get();
    ExportDir().CreateUniqueTempDir();

    // The export's pictures, for the direct encoding.
    for (int p = 0; p < kExportPages; ++p)
      pictures.push_back(PaintPicture(exported->GetPage(p)->GetItems()));
  }
  wb::IWBClient& engine() { return alice->engine; }

  base::MessageLoop loop;
  wb::uibase::testing::SkiaBackendScope backend;
  wb::test::Room room;
  wb::test::RoomClient* alice = nullptr;
  Forwarder forwarder;
  SizedPage pages[std::size(kSizes)];
  wb::IWBDoc* big = nullptr;
  TestWindow* window = nullptr;
  wb::IWBDoc* exported = nullptr;
  std::unique_ptr<WbDoc> exportUi;
  std::vector<QImage> pictures;
};

Board& GetBoard() {
  static Board* board = new Board();
  return *board;
}

void BM_ColdPageThroughTheWindow(benchmark::State& state) {
  Board& board = GetBoard();
  for (auto _ : state) {
    // The page reported loaded again loses its image; the paint renders it.
    board.window->OnPageLoaded(0);
    board.window->widget()->Repaint();
    benchmark::DoNotOptimize(board.window->widget()->image->GetConstPixels());
  }
}
BENCHMARK(BM_ColdPageThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_PageWithQPainterDirectly(benchmark::State& state) {
  Board& board = GetBoard();
  const std::vector<wb::IWBItem*> items = board.big->GetPage(0)->GetItems();
  QImage image(kPageWidth + 10, kPageHeight + 14,
               QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(5, 3);
    PaintDirectly(painter, items);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PageWithQPainterDirectly)->Unit(benchmark::kMillisecond);

SizedPage& PageOfSize(const benchmark::State& state) {
  const auto* at = std::find(std::begin(kSizes), std::end(kSizes),
                             static_cast<int>(state.range(0)));
  return GetBoard().pages[at - std::begin(kSizes)];
}

// Seconds per add by page size, from the add arms, which are registered,
// and so run, before the others: the top item's (a text), and an item like
// the one the changes land on (a stroke).
enum class Arm { kAdd, kAddLikeChanged, kChange };
std::map<int64_t, double>& AddSeconds(Arm arm) {
  static std::map<int64_t, double> seconds[2];
  return seconds[arm == Arm::kAdd ? 0 : 1];
}

// Draws the items that show in the area `sized`'s window last rendered
// again, as the window found them, into a picture of that area cut to it;
// times only the drawing; gives their count.
size_t DrawShownItems(SizedPage& sized,
                      std::chrono::steady_clock::duration* spent) {
  const gfx::Rect area = sized.window->area;
  if (area.IsEmpty())
    return 0;
  // The window's cell shows the page at its own size.
  const std::vector<const wb::uibase::WbItem*> shown =
      sized.ui->GetItemsShownIn(0, area, true, true, 1.0f);
  wb::uibase::WbImage picture(area.size());
  wb::uibase::WbPaintState paint;
  paint.set_render_hint(wb::uibase::kRenderHintAntialiasing);
  const gfx::Rect whole(area.size());
  const auto start = std::chrono::steady_clock::now();
  {
    wb::uibase::WbCanvas canvas(picture);
    canvas.SetDeviceClip(&whole);
    canvas.Translate(static_cast<float>(-area.x()),
                     static_cast<float>(-area.y()));
    for (const wb::uibase::WbItem* item : shown)
      item->Draw(canvas, gfx::Point(), paint);
  }
  *spent += std::chrono::steady_clock::now() - start;
  benchmark::DoNotOptimize(picture.GetConstPixels());
  return shown.size();
}

// Times `change` (the part of each iteration the arm names), after which
// `restore`, untimed, may put the page back; reports seconds per iteration
// and, beside the adds', "x_add" (the top item's) and "x_add_like" (an
// item like the changed one); with `shown` (the changed page), also
// "x_shown" against drawing the items that show in the changed area, and
// "shown", their count.
template <typename Change, typename Restore>
void TimeChanges(benchmark::State& state,
                 Arm arm,
                 Change change,
                 Restore restore,
                 SizedPage* shown = nullptr) {
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  Clock::duration drawing{};
  size_t drawn = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    change();
    spent += Clock::now() - start;
    state.PauseTiming();
    if (shown)
      drawn += DrawShownItems(*shown, &drawing);
    restore();
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(
      std::max<benchmark::IterationCount>(1, state.iterations()));
  const double seconds =
      std::chrono::duration<double>(spent).count() / iterations;
  state.counters["us_each"] = seconds * 1e6;
  if (shown && drawing.count() > 0) {
    state.counters["x_shown"] = std::chrono::duration<double>(spent).count() /
                                std::chrono::duration<double>(drawing).count();
    state.counters["shown"] = static_cast<double>(drawn) / iterations;
  }
  if (arm != Arm::kChange) {
    AddSeconds(arm)[state.range(0)] = seconds;
    return;
  }
  for (Arm add : {Arm::kAdd, Arm::kAddLikeChanged}) {
    std::map<int64_t, double>& adds = AddSeconds(add);
    if (adds.count(state.range(0)) && adds[state.range(0)] > 0) {
      state.counters[add == Arm::kAdd ? "x_add" : "x_add_like"] =
          seconds / adds[state.range(0)];
    }
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int items : kSizes)
    b->Arg(items);
  b->Unit(benchmark::kMicrosecond);
}

// The item changes land on: the middle one of the page.
wb::IWBItem* MiddleItem(SizedPage& sized) {
  wb::IWBPage* page = sized.doc->GetPage(0);
  return page->GetItemAt(page->GetItemCount() / 2);
}

void BM_AddedItemToItsBounds(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  wb::IWBPage* page = sized.doc->GetPage(0);
  // The top item, as a received add lands.
  wb::IWBItem* item = page->GetItemAt(page->GetItemCount() - 1);
  wb::IWBItem* anchor = page->GetItemAt(page->GetItemCount() - 2);
  sized.window->widget()->Repaint();
  TimeChanges(
      state, Arm::kAdd, [&] { sized.window->OnItemAdded(0, anchor, item); },
      [&] { sized.window->widget()->repaints.clear(); });
}
BENCHMARK(BM_AddedItemToItsBounds)->Apply(Sizes);

// An item like the one the changes land on (the same kind, attributes and
// place) added on top: the add a change of that item is set against. The
// copy leaves the page afterwards, which is then rendered again.
void BM_AddedItemLikeTheChangedOne(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  wb::IWBPage* page = sized.doc->GetPage(0);
  wb::IWBItem* model = MiddleItem(sized);
  wb::IWBItem* anchor = page->GetItemAt(page->GetItemCount() - 1);
  wb::IWBItem* copy = GetBoard().engine().CreateItem(model->GetType());
  copy->SetDrawConfig(0x7F, model->GetDrawConfig());
  if (model->GetPoints().empty())
    copy->SetCorners(model->GetStartPoint(), model->GetEndPoint());
  else
    copy->SetPoints(model->GetPoints());
  // The page and its UI document take the copy without the window, which
  // then hears of it as of a received add.
  sized.ui->RemoveObserver(sized.window.get());
  page->AddItem(copy);
  sized.ui->OnItemsAdded(page, anchor, copy);
  sized.ui->AddObserver(sized.window.get());
  sized.window->widget()->Repaint();
  TimeChanges(
      state, Arm::kAddLikeChanged,
      [&] { sized.window->OnItemAdded(0, anchor, copy); },
      [&] { sized.window->widget()->repaints.clear(); });
  sized.ui->RemoveObserver(sized.window.get());
  sized.ui->OnItemsDeleted(page, {copy});
  page->DeleteItems({copy});
  sized.ui->AddObserver(sized.window.get());
  GetBoard().room.Pump();
  sized.window->RefreshPageNow(0);
}
BENCHMARK(BM_AddedItemLikeTheChangedOne)->Apply(Sizes);

// A received move of the middle item by 30 pixels to the right, and back
// on the next iteration, as the engine reports it.
void BM_MovedItemToItsBounds(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  wb::IWBPage* page = sized.doc->GetPage(0);
  wb::IWBItem* item = MiddleItem(sized);
  sized.window->widget()->Repaint();
  int32_t step = 30;
  TimeChanges(
      state, Arm::kChange,
      [&] {
        const wb::WBPoint start = item->GetStartPoint();
        const wb::WBPoint end = item->GetEndPoint();
        item->SetCorners({start.x + step, start.y}, {end.x + step, end.y});
        sized.ui->OnItemsMoved(page, {item});
        step = -step;
      },
      [&] { sized.window->widget()->repaints.clear(); }, &sized);
  // After an odd number of moves the item goes back, so that the arms
  // after this one find it where it was, whatever the count.
  if (step < 0) {
    const wb::WBPoint start = item->GetStartPoint();
    const wb::WBPoint end = item->GetEndPoint();
    item->SetCorners({start.x + step, start.y}, {end.x + step, end.y});
    sized.ui->OnItemsMoved(page, {item});
    sized.window->widget()->repaints.clear();
  }
}
BENCHMARK(BM_MovedItemToItsBounds)->Apply(Sizes);

// A received restyle of the middle item: another pen colour and width.
void BM_RestyledItemToItsBounds(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  wb::IWBPage* page = sized.doc->GetPage(0);
  wb::IWBItem* item = MiddleItem(sized);
  sized.window->widget()->Repaint();
  constexpr uint32_t kPenColorAndWidth = wb::kDrawPenColor | wb::kDrawPenWidth;
  const wb::WBItemDrawConfig original = item->GetDrawConfig();
  bool flip = false;
  TimeChanges(
      state, Arm::kChange,
      [&] {
        wb::WBItemDrawConfig config = item->GetDrawConfig();
        config.penColor = flip ? static_cast<int32_t>(0xFF2060A0u)
                               : static_cast<int32_t>(0xFFA06020u);
        config.penWidth = flip ? 2.0f : 5.0f;
        item->SetDrawConfig(kPenColorAndWidth, config);
        sized.ui->OnItemsUpdated(page, {item}, kPenColorAndWidth);
        flip = !flip;
      },
      [&] { sized.window->widget()->repaints.clear(); }, &sized);
  // The item gets its own pen back for the arms after this one.
  item->SetDrawConfig(kPenColorAndWidth, original);
  sized.ui->OnItemsUpdated(page, {item}, kPenColorAndWidth);
  sized.window->widget()->repaints.clear();
}
BENCHMARK(BM_RestyledItemToItsBounds)->Apply(Sizes);

// A received deletion of the middle item. Untimed, its UI entry comes back
// without telling the window, so the next deletion again uncovers what lay
// below it.
void BM_DeletedItemToItsBounds(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  wb::IWBPage* page = sized.doc->GetPage(0);
  wb::IWBItem* item = MiddleItem(sized);
  const int32_t index = page->GetItemCount() / 2;
  wb::IWBItem* anchor = page->GetItemAt(index - 1);
  sized.window->widget()->Repaint();
  TimeChanges(
      state, Arm::kChange, [&] { sized.ui->OnItemsDeleted(page, {item}); },
      [&] {
        sized.window->widget()->repaints.clear();
        sized.ui->RemoveObserver(sized.window.get());
        sized.ui->OnItemsAdded(page, anchor, item);
        sized.ui->AddObserver(sized.window.get());
      },
      &sized);
}
BENCHMARK(BM_DeletedItemToItsBounds)->Apply(Sizes);

// The whole page rendered again and repainted, as every change but an add
// on top cost before.
void BM_FullRerenderOfThePage(benchmark::State& state) {
  SizedPage& sized = PageOfSize(state);
  sized.window->widget()->Repaint();
  TimeChanges(
      state, Arm::kChange, [&] { sized.window->RefreshPageNow(0); }, [] {});
}
BENCHMARK(BM_FullRerenderOfThePage)->Apply(Sizes);

void BM_ExportTwelvePages(benchmark::State& state) {
  Board& board = GetBoard();
  const base::FilePath path = ExportDir().GetPath().Append("board.jpg");
  for (auto _ : state) {
    Listener listener(&board.room);
    board.exportUi->SaveAsImages(path, &listener);
    board.room.RunUntil([&] { return listener.done; }, 60000);
    if (listener.failed)
      state.SkipWithError("the export failed");
  }
}
BENCHMARK(BM_ExportTwelvePages)->Unit(benchmark::kMillisecond);

void BM_EncodeTwelvePicturesDirectly(benchmark::State& state) {
  Board& board = GetBoard();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (const QImage& picture : board.pictures) {
      out.clear();
      base::JpegCodec::Encode(picture.constBits(), picture.width(),
                              picture.height(), picture.bytesPerLine(),
                              kJpegQuality, &out);
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_EncodeTwelvePicturesDirectly)->Unit(benchmark::kMillisecond);

void BM_PaintEncodeAndWriteTwelvePagesDirectly(benchmark::State& state) {
  Board& board = GetBoard();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (int p = 0; p < kExportPages; ++p) {
      const QImage picture =
          PaintPicture(board.exported->GetPage(p)->GetItems());
      base::JpegCodec::Encode(picture.constBits(), picture.width(),
                              picture.height(), picture.bytesPerLine(),
                              kJpegQuality, &out);
      std::unique_ptr<wb::WBSaveFile> file = wb::WBSaveFile::Create(
          ExportDir().GetPath().Append("direct" + std::to_string(p) + ".jpg"));
      if (!file) {
        state.SkipWithError("cannot create the file");
        return;
      }
      file->stream().WriteBytes(out.data(), out.size());
      if (!file->Flush() || !file->Commit()) {
        state.SkipWithError("cannot write the file");
        return;
      }
    }
  }
}
BENCHMARK(BM_PaintEncodeAndWriteTwelvePagesDirectly)
    ->Unit(benchmark::kMillisecond);

}  // namespace
