// The whiteboard's UI items on the kind-1 back end (Qt's raster engine):
// a page of 1,000 free-hand strokes of 50 points and 200 shapes drawn
// through their UI items beside the same paths and shapes drawn with a
// QPainter on a QImage directly (goal: at most 1.3 times), and the layout
// of 200 text boxes of 400 units beside summing the same units'
// QFontMetricsF advances directly (goal: at most 1.5 times).
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_text_item.h"

namespace {

// Both pairs work on data that is built once, on first use, and then kept for the whole process:
// GetPage for the drawing pair and GetTextBoxes for the text pair. Their constructors call
// GetBackend first, which starts the Qt application and registers the pump factories. Fixed random
// seeds give the same strokes, shapes and texts in every run. Within a pair, one benchmark goes
// through the UI items and the other reads the same engine items and hands their data straight to
// Qt.
constexpr int kPageWidth = 1600;
constexpr int kPageHeight = 1200;
constexpr int kStrokes = 1000;
constexpr int kStrokePoints = 50;
constexpr int kShapes = 200;
constexpr int kTextBoxes = 200;
constexpr int kTextUnits = 400;
constexpr float kFontSize = 16;

// Owns the Qt application and the factories. The registration passes the addresses of its members,
// so the object must neither move nor go away while the whiteboard code is in use.
struct Backend {
  Backend() {
    // Qt reads the platform name while the application object is constructed, so it must be set
    // first. That is why the application is made in the body through a pointer and is not a plain
    // member.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps referring to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "wb_ui_draw_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
    wb::uibase::SetCanvasPumpFactory(&canvas);
    wb::uibase::SetPathPumpFactory(&path);
    wb::uibase::SetRegionPumpFactory(&region);
    wb::uibase::SetImagePumpFactory(&image);
    wb::uibase::SetFontMetricsPumpFactory(&metrics);
  }
  std::unique_ptr<QGuiApplication> app;
  wb::uibase::SkiaWbCanvasPumpFactory canvas;
  wb::uibase::SkiaWbPathPumpFactory path;
  wb::uibase::SkiaWbRegionPumpFactory region;
  wb::uibase::SkiaWbImagePumpFactory image;
  wb::uibase::SkiaWbFontMetricsPumpFactory metrics;
};

Backend& GetBackend() {
  // Created on the first call and deliberately never deleted, so the registered factories stay
  // valid to the end and Qt is not torn down among the static destructors.
  static Backend* backend = new Backend();
  return *backend;
}

QColor ToQColor(int32_t argb) {
  // The cast keeps the bits of the signed value, and fromRgba keeps the alpha byte, which the
  // QColor constructor taking a QRgb would ignore.
  return QColor::fromRgba(static_cast<QRgb>(argb));
}

// The page: engine items and their UI items, made once.
struct Page {
  Page() {
    GetBackend();
    // A fixed seed, and a generator whose sequence the standard prescribes, make the page
    // repeatable. Adding, removing or reordering a draw changes everything after it.
    std::mt19937 random(1000);
    // Gives 0 to limit - 1.
    const auto coordinate = [&random](int limit) {
      return static_cast<int32_t>(random() % limit);
    };
    wb::WBItemFactoryClient factory;
    for (int i = 0; i < kStrokes + kShapes; ++i) {
      const bool stroke = i < kStrokes;
      // Rectangles, rounded rectangles, rhombi and ellipses in turn.
      static const uint32_t kShapeTypes[] = {
          wb::kItemRectangle, wb::kItemRoundRectangle, wb::kItemRhombus,
          wb::kItemEllipse};
      // Items 0 to 999 are strokes and 1000 to 1199 shapes. As 1000 % 4 is 0, the shapes begin
      // with a rectangle, and there are 50 of each type.
      const uint32_t type =
          stroke ? uint32_t{wb::kItemCurve} : kShapeTypes[i % 4];
      std::unique_ptr<wb::WBItemImpl> item = factory.Create(type);
      wb::WBItemDrawConfig config;
      config.penColor = static_cast<int32_t>(0xFF000000u | random());
      // Pens are 1 to 8 wide.
      config.penWidth = 1.0f + static_cast<float>(random() % 8);
      config.penStyle = 1;
      config.brushColor = static_cast<int32_t>(0xFF000000u | random());
      config.brushStyle = 1;
      item->SetDrawConfig(0x1F, config);
      if (stroke) {
        std::vector<wb::WBPoint> points;
        wb::WBPoint at{coordinate(kPageWidth), coordinate(kPageHeight)};
        for (int p = 0; p < kStrokePoints; ++p) {
          // Each step moves by -10 to 10 and is then held on the page: from 1595, a move of 8
          // gives 1603, which becomes 1600. The move comes before the push, so the starting
          // position itself is not a point of the stroke.
          at.x = std::clamp<int32_t>(at.x + coordinate(21) - 10, 0, kPageWidth);
          at.y =
              std::clamp<int32_t>(at.y + coordinate(21) - 10, 0, kPageHeight);
          points.push_back(at);
        }
        item->SetPoints(std::move(points));
      } else {
        // The 200 left free keep every shape on the page: the start is at most 1399 across and the
        // size at most 20 + 179 = 199, which ends at 1598.
        const wb::WBPoint start{coordinate(kPageWidth - 200),
                                coordinate(kPageHeight - 200)};
        item->SetCorners(start, {start.x + 20 + coordinate(180),
                                 start.y + 20 + coordinate(180)});
      }
      items.push_back(std::move(item));
    }
    // The UI items are built on raw pointers, while `items` keeps the ownership. Both vectors have
    // the same order, so both benchmarks paint the items over one another alike.
    for (const auto& item : items)
      ui_items.push_back(wb::uibase::CreateWbItem(item.get()));
  }
  std::vector<std::unique_ptr<wb::WBItemImpl>> items;
  std::vector<std::unique_ptr<wb::uibase::WbItem>> ui_items;
};

Page& GetPage() {
  static Page* page = new Page();
  return *page;
}

void BM_PageThroughUiItems(benchmark::State& state) {
  // Must come before the image and the canvas, because building the page is what registers their
  // factories.
  Page& page = GetPage();
  wb::uibase::WbImage image(kPageWidth, kPageHeight);
  for (auto _ : state) {
    image.Fill(3);
    // A new canvas for every pass, as the direct benchmark makes a new painter for every pass.
    wb::uibase::WbCanvas canvas(image);
    for (const auto& item : page.ui_items)
      item->Draw(canvas, gfx::Point(), wb::uibase::WbPaintState());
    benchmark::DoNotOptimize(image.GetConstPixels());
  }
}
BENCHMARK(BM_PageThroughUiItems)->Unit(benchmark::kMillisecond);

void BM_PageWithQPainterDirectly(benchmark::State& state) {
  Page& page = GetPage();
  QImage image(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const auto& item : page.items) {
      QPen pen(ToQColor(item->GetPenColor()), item->GetPenWidth(),
               Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter.setPen(pen);
      if (item->GetType() == wb::kItemCurve) {
        // A stroke is an open path, and drawPath would fill the area it encloses if the brush of
        // an earlier shape were still set.
        painter.setBrush(Qt::NoBrush);
        const std::vector<wb::WBPoint>& points = item->GetPoints();
        // Taking the first point needs a stroke that is not empty; Page gives each one 50 points.
        QPainterPath path(QPointF(points[0].x, points[0].y));
        for (size_t i = 1; i < points.size(); ++i)
          path.lineTo(points[i].x, points[i].y);
        painter.drawPath(path);
        continue;
      }
      painter.setBrush(ToQColor(item->GetBrushColor()));
      const wb::WBRect b = item->GetBounds();
      const QRect r(b.x, b.y, b.width, b.height);
      switch (item->GetType()) {
        case wb::kItemRectangle:
          painter.drawRect(r);
          break;
        case wb::kItemRoundRectangle:
          // The radii are absolute lengths, not percentages. Sides shorter than 50 leave no room
          // for two of them, and Qt then limits the radius to half the side.
          painter.drawRoundedRect(r, 25, 25, Qt::AbsoluteSize);
          break;
        case wb::kItemEllipse:
          painter.drawEllipse(r);
          break;
        // Only the rhombus gets here, as the page has no other type. Its corners are the middles
        // of the rectangle's sides.
        default: {
          const QPoint points[] = {{r.x(), r.y() + r.height() / 2},
                                   {r.x() + r.width() / 2, r.y()},
                                   {r.right() + 1, r.y() + r.height() / 2},
                                   {r.x() + r.width() / 2, r.bottom() + 1}};
          painter.drawPolygon(points, 4, Qt::OddEvenFill);
          break;
        }
      }
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PageWithQPainterDirectly)->Unit(benchmark::kMillisecond);

// Words of 3 to 9 letters between single spaces, a line break now and
// then.
base::string16 MakeText(std::mt19937& random) {
  base::string16 text;
  // The size is checked before every push, so the text ends at exactly 400 units, if need be in
  // the middle of a word.
  while (text.size() < kTextUnits) {
    const int letters = 3 + static_cast<int>(random() % 7);
    for (int i = 0; i < letters && text.size() < kTextUnits; ++i)
      text.push_back(static_cast<char16_t>(u'a' + random() % 26));
    // About one separator in twelve is a line break.
    if (text.size() < kTextUnits)
      text.push_back(random() % 12 == 0 ? u'\n' : u' ');
  }
  return text;
}

struct TextBoxes {
  TextBoxes() {
    GetBackend();
    std::mt19937 random(400);
    wb::WBItemFactoryClient factory;
    for (int i = 0; i < kTextBoxes; ++i) {
      std::unique_ptr<wb::WBItemImpl> item = factory.Create(wb::kItemText);
      // The box is 300 wide and 40 high.
      item->SetCorners({10, 10}, {310, 50});
      wb::WBItemDrawConfig config;
      config.font.pixelSize = kFontSize;
      item->SetDrawConfig(0x40, config);
      wb::WBTextEdit set;
      set.op = wb::kTextSet;
      set.newText = MakeText(random);
      // Taken from the text just stored, so length and text agree; the order of the two lines
      // matters.
      set.newLength = static_cast<int32_t>(set.newText.size());
      item->ApplyTextEdit(set);
      items.push_back(std::move(item));
    }
  }
  std::vector<std::unique_ptr<wb::WBItemImpl>> items;
};

TextBoxes& GetTextBoxes() {
  static TextBoxes* boxes = new TextBoxes();
  return *boxes;
}

void BM_LayoutTextBoxes(benchmark::State& state) {
  TextBoxes& boxes = GetTextBoxes();
  for (auto _ : state) {
    for (const auto& item : boxes.items) {
      // A new text item for each box in each pass, so that no layout is carried over from the pass
      // before.
      wb::uibase::WbTextItem text_item(item.get());
      benchmark::DoNotOptimize(text_item.lines().data());
    }
  }
}
BENCHMARK(BM_LayoutTextBoxes)->Unit(benchmark::kMillisecond);

void BM_SumAdvancesDirectly(benchmark::State& state) {
  TextBoxes& boxes = GetTextBoxes();
  for (auto _ : state) {
    for (const auto& item : boxes.items) {
      // The font and its metrics are also made anew for each box, to match the text item built per
      // box on the other side.
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(static_cast<int>(kFontSize));
      const QFontMetricsF metrics(font);
      double sum = 0;
      // Each unit is measured alone, line breaks included, so neither kerning nor line breaking
      // enters this sum.
      for (char16_t unit : item->GetText())
        sum += metrics.horizontalAdvance(QChar(unit));
      benchmark::DoNotOptimize(sum);
    }
  }
}
BENCHMARK(BM_SumAdvancesDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
