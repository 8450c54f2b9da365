// The page window on the kind-1 back end (Qt's raster engine), with a
// renderer that draws no background, so the page's items are what costs:
// - a visible page of 2,000 items (strokes, shapes, texts) rendered cold
//   into its cell image and painted through the window, beside the same
//   items drawn with a QPainter on a QImage directly (goal: at most 1.5
//   times);
// - an added item, from the window's add event to its repainted bounds,
//   beside the full re-render a move causes (goal: at most a twentieth);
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
#include <cstdint>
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
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace {

using wb::uibase::WbDoc;
using wb::uibase::testing::PaintingPainter;
using wb::uibase::testing::TestRenderer;
using wb::uibase::testing::TestScrollView;
using wb::uibase::testing::TestWindow;

constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 1200;
constexpr int kStrokes = 1400;
constexpr int kStrokePoints = 20;
constexpr int kShapes = 500;
constexpr int kTexts = 100;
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

// One room, one engine and two documents, made once: a one-page board of
// 2,000 items shown in a page window of the main window's configuration,
// and a twelve-page board to export.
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
    engine().NewDocument("big", "big", kPageWidth, kPageHeight, 1, &id);
    room.RunUntil([&] { return room.EveryoneLoaded(1); });
    engine().NewDocument("export", "export", kPageWidth, kPageHeight,
                         kExportPages, &id);
    room.RunUntil([&] { return room.EveryoneLoaded(2); });
    std::vector<wb::IWBDoc*> docs;
    engine().GetDocuments(&docs);
    big = docs.at(0);
    exported = docs.at(1);
    ui = std::make_unique<WbDoc>(&engine(), big,
                                 std::make_unique<TestRenderer>());
    exportUi = std::make_unique<WbDoc>(&engine(), exported,
                                       std::make_unique<TestRenderer>());
    std::mt19937 random(75);
    forwarder.ui = ui.get();
    AddItems(engine(), big->GetPage(0), kStrokes, kShapes, kTexts, random);
    forwarder.ui = exportUi.get();
    for (int p = 0; p < kExportPages; ++p)
      AddItems(engine(), exported->GetPage(p), kExportItemsPerPage / 2,
               kExportItemsPerPage / 2, 0, random);
    forwarder.ui = nullptr;
    room.Pump();

    window = std::make_unique<TestWindow>(
        std::make_unique<PaintingPainter>(),
        wb::uibase::testing::kMainWindowConfig, gfx::Insets());
    view.viewport = {kPageWidth + 10, kPageHeight + 14};
    window->GetScrollTarget()->SetScrollView(&view);
    window->SetDocument(ui.get());
    window->widget()->Resize(window->GetContentSize());
    window->widget()->Repaint();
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
  wb::IWBDoc* big = nullptr;
  wb::IWBDoc* exported = nullptr;
  std::unique_ptr<WbDoc> ui;
  std::unique_ptr<WbDoc> exportUi;
  TestScrollView view;
  std::unique_ptr<TestWindow> window;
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

void BM_AddedItemToItsBounds(benchmark::State& state) {
  Board& board = GetBoard();
  wb::IWBPage* page = board.big->GetPage(0);
  // The top item, as a received add lands.
  wb::IWBItem* item = page->GetItemAt(page->GetItemCount() - 1);
  wb::IWBItem* anchor = page->GetItemAt(page->GetItemCount() - 2);
  board.window->widget()->Repaint();
  for (auto _ : state) {
    board.window->OnItemAdded(0, anchor, item);
    board.window->widget()->repaints.clear();
  }
}
BENCHMARK(BM_AddedItemToItsBounds)->Unit(benchmark::kMicrosecond);

void BM_FullRerenderOfThePage(benchmark::State& state) {
  Board& board = GetBoard();
  wb::IWBPage* page = board.big->GetPage(0);
  wb::IWBItem* item = page->GetItemAt(page->GetItemCount() / 2);
  board.window->widget()->Repaint();
  for (auto _ : state)
    board.window->OnItemsMoved(0, &item, 1);
}
BENCHMARK(BM_FullRerenderOfThePage)->Unit(benchmark::kMicrosecond);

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
