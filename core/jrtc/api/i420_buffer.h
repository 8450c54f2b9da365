// The library's I420 buffer handle: a handle over shared, reference-counted
// planes (see video_frame_buffer.h for the sharing rule).
#ifndef CORE_JRTC_API_I420_BUFFER_H_
#define CORE_JRTC_API_I420_BUFFER_H_

#include <memory>

#include "base/ref_counted.h"
#include "core/jrtc/api/i420_buffer_interface.h"

namespace jrtc {

class I420Buffer : public I420BufferInterface {
 public:
  // Dimensions must lie in 1..kMaxDimension (checked by the callers).
  I420Buffer(int width, int height);
  ~I420Buffer() override;

  static std::unique_ptr<I420Buffer> Copy(const I420BufferInterface& source);

  int width() const override { return width_; }
  int height() const override { return height_; }
  VideoFrameBuffer* Share() const override;

  const uint8_t* DataY() const override;
  const uint8_t* DataU() const override;
  const uint8_t* DataV() const override;
  uint8_t* MutableDataY() override;
  uint8_t* MutableDataU() override;
  uint8_t* MutableDataV() override;
  int StrideY() const override { return width_; }
  int StrideU() const override { return (width_ + 1) / 2; }
  int StrideV() const override { return (width_ + 1) / 2; }

  void CropAndScaleFrom(const I420BufferInterface& source,
                        int offset_x,
                        int offset_y,
                        int crop_width,
                        int crop_height) override;

  // Whether two handles share their pixels (test aid).
  bool SharesPixelsWith(const I420Buffer& other) const;
  // Whether another handle or frame still holds these pixels; a producer
  // reuses a buffer for the next picture only when it does not.
  bool IsShared() const;

 private:
  class Planes;
  I420Buffer(int width, int height, scoped_refptr<Planes> planes);
  void Unshare();

  int width_;
  int height_;
  scoped_refptr<Planes> planes_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_I420_BUFFER_H_
