// Reference-counted blocks of bytes, shared between threads without copying.
#ifndef BASE_REF_COUNTED_MEMORY_H_
#define BASE_REF_COUNTED_MEMORY_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted.h"

namespace base {

// Read-only view of a counted block: its first byte and its size.
class RefCountedMemory : public RefCountedThreadSafe<RefCountedMemory> {
 public:
  // Null for an empty block.
  virtual const unsigned char* front() const = 0;
  virtual size_t size() const = 0;

  // Same size and same bytes; a null `other` is never equal.
  bool Equals(const scoped_refptr<RefCountedMemory>& other) const;

  template <typename T>
  const T* front_as() const {
    return reinterpret_cast<const T*>(front());
  }

 protected:
  friend class RefCountedThreadSafe<RefCountedMemory>;
  RefCountedMemory() = default;
  virtual ~RefCountedMemory() = default;
};

// Bytes that outlive the block (e.g. static data); nothing is copied or freed.
class RefCountedStaticMemory : public RefCountedMemory {
 public:
  RefCountedStaticMemory() = default;
  RefCountedStaticMemory(const void* data, size_t length);

  const unsigned char* front() const override { return data_; }
  size_t size() const override { return length_; }

 private:
  ~RefCountedStaticMemory() override = default;

  const unsigned char* data_ = nullptr;
  size_t length_ = 0;
};

// A byte vector of its own; resizable through data().
class RefCountedBytes : public RefCountedMemory {
 public:
  RefCountedBytes() = default;
  explicit RefCountedBytes(const std::vector<unsigned char>& initializer);
  RefCountedBytes(const unsigned char* p, size_t size);
  // `size` zero bytes.
  explicit RefCountedBytes(size_t size);

  // Takes over the vector's buffer without copying; `to_destroy` is left
  // empty.
  static scoped_refptr<RefCountedBytes> TakeVector(
      std::vector<unsigned char>* to_destroy);

  const unsigned char* front() const override;
  size_t size() const override { return data_.size(); }

  unsigned char* front() { return data_.empty() ? nullptr : data_.data(); }

  const std::vector<unsigned char>& data() const { return data_; }
  std::vector<unsigned char>& data() { return data_; }

  template <typename T>
  T* front_as() {
    return reinterpret_cast<T*>(front());
  }
  template <typename T>
  const T* front_as() const {
    return reinterpret_cast<const T*>(front());
  }

 private:
  ~RefCountedBytes() override = default;

  std::vector<unsigned char> data_;
};

// A string of its own.
class RefCountedString : public RefCountedMemory {
 public:
  RefCountedString() = default;
  explicit RefCountedString(std::string value) : data_(std::move(value)) {}

  // Takes over the string's contents; `to_destroy` is left empty.
  static scoped_refptr<RefCountedString> TakeString(std::string* to_destroy);

  const unsigned char* front() const override;
  size_t size() const override { return data_.size(); }

  const std::string& data() const { return data_; }
  std::string& data() { return data_; }

 private:
  ~RefCountedString() override = default;

  std::string data_;
};

}  // namespace base

#endif  // BASE_REF_COUNTED_MEMORY_H_
