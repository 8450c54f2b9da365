// Free lists for the small records the engine makes and drops for every
// message (I/O contexts, the completion port's waiting operations), so that
// a burst of messages reuses the records of the one before instead of
// growing and trimming the heap. Any thread; one lock per pool.
//
// Under AddressSanitizer nothing is kept: each record is freed at once, so a
// use after release is still caught.
#ifndef CORE_AIO_RECORD_POOL_H_
#define CORE_AIO_RECORD_POOL_H_

#include <cstddef>
#include <mutex>
#include <vector>

namespace aio {

class RecordPool {
 public:
  // Records of `size` bytes; at most `max_free` free ones are kept.
  RecordPool(size_t size, size_t max_free);
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool();

  // Memory for one record: a free one, or a new one. `size` must be the
  // pool's (a larger one, from a derived class, is allocated apart).
  void* Take(size_t size);
  // Back to the free list, or freed when the list is full.
  void Give(void* record, size_t size);

  size_t free_count();
  // False under AddressSanitizer, where no free record is kept.
  static bool KeepsRecords();

 private:
  const size_t size_;
  const size_t max_free_;
  std::mutex mutex_;
  std::vector<void*> free_;
};

}  // namespace aio

#endif  // CORE_AIO_RECORD_POOL_H_
