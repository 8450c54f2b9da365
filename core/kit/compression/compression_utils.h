// gzip (RFC 1952) compression and decompression of whole buffers.
#ifndef COMPRESSION_COMPRESSION_UTILS_H_
#define COMPRESSION_COMPRESSION_UTILS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

namespace compression {

// Compresses `input` into one gzip member: default level, 15-bit window,
// memory level 8, default strategy, and an empty header (no name, comment or
// extra field, time 0). `output` is replaced on success.
bool GzipCompress(std::string_view input, std::string* output);

// Inflates one gzip member that must make up all of `input` (trailing bytes
// fail) and whose CRC and length check out. Fails, leaving `output` alone,
// for truncated or corrupt data and when more than `max_output_size` bytes
// would come out. Memory use follows what is actually produced, never the
// size the trailer claims. `inflated_size`, when given, gets the number of
// bytes inflation produced, also when it failed.
bool GzipUncompress(std::string_view input,
                    std::string* output,
                    size_t max_output_size,
                    size_t* inflated_size = nullptr);

// Inflates one gzip member that must make up all of `input` into
// out[0..capacity), for a caller that sized the output from the trailer
// (GetUncompressedSize) after checking it against its own limit: nothing
// grows, and a member that would not end within `capacity` bytes fails as a
// corrupt or truncated one does. `inflated_size`, when given, gets the bytes
// written, also when it failed.
bool GzipUncompressInto(std::string_view input,
                        uint8_t* out,
                        size_t capacity,
                        size_t* inflated_size = nullptr);

// The uncompressed size a gzip member's trailer claims (ISIZE, the size
// modulo 2^32, little-endian in the last four bytes); 0 when `input` is
// shorter than four bytes. Unverified: use it as a hint or a limit only.
uint32_t GetUncompressedSize(std::string_view compressed_data);

}  // namespace compression

#endif  // COMPRESSION_COMPRESSION_UTILS_H_
