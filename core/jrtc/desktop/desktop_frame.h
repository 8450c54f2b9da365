// A captured picture of the desktop: 32-bit pixels (blue, green, red,
// unused), rows `stride` bytes apart, with the region that changed since an
// earlier picture as a list of rectangles.
#ifndef CORE_JRTC_DESKTOP_DESKTOP_FRAME_H_
#define CORE_JRTC_DESKTOP_DESKTOP_FRAME_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace jrtc {

struct DesktopRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool is_empty() const { return right <= left || bottom <= top; }
  bool operator==(const DesktopRect& other) const = default;
};

class DesktopFrame {
 public:
  static constexpr int kBytesPerPixel = 4;
  // Side of the squares the change detection compares.
  static constexpr int kBlockSize = 32;

  // A black frame; sizes outside 1..16384 give null.
  static DesktopFrame* Create(int width, int height);
  // A copy whose rows are exactly width x 4 bytes.
  static DesktopFrame* CopyOf(const DesktopFrame& frame);
  static void Delete(DesktopFrame* frame);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  uint8_t* data() { return data_.data(); }
  const uint8_t* data() const { return data_.data(); }
  // The pixel at (x, y); the point must lie inside the frame.
  uint8_t* GetDataAt(int x, int y);

  // Copies `rect` of this frame from `source` pixels (rows `source_stride`
  // bytes apart, starting at the rectangle's first pixel). The rectangle is
  // clipped to the frame.
  void CopyPixelsFrom(const uint8_t* source,
                      int source_stride,
                      const DesktopRect& rect);

  void AddUpdatedRect(const DesktopRect& rect);
  const std::vector<DesktopRect>& updated_rects() const { return updated_; }
  // Whether the changed region is known to hold every pixel that may
  // differ from the capturer's previous picture (a capturer told by the X
  // server what was drawn); otherwise it says nothing.
  bool updated_region_known() const { return updated_region_known_; }
  void set_updated_region_known(bool known) { updated_region_known_ = known; }
  // Replaces the changed region with the blocks that differ from
  // `previous`; with a frame of another geometry the whole frame changed.
  void ComputeUpdatedRegion(const DesktopFrame& previous);
  // The same, looking only at the blocks that `candidates` touch: what lies
  // outside them is taken as unchanged without being read.
  void ComputeUpdatedRegion(const DesktopFrame& previous,
                            const std::vector<DesktopRect>& candidates);
  int GetUpdatedRectCount() const { return static_cast<int>(updated_.size()); }
  // Copies up to `capacity` rectangles; returns how many.
  int GetUpdatedRects(DesktopRect* rects,
                      int capacity,
                      const DesktopRect& unused) const;

 private:
  DesktopFrame(int width, int height);

  int width_;
  int height_;
  int stride_;
  std::vector<uint8_t> data_;
  std::vector<DesktopRect> updated_;
  bool updated_region_known_ = false;
};

}  // namespace jrtc

#endif  // CORE_JRTC_DESKTOP_DESKTOP_FRAME_H_
