#include "core/vv/ipcamera_ptz.h"

#include <string.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "core/jbase/component_registry.h"

namespace vv {
namespace {

// The workers still running, abandoned or not, and the threads of the
// abandoned ones, joined once they have ended so that their stacks and
// thread-local state (a digest library's random generator) go with them.
// Never destroyed: an abandoned worker may end after the statics.
struct WorkerCount {
  std::mutex lock;
  std::condition_variable none;
  int running = 0;
  // Each with whether its worker has passed its last step.
  std::vector<std::pair<std::thread, std::shared_ptr<bool>>> abandoned;
};

WorkerCount& Workers() {
  static WorkerCount* const workers = new WorkerCount;
  return *workers;
}

// The plug-in instance of every IP camera controller.
class SharedInstance {
 public:
  // Null while the plug-in cannot make one; a later call tries again.
  OnvifPluginInstance* Get() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!instance_) {
      instance_ = static_cast<OnvifPluginInstance*>(
          base::CreateComponentInstance(base::COMPONENT_ONVIF));
    }
    return instance_;
  }

  // At exit; a worker still in a call keeps the instance.
  ~SharedInstance() {
    std::lock_guard<std::mutex> hold(Workers().lock);
    if (instance_ && !Workers().running)
      base::DestroyComponentInstance(base::COMPONENT_ONVIF, instance_);
  }

 private:
  std::mutex lock_;
  OnvifPluginInstance* instance_ = nullptr;
};

OnvifPluginInstance* TheInstance() {
  static SharedInstance shared;
  return shared.Get();
}

// Joins the abandoned workers that have ended: what is left of each is its
// thread's own exit, so the join is short.
void JoinEndedWorkers() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> hold(Workers().lock);
    auto& abandoned = Workers().abandoned;
    for (auto it = abandoned.begin(); it != abandoned.end();) {
      if (*it->second) {
        ended.push_back(std::move(it->first));
        it = abandoned.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& thread : ended)
    thread.join();
}

}  // namespace

struct IPCameraPTZ::Shared {
  Shared(scoped_refptr<PTZObserverList> observers, PTZInterface* source)
      : observers(std::move(observers)), source(source) {}

  struct Pending {
    bool motion;
    Call call;
  };

  // Tells `method` unless the controller is gone; `lock` is held, so no
  // report starts once the destructor has marked it.
  template <typename Method, typename... Args>
  void TellLocked(const base::Location& from_here,
                  Method method,
                  Args... args) {
    if (!abandoned)
      observers->Notify(from_here, method, source, args...);
  }

  // The worker's whole life.
  void Run(std::unique_ptr<IPCameraPTZParams> params);

  std::mutex lock;
  std::condition_variable wake;
  std::deque<Pending> pending;
  // Operations replaced by newer ones before they began, to be answered.
  size_t dropped = 0;
  bool abandoned = false;
  // Set under the workers' lock as the worker's last step.
  const std::shared_ptr<bool> ended = std::make_shared<bool>(false);
  const scoped_refptr<PTZObserverList> observers;
  // The reports' sender; never used after the controller is gone.
  PTZInterface* const source;
};

void IPCameraPTZ::Shared::Run(std::unique_ptr<IPCameraPTZParams> params) {
  int32_t handle = 0;
  if (OnvifPluginInstance* instance = TheInstance()) {
    instance->operations->ptz_open(instance, params->host.c_str(), params->port,
                                   params->user.c_str(),
                                   params->password.c_str(), &handle);
  }
  // The login goes with the open.
  explicit_bzero(params->password.data(), params->password.size());
  {
    std::lock_guard<std::mutex> hold(lock);
    TellLocked(FROM_HERE, &Observer::OnPTZOpened, handle ? 0 : -1);
  }
  for (;;) {
    Call call;
    {
      std::unique_lock<std::mutex> hold(lock);
      wake.wait(hold,
                [this] { return abandoned || !pending.empty() || dropped; });
      if (abandoned)
        break;
      // After the open, as a sent operation would be.
      for (; dropped; --dropped)
        TellLocked(FROM_HERE, &Observer::OnPTZResponse);
      if (pending.empty())
        continue;
      call = std::move(pending.front().call);
      pending.pop_front();
    }
    if (OnvifPluginInstance* instance = TheInstance())
      std::move(call).Run(instance, handle);
    std::lock_guard<std::mutex> hold(lock);
    TellLocked(FROM_HERE, &Observer::OnPTZResponse);
  }
  OnvifPluginInstance* instance = handle ? TheInstance() : nullptr;
  if (instance)
    instance->operations->ptz_close(instance, handle);
  std::lock_guard<std::mutex> hold(Workers().lock);
  *ended = true;
  if (--Workers().running == 0)
    Workers().none.notify_all();
}

IPCameraPTZ::IPCameraPTZ(const IPCameraPTZParams& params, Observer* observer)
    : PTZControllerBase(observer, /*on_ptz_thread=*/false),
      shared_(std::make_shared<Shared>(observers(), this)) {
  JoinEndedWorkers();
  {
    std::lock_guard<std::mutex> hold(Workers().lock);
    ++Workers().running;
  }
  worker_ = std::thread(&Shared::Run, shared_,
                        std::make_unique<IPCameraPTZParams>(params));
}

IPCameraPTZ::~IPCameraPTZ() {
  std::deque<Shared::Pending> dropped;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    shared_->abandoned = true;
    dropped.swap(shared_->pending);
  }
  shared_->wake.notify_one();
  // The worker ends by itself once its call, if any, returns, and is
  // joined by a later controller or by the wait for the workers.
  {
    std::lock_guard<std::mutex> hold(Workers().lock);
    Workers().abandoned.emplace_back(std::move(worker_), shared_->ended);
  }
  JoinEndedWorkers();
}

void IPCameraPTZ::Post(bool motion, Call call) {
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    std::deque<Shared::Pending>& pending = shared_->pending;
    const size_t presets =
        std::count_if(pending.begin(), pending.end(),
                      [](const Shared::Pending& p) { return !p.motion; });
    // The waiting motion, or the oldest preset when they are many.
    auto older = std::find_if(
        pending.begin(), pending.end(),
        [motion](const Shared::Pending& p) { return p.motion == motion; });
    if (older != pending.end() && (motion || presets >= kMaxPendingPresets)) {
      pending.erase(older);
      ++shared_->dropped;
    }
    pending.push_back({motion, std::move(call)});
  }
  shared_->wake.notify_one();
}

void IPCameraPTZ::StartMove(int32_t direction, const PTZSpeed& speed) {
  Post(true, base::BindOnce(
                 [](int32_t direction, PTZSpeed speed,
                    OnvifPluginInstance* instance, int32_t handle) {
                   instance->operations->ptz_move(instance, handle, direction,
                                                  speed.pan, speed.tilt);
                 },
                 direction, speed));
}

void IPCameraPTZ::StartZoomOut(int32_t speed) {
  Post(true,
       base::BindOnce(
           [](int32_t speed, OnvifPluginInstance* instance, int32_t handle) {
             instance->operations->ptz_zoom_out(instance, handle, speed);
           },
           speed));
}

void IPCameraPTZ::StartZoomIn(int32_t speed) {
  Post(true,
       base::BindOnce(
           [](int32_t speed, OnvifPluginInstance* instance, int32_t handle) {
             instance->operations->ptz_zoom_in(instance, handle, speed);
           },
           speed));
}

void IPCameraPTZ::Stop() {
  Post(true, base::BindOnce([](OnvifPluginInstance* instance, int32_t handle) {
         instance->operations->ptz_stop(instance, handle);
       }));
}

void IPCameraPTZ::SetPreset(const std::string& token, const std::string& name) {
  // Copies: the caller's strings may go at once.
  Post(false, base::BindOnce(
                  [](std::string token, std::string name,
                     OnvifPluginInstance* instance, int32_t handle) {
                    instance->operations->ptz_set_preset(
                        instance, handle, token.c_str(), name.c_str());
                  },
                  token, name));
}

void IPCameraPTZ::GotoPreset(const std::string& token,
                             const std::string& name) {
  Post(false, base::BindOnce(
                  [](std::string token, std::string name,
                     OnvifPluginInstance* instance, int32_t handle) {
                    instance->operations->ptz_goto_preset(
                        instance, handle, token.c_str(), name.c_str());
                  },
                  token, name));
}

std::unique_ptr<PTZInterface> CreateIPCameraPTZ(
    const IPCameraPTZParams& params,
    PTZInterface::Observer* observer) {
  return std::make_unique<IPCameraPTZ>(params, observer);
}

bool WaitForIPCameraPTZWorkers(std::chrono::milliseconds timeout) {
  {
    std::unique_lock<std::mutex> hold(Workers().lock);
    if (!Workers().none.wait_for(hold, timeout,
                                 [] { return Workers().running == 0; })) {
      return false;
    }
  }
  // Every worker has passed its last step; with their threads joined
  // nothing of them runs any more.
  JoinEndedWorkers();
  return true;
}

}  // namespace vv
