// Where a picture of the screen shows a tinted pattern camera: connected
// areas (through block edges) of 32 x 32-pixel blocks whose mean chroma is
// the camera's as the screen shows it (see screen::ShownTint): the tint
// itself, over the pattern's black, over its white, or the mean of the
// two, which blocks across a black-and-white edge show. A camera's cell is
// one such area; a button of a near colour is a small one.
#ifndef TESTS_INTEGRATION_E2E_TINT_REGIONS_H_
#define TESTS_INTEGRATION_E2E_TINT_REGIONS_H_

#include <vector>

#include "core/vv/video/video_frame_buffer.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/screen/tint_blocks.h"

namespace integration {

struct TintRegion {
  // The blocks' bounding box, in picture (root window) coordinates.
  ScreenRect bounds;
  int blocks = 0;
  // The mean chroma over the region's blocks.
  screen::Tint mean;
};

// The regions in `tint` of the blocks lying wholly inside `area`.
std::vector<TintRegion> FindTintRegions(const vv::I420Buffer& picture,
                                        screen::Tint tint,
                                        const ScreenRect& area,
                                        int tolerance = screen::kTintTolerance);

// Whether `chroma` lies within `tolerance` of one of the tint's shown forms.
bool LooksLikeTint(screen::Tint chroma,
                   screen::Tint tint,
                   int tolerance = screen::kTintTolerance);

// The largest region of `regions` whose bounds are at least `width` x
// `height`, whose blocks cover at least that much, and whose mean
// chroma looks like `tint`; null when there is none.
const TintRegion* LargestRegionOfAtLeast(const std::vector<TintRegion>& regions,
                                         screen::Tint tint,
                                         int width,
                                         int height);

}  // namespace integration

#endif  // TESTS_INTEGRATION_E2E_TINT_REGIONS_H_
