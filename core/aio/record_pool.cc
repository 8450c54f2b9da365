#include "core/aio/record_pool.h"

#include <new>

namespace aio {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AIO_RECORD_POOL_KEEPS_NOTHING 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define AIO_RECORD_POOL_KEEPS_NOTHING 1
#endif

#if defined(AIO_RECORD_POOL_KEEPS_NOTHING)
constexpr bool kKeepsRecords = false;
#else
constexpr bool kKeepsRecords = true;
#endif
#undef AIO_RECORD_POOL_KEEPS_NOTHING

}  // namespace

RecordPool::RecordPool(size_t size, size_t max_free)
    : size_(size), max_free_(kKeepsRecords ? max_free : 0) {
  free_.reserve(max_free_);
}

RecordPool::~RecordPool() {
  for (void* record : free_)
    ::operator delete(record);
}

void* RecordPool::Take(size_t size) {
  if (size == size_) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!free_.empty()) {
      void* record = free_.back();
      free_.pop_back();
      return record;
    }
  }
  return ::operator new(size);
}

void RecordPool::Give(void* record, size_t size) {
  if (!record)
    return;
  if (size == size_) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (free_.size() < max_free_) {
      free_.push_back(record);
      return;
    }
  }
  ::operator delete(record);
}

// static
bool RecordPool::KeepsRecords() {
  return kKeepsRecords;
}

size_t RecordPool::free_count() {
  std::lock_guard<std::mutex> hold(mutex_);
  return free_.size();
}

}  // namespace aio
