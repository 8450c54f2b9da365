// I420 pixels lent by their producer (a decoder's picture), read in place:
// no copy is made to hand them on. Every handle sharing them keeps them
// lent; once the last one is gone the producer's release runs, on the
// thread that dropped it. Writing through a handle first gives that handle
// pixels of its own (the copy-on-write rule of video_frame_buffer.h), so the
// lent pixels are only ever read.
#ifndef CORE_JRTC_API_LENT_I420_BUFFER_H_
#define CORE_JRTC_API_LENT_I420_BUFFER_H_

#include <functional>
#include <memory>

#include "base/ref_counted.h"
#include "core/jrtc/api/i420_buffer.h"
#include "core/jrtc/api/i420_buffer_interface.h"

namespace jrtc {

// Where lent pixels lie: each plane with its distance from row to row
// (positive, at least the plane's width).
struct LentPlanes {
  const uint8_t* y = nullptr;
  int stride_y = 0;
  const uint8_t* u = nullptr;
  int stride_u = 0;
  const uint8_t* v = nullptr;
  int stride_v = 0;
};

class LentI420Buffer : public I420BufferInterface {
 public:
  // Null, with `release` run at once, for sizes outside 1..kMaxDimension,
  // a missing plane or a stride shorter than its plane's width.
  static LentI420Buffer* Create(int width,
                                int height,
                                const LentPlanes& planes,
                                std::function<void()> release);
  ~LentI420Buffer() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  VideoFrameBuffer* Share() const override;

  const uint8_t* DataY() const override;
  const uint8_t* DataU() const override;
  const uint8_t* DataV() const override;
  uint8_t* MutableDataY() override;
  uint8_t* MutableDataU() override;
  uint8_t* MutableDataV() override;
  int StrideY() const override;
  int StrideU() const override;
  int StrideV() const override;

  void CropAndScaleFrom(const I420BufferInterface& source,
                        int offset_x,
                        int offset_y,
                        int crop_width,
                        int crop_height) override;

  // Whether this handle still reads the lent pixels (test aid).
  bool reads_lent_pixels() const { return lent_ != nullptr; }

 private:
  class Lent;
  LentI420Buffer(int width, int height, scoped_refptr<Lent> lent);
  // Moves this handle onto pixels of its own.
  void Unshare();

  int width_;
  int height_;
  scoped_refptr<Lent> lent_;         // until the first write
  std::unique_ptr<I420Buffer> own_;  // from the first write on
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_LENT_I420_BUFFER_H_
