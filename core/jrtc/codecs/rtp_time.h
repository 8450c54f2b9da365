// Conversion of capture times to the 90 kHz media clock of video RTP.
#ifndef CORE_JRTC_CODECS_RTP_TIME_H_
#define CORE_JRTC_CODECS_RTP_TIME_H_

#include <cstdint>

namespace jrtc {

// Rounded to the nearest tick; wraps modulo 2^32 as RTP timestamps do.
inline uint32_t RtpTimestampFromUs(int64_t time_us) {
  return static_cast<uint32_t>((time_us * 9 + 50) / 100);
}

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_RTP_TIME_H_
