// The 16-bit one's-complement checksum (RFC 1071) used by the network
// protocol headers and the record files.
#ifndef CORE_JBASE_INTERNET_CHECKSUM_H_
#define CORE_JBASE_INTERNET_CHECKSUM_H_

#include <cstddef>
#include <cstdint>

namespace base {

// Sums `length` bytes at `data` as 16-bit words in the processor's byte order
// (little-endian here), a trailing odd byte as the low byte of a word, folds
// the carries back in and returns the complement. Stored in memory in the
// same byte order, the result makes the checksum of data plus checksum 0.
// Zero bytes give 0xFFFF. `data` may be null when `length` is 0.
uint16_t InternetChecksum(const void* data, size_t length);

}  // namespace base

#endif  // CORE_JBASE_INTERNET_CHECKSUM_H_
