#include "core/aio/drive/faketcp/delay_send_to_queue.h"

#include <pthread.h>
#include <sched.h>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/waitable_event.h"

namespace aio {

namespace {

// The highest priority the process may use. Real-time scheduling needs a
// privilege that a desktop process usually lacks; then the thread keeps
// the default policy.
void RaiseThreadPriority() {
  struct sched_param param = {};
  param.sched_priority = sched_get_priority_max(SCHED_RR);
  const int error = pthread_setschedparam(pthread_self(), SCHED_RR, &param);
  if (error != 0)
    VLOG(1) << "DelaySendToQueue keeps the default priority, error " << error;
}

}  // namespace

DelaySendToQueue::QueueThread::QueueThread(DelaySendToQueue* owner)
    : base::Thread("DelaySendToQueue"), owner_(owner) {}

DelaySendToQueue::QueueThread::~QueueThread() {
  Stop();
}

void DelaySendToQueue::QueueThread::Init() {
  owner_->StartUp();
}

void DelaySendToQueue::QueueThread::CleanUp() {
  owner_->CleanUp();
}

void DelaySendToQueue::TimerObserver::OnHiResTimer() {
  // The wake-up itself is the point: due delayed tasks run after it.
  ++ticks;
}

DelaySendToQueue::DelaySendToQueue() : thread_(this) {
  CHECK(thread_.Start()) << "DelaySendToQueue thread";
}

DelaySendToQueue::~DelaySendToQueue() {
  thread_.Stop();
}

void DelaySendToQueue::Stop() {
  thread_.Stop();
}

void DelaySendToQueue::EnableHiResTimer(bool on) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = thread_.task_runner();
  if (runner)
    runner->PostTask(FROM_HERE, base::BindOnce(&DelaySendToQueue::DoEnable,
                                               base::Unretained(this), on));
}

scoped_refptr<base::SingleThreadTaskRunner> DelaySendToQueue::task_runner()
    const {
  return thread_.IsRunning() ? thread_.task_runner() : nullptr;
}

void DelaySendToQueue::StartUp() {
  RaiseThreadPriority();
  enabled_ = false;
}

void DelaySendToQueue::CleanUp() {
  base::HiResTimer* timer = base::HiResTimer::GetInstance();
  if (timer != nullptr && enabled_)
    timer->RemoveObserver(&observer_);
  enabled_ = false;
}

void DelaySendToQueue::DoEnable(bool on) {
  if (on == enabled_)
    return;
  enabled_ = on;
  base::HiResTimer* timer = base::HiResTimer::GetInstance();
  if (timer == nullptr)
    return;
  if (on) {
    timer->AddObserver(&observer_);
  } else {
    timer->RemoveObserver(&observer_);
  }
}

bool DelaySendToQueue::IsEnabledForTesting() {
  bool enabled = false;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner();
  if (!runner)
    return false;
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](DelaySendToQueue* queue, bool* out, base::WaitableEvent* event) {
            *out = queue->enabled_;
            event->Signal();
          },
          base::Unretained(this), base::Unretained(&enabled),
          base::Unretained(&done)));
  done.Wait();
  return enabled;
}

int DelaySendToQueue::TickCountForTesting() {
  int ticks = 0;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner();
  if (!runner)
    return 0;
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](TimerObserver* observer, int* out, base::WaitableEvent* event) {
            *out = observer->ticks;
            event->Signal();
          },
          base::Unretained(&observer_), base::Unretained(&ticks),
          base::Unretained(&done)));
  done.Wait();
  return ticks;
}

}  // namespace aio
