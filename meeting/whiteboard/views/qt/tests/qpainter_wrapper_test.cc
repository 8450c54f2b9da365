/*
 * Draws through the Qt canvas pump and checks the outcome in two ways: by reading pixels back, and
 * by counting the pens and brushes that reach a paint engine. The pixel tests paint on a WbImage
 * or on a QImage with its own QPainter, and end the canvas or the painter before they look. The
 * counting test uses a device whose engine draws nothing, because skipping an equal paint state
 * leaves no trace in pixels. The remaining tests cover clips, native handles and who ends the
 * painting.
 */
#include "meeting/whiteboard/views/qt/qpainter_wrapper.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/registered_qt_backend.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_image_buffer_source.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"

namespace wb {
namespace {

using uibase::WbBrush;
using uibase::WbCanvas;
using uibase::WbColor;
using uibase::WbImage;
using uibase::WbPaintState;
using uibase::WbPath;

using qttest::kBlack;
using qttest::kBlue;
using qttest::kGreen;
using qttest::kRed;
using qttest::kWhite;
// Side of the square image the drawing cases use; their target rectangles all fit in it.
constexpr int kSize = 128;

struct Probe {
  int x;
  int y;
  uint32_t argb;
};

// The wrapped QImage refers to the pixels of `image`; copy() detaches it, so the result may
// outlive that image.
QImage Snapshot(const WbImage& image) {
  return WrapConstPixels(*image.pump()).copy();
}

// A five-pointed star drawn in one stroke: its centre is wound twice.
std::vector<gfx::Point> Star() {
  std::vector<gfx::Point> points;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top, (64, 14), and steps 144 degrees, so that each edge skips a corner and the
    // edges cross. The second point is at 54 degrees: (93, 104).
    const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
    points.emplace_back(
        static_cast<int>(std::lround(64 + 50 * std::cos(angle))),
        static_cast<int>(std::lround(64 + 50 * std::sin(angle))));
  }
  return points;
}

class QPainterWrapperTest : public ::testing::Test {
 protected:
  // Qt needs its application object before the tests use fonts and painters.
  void SetUp() override { qttest::EnsureApplication(); }
  qttest::RegisteredQtBackend backend_{false};
};

TEST_F(QPainterWrapperTest, DrawsOnPixels) {
  // Shared sources: a 20 x 20 green Qt image with one blue pixel at (5, 5),
  // a kind-1 image in blue, and a raw red buffer.
  WbImage source(20, 20);
  source.Fill(WbColor(kGreen));
  // The row holds 32-bit pixels, so index 5 of row 5 is the pixel at (5, 5).
  reinterpret_cast<uint32_t*>(source.GetPixelRow(5))[5] = kBlue;
  uibase::SkiaWbImagePumpFactory skia_images;
  std::unique_ptr<uibase::WbImagePump> skia_image =
      skia_images.CreateImage(gfx::Size(8, 8));
  skia_image->Fill(WbColor(kBlue));
  std::vector<uint32_t> red_pixels(10 * 10, kRed);
  const QFont font_check;  // The application's default font is set up.
  WBFontDesc font;
  font.family = "Liberation Sans";
  font.pixelSize = 20;

  // One drawing on a fresh white image. Probes name exact colours; `target` bounds the change, and
  // an empty one means that not a single pixel may change.
  struct Case {
    std::string name;
    std::function<void(WbCanvas&)> draw;
    gfx::Rect target;  // Nothing changes outside it.
    std::vector<Probe> probes;
  } cases[] = {
      {"rectangle filled and outlined",
       [](WbCanvas& c) {
         // A pen of width 1 puts the right and bottom outline one pixel beyond the filled area, at
         // x = 50 and y = 40. That is why the target is 41 x 31 for a 40 x 30 rectangle.
         c.DrawRect(gfx::Rect(10, 10, 40, 30),
                    qttest::FillAndOutline(kRed, kBlue, 1));
       },
       gfx::Rect(10, 10, 41, 31),
       {{10, 25, kBlue},
        {50, 25, kBlue},
        {30, 10, kBlue},
        {30, 40, kBlue},
        {30, 25, kRed},
        {11, 11, kRed}}},
      {"rounded corners at 25 %",
       [](WbCanvas& c) {
         // The radius is 25 % of 50, so 12.5 pixels. The centre of pixel (5, 5) is about 9.9 from
         // the corner's centre and is filled; that of (2, 2) is about 14.1 away and is not. A
         // radius of 25 would leave (5, 5) white too.
         c.DrawRoundRect(gfx::Rect(0, 0, 100, 100), qttest::FillOnly(kRed));
       },
       gfx::Rect(0, 0, 100, 100),
       {{1, 1, kWhite},
        {2, 2, kWhite},
        {5, 5, kRed},
        {50, 50, kRed},
        {0, 50, kRed},
        {50, 0, kRed},
        {98, 98, kWhite}}},
      {"arc from 0 spanning 90 fills the upper-right quarter",
       [](WbCanvas& c) {
         // Angles are whole degrees, counter-clockwise from three o'clock. Read as Qt's sixteenths
         // of a degree, 90 would span less than 6 degrees and miss (75, 25). The probe at (52, 48)
         // shows that the shape reaches the centre: an arc closed by a straight chord would leave
         // it white.
         c.DrawArc(gfx::RectF(0, 0, 100, 100), 0, 90, qttest::FillOnly(kRed));
       },
       gfx::Rect(50, 0, 50, 51),
       {{75, 25, kRed},
        {52, 48, kRed},
        {25, 25, kWhite},
        {25, 75, kWhite},
        {75, 75, kWhite},
        {97, 48, kRed}}},
      {"winding star filled",
       [](WbCanvas& c) {
         // The temporary vector lives until the end of this call, so its data() stays valid
         // throughout. The centre has winding number 2, which is not zero, so this rule fills it.
         c.pump()->DrawPolygon(Star().data(), 5, uibase::kFillRuleWinding,
                               qttest::FillOnly(kRed));
       },
       gfx::Rect(14, 14, 101, 101),
       {{64, 64, kRed}, {64, 20, kRed}, {2, 2, kWhite}}},
      {"odd-even star with an empty centre",
       [](WbCanvas& c) {
         // A ray from the centre crosses two edges, an even number, so the centre stays empty,
         // while the tip at (64, 20) is crossed once and filled.
         c.pump()->DrawPolygon(Star().data(), 5, uibase::kFillRuleOddEven,
                               qttest::FillOnly(kRed));
       },
       gfx::Rect(14, 14, 101, 101),
       {{64, 64, kWhite}, {64, 20, kRed}}},
      {"fewer than two points draw nothing",
       [](WbCanvas& c) {
         const gfx::Point one(10, 10);
         // With a pen 9 wide, even a single dot would be seen in the pixel count.
         c.pump()->DrawPolygon(&one, 1, 0,
                               qttest::FillAndOutline(kRed, kRed, 9));
         // The count claims 5 points but there is no array, so the call must return before it
         // reads one.
         c.pump()->DrawPolygon(static_cast<const gfx::Point*>(nullptr), 5, 0,
                               qttest::FillOnly(kRed));
       },
       gfx::Rect(),
       {}},
      {"a kind-1 path draws nothing",
       [](WbCanvas& c) {
         WbPath path(uibase::kPumpKindSkia, gfx::PointF(0, 0));
         path.LineTo(100, 100);
         path.LineTo(0, 100);
         path.CloseSubpath();
         // Makes sure the path really is of the other kind; otherwise an untouched image would
         // prove nothing. A failure leaves this lambda only, and the pixel checks still run.
         ASSERT_EQ(path.GetKind(), uibase::kPumpKindSkia);
         c.DrawPath(path, qttest::FillAndOutline(kRed, kRed, 5));
       },
       gfx::Rect(),
       {}},
      {"a Qt path is filled",
       [](WbCanvas& c) {
         // The triangle's long side runs along x + y = 100, so (10, 10) is inside and (90, 90)
         // outside.
         WbPath path(uibase::kPumpKindQt, gfx::PointF(0, 0));
         path.LineTo(100, 0);
         path.LineTo(0, 100);
         path.CloseSubpath();
         c.DrawPath(path, qttest::FillOnly(kRed));
       },
       gfx::Rect(0, 0, 101, 101),
       {{10, 10, kRed}, {90, 90, kWhite}}},
      {"a view of a Qt image draws from its offset",
       [&source](WbCanvas& c) {
         // The view's own (0, 0) is (5, 5) of the source, the blue pixel, so blue must land on the
         // destination's first pixel.
         WbImage view = WbImage::MakeView(source, gfx::Rect(5, 5, 10, 10));
         c.DrawImage(gfx::Rect(70, 70, 10, 10), view);
       },
       gfx::Rect(70, 70, 10, 10),
       {{70, 70, kBlue}, {71, 71, kGreen}, {79, 79, kGreen}}},
      {"a source rectangle of a Qt image, scaled",
       [&source](WbCanvas& c) {
         // Two source pixels stretch over 40, so each covers 20. Pure blue at (19, 19), the last
         // pixel of its block, also shows that neighbours are not blended.
         c.DrawImage(gfx::Rect(0, 0, 40, 40), source, gfx::Rect(5, 5, 2, 2));
       },
       gfx::Rect(0, 0, 40, 40),
       {{0, 0, kBlue}, {19, 19, kBlue}, {30, 30, kGreen}}},
      {"a kind-1 image",
       [&skia_image](WbCanvas& c) {
         c.pump()->DrawImage(gfx::Rect(100, 0, 8, 8), *skia_image);
       },
       gfx::Rect(100, 0, 8, 8),
       {{100, 0, kBlue}, {107, 7, kBlue}}},
      {"a buffer cut from a Qt image draws from that image",
       [&source, &red_pixels](WbCanvas& c) {
         // The buffer's own pixels are red; its holder names the green
         // image at (5, 5), where the blue pixel is.
         base::ImageBuffer buffer(red_pixels.data(), 10, 10, 40,
                                  std::make_unique<uibase::WbImageBufferSource>(
                                      source.pump(), 5, 5));
         // Red anywhere here would mean that the buffer's own pixels were used. (35, 35) maps to
         // (10, 10) of the source, which is green.
         c.DrawImageBuffer(gfx::Rect(30, 30, 10, 10), buffer,
                           gfx::Rect(0, 0, 10, 10));
       },
       gfx::Rect(30, 30, 10, 10),
       {{30, 30, kBlue}, {35, 35, kGreen}}},
      {"a plain buffer draws its own pixels",
       [&red_pixels](WbCanvas& c) {
         // The last argument is the row length in bytes: 10 pixels of 4 bytes.
         base::ImageBuffer buffer(red_pixels.data(), 10, 10, 40);
         c.DrawImageBuffer(gfx::Rect(30, 30, 10, 10), buffer,
                           gfx::Rect(0, 0, 10, 10));
       },
       gfx::Rect(30, 30, 10, 10),
       {{30, 30, kRed}, {39, 39, kRed}}},
      {"a half-transparent colour fills opaque",
       [](WbCanvas& c) {
         // Blended over white, this colour would come out near 0xFFFF7F7F; the probes demand full
         // red.
         c.FillRect(gfx::Rect(0, 0, 10, 10), WbColor(0x80FF0000u), -1);
       },
       gfx::Rect(0, 0, 10, 10),
       {{0, 0, kRed}, {9, 9, kRed}}},
      {"mode 37 inverts",
       [](WbCanvas& c) {
         c.FillRect(gfx::Rect(0, 0, 20, 20), WbColor(0xFF336699u), -1);
         // Each colour channel c turns into 255 - c, so 0x336699 becomes 0xCC9966. The red passed
         // in leaves no trace, and (15, 15), outside this second rectangle, keeps the first
         // colour.
         c.FillRect(gfx::Rect(0, 0, 10, 10), WbColor(kRed), 37);
       },
       gfx::Rect(0, 0, 20, 20),
       {{0, 0, 0xFFCC9966u}, {9, 9, 0xFFCC9966u}, {15, 15, 0xFF336699u}}},
      {"a patterned brush fills some pixels only",
       [](WbCanvas& c) {
         // The pattern is a checkerboard, so neighbouring pixels differ. The probes fix which of
         // the two sets is painted, not merely that half of them are.
         c.FillRect(gfx::Rect(0, 0, 16, 16),
                    WbBrush(WbColor(kRed), Qt::Dense4Pattern));
       },
       gfx::Rect(0, 0, 16, 16),
       {{1, 0, kRed}, {0, 0, kWhite}, {1, 1, kWhite}, {0, 1, kRed}}},
      {"text inside its box",
       [&font](WbCanvas& c) {
         WbPaintState state;
         state.SetFont(uibase::WbFont(font));
         state.SetPen(uibase::WbPen(WbColor(kBlack)));
         // Starts with values that are not the answer, so a call that forgets to write the box
         // back fails below. The same holds for `none`.
         gfx::RectF bounds(1, 2, 3, 4);
         const base::string16 text = u"Hi";
         c.DrawText(gfx::RectF(10, 10, 100, 40),
                    uibase::kAlignLeft | uibase::kAlignTop, text, &bounds,
                    state);
         // Glyph sizes depend on the installed font, so the box is checked within limits. This is
         // also why the case has no probes and relies on the count of changed pixels.
         EXPECT_NEAR(bounds.x(), 10, 1);
         EXPECT_NEAR(bounds.y(), 10, 1);
         EXPECT_GT(bounds.width(), 5);
         EXPECT_GT(bounds.height(), 10);
         EXPECT_LE(bounds.right(), 110);
         EXPECT_LE(bounds.bottom(), 50);
         gfx::RectF none(1, 2, 3, 4);
         c.DrawText(gfx::RectF(10, 60, 100, 40), 0, u"", &none, state);
         EXPECT_EQ(none, gfx::RectF());
         // Null text must count as no text whatever length is claimed.
         c.DrawText(gfx::RectF(10, 60, 100, 40), 0, nullptr, 3, &none, state);
         EXPECT_EQ(none, gfx::RectF());
         // No box wanted: the text is drawn all the same.
         c.pump()->DrawText(gfx::RectF(60, 10, 50, 40),
                            uibase::kAlignLeft | uibase::kAlignTop, u"X", 1,
                            nullptr, state);
       },
       gfx::Rect(10, 10, 100, 40),
       {}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WbImage image(kSize, kSize);
    image.Fill(WbColor(kWhite));
    {
      // The scope ends the canvas, and with it the painting on the image, before the pixels are
      // read.
      WbCanvas canvas(image);
      ASSERT_EQ(canvas.GetKind(), uibase::kPumpKindQt);
      c.draw(canvas);
    }
    const QImage pixels = Snapshot(image);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(qttest::PixelAt(pixels, p.x, p.y), p.argb)
          << "at (" << p.x << ", " << p.y << ")";
    }
    // Counted rather than checked one by one, so that a bad case gives one message and not up to
    // 16384.
    int changed_outside = 0;
    int changed_inside = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Changed means no longer white, so a case that paints white would go unnoticed.
        const bool changed = qttest::PixelAt(pixels, x, y) != kWhite;
        if (c.target.Contains(x, y))
          changed_inside += changed;
        else
          changed_outside += changed;
      }
    }
    EXPECT_EQ(changed_outside, 0);
    // An empty target contains no pixel, so the inside count is 0 by nature and the outside count
    // alone decides.
    if (!c.target.IsEmpty()) {
      EXPECT_GT(changed_inside, 0);
    }
  }
}

TEST_F(QPainterWrapperTest, AnAbsentPenDrawsNoOutline) {
  WbImage image(64, 64);
  image.Fill(WbColor(kWhite));
  {
    WbCanvas canvas(image);
    // Leaves a wide blue pen and a red brush on the painter, which the next two drawings must not
    // inherit.
    canvas.DrawRect(gfx::Rect(2, 2, 20, 20),
                    qttest::FillAndOutline(kRed, kBlue, 3));
    canvas.DrawRect(gfx::Rect(30, 30, 20, 20), qttest::FillOnly(kGreen));
    // And an absent brush fills nothing.
    canvas.DrawRect(gfx::Rect(30, 2, 20, 20), qttest::OutlineOnly(kBlue, 1));
  }
  const QImage pixels = Snapshot(image);
  EXPECT_EQ(qttest::PixelAt(pixels, 2, 10), kBlue);
  EXPECT_EQ(qttest::PixelAt(pixels, 30, 40), kGreen);
  EXPECT_EQ(qttest::PixelAt(pixels, 49, 40), kGreen);
  // The second rectangle ends at column 49. The pen of width 3, had it stayed set, would reach
  // column 50 and colour this pixel blue.
  EXPECT_EQ(qttest::PixelAt(pixels, 50, 40), kWhite);
  EXPECT_EQ(qttest::PixelAt(pixels, 40, 30), kGreen);
  EXPECT_EQ(qttest::PixelAt(pixels, 30, 10), kBlue);
  // Inside the outlined rectangle; a brush left over from the drawing before would make it green.
  EXPECT_EQ(qttest::PixelAt(pixels, 40, 10), kWhite);
}

TEST_F(QPainterWrapperTest, RestoreForgetsTheAppliedState) {
  WbImage image(64, 64);
  image.Fill(WbColor(kWhite));
  {
    WbCanvas canvas(image);
    const WbPaintState red = qttest::FillOnly(kRed);
    const WbPaintState green = qttest::FillOnly(kGreen);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), red);
    canvas.Save();
    canvas.DrawRect(gfx::Rect(10, 0, 10, 10), green);
    // The painter's brush is red again; green must be set once more.
    canvas.Restore();
    canvas.DrawRect(gfx::Rect(20, 0, 10, 10), green);
  }
  const QImage pixels = Snapshot(image);
  EXPECT_EQ(qttest::PixelAt(pixels, 5, 5), kRed);
  EXPECT_EQ(qttest::PixelAt(pixels, 15, 5), kGreen);
  // Red here would mean that the canvas took green for still applied and skipped setting it.
  EXPECT_EQ(qttest::PixelAt(pixels, 25, 5), kGreen);
}

// A device clip holds in the target's pixels whatever the transform, Save
// and Restore keep it, and none draws everywhere again.
TEST_F(QPainterWrapperTest, ADeviceClipHoldsInTheTargetsPixels) {
  // The test keeps its own QPainter, so it decides when painting ends and can read the target
  // directly.
  QImage target(40, 40, QImage::Format_ARGB32);
  target.fill(kWhite);
  QPainter painter(&target);
  std::unique_ptr<uibase::WbCanvasPump> canvas =
      backend_.canvas.CreateCanvas(std::make_unique<uibase::WbNativeHandle>(
          uibase::WbNativeHandle{&painter, uibase::kPumpKindQt}));
  ASSERT_TRUE(canvas);
  const WbPaintState red = qttest::FillOnly(kRed);
  // Together with the scale, a point (x, y) lands at (3 + 2x, 4 + 2y) in the target.
  canvas->Translate(gfx::PointF(3, 4));
  canvas->Scale(2, 2);
  const gfx::Rect clip(10, 12, 8, 6);
  canvas->SetDeviceClip(&clip);
  canvas->Save();
  // Covers columns -1 to 39 and rows 0 to 40 of the target, far more than the clip, so the clip
  // alone decides what turns red.
  canvas->DrawRect(gfx::Rect(-2, -2, 20, 20), red);
  canvas->Restore();
  // The transform is the one set before the clip.
  canvas->DrawRect(gfx::Rect(0, 0, 1, 1), qttest::FillOnly(kGreen));
  canvas->SetDeviceClip(nullptr);
  // Lands on (33, 34), which lies outside the old clip. Blue there shows both that the clip is
  // gone and that the offset and scale are still in force.
  canvas->DrawRect(gfx::Rect(15, 15, 1, 1), qttest::FillOnly(kBlue));
  painter.end();
  int red_pixels = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const uint32_t pixel = target.pixel(x, y);
      if (pixel == kRed) {
        ++red_pixels;
        EXPECT_TRUE(clip.Contains(x, y)) << x << ", " << y;
      }
    }
  }
  // With every red pixel inside the clip, this total means that the clip was filled without gaps.
  EXPECT_EQ(8 * 6, red_pixels);
  // Outside the clip, so not drawn.
  EXPECT_EQ(kWhite, target.pixel(3, 4));
  EXPECT_EQ(kBlue, target.pixel(33, 34));
}

TEST_F(QPainterWrapperTest, SaveForgetsTheAppliedState) {
  QImage target(32, 32, QImage::Format_ARGB32);
  target.fill(kWhite);
  QPainter painter(&target);
  std::unique_ptr<uibase::WbCanvasPump> canvas =
      backend_.canvas.CreateCanvas(std::make_unique<uibase::WbNativeHandle>(
          uibase::WbNativeHandle{&painter, uibase::kPumpKindQt}));
  ASSERT_TRUE(canvas);
  const WbPaintState red = qttest::FillOnly(kRed);
  // Makes red the applied state, so that without the Save below the second red drawing would be
  // skipped as equal.
  canvas->DrawRect(gfx::Rect(0, 0, 10, 10), red);
  canvas->Save();
  // Whoever owns the painter may change it between the canvas's calls.
  painter.setBrush(QColor(kGreen));
  canvas->DrawRect(gfx::Rect(10, 0, 10, 10), red);
  canvas->Restore();
  // Destroying the canvas must not end painting on a painter it has borrowed.
  canvas.reset();
  EXPECT_TRUE(painter.isActive());
  painter.end();
  // Green would mean that the canvas trusted its remembered state and left the brush set from
  // outside in place.
  EXPECT_EQ(qttest::PixelAt(target, 15, 5), kRed);
}

// Counts how often the painter hands its engine a new pen and brush.
class CountingEngine : public QPaintEngine {
 public:
  // Claims every feature, so that QPainter passes its state on as it is and does not emulate what
  // an engine lacks.
  CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // QPainter becomes active only if this succeeds; with false the canvas would have no painter.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // QPainter collects changes and reports them here before it draws, with a flag for each part
  // that changed. Setting a brush is thus counted at the next drawing call, not at once.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyBrush)
      ++brushes;
    if (state.state() & QPaintEngine::DirtyPen)
      ++pens;
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawRects(const QRect*, int) override {}
  void drawRects(const QRectF*, int) override {}
  Type type() const override { return QPaintEngine::User; }

  int brushes = 0;
  int pens = 0;
};

// A paint device without pixels: it gives QPainter plausible sizes and resolutions and the
// counting engine.
class CountingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 100;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt divides this metric by the same scale to get a fractional ratio, so the scale itself
        // means a ratio of 1.
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }
  // Mutable because paintEngine() is const but must hand out a pointer through which the engine
  // can be changed.
  mutable CountingEngine engine;
};

TEST_F(QPainterWrapperTest, EqualStatesSetPenAndBrushOnce) {
  CountingDevice device;
  {
    // Does not own the device, which is on the stack. The inner scope ends the painting while the
    // device still exists.
    QPainterWrapper canvas(&device, false);
    ASSERT_TRUE(canvas.painter());
    const WbPaintState a = qttest::FillAndOutline(kRed, kBlue, 2);
    // Built separately, so the states are equal in value but are not the same object.
    const WbPaintState a_copy = qttest::FillAndOutline(kRed, kBlue, 2);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), a);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), a_copy);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), a);
    EXPECT_EQ(device.engine.brushes, 1);
    EXPECT_EQ(device.engine.pens, 1);
    canvas.Save();
    // The state equals the last one, but Save has dropped that record, so the brush is set again:
    // 2. The next drawing finds it recorded and adds nothing.
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), a);
    EXPECT_EQ(device.engine.brushes, 2);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), a);
    EXPECT_EQ(device.engine.brushes, 2);
    const WbPaintState b = qttest::FillAndOutline(kGreen, kBlue, 2);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), b);
    EXPECT_EQ(device.engine.brushes, 3);
    // Both states have the same blue pen, and QPainter does not hand its engine a pen equal to the
    // one in use, so the count stays at 1.
    EXPECT_EQ(device.engine.pens, 1);
    // The painter hands its engine the restored brush, then the canvas
    // applies b again.
    canvas.Restore();
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), b);
    const int after_restore = device.engine.brushes;
    // Three so far, one for the brush brought back by Restore and one for b set anew.
    EXPECT_EQ(after_restore, 5);
    canvas.DrawRect(gfx::Rect(0, 0, 10, 10), b);
    EXPECT_EQ(device.engine.brushes, after_restore);
  }
}

TEST_F(QPainterWrapperTest, NativeHandles) {
  QImage target(8, 8, QImage::Format_ARGB32);
  QPainter painter(&target);
  std::unique_ptr<uibase::WbCanvasPump> canvas =
      backend_.canvas.CreateCanvas(std::make_unique<uibase::WbNativeHandle>(
          uibase::WbNativeHandle{&painter, uibase::kPumpKindQt}));
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->GetKind(), uibase::kPumpKindQt);
  // The caller owns the returned handle, so it goes straight into a unique_ptr.
  std::unique_ptr<uibase::WbNativeHandle> handle(canvas->GetNativeHandle());
  EXPECT_EQ(handle->object, &painter);
  EXPECT_EQ(handle->kind, uibase::kPumpKindQt);
  canvas.reset();
  EXPECT_TRUE(painter.isActive());

  // A kind-1 handle gives no canvas; the handle is freed all the same.
  EXPECT_FALSE(
      backend_.canvas.CreateCanvas(std::make_unique<uibase::WbNativeHandle>(
          uibase::WbNativeHandle{&painter, uibase::kPumpKindSkia})));
  EXPECT_FALSE(backend_.canvas.CreateCanvas(nullptr));
  painter.end();

  // A canvas on a 0 x 0 image draws nothing and does not fail.
  WbImage empty(0, 0);
  // Painting cannot begin on an image without pixels, so this canvas has no painter and its
  // drawing calls must cope with that.
  WbCanvas on_empty(empty);
  on_empty.DrawRect(gfx::Rect(0, 0, 5, 5), qttest::FillOnly(kRed));
}

}  // namespace
}  // namespace wb
