/*
 * Allocates, wraps and frees blocks of 32-bit pixels. The size-only constructor allocates and
 * marks the block as owned; the other two just store the given pointer, and the destructor acts on
 * whatever ownership was recorded. CreateFromRows builds on the allocating constructor and packs
 * the source rows without gaps.
 */
#include "core/jbase/image_buffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace base {

ImageBuffer::Holder::~Holder() = default;

ImageBuffer::ImageBuffer(int width, int height) {
  // The width limit keeps the stride, width * 4, within an int; an early return leaves the zero
  // and null defaults.
  if (width < 0 || height < 0 || width > INT_MAX / 4)
    return;
  const uint64_t bytes = uint64_t{4} * static_cast<uint64_t>(width) *
                         static_cast<uint64_t>(height);
  // malloc(0) may answer null or a unique pointer; keep a real block so that
  // an empty picture still owns something to free.
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block)
    return;
  width_ = width;
  height_ = height;
  stride_ = width * 4;
  pixels_ = static_cast<uint32_t*>(block);
  owned_ = true;
}

ImageBuffer::ImageBuffer(uint32_t* pixels, int width, int height, int stride)
    : width_(width), height_(height), stride_(stride), pixels_(pixels) {}

ImageBuffer::ImageBuffer(uint32_t* pixels,
                         int width,
                         int height,
                         int stride,
                         std::unique_ptr<Holder> holder)
    : width_(width),
      height_(height),
      stride_(stride),
      pixels_(pixels),
      holder_(std::move(holder)) {}

ImageBuffer::~ImageBuffer() {
  if (owned_)
    std::free(pixels_);
  // Runs before the holder goes, so the closure can still rely on what the holder keeps alive.
  if (release_)
    std::move(release_).Run();
  holder_.reset();
}

void ImageBuffer::SetReleaseClosure(OnceClosure release) {
  release_ = std::move(release);
}

std::unique_ptr<ImageBuffer> ImageBuffer::CreateFromRows(const void* src,
                                                         int width,
                                                         int height,
                                                         int src_stride) {
  auto image = std::make_unique<ImageBuffer>(width, height);
  // A failed allocation comes back as an empty buffer, not as null, so callers must test pixels().
  if (!image->pixels_)
    return image;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  const uint8_t* from = static_cast<const uint8_t*>(src);
  uint8_t* to = reinterpret_cast<uint8_t*>(image->pixels_);
  for (int row = 0; row < height; ++row) {
    // The signed offset lets a negative `src_stride` walk backwards: at -16, row 2 starts 32 bytes
    // before `src`.
    std::memcpy(to + static_cast<size_t>(row) * image->stride_,
                from + static_cast<ptrdiff_t>(row) * src_stride, row_bytes);
  }
  return image;
}

}  // namespace base
