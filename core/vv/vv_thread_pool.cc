#include "core/vv/vv_thread_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/post_task.h"
#include "base/thread_task_runner_handle.h"

namespace vv {

namespace {

std::atomic<bool> g_fail_thread_starts{false};

ThreadPool* g_audio_pool = nullptr;
ThreadPool* g_video_mixer_pool = nullptr;
ThreadPool* g_writer_pool_a = nullptr;
ThreadPool* g_writer_pool_b = nullptr;
ThreadPool* g_recorder_pool = nullptr;

base::MessageLoop::Type ToLoopType(int message_loop_type) {
  return message_loop_type == 3 ? base::MessageLoop::TYPE_IO
                                : base::MessageLoop::TYPE_DEFAULT;
}

void DeleteThreadWrapper(std::unique_ptr<ThreadPool::ThreadWrapper> thread) {
  thread.reset();
}

void DeleteRawThreadWrapper(ThreadPool::ThreadWrapper* thread) {
  delete thread;
}

// Stops an emptied thread on its owner's thread; a thread is never joined by
// itself.
void DestroyEmptiedThread(std::unique_ptr<ThreadPool::ThreadWrapper> thread) {
  scoped_refptr<base::SingleThreadTaskRunner> owner =
      thread->owner_task_runner();
  if (owner && owner->RunsTasksInCurrentSequence()) {
    thread.reset();
    return;
  }
  if (!owner) {
    // No owner to stop it: a worker of the kit's pool does.
    base::PostTask(FROM_HERE,
                   base::BindOnce(&DeleteThreadWrapper, std::move(thread)));
    return;
  }
  if (thread->thread_id() != base::PlatformThread::CurrentId()) {
    // A refused post drops the task at once, which stops the thread right
    // here: also a thread other than itself.
    owner->PostTask(FROM_HERE,
                    base::BindOnce(&DeleteThreadWrapper, std::move(thread)));
    return;
  }
  // The module left from the pool thread itself, where a refused post must
  // not stop it: then a worker of the kit's pool does.
  ThreadPool::ThreadWrapper* raw = thread.release();
  if (!owner->PostTask(FROM_HERE,
                       base::BindOnce(&DeleteRawThreadWrapper, raw))) {
    base::PostTask(
        FROM_HERE,
        base::BindOnce(&DeleteThreadWrapper,
                       std::unique_ptr<ThreadPool::ThreadWrapper>(raw)));
  }
}

}  // namespace

ThreadPool::ThreadWrapper::ThreadWrapper(int message_loop_type, int priority)
    : base::Thread("ThreadWrapper"), priority_(priority) {
  if (!g_fail_thread_starts.load()) {
    base::Thread::Options options;
    options.message_loop_type = ToLoopType(message_loop_type);
    started_ = StartWithOptions(options);
  }
  if (base::ThreadTaskRunnerHandle::IsSet())
    owner_task_runner_ = base::ThreadTaskRunnerHandle::Get();
}

ThreadPool::ThreadWrapper::~ThreadWrapper() {
  Stop();
}

void ThreadPool::ThreadWrapper::Init() {
  if (priority_ != kThreadPriorityRealtimeAudio)
    return;
  // Real-time scheduling needs a right the process may lack; then the thread
  // runs at normal priority.
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0)
    VLOG(1) << "real-time priority not granted to a pool thread";
}

ThreadPool::ThreadPool(int thread_count,
                       int message_loop_type,
                       int priority,
                       bool lazy)
    : message_loop_type_(message_loop_type),
      priority_(priority),
      lazy_(lazy),
      threads_(static_cast<size_t>(std::max(thread_count, 0))) {
  if (lazy_)
    return;
  for (auto& slot : threads_) {
    auto thread =
        std::make_unique<ThreadWrapper>(message_loop_type_, priority_);
    if (thread->started())
      slot = std::move(thread);
    else
      LOG(ERROR) << "a media pool thread did not start";
  }
}

ThreadPool::~ThreadPool() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto& thread : threads_)
    thread.reset();
}

scoped_refptr<base::SingleThreadTaskRunner> ThreadPool::RegisterModule(
    void* module) {
  base::AutoLock lock(lock_);
  size_t best_count = std::numeric_limits<size_t>::max();
  ThreadWrapper* chosen = nullptr;
  for (auto& slot : threads_) {
    if (!slot) {
      // A non-lazy pool has an empty slot only when its thread failed; it
      // gets another try here.
      auto thread =
          std::make_unique<ThreadWrapper>(message_loop_type_, priority_);
      if (!thread->started()) {
        LOG(ERROR)
            << "a media pool thread did not start; module not registered";
        return nullptr;
      }
      slot = std::move(thread);
      chosen = slot.get();
      break;
    }
    if (slot->modules().size() < best_count) {
      best_count = slot->modules().size();
      chosen = slot.get();
    }
  }
  if (!chosen)
    return nullptr;
  chosen->modules().push_back(module);
  return chosen->task_runner();
}

void ThreadPool::DeRegisterModule(void* module) {
  std::unique_ptr<ThreadWrapper> emptied;
  {
    base::AutoLock lock(lock_);
    for (auto& slot : threads_) {
      if (!slot)
        continue;
      std::list<void*>& modules = slot->modules();
      auto it = std::find(modules.begin(), modules.end(), module);
      if (it == modules.end())
        continue;
      modules.erase(it);
      if (lazy_ && modules.empty())
        emptied = std::move(slot);
      break;
    }
  }
  if (emptied)
    DestroyEmptiedThread(std::move(emptied));
}

scoped_refptr<base::SingleThreadTaskRunner> ThreadPool::GetModuleTaskRunner(
    void* module) {
  base::AutoLock lock(lock_);
  for (auto& slot : threads_) {
    if (slot && std::find(slot->modules().begin(), slot->modules().end(),
                          module) != slot->modules().end())
      return slot->task_runner();
  }
  return nullptr;
}

int ThreadPool::SlotOfModuleForTesting(void* module) {
  base::AutoLock lock(lock_);
  for (size_t i = 0; i < threads_.size(); ++i) {
    if (threads_[i] &&
        std::find(threads_[i]->modules().begin(), threads_[i]->modules().end(),
                  module) != threads_[i]->modules().end())
      return static_cast<int>(i);
  }
  return -1;
}

int ThreadPool::ThreadCount() {
  base::AutoLock lock(lock_);
  return static_cast<int>(
      std::count_if(threads_.begin(), threads_.end(),
                    [](const auto& slot) { return slot != nullptr; }));
}

// static
void ThreadPool::SetFailThreadStartsForTesting(bool fail) {
  g_fail_thread_starts.store(fail);
}

bool CreateThreadPools() {
  g_audio_pool = new ThreadPool(2, 0, kThreadPriorityRealtimeAudio, true);
  g_video_mixer_pool = new ThreadPool(1, 0, kThreadPriorityNormal, true);
  g_writer_pool_a = new ThreadPool(1, 0, kThreadPriorityNormal, true);
  g_writer_pool_b = new ThreadPool(1, 0, kThreadPriorityNormal, true);
  g_recorder_pool = new ThreadPool(1, 0, kThreadPriorityNormal, false);
  if (g_recorder_pool->ThreadCount() != 1) {
    DestroyThreadPools();
    return false;
  }
  return true;
}

void DestroyThreadPools() {
  for (ThreadPool** pool :
       {&g_audio_pool, &g_video_mixer_pool, &g_writer_pool_a, &g_writer_pool_b,
        &g_recorder_pool}) {
    delete *pool;
    *pool = nullptr;
  }
}

ThreadPool* GetAudioThreadPool() {
  return g_audio_pool;
}
ThreadPool* GetVideoMixerThreadPool() {
  return g_video_mixer_pool;
}
ThreadPool* GetWriterThreadPoolA() {
  return g_writer_pool_a;
}
ThreadPool* GetWriterThreadPoolB() {
  return g_writer_pool_b;
}
ThreadPool* GetRecorderThreadPool() {
  return g_recorder_pool;
}

ThreadPool* GetSerialThreadPool() {
  // Never destroyed: controllers may be released during the process's exit.
  static ThreadPool* const pool =
      new ThreadPool(1, 3, kThreadPriorityNormal, false);
  return pool;
}

}  // namespace vv
