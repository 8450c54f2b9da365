#include "base/task_scheduler.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/sequenced_task_runner_handle.h"
#include "base/thread.h"

namespace base {

namespace {

class Pool;

// The runner (or sequence) whose task the calling worker runs right now.
thread_local const void* current_runner_token = nullptr;

class ScopedRunnerToken {
 public:
  explicit ScopedRunnerToken(const void* token)
      : previous_(current_runner_token) {
    current_runner_token = token;
  }
  ScopedRunnerToken(const ScopedRunnerToken&) = delete;
  ScopedRunnerToken& operator=(const ScopedRunnerToken&) = delete;
  ~ScopedRunnerToken() { current_runner_token = previous_; }

 private:
  const void* const previous_;
};

constexpr int kNumPriorities = 3;

int PriorityIndex(TaskPriority priority) {
  switch (priority) {
    case TaskPriority::USER_BLOCKING:
      return 0;
    case TaskPriority::USER_VISIBLE:
      return 1;
    case TaskPriority::BACKGROUND:
      break;
  }
  return 2;
}

// Tasks posted to one sequenced runner; a worker runs one of them at a time.
class PoolSequence : public SequencedTaskRunner {
 public:
  PoolSequence(Pool* pool, const TaskTraits& traits)
      : pool_(pool), traits_(traits) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override {
    return current_runner_token == this;
  }

  void PostNow(OnceClosure task);
  // Runs the first task (on a worker); re-queues the sequence if more wait.
  void RunOneTask();

 private:
  ~PoolSequence() override = default;

  Pool* const pool_;
  const TaskTraits traits_;
  Lock lock_;
  std::deque<OnceClosure> queue_;
  bool scheduled_ = false;
};

// A runner whose tasks may run in parallel.
class PoolTaskRunner : public TaskRunner {
 public:
  PoolTaskRunner(Pool* pool, const TaskTraits& traits)
      : pool_(pool), traits_(traits) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override {
    return current_runner_token == this;
  }

 private:
  ~PoolTaskRunner() override = default;

  Pool* const pool_;
  const TaskTraits traits_;
};

class Pool : public TaskScheduler {
 public:
  Pool()
      : num_workers_(std::max(
            8,
            2 * static_cast<int>(std::thread::hardware_concurrency()))),
        work_cv_(&lock_),
        idle_cv_(&lock_),
        service_thread_("TaskSchedulerServiceThread") {
    CHECK(service_thread_.Start());
    for (int i = 0; i < num_workers_; ++i) {
      std::thread([this] { WorkerMain(); }).detach();
    }
  }

  bool PostDelayedTaskWithTraits(const Location& from_here,
                                 const TaskTraits& traits,
                                 OnceClosure task,
                                 TimeDelta delay) override {
    return PostWithToken(from_here, traits, std::move(task), delay, nullptr);
  }

  scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(
      const TaskTraits& traits) override {
    return MakeRefCounted<PoolTaskRunner>(this, traits);
  }

  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunnerWithTraits(
      const TaskTraits& traits) override {
    return MakeRefCounted<PoolSequence>(this, traits);
  }

  scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunnerWithTraits(
      const TaskTraits&,
      SingleThreadTaskRunnerThreadMode thread_mode) override {
    AutoLock lock(single_threads_lock_);
    if (thread_mode == SingleThreadTaskRunnerThreadMode::SHARED &&
        shared_thread_) {
      return shared_thread_->task_runner();
    }
    // These threads live as long as the process, like the pool.
    auto* thread =
        new Thread(thread_mode == SingleThreadTaskRunnerThreadMode::SHARED
                       ? "TaskSchedulerSingleThreadShared"
                       : "TaskSchedulerSingleThread");
    CHECK(thread->Start());
    if (thread_mode == SingleThreadTaskRunnerThreadMode::SHARED)
      shared_thread_ = thread;
    else
      dedicated_threads_.push_back(thread);
    return thread->task_runner();
  }

  void FlushForTesting() override {
    AutoLock lock(lock_);
    while (outstanding_ > 0)
      idle_cv_.Wait();
  }

  int GetMaxConcurrentTasks() const override { return num_workers_; }

  bool PostWithToken(const Location& from_here,
                     const TaskTraits& traits,
                     OnceClosure task,
                     TimeDelta delay,
                     const void* token) {
    CHECK(task) << "posting a null task from " << from_here.ToString();
    if (delay > TimeDelta()) {
      return service_thread_.task_runner()->PostDelayedTask(
          from_here,
          BindOnce(&Pool::EnqueueTask, Unretained(this), traits.priority(),
                   std::move(task), token),
          delay);
    }
    EnqueueTask(traits.priority(), std::move(task), token);
    return true;
  }

  // Runs `callback` when `delay` has passed, on the service thread.
  bool PostDelayed(const Location& from_here,
                   OnceClosure callback,
                   TimeDelta delay) {
    return service_thread_.task_runner()->PostDelayedTask(
        from_here, std::move(callback), delay);
  }

  void AddOutstanding() {
    AutoLock lock(lock_);
    ++outstanding_;
  }

  void EnqueueSequence(scoped_refptr<PoolSequence> sequence,
                       TaskPriority priority) {
    AutoLock lock(lock_);
    queues_[PriorityIndex(priority)].push_back(
        Work{OnceClosure(), std::move(sequence), nullptr});
    work_cv_.Signal();
  }

 private:
  struct Work {
    OnceClosure task;
    scoped_refptr<PoolSequence> sequence;
    const void* token;
  };

  ~Pool() override = default;

  void EnqueueTask(TaskPriority priority, OnceClosure task, const void* token) {
    AutoLock lock(lock_);
    ++outstanding_;
    queues_[PriorityIndex(priority)].push_back(
        Work{std::move(task), nullptr, token});
    work_cv_.Signal();
  }

  void WorkerMain() {
    PlatformThread::SetName("TaskSchedulerWorker");
    for (;;) {
      Work work;
      {
        AutoLock lock(lock_);
        for (;;) {
          auto it = std::find_if(std::begin(queues_), std::end(queues_),
                                 [](const auto& q) { return !q.empty(); });
          if (it != std::end(queues_)) {
            work = std::move(it->front());
            it->pop_front();
            break;
          }
          work_cv_.Wait();
        }
      }
      if (work.sequence) {
        work.sequence->RunOneTask();
      } else {
        ScopedRunnerToken token(work.token);
        std::move(work.task).Run();
      }
      // What the task owned goes away before it counts as done.
      work = Work();
      AutoLock lock(lock_);
      if (--outstanding_ == 0)
        idle_cv_.Broadcast();
    }
  }

  const int num_workers_;
  Lock lock_;
  ConditionVariable work_cv_;
  ConditionVariable idle_cv_;
  std::deque<Work> queues_[kNumPriorities];
  // Tasks due or running (sequenced ones included), for FlushForTesting.
  int outstanding_ = 0;

  Thread service_thread_;
  Lock single_threads_lock_;
  Thread* shared_thread_ = nullptr;
  std::vector<Thread*> dedicated_threads_;
};

bool PoolSequence::PostDelayedTask(const Location& from_here,
                                   OnceClosure task,
                                   TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  if (delay > TimeDelta()) {
    return pool_->PostDelayed(
        from_here,
        BindOnce(&PoolSequence::PostNow, scoped_refptr<PoolSequence>(this),
                 std::move(task)),
        delay);
  }
  PostNow(std::move(task));
  return true;
}

void PoolSequence::PostNow(OnceClosure task) {
  pool_->AddOutstanding();
  bool schedule = false;
  {
    AutoLock lock(lock_);
    queue_.push_back(std::move(task));
    if (!scheduled_) {
      scheduled_ = true;
      schedule = true;
    }
  }
  if (schedule)
    pool_->EnqueueSequence(this, traits_.priority());
}

void PoolSequence::RunOneTask() {
  OnceClosure task;
  {
    AutoLock lock(lock_);
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  {
    ScopedRunnerToken token(this);
    SequencedTaskRunnerHandle handle(this);
    std::move(task).Run();
    task.Reset();
  }
  bool more;
  {
    AutoLock lock(lock_);
    more = !queue_.empty();
    if (!more)
      scheduled_ = false;
  }
  if (more)
    pool_->EnqueueSequence(this, traits_.priority());
}

bool PoolTaskRunner::PostDelayedTask(const Location& from_here,
                                     OnceClosure task,
                                     TimeDelta delay) {
  return pool_->PostWithToken(from_here, traits_, std::move(task), delay, this);
}

}  // namespace

// static
TaskScheduler* TaskScheduler::GetInstance() {
  static Pool* const pool = new Pool();
  return pool;
}

}  // namespace base
