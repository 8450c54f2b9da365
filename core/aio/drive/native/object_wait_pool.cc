/*
 * Turns a set event, or readiness of the socket associated with it, into one task on the runner
 * given with the wait. Watch files the wait with the first wait thread that has room and starts
 * another thread when none has. That thread's loop builds its poll set from the filed waits, polls
 * without holding a lock, then unfiles what fired and posts it. Adding, removing and stopping set
 * the thread's wake-up event, because its poll has no time-out. Locks nest in one order: the
 * pool's, the thread's, then the event's.
 */
#include "core/aio/drive/native/object_wait_pool.h"

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/simple_thread.h"
#include "base/time.h"

namespace aio {

// One wait thread with its poll set: its own wake-up event first, then
// per wait the wait's event and, when it has one to watch, the event's
// socket.
class ObjectWait::Holder : public base::DelegateSimpleThread::Delegate {
 public:
  Holder(const std::string& name, size_t capacity)
      : name_(name), capacity_(capacity) {}

  ~Holder() override { Stop(); }

  bool Start() {
    wakeup_ = NetworkEvent::Create();
    if (!wakeup_)
      return false;
    thread_ = std::make_unique<base::DelegateSimpleThread>(this, name_);
    thread_->Start();
    return true;
  }

  void Stop() {
    // Never started or already stopped: the pool's destructor stops each thread and ~Holder then
    // gets here again.
    if (!thread_)
      return;
    {
      base::AutoLock hold(lock_);
      stopping_ = true;
    }
    wakeup_->Set();
    thread_->Join();
    thread_.reset();
    base::AutoLock hold(lock_);
    // With the thread joined, waits still filed are dropped without running their callbacks.
    for (const scoped_refptr<ObjectWait>& wait : waits_) {
      wait->registered_ = false;
      wait->event()->SetWakeup(nullptr);
    }
    waits_.clear();
  }

  // Files `wait` when the set has room.
  bool TryAdd(const scoped_refptr<ObjectWait>& wait) {
    {
      base::AutoLock hold(lock_);
      // A refused wait is left unchanged, so that Watch can offer it to the next thread.
      if (waits_.size() >= capacity_)
        return false;
      wait->holder_ = this;
      wait->registered_ = true;
      wait->socket_quiet_ = false;
      // Association changes wake this thread from now on.
      wait->event()->SetWakeup(wakeup_);
      waits_.push_back(wait);
    }
    wakeup_->Set();
    return true;
  }

  bool Remove(ObjectWait* wait) {
    {
      base::AutoLock hold(lock_);
      if (!wait->registered_)
        return false;
      Unfile(wait);
    }
    // The thread drops the socket from its set at once.
    wakeup_->Set();
    return true;
  }

  size_t size() const {
    base::AutoLock hold(lock_);
    return waits_.size();
  }

  // base::DelegateSimpleThread::Delegate:
  void Run() override;

 private:
  struct Slot {
    scoped_refptr<ObjectWait> wait;
    size_t event_index;
    // Index of the socket's entry, or 0 when the socket is not polled.
    size_t socket_index;
    uint32_t generation;
  };

  // Under `lock_`.
  void Unfile(ObjectWait* wait) {
    // The wait must be filed here, as the erase needs a valid position; callers check
    // `registered_` first. The erase comes last because it may drop the last reference to the
    // wait.
    wait->registered_ = false;
    wait->event()->SetWakeup(nullptr);
    waits_.erase(std::find(waits_.begin(), waits_.end(), wait));
  }

  const std::string name_;
  const size_t capacity_;
  scoped_refptr<NetworkEvent> wakeup_;
  std::unique_ptr<base::DelegateSimpleThread> thread_;
  mutable base::Lock lock_;
  std::vector<scoped_refptr<ObjectWait>> waits_;
  bool stopping_ = false;
};

void ObjectWait::Holder::Run() {
  std::vector<pollfd> fds;
  std::vector<Slot> slots;
  std::vector<scoped_refptr<ObjectWait>> fired;
  for (;;) {
    fds.clear();
    slots.clear();
    fds.push_back({wakeup_->fd(), POLLIN, 0});
    {
      base::AutoLock hold(lock_);
      if (stopping_)
        return;
      for (const scoped_refptr<ObjectWait>& wait : waits_) {
        // Entry 0 is the wake-up event. A first wait with a socket takes entries 1 and 2, so a
        // second wait's event is entry 3. The slot's reference keeps the wait and its eventfd
        // alive while poll runs unlocked.
        Slot slot{wait, fds.size(), 0, 0};
        fds.push_back({wait->event()->fd(), POLLIN, 0});
        int fd = -1;
        short events = 0;
        if (!wait->socket_quiet_ &&
            wait->event()->GetPollInterest(&fd, &events, &slot.generation)) {
          slot.socket_index = fds.size();
          fds.push_back({fd, events, 0});
        }
        slots.push_back(std::move(slot));
      }
    }
    const int ready = poll(fds.data(), fds.size(), -1);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      // Out of memory for the set, most likely; try again shortly rather
      // than spinning.
      PLOG(ERROR) << "ObjectWaitPool poll";
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(10));
      continue;
    }
    // The reset must come before the next rebuild: a change signalled earlier is already in
    // `waits_` by then, and one signalled later makes the next poll return at once.
    if (fds[0].revents)
      wakeup_->Reset();
    fired.clear();
    {
      base::AutoLock hold(lock_);
      for (Slot& slot : slots) {
        ObjectWait* wait = slot.wait.get();
        // Cancelled while the poll ran.
        if (!wait->registered_)
          continue;
        // An event set by other means fires the wait without looking at the socket, whose
        // readiness stays for a later poll to find.
        bool signaled = fds[slot.event_index].revents & POLLIN;
        if (!signaled && slot.socket_index) {
          const short revents = fds[slot.socket_index].revents;
          if (revents) {
            switch (wait->event()->RecordPollResult(slot.generation, revents)) {
              case NetworkEvent::PollOutcome::kRecorded:
                signaled = true;
                break;
              case NetworkEvent::PollOutcome::kNothing:
                // poll would report the same state again at once and spin. A close-only
                // association whose descriptor is closed gets POLLNVAL, for instance, which
                // records nothing. From here the wait goes on with its event alone.
                wait->socket_quiet_ = true;
                break;
              // The result belongs to an earlier association; the next pass asks for the current
              // one.
              case NetworkEvent::PollOutcome::kStale:
                break;
            }
          }
        }
        if (!signaled)
          continue;
        fired.push_back(slot.wait);
        // Unfiling before the post makes the wait one-shot, even if the event stays set.
        Unfile(wait);
      }
    }
    for (scoped_refptr<ObjectWait>& wait : fired) {
      // Copied first because the wait is moved into the task, which may run and release it before
      // PostTask returns.
      scoped_refptr<base::SingleThreadTaskRunner> runner = wait->runner_;
      // A refused post means the arming thread is gone, and with it the
      // one who could care.
      runner->PostTask(FROM_HERE,
                       base::BindOnce(&ObjectWait::Run, std::move(wait)));
    }
  }
}

ObjectWait::ObjectWait(scoped_refptr<NetworkEvent> event,
                       scoped_refptr<base::SingleThreadTaskRunner> runner,
                       base::OnceClosure on_signaled)
    : event_(std::move(event)),
      runner_(std::move(runner)),
      on_signaled_(std::move(on_signaled)) {}

ObjectWait::~ObjectWait() = default;

// Runs on the wait's runner. The check covers a cancel that comes after the post, and moving the
// callback out lets it run at most once.
void ObjectWait::Run() {
  if (cancelled_ || !on_signaled_)
    return;
  std::move(on_signaled_).Run();
}

// A limit of 0 becomes 1, since Watch relies on a new thread having room for its first wait.
ObjectWaitPool::ObjectWaitPool(std::string thread_name, size_t waits_per_thread)
    : thread_name_(std::move(thread_name)),
      waits_per_thread_(std::max<size_t>(1, waits_per_thread)) {}

ObjectWaitPool::~ObjectWaitPool() {
  std::vector<std::unique_ptr<ObjectWait::Holder>> threads;
  {
    base::AutoLock hold(lock_);
    threads.swap(threads_);
  }
  for (auto& thread : threads)
    thread->Stop();
}

// With two waits per thread, a third concurrent wait starts a second thread. A null return means
// that nothing was filed and the callback will not run.
scoped_refptr<ObjectWait> ObjectWaitPool::Watch(
    scoped_refptr<NetworkEvent> event,
    scoped_refptr<base::SingleThreadTaskRunner> runner,
    base::OnceClosure on_signaled) {
  if (!event || !runner)
    return nullptr;
  auto wait = base::MakeRefCounted<ObjectWait>(
      std::move(event), std::move(runner), std::move(on_signaled));
  base::AutoLock hold(lock_);
  for (auto& thread : threads_) {
    if (thread->TryAdd(wait))
      return wait;
  }
  auto thread =
      std::make_unique<ObjectWait::Holder>(thread_name_, waits_per_thread_);
  if (!thread->Start()) {
    LOG(ERROR) << "ObjectWaitPool: no wait thread";
    return nullptr;
  }
  thread->TryAdd(wait);
  threads_.push_back(std::move(thread));
  return wait;
}

// True only if the wait was still filed. False does not mean that the callback has run: its task
// may already be posted and waiting on the runner.
bool ObjectWaitPool::Cancel(ObjectWait* wait) {
  if (!wait || !wait->holder_)
    return false;
  return wait->holder_->Remove(wait);
}

size_t ObjectWaitPool::thread_count() const {
  base::AutoLock hold(lock_);
  return threads_.size();
}

size_t ObjectWaitPool::wait_count() const {
  base::AutoLock hold(lock_);
  size_t count = 0;
  // Each thread is counted under its own lock, so waits may fire between two counts and the sum is
  // not an exact snapshot.
  for (const auto& thread : threads_)
    count += thread->size();
  return count;
}

}  // namespace aio
