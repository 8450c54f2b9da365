// IPCameraPTZ: the pan-tilt-zoom controller of a network camera, through
// the "onvif" plug-in's PTZ operations. Each controller has its own worker
// thread, so a camera that stalls delays only itself; the plug-in calls
// block that worker while the camera answers (up to the plug-in's timeouts).
// Operations return at once. Of the moves, zooms and stops not yet begun the
// camera keeps only the newest, and of the presets the kMaxPendingPresets
// newest, in call order: a user's or a peer's burst of buttons never builds
// a queue. Outcomes: OnPTZOpened once the open has run (0 when the camera
// took the PTZ connection, else -1), and OnPTZResponse for every operation,
// sent, or dropped for a newer one; never OnPTZError. Power, brightness,
// white balance and auto scan are the interface's defaults: nothing happens.
//
// One plug-in instance serves every IP camera controller of the process:
// made on the first open that finds the plug-in registered, released at
// exit unless a worker still runs. Without it the plug-in calls are skipped
// and the open answers -1.
//
// Made and destroyed on a thread with a task runner (the UI thread).
// Destruction never waits for the camera: the worker drops what was not
// begun, finishes the call it is in, if any, closes the connection and ends
// on its own, telling nothing more. The open starts at creation and is not
// told to observers added after it ended: one that needs its result is
// given to the constructor.
#ifndef CORE_VV_IPCAMERA_PTZ_H_
#define CORE_VV_IPCAMERA_PTZ_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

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
  struct Shared;

  // Hands `call` to the worker, to run with the handle and be followed by
  // OnPTZResponse. A motion (move, zoom or stop) replaces the one waiting.
  void Post(bool motion, Call call);

  // With the worker, which outlives the controller when the camera stalls.
  const std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

// The presets that wait at most for one camera.
constexpr size_t kMaxPendingPresets = 4;

// For tests: waits until every controller's worker, abandoned or not, has
// ended and its thread has been joined, or `timeout` passed; true when they
// have.
bool WaitForIPCameraPTZWorkers(std::chrono::milliseconds timeout);

std::unique_ptr<PTZInterface> CreateIPCameraPTZ(
    const IPCameraPTZParams& params,
    PTZInterface::Observer* observer = nullptr);

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_PTZ_H_
