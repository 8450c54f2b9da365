// What the H.264 and VP8 encoders share: the check of their settings and the
// making of the encoded image they report.
#ifndef CORE_JRTC_CODECS_ENCODER_COMMON_H_
#define CORE_JRTC_CODECS_ENCODER_COMMON_H_

#include <cstddef>
#include <cstdint>

#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

// True when `codec` is of `type` with a usable size, frame rate and start
// rate.
bool ValidEncoderSettings(const VideoCodec& codec, int type);

// An encoded image of `type` holding a copy of the bytes, timed like
// `frame`.
EncodedImage MakeEncodedImage(int type,
                              const uint8_t* data,
                              size_t size,
                              bool key_frame,
                              int width,
                              int height,
                              const VideoFrame& frame);

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_ENCODER_COMMON_H_
