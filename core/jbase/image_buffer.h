// A block of 32-bit pixels (rows top to bottom) with its width, height and row
// stride, and whoever frees the memory: the buffer itself, a holder object, a
// release closure, or nobody (a view). The buffer never looks inside a pixel.
#ifndef CORE_JBASE_IMAGE_BUFFER_H_
#define CORE_JBASE_IMAGE_BUFFER_H_

#include <cstdint>
#include <memory>

#include "base/callback.h"

namespace base {

class ImageBuffer {
 public:
  // A record of the creator's choosing that keeps the pixels alive (or says
  // where they were cut from); the buffer deletes it last.
  class Holder {
   public:
    virtual ~Holder();
  };

  // Owns a new block of width x 4 x height bytes (not cleared), stride
  // width x 4. When the block cannot be had the buffer is 0 x 0 without
  // pixels.
  ImageBuffer(int width, int height);
  // A view on somebody else's pixels.
  ImageBuffer(uint32_t* pixels, int width, int height, int stride);
  // A view whose memory |holder| keeps alive.
  ImageBuffer(uint32_t* pixels,
              int width,
              int height,
              int stride,
              std::unique_ptr<Holder> holder);
  ImageBuffer(const ImageBuffer&) = delete;
  ImageBuffer& operator=(const ImageBuffer&) = delete;
  // Frees owned pixels, runs the release closure once, deletes the holder.
  ~ImageBuffer();

  // Replaces any earlier closure (without running it).
  void SetReleaseClosure(OnceClosure release);

  // A new owned buffer of |width| x |height| holding |height| rows of
  // width x 4 bytes read |src_stride| bytes apart from |src|.
  static std::unique_ptr<ImageBuffer> CreateFromRows(const void* src,
                                                     int width,
                                                     int height,
                                                     int src_stride);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  uint32_t* pixels() const { return pixels_; }
  bool owned() const { return owned_; }
  Holder* holder() const { return holder_.get(); }

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  uint32_t* pixels_ = nullptr;
  bool owned_ = false;
  std::unique_ptr<Holder> holder_;
  OnceClosure release_;
};

}  // namespace base

#endif  // CORE_JBASE_IMAGE_BUFFER_H_
