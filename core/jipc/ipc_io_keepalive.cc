#include "core/jipc/ipc_io_keepalive.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"

namespace jipc {

namespace {

constexpr int kKeepAliveMilliseconds = 50;

void KeepAliveTick() {
  // Ends by itself: the post fails once the loop is gone.
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&KeepAliveTick),
      base::TimeDelta::FromMilliseconds(kKeepAliveMilliseconds));
}

}  // namespace

void StartIoLoopKeepAlive() {
  KeepAliveTick();
}

}  // namespace jipc
