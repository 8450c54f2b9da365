// A canvas on a view of part of an image, on both Qt-drawn back ends: what
// a whiteboard area rendered again draws its fills, wide lines and texts
// on, to match the page rendered whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/registered_qt_backend.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"

namespace wb {
namespace {

using uibase::WbCanvas;
using uibase::WbImage;
using uibase::WbPaintState;

constexpr int kImageSize = 128;
constexpr uint32_t kShapeFill = 0xFF30A050u;
constexpr uint32_t kShapeLine = 0xFF2020C0u;

struct ViewShape {
  const char* name;
  std::function<void(WbCanvas&, const WbPaintState&)> draw;
  // A stroke is drawn with a pen alone, as a whiteboard draws it.
  bool filled = true;
};

const ViewShape kViewShapes[] = {
    {"rectangle",
     [](WbCanvas& c, const WbPaintState& s) {
       c.DrawRect(gfx::Rect(10, 12, 70, 60), s);
     }},
    {"rounded rectangle",
     [](WbCanvas& c, const WbPaintState& s) {
       c.DrawRoundRect(gfx::Rect(8, 6, 72, 66), s);
     }},
    {"ellipse",
     [](WbCanvas& c, const WbPaintState& s) {
       c.DrawEllipse(gfx::Rect(5, 9, 75, 62), s);
     }},
    {"line",
     [](WbCanvas& c, const WbPaintState& s) {
       c.DrawLine(gfx::Point(3, 4), gfx::Point(81, 70), s);
     }},
    {"polygon",
     [](WbCanvas& c, const WbPaintState& s) {
       const gfx::Point points[] = {{4, 40}, {44, 3}, {82, 40}, {44, 77}};
       c.DrawPolygon(points, 4, s);
     }},
    {"arc",
     [](WbCanvas& c, const WbPaintState& s) {
       c.DrawArc(gfx::RectF(6, 7, 74, 64), 20, 340, s);
     }},
    {"stroke",
     [](WbCanvas& c, const WbPaintState& s) {
       uibase::WbPath path(c.GetKind(), gfx::PointF(4, 60));
       for (int i = 1; i <= 12; ++i)
         path.LineTo(gfx::PointF(4 + i * 6.5f, i % 2 ? 8 : 70));
       c.DrawPath(path, s);
     },
     false},
    {"text",
     [](WbCanvas& c, const WbPaintState& s) {
       WbPaintState text = s;
       WBFontDesc desc;
       desc.pixelSize = 22;
       text.SetFont(uibase::WbFont(desc));
       const base::string16 words = u"Grüße Wb";
       c.DrawText(gfx::Rect(2, 20, 120, 40), words.data(),
                  static_cast<int>(words.size()), text);
     }},
};

// A whiteboard item's pen (round caps and joins), with or without a fill.
WbPaintState Drawing(bool filled) {
  WbPaintState state;
  if (filled)
    state.SetBrush(uibase::WbBrush(uibase::WbColor(kShapeFill), 1));
  state.SetPen(uibase::WbPen(uibase::WbBrush(uibase::WbColor(kShapeLine), 1), 4,
                             1, 0x20, 0x80));
  state.set_render_hint(uibase::kRenderHintAntialiasing);
  return state;
}

class ViewCanvasTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { qttest::EnsureApplication(); }

  std::vector<uint32_t> Pixels(const WbImage& image) {
    std::vector<uint32_t> pixels(kImageSize * kImageSize);
    for (int y = 0; y < kImageSize; ++y) {
      std::memcpy(&pixels[static_cast<size_t>(y * kImageSize)],
                  image.GetConstPixelRow(y), kImageSize * 4);
    }
    return pixels;
  }

  qttest::RegisteredQtBackend backend_{GetParam()};
};

// Drawn through a canvas on a view, at the same place, a shape comes out
// inside the view as drawn on the whole image, and leaves the rest of the
// image untouched.
TEST_P(ViewCanvasTest, DrawsWithinTheViewAsOnTheWholeImage) {
  const gfx::Rect kViews[] = {
      {30, 25, 50, 40}, {0, 0, 40, 128}, {60, 35, 68, 93}};
  for (float scale : {1.0f, 1.5f}) {
    for (const gfx::Rect& view_rect : kViews) {
      for (const ViewShape& shape : kViewShapes) {
        SCOPED_TRACE(std::string(shape.name) + " scale " +
                     std::to_string(scale) + " view " + view_rect.ToString());
        const WbPaintState state = Drawing(shape.filled);
        WbImage whole(kImageSize, kImageSize);
        whole.Fill(uibase::WbColor(qttest::kWhite));
        {
          WbCanvas canvas(whole);
          canvas.Scale(scale, scale);
          shape.draw(canvas, state);
        }
        WbImage cut(kImageSize, kImageSize);
        cut.Fill(uibase::WbColor(qttest::kWhite));
        {
          WbImage view = WbImage::MakeView(cut, view_rect);
          WbCanvas canvas(view);
          canvas.Translate(static_cast<float>(-view_rect.x()),
                           static_cast<float>(-view_rect.y()));
          canvas.Scale(scale, scale);
          shape.draw(canvas, state);
        }
        const std::vector<uint32_t> expected = Pixels(whole);
        const std::vector<uint32_t> got = Pixels(cut);
        int inside_differing = 0;
        int outside_drawn = 0;
        int inside_drawn = 0;
        for (int y = 0; y < kImageSize; ++y) {
          for (int x = 0; x < kImageSize; ++x) {
            const size_t i = static_cast<size_t>(y * kImageSize + x);
            if (view_rect.Contains(x, y)) {
              inside_differing += got[i] != expected[i];
              inside_drawn += got[i] != qttest::kWhite;
            } else {
              outside_drawn += got[i] != qttest::kWhite;
            }
          }
        }
        EXPECT_EQ(0, inside_differing);
        EXPECT_EQ(0, outside_drawn);
        EXPECT_GT(inside_drawn, 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothCanvases,
                         ViewCanvasTest,
                         ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Raster" : "QtViews";
                         });

}  // namespace
}  // namespace wb
