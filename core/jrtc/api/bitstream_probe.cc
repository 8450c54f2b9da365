#include "core/jrtc/api/bitstream_probe.h"

namespace jrtc {

namespace {
constexpr uint8_t kH264NalIdr = 5;
}

size_t AnnexBStartCodeLength(const uint8_t* data, size_t size) {
  if (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 1)
    return 4;
  if (size >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1)
    return 3;
  return 0;
}

bool H264AnnexBHasIdr(const uint8_t* data, size_t size) {
  // Every NAL header follows a 00 00 01 sequence.
  for (size_t i = 0; i + 3 < size; ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
      if ((data[i + 3] & 0x1f) == kH264NalIdr)
        return true;
      i += 2;
    }
  }
  return false;
}

bool IsVp8KeyFrame(const uint8_t* data, size_t size) {
  // Frame tag bit 0 is 0 for key frames; the start code 9d 01 2a follows the
  // three tag bytes.
  return size >= 10 && (data[0] & 0x01) == 0 && data[3] == 0x9d &&
         data[4] == 0x01 && data[5] == 0x2a;
}

}  // namespace jrtc
