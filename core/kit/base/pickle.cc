#include "base/pickle.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "base/logging.h"

namespace base {

namespace {

constexpr size_t kCapacityReadOnly = std::numeric_limits<size_t>::max();

constexpr size_t AlignInt(size_t i, size_t alignment) {
  return i + (alignment - (i % alignment)) % alignment;
}

uint32_t ReadPayloadSize(const void* header) {
  uint32_t size;
  memcpy(&size, header, sizeof(size));
  return size;
}

}  // namespace

const size_t Pickle::kPayloadUnit = 64;

// ---- PickleIterator ----

PickleIterator::PickleIterator(const Pickle& pickle)
    : payload_(pickle.payload()),
      read_index_(0),
      end_index_(pickle.payload_size()) {}

template <typename Type>
inline bool PickleIterator::ReadBuiltinType(Type* result) {
  const char* read_from = GetReadPointerAndAdvance(sizeof(Type));
  if (!read_from)
    return false;
  // The buffer may be unaligned for Type (a view of received bytes).
  memcpy(result, read_from, sizeof(*result));
  return true;
}

inline void PickleIterator::Advance(size_t size) {
  size_t aligned_size = AlignInt(size, sizeof(uint32_t));
  if (end_index_ - read_index_ < aligned_size)
    read_index_ = end_index_;
  else
    read_index_ += aligned_size;
}

inline const char* PickleIterator::GetReadPointerAndAdvance(size_t num_bytes) {
  if (num_bytes > end_index_ - read_index_) {
    read_index_ = end_index_;
    return nullptr;
  }
  const char* current_read_ptr = payload_ + read_index_;
  Advance(num_bytes);
  return current_read_ptr;
}

inline const char* PickleIterator::GetReadPointerAndAdvance(int num_bytes) {
  if (num_bytes < 0) {
    read_index_ = end_index_;
    return nullptr;
  }
  return GetReadPointerAndAdvance(static_cast<size_t>(num_bytes));
}

inline const char* PickleIterator::GetReadPointerAndAdvance(
    int num_elements,
    size_t size_element) {
  if (num_elements < 0 ||
      static_cast<size_t>(num_elements) >
          std::numeric_limits<size_t>::max() / size_element) {
    read_index_ = end_index_;
    return nullptr;
  }
  return GetReadPointerAndAdvance(static_cast<size_t>(num_elements) *
                                  size_element);
}

bool PickleIterator::ReadBool(bool* result) {
  int value;
  if (!ReadBuiltinType(&value))
    return false;
  *result = value != 0;
  return true;
}

bool PickleIterator::ReadInt(int* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadLong(long* result) {
  int64_t big;
  if (!ReadBuiltinType(&big))
    return false;
  if (big < std::numeric_limits<long>::min() ||
      big > std::numeric_limits<long>::max())
    return false;
  *result = static_cast<long>(big);
  return true;
}

bool PickleIterator::ReadUInt16(uint16_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadUInt32(uint32_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadInt64(int64_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadUInt64(uint64_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadFloat(float* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadDouble(double* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadString(std::string* result) {
  StringPiece piece;
  if (!ReadStringPiece(&piece))
    return false;
  result->assign(piece.data(), piece.size());
  return true;
}

bool PickleIterator::ReadStringPiece(StringPiece* result) {
  int len;
  if (!ReadInt(&len))
    return false;
  const char* read_from = GetReadPointerAndAdvance(len);
  if (!read_from)
    return false;
  *result = StringPiece(read_from, static_cast<size_t>(len));
  return true;
}

bool PickleIterator::ReadString16(string16* result) {
  int len;
  if (!ReadInt(&len))
    return false;
  const char* read_from = GetReadPointerAndAdvance(len, sizeof(char16));
  if (!read_from)
    return false;
  result->resize(static_cast<size_t>(len));
  memcpy(result->data(), read_from, static_cast<size_t>(len) * sizeof(char16));
  return true;
}

bool PickleIterator::ReadStringPiece16(StringPiece16* result) {
  int len;
  if (!ReadInt(&len))
    return false;
  const char* read_from = GetReadPointerAndAdvance(len, sizeof(char16));
  if (!read_from)
    return false;
  // A view needs char16 alignment; the payload is 4-byte aligned unless the
  // pickle is a view of unaligned bytes.
  if (reinterpret_cast<uintptr_t>(read_from) % alignof(char16) != 0)
    return false;
  *result = StringPiece16(reinterpret_cast<const char16*>(read_from),
                          static_cast<size_t>(len));
  return true;
}

bool PickleIterator::ReadData(const char** data, int* length) {
  *length = 0;
  *data = nullptr;
  if (!ReadInt(length))
    return false;
  return ReadBytes(data, *length);
}

bool PickleIterator::ReadBytes(const char** data, int length) {
  const char* read_from = GetReadPointerAndAdvance(length);
  if (!read_from)
    return false;
  *data = read_from;
  return true;
}

// ---- Pickle ----

Pickle::Pickle()
    : header_(nullptr),
      header_size_(sizeof(Header)),
      capacity_after_header_(0),
      write_offset_(0) {
  Resize(kPayloadUnit);
  header_->payload_size = 0;
}

Pickle::Pickle(int header_size)
    : header_(nullptr),
      header_size_(
          AlignInt(static_cast<size_t>(header_size), sizeof(uint32_t))),
      capacity_after_header_(0),
      write_offset_(0) {
  CHECK_GE(static_cast<size_t>(header_size), sizeof(Header));
  CHECK_LE(header_size, static_cast<int>(kPayloadUnit));
  Resize(kPayloadUnit);
  memset(header_, 0, header_size_);
}

Pickle::Pickle(const char* data, size_t data_len)
    : header_(reinterpret_cast<Header*>(const_cast<char*>(data))),
      header_size_(0),
      capacity_after_header_(kCapacityReadOnly),
      write_offset_(0) {
  if (data && data_len >= sizeof(Header)) {
    uint32_t payload = ReadPayloadSize(data);
    if (payload <= data_len - sizeof(Header))
      header_size_ = data_len - payload;
  }
  if (header_size_ != AlignInt(header_size_, sizeof(uint32_t)))
    header_size_ = 0;
  // A header the payload size cannot account for: nothing to read.
  if (!header_size_)
    header_ = nullptr;
}

Pickle::Pickle(const Pickle& other)
    : header_(nullptr),
      header_size_(other.header_size_ ? other.header_size_ : sizeof(Header)),
      capacity_after_header_(0),
      write_offset_(other.payload_size()) {
  Resize(other.payload_size());
  if (other.header_)
    memcpy(header_, other.header_, header_size_ + other.payload_size());
  else
    memset(header_, 0, header_size_);
}

Pickle::~Pickle() {
  if (!read_only())
    free(header_);
}

Pickle& Pickle::operator=(const Pickle& other) {
  if (this == &other)
    return *this;
  if (read_only()) {
    header_ = nullptr;
    capacity_after_header_ = 0;
  }
  if (header_size_ != other.header_size_ || !header_) {
    free(header_);
    header_ = nullptr;
    capacity_after_header_ = 0;
    header_size_ = other.header_size_ ? other.header_size_ : sizeof(Header);
  }
  Resize(other.payload_size());
  if (other.header_)
    memcpy(header_, other.header_, header_size_ + other.payload_size());
  else
    memset(header_, 0, header_size_);
  write_offset_ = other.payload_size();
  return *this;
}

size_t Pickle::payload_size() const {
  return header_ ? ReadPayloadSize(header_) : 0;
}

size_t Pickle::GetTotalAllocatedSize() const {
  if (read_only())
    return 0;
  return header_size_ + capacity_after_header_;
}

bool Pickle::WriteString(StringPiece value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  if (!WriteInt(static_cast<int>(value.size())))
    return false;
  return WriteBytes(value.data(), static_cast<int>(value.size()));
}

bool Pickle::WriteString16(StringPiece16 value) {
  if (value.size() >
      static_cast<size_t>(std::numeric_limits<int>::max()) / sizeof(char16))
    return false;
  if (!WriteInt(static_cast<int>(value.size())))
    return false;
  return WriteBytes(value.data(),
                    static_cast<int>(value.size() * sizeof(char16)));
}

bool Pickle::WriteData(const char* data, int length) {
  return length >= 0 && WriteInt(length) && WriteBytes(data, length);
}

bool Pickle::WriteBytes(const void* data, int length) {
  if (length < 0)
    return false;
  void* dest = ClaimBytes(static_cast<size_t>(length));
  if (!dest)
    return false;
  if (length > 0)
    memcpy(dest, data, static_cast<size_t>(length));
  return true;
}

void Pickle::Reserve(size_t length) {
  if (read_only())
    return;
  size_t data_len = AlignInt(length, sizeof(uint32_t));
  if (data_len < length || write_offset_ + data_len < write_offset_)
    return;
  size_t new_size = write_offset_ + data_len;
  if (new_size > capacity_after_header_)
    Resize(capacity_after_header_ * 2 + new_size);
}

void Pickle::Resize(size_t new_capacity) {
  CHECK(!read_only());
  capacity_after_header_ = AlignInt(new_capacity, kPayloadUnit);
  void* p = realloc(header_, header_size_ + capacity_after_header_);
  CHECK(p) << "Pickle: out of memory";
  header_ = reinterpret_cast<Header*>(p);
}

void* Pickle::ClaimBytes(size_t length) {
  if (read_only() || !header_)
    return nullptr;
  size_t data_len = AlignInt(length, sizeof(uint32_t));
  // The payload size is a 32-bit field.
  if (data_len < length ||
      data_len > std::numeric_limits<uint32_t>::max() - write_offset_)
    return nullptr;
  size_t new_size = write_offset_ + data_len;
  if (new_size > capacity_after_header_) {
    size_t new_capacity = capacity_after_header_ * 2;
    if (new_capacity < new_size)
      new_capacity = new_size;
    Resize(new_capacity);
  }
  char* write = mutable_payload() + write_offset_;
  // Zero the padding so the bytes on the wire are deterministic.
  memset(write + length, 0, data_len - length);
  SetPayloadSize(new_size);
  write_offset_ = new_size;
  return write;
}

void Pickle::SetPayloadSize(size_t size) {
  uint32_t payload = static_cast<uint32_t>(size);
  memcpy(header_, &payload, sizeof(payload));
}

bool Pickle::read_only() const {
  return capacity_after_header_ == kCapacityReadOnly;
}

// static
bool Pickle::PeekNext(size_t header_size,
                      const char* start,
                      const char* end,
                      size_t* pickle_size) {
  DCHECK_EQ(header_size, AlignInt(header_size, sizeof(uint32_t)));
  DCHECK_GE(header_size, sizeof(Header));
  if (start > end)
    return false;
  size_t length = static_cast<size_t>(end - start);
  if (length < sizeof(Header) || length < header_size)
    return false;
  uint32_t payload = ReadPayloadSize(start);
  *pickle_size = header_size + payload;
  return true;
}

// static
const char* Pickle::FindNext(size_t header_size,
                             const char* start,
                             const char* end) {
  size_t pickle_size = 0;
  if (!PeekNext(header_size, start, end, &pickle_size))
    return nullptr;
  if (pickle_size > static_cast<size_t>(end - start))
    return nullptr;
  return start + pickle_size;
}

}  // namespace base
