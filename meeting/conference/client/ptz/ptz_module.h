// conf::PtzModule: the camera-control slot of the engine's hub. It owns one
// pan-tilt-zoom controller per controlled camera, keyed by the camera's
// 32-bit video device identity, passes every command to that controller
// unchanged and reports the controllers' open results, errors and replies
// through the three callbacks the PTZ wrapper installs: notification1 the
// open result (0, or -1 when the port never opened), notification2 a read or
// write error, notification3 a reply read. A controller that failed to open
// stays until it is closed.
//
// The engine facade names a camera by its identity written in decimal
// (PtzKeyIdentity); any other key has no controller. A local camera's
// control is a serial controller (vv::CreateSerialPTZ), a network camera's
// an IP camera controller over the "onvif" plug-in (vv::CreateIPCameraPTZ),
// which reports its open and a reply after every command, never an error.
//
// UI thread only: the controllers are made there and post their events
// there; no lock.
#ifndef MEETING_CONFERENCE_CLIENT_PTZ_PTZ_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_PTZ_PTZ_MODULE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "core/vv/ipcamera_ptz.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/serial_ptz.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/ptz_callbacks.h"

namespace conf {

// The identity a control key names: exactly the decimal text of a 32-bit
// identity as the user interface writes it (no sign, space or leading zero).
std::optional<uint32_t> PtzKeyIdentity(const std::string& key);

class PtzModule : public HubModule,
                  public Ptz,
                  public vv::PTZInterface::Observer {
 public:
  // Makes a serial controller, which starts opening its port at once, with
  // the observer in its list before the open starts (as
  // vv::CreateSerialPTZ), so that the observer hears however quick an open.
  using SerialFactory =
      base::RepeatingCallback<std::unique_ptr<vv::PTZInterface>(
          const vv::SerialPTZParams&,
          vv::PTZInterface::Observer*)>;

  // The same for a network camera's controller (as vv::CreateIPCameraPTZ).
  using IPCameraFactory =
      base::RepeatingCallback<std::unique_ptr<vv::PTZInterface>(
          const vv::IPCameraPTZParams&,
          vv::PTZInterface::Observer*)>;

  // `serial_factory` makes the serial controllers (vv::CreateSerialPTZ by
  // default), `ip_camera_factory` the network cameras' ones
  // (vv::CreateIPCameraPTZ by default).
  explicit PtzModule(SerialFactory serial_factory = SerialFactory(),
                     IPCameraFactory ip_camera_factory = IPCameraFactory());
  PtzModule(const PtzModule&) = delete;
  PtzModule& operator=(const PtzModule&) = delete;
  // Leaves every controller's observers and destroys it (which closes its
  // port), then drops the callbacks.
  ~PtzModule() override;

  size_t controller_count() const { return devices_.size(); }

  // HubModule.
  Ptz* ptz_interface() override { return this; }

  // Ptz, the engine facade's face. Every operation that names a key answers
  // -1 when the key has no controller and 0 otherwise; the controllers
  // report their outcomes later, through the callbacks.
  int32_t Release() override { return 0; }
  // Replaces the three callbacks; empty ones drop their events.
  int32_t SetCallbacks(const PtzCallbacks& callbacks) override;
  // -1 when the key is no identity or already has a controller; else the
  // controller is made for the camera's address and login and 0 answered at
  // once (notification1 later says whether the camera took the control).
  int32_t OpenCameraPtz(const std::string& key,
                        const PtzCameraParameters& parameters) override;
  // -1 when the key is no identity or already has a controller; else the
  // controller is made and 0 answered at once, even for a port that does
  // not exist (notification1 then says -1).
  int32_t OpenSerialPtz(const std::string& key,
                        const PtzSerialSettings& settings) override;
  int32_t ClosePtz(const std::string& key) override;
  // One speed for both axes.
  int32_t StartMove(const std::string& key,
                    int32_t direction,
                    int32_t speed) override;
  int32_t StartZoomOut(const std::string& key, int32_t speed) override;
  int32_t StartZoomIn(const std::string& key, int32_t speed) override;
  int32_t Stop(const std::string& key) override;
  // The preset number's decimal text is both the controller's token and
  // name; `value` is not used.
  int32_t SetPreset(const std::string& key,
                    int32_t preset,
                    int32_t value) override;
  int32_t GotoPreset(const std::string& key,
                     int32_t preset,
                     int32_t value) override;
  int32_t Power(const std::string& key, bool on) override;
  int32_t BrightIncrease(const std::string& key) override;
  int32_t BrightDecrease(const std::string& key) override;
  int32_t AWB(const std::string& key) override;
  int32_t AutoScan(const std::string& key) override;

  // vv::PTZInterface::Observer: an event of a controller that is not (or
  // no longer) listed, or whose callback is empty, is dropped.
  void OnPTZOpened(vv::PTZInterface* ptz, int32_t result) override;
  void OnPTZError(vv::PTZInterface* ptz, int32_t error) override;
  void OnPTZResponse(vv::PTZInterface* ptz) override;

 private:
  // The controller under `key`, or null.
  vv::PTZInterface* Find(const std::string& key);
  // Runs `command` on the key's controller: 0, or -1 without one.
  template <typename Command>
  int32_t Forward(const std::string& key, Command command);
  // The identity `ptz` is listed under.
  std::optional<uint32_t> IdentityOf(vv::PTZInterface* ptz) const;

  // Lists `device` under the (free) identity: 0, or -1 when no controller
  // was made.
  int32_t Add(uint32_t identity, std::unique_ptr<vv::PTZInterface> device);

  const SerialFactory serial_factory_;
  const IPCameraFactory ip_camera_factory_;
  PtzCallbacks callbacks_;
  // Declared after the callbacks, so destroyed before them.
  std::map<uint32_t, std::unique_ptr<vv::PTZInterface>> devices_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The assembled program's factory of the PTZ slot.
HubModuleFactory PtzHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PTZ_PTZ_MODULE_H_
