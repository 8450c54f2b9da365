#include "core/aio/manual_service_clock.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/condition_variable.h"
#include "base/logging.h"
#include "base/ref_counted.h"

namespace aio {

namespace {

// The tasks of one due time that have not run (or been dropped) yet.
class Batch : public base::RefCountedThreadSafe<Batch> {
 public:
  explicit Batch(size_t count) : left_(count), done_(&lock_) {}

  void Finish() {
    base::AutoLock hold(lock_);
    if (--left_ == 0)
      done_.Broadcast();
  }
  // False when the tasks are still outstanding after `limit`.
  bool Wait(base::TimeDelta limit) {
    const base::TimeTicks end = base::TimeTicks::Now() + limit;
    base::AutoLock hold(lock_);
    while (left_ > 0) {
      const base::TimeDelta rest = end - base::TimeTicks::Now();
      if (rest <= base::TimeDelta())
        return false;
      done_.TimedWait(rest);
    }
    return true;
  }

 private:
  friend class base::RefCountedThreadSafe<Batch>;
  ~Batch() = default;

  base::Lock lock_;
  size_t left_;
  base::ConditionVariable done_;
};

// Bound beside the task: its end, run or dropped with the task's thread,
// counts the task as finished.
class Completion {
 public:
  explicit Completion(scoped_refptr<Batch> batch) : batch_(std::move(batch)) {}
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;
  ~Completion() { batch_->Finish(); }

 private:
  const scoped_refptr<Batch> batch_;
};

void RunTask(std::unique_ptr<Completion>, base::OnceClosure task) {
  std::move(task).Run();
}

// A task that has not finished after this long is stuck on its thread.
constexpr base::TimeDelta kStuckTask = base::TimeDelta::FromSeconds(60);

}  // namespace

ManualServiceClock::ManualServiceClock() : now_(base::TimeTicks::Now()) {}

ManualServiceClock::~ManualServiceClock() = default;

base::TimeTicks ManualServiceClock::NowTicks() const {
  base::AutoLock hold(lock_);
  return now_;
}

void ManualServiceClock::PostDelayedTask(
    const scoped_refptr<base::SingleThreadTaskRunner>& runner,
    const base::Location& from_here,
    base::OnceClosure task,
    base::TimeDelta delay) {
  if (!runner)
    return;
  if (delay <= base::TimeDelta()) {
    runner->PostTask(from_here, std::move(task));
    return;
  }
  base::AutoLock hold(lock_);
  waiting_.push_back(
      Waiting{now_ + delay, next_order_++, runner, from_here, std::move(task)});
  posted_.Broadcast();
}

void ManualServiceClock::Advance(base::TimeDelta delta) {
  CHECK(delta >= base::TimeDelta()) << "a monotonic clock never goes back";
  base::TimeTicks end;
  {
    base::AutoLock hold(lock_);
    end = now_ + delta;
  }
  while (true) {
    std::vector<Waiting> due;
    {
      base::AutoLock hold(lock_);
      auto first = std::min_element(
          waiting_.begin(), waiting_.end(),
          [](const Waiting& a, const Waiting& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
          });
      if (first == waiting_.end() || first->due > end) {
        now_ = end;
        return;
      }
      now_ = std::max(now_, first->due);
      const base::TimeTicks when = first->due;
      // Those due at this time, in the order they were posted.
      std::stable_sort(
          waiting_.begin(), waiting_.end(),
          [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
      auto rest = std::stable_partition(
          waiting_.begin(), waiting_.end(),
          [when](const Waiting& w) { return w.due != when; });
      std::move(rest, waiting_.end(), std::back_inserter(due));
      waiting_.erase(rest, waiting_.end());
    }
    auto batch = base::MakeRefCounted<Batch>(due.size());
    for (Waiting& w : due) {
      w.runner->PostTask(
          w.from_here,
          base::BindOnce(&RunTask, std::make_unique<Completion>(batch),
                         std::move(w.task)));
    }
    if (!batch->Wait(kStuckTask))
      LOG(ERROR) << "ManualServiceClock: a timer task did not finish";
  }
}

size_t ManualServiceClock::waiting() const {
  base::AutoLock hold(lock_);
  return waiting_.size();
}

bool ManualServiceClock::WaitForWaitingTask(base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  base::AutoLock hold(lock_);
  while (waiting_.empty()) {
    const base::TimeDelta rest = end - base::TimeTicks::Now();
    if (rest <= base::TimeDelta())
      return false;
    posted_.TimedWait(rest);
  }
  return true;
}

}  // namespace aio
