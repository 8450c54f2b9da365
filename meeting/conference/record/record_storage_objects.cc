// Reading objects out of a record file that may still be filling. Each read
// takes only the block or object header it needs, then at most one payload,
// through the storage's read window.
#include "meeting/conference/record/record_storage.h"

#include <algorithm>
#include <climits>

namespace rec {

// Steps from one object block to the next. An offset of -1 starts behind the record header;
// another value must be the start of a block, whose length says where the walk goes on. When the
// next object is still arriving, the result is 0 with payload_length 0, and offset stays where the
// walk stopped. PeekObject can then ask about that place again, while another NextObject would
// first step over the block there.
int RecordStorage::NextObject(int64_t* offset,
                              uint32_t* payload_length,
                              bool* all_received) {
  if (!header_ready_)
    return -1;
  *payload_length = 0;
  *all_received = false;
  const int64_t length = GetLength();
  if (length < 0)
    return -1;
  int64_t next = kRecordHeaderSize;
  if (*offset != -1) {
    BlockHeader block;
    if (*offset < 0 || !ReadBlockHeader(*offset, &block))
      return -1;
    next = *offset + static_cast<int64_t>(kBlockHeaderSize) + block.body_length;
  }
  *offset = next;
  // The bound is kept signed: with fewer bytes than a block header it turns negative and the loop
  // is skipped, so no header is read past what has arrived.
  while (next <= length - static_cast<int64_t>(kBlockHeaderSize)) {
    BlockHeader block;
    if (!ReadBlockHeader(next, &block))
      return -1;
    const int64_t end =
        next + static_cast<int64_t>(kBlockHeaderSize) + block.body_length;
    if (block.type == kObjectBlock) {
      if (end <= length && block.body_length >= kObjectHeaderSize) {
        *payload_length = block.body_length - kObjectHeaderSize;
        return 0;
      }
      break;
    }
    // Blocks of other types are stepped over. The header size is part of each step, so even an
    // empty body moves the walk forward and the loop ends.
    next = end;
    *offset = next;
  }
  *all_received = received_ == full_size_;
  return 0;
}

// Tells whether the object at an offset has arrived whole, without touching its payload. 0 with
// payload_length 0 means ask again later, and type is then left as it was; -1 means the headers
// could not be read or decoded.
int RecordStorage::PeekObject(int64_t offset,
                              uint32_t* payload_length,
                              uint32_t* type) {
  if (!header_ready_ || offset < 0)
    return -1;
  *payload_length = 0;
  const int64_t length = GetLength();
  if (offset > length - static_cast<int64_t>(kBlockHeaderSize))
    return 0;
  BlockHeader block;
  if (!ReadBlockHeader(offset, &block))
    return -1;
  if (offset + static_cast<int64_t>(kBlockHeaderSize) + block.body_length >
      length) {
    return 0;
  }
  uint8_t bytes[kObjectHeaderSize];
  ObjectHeader object;
  if (block.body_length < kObjectHeaderSize ||
      !ReadAt(offset + kBlockHeaderSize, bytes, sizeof(bytes)) ||
      !DecodeObjectHeader(bytes, &object)) {
    return -1;
  }
  *type = object.object_type;
  *payload_length = block.body_length - kObjectHeaderSize;
  return 0;
}

// Checks the headers against each other and against the caller's buffer before it reads the
// payload. The results are set only after the last read has worked, so a failure leaves them as
// they were. kBadObject marks a block that was read but holds no usable object.
int RecordStorage::ReadObject(int64_t offset,
                              uint32_t* session_id,
                              uint32_t* object_type,
                              int64_t* time,
                              bool* key,
                              uint8_t* buffer,
                              size_t capacity) {
  if (!header_ready_ || offset < 0)
    return -1;
  const int64_t length = GetLength();
  if (offset > length - static_cast<int64_t>(kObjectBlockMinSize))
    return -1;
  uint8_t bytes[kObjectHeaderSize];
  ObjectHeader object;
  BlockHeader block;
  if (!ReadBlockHeader(offset, &block) ||
      !ReadAt(offset + kBlockHeaderSize, bytes, sizeof(bytes))) {
    return -1;
  }
  // A header that does not decode, or whose payload is not its block's,
  // names no object the reader could place.
  if (block.type != kObjectBlock || block.body_length < kObjectHeaderSize ||
      !DecodeObjectHeader(bytes, &object) ||
      object.payload_length != block.body_length - kObjectHeaderSize) {
    return kBadObject;
  }
  // A payload of 500 bytes with 400 left in the file gives -1 and not kBadObject, as does a buffer
  // that is too small.
  if (object.payload_length > capacity ||
      object.payload_length >
          length - offset - static_cast<int64_t>(kObjectBlockMinSize)) {
    return -1;
  }
  if (object.payload_length > 0 &&
      !ReadAt(offset + kObjectBlockMinSize, buffer, object.payload_length)) {
    return -1;
  }
  *session_id = object.session_id;
  *object_type = object.object_type;
  *time = object.time;
  *key = object.key_flag != 0;
  return 0;
}

// Takes as many whole blocks as one file read and the buffer allow, and returns the bytes they
// fill, so the next run starts at offset plus the result. With blocks ending at 300, 700 and 1200
// in a 1000-byte buffer it returns 700. 0 means that no whole block was there. Objects are
// appended to the list, with payload offsets counted from the start of buffer.
int64_t RecordStorage::ReadObjectRun(int64_t offset,
                                     uint8_t* buffer,
                                     size_t capacity,
                                     std::vector<RunObject>* objects) {
  if (!header_ready_ || !file_.IsValid() || offset < 0)
    return -1;
  const int64_t length = GetLength();
  if (length < 0)
    return -1;
  if (offset >= length)
    return 0;
  const int want = static_cast<int>(std::min<int64_t>(
      {length - offset, static_cast<int64_t>(capacity), INT_MAX}));
  if (want < static_cast<int>(kBlockHeaderSize))
    return 0;
  const int got = file_.Read(offset, reinterpret_cast<char*>(buffer), want);
  if (got < 0)
    return -1;
  const size_t size = static_cast<size_t>(got);
  size_t at = 0;
  while (size - at >= kBlockHeaderSize) {
    const BlockHeader block = DecodeBlockHeader(buffer + at);
    // Comparing with what is left, not adding to at, keeps a huge body_length from wrapping the
    // sum.
    if (block.body_length > size - at - kBlockHeaderSize)
      break;
    if (block.type == kObjectBlock) {
      ObjectHeader object;
      if (block.body_length < kObjectHeaderSize ||
          !DecodeObjectHeader(buffer + at + kBlockHeaderSize, &object) ||
          object.payload_length != block.body_length - kObjectHeaderSize) {
        // The run ends before a bad object, which its reader then meets
        // on its own.
        if (at == 0)
          return -1;
        break;
      }
      RunObject run;
      run.block_offset = offset + static_cast<int64_t>(at);
      run.session_id = object.session_id;
      run.object_type = object.object_type;
      run.time = object.time;
      run.key = object.key_flag != 0;
      run.payload_offset = at + kObjectBlockMinSize;
      run.payload_length = object.payload_length;
      objects->push_back(run);
    }
    at += kBlockHeaderSize + block.body_length;
  }
  return static_cast<int64_t>(at);
}

// Reads the object header alone, so offset must already be known to start an object block: neither
// the block type nor the payload length is looked at.
int RecordStorage::ReadObjectTime(int64_t offset, int64_t* time) {
  if (!header_ready_ || offset < 0)
    return -1;
  if (offset > GetLength() - static_cast<int64_t>(kObjectBlockMinSize))
    return -1;
  uint8_t bytes[kObjectHeaderSize];
  ObjectHeader object;
  if (!ReadAt(offset + kBlockHeaderSize, bytes, sizeof(bytes)) ||
      !DecodeObjectHeader(bytes, &object)) {
    return -1;
  }
  *time = object.time;
  return 0;
}

}  // namespace rec
