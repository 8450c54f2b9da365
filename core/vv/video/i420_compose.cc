#include "core/vv/video/i420_compose.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

namespace vv {

namespace {

// The rectangle lies inside a picture of that size.
bool Inside(int x,
            int y,
            int width,
            int height,
            int pic_width,
            int pic_height) {
  return x >= 0 && y >= 0 && width > 0 && height > 0 &&
         width <= pic_width - x && height <= pic_height - y;
}

}  // namespace

I420Planes PlanesOf(const I420Buffer& buffer) {
  return I420Planes{buffer.DataY(),   buffer.StrideY(), buffer.DataU(),
                    buffer.StrideU(), buffer.DataV(),   buffer.StrideV(),
                    buffer.Width(),   buffer.Height()};
}

MutableI420Planes MutablePlanesOf(I420Buffer* buffer) {
  return MutableI420Planes{buffer->MutableDataY(), buffer->StrideY(),
                           buffer->MutableDataU(), buffer->StrideU(),
                           buffer->MutableDataV(), buffer->StrideV(),
                           buffer->Width(),        buffer->Height()};
}

int CopyI420Into(const scoped_refptr<I420Buffer>& source,
                 int x,
                 int y,
                 const scoped_refptr<I420Buffer>& destination) {
  if (!source || !destination)
    return -1;
  x &= ~1;
  y &= ~1;
  const int width = source->Width();
  const int height = source->Height();
  if (!Inside(x, y, width, height, destination->Width(), destination->Height()))
    return -1;
  return libyuv::I420Copy(
      source->DataY(), source->StrideY(), source->DataU(), source->StrideU(),
      source->DataV(), source->StrideV(),
      destination->MutableDataY() + y * destination->StrideY() + x,
      destination->StrideY(),
      destination->MutableDataU() + y / 2 * destination->StrideU() + x / 2,
      destination->StrideU(),
      destination->MutableDataV() + y / 2 * destination->StrideV() + x / 2,
      destination->StrideV(), width, height);
}

int ScaleI420Into(const I420Planes& source,
                  int src_x,
                  int src_y,
                  int src_width,
                  int src_height,
                  const MutableI420Planes& destination,
                  int dst_x,
                  int dst_y,
                  int dst_width,
                  int dst_height) {
  src_x &= ~1;
  src_y &= ~1;
  dst_x &= ~1;
  dst_y &= ~1;
  if (!Inside(src_x, src_y, src_width, src_height, source.width,
              source.height) ||
      !Inside(dst_x, dst_y, dst_width, dst_height, destination.width,
              destination.height))
    return -1;
  return libyuv::I420Scale(
      source.y + src_y * source.stride_y + src_x, source.stride_y,
      source.u + src_y / 2 * source.stride_u + src_x / 2, source.stride_u,
      source.v + src_y / 2 * source.stride_v + src_x / 2, source.stride_v,
      src_width, src_height,
      destination.y + dst_y * destination.stride_y + dst_x,
      destination.stride_y,
      destination.u + dst_y / 2 * destination.stride_u + dst_x / 2,
      destination.stride_u,
      destination.v + dst_y / 2 * destination.stride_v + dst_x / 2,
      destination.stride_v, dst_width, dst_height, libyuv::kFilterBox);
}

}  // namespace vv
