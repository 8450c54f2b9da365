// vv::VideoCodec: an encoder configuration, also an entry of the video
// engine's codec list. The library interprets tag, option, flag and
// settings; the engine only passes them on.
#ifndef CORE_VV_VIDEO_VIDEO_CODEC_H_
#define CORE_VV_VIDEO_VIDEO_CODEC_H_

#include <cstdint>
#include <string>

namespace vv {

struct VideoCodec {
  VideoCodec();

  int32_t type = 0;
  // The library keeps at most 31 characters of it.
  std::string name;
  uint8_t tag = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t start_bitrate = 0;
  int32_t min_bitrate = 0;
  int32_t max_bitrate = 0;
  int32_t max_framerate = 0;
  int32_t qp_max = 0;
  int32_t option = 0;
  uint8_t flag = 1;
  // One 8-byte block, by default the 32-bit values 0 and 31.
  uint8_t settings[8] = {};
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_CODEC_H_
