// Pictures for the renderer tests, made by independent writers: JPEG and PNG
// through the core codecs, BMP through Qt, multi-frame TIFF through libtiff
// and enhanced metafiles through libuemf. Also a QGuiApplication on the
// offscreen platform for every test program that links this support.
#ifndef MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_PICTURES_H_
#define MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_PICTURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/rect.h"

namespace wb {
namespace testing {

// Opaque B, G, R, A rows (stride 4 x width) whose pixel (x, y) is
// PatternPixel(x, y).
std::vector<uint8_t> PatternPixels(int width, int height);
uint32_t PatternPixel(int x, int y);

std::vector<uint8_t> MakeJpeg(int width, int height, int quality = 95);
std::vector<uint8_t> MakePng(int width, int height);
std::vector<uint8_t> MakeBmp(int width, int height);
// Frame i is filled with FrameColor(i).
std::vector<uint8_t> MakeTiff(int width, int height, int frames);
// The same with frame `large` of large_width x large_height white pixels,
// stored as one bit a pixel, PackBits-compressed: a small file whose frame
// decodes to large_width x large_height x 4 bytes.
std::vector<uint8_t> MakeTiffClaiming(int width,
                                      int height,
                                      int frames,
                                      int large,
                                      int large_width,
                                      int large_height);
// `frames` frames of side x side white pixels (one bit a pixel, side a
// multiple of 1024) that all share one PackBits strip, written by hand:
// about 114 bytes a frame, each decoding to side x side x 4 bytes.
std::vector<uint8_t> MakeTiffSharingOneStrip(int frames, uint32_t side);
uint32_t FrameColor(int frame);
// A width x height pixel metafile at `dpi` dots per inch: white, with an
// opaque red rectangle over `red` (in metafile pixels).
std::vector<uint8_t> MakeEmf(int width,
                             int height,
                             int dpi,
                             const gfx::Rect& red);

// A Windows metafile of width x height logical units: white, with an
// opaque red rectangle over `red`. With `units_per_inch` above 0 it starts
// with a placeable header over those bounds at that many units an inch.
std::vector<uint8_t> MakeWmf(int width,
                             int height,
                             int units_per_inch,
                             const gfx::Rect& red);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Channel-wise distance of two ARGB values.
int ColorDistance(uint32_t a, uint32_t b);

}  // namespace testing
}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_PICTURES_H_
