#include "core/vv/ipcamera_ptz.h"

#include <string.h>

#include <mutex>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "core/jbase/component_registry.h"

namespace vv {
namespace {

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

  // At exit.
  ~SharedInstance() {
    if (instance_)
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

}  // namespace

IPCameraPTZ::IPCameraPTZ(const IPCameraPTZParams& params, Observer* observer)
    : PTZControllerBase(observer) {
  if (!ptz_runner())
    return;
  // The task may use the controller unguarded: destruction waits for it.
  ptz_runner()->PostTask(
      FROM_HERE, base::BindOnce(&IPCameraPTZ::Open, base::Unretained(this),
                                std::make_unique<IPCameraPTZParams>(params)));
}

IPCameraPTZ::~IPCameraPTZ() {
  FinishOnPtzThread(FROM_HERE,
                    base::BindOnce(
                        [](IPCameraPTZ* self) {
                          if (!self->handle_)
                            return;
                          if (OnvifPluginInstance* instance = TheInstance()) {
                            instance->operations->ptz_close(instance,
                                                            self->handle_);
                          }
                          self->handle_ = 0;
                        },
                        base::Unretained(this)));
}

void IPCameraPTZ::Open(std::unique_ptr<IPCameraPTZParams> params) {
  if (OnvifPluginInstance* instance = TheInstance()) {
    instance->operations->ptz_open(instance, params->host.c_str(), params->port,
                                   params->user.c_str(),
                                   params->password.c_str(), &handle_);
  }
  // The login goes with the task.
  explicit_bzero(params->password.data(), params->password.size());
  observers()->Notify(FROM_HERE, &Observer::OnPTZOpened,
                      static_cast<PTZInterface*>(this), handle_ ? 0 : -1);
}

void IPCameraPTZ::Post(const base::Location& from_here, Call call) {
  if (!ptz_runner())
    return;
  ptz_runner()->PostTask(
      from_here, base::BindOnce(
                     [](IPCameraPTZ* self, Call call) {
                       if (OnvifPluginInstance* instance = TheInstance())
                         std::move(call).Run(instance, self->handle_);
                       self->observers()->Notify(
                           FROM_HERE, &Observer::OnPTZResponse,
                           static_cast<PTZInterface*>(self));
                     },
                     base::Unretained(this), std::move(call)));
}

void IPCameraPTZ::StartMove(int32_t direction, const PTZSpeed& speed) {
  Post(FROM_HERE, base::BindOnce(
                      [](int32_t direction, PTZSpeed speed,
                         OnvifPluginInstance* instance, int32_t handle) {
                        instance->operations->ptz_move(
                            instance, handle, direction, speed.pan, speed.tilt);
                      },
                      direction, speed));
}

void IPCameraPTZ::StartZoomOut(int32_t speed) {
  Post(FROM_HERE,
       base::BindOnce(
           [](int32_t speed, OnvifPluginInstance* instance, int32_t handle) {
             instance->operations->ptz_zoom_out(instance, handle, speed);
           },
           speed));
}

void IPCameraPTZ::StartZoomIn(int32_t speed) {
  Post(FROM_HERE,
       base::BindOnce(
           [](int32_t speed, OnvifPluginInstance* instance, int32_t handle) {
             instance->operations->ptz_zoom_in(instance, handle, speed);
           },
           speed));
}

void IPCameraPTZ::Stop() {
  Post(FROM_HERE,
       base::BindOnce([](OnvifPluginInstance* instance, int32_t handle) {
         instance->operations->ptz_stop(instance, handle);
       }));
}

void IPCameraPTZ::SetPreset(const std::string& token, const std::string& name) {
  // Copies: the caller's strings may go at once.
  Post(FROM_HERE, base::BindOnce(
                      [](std::string token, std::string name,
                         OnvifPluginInstance* instance, int32_t handle) {
                        instance->operations->ptz_set_preset(
                            instance, handle, token.c_str(), name.c_str());
                      },
                      token, name));
}

void IPCameraPTZ::GotoPreset(const std::string& token,
                             const std::string& name) {
  Post(FROM_HERE, base::BindOnce(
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

}  // namespace vv
