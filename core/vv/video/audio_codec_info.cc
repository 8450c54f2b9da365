#include "core/vv/video/audio_codec_info.h"

#include <algorithm>

namespace vv {

int AudioCodecInfo::ChoosePacketTime(int packet_time_ms) const {
  if (SupportsPacketTime(packet_time_ms))
    return packet_time_ms;
  for (auto it = packet_times.rbegin(); it != packet_times.rend(); ++it) {
    if (*it != 0 && packet_time_ms % *it == 0)
      return *it;
  }
  return 0;
}

bool AudioCodecInfo::SupportsPacketTime(int packet_time_ms) const {
  return std::find(packet_times.begin(), packet_times.end(), packet_time_ms) !=
         packet_times.end();
}

}  // namespace vv
