// Service timers and session timers: each armed timer has exactly one
// firing task pending on the service thread, timed by the service's clock;
// disarming marks its record inactive and the pending task ends on its next
// run.
#include <utility>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"

namespace aio {

bool ServiceImpl::SetTimer(int32_t id,
                           const base::TimeDelta& delay,
                           const uint64_t& user_value,
                           bool one_shot,
                           bool at_once) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const scoped_refptr<ServiceTimer>& timer : timers_) {
    if (timer->id == id)
      return false;
  }
  auto timer =
      base::MakeRefCounted<ServiceTimer>(id, delay, user_value, one_shot);
  timers_.push_back(timer);
  clock_->PostDelayedTask(base::ThreadTaskRunnerHandle::Get(), FROM_HERE,
                          base::BindOnce(&ServiceImpl::OnClientTimer,
                                         weak_factory_.GetWeakPtr(), timer),
                          at_once ? base::TimeDelta() : delay);
  return true;
}

bool ServiceImpl::KillTimer(int32_t id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->active = false;
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void ServiceImpl::OnClientTimer(scoped_refptr<ServiceTimer> timer) {
  if (!timer->active)
    return;
  if (callbacks_.on_timer)
    callbacks_.on_timer.Run(timer->id, timer->user_value);
  if (!timer->one_shot) {
    clock_->PostDelayedTask(base::ThreadTaskRunnerHandle::Get(), FROM_HERE,
                            base::BindOnce(&ServiceImpl::OnClientTimer,
                                           weak_factory_.GetWeakPtr(), timer),
                            timer->delay);
  } else {
    // By id: a timer re-armed under the same id inside the callback goes
    // too.
    KillTimer(timer->id);
  }
}

int ServiceImpl::SetSessionTimer(scoped_refptr<Session> session,
                                 scoped_refptr<SessionTimer> timer,
                                 bool at_once) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeDelta delay = at_once ? base::TimeDelta() : timer->delay;
  clock_->PostDelayedTask(
      base::ThreadTaskRunnerHandle::Get(), FROM_HERE,
      base::BindOnce(&ServiceImpl::OnSessionTimer, weak_factory_.GetWeakPtr(),
                     std::move(session), std::move(timer)),
      delay);
  return 0;
}

void ServiceImpl::OnSessionTimer(scoped_refptr<Session> session,
                                 scoped_refptr<SessionTimer> timer) {
  if (!timer->active)
    return;
  if (!IsSessionUsable(session.get()))
    return;
  base::TimeDelta next = timer->delay;
  switch (timer->id) {
    case kReceiveTimeoutTimerId:
    case kKeepAliveTimerId: {
      const base::TimeTicks since = timer->id == kReceiveTimeoutTimerId
                                        ? session->last_receive()
                                        : session->last_send();
      const base::TimeDelta idle = clock_->NowTicks() - since;
      if (idle >= timer->delay) {
        if (timer->id == kReceiveTimeoutTimerId) {
          if (callbacks_.on_receive_timeout)
            callbacks_.on_receive_timeout.Run(session);
        } else if (callbacks_.on_send_idle) {
          callbacks_.on_send_idle.Run(session);
        }
      } else {
        // The next check falls one delay after the last activity.
        next = timer->delay - idle;
      }
      break;
    }
    default:
      if (timer->id >= 0 && timer->id < 32 && callbacks_.on_session_timer)
        callbacks_.on_session_timer.Run(session, timer->id);
      break;
  }
  if (!timer->one_shot) {
    clock_->PostDelayedTask(
        base::ThreadTaskRunnerHandle::Get(), FROM_HERE,
        base::BindOnce(&ServiceImpl::OnSessionTimer, weak_factory_.GetWeakPtr(),
                       session, timer),
        next);
  } else {
    session->KillTimer(timer->id);
  }
}

}  // namespace aio
