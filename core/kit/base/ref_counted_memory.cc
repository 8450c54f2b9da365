#include "base/ref_counted_memory.h"

#include <cstring>
#include <utility>

namespace base {

bool RefCountedMemory::Equals(
    const scoped_refptr<RefCountedMemory>& other) const {
  if (!other || size() != other->size())
    return false;
  return size() == 0 || std::memcmp(front(), other->front(), size()) == 0;
}

RefCountedStaticMemory::RefCountedStaticMemory(const void* data, size_t length)
    : data_(length ? static_cast<const unsigned char*>(data) : nullptr),
      length_(data ? length : 0) {}

RefCountedBytes::RefCountedBytes(const std::vector<unsigned char>& initializer)
    : data_(initializer) {}

RefCountedBytes::RefCountedBytes(const unsigned char* p, size_t size)
    : data_(p, p + (p ? size : 0)) {}

RefCountedBytes::RefCountedBytes(size_t size) : data_(size, 0) {}

scoped_refptr<RefCountedBytes> RefCountedBytes::TakeVector(
    std::vector<unsigned char>* to_destroy) {
  auto bytes = MakeRefCounted<RefCountedBytes>();
  bytes->data_.swap(*to_destroy);
  to_destroy->clear();
  return bytes;
}

const unsigned char* RefCountedBytes::front() const {
  return data_.empty() ? nullptr : data_.data();
}

scoped_refptr<RefCountedString> RefCountedString::TakeString(
    std::string* to_destroy) {
  auto self = MakeRefCounted<RefCountedString>();
  self->data_.swap(*to_destroy);
  to_destroy->clear();
  return self;
}

const unsigned char* RefCountedString::front() const {
  return data_.empty() ? nullptr
                       : reinterpret_cast<const unsigned char*>(data_.data());
}

}  // namespace base
