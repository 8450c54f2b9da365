#include "core/aio/asyncsocket/stream_buffer_pool.h"

#include <algorithm>
#include <vector>

#include "base/default_tick_clock.h"
#include "base/logging.h"

namespace aio {

StreamBuffer::StreamBuffer(std::unique_ptr<base::RingBuffer> ring,
                           scoped_refptr<StreamBufferClassPool> pool)
    : ring_(std::move(ring)), pool_(std::move(pool)) {
  DCHECK(ring_);
}

StreamBuffer::~StreamBuffer() {
  if (pool_)
    pool_->Return(std::move(ring_));
}

StreamBufferClassPool::StreamBufferClassPool(size_t capacity,
                                             const base::TickClock* clock)
    : capacity_(capacity), clock_(clock) {}

StreamBufferClassPool::~StreamBufferClassPool() = default;

std::unique_ptr<base::RingBuffer> StreamBufferClassPool::Take(size_t size) {
  std::unique_ptr<base::RingBuffer> ring;
  std::vector<std::unique_ptr<base::RingBuffer>> unfit;
  {
    base::AutoLock hold(lock_);
    while (!idle_.empty()) {
      std::unique_ptr<base::RingBuffer> candidate =
          std::move(idle_.back().first);
      idle_.pop_back();
      if (candidate->MatchesCapacity(size)) {
        ring = std::move(candidate);
        break;
      }
      unfit.push_back(std::move(candidate));
    }
  }
  // Rings are freed outside the lock.
  unfit.clear();
  if (ring) {
    ring->Clear();
    return ring;
  }
  return std::make_unique<base::RingBuffer>(capacity_);
}

void StreamBufferClassPool::Return(std::unique_ptr<base::RingBuffer> ring) {
  std::vector<std::unique_ptr<base::RingBuffer>> expired;
  {
    base::AutoLock hold(lock_);
    if (stopping_) {
      expired.push_back(std::move(ring));
    } else {
      const base::TimeTicks now = clock_->NowTicks();
      idle_.emplace_back(std::move(ring), now);
      size_t stale = 0;
      while (stale < idle_.size() &&
             (now - idle_[stale].second).InMicroseconds() >
                 StreamBufferPool::kMaxIdleMicroseconds) {
        ++stale;
      }
      for (size_t i = 0; i < stale; ++i) {
        expired.push_back(std::move(idle_.front().first));
        idle_.pop_front();
      }
    }
  }
}

void StreamBufferClassPool::Stop() {
  decltype(idle_) idle;
  {
    base::AutoLock hold(lock_);
    stopping_ = true;
    idle.swap(idle_);
  }
}

size_t StreamBufferClassPool::IdleCount() {
  base::AutoLock hold(lock_);
  return idle_.size();
}

StreamBufferPool::StreamBufferPool(const base::TickClock* clock) {
  if (!clock)
    clock = base::DefaultTickClock::GetInstance();
  for (int i = 0; i < kClassCount; ++i) {
    pools_[i] =
        base::MakeRefCounted<StreamBufferClassPool>(kSmallestClass << i, clock);
  }
}

StreamBufferPool::~StreamBufferPool() {
  for (auto& pool : pools_)
    pool->Stop();
}

// static
int StreamBufferPool::SizeClass(size_t size) {
  if (size == 0 || size > kLargestClass)
    return -1;
  const size_t rounded =
      base::RingBuffer::RoundUpCapacity(std::max(size, kSmallestClass));
  int size_class = 0;
  while ((kSmallestClass << size_class) < rounded)
    ++size_class;
  return size_class;
}

// static
scoped_refptr<StreamBuffer> StreamBufferPool::NewUnpooledBuffer(size_t size) {
  return base::WrapRefCounted(
      new StreamBuffer(std::make_unique<base::RingBuffer>(size), nullptr));
}

scoped_refptr<StreamBuffer> StreamBufferPool::GetStreamBuffer(size_t size) {
  const int size_class = SizeClass(size);
  if (size_class < 0)
    return NewUnpooledBuffer(size);
  const scoped_refptr<StreamBufferClassPool>& pool = pools_[size_class];
  return base::WrapRefCounted(
      new StreamBuffer(pool->Take(std::max(size, kSmallestClass)), pool));
}

size_t StreamBufferPool::IdleCountForTesting(int size_class) {
  return pools_[size_class]->IdleCount();
}

}  // namespace aio
