// base::Pickle: a flat message buffer of a header (starting with the 32-bit
// payload size; callers may extend it) followed by the payload. Every field
// is written at a 4-byte boundary and padded with zero bytes to a multiple
// of 4; integers are in host (little-endian) order.
//
// base::PickleIterator reads the fields back in the order written. A read
// past the end fails (false), leaves the output alone and puts the
// iterator at the end, so every later read fails too.
#ifndef BASE_PICKLE_H_
#define BASE_PICKLE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/string16.h"
#include "base/string_piece.h"

namespace base {

class Pickle;

class PickleIterator {
 public:
  PickleIterator() = default;
  explicit PickleIterator(const Pickle& pickle);

  bool ReadBool(bool* result);
  bool ReadInt(int* result);
  // Reads a 64-bit value written by WriteLong; false when it does not fit.
  bool ReadLong(long* result);
  bool ReadUInt16(uint16_t* result);
  bool ReadUInt32(uint32_t* result);
  bool ReadInt64(int64_t* result);
  bool ReadUInt64(uint64_t* result);
  bool ReadFloat(float* result);
  bool ReadDouble(double* result);
  bool ReadString(std::string* result);
  // The view points into the pickle's buffer.
  bool ReadStringPiece(StringPiece* result);
  bool ReadString16(string16* result);
  bool ReadStringPiece16(StringPiece16* result);
  // A length-prefixed block written by WriteData; points into the buffer.
  bool ReadData(const char** data, int* length);
  // `length` raw bytes written by WriteBytes; points into the buffer.
  bool ReadBytes(const char** data, int length);
  // An int that must not be negative.
  bool ReadLength(int* result) { return ReadInt(result) && *result >= 0; }
  bool SkipBytes(int num_bytes) {
    return !!GetReadPointerAndAdvance(num_bytes);
  }
  bool ReachedEnd() const { return read_index_ == end_index_; }

 private:
  template <typename Type>
  bool ReadBuiltinType(Type* result);
  void Advance(size_t size);
  const char* GetReadPointerAndAdvance(size_t num_bytes);
  const char* GetReadPointerAndAdvance(int num_bytes);
  // Reads `num_elements` of `size_element` bytes, checking for overflow.
  const char* GetReadPointerAndAdvance(int num_elements, size_t size_element);

  const char* payload_ = nullptr;
  size_t read_index_ = 0;
  size_t end_index_ = 0;
};

class Pickle {
 public:
  // The header every pickle starts with; subclasses may extend it.
  struct Header {
    uint32_t payload_size;  // Bytes after the header.
  };

  // An empty, growable pickle with the basic header.
  Pickle();
  // An empty, growable pickle with a header of `header_size` bytes (at
  // least sizeof(Header), a multiple of 4), zero-filled.
  explicit Pickle(int header_size);
  // A read-only view of a whole pickle in `data`, nothing copied; `data`
  // must outlive it. When the header's payload size does not fit
  // `data_len`, the pickle is empty (size 0, nothing readable).
  Pickle(const char* data, size_t data_len);
  // Deep copies; the copy is growable.
  Pickle(const Pickle& other);
  Pickle& operator=(const Pickle& other);
  virtual ~Pickle();

  // Header plus payload, in bytes.
  size_t size() const { return header_ ? header_size_ + payload_size() : 0; }
  const void* data() const { return header_; }
  size_t GetTotalAllocatedSize() const;

  bool WriteBool(bool value) { return WriteInt(value ? 1 : 0); }
  bool WriteInt(int value) { return WritePOD(value); }
  // Written as 64 bits so both ends agree whatever their long is.
  bool WriteLong(long value) { return WritePOD(static_cast<int64_t>(value)); }
  bool WriteUInt16(uint16_t value) { return WritePOD(value); }
  bool WriteUInt32(uint32_t value) { return WritePOD(value); }
  bool WriteInt64(int64_t value) { return WritePOD(value); }
  bool WriteUInt64(uint64_t value) { return WritePOD(value); }
  bool WriteFloat(float value) { return WritePOD(value); }
  bool WriteDouble(double value) { return WritePOD(value); }
  // A 32-bit length, then the characters.
  bool WriteString(StringPiece value);
  bool WriteString16(StringPiece16 value);
  // A 32-bit length, then the bytes.
  bool WriteData(const char* data, int length);
  // The bytes only, no length.
  bool WriteBytes(const void* data, int length);

  // Makes room for `additional_capacity` more payload bytes.
  void Reserve(size_t additional_capacity);

  size_t payload_size() const;
  const char* payload() const {
    return header_ ? reinterpret_cast<const char*>(header_) + header_size_
                   : nullptr;
  }
  const char* end_of_payload() const {
    return header_ ? payload() + payload_size() : nullptr;
  }

  template <class T>
  T* headerT() {
    static_assert(sizeof(T) >= sizeof(Header), "header type too small");
    return reinterpret_cast<T*>(header_);
  }
  template <class T>
  const T* headerT() const {
    static_assert(sizeof(T) >= sizeof(Header), "header type too small");
    return reinterpret_cast<const T*>(header_);
  }
  size_t header_size() const { return header_size_; }

  // For a stream of pickles with `header_size` headers in [start, end): the
  // end of the first one, or null when it is not complete yet (or its
  // header is impossible).
  static const char* FindNext(size_t header_size,
                              const char* range_start,
                              const char* range_end);
  // Whether the first header in the range is complete; its total size
  // (header plus payload) goes to `pickle_size`.
  static bool PeekNext(size_t header_size,
                       const char* range_start,
                       const char* range_end,
                       size_t* pickle_size);

  // The payload grows in multiples of this.
  static const size_t kPayloadUnit;

 protected:
  char* mutable_payload() {
    return reinterpret_cast<char*>(header_) + header_size_;
  }
  size_t capacity_after_header() const { return capacity_after_header_; }
  // Resizes the buffer to `new_capacity` payload bytes (rounded up).
  void Resize(size_t new_capacity);
  // Reserves `num_bytes` (aligned) at the end of the payload; null when
  // the pickle is read-only or would exceed 4 GiB.
  void* ClaimBytes(size_t num_bytes);

 private:
  friend class PickleIterator;

  template <typename T>
  bool WritePOD(const T& data) {
    return WriteBytes(&data, sizeof(data));
  }
  void SetPayloadSize(size_t size);
  bool read_only() const;

  Header* header_;
  size_t header_size_;
  size_t capacity_after_header_;
  size_t write_offset_;
};

}  // namespace base

#endif  // BASE_PICKLE_H_
