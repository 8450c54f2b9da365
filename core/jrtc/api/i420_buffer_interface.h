// Planar 4:2:0 pixels: a full-size Y plane and U and V planes of half the
// width and height, rounded up.
#ifndef CORE_JRTC_API_I420_BUFFER_INTERFACE_H_
#define CORE_JRTC_API_I420_BUFFER_INTERFACE_H_

#include <cstdint>

#include "core/jrtc/api/video_frame_buffer.h"
#include "core/jrtc/api/video_rotation.h"

namespace jrtc {

class I420BufferInterface : public VideoFrameBuffer {
 public:
  // Largest side accepted by Create; larger requests give null.
  static constexpr int kMaxDimension = 16384;

  // A new buffer of the given size (contents undefined), or null for sizes
  // outside 1..kMaxDimension.
  static I420BufferInterface* Create(int width, int height);
  // An I420 copy of any buffer. The pixels are shared until either side
  // writes.
  static I420BufferInterface* Create(const VideoFrameBuffer& source);
  // A rotated copy.
  static I420BufferInterface* Rotate(const VideoFrameBuffer& source,
                                     VideoRotation rotation);
  // A copy turned upside down (`vertical`) and/or mirrored left to right
  // (`horizontal`).
  static I420BufferInterface* Flip(const VideoFrameBuffer& source,
                                   bool vertical,
                                   bool horizontal);
  // Paints the whole picture black.
  static void SetBlack(I420BufferInterface* buffer);

  Type type() const override { return Type::kI420; }
  const I420BufferInterface* GetI420() const override { return this; }

  virtual const uint8_t* DataY() const = 0;
  virtual const uint8_t* DataU() const = 0;
  virtual const uint8_t* DataV() const = 0;
  // Writable planes; unshare the pixels first.
  virtual uint8_t* MutableDataY() = 0;
  virtual uint8_t* MutableDataU() = 0;
  virtual uint8_t* MutableDataV() = 0;
  virtual int StrideY() const = 0;
  virtual int StrideU() const = 0;
  virtual int StrideV() const = 0;
  int ChromaWidth() const { return (width() + 1) / 2; }
  int ChromaHeight() const { return (height() + 1) / 2; }

  // Fills this buffer with the rectangle (offset_x, offset_y, crop_width,
  // crop_height) of `source` scaled to this buffer's size. A rectangle that
  // does not lie inside the source is clipped to it.
  virtual void CropAndScaleFrom(const I420BufferInterface& source,
                                int offset_x,
                                int offset_y,
                                int crop_width,
                                int crop_height) = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_I420_BUFFER_INTERFACE_H_
