// A reproducible moving test picture and picture comparison, for tests and
// benchmarks of the media library.
#ifndef CORE_JRTC_TESTING_SYNTHETIC_VIDEO_H_
#define CORE_JRTC_TESTING_SYNTHETIC_VIDEO_H_

#include <memory>

#include "core/jrtc/api/i420_buffer.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {
namespace testing {

// Picture number `index` of a sequence: gradients that drift, a grid, and
// bright squares that move a few pixels a frame, like a slow camera pan.
std::unique_ptr<I420Buffer> MakeSyntheticPicture(int width,
                                                 int height,
                                                 int index);
// Draws the moving squares of picture `index` over `picture`.
void DrawSyntheticSquares(I420Buffer* picture, int index);

// The same as a frame at 30 frames per second.
VideoFrame MakeSyntheticFrame(int width, int height, int index);

// Peak signal-to-noise ratio of two pictures of the same size, in dB (capped
// at 100 for identical pictures); 0 when the sizes differ.
double I420Psnr(const I420BufferInterface& a, const I420BufferInterface& b);

// A single-colour picture (Y, U, V).
std::unique_ptr<I420Buffer> MakeSolidPicture(int width,
                                             int height,
                                             uint8_t y,
                                             uint8_t u,
                                             uint8_t v);

}  // namespace testing
}  // namespace jrtc

#endif  // CORE_JRTC_TESTING_SYNTHETIC_VIDEO_H_
