#include "core/jbase/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace base {
namespace {

// Chunk by which ReadString fills a string when the stream cannot tell how
// many bytes remain, so that a lying length never allocates ahead of data.
constexpr size_t kStringChunk = 64 * 1024;

// Bytes that follow a prefix's first byte; -1 for an invalid first byte.
int PrefixTail(uint8_t b0) {
  if (b0 < 0x80)
    return 0;
  if (b0 <= 0xBF)
    return 1;
  if (b0 <= 0xDF)
    return 2;
  if (b0 <= 0xEF)
    return 3;
  if (b0 == 0xF0)
    return 4;
  return -1;
}

}  // namespace

// Keeps a narrowed capacity only while a framed object reads itself, also
// when its Read throws.
class ByteStream::Narrowing {
 public:
  Narrowing(ByteStream& stream, uint32_t narrowed)
      : stream_(stream), saved_(stream.capacity_) {
    ++stream_.narrowing_;
    stream_.set_capacity(narrowed);
  }
  ~Narrowing() {
    stream_.set_capacity(saved_);
    --stream_.narrowing_;
  }

 private:
  ByteStream& stream_;
  const uint32_t saved_;
};

ByteStream::ByteStream() = default;

ByteStream::ByteStream(void* data, size_t n, bool read_only) {
  // Without a block there is nothing to read or write.
  const uint32_t bytes = data ? static_cast<uint32_t>(n) : 0;
  set_storage(static_cast<uint8_t*>(data));
  set_capacity(bytes);
  set_size(bytes);
  set_read_only(read_only);
}

ByteStream::ByteStream(const void* data, size_t n)
    : ByteStream(const_cast<void*>(data), n, true) {}

ByteStream::~ByteStream() = default;

StreamState ByteStream::GetState() const {
  return SS_OPEN;
}

StreamResult ByteStream::Read(void* dst, size_t n, size_t* read, int*) {
  const uint32_t pos = position();
  if (pos >= size_)
    return SR_EOS;
  size_t count = std::min<size_t>(n, size_ - pos);
  if (count)
    std::memcpy(dst, cursor_, count);
  cursor_ += count;
  if (read)
    *read = count;
  return SR_SUCCESS;
}

StreamResult ByteStream::Write(const void* data,
                               size_t n,
                               size_t* written,
                               int*) {
  if (read_only() && data)
    return SR_ERROR;
  const uint32_t pos = position();
  if (pos >= capacity_)
    return SR_EOS;
  size_t count = std::min<size_t>(n, capacity_ - pos);
  // A read-only block may be constant memory: never touch it.
  PutBytes(data, count, !read_only());
  if (written)
    *written = count;
  return SR_SUCCESS;
}

void ByteStream::PutBytes(const void* data, size_t count, bool zero_fill) {
  if (data) {
    if (count)
      std::memcpy(cursor_, data, count);
  } else if (zero_fill) {
    // Bytes inside the data keep their contents; those past it would
    // otherwise carry whatever the storage held before.
    const uint32_t pos = position();
    uint64_t end = uint64_t{pos} + count;
    if (end > size_) {
      uint32_t from = std::max(pos, size_);
      std::memset(buffer_ + from, 0, end - from);
    }
  }
  cursor_ += count;
  CommitSize();
}

void ByteStream::Close() {}

bool ByteStream::SetPosition(size_t pos) {
  CommitSize();
  if (pos > size_) {
    throw new Exception("SetPosition", "BufferOverError pos=%d, length=%d",
                        static_cast<int>(pos), static_cast<int>(size_));
  }
  set_position(static_cast<uint32_t>(pos));
  return true;
}

bool ByteStream::GetPosition(size_t* pos) const {
  if (pos)
    *pos = position();
  return true;
}

bool ByteStream::GetSize(size_t* n) const {
  if (n)
    *n = size();
  return true;
}

bool ByteStream::GetAvailable(size_t* n) const {
  if (n)
    *n = position() < size_ ? size_ - position() : 0;
  return true;
}

bool ByteStream::ReserveSize(size_t n) {
  return capacity_ >= n;
}

void ByteStream::ReadBytesSlow(void* dst, size_t n) {
  if (ReadAll(dst, n, nullptr, nullptr) != SR_SUCCESS)
    throw new Exception("ReadBytes", "ReadBufferError");
}

void ByteStream::WriteBytesSlow(const void* src, size_t n) {
  if (WriteAll(src, n, nullptr, nullptr) != SR_SUCCESS)
    throw new Exception("WriteBytes", "WriteBufferError");
}

uint32_t ByteStream::ReadLength() {
  if (CanReadDirect(1)) {
    const uint8_t* p = cursor_;
    const int tail = PrefixTail(p[0]);
    if (tail >= 0 && CanReadDirect(1 + tail)) {
      cursor_ += 1 + tail;
      return ReadLengthAt(p, 0);
    }
  }
  uint8_t bytes[5];
  ReadBytes(bytes, 1);
  const int tail = PrefixTail(bytes[0]);
  if (tail < 0)
    throw new Exception("ReadBufferError", "ReadLength");
  ReadBytes(bytes + 1, static_cast<size_t>(tail));
  return ReadLengthAt(bytes, 0);
}

size_t ByteStream::WriteLength(uint32_t value) {
  if (CanWriteDirect(5)) {
    const size_t n = WriteLengthAt(cursor_, 0, value);
    cursor_ += n;
    return n;
  }
  uint8_t bytes[5];
  size_t n = WriteLengthAt(bytes, 0, value);
  WriteBytes(bytes, n);
  return n;
}

size_t ByteStream::ReadString(std::string& out, bool fixed_length) {
  const uint32_t length = fixed_length ? ReadUInt32() : ReadLength();
  // The answer is length + 1 (the bytes and the length field as one count),
  // which a length of 0xFFFFFFFF cannot give in 32 bits.
  if (length == 0xFFFFFFFF)
    throw new Exception("ReadBytes", "ReadBufferError");
  if (CanReadDirect(length)) {
    out.assign(reinterpret_cast<const char*>(cursor_), length);
    cursor_ += length;
    return size_t{length} + 1;
  }
  size_t available = 0;
  const bool known = GetAvailable(&available);
  if (known && length > available)
    throw new Exception("ReadBytes", "ReadBufferError");
  std::string text;
  if (known) {
    text.resize(length);
    ReadBytes(text.data(), length);
  } else {
    size_t done = 0;
    while (done < length) {
      size_t chunk = std::min<size_t>(length - done, kStringChunk);
      text.resize(done + chunk);
      ReadBytes(text.data() + done, chunk);
      done += chunk;
    }
  }
  out.swap(text);
  return size_t{length} + 1;
}

void ByteStream::WriteString(const std::string& s, bool fixed_length) {
  if (s.size() > 0xFFFFFFFF)
    throw new Exception("WriteBytes", "WriteBufferError");
  const uint32_t length = static_cast<uint32_t>(s.size());
  if (fixed_length)
    WriteUInt32(length);
  else
    WriteLength(length);
  WriteBytes(s.data(), s.size());
}

void ByteStream::WriteBools(bool b0,
                            bool b1,
                            bool b2,
                            bool b3,
                            bool b4,
                            bool b5,
                            bool b6,
                            bool b7) {
  const bool bits[] = {b0, b1, b2, b3, b4, b5, b6, b7};
  uint8_t byte = 0;
  for (int i = 0; i < 8; ++i) {
    if (bits[i])
      byte |= static_cast<uint8_t>(1u << i);
  }
  WriteUInt8(byte);
}

ByteStream& ByteStream::operator>>(StreamObject& object) {
  object.Read(*this);
  return *this;
}

ByteStream& ByteStream::operator<<(const StreamObject& object) {
  object.Write(*this);
  return *this;
}

ByteStream& ByteStream::ReadFramedObject(StreamObject& object) {
  const size_t start = Tell();
  const uint32_t length = ReadUInt32();
  // A frame counts its own 4 bytes; a shorter one would move the stream back
  // to (or before) this frame and make a reading loop spin on it.
  if (length < 4) {
    throw new Exception("ReadFramedObject", "BufferOverError length=%d",
                        static_cast<int>(length));
  }
  // A frame that claims more than the stream holds is refused before the
  // object reads and before a growable stream would be extended to its end.
  size_t available = 0;
  if (GetAvailable(&available) && length - 4 > available)
    throw new Exception("ReadBytes", "ReadBufferError");
  const uint64_t end = uint64_t{start} + length;
  {
    // Only ever narrows: a skip inside the object may not pass the record,
    // nor the storage.
    Narrowing narrowed(
        *this, static_cast<uint32_t>(std::min<uint64_t>(end, capacity_)));
    object.Read(*this);
  }
  Seek(static_cast<size_t>(end));
  return *this;
}

ByteStream& ByteStream::WriteFramedObject(const StreamObject& object) {
  const size_t start = Tell();
  Skip(4);
  object.Write(*this);
  const size_t end = Tell();
  Seek(start);
  WriteUInt32(static_cast<uint32_t>(end - start));
  Seek(end);
  return *this;
}

void ByteStream::Skip(size_t n) {
  size_t cur = 0;
  GetPosition(&cur);
  const uint64_t target = uint64_t{cur} + n;
  if (n == 0) {
    SetPosition(static_cast<size_t>(target));
    return;
  }
  if (WriteAll(nullptr, n, nullptr, nullptr) != SR_SUCCESS) {
    throw new Exception("Skip", "BufferOverError newpos=%d, oldpos=%d",
                        static_cast<int>(target), static_cast<int>(cur));
  }
}

size_t ByteStream::Seek(size_t pos) {
  size_t cur = 0;
  GetPosition(&cur);
  if (pos == cur)
    return cur;
  if (pos < cur) {
    SetPosition(pos);
  } else if (WriteAll(nullptr, pos - cur, nullptr, nullptr) != SR_SUCCESS) {
    throw new Exception("Seek", "BufferOverError newpos=%d, oldpos=%d",
                        static_cast<int>(pos), static_cast<int>(cur));
  }
  return cur;
}

size_t ByteStream::Tell() const {
  size_t pos = 0;
  return GetPosition(&pos) ? pos : kNoPosition;
}

size_t ByteStream::GetRemainingCapacity() const {
  const uint32_t pos = position();
  return pos < capacity_ ? capacity_ - pos : 0;
}

uint32_t ByteStream::ReadLengthAt(const void* buf, size_t offset) {
  const uint8_t* p = static_cast<const uint8_t*>(buf) + offset;
  const uint32_t b0 = p[0];
  if (b0 < 0x80)
    return b0;
  if (b0 <= 0xBF)
    return (b0 & 0x3F) << 8 | p[1];
  if (b0 <= 0xDF)
    return (b0 & 0x1F) << 16 | uint32_t{p[1]} << 8 | p[2];
  if (b0 <= 0xEF) {
    return (b0 & 0x0F) << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
           p[3];
  }
  if (b0 == 0xF0) {
    return uint32_t{p[1]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 8 |
           p[4];
  }
  return 0;
}

size_t ByteStream::WriteLengthAt(void* buf, size_t offset, uint32_t value) {
  uint8_t* p = static_cast<uint8_t*>(buf) + offset;
  if (value <= 0x7F) {
    p[0] = static_cast<uint8_t>(value);
    return 1;
  }
  if (value <= 0x3FFF) {
    p[0] = static_cast<uint8_t>(0x80 | value >> 8);
    p[1] = static_cast<uint8_t>(value);
    return 2;
  }
  if (value <= 0x1FFFFF) {
    p[0] = static_cast<uint8_t>(0xC0 | value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
    return 3;
  }
  if (value <= 0x0FFFFFFF) {
    p[0] = static_cast<uint8_t>(0xE0 | value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
    return 4;
  }
  p[0] = 0xF0;
  byte_order::StoreBigEndian<uint32_t>(p + 1, value);
  return 5;
}

void ByteStream::ReadObjectAt(const void* buf,
                              size_t offset,
                              StreamObject& object) {
  ByteStream stream(static_cast<const uint8_t*>(buf) + offset, kUnboundedSize);
  object.Read(stream);
}

size_t ByteStream::WriteObjectAt(void* buf,
                                 size_t offset,
                                 const StreamObject& object) {
  ByteStream stream(static_cast<uint8_t*>(buf) + offset, kUnboundedSize, false);
  object.Write(stream);
  return stream.position();
}

size_t ByteStream::LengthPrefixSize(uint32_t value) {
  if (value <= 0x7F)
    return 1;
  if (value <= 0x3FFF)
    return 2;
  if (value <= 0x1FFFFF)
    return 3;
  if (value <= 0x0FFFFFFF)
    return 4;
  return 5;
}

size_t ByteStream::EncodedStringSize(const std::string& s, bool fixed_length) {
  // Counts what WriteString emits: every byte, embedded zero bytes included.
  const uint32_t length = static_cast<uint32_t>(s.size());
  return length + (fixed_length ? 4 : LengthPrefixSize(length));
}

}  // namespace base
