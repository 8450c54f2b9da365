// The kind-1 back end checked on the pixels it draws.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_region_skia.h"

namespace wb {
namespace uibase {
namespace {

// Colours are 0xAARRGGBB. These three are opaque, so premultiplying leaves them unchanged and the
// same constant serves both as a WbColor to draw with and as the stored pixel to compare with.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Registers a full set of kind-1 factories for the length of one test. The registry is given plain
// pointers to members of the fixture, so they must be taken out again before the fixture is
// destroyed.
class SkiaBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Qt's font classes need a QGuiApplication to exist before they are used.
    testing::EnsureGuiApplication();
    SetCanvasPumpFactory(&canvas_factory_);
    SetPathPumpFactory(&path_factory_);
    SetRegionPumpFactory(&region_factory_);
    SetImagePumpFactory(&image_factory_);
    SetFontMetricsPumpFactory(&metrics_factory_);
  }
  void TearDown() override {
    // Without these resets the registry would go on pointing at factories that die with this
    // fixture, and a later test in the process could reach them.
    SetCanvasPumpFactory(nullptr);
    SetPathPumpFactory(nullptr);
    SetRegionPumpFactory(nullptr);
    SetImagePumpFactory(nullptr);
    SetFontMetricsPumpFactory(nullptr);
  }

  SkiaWbCanvasPumpFactory canvas_factory_;
  SkiaWbPathPumpFactory path_factory_;
  SkiaWbRegionPumpFactory region_factory_;
  SkiaWbImagePumpFactory image_factory_;
  SkiaWbFontMetricsPumpFactory metrics_factory_;
};

uint32_t PixelAt(const WbImagePump& image, int x, int y) {
  uint32_t value = 0;
  // Rows are stepped by GetRowBytes, which may exceed width * 4. With 32-byte rows, pixel (3, 2)
  // starts at byte 2 * 32 + 3 * 4 = 76. The copy avoids reading bytes through a uint32_t pointer.
  // Nothing checks the range, so x and y must lie inside an image that has pixels.
  std::memcpy(&value, image.GetConstPixels() + y * image.GetRowBytes() + x * 4,
              4);
  return value;
}

WbPaintState Fill(uint32_t color) {
  WbPaintState state;
  state.SetBrush(WbBrush(WbColor(color), 1));
  return state;
}

WbPaintState FillAndPen(uint32_t fill, uint32_t pen, float width) {
  WbPaintState state = Fill(fill);
  WbPen p{WbColor(pen)};
  p.width = width;
  state.SetPen(p);
  return state;
}

WbFont FontOf(float size, const std::string& family = "") {
  WBFontDesc desc;
  desc.pixelSize = size;
  desc.family = family;
  return WbFont(desc);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  // Compares byte by byte, as a difference of the whole words would mislead: 0xFF80007F and
  // 0xFF7F0080 are 65535 apart as numbers but differ by only 1 in two channels. The casts to int
  // keep ca - cb signed.
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance)
      return false;
  }
  return true;
}

// Whether (x, y) lies inside the ellipse in (0, 0, w, h) grown by `grow`.
double EllipseMeasure(int x, int y, double w, double h) {
  // Takes the pixel's centre in units of the half axes. The result is 0 in the middle, 1 on the
  // outline and larger outside. For 100 x 50, pixel (99, 24) gives dx 0.99 and dy -0.02, so
  // 0.9805, just inside.
  const double dx = (x + 0.5 - w / 2) / (w / 2);
  const double dy = (y + 0.5 - h / 2) / (h / 2);
  return dx * dx + dy * dy;
}

TEST_F(SkiaBackendTest, DrawsOnPixels) {
  // Each case draws on a white image and names, per pixel, what it must be;
  // std::nullopt leaves a pixel on an edge unchecked.
  using Expect = std::function<std::optional<uint32_t>(int x, int y)>;
  // One drawing and its expected picture; size is the side of the square image. The lambdas may
  // capture locals by reference, since the table is used up inside this test.
  struct Case {
    std::string name;
    int size;
    std::function<void(WbCanvasPump&)> draw;
    Expect expect;
  };
  // Half-open: the right and bottom bounds are outside. A rectangle at 10 of width 40 is asked for
  // as 10 to 50 and covers pixels 10 to 49.
  const auto in_rect = [](int x, int y, int l, int t, int r, int b) {
    return x >= l && x < r && y >= t && y < b;
  };
  std::unique_ptr<WbImagePump> source = image_factory_.CreateImage({2, 2});
  source->Fill(WbColor(kBlue));
  const Case kCases[] = {
      {"red fill, red pen of width 5: no outline beyond the fill", 64,
       [](WbCanvasPump& c) {
         // A width-5 pen centred on the edge at 10 would reach out to 7.5 and turn pixels 8 and 9
         // red, which the expectation below does not allow.
         c.DrawRect({10, 10, 40, 40}, FillAndPen(kRed, kRed, 5));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 10, 10, 50, 50) ? kRed : kWhite;
       }},
      {"red fill, blue pen of width 5: outline over the fill", 64,
       [](WbCanvasPump& c) {
         c.DrawRect({10, 10, 40, 40}, FillAndPen(kRed, kBlue, 5));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         // The pen covers 7.5 to 12.5 and 47.5 to 52.5; pixels whose centre
         // lies on those edges may go either way.
         if (in_rect(x, y, 13, 13, 47, 47))
           return kRed;
         if (in_rect(x, y, 8, 8, 52, 52) && !in_rect(x, y, 12, 12, 48, 48))
           return kBlue;
         // What reaches this test lies on rows or columns 7, 12, 47 and 52; their centres, such as
         // 7.5 and 12.5, fall exactly on the pen's edges.
         if (in_rect(x, y, 7, 7, 53, 53))
           return std::nullopt;
         return kWhite;
       }},
      {"dashed pen draws without gaps", 64,
       [](WbCanvasPump& c) {
         WbPaintState state;
         state.SetPen(WbPen(WbBrush(WbColor(kRed), 1), 3, 2, 0, 0));
         c.DrawLine(gfx::Point(4, 32), gfx::Point(60, 32), state);
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         // Width 3 around y 32: rows 31 to 32 fully, row 30/33 on edges.
         if (in_rect(x, y, 4, 31, 60, 33))
           return kRed;
         // Leaves rows 30, 33 and 34 and columns 3 and 60 unchecked. A gap between dashes would
         // still be caught, as it would leave white in rows 31 and 32, which must be red from 4 to
         // 59.
         if (in_rect(x, y, 3, 30, 61, 35))
           return std::nullopt;
         return kWhite;
       }},
      {"FillRect in mode 37 paints the colour", 64,
       [](WbCanvasPump& c) {
         // The image starts white, so a real inversion would leave black here instead of red.
         c.FillRect(gfx::Rect(5, 6, 20, 30), WbColor(kRed), 37);
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 5, 6, 25, 36) ? kRed : kWhite;
       }},
      {"FillRect of a float rectangle snaps edges to the nearest pixel", 64,
       [](WbCanvasPump& c) {
         // The edges are rounded, not the size: left 4.4 to 4, right 14.6 to 15, top 4.6 to 5,
         // bottom 14.6 to 15. Rounding the width 10.2 to 10 would put the right edge at 14 and
         // fail.
         c.FillRect(gfx::RectF(4.4f, 4.6f, 10.2f, 10.f), WbColor(kRed), -1);
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 4, 5, 15, 15) ? kRed : kWhite;
       }},
      {"FillRect with a brush ignores its style", 64,
       [](WbCanvasPump& c) {
         c.FillRect(gfx::Rect(0, 0, 8, 8), WbBrush(WbColor(kBlue), 14));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 0, 0, 8, 8) ? kBlue : kWhite;
       }},
      {"DrawEllipse of (0, 0, 100, 50) covers the whole ellipse", 128,
       [](WbCanvasPump& c) {
         c.DrawEllipse(gfx::Rect(0, 0, 100, 50), Fill(kRed));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         // The band from 0.9 to 1.1 is on squared distance, so it leaves unchecked roughly 47.4 to
         // 52.4 pixels from the centre along the long axis and 23.7 to 26.2 along the short one.
         const double m = EllipseMeasure(x, y, 100, 50);
         if (m < 0.9)
           return kRed;
         if (m > 1.1)
           return kWhite;
         return std::nullopt;
       }},
      {"DrawArc 0 + 90 fills the chord in the upper right", 64,
       [](WbCanvasPump& c) {
         c.DrawArc(gfx::RectF(0, 0, 64, 64), 0, 90, Fill(kRed));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         // Measured from the circle's centre with y turned upwards. The chord runs from (32, 0) to
         // (0, 32) in these terms, where dx + dy is 32. Pixel (53, 10) has dx and dy 21.5, so it
         // is 11 past the chord and red; pixel (40, 24) has 8.5 and 7.5, so it is 16 short and
         // white. A pie slice would colour the second one too and fail.
         const double dx = x + 0.5 - 32, dy = 32 - (y + 0.5);
         const double r = std::hypot(dx, dy);
         const double beyond_chord = dx + dy - 32;  // > 0 past the chord
         if (dx > 1 && dy > 1 && r < 31 && beyond_chord > 1)
           return kRed;
         if (r > 33 || beyond_chord < -1 || dx < -1 || dy < -1)
           return kWhite;
         return std::nullopt;
       }},
      {"DrawArc 90 + 180 fills only the left half", 64,
       [](WbCanvasPump& c) {
         c.DrawArc(gfx::RectF(0, 0, 64, 64), 90, 180, Fill(kRed));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         // Angles run counter-clockwise from the right, so 90 + 180 goes from the top through the
         // left to the bottom. The chord is then the vertical diameter, and the sign of dx alone
         // separates filled from empty.
         const double dx = x + 0.5 - 32, dy = 32 - (y + 0.5);
         const double r = std::hypot(dx, dy);
         if (dx < -1 && r < 31)
           return kRed;
         if (dx > 1 || r > 33)
           return kWhite;
         return std::nullopt;
       }},
      {"a rounded rectangle's corner follows a 25-pixel radius", 128,
       [](WbCanvasPump& c) {
         c.DrawRoundRect(gfx::Rect(0, 0, 100, 100), Fill(kRed));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         if (!in_rect(x, y, 0, 0, 100, 100))
           return kWhite;
         // Distance from the nearest corner's centre, inside corner squares.
         const double cx = x < 50 ? 25 : 75, cy = y < 50 ? 25 : 75;
         const bool corner = (x < 25 || x >= 75) && (y < 25 || y >= 75);
         if (!corner)
           return kRed;
         // Pixel (0, 0) is 34.6 from the centre (25, 25) and must be white, (8, 8) is 23.3 away
         // and must be red, and (7, 7) at 24.7 falls in the unchecked band.
         const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
         if (r < 24)
           return kRed;
         if (r > 26)
           return kWhite;
         return std::nullopt;
       }},
      {"DrawImage scales the source into the destination", 64,
       [&](WbCanvasPump& c) { c.DrawImage(gfx::Rect(8, 8, 16, 16), *source); },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 8, 8, 24, 24) ? kBlue : kWhite;
       }},
      {"a path is filled and not outlined", 64,
       [&](WbCanvasPump& c) {
         std::unique_ptr<WbPathPump> path =
             path_factory_.CreatePathAt(kPumpKindSkia, gfx::PointF(10, 10));
         path->LineTo(gfx::PointF(30, 10));
         path->LineTo(gfx::PointF(30, 30));
         path->LineTo(gfx::PointF(10, 30));
         path->CloseSubpath();
         // The state does carry a blue pen. If it were used, width 4 would spread blue over 8 to
         // 12 around each edge.
         c.DrawPath(*path, FillAndPen(kRed, kBlue, 4));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 10, 10, 30, 30) ? kRed : kWhite;
       }},
      {"a polygon with a no-pen draws only its fill", 64,
       [](WbCanvasPump& c) {
         const gfx::Point points[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
         WbPaintState state = Fill(kBlue);
         state.SetPen(WbPen::NoPen());
         c.DrawPolygon(points, 4, kFillRuleWinding, state);
         // A count of 0 must draw nothing. It comes after the blue polygon and asks for red, so
         // anything it did paint would show.
         c.DrawPolygon(points, 0, kFillRuleWinding, Fill(kRed));
       },
       [&](int x, int y) -> std::optional<uint32_t> {
         return in_rect(x, y, 0, 0, 20, 20) ? kBlue : kWhite;
       }},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<WbImagePump> image =
        image_factory_.CreateImage({c.size, c.size});
    // Stops the test here, because a failed creation gives a 0 x 0 image and PixelAt would then
    // read outside it.
    ASSERT_EQ(image->GetSize(), gfx::Size(c.size, c.size));
    image->Fill(WbColor(kWhite));
    {
      // The inner block destroys the canvas before the pixels are read, so whatever it does on
      // destruction has already happened.
      std::unique_ptr<WbCanvasPump> canvas =
          canvas_factory_.CreateCanvasOnImage(*image);
      ASSERT_EQ(canvas->GetKind(), kPumpKindSkia);
      c.draw(*canvas);
    }
    int wrong = 0;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const std::optional<uint32_t> want = c.expect(x, y);
        const uint32_t got = PixelAt(*image, x, y);
        // The counter rises only when a checked pixel is wrong, because && stops earlier
        // otherwise. Forty wrong pixels give three detailed messages, and the check after the
        // loops reports the total of 40.
        if (want && got != *want && ++wrong <= 3) {
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is "
                        << std::hex << got << ", not " << *want;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(SkiaBackendTest, CompositionModesOnAKnownDestination) {
  // Source 0x80FF0000 (half red) over opaque blue, in premultiplied pixels.
  const struct {
    // Alpha 0x80 is 128 of 255, so the source is stored as 0x80800000 and the destination keeps
    // 127 of 255. Source-over gives red 128 + 0 and blue 0 + 127, hence 0xFF80007F. Xor drops the
    // source, as the destination is opaque, and leaves 127 in both alpha and blue. Multiply loses
    // the red against the destination's zero red but stays opaque.
    int mode;
    uint32_t expected;
  } kCases[] = {
      {-1, 0xFF80007F},  // none given: source-over
      {0, 0xFF80007F},   // source-over
      {2, 0x00000000},   // clear
      {11, 0x7F00007F},  // xor: only the destination's uncovered half
      {13, 0xFF00007F},  // multiply
      {26, 0xFF80007F},  // a raster operation: source-over here
      {37, 0xFF80007F},  // invert: source-over here
  };
  for (const auto& c : kCases) {
    std::unique_ptr<WbImagePump> image = image_factory_.CreateImage({4, 4});
    image->Fill(WbColor(kBlue));
    std::unique_ptr<WbCanvasPump> canvas =
        canvas_factory_.CreateCanvasOnImage(*image);
    // The mode goes in as a plain number, and the tolerance of 2 below absorbs rounding in the
    // blending.
    canvas->FillRect(gfx::Rect(0, 0, 4, 4), WbColor(0x80FF0000u), c.mode);
    canvas.reset();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(Near(PixelAt(*image, x, y), c.expected, 2))
            << "mode " << c.mode << ": " << std::hex << PixelAt(*image, x, y);
  }
}

TEST_F(SkiaBackendTest, HalfTransparentFillStoresPremultipliedPixels) {
  std::unique_ptr<WbImagePump> image = image_factory_.CreateImage({8, 8});
  // Starts from fully transparent, so nothing of the destination mixes into the result.
  image->Fill(WbColor(0u));
  std::unique_ptr<WbCanvasPump> canvas =
      canvas_factory_.CreateCanvasOnImage(*image);
  canvas->DrawRect(gfx::Rect(0, 0, 8, 8), Fill(0x80FF0000u));
  canvas.reset();
  // Red 255 scaled by 128 / 255 is 128, hence 0x80800000. Stored without premultiplying it would
  // be 0x80FF0000, 127 away in red and far beyond the tolerance.
  EXPECT_TRUE(Near(PixelAt(*image, 3, 3), 0x80800000u, 1))
      << std::hex << PixelAt(*image, 3, 3);
  // Fill also stores premultiplied colour.
  image->Fill(WbColor(0x8000FF00u));
  EXPECT_TRUE(Near(PixelAt(*image, 7, 7), 0x80008000u, 1))
      << std::hex << PixelAt(*image, 7, 7);
}

TEST_F(SkiaBackendTest, EmptyFillsAtTheLowestCoordinatesDrawNothing) {
  std::unique_ptr<WbImagePump> image = image_factory_.CreateImage({8, 8});
  image->Fill(WbColor(kWhite));
  std::unique_ptr<WbCanvasPump> canvas =
      canvas_factory_.CreateCanvasOnImage(*image);
  // At this coordinate an inclusive right edge, x + width - 1, does not fit in an int when the
  // width is 0. The float used below, -2147483648, is the same value and is exact in a float.
  constexpr int kLowest = std::numeric_limits<int>::min();
  canvas->FillRect(gfx::Rect(kLowest, 0, 0, 8), WbColor(kRed), -1);
  canvas->FillRect(gfx::Rect(0, kLowest, 8, 0), WbColor(kRed), -1);
  canvas->FillRect(gfx::RectF(-2147483648.0f, 0, 0, 8), WbColor(kRed), -1);
  canvas->FillRect(gfx::Rect(kLowest, kLowest, 0, 0),
                   WbBrush(WbColor(kRed), 1));
  canvas.reset();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(PixelAt(*image, x, y), kWhite) << x << "," << y;
}

TEST_F(SkiaBackendTest, TextCentredWithTheBaselineOfTheAlgorithm) {
  std::unique_ptr<WbImagePump> image = image_factory_.CreateImage({128, 64});
  image->Fill(WbColor(kWhite));
  const WbFont font = FontOf(16, "Courier");
  WbPaintState state;
  state.SetFont(font);
  state.SetPen(WbPen(WbColor(0xFF000000u)));
  const std::u16string text = u"HH";
  std::unique_ptr<WbCanvasPump> canvas =
      canvas_factory_.CreateCanvasOnImage(*image);
  // Odd values, so that any write to the box would be noticed.
  gfx::RectF box_out(1, 2, 3, 4);
  canvas->DrawText(gfx::RectF(0, 0, 100, 20), kAlignHCenter | kAlignVCenter,
                   text.data(), static_cast<int>(text.size()), &box_out, state);
  canvas.reset();
  // No bounding box is written on this back end.
  EXPECT_EQ(box_out, gfx::RectF(1, 2, 3, 4));

  // Start values that no pixel can have: left is beyond the 128 columns, and right and bottom stay
  // at -1 when no ink is found. Any pixel that is not pure white counts, including softened glyph
  // edges.
  int left = 1000, right = -1, bottom = -1;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (PixelAt(*image, x, y) != kWhite) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, 0) << "no ink";
  // The ink covers left up to right + 1, so columns 38 to 61 have their middle at 50, the centre
  // of the 100-wide box. The slack allows for the space around the glyphs.
  EXPECT_NEAR((left + right + 1) / 2.0, 50.0, 1.5);
  // In the default family whatever the font names, so an independent
  // measurement with DejaVu Sans gives the baseline.
  QFont dejavu(QString::fromLatin1("DejaVu Sans"));
  dejavu.setPixelSize(16);
  const QFontMetricsF metrics(dejavu);
  // The ascent is negated, so the baseline is the smaller of 20 - descent and 10 plus half the
  // font's ascent. With an ascent of 15 and a descent of 4 that is min(16, 17.5) = 16: the text
  // sits centred unless its descent would leave the box.
  const double ascent = -metrics.ascent();
  const double descent = metrics.descent();
  const double baseline = std::min(20 - descent, 10 - ascent / 2);
  // The letter H has no descender, so its lowest ink row ends on the baseline; a baseline of 16
  // means a last row of 15.
  EXPECT_NEAR(bottom + 1, baseline, 1.0);
  // QFont quietly substitutes another family when the named one is absent. This confirms that the
  // figures above were taken from the intended font.
  EXPECT_TRUE(QFontInfo(dejavu).family() == QString::fromLatin1("DejaVu Sans"));
}

TEST_F(SkiaBackendTest, FontMetrics) {
  std::unique_ptr<WbFontMetricsPump> metrics =
      metrics_factory_.CreateFontMetrics(FontOf(20));
  ASSERT_EQ(metrics->GetKind(), kPumpKindSkia);
  const std::u16string text = u"Whiteboard";
  // An empty count, a null text with a positive count and a negative count must each measure 0.
  EXPECT_EQ(metrics->TextWidth(text.data(), 0), 0);
  EXPECT_EQ(metrics->TextWidth(nullptr, 4), 0);
  EXPECT_EQ(metrics->TextWidth(text.data(), -3), 0);

  QFont dejavu(QString::fromLatin1("DejaVu Sans"));
  dejavu.setPixelSize(20);
  const QFontMetricsF independent(dejavu);
  // The sum is rounded, not its parts: 18.6 + 4.7 is 23.3 and gives 23, while rounding each first
  // would give 19 + 5 = 24.
  EXPECT_EQ(metrics->Height(),
            static_cast<int>(std::floor(independent.ascent() +
                                        independent.descent() + 0.5)));
  EXPECT_EQ(metrics->TextWidth(text.data(), static_cast<int>(text.size())),
            static_cast<int>(
                std::floor(independent.horizontalAdvance(QString::fromUtf16(
                               text.data(), static_cast<int>(text.size()))) +
                           0.5)));
  // A single unit measures as the one-unit string does (its own quick
  // path), for Latin, accented, CJK, Arabic and a lone surrogate half.
  for (char16_t unit : {u'W', u'i', u' ', u'\u00E9', u'\u4F60', u'\u0628',
                        static_cast<char16_t>(0xD83D)}) {
    // The address of a single unit has no terminator behind it, so the count alone must bound the
    // read.
    EXPECT_EQ(metrics->TextWidth(&unit, 1),
              static_cast<int>(std::floor(
                  independent.horizontalAdvance(QString(QChar(unit))) + 0.5)))
        << static_cast<int>(unit);
  }
  // The family is not used.
  std::unique_ptr<WbFontMetricsPump> courier =
      metrics_factory_.CreateFontMetrics(FontOf(20, "Courier"));
  EXPECT_EQ(courier->TextWidth(text.data(), 10),
            metrics->TextWidth(text.data(), 10));
  std::unique_ptr<WbFontMetricsPump> copy =
      metrics_factory_.CopyFontMetrics(*metrics);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Height(), metrics->Height());

  // Sizes a peer may send: nothing to measure, or bounded at 1024 pixels.
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  // NaN makes every ordered comparison false, so a test such as size <= 0 would not catch it; it
  // needs its own case.
  for (float size : {0.0f, -5.0f, kNan}) {
    std::unique_ptr<WbFontMetricsPump> none =
        metrics_factory_.CreateFontMetrics(FontOf(size));
    EXPECT_EQ(none->Height(), 0) << size;
    EXPECT_EQ(none->TextWidth(text.data(), 10), 0) << size;
  }
  std::unique_ptr<WbFontMetricsPump> huge =
      metrics_factory_.CreateFontMetrics(FontOf(1e9f));
  std::unique_ptr<WbFontMetricsPump> bound =
      metrics_factory_.CreateFontMetrics(FontOf(1024));
  EXPECT_EQ(huge->Height(), bound->Height());
  // The equality above would also hold if both heights were 0, so this shows that the bounded font
  // is really measured.
  EXPECT_GT(bound->Height(), 1000);
}

// A region that reports another kind and is not a WbRegionSkia. It claims to be empty so that
// comparing it with an empty kind-1 region shows that the kind decides, not the emptiness.
class OtherKindRegion : public WbRegionPump {
 public:
  int GetKind() const override { return kPumpKindQt; }
  bool IsEmpty() const override { return true; }
  bool IsNull() const override { return true; }
  bool Contains(const gfx::Rect&) const override { return false; }
  bool Contains(const gfx::Point&) const override { return false; }
  void Translate(int, int) override {}
  bool Intersects(const gfx::Rect&) const override { return false; }
  bool Equals(const WbRegionPump&) const override { return false; }
  gfx::Rect BoundingRect() const override { return gfx::Rect(); }
};

TEST_F(SkiaBackendTest, Regions) {
  // One point encloses no area, so the region is empty, yet it was made from something and is
  // therefore not null.
  std::unique_ptr<WbRegionPump> point =
      region_factory_.CreateRegionFromPolygon({{5, 5}}, 0);
  EXPECT_TRUE(point->IsEmpty());
  EXPECT_FALSE(point->IsNull());
  EXPECT_EQ(point->BoundingRect(), gfx::Rect());

  // Shape 1 (ellipse) still gives the rectangle here.
  std::unique_ptr<WbRegionPump> rect =
      region_factory_.CreateRegionFromRect({10, 10, 20, 20}, 1);
  EXPECT_FALSE(rect->IsNull());
  // The rectangle runs from 10 up to, but not including, 30 on both axes, so 29 is the last point
  // inside.
  EXPECT_TRUE(rect->Contains(gfx::Point(10, 10)));
  EXPECT_TRUE(rect->Contains(gfx::Point(29, 29)));
  EXPECT_FALSE(rect->Contains(gfx::Point(30, 30)));
  EXPECT_TRUE(rect->Contains(gfx::Rect(12, 12, 5, 5)));
  EXPECT_TRUE(rect->Contains(gfx::Rect(10, 10, 20, 20)));
  // Half inside: not contained, but it intersects.
  EXPECT_FALSE(rect->Contains(gfx::Rect(20, 20, 20, 20)));
  EXPECT_TRUE(rect->Intersects(gfx::Rect(20, 20, 20, 20)));
  // This one starts at x 30, exactly where the region ends; sharing an edge is not an
  // intersection.
  EXPECT_FALSE(rect->Intersects(gfx::Rect(30, 10, 5, 5)));
  EXPECT_EQ(rect->BoundingRect(), gfx::Rect(10, 10, 20, 20));

  std::unique_ptr<WbRegionPump> copy = region_factory_.CopyRegion(*rect);
  EXPECT_TRUE(copy->Equals(*rect));
  // Moving the copy must leave the source where it was; the comparison and the new box at (15, 5)
  // rely on that.
  copy->Translate(5, -5);
  EXPECT_FALSE(copy->Equals(*rect));
  EXPECT_EQ(copy->BoundingRect(), gfx::Rect(15, 5, 20, 20));
  // Moves stop at the 32-bit limits.
  copy->Translate(std::numeric_limits<int>::max(), 0);
  const gfx::Rect moved = copy->BoundingRect();
  // The right edge is 35 before the move, so the full distance would overflow. The move is cut
  // short with the edge at the limit, x being 2147483627 for a width of 20. The sum is taken in 64
  // bits so that a wrong result shows up as a failure and does not overflow here.
  EXPECT_EQ(int64_t{moved.x()} + moved.width(),
            std::numeric_limits<int>::max());

  OtherKindRegion other;
  std::unique_ptr<WbRegionPump> empty =
      region_factory_.CreateRegionFromRect({0, 0, 0, 0}, 0);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_FALSE(empty->Equals(other));
  EXPECT_FALSE(region_factory_.CopyRegion(other));

  // A triangle: odd-even and winding agree on a simple polygon.
  std::unique_ptr<WbRegionPump> triangle =
      region_factory_.CreateRegionFromPolygon({{0, 0}, {40, 0}, {0, 40}}, 1);
  // The slanted side is x + y = 40, so (5, 5) with sum 10 is inside and (35, 35) with sum 70 is
  // outside, though still in the bounding box.
  EXPECT_TRUE(triangle->Contains(gfx::Point(5, 5)));
  EXPECT_FALSE(triangle->Contains(gfx::Point(35, 35)));

  // Qt makes no region of a polygon taller than its scan-line limit (and
  // leaks its edge table doing so): such a polygon is empty without
  // reaching Qt, a polygon at the limit is still made.
  std::unique_ptr<WbRegionPump> tall = region_factory_.CreateRegionFromPolygon(
      {{0, 0}, {40, 0}, {0, kMaxRegionPolygonHeight + 1}}, 0);
  EXPECT_TRUE(tall->IsEmpty());
  std::unique_ptr<WbRegionPump> at_limit =
      region_factory_.CreateRegionFromPolygon(
          {{0, 0}, {40, 0}, {0, kMaxRegionPolygonHeight}}, 0);
  EXPECT_TRUE(at_limit->Contains(gfx::Point(2, 2)));
  std::unique_ptr<WbRegionPump> far = region_factory_.CreateRegionFromPolygon(
      {{0, std::numeric_limits<int>::min()},
       {40, 0},
       {0, std::numeric_limits<int>::max()}},
      0);
  // The height here is 4294967295, too large for an int. Taken in 32 bits the difference could
  // wrap to -1 and pass a check against the limit, so it has to be computed in a wider type.
  EXPECT_TRUE(far->IsEmpty());
}

TEST_F(SkiaBackendTest, PathsImagesAndCanvasesWithoutTarget) {
  EXPECT_FALSE(path_factory_.CreatePath(kPumpKindQt));
  EXPECT_FALSE(path_factory_.CreatePathAt(kPumpKindQt, gfx::PointF(1, 1)));
  std::unique_ptr<WbPathPump> path = path_factory_.CreatePath(kPumpKindSkia);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->GetKind(), kPumpKindSkia);
  // The handle comes back as a raw pointer that the caller must delete, hence the unique_ptr
  // around it.
  std::unique_ptr<WbNativeHandle> handle(path->GetNativeHandle());
  EXPECT_EQ(handle->kind, kPumpKindSkia);
  EXPECT_TRUE(path_factory_.CopyPath(*path));

  std::unique_ptr<WbImagePump> image = image_factory_.CreateImage({3, 2});
  EXPECT_EQ(image->GetOffset(), gfx::Point());
  EXPECT_EQ(image->GetSize(), gfx::Size(3, 2));
  // Three pixels of 4 bytes need 12; a longer row is allowed, which is why PixelAt steps by the
  // row size.
  EXPECT_GE(image->GetRowBytes(), 12);
  std::unique_ptr<WbImagePump> none = image_factory_.CreateImage({-4, 9});
  // A negative width becomes 0 on its own while the height keeps its 9, and no pixels are
  // allocated.
  EXPECT_EQ(none->GetSize(), gfx::Size(0, 9));
  EXPECT_EQ(none->GetPixels(), nullptr);
  // A canvas on an image without pixels has no target and draws nothing.
  std::unique_ptr<WbCanvasPump> on_none =
      canvas_factory_.CreateCanvasOnImage(*none);
  on_none->DrawRect(gfx::Rect(0, 0, 5, 5), Fill(kRed));
  // There was no matching Save, so an unbalanced Restore must be tolerated as well.
  on_none->Restore();

  // From a native handle: no drawing target; every call is harmless.
  std::unique_ptr<WbCanvasPump> from_handle = canvas_factory_.CreateCanvas(
      std::make_unique<WbNativeHandle>(WbNativeHandle{image.get(), 2}));
  ASSERT_TRUE(from_handle);
  EXPECT_EQ(from_handle->GetKind(), kPumpKindSkia);
  from_handle->Save();
  from_handle->FillRect(gfx::Rect(0, 0, 3, 2), WbColor(kRed), 0);
  from_handle->Restore();
  std::unique_ptr<WbNativeHandle> canvas_handle(from_handle->GetNativeHandle());
  // The handle passed in named the image, yet the canvas reports no object of its own, so nothing
  // was adopted from it.
  EXPECT_EQ(canvas_handle->object, nullptr);

  // The registered factories are the ones that serve.
  EXPECT_EQ(GetImagePumpFactory(), &image_factory_);
  EXPECT_EQ(GetCanvasPumpFactory(), &canvas_factory_);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
