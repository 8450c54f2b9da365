#include "core/jbase/internet_checksum.h"

#include <cstring>

namespace base {

uint16_t InternetChecksum(const void* data, size_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // A 64-bit sum cannot carry out for any buffer that fits in memory, so the
  // fold below stays exact however long the input is (a 32-bit sum would wrap
  // after 128 KiB and give a wrong result).
  uint64_t sum = 0;
  size_t i = 0;
  for (; i + 1 < length; i += 2) {
    uint16_t word;
    std::memcpy(&word, bytes + i, sizeof(word));  // any alignment
    sum += word;
  }
  if (i < length)
    sum += bytes[i];
  while (sum >> 16)
    sum = (sum >> 16) + (sum & 0xFFFF);
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

}  // namespace base
