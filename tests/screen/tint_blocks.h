// How much of a picture shows a tinted camera: the picture is cut into
// 32 x 32-pixel blocks and each block's mean chroma is compared with the
// tint. The tests and the run command use it to tell, from the X server's
// framebuffer, which participants' cameras a client shows: each camera of
// the loopback rooms paints its pictures in a chroma of its own.
#ifndef TESTS_SCREEN_TINT_BLOCKS_H_
#define TESTS_SCREEN_TINT_BLOCKS_H_

#include "base/ref_counted.h"
#include "core/vv/video/video_frame_buffer.h"

namespace screen {

inline constexpr int kTintBlockSize = 32;
inline constexpr int kTintTolerance = 20;

struct Tint {
  int u = 128;
  int v = 128;
};

// The number of whole blocks whose mean U and V both lie within
// `tolerance` of `tint`. Blocks cut off at the right and bottom edges are
// not counted.
int CountTintBlocks(const vv::I420Buffer& picture,
                    Tint tint,
                    int tolerance = kTintTolerance);

// The chroma a tint painted at `luma` comes back with from the screen:
// drawn as RGB (BT.601, studio range, each channel clipped to 0 to 255)
// and read back into I420. A strong tint over a very dark or very light
// luma lies outside what RGB can show, so the screen shows it paler.
Tint ShownTint(Tint tint, int luma);

// The pattern camera paints its number blocks in these two lumas.
inline constexpr int kPatternBlack = 16;
inline constexpr int kPatternWhite = 235;

// CountTintBlocks for a picture of the screen showing a pattern camera of
// `tint`: a block counts when its mean chroma lies within `tolerance` of
// the tint or of the tint as the screen shows it over the pattern's black
// or white.
int CountShownTintBlocks(const vv::I420Buffer& picture,
                         Tint tint,
                         int tolerance = kTintTolerance);

// The blocks whose mean chroma lies within `tolerance` of the tint as the
// screen shows it over `luma` only. Over the pattern's black, strong tints
// of one hue collapse into one shown chroma; over its white they stay
// apart, so a camera is told from another of a near hue by these.
int CountShownTintBlocksOver(const vv::I420Buffer& picture,
                             Tint tint,
                             int luma,
                             int tolerance = kTintTolerance);

}  // namespace screen

#endif  // TESTS_SCREEN_TINT_BLOCKS_H_
