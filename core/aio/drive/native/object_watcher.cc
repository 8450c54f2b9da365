#include "core/aio/drive/native/object_watcher.h"

#include <utility>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"

namespace aio {

ObjectWatcher::ObjectWatcher(ObjectWaitPool* pool) : pool_(pool) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

ObjectWatcher::~ObjectWatcher() {
  StopWatching();
}

bool ObjectWatcher::StartWatchingOnce(scoped_refptr<NetworkEvent> event,
                                      Delegate* delegate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (wait_ || !event || !delegate || !base::ThreadTaskRunnerHandle::IsSet())
    return false;
  // The watcher outlives its wait's task: stopping, which the destructor
  // does, marks the wait cancelled on this same thread.
  wait_ = pool_->Watch(
      event, base::ThreadTaskRunnerHandle::Get(),
      base::BindOnce(&ObjectWatcher::Signaled, base::Unretained(this)));
  if (!wait_)
    return false;
  event_ = std::move(event);
  delegate_ = delegate;
  return true;
}

bool ObjectWatcher::StopWatching() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!wait_)
    return false;
  pool_->Cancel(wait_.get());
  wait_->MarkCancelled();
  wait_ = nullptr;
  event_ = nullptr;
  delegate_ = nullptr;
  return true;
}

void ObjectWatcher::Signaled() {
  scoped_refptr<NetworkEvent> event = std::move(event_);
  Delegate* delegate = delegate_;
  wait_ = nullptr;
  delegate_ = nullptr;
  // The delegate may arm this watcher again.
  delegate->OnObjectSignaled(event.get());
}

}  // namespace aio
