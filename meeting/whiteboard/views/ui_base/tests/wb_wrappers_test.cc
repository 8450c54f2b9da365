// The drawing wrappers and image views over the kind-1 back end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_image_buffer_source.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"
#include "meeting/whiteboard/views/ui_base/wb_pixel_copy.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_region.h"

namespace wb {
namespace uibase {
namespace {

void RegisterSkia(SkiaWbCanvasPumpFactory* canvas,
                  SkiaWbPathPumpFactory* path,
                  SkiaWbRegionPumpFactory* region,
                  SkiaWbImagePumpFactory* image,
                  SkiaWbFontMetricsPumpFactory* metrics) {
  SetCanvasPumpFactory(canvas);
  SetPathPumpFactory(path);
  SetRegionPumpFactory(region);
  SetImagePumpFactory(image);
  SetFontMetricsPumpFactory(metrics);
}

void ClearWrapperRegistry() {
  RegisterSkia(nullptr, nullptr, nullptr, nullptr, nullptr);
}

WbFont Font16() {
  WBFontDesc desc;
  desc.pixelSize = 16;
  return WbFont(desc);
}

TEST(WbWrappersRegistryTest, WithoutFactoriesWrappersHoldNoPump) {
  testing::EnsureGuiApplication();
  const auto expect_none = [](const std::string& when) {
    WbImage image(8, 8);
    EXPECT_EQ(image.pump(), nullptr) << when;
    EXPECT_EQ(image.GetSize(), gfx::Size()) << when;
    EXPECT_EQ(image.GetPixelRow(0), nullptr) << when;
    image.Fill(7);
    WbCanvas canvas(image);
    EXPECT_EQ(canvas.pump(), nullptr) << when;
    canvas.FillRect(gfx::Rect(0, 0, 4, 4), 7, 0);
    WbCanvas on_handle(std::make_unique<WbNativeHandle>());
    EXPECT_EQ(on_handle.pump(), nullptr) << when;
    WbPath path(kPumpKindSkia);
    EXPECT_EQ(path.pump(), nullptr) << when;
    EXPECT_EQ(path.GetKind(), 0) << when;
    WbFontMetrics metrics(Font16());
    EXPECT_EQ(metrics.pump(), nullptr) << when;
    EXPECT_EQ(metrics.TextWidth(u'W'), 0) << when;
    WbRegion polygon(std::vector<gfx::Point>{{0, 0}, {5, 0}, {0, 5}});
    EXPECT_EQ(polygon.pump(), nullptr) << when;
    EXPECT_TRUE(polygon.IsEmpty()) << when;
    // A region from a rectangle is still made, by the kind-1 back end.
    WbRegion rect(gfx::Rect(1, 2, 3, 4));
    ASSERT_NE(rect.pump(), nullptr) << when;
    EXPECT_EQ(rect.GetKind(), kPumpKindSkia) << when;
    EXPECT_EQ(rect.BoundingRect(), gfx::Rect(1, 2, 3, 4)) << when;
  };
  ClearWrapperRegistry();
  expect_none("before registration");

  SkiaWbCanvasPumpFactory canvas;
  SkiaWbPathPumpFactory path;
  SkiaWbRegionPumpFactory region;
  SkiaWbImagePumpFactory image;
  SkiaWbFontMetricsPumpFactory metrics;
  RegisterSkia(&canvas, &path, &region, &image, &metrics);
  {
    WbImage made(8, 8);
    EXPECT_NE(made.pump(), nullptr);
    EXPECT_NE(WbCanvas(made).pump(), nullptr);
    EXPECT_NE(WbPath(kPumpKindSkia).pump(), nullptr);
    EXPECT_EQ(WbPath(kPumpKindQt).pump(), nullptr);
    EXPECT_NE(WbFontMetrics(Font16()).pump(), nullptr);
  }
  ClearWrapperRegistry();
  expect_none("after the pointers were cleared");
}

class WbWrappersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApplication();
    RegisterSkia(&canvas_, &path_, &region_, &image_, &metrics_);
  }
  void TearDown() override { ClearWrapperRegistry(); }

  SkiaWbCanvasPumpFactory canvas_;
  SkiaWbPathPumpFactory path_;
  SkiaWbRegionPumpFactory region_;
  SkiaWbImagePumpFactory image_;
  SkiaWbFontMetricsPumpFactory metrics_;
};

uint32_t WrapperPixelAt(const WbImage& image, int x, int y) {
  uint32_t value = 0;
  std::memcpy(&value, image.GetConstPixelRow(y) + x * 4, 4);
  return value;
}

// A pattern that tells every pixel of a 256 x 256 image apart.
void Paint(WbImage& image) {
  const gfx::Size size = image.GetSize();
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const uint32_t value = 0xFF000000u | static_cast<uint32_t>(x) << 8 |
                             static_cast<uint32_t>(y);
      std::memcpy(image.GetPixelRow(y) + x * 4, &value, 4);
    }
  }
}

TEST_F(WbWrappersTest, ImageSizesAndFlips) {
  EXPECT_EQ(WbImage(-5, 10).GetSize(), gfx::Size(0, 10));
  EXPECT_EQ(WbImage(gfx::Size(7, 3)).GetSize(), gfx::Size(7, 3));
  WbImage image(50, 100);
  const struct {
    gfx::Rect rect;
    gfx::Rect flipped;
  } kCases[] = {
      {{10, 90, 20, 30}, {10, 0, 20, 30}},  {{10, 95, 20, 30}, {10, 0, 20, 30}},
      {{10, 10, 20, 30}, {10, 60, 20, 30}}, {{0, 0, 50, 100}, {0, 0, 50, 100}},
      {{3, 0, 4, 1}, {3, 99, 4, 1}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(image.FlipRect(c.rect), c.flipped) << c.rect.ToString();
    // Flipping twice gives the rectangle back when it lies inside.
    if (c.rect.bottom() <= 100) {
      EXPECT_EQ(image.FlipRect(image.FlipRect(c.rect)), c.rect);
    }
  }
}

TEST_F(WbWrappersTest, ViewsShareThePixelsOfWhatTheyView) {
  WbImage big(200, 50);
  Paint(big);
  WbImage right = WbImage::MakeView(big, gfx::Rect(100, 0, 100, 50));
  EXPECT_EQ(right.pump()->GetOffset(), gfx::Point(100, 0));
  WbImage view = WbImage::MakeView(right, gfx::Rect(3, 4, 10, 10));
  EXPECT_EQ(view.GetSize(), gfx::Size(10, 10));
  EXPECT_EQ(view.pump()->GetOffset(), gfx::Point(103, 4));
  EXPECT_EQ(view.GetKind(), big.GetKind());
  EXPECT_EQ(view.GetRowBytes(), big.GetRowBytes());
  EXPECT_EQ(view.GetConstPixels(), big.GetConstPixelRow(4) + 103 * 4);
  EXPECT_EQ(WrapperPixelAt(view, 0, 0), WrapperPixelAt(right, 3, 4));
  EXPECT_EQ(WrapperPixelAt(view, 9, 9), WrapperPixelAt(big, 112, 13));

  // A view's own fill and a canvas on it stay inside the view.
  view.Fill(WbColor(0xFF123456u));
  EXPECT_EQ(WrapperPixelAt(big, 103, 4), 0xFF123456u);
  EXPECT_EQ(WrapperPixelAt(big, 112, 13), 0xFF123456u);
  EXPECT_NE(WrapperPixelAt(big, 113, 13), 0xFF123456u);
  EXPECT_NE(WrapperPixelAt(big, 102, 4), 0xFF123456u);
  {
    WbCanvas canvas(view);
    canvas.FillRect(gfx::Rect(0, 0, 2, 2), 7, -1);
  }
  EXPECT_EQ(WrapperPixelAt(big, 103, 4), 0xFFFF0000u);
  EXPECT_EQ(WrapperPixelAt(big, 104, 5), 0xFFFF0000u);
  EXPECT_EQ(WrapperPixelAt(big, 105, 6), 0xFF123456u);

  // A rectangle reaching past the image is cut to it.
  WbImage cut = WbImage::MakeView(big, gfx::Rect(190, 40, 30, 30));
  EXPECT_EQ(cut.GetSize(), gfx::Size(10, 10));
  WbImage outside = WbImage::MakeView(big, gfx::Rect(300, 0, 5, 5));
  EXPECT_EQ(outside.GetSize(), gfx::Size());
  EXPECT_EQ(outside.GetPixels(), nullptr);
}

TEST_F(WbWrappersTest, ImageBuffersAndTheirViews) {
  WbImage image(100, 100);
  Paint(image);
  std::unique_ptr<base::ImageBuffer> buffer =
      image.ToImageBuffer(gfx::Rect(5, 6, 7, 8));
  EXPECT_EQ(buffer->width(), 7);
  EXPECT_EQ(buffer->height(), 8);
  EXPECT_EQ(buffer->stride(), image.GetRowBytes());
  EXPECT_FALSE(buffer->owned());
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(buffer->pixels()),
            image.GetConstPixelRow(6) + 5 * 4);
  const auto* source = dynamic_cast<WbImageBufferSource*>(buffer->holder());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->image, image.pump());
  EXPECT_EQ(source->x, 5);
  EXPECT_EQ(source->y, 6);

  WbImage view = WbImage::MakeView(*buffer);
  EXPECT_EQ(view.pump()->GetOffset(), gfx::Point(5, 6));
  EXPECT_EQ(view.GetSize(), gfx::Size(7, 8));
  EXPECT_EQ(view.GetKind(), image.GetKind());
  EXPECT_EQ(WrapperPixelAt(view, 1, 1), WrapperPixelAt(image, 6, 7));
  WbImage part = WbImage::MakeView(*buffer, gfx::Rect(2, 3, 4, 4));
  EXPECT_EQ(part.pump()->GetOffset(), gfx::Point(7, 9));
  EXPECT_EQ(WrapperPixelAt(part, 0, 0), WrapperPixelAt(image, 7, 9));

  std::unique_ptr<base::ImageBuffer> whole = image.ToImageBuffer();
  EXPECT_EQ(whole->width(), 100);
  EXPECT_EQ(whole->height(), 100);

  // A buffer that names no image: a view of kind 0 at its own place.
  std::vector<uint32_t> pixels(6 * 4, 0xFF00FF00u);
  base::ImageBuffer plain(pixels.data(), 6, 4, 6 * 4);
  WbImage plain_view = WbImage::MakeView(plain, gfx::Rect(1, 1, 2, 2));
  EXPECT_EQ(plain_view.GetKind(), 0);
  EXPECT_EQ(plain_view.pump()->GetOffset(), gfx::Point(1, 1));
  EXPECT_EQ(plain_view.GetNativeHandle(), nullptr);

  // Drawn through an image's own DrawImageBuffer.
  WbImage target(10, 10);
  target.Fill(3);
  target.DrawImageBuffer(gfx::Rect(2, 2, 6, 4), plain);
  EXPECT_EQ(WrapperPixelAt(target, 2, 2), 0xFF00FF00u);
  EXPECT_EQ(WrapperPixelAt(target, 7, 5), 0xFF00FF00u);
  EXPECT_EQ(WrapperPixelAt(target, 8, 5), 0xFFFFFFFFu);
  EXPECT_EQ(WrapperPixelAt(target, 2, 6), 0xFFFFFFFFu);
}

TEST_F(WbWrappersTest, CopiedImagesOwnTheirPixels) {
  WbImage image(20, 10);
  Paint(image);
  WbImage copy(image);
  EXPECT_NE(copy.GetConstPixels(), image.GetConstPixels());
  EXPECT_EQ(copy.GetSize(), image.GetSize());
  EXPECT_EQ(WrapperPixelAt(copy, 19, 9), WrapperPixelAt(image, 19, 9));
  image.Fill(1);
  EXPECT_NE(WrapperPixelAt(copy, 19, 9), WrapperPixelAt(image, 19, 9));

  WbImage assigned(3, 3);
  assigned = copy;
  EXPECT_EQ(assigned.GetSize(), gfx::Size(20, 10));
  EXPECT_EQ(WrapperPixelAt(assigned, 5, 5), WrapperPixelAt(copy, 5, 5));
  const uint8_t* before = assigned.GetConstPixels();
  WbImage& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.GetConstPixels(), before);

  // Raw pixels in and out.
  std::vector<uint32_t> raw(4 * 2, 0xFF0000FFu);
  WbImage small(4, 2);
  CopyPixels(reinterpret_cast<const uint8_t*>(raw.data()), 16, 4, 2, small);
  EXPECT_EQ(WrapperPixelAt(small, 3, 1), 0xFF0000FFu);
  std::vector<uint32_t> out(4 * 2, 0);
  small.Fill(7);
  CopyPixels(small, reinterpret_cast<uint8_t*>(out.data()), 16);
  EXPECT_EQ(out[7], 0xFFFF0000u);
}

TEST_F(WbWrappersTest, CanvasConveniences) {
  WbImage image(32, 32);
  image.Fill(3);
  WbCanvas canvas(image);
  // InvertRect paints black on this back end.
  canvas.InvertRect(gfx::Rect(0, 0, 4, 4));
  EXPECT_EQ(WrapperPixelAt(image, 3, 3), 0xFF000000u);
  EXPECT_EQ(WrapperPixelAt(image, 4, 4), 0xFFFFFFFFu);
  // A brush style alone has no colour: transparent over white changes
  // nothing.
  canvas.FillRect(gfx::Rect(10, 10, 4, 4), 1);
  EXPECT_EQ(WrapperPixelAt(image, 11, 11), 0xFFFFFFFFu);
  canvas.FillRect(20, 20, 2, 2, WbBrush::Named(9));
  EXPECT_EQ(WrapperPixelAt(image, 21, 21), 0xFF0000FFu);
  EXPECT_EQ(WrapperPixelAt(image, 22, 22), 0xFFFFFFFFu);

  WbPaintState red;
  red.SetBrush(WbBrush::Named(7));
  canvas.DrawPointMarker(gfx::Point(16, 16), red);
  EXPECT_EQ(WrapperPixelAt(image, 16, 16), 0xFFFF0000u);
  EXPECT_EQ(WrapperPixelAt(image, 16, 20), 0xFFFFFFFFu);
  EXPECT_EQ(WrapperPixelAt(image, 12, 16), 0xFFFFFFFFu);
}

TEST_F(WbWrappersTest, TextWithARunAlignsLeftAndCentresVertically) {
  WbPaintState state;
  state.SetFont(Font16());
  state.SetPen(WbPen());
  const std::u16string text = u"Hi";
  WbImage by_run(64, 40);
  WbImage by_flags(64, 40);
  by_run.Fill(3);
  by_flags.Fill(3);
  {
    WbCanvas canvas(by_run);
    canvas.DrawText(gfx::Rect(4, 4, 50, 30), text.data(), 2, state);
    WbCanvas other(by_flags);
    other.DrawText(gfx::RectF(4, 4, 50, 30), kAlignLeft | kAlignVCenter, text,
                   nullptr, state);
  }
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(WrapperPixelAt(by_run, x, y), WrapperPixelAt(by_flags, x, y))
          << x << "," << y;
      ink += WrapperPixelAt(by_run, x, y) != 0xFFFFFFFFu;
    }
  }
  EXPECT_GT(ink, 20);
}

TEST_F(WbWrappersTest, PathsRegionsAndMetricsCopyThroughTheirFactories) {
  WbPath path(kPumpKindSkia, gfx::PointF(1, 1));
  path.LineTo(10, 1);
  path.LineTo(10, 10);
  path.CloseSubpath();
  WbPath copy(path);
  ASSERT_NE(copy.pump(), nullptr);
  EXPECT_NE(copy.pump(), path.pump());
  WbImage a(12, 12), b(12, 12);
  a.Fill(3);
  b.Fill(3);
  WbPaintState fill;
  fill.SetBrush(WbBrush::Named(7));
  WbCanvas(a).DrawPath(path, fill);
  WbCanvas(b).DrawPath(copy, fill);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(WrapperPixelAt(a, x, y), WrapperPixelAt(b, x, y));
  EXPECT_EQ(WrapperPixelAt(a, 9, 3), 0xFFFF0000u);

  WbRegion region(0, 0, 10, 10, 0);
  WbRegion same(region);
  EXPECT_TRUE(same.Equals(region));
  same.Translate(1, 0);
  EXPECT_FALSE(same.Equals(region));
  same = region;
  EXPECT_TRUE(same.Equals(region));
  EXPECT_TRUE(region.Contains(gfx::Point(9, 9)));
  EXPECT_TRUE(region.Intersects(gfx::Rect(5, 5, 10, 10)));
  EXPECT_FALSE(region.Contains(gfx::Rect(5, 5, 10, 10)));

  WbFontMetrics metrics(Font16());
  WbFontMetrics metrics_copy(metrics);
  EXPECT_EQ(metrics_copy.Height(), metrics.Height());
  EXPECT_GT(metrics.Height(), 0);
  EXPECT_EQ(metrics.TextWidth(u'W'), metrics.TextWidth(std::u16string(u"W")));
  EXPECT_GT(metrics.TextWidth(std::u16string(u"WW")), metrics.TextWidth(u'W'));
  EXPECT_EQ(metrics.TextWidth(std::u16string()), 0);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
