#include "core/aio/memory_pool.h"

#include <algorithm>
#include <cstring>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/logging.h"

namespace aio {
namespace {

// Bits of n - 1: the base-2 logarithm rounded up.
int CeilLog2(uint32_t n) {
  int bits = 0;
  for (uint32_t v = n - 1; v; v >>= 1)
    ++bits;
  return bits;
}

const base::TickClock* OrDefault(const base::TickClock* clock) {
  return clock ? clock : base::DefaultTickClock::GetInstance();
}

}  // namespace

MemoryBlock::MemoryBlock(uint32_t size) : size_(size) {
  if (size) {
    owned_.reset(new uint8_t[size]);
    data_ = owned_.get();
  }
}

MemoryBlock::MemoryBlock(const MemoryBlock& other)
    : data_(other.data_), size_(other.size_) {}

MemoryBlock::~MemoryBlock() {
  owned_.reset();
  if (release_)
    std::move(release_).Run();
}

MemorySubPool::MemorySubPool(const base::TickClock* clock, size_t max_free)
    : clock_(OrDefault(clock)), max_free_(max_free) {}

MemorySubPool::~MemorySubPool() = default;

scoped_refptr<MemoryBlock> MemorySubPool::Take(uint32_t size) {
  scoped_refptr<MemoryBlock> owning;
  {
    base::AutoLock hold(lock_);
    while (!owning && !free_.empty()) {
      scoped_refptr<MemoryBlock> candidate = std::move(free_.back().block);
      free_.pop_back();
      if (candidate->size() == size) {
        candidate->set_length(0);
        owning = std::move(candidate);
      }
    }
  }
  if (!owning)
    owning = base::MakeRefCounted<MemoryBlock>(size);
  in_use_.fetch_add(1, std::memory_order_relaxed);
  auto view = base::MakeRefCounted<MemoryBlock>(*owning);
  view->set_release(base::BindOnce(&MemorySubPool::ReturnBlock,
                                   scoped_refptr<MemorySubPool>(this),
                                   std::move(owning)));
  return view;
}

size_t MemorySubPool::CountIdleLocked(base::TimeTicks now, size_t limit) const {
  size_t count = 0;
  while (count < limit && now - free_[count].returned > kMaxIdle)
    ++count;
  return count;
}

void MemorySubPool::ReturnBlock(scoped_refptr<MemoryBlock> block) {
  in_use_.fetch_sub(1, std::memory_order_relaxed);
  scoped_refptr<MemoryBlock> dropped_outside_lock;
  base::circular_deque<FreeEntry> expired;
  {
    base::AutoLock hold(lock_);
    if (closed_ || free_.size() >= max_free_) {
      dropped_outside_lock = std::move(block);
    } else {
      const base::TimeTicks now = clock_->NowTicks();
      free_.push_back({now, std::move(block)});
      const size_t idle = CountIdleLocked(now, free_.size());
      for (size_t i = 0; i < idle; ++i) {
        expired.push_back(std::move(free_.front()));
        free_.pop_front();
      }
    }
  }
}

void MemorySubPool::Purge() {
  base::circular_deque<FreeEntry> expired;
  base::AutoLock hold(lock_);
  if (free_.empty())
    return;
  const size_t idle = CountIdleLocked(clock_->NowTicks(), free_.size() - 1);
  for (size_t i = 0; i < idle; ++i) {
    expired.push_back(std::move(free_.front()));
    free_.pop_front();
  }
}

void MemorySubPool::Close() {
  base::AutoLock hold(lock_);
  closed_ = true;
  free_.clear();
}

size_t MemorySubPool::free_count() {
  base::AutoLock hold(lock_);
  return free_.size();
}

std::unique_ptr<MemoryPool> MemoryPool::CreatePacketPool(
    const base::TickClock* clock) {
  return std::make_unique<MemoryPool>(8, 65536, clock);
}

std::unique_ptr<MemoryPool> MemoryPool::CreateBlockPool(
    const base::TickClock* clock) {
  return std::make_unique<MemoryPool>(512, 8192, clock);
}

std::unique_ptr<MemoryPool> MemoryPool::CreateLargePool(
    const base::TickClock* clock) {
  return std::make_unique<MemoryPool>(131072, 8u << 20, clock,
                                      kLargeFreeBytesPerClass);
}

MemoryPool::MemoryPool(uint32_t smallest,
                       uint32_t largest,
                       const base::TickClock* clock,
                       size_t max_free_bytes)
    : smallest_(smallest), smallest_log2_(CeilLog2(smallest)) {
  CHECK(smallest && (smallest & (smallest - 1)) == 0);
  CHECK(largest >= smallest && (largest & (largest - 1)) == 0);
  const int count = CeilLog2(largest) - smallest_log2_ + 1;
  for (int i = 0; i < count; ++i) {
    size_t max_free = static_cast<size_t>(-1);
    if (max_free_bytes)
      max_free = std::max<size_t>(1, max_free_bytes / ClassSize(i));
    classes_.push_back(base::MakeRefCounted<MemorySubPool>(clock, max_free));
  }
}

MemoryPool::~MemoryPool() {
  for (auto& sub_pool : classes_)
    sub_pool->Close();
}

int MemoryPool::ClassIndex(uint32_t size) const {
  if (size == 0)
    return -1;
  const int index = size <= smallest_ ? 0 : CeilLog2(size) - smallest_log2_;
  return index < static_cast<int>(classes_.size()) ? index : -1;
}

scoped_refptr<MemoryBlock> MemoryPool::Allocate(uint32_t size) {
  const int index = ClassIndex(size);
  if (index < 0)
    return base::MakeRefCounted<MemoryBlock>(size);
  return classes_[index]->Take(ClassSize(index));
}

scoped_refptr<MemoryBlock> MemoryPool::AllocateCopy(const void* data,
                                                    uint32_t n) {
  scoped_refptr<MemoryBlock> block = Allocate(n);
  if (n)
    std::memcpy(block->data(), data, n);
  block->set_length(n);
  return block;
}

size_t MemoryPool::in_use_bytes() const {
  size_t bytes = 0;
  for (size_t i = 0; i < classes_.size(); ++i)
    bytes += classes_[i]->in_use_count() * ClassSize(static_cast<int>(i));
  return bytes;
}

void MemoryPool::Purge() {
  for (auto& sub_pool : classes_)
    sub_pool->Purge();
}

}  // namespace aio
