#include "core/vv/video/video_codec.h"

#include <cstring>

namespace vv {

VideoCodec::VideoCodec() {
  const int32_t block[2] = {0, 31};
  std::memcpy(settings, block, sizeof(settings));
}

}  // namespace vv
