/*
 * Keeps a thread_local pointer to the calling thread's handle, which the constructor sets, the
 * destructor clears and Get() reads, so a lookup takes no lock.
 */
#include "base/thread_task_runner_handle.h"

#include <utility>

#include "base/logging.h"

namespace base {

namespace {

thread_local ThreadTaskRunnerHandle* current_handle = nullptr;

}  // namespace

scoped_refptr<SingleThreadTaskRunner> ThreadTaskRunnerHandle::Get() {
  return current_handle ? current_handle->task_runner_ : nullptr;
}

bool ThreadTaskRunnerHandle::IsSet() {
  return current_handle != nullptr;
}

ThreadTaskRunnerHandle::ThreadTaskRunnerHandle(
    scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {
  CHECK(task_runner_);
  CHECK(!current_handle) << "the thread already has a task runner handle";
  current_handle = this;
}

ThreadTaskRunnerHandle::~ThreadTaskRunnerHandle() {
  // A handle must be destroyed on the thread that made it.
  DCHECK_EQ(current_handle, this);
  current_handle = nullptr;
}

}  // namespace base
