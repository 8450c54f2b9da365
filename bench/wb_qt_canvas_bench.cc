// The whiteboard's Qt back end against Qt called directly. 2,000 strokes of
// 50 points, pen widths 1 to 5 and the paint state changing every 100
// strokes, drawn through the drawing wrappers and the Qt canvas into a
// 1920 x 1080 image, beside a bare QPainter drawing the same QPainterPaths
// with the pen set only when it changes (goal: at most 1.15 times). And the
// render engine's drawing of a 1122 x 1587 PNG page into its target, beside
// QImage::loadFromData and drawImage called directly (goal: at most 1.05
// times). Offscreen; build Release to compare.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/qimage_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/qt/wb_views_canvas_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_font_metrics_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_image_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_path_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace {

// Measures what the whiteboard's Qt wrappers add to plain Qt, once for many strokes and once for
// decoding and drawing a PNG page. The inputs come from fixed formulas without random numbers, so
// both arms of a pair get the same strokes, pens or page. Paths and pens are prepared before the
// loop, leaving the fill, the painter's setup and the drawing to be timed; the PNG pair decodes
// the page in each iteration. The application object must exist before the drawing starts, and the
// stroke arm also registers its factories before it makes wrapper objects.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrokes = 2000;
constexpr int kPoints = 50;
// Divides the 2,000 strokes into 20 groups, numbered 0 to 19 in StateFor.
constexpr int kStrokesPerState = 100;
constexpr int kPageWidth = 1122;
constexpr int kPageHeight = 1587;

void EnsureApplication() {
  if (QGuiApplication::instance())
    return;
  // The last argument overwrites a value already in the environment; the call has to precede the
  // constructor, which reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Static because the application, which is never deleted, keeps referring to them.
  static int argc = 1;
  static char name[] = "wb_qt_canvas_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// Holds at least one point, since both stroke arms start their path at points[0].
struct Stroke {
  std::vector<QPointF> points;
};

std::vector<Stroke> MakeStrokes() {
  std::vector<Stroke> strokes(kStrokes);
  for (int i = 0; i < kStrokes; ++i) {
    // Starting points wrap inside the image: stroke 100 starts at 3700 % 1720 = 260 across and
    // 5300 % 880 = 20 down. A stroke is 49 * 3.7 = 181.3 wide, so the 200 held back keeps it
    // within the right edge. The wave of 60 may cross the top edge, equally in both arms.
    const double x0 = (i * 37) % (kWidth - 200);
    const double y0 = (i * 53) % (kHeight - 200);
    for (int p = 0; p < kPoints; ++p) {
      strokes[i].points.emplace_back(x0 + p * 3.7,
                                     y0 + 60 * std::sin(p * 0.3 + i));
    }
  }
  return strokes;
}

wb::uibase::WbPaintState StateFor(int index) {
  wb::uibase::WbPaintState state;
  const int k = index / kStrokesPerState;
  // Stroke 730 has k = 7, which gives colour 0xFF69DA49 and width 1 + 7 % 5 = 3. From k = 17 the
  // product exceeds 24 bits, but the extra bit falls into the alpha byte, which is already full,
  // so the colour stays opaque.
  state.SetPen(wb::uibase::WbPen(
      wb::uibase::WbBrush(wb::uibase::WbColor(0xFF000000u | (k * 0x0F1F2Fu)),
                          1),
      static_cast<float>(1 + k % 5), 1, 0x20, 0x80));
  state.set_render_hint(1);
  return state;
}

// The five Qt factories registered for the benchmark's lifetime.
struct QtBackend {
  QtBackend() : image(false), region(false), canvas(false), metrics(false) {
    // The registry is handed pointers to this object's members, so the object must outlive their
    // use.
    wb::uibase::SetPathPumpFactory(&path);
    wb::uibase::SetImagePumpFactory(&image);
    wb::uibase::SetRegionPumpFactory(&region);
    wb::uibase::SetCanvasPumpFactory(&canvas);
    wb::uibase::SetFontMetricsPumpFactory(&metrics);
  }
  // Runs before the members are destroyed, so the registry is not left with pointers to dead
  // factories.
  ~QtBackend() {
    wb::uibase::SetPathPumpFactory(nullptr);
    wb::uibase::SetImagePumpFactory(nullptr);
    wb::uibase::SetRegionPumpFactory(nullptr);
    wb::uibase::SetCanvasPumpFactory(nullptr);
    wb::uibase::SetFontMetricsPumpFactory(nullptr);
  }
  wb::WBViewsPathFactory path;
  wb::WBViewsImageFactory image;
  wb::WBViewsRegionFactory region;
  wb::WBViewsCanvasFactory canvas;
  wb::WBViewsFontMetricsFactory metrics;
};

void BM_StrokesThroughTheCanvas(benchmark::State& state) {
  EnsureApplication();
  // Declared before the paths and the image, so the factories are registered when those are made
  // and outlive them.
  QtBackend backend;
  const std::vector<Stroke> strokes = MakeStrokes();
  std::vector<wb::uibase::WbPath> paths;
  std::vector<wb::uibase::WbPaintState> states;
  for (int i = 0; i < kStrokes; ++i) {
    // The wrapper takes floats, so the points are narrowed here; the bare arm keeps Qt's doubles.
    paths.emplace_back(
        wb::uibase::kPumpKindQt,
        gfx::PointF(static_cast<float>(strokes[i].points[0].x()),
                    static_cast<float>(strokes[i].points[0].y())));
    for (int p = 1; p < kPoints; ++p) {
      paths.back().LineTo(static_cast<float>(strokes[i].points[p].x()),
                          static_cast<float>(strokes[i].points[p].y()));
    }
    // One state per stroke, equal within each group of 100; the canvas is handed it with every
    // path, whereas the bare painter is told only of changes.
    states.push_back(StateFor(i));
  }
  wb::uibase::WbImage image(kWidth, kHeight);
  for (auto _ : state) {
    image.Fill(wb::uibase::WbColor(0xFFFFFFFFu));
    // Built anew in each iteration, matching the QPainter of the bare arm, so its setup counts in
    // both.
    wb::uibase::WbCanvas canvas(image);
    for (int i = 0; i < kStrokes; ++i)
      canvas.DrawPath(paths[i], states[i]);
    benchmark::DoNotOptimize(image.GetConstPixels());
  }
}
BENCHMARK(BM_StrokesThroughTheCanvas)->Unit(benchmark::kMillisecond);

void BM_StrokesWithABarePainter(benchmark::State& state) {
  EnsureApplication();
  const std::vector<Stroke> strokes = MakeStrokes();
  std::vector<QPainterPath> paths;
  std::vector<QPen> pens;
  for (int i = 0; i < kStrokes; ++i) {
    QPainterPath path(strokes[i].points[0]);
    for (int p = 1; p < kPoints; ++p)
      path.lineTo(strokes[i].points[p]);
    paths.push_back(path);
    // The state is a temporary that ends with this statement, so its pen is converted at once and
    // not kept by pointer.
    pens.push_back(wb::ToQPen(*StateFor(i).pen()));
  }
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  for (auto _ : state) {
    image.fill(0xFFFFFFFFu);
    // Destroyed at the end of each iteration, so no painter is active on the image when the next
    // fill starts.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes are outlines only; a brush would fill the area the path encloses.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < kStrokes; ++i) {
      // True for 0, 100 and so on up to 1900, so the pen is set 20 times per iteration.
      if (i % kStrokesPerState == 0)
        painter.setPen(pens[i]);
      painter.drawPath(paths[i]);
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_StrokesWithABarePainter)->Unit(benchmark::kMillisecond);

QByteArray PagePng() {
  QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
  page.fill(0xFFFFFFFFu);
  QPainter painter(&page);
  // Draws 63 bars, from y = 40 to 1528. Their lengths vary: at y = 40 the bar is 1002 - 280 = 722
  // wide, at y = 64 it is 1002 - 148 = 854.
  for (int y = 40; y < kPageHeight - 40; y += 24)
    painter.fillRect(60, y, kPageWidth - 120 - (y * 7) % 300, 10, 0xFF303030u);
  // Drawing must be finished before the image is encoded.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(page);
  return bytes;
}

void BM_PngPageThroughTheEngine(benchmark::State& state) {
  EnsureApplication();
  const QByteArray png = PagePng();
  base::ImageBuffer target(kPageWidth, kPageHeight);
  const gfx::Rect rect(0, 0, kPageWidth, kPageHeight);
  wb::WbViewsRenderEngine engine;
  for (auto _ : state) {
    // Gets the encoded bytes, so decoding is timed along with the drawing.
    engine.DrawEncodedImage(&target, &rect,
                            reinterpret_cast<const uint8_t*>(png.constData()),
                            png.size(), wb::kWBImagePng);
    benchmark::DoNotOptimize(target.pixels());
  }
}
BENCHMARK(BM_PngPageThroughTheEngine)->Unit(benchmark::kMillisecond);

void BM_PngPageDirect(benchmark::State& state) {
  EnsureApplication();
  const QByteArray png = PagePng();
  base::ImageBuffer target(kPageWidth, kPageHeight);
  for (auto _ : state) {
    // Wraps the target's memory without copying or owning it, so the painter writes straight into
    // the target, row by row at its stride.
    QImage canvas(reinterpret_cast<uchar*>(target.pixels()), kPageWidth,
                  kPageHeight, target.stride(), QImage::Format_ARGB32);
    QImage page;
    page.loadFromData(png, "png");
    QPainter painter(&canvas);
    // The rectangle has the page's own size, so nothing is scaled.
    painter.drawImage(QRect(0, 0, kPageWidth, kPageHeight), page);
    // Ends the drawing before the pixels are marked as used.
    painter.end();
    benchmark::DoNotOptimize(target.pixels());
  }
}
BENCHMARK(BM_PngPageDirect)->Unit(benchmark::kMillisecond);

}  // namespace
