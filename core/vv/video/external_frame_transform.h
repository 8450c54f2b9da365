// The turn and mirror the external capturers apply to each frame: first
// the rotation, then the left-right mirror, then the upside-down flip. A
// mirror step libyuv refuses is skipped for that frame.
#ifndef CORE_VV_VIDEO_EXTERNAL_FRAME_TRANSFORM_H_
#define CORE_VV_VIDEO_EXTERNAL_FRAME_TRANSFORM_H_

#include "base/ref_counted.h"
#include "core/vv/video/video_capture_interface.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

// `buffer` itself when nothing is asked; null when the rotation fails.
scoped_refptr<VideoFrameBuffer> TransformExternalFrame(
    scoped_refptr<VideoFrameBuffer> buffer,
    VideoRotation rotation,
    const VideoMirror& mirror);

}  // namespace vv

#endif  // CORE_VV_VIDEO_EXTERNAL_FRAME_TRANSFORM_H_
