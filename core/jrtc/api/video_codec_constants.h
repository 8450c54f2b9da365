// Result codes of the encoders and decoders.
#ifndef CORE_JRTC_API_VIDEO_CODEC_CONSTANTS_H_
#define CORE_JRTC_API_VIDEO_CODEC_CONSTANTS_H_

namespace jrtc {

inline constexpr int kVideoCodecOk = 0;
inline constexpr int kVideoCodecError = -1;
inline constexpr int kVideoCodecErrParameter = -4;
inline constexpr int kVideoCodecUninitialized = -7;

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_CODEC_CONSTANTS_H_
