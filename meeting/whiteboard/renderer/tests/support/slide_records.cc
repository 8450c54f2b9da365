/*
 * Builds slide data as bytes and gives the play view a plain pixel vector to paint into. Solid
 * PNGs go into shapes, SlideData writes the shapes and the slide record into one buffer, and Block
 * wraps such bytes in ref-counted memory. The play client lends its pixels out in BeginPaint and
 * takes the image object back in EndPaint, so the two calls must be paired.
 */
#include "meeting/whiteboard/renderer/tests/support/slide_records.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>

#include "base/ref_counted_memory.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/ms_ppt_slide_info.h"

namespace wb {
namespace testing {

std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb) {
  // A QImage without width or height is null and cannot be saved, so 0 x 5 becomes 1 x 5.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
  image.fill(argb);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

WBPptShapeStorage SolidShape(float left,
                             float top,
                             float right,
                             float bottom,
                             uint32_t argb,
                             int effect,
                             int order) {
  WBPptShapeStorage shape;
  shape.left = left;
  shape.top = top;
  shape.right = right;
  shape.bottom = bottom;
  shape.effect = effect;
  shape.order = order;
  shape.imageFormat = 2;
  // The size is truncated: a shape from 10 to 20.9 gets a picture 10 pixels wide.
  shape.imageBytes = SolidPng(static_cast<int>(right - left),
                              static_cast<int>(bottom - top), argb);
  return shape;
}

std::vector<uint8_t> SlideData(const std::vector<WBPptShapeStorage>& shapes,
                               int width,
                               int height,
                               uint32_t background,
                               int transition) {
  base::MemoryStream out(256);
  // The shape count goes first, ahead of the shapes themselves.
  out.WriteUInt32(static_cast<uint32_t>(shapes.size()));
  for (const WBPptShapeStorage& shape : shapes)
    shape.Write(out);
  MsPptSlideInfo info;
  info.transition = transition;
  if (background != 0) {
    info.imageKind = 2;
    info.bytes = SolidPng(width, height, background);
  }
  info.Write(out);
  return std::vector<uint8_t>(out.buffer(), out.buffer() + out.size());
}

scoped_refptr<base::WrappedMemory> Block(const std::vector<uint8_t>& bytes) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(bytes));
}

RecordingPlayClient::RecordingPlayClient(int width, int height, uint32_t fill)
    : pixels(static_cast<size_t>(width) * height, fill),
      width_(width),
      height_(height) {}

RecordingPlayClient::~RecordingPlayClient() = default;

base::ImageBuffer* RecordingPlayClient::BeginPaint(int) {
  if (refuse)
    return nullptr;
  // The object passes to the caller and is deleted in EndPaint; the pixels stay with the client.
  return new base::ImageBuffer(pixels.data(), width_, height_, width_ * 4);
}

void RecordingPlayClient::EndPaint(int page,
                                   base::ImageBuffer* image,
                                   const gfx::Rect* dirty) {
  delete image;
  // One entry is added to both lists per paint, so equal indexes belong together.
  pages.push_back(page);
  // A null rectangle also counts as the whole view.
  paints.push_back(dirty && !dirty->IsEmpty() ? *dirty
                                              : gfx::Rect(width_, height_));
}

uint32_t RecordingPlayClient::Pixel(int x, int y) const {
  return pixels[static_cast<size_t>(y) * width_ + x];
}

// The right and bottom edges are excluded, and the rectangle must lie within the view because
// Pixel does no range check.
int RecordingPlayClient::CountOf(uint32_t argb, const gfx::Rect& rect) const {
  int count = 0;
  for (int y = rect.y(); y < rect.bottom(); ++y) {
    for (int x = rect.x(); x < rect.right(); ++x)
      count += Pixel(x, y) == argb ? 1 : 0;
  }
  return count;
}

}  // namespace testing
}  // namespace wb
