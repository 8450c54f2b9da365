#include "core/vv/video/i420_buffer_pool.h"

#include <deque>
#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/logging.h"

namespace vv {

namespace {

// A free buffer idle for longer than this is freed at the next return.
constexpr int64_t kMaxIdleMicroseconds = 10 * 1000 * 1000;

}  // namespace

class I420BufferPool::PoolImpl
    : public base::RefCountedThreadSafe<I420BufferPool::PoolImpl> {
 public:
  explicit PoolImpl(const base::TickClock* clock)
      : clock_(clock ? clock : base::DefaultTickClock::GetInstance()) {}

  scoped_refptr<I420Buffer> CreateBuffer(int width, int height) {
    base::AutoLock lock(lock_);
    scoped_refptr<I420Buffer> chosen;
    while (!chosen && !free_buffers_.empty()) {
      scoped_refptr<I420Buffer> candidate =
          std::move(free_buffers_.back().buffer);
      free_buffers_.pop_back();
      if (candidate->Width() == width && candidate->Height() == height)
        chosen = std::move(candidate);
    }
    if (!chosen)
      chosen = I420Buffer::Create(width, height);
    if (!chosen) {
      LOG(ERROR) << "Failed to create a video i420buffer";
      return nullptr;
    }
    scoped_refptr<I420Buffer> view = chosen->MakeView();
    view->AddDestructionCallback(base::BindOnce(&PoolImpl::ReturnBuffer,
                                                scoped_refptr<PoolImpl>(this),
                                                std::move(chosen)));
    return view;
  }

  void ReturnBuffer(scoped_refptr<I420Buffer> buffer) {
    // Buffers that expire die after the lock is released.
    std::deque<FreeBuffer> expired;
    {
      base::AutoLock lock(lock_);
      if (is_shut_down_) {
        expired.push_back({0, std::move(buffer)});
      } else {
        const int64_t now = NowMicroseconds();
        free_buffers_.push_back({now, std::move(buffer)});
        while (now - free_buffers_.front().returned_us > kMaxIdleMicroseconds) {
          expired.push_back(std::move(free_buffers_.front()));
          free_buffers_.pop_front();
        }
      }
    }
  }

  void Shutdown() {
    std::deque<FreeBuffer> freed;
    base::AutoLock lock(lock_);
    is_shut_down_ = true;
    std::swap(freed, free_buffers_);
  }

  size_t FreeBufferCount() const {
    base::AutoLock lock(lock_);
    return free_buffers_.size();
  }

 private:
  friend class base::RefCountedThreadSafe<PoolImpl>;

  struct FreeBuffer {
    int64_t returned_us;
    scoped_refptr<I420Buffer> buffer;
  };

  ~PoolImpl() = default;

  int64_t NowMicroseconds() const {
    return (clock_->NowTicks() - base::TimeTicks()).InMicroseconds();
  }

  mutable base::Lock lock_;
  bool is_shut_down_ = false;
  // Oldest return first.
  std::deque<FreeBuffer> free_buffers_;
  const base::TickClock* const clock_;
};

I420BufferPool::I420BufferPool(const base::TickClock* clock)
    : impl_(base::MakeRefCounted<PoolImpl>(clock)) {}

I420BufferPool::~I420BufferPool() {
  impl_->Shutdown();
}

scoped_refptr<I420Buffer> I420BufferPool::CreateBuffer(int width, int height) {
  return impl_->CreateBuffer(width, height);
}

size_t I420BufferPool::FreeBufferCountForTesting() const {
  return impl_->FreeBufferCount();
}

}  // namespace vv
