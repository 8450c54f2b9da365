/*
 * Passes a frame through up to three optional steps, each reading what the step before it left in
 * `buffer`. The mirror steps write into newly created I420 buffers and leave their source's pixels
 * alone.
 */
#include "core/vv/video/external_frame_transform.h"

#include <libyuv/planar_functions.h>

namespace vv {

namespace {

// A left-right mirror (or, `upside_down`, a top-bottom flip) of `source`;
// null when libyuv refuses, and the caller keeps its buffer.
scoped_refptr<I420Buffer> MirroredExternalFrame(
    const scoped_refptr<VideoFrameBuffer>& source,
    bool upside_down) {
  scoped_refptr<I420Buffer> from = source->ToI420();
  if (!from)
    return nullptr;
  scoped_refptr<I420Buffer> to =
      I420Buffer::Create(from->Width(), from->Height());
  if (!to)
    return nullptr;
  // A negative height makes libyuv read the source from its last row up: with 480 rows, row 479
  // lands in row 0, which turns the plain copy into a flip.
  const int result =
      upside_down
          ? libyuv::I420Copy(from->DataY(), from->StrideY(), from->DataU(),
                             from->StrideU(), from->DataV(), from->StrideV(),
                             to->MutableDataY(), to->StrideY(),
                             to->MutableDataU(), to->StrideU(),
                             to->MutableDataV(), to->StrideV(), from->Width(),
                             -from->Height())
          : libyuv::I420Mirror(from->DataY(), from->StrideY(), from->DataU(),
                               from->StrideU(), from->DataV(), from->StrideV(),
                               to->MutableDataY(), to->StrideY(),
                               to->MutableDataU(), to->StrideU(),
                               to->MutableDataV(), to->StrideV(), from->Width(),
                               from->Height());
  return result == 0 ? to : nullptr;
}

}  // namespace

scoped_refptr<VideoFrameBuffer> TransformExternalFrame(
    scoped_refptr<VideoFrameBuffer> buffer,
    VideoRotation rotation,
    const VideoMirror& mirror) {
  if (rotation != kVideoRotation_0) {
    scoped_refptr<I420Buffer> turned = I420Buffer::Rotate(*buffer, rotation);
    if (!turned)
      return nullptr;
    buffer = turned;
  }
  // Works on the turned picture: 640x480 rotated by 90 is 480x640 here, so left and right swap
  // across 480 columns.
  if (mirror.horizontal) {
    if (scoped_refptr<I420Buffer> mirrored =
            MirroredExternalFrame(buffer, false))
      buffer = mirrored;
  }
  // Reads the mirrored buffer if that step succeeded; both steps together equal a 180-degree turn.
  if (mirror.vertical) {
    if (scoped_refptr<I420Buffer> flipped = MirroredExternalFrame(buffer, true))
      buffer = flipped;
  }
  return buffer;
}

}  // namespace vv
