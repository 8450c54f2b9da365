// Presentation slide records as a peer's presentation analyser writes them,
// with solid-coloured pictures made here, and a play client that records
// what reaches the play view.
#ifndef MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_SLIDE_RECORDS_H_
#define MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_SLIDE_RECORDS_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"
#include "meeting/whiteboard/renderer/wb_renderer.h"

namespace wb {
namespace testing {

constexpr uint32_t kSlideWhite = 0xFFFFFFFFu;

// A width x height PNG of one opaque ARGB colour.
std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb);

// A shape over (left, top)-(right, bottom) in slide points, with a solid
// PNG of its size (at least 1 x 1).
WBPptShapeStorage SolidShape(float left,
                             float top,
                             float right,
                             float bottom,
                             uint32_t argb,
                             int effect,
                             int order);

// Shapes, then the slide record with a solid background of `width` x
// `height` (none when `background` is 0).
std::vector<uint8_t> SlideData(const std::vector<WBPptShapeStorage>& shapes,
                               int width,
                               int height,
                               uint32_t background,
                               int transition);

scoped_refptr<base::WrappedMemory> Block(const std::vector<uint8_t>& bytes);

// A view of `width` x `height` that starts as `fill`; every EndPaint is
// recorded with its dirty rectangle (the whole view for an empty one).
class RecordingPlayClient : public IWBRenderer::PlayClient {
 public:
  RecordingPlayClient(int width, int height, uint32_t fill = 0xFF000000u);
  ~RecordingPlayClient() override;

  base::ImageBuffer* BeginPaint(int page) override;
  void EndPaint(int page,
                base::ImageBuffer* image,
                const gfx::Rect* dirty) override;

  uint32_t Pixel(int x, int y) const;
  // Pixels inside `rect` whose colour is `argb`.
  int CountOf(uint32_t argb, const gfx::Rect& rect) const;

  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint32_t> pixels;
  std::vector<gfx::Rect> paints;
  std::vector<int> pages;
  // Null answers from BeginPaint while set.
  bool refuse = false;

 private:
  const int width_;
  const int height_;
};

}  // namespace testing
}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_SLIDE_RECORDS_H_
