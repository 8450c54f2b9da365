// PTZControllerBase: what every PTZ controller of the process shares, serial
// or IP: its thread-safe observer list and, for a controller that asks for
// it, its registration on the PTZ thread (the camera control pool's one
// thread), where all its work runs in posting order. GetPTZType is 1 for
// every controller.
//
// Made and destroyed on a thread with a task runner, never on the PTZ
// thread. A subclass's destructor calls FinishOnPtzThread before its own
// members go, so no task of it runs after them.
#ifndef CORE_VV_PTZ_CONTROLLER_BASE_H_
#define CORE_VV_PTZ_CONTROLLER_BASE_H_

#include <cstdint>

#include "base/callback.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

class PTZControllerBase : public PTZInterface {
 public:
  PTZControllerBase(const PTZControllerBase&) = delete;
  PTZControllerBase& operator=(const PTZControllerBase&) = delete;

  int32_t GetPTZType() override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;

 protected:
  // `observer` (may be null) is added, on the calling thread, before the
  // controller registers on the PTZ thread, so it hears everything the
  // controller's first task reports. Without `on_ptz_thread` the subclass
  // runs its work elsewhere and ptz_runner() stays null.
  explicit PTZControllerBase(Observer* observer, bool on_ptz_thread = true);
  ~PTZControllerBase() override;

  // Posts `last` from `from_here` to the PTZ thread, waits for it (so every
  // task posted before it has run too) and leaves the PTZ thread; nothing
  // runs there for this controller afterwards.
  void FinishOnPtzThread(const base::Location& from_here,
                         base::OnceClosure last);

  const scoped_refptr<PTZObserverList>& observers() const { return observers_; }
  // Null when the pool could not start its thread, and after
  // FinishOnPtzThread.
  const scoped_refptr<base::SingleThreadTaskRunner>& ptz_runner() const {
    return ptz_runner_;
  }

 private:
  const scoped_refptr<PTZObserverList> observers_;
  scoped_refptr<base::SingleThreadTaskRunner> ptz_runner_;
};

}  // namespace vv

#endif  // CORE_VV_PTZ_CONTROLLER_BASE_H_
