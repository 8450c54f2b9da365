#include "core/vv/ptz_controller_base.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/waitable_event.h"
#include "core/vv/vv_thread_pool.h"

namespace vv {

PTZControllerBase::PTZControllerBase(Observer* observer, bool on_ptz_thread)
    : observers_(base::MakeRefCounted<PTZObserverList>()) {
  if (observer)
    observers_->AddObserver(observer);
  if (on_ptz_thread)
    ptz_runner_ = GetSerialThreadPool()->RegisterModule(this);
}

PTZControllerBase::~PTZControllerBase() {
  // The subclass has finished, or never had a thread.
  DCHECK(!ptz_runner_);
}

void PTZControllerBase::FinishOnPtzThread(const base::Location& from_here,
                                          base::OnceClosure last) {
  if (!ptz_runner_)
    return;
  DCHECK(!ptz_runner_->BelongsToCurrentThread());
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  ptz_runner_->PostTask(
      from_here, base::BindOnce(
                     [](base::OnceClosure last, base::WaitableEvent* done) {
                       std::move(last).Run();
                       done->Signal();
                     },
                     std::move(last), base::Unretained(&done)));
  done.Wait();
  GetSerialThreadPool()->DeRegisterModule(this);
  ptz_runner_ = nullptr;
}

int32_t PTZControllerBase::GetPTZType() {
  return 1;
}

void PTZControllerBase::AddObserver(Observer* observer) {
  observers_->AddObserver(observer);
}

void PTZControllerBase::RemoveObserver(Observer* observer) {
  observers_->RemoveObserver(observer);
}

}  // namespace vv
