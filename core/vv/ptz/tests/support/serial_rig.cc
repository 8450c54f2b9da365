#include "core/vv/ptz/tests/support/serial_rig.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/waitable_event.h"
#include "core/vv/ptz/serial_encoder_factory.h"
#include "gtest/gtest.h"

namespace vv {

void PtzEventLog::OnPTZOpened(PTZInterface*, int32_t result) {
  Add("opened " + std::to_string(result));
}

void PtzEventLog::OnPTZError(PTZInterface*, int32_t error) {
  Add("error " + std::to_string(error));
}

void PtzEventLog::OnPTZResponse(PTZInterface*) {
  Add("response");
}

void PtzEventLog::Add(std::string event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
  changed_.notify_all();
}

std::vector<std::string> PtzEventLog::WaitFor(size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(10),
                    [&] { return events_.size() >= count; });
  return events_;
}

std::vector<std::string> PtzEventLog::events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void PtzEventLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

ManualTimerRunner::ManualTimerRunner(
    const base::SimpleTestTickClock* clock,
    scoped_refptr<base::SingleThreadTaskRunner> target)
    : clock_(clock), target_(std::move(target)) {}

ManualTimerRunner::~ManualTimerRunner() = default;

bool ManualTimerRunner::PostDelayedTask(const base::Location&,
                                        base::OnceClosure task,
                                        base::TimeDelta delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  timers_.push_back(Timer{clock_->NowTicks() + delay, std::move(task)});
  return true;
}

bool ManualTimerRunner::PostNonNestableDelayedTask(const base::Location& from,
                                                   base::OnceClosure task,
                                                   base::TimeDelta delay) {
  return PostDelayedTask(from, std::move(task), delay);
}

bool ManualTimerRunner::RunsTasksInCurrentSequence() const {
  return target_->RunsTasksInCurrentSequence();
}

size_t ManualTimerRunner::RunDueTasks() {
  std::vector<Timer> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::stable_sort(
        timers_.begin(), timers_.end(),
        [](const Timer& a, const Timer& b) { return a.due < b.due; });
    const base::TimeTicks now = clock_->NowTicks();
    auto end = std::find_if(timers_.begin(), timers_.end(),
                            [&](const Timer& t) { return t.due > now; });
    std::move(timers_.begin(), end, std::back_inserter(due));
    timers_.erase(timers_.begin(), end);
  }
  for (Timer& timer : due)
    target_->PostTask(FROM_HERE, std::move(timer.task));
  return due.size();
}

size_t ManualTimerRunner::pending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return timers_.size();
}

SerialRig::SerialRig() : thread_("PTZ") {
  base::Thread::Options options;
  options.message_loop_type = base::MessageLoop::TYPE_IO;
  EXPECT_TRUE(thread_.StartWithOptions(options));
  observers_ = base::MakeRefCounted<PTZObserverList>();
}

SerialRig::~SerialRig() {
  Destroy();
  Do([this](SerialWrapper*) { observers_->RemoveObserver(&log_); });
  thread_.Stop();
}

void SerialRig::Create(const SerialPTZParams& params,
                       const base::SimpleTestTickClock* clock) {
  if (clock)
    timers_ =
        base::MakeRefCounted<ManualTimerRunner>(clock, thread_.task_runner());
  base::WaitableEvent created;
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](SerialRig* rig, SerialPTZParams params,
             const base::SimpleTestTickClock* clock,
             base::WaitableEvent* created) {
            rig->observers_->AddObserver(&rig->log_);
            rig->encoder_ = CreateSerialEncoder(
                nullptr, rig->observers_, rig->thread_.task_runner(), params);
            if (rig->encoder_) {
              if (clock)
                rig->encoder_->SetTimeSourceForTesting(clock, rig->timers_);
              rig->encoder_->Open();
            }
            created->Signal();
          },
          this, params, clock, &created));
  created.Wait();
}

void SerialRig::Destroy() {
  Do([this](SerialWrapper*) { encoder_.reset(); });
}

void SerialRig::Do(std::function<void(SerialWrapper*)> op) {
  base::WaitableEvent done;
  thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](SerialRig* rig, std::function<void(SerialWrapper*)> op,
                        base::WaitableEvent* done) {
                       op(rig->encoder_.get());
                       done->Signal();
                     },
                     this, std::move(op), &done));
  done.Wait();
}

}  // namespace vv
