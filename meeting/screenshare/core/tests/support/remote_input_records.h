// Test helper: remote-control records as a viewer writes them.
#ifndef MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_REMOTE_INPUT_RECORDS_H_
#define MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_REMOTE_INPUT_RECORDS_H_

#include <cstdint>
#include <vector>

#include "meeting/screenshare/core/remote_input.h"

namespace ss {
namespace test {

// 30 bytes: kind, two unused words, code, x, y, data; the rest `fill`.
inline std::vector<uint8_t> InputRecord(uint16_t kind,
                                        uint16_t code,
                                        uint16_t x,
                                        uint16_t y,
                                        int16_t data,
                                        uint8_t fill = 0) {
  std::vector<uint8_t> record(kRemoteInputRecordSize, fill);
  const uint16_t values[] = {
      kind, 0, 0, code, x, y, static_cast<uint16_t>(data)};
  for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) {
    record[2 * i] = static_cast<uint8_t>(values[i] >> 8);
    record[2 * i + 1] = static_cast<uint8_t>(values[i]);
  }
  return record;
}

inline std::vector<uint8_t> MouseRecord(uint16_t code,
                                        int x,
                                        int y,
                                        int16_t data = 0) {
  return InputRecord(kRemoteInputMouse, code, static_cast<uint16_t>(x),
                     static_cast<uint16_t>(y), data, 0xEE);
}

// The virtual key at offset 8; byte 9, which is not read, holds 0x5A.
inline std::vector<uint8_t> KeyRecord(uint16_t code, uint8_t virtual_key) {
  return InputRecord(kRemoteInputKeyboard, code,
                     static_cast<uint16_t>((virtual_key << 8) | 0x5A), 0, 0,
                     0xEE);
}

}  // namespace test
}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_REMOTE_INPUT_RECORDS_H_
