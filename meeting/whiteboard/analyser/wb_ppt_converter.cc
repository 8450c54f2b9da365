#include "meeting/whiteboard/analyser/wb_ppt_converter.h"

namespace wb {

namespace {

// Not exactly 4/3: the page sizes other clients compute are truncated from
// this factor.
constexpr double kPointsToPage = 1.33333;

}  // namespace

constexpr int WBPptConverter::kFallbackWidth;
constexpr int WBPptConverter::kFallbackHeight;

const char* WBPptConverter::ProgId(bool wps) const {
  return wps ? "kwpp.Application" : "Powerpoint.Application";
}

WBOfficePageConverter::PageSizes WBPptConverter::SizesOf(
    const gfx::Size& points) const {
  if (slide_.IsEmpty()) {
    slide_ =
        points.IsEmpty() ? gfx::Size(kFallbackWidth, kFallbackHeight) : points;
  }
  const gfx::Size page(static_cast<int>(slide_.width() * kPointsToPage),
                       static_cast<int>(slide_.height() * kPointsToPage));
  return PageSizes{slide_, page, page};
}

bool WBPptConverter::CountsNoPages() const {
  return true;
}

}  // namespace wb
