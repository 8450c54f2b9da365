// The library's numbering of video codecs. The numbers cross the library
// boundary unchanged.
#ifndef CORE_JRTC_API_VIDEO_CODEC_TYPE_H_
#define CORE_JRTC_API_VIDEO_CODEC_TYPE_H_

namespace jrtc {

enum VideoCodecType {
  kVideoCodecGeneric = 0,
  kVideoCodecVP8 = 1,
  kVideoCodecVP9 = 2,
  kVideoCodecH264 = 3,
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_CODEC_TYPE_H_
