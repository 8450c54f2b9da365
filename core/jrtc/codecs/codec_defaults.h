// The codecs this library offers and their default settings, shared by the
// encoder and decoder factories and the video engine's codec list.
#ifndef CORE_JRTC_CODECS_CODEC_DEFAULTS_H_
#define CORE_JRTC_CODECS_CODEC_DEFAULTS_H_

#include <vector>

#include "core/jrtc/api/records.h"

namespace jrtc {

// RTP payload types of the offered codecs.
inline constexpr int kPayloadTypeVp8 = 96;
inline constexpr int kPayloadTypeH264 = 102;
inline constexpr int kPayloadTypeH264High = 122;

// Fills `codec` with the defaults of `codec_type` (constrained baseline for
// H.264); false for types the library has no codec for.
bool DefaultCodecSettings(int codec_type, VideoCodec* codec);

// The codec list in order of preference: H.264 constrained baseline, H.264
// high, VP8.
std::vector<VideoCodec> SupportedVideoCodecs();

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_CODEC_DEFAULTS_H_
