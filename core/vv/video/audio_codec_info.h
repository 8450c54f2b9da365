// vv::AudioCodecInfo: one voice codec as the voice engine's codec module
// gives and takes it, with its packet-time choice.
#ifndef CORE_VV_VIDEO_AUDIO_CODEC_INFO_H_
#define CORE_VV_VIDEO_AUDIO_CODEC_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vv {

struct AudioCodecInfo {
  // The packet time itself when the codec accepts it; otherwise the last
  // listed packet time that divides it; otherwise 0.
  int ChoosePacketTime(int packet_time_ms) const;
  bool SupportsPacketTime(int packet_time_ms) const;

  int32_t value = 0;
  std::string name;
  // Passed through to the library; the program reads none of them.
  int32_t values[4] = {};
  // Milliseconds.
  int32_t base_packet_time = 0;
  // Milliseconds, in the library's order.
  std::vector<int32_t> packet_times;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_AUDIO_CODEC_INFO_H_
