/*
 * Finds the task runner of the running code through a per-thread pointer to the live handle,
 * falling back to ThreadTaskRunnerHandle when there is none.
 */
#include "base/sequenced_task_runner_handle.h"

#include <utility>

#include "base/logging.h"
#include "base/thread_task_runner_handle.h"

namespace base {

namespace {

thread_local SequencedTaskRunnerHandle* current_handle = nullptr;

}  // namespace

scoped_refptr<SequencedTaskRunner> SequencedTaskRunnerHandle::Get() {
  if (current_handle)
    return current_handle->task_runner_;
  return ThreadTaskRunnerHandle::Get();
}

bool SequencedTaskRunnerHandle::IsSet() {
  return current_handle != nullptr || ThreadTaskRunnerHandle::IsSet();
}

SequencedTaskRunnerHandle::SequencedTaskRunnerHandle(
    scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {
  // A null runner would make IsSet() true while Get() returns null.
  CHECK(task_runner_);
  // Handles cannot nest: the destructor clears the pointer rather than restoring an earlier one.
  CHECK(!current_handle) << "the sequence already has a task runner handle";
  current_handle = this;
}

SequencedTaskRunnerHandle::~SequencedTaskRunnerHandle() {
  DCHECK_EQ(current_handle, this);
  current_handle = nullptr;
}

}  // namespace base
