// IPCameraPTZ: the pan-tilt-zoom controller of a network camera, through
// the "onvif" plug-in's PTZ operations. Like the serial controller it posts
// every operation to the PTZ thread (the camera control pool's one thread,
// shared with every serial controller) in call order and returns at once;
// the plug-in calls block that thread while the camera answers. Outcomes:
// OnPTZOpened once the open has run (0 when the camera took the PTZ
// connection, else -1), and OnPTZResponse after every posted operation,
// whatever its result; never OnPTZError. Power, brightness, white balance
// and auto scan are the interface's defaults: nothing happens.
//
// One plug-in instance serves every IP camera controller of the process:
// made on the first open that finds the plug-in registered, released at
// exit. Without it the plug-in calls are skipped and the open answers -1.
//
// Made and destroyed on a thread with a task runner (the UI thread), never
// on the PTZ thread: destruction closes the connection on the PTZ thread
// and waits, so every task posted before it has run. The open starts at
// creation and is not told to observers added after it ended: one that
// needs its result is given to the constructor.
#ifndef CORE_VV_IPCAMERA_PTZ_H_
#define CORE_VV_IPCAMERA_PTZ_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/location.h"
#include "core/vv/onvif_plugin_api.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz_controller_base.h"

namespace vv {

struct IPCameraPTZParams {
  int32_t port = 0;
  std::string host;
  std::string user;
  std::string password;
};

class IPCameraPTZ : public PTZControllerBase {
 public:
  // `observer` (may be null) is added, on the calling thread, before the
  // open starts.
  explicit IPCameraPTZ(const IPCameraPTZParams& params,
                       Observer* observer = nullptr);
  IPCameraPTZ(const IPCameraPTZ&) = delete;
  IPCameraPTZ& operator=(const IPCameraPTZ&) = delete;
  ~IPCameraPTZ() override;

  void StartMove(int32_t direction, const PTZSpeed& speed) override;
  void StartZoomOut(int32_t speed) override;
  void StartZoomIn(int32_t speed) override;
  void Stop() override;
  void SetPreset(const std::string& token, const std::string& name) override;
  void GotoPreset(const std::string& token, const std::string& name) override;

 private:
  using Call = base::OnceCallback<void(OnvifPluginInstance*, int32_t handle)>;

  void Open(std::unique_ptr<IPCameraPTZParams> params);
  // Posts `call` to run with the handle on the PTZ thread, followed by
  // OnPTZResponse.
  void Post(const base::Location& from_here, Call call);

  // 0 until the plug-in opened a connection; the PTZ thread only.
  int32_t handle_ = 0;
};

std::unique_ptr<PTZInterface> CreateIPCameraPTZ(
    const IPCameraPTZParams& params,
    PTZInterface::Observer* observer = nullptr);

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_PTZ_H_
