/*
 * Measures an archive by finding its end record from the back, walking the central directory it
 * points to and following each entry to its local header and data. Stored data counts at its
 * recorded size, while deflated data is run through zlib and the output discarded. Offsets and
 * lengths come from the archive itself, so each is checked against the buffer before it is used.
 */
#include "core/jpdf/zip_inflated_size.h"

#include <zlib.h>

#include <vector>

namespace jpdf {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kEntrySize = 46;
constexpr size_t kLocalSize = 30;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened before shifting, since 0x80 << 24 would overflow a signed int.
uint32_t U32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}

// The bytes `data` inflate to, counted up to `limit` (limit + 1 or more
// when they inflate further); -1 when they are no deflate stream.
int64_t InflatedSize(const unsigned char* data, size_t size, uint64_t limit) {
  z_stream stream{};
  // Negative window bits select raw deflate, as ZIP entries carry no zlib header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return -1;
  std::vector<unsigned char> scratch(64 * 1024);
  stream.next_in = const_cast<unsigned char*>(data);
  int64_t total = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    // zlib counts in 32 bits: the input is handed over in slices.
    if (stream.avail_in == 0) {
      const size_t left = size - static_cast<size_t>(stream.next_in - data);
      if (left == 0)
        break;
      stream.avail_in = static_cast<uInt>(left < (1u << 30) ? left : 1u << 30);
    }
    stream.next_out = scratch.data();
    stream.avail_out = static_cast<uInt>(scratch.size());
    result = inflate(&stream, Z_NO_FLUSH);
    total += static_cast<int64_t>(scratch.size() - stream.avail_out);
    // Checked after each 64 KiB block, so the count passes `limit` by at most one block.
    if (static_cast<uint64_t>(total) > limit)
      break;
  }
  inflateEnd(&stream);
  if (static_cast<uint64_t>(total) > limit)
    return total;
  return result == Z_STREAM_END ? total : -1;
}

}  // namespace

bool ZipEntriesInflateWithin(const char* bytes,
                             size_t size,
                             uint64_t max_entry,
                             uint64_t max_total) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  if (!data || size < kEndSize)
    return false;
  // The end record, followed by a comment of up to 65535 bytes.
  size_t end = size - kEndSize + 1;
  // For 100000 bytes the search goes back no further than 100000 - 22 - 65535 = 34443.
  const size_t lowest = size > kEndSize + 0xFFFF ? size - kEndSize - 0xFFFF : 0;
  do {
    --end;
  } while (end > lowest && U32(data + end) != kEndSignature);
  if (U32(data + end) != kEndSignature)
    return false;
  const uint16_t entries = U16(data + end + 10);
  const uint32_t directory = U32(data + end + 16);
  // The all-ones values mark ZIP64. Keeping `directory` within `end` lets `end - at` below start
  // without wrapping.
  if (entries == 0xFFFF || directory == 0xFFFFFFFFu || directory > end)
    return false;
  uint64_t total = 0;
  size_t at = directory;
  for (uint16_t i = 0; i < entries; ++i) {
    if (end - at < kEntrySize || U32(data + at) != kEntrySignature)
      return false;
    const unsigned char* entry = data + at;
    const uint16_t method = U16(entry + 10);
    const uint32_t compressed = U32(entry + 20);
    const size_t entry_size = kEntrySize + size_t{U16(entry + 28)} +
                              U16(entry + 30) + U16(entry + 32);
    const size_t local = U32(entry + 42);
    if (entry_size > end - at || local > size - kLocalSize ||
        U32(data + local) != kLocalSignature) {
      return false;
    }
    // The local header has its own name and extra lengths, which may differ from the directory's.
    const size_t start =
        local + kLocalSize + U16(data + local + 26) + U16(data + local + 28);
    if (start > size)
      return false;
    // `total` never exceeds `max_total`, so this cannot wrap. With limits of 64 and 256 MiB and
    // 200 MiB used, the room is 56 MiB.
    const uint64_t room =
        max_total - total < max_entry ? max_total - total : max_entry;
    int64_t inflated = -1;
    if (method == kStored && compressed != 0xFFFFFFFFu &&
        compressed <= size - start) {
      inflated = compressed;
    } else if (method == kDeflated) {
      // A deflate stream marks its own end, so the rest of the archive is offered and `compressed`
      // is not relied on.
      inflated = InflatedSize(data + start, size - start, room);
    }
    if (inflated < 0 || static_cast<uint64_t>(inflated) > room)
      return false;
    total += static_cast<uint64_t>(inflated);
    at += entry_size;
  }
  return true;
}

}  // namespace jpdf
