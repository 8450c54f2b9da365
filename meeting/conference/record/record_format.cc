/*
 * Converts the record structures to and from their fixed byte layouts, and judges files and object
 * blocks by them. Where a structure carries a checksum, encoding stores it last and decoding
 * verifies it before reading a field. The file check and the block parser build on the decoders
 * and add the tests that a checksum cannot make. Apart from the lock probe's brief file lock,
 * nothing is kept between calls.
 */
#include "meeting/conference/record/record_format.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/jbase/byte_order.h"
#include "core/jbase/internet_checksum.h"
#include "core/kit/base/file.h"

namespace rec {
namespace {

using base::byte_order::LoadBigEndian;
using base::byte_order::StoreBigEndian;

// The checksum is summed and stored in the processor's byte order, which
// gives the same bytes as summing and storing big-endian.
void StoreChecksum(uint8_t* structure, size_t size) {
  // The sum covers its own two bytes, so they must be zero first; whatever the caller's buffer
  // held would otherwise enter the sum.
  structure[0] = 0;
  structure[1] = 0;
  const uint16_t sum = base::InternetChecksum(structure, size);
  std::memcpy(structure, &sum, sizeof(sum));
}

// Summing an intact structure together with its stored checksum gives 0, so the field needs no
// clearing and the input stays const.
bool ChecksumVerifies(const uint8_t* structure, size_t size) {
  return base::InternetChecksum(structure, size) == 0;
}

// A short read counts as failure, so callers never decode a partly filled buffer.
bool ReadFully(base::File& file, int64_t offset, void* out, int size) {
  return file.Read(offset, static_cast<char*>(out), size) == size;
}

}  // namespace

// |out| must hold 68 bytes: checksum at 0, version at 2, five 64-bit fields from 4 to 43, three
// reserved ones from 44 to 67.
void EncodeRecordHeader(const RecordHeader& header, uint8_t* out) {
  StoreBigEndian<uint16_t>(out + 2, header.version);
  StoreBigEndian<int64_t>(out + 4, header.start_time);
  StoreBigEndian<int64_t>(out + 12, header.last_time);
  StoreBigEndian<int64_t>(out + 20, header.time_index_offset);
  StoreBigEndian<int64_t>(out + 28, header.session_life_offset);
  StoreBigEndian<int64_t>(out + 36, header.no_key_offset);
  for (int i = 0; i < 3; ++i)
    StoreBigEndian<int64_t>(out + 44 + 8 * i, header.reserved[i]);
  // Comes last because it sums the fields stored above.
  StoreChecksum(out, kHeaderBodySize);
}

bool DecodeRecordHeader(const uint8_t* in, RecordHeader* header) {
  if (!ChecksumVerifies(in, kHeaderBodySize))
    return false;
  header->version = LoadBigEndian<uint16_t>(in + 2);
  header->start_time = LoadBigEndian<int64_t>(in + 4);
  header->last_time = LoadBigEndian<int64_t>(in + 12);
  header->time_index_offset = LoadBigEndian<int64_t>(in + 20);
  header->session_life_offset = LoadBigEndian<int64_t>(in + 28);
  header->no_key_offset = LoadBigEndian<int64_t>(in + 36);
  for (int i = 0; i < 3; ++i)
    header->reserved[i] = LoadBigEndian<int64_t>(in + 44 + 8 * i);
  return true;
}

void EncodeObjectHeader(const ObjectHeader& header, uint8_t* out) {
  StoreBigEndian<uint16_t>(out + 2, header.key_flag);
  StoreBigEndian<uint32_t>(out + 4, header.session_id);
  StoreBigEndian<uint32_t>(out + 8, header.object_type);
  StoreBigEndian<uint32_t>(out + 12, header.payload_length);
  StoreBigEndian<int64_t>(out + 16, header.time);
  StoreChecksum(out, kObjectHeaderSize);
}

bool DecodeObjectHeader(const uint8_t* in, ObjectHeader* header) {
  if (!ChecksumVerifies(in, kObjectHeaderSize))
    return false;
  header->key_flag = LoadBigEndian<uint16_t>(in + 2);
  header->session_id = LoadBigEndian<uint32_t>(in + 4);
  header->object_type = LoadBigEndian<uint32_t>(in + 8);
  header->payload_length = LoadBigEndian<uint32_t>(in + 12);
  header->time = LoadBigEndian<int64_t>(in + 16);
  return true;
}

// Block headers carry no checksum, so a decoded length is only a claim until it is checked against
// the bytes at hand.
void EncodeBlockHeader(const BlockHeader& header, uint8_t* out) {
  StoreBigEndian<uint32_t>(out, header.type);
  StoreBigEndian<int32_t>(out + 4, header.back_link);
  StoreBigEndian<uint32_t>(out + 8, header.body_length);
}

BlockHeader DecodeBlockHeader(const uint8_t* in) {
  BlockHeader header;
  header.type = LoadBigEndian<uint32_t>(in);
  header.back_link = LoadBigEndian<int32_t>(in + 4);
  header.body_length = LoadBigEndian<uint32_t>(in + 8);
  return header;
}

void EncodeIndexEntry(const RecordIndexObj& entry, uint8_t* out) {
  StoreBigEndian<int64_t>(out, entry.time);
  StoreBigEndian<int64_t>(out + 8, entry.offset);
  StoreBigEndian<int64_t>(out + 16, entry.key_offset);
}

RecordIndexObj DecodeIndexEntry(const uint8_t* in) {
  RecordIndexObj entry;
  entry.time = LoadBigEndian<int64_t>(in);
  entry.offset = LoadBigEndian<int64_t>(in + 8);
  entry.key_offset = LoadBigEndian<int64_t>(in + 16);
  return entry;
}

// Two 64-bit and two 32-bit fields fill 24 bytes, the same size as a time-index entry.
void EncodeNoKeyEntry(const NoKeySessionIndexObj& entry, uint8_t* out) {
  StoreBigEndian<int64_t>(out, entry.time);
  StoreBigEndian<int64_t>(out + 8, entry.offset);
  StoreBigEndian<uint32_t>(out + 16, entry.session_id);
  StoreBigEndian<uint32_t>(out + 20, entry.object_type);
}

NoKeySessionIndexObj DecodeNoKeyEntry(const uint8_t* in) {
  NoKeySessionIndexObj entry;
  entry.time = LoadBigEndian<int64_t>(in);
  entry.offset = LoadBigEndian<int64_t>(in + 8);
  entry.session_id = LoadBigEndian<uint32_t>(in + 16);
  entry.object_type = LoadBigEndian<uint32_t>(in + 20);
  return entry;
}

// |tables_missing| is written only on success, so a caller that ignores the result must set it
// beforehand.
bool CheckRecordFile(const base::FilePath& path, bool* tables_missing) {
  base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
  if (!file.IsValid())
    return false;
  // One byte beyond the 84-byte header is required, so a file that holds the header alone is
  // refused.
  if (file.GetLength() < kRecordHeaderSize + 1)
    return false;
  uint8_t start[kRecordHeaderSize];
  if (!ReadFully(file, 0, start, sizeof(start)))
    return false;
  if (std::memcmp(start, kRecordMagic, sizeof(kRecordMagic)) != 0)
    return false;
  // The block header follows the 4 magic bytes, which puts the header body at 4 + 12 = 16 and its
  // end at 84.
  const BlockHeader block = DecodeBlockHeader(start + 4);
  if (block.type != kHeaderBlock || block.body_length != kHeaderBodySize)
    return false;
  RecordHeader header;
  if (!DecodeRecordHeader(start + 16, &header) || header.version == 0)
    return false;
  *tables_missing = header.time_index_offset == 0;
  return true;
}

bool IsRecordBeingWritten(const base::FilePath& path) {
  int fd = -1;
  do {
    // O_NONBLOCK keeps the open from waiting if the path names a FIFO.
    fd = open(path.value().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return false;
  int locked = -1;
  do {
    // A shared lock fails only against an exclusive one, so two probes at once do not take each
    // other for a recorder.
    locked = flock(fd, LOCK_SH | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // Only a refused lock counts as held; a file that cannot be opened or locked for another reason
  // reports false.
  const bool held = locked != 0 && errno == EWOULDBLOCK;
  // Closing the descriptor also drops the shared lock if the probe got it.
  close(fd);
  return held;
}

bool ParseObjectBlock(const uint8_t* bytes,
                      size_t available,
                      ObjectBlockInfo* info,
                      uint32_t max_body) {
  // Below 12 + 24 = 36 bytes nothing is judged yet, not even the type.
  if (available < kObjectBlockMinSize) {
    info->total_size = 0;
    return true;
  }
  const BlockHeader block = DecodeBlockHeader(bytes);
  // Tested before completeness, so an impossible length is refused at once instead of making the
  // caller gather bytes for it.
  if (block.type != kObjectBlock || block.body_length < kObjectHeaderSize ||
      block.body_length > max_body) {
    return false;
  }
  // |available| is at least 12 here, so the subtraction cannot wrap.
  if (block.body_length > available - kBlockHeaderSize) {
    // For example, a body of 124 with 100 bytes available exceeds 100 - 12 = 88, so the caller
    // must come back with at least 136.
    info->total_size = 0;
    return true;
  }
  ObjectHeader header;
  if (!DecodeObjectHeader(bytes + kBlockHeaderSize, &header))
    return false;
  // The body is known to be at least 24, so this cannot wrap; a body of 124 must declare a payload
  // of 100.
  if (header.payload_length != block.body_length - kObjectHeaderSize)
    return false;
  // The object's fields are filled only for a complete, valid block; an incomplete one sets just
  // the total size, and a failure leaves |info| untouched.
  info->session_id = header.session_id;
  info->object_type = header.object_type;
  info->time = header.time;
  info->key = header.key_flag != 0;
  info->payload_length = header.payload_length;
  // This is the step to the next block, 136 in the example, and at least 36, so it never reads as
  // the 0 that asks for more bytes.
  info->total_size = kBlockHeaderSize + block.body_length;
  return true;
}

}  // namespace rec
