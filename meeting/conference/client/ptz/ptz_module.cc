/*
 * Maps the text keys of the engine facade to pan-tilt-zoom controllers and carries commands one
 * way and events the other. An open checks the key, has a factory make the controller with the
 * module as its observer, and lists it by identity; the command methods then go through Forward,
 * which looks the controller up and runs one call on it. Events come back with only the
 * controller's pointer, which IdentityOf turns into the identity the callbacks expect. Everything
 * runs on one sequence, so the map and the callbacks need no lock.
 */
#include "meeting/conference/client/ptz/ptz_module.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "core/vv/serial_ptz.h"

namespace conf {

namespace {

// The one answer for each refusal: a malformed key, an identity without a controller or already
// taken, or a factory that made nothing.
constexpr int32_t kRefused = -1;

}  // namespace

// Parses and then compares with the number written back. "4294967296" fails on range, "+7" and "
// 7" on their first character, and "7 " because parsing stops before the end. "007" parses as 7
// but is refused since 7 is written "7". Without this strictness several keys could name one
// controller.
std::optional<uint32_t> PtzKeyIdentity(const std::string& key) {
  uint32_t identity = 0;
  const char* const end = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data(), end, identity);
  if (key.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  // The one writing of the number: "007" is no key of camera 7.
  if (std::to_string(identity) != key)
    return std::nullopt;
  return identity;
}

// An empty factory is replaced by the real one, so a caller can supply just the one it wants to
// change.
PtzModule::PtzModule(SerialFactory serial_factory,
                     IPCameraFactory ip_camera_factory)
    : serial_factory_(serial_factory
                          ? std::move(serial_factory)
                          : base::BindRepeating(&vv::CreateSerialPTZ)),
      ip_camera_factory_(ip_camera_factory
                             ? std::move(ip_camera_factory)
                             : base::BindRepeating(&vv::CreateIPCameraPTZ)) {}

PtzModule::~PtzModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The controllers' observer lists outlive them while events are on their
  // way here: leaving them first drops those events.
  for (auto& [identity, device] : devices_)
    device->RemoveObserver(this);
  devices_.clear();
  callbacks_ = PtzCallbacks();
}

// The pointer is borrowed from the map and ends with ClosePtz or the module, so it must not be
// kept beyond the call.
vv::PTZInterface* PtzModule::Find(const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<uint32_t> identity = PtzKeyIdentity(key);
  if (!identity)
    return nullptr;
  auto it = devices_.find(*identity);
  return it == devices_.end() ? nullptr : it->second.get();
}

// The command runs before this returns, which lets the callers' lambdas capture their arguments by
// reference. An answer of 0 means only that a controller was found and called, not that the camera
// obeyed.
template <typename Command>
int32_t PtzModule::Forward(const std::string& key, Command command) {
  vv::PTZInterface* device = Find(key);
  if (!device)
    return kRefused;
  command(device);
  return 0;
}

// Compares addresses and never dereferences the pointer, so a controller that is not listed simply
// yields no identity.
std::optional<uint32_t> PtzModule::IdentityOf(vv::PTZInterface* ptz) const {
  for (const auto& [identity, device] : devices_) {
    if (device.get() == ptz)
      return identity;
  }
  return std::nullopt;
}

// Events read the callbacks when they are delivered, so one already on its way goes to the new
// set.
int32_t PtzModule::SetCallbacks(const PtzCallbacks& callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  callbacks_ = callbacks;
  return 0;
}

int32_t PtzModule::OpenCameraPtz(const std::string& key,
                                 const PtzCameraParameters& parameters) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<uint32_t> identity = PtzKeyIdentity(key);
  // Checked before the factory runs, so a refused open never makes a controller. Serial and
  // network controllers share the map, so an identity holds one of either kind.
  if (!identity || devices_.count(*identity))
    return kRefused;
  vv::IPCameraPTZParams params;
  params.port = parameters.port;
  params.host = parameters.address;
  params.user = parameters.user_name;
  params.password = parameters.password;
  // As for a serial line: the module hears the open however soon it ends.
  return Add(*identity, ip_camera_factory_.Run(params, this));
}

int32_t PtzModule::OpenSerialPtz(const std::string& key,
                                 const PtzSerialSettings& settings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<uint32_t> identity = PtzKeyIdentity(key);
  if (!identity || devices_.count(*identity))
    return kRefused;
  vv::SerialPTZParams params;
  params.protocol = settings.protocol;
  // A number that picks the camera on the serial line, unlike the network host of a camera
  // controller; the port below is the device's path.
  params.address = settings.logic_address;
  params.bitrate = settings.baud_rate;
  params.port = settings.serial_port;
  // The controller's open starts at once: the module is its observer from
  // the start, so it hears the open's result however soon it comes.
  return Add(*identity, serial_factory_.Run(params, this));
}

// The identity must be free, as both opens check: emplace would keep the existing entry and the
// answer would still be 0. The open's result is posted to this thread, so it is handled after the
// controller is listed and can be matched to its identity.
int32_t PtzModule::Add(uint32_t identity,
                       std::unique_ptr<vv::PTZInterface> device) {
  if (!device)
    return kRefused;
  devices_.emplace(identity, std::move(device));
  return 0;
}

int32_t PtzModule::ClosePtz(const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<uint32_t> identity = PtzKeyIdentity(key);
  // A malformed key and an unlisted identity both end up at end(), so one test refuses both.
  auto it = identity ? devices_.find(*identity) : devices_.end();
  if (it == devices_.end())
    return kRefused;
  // Done while the controller still exists; events already on their way to the module are dropped
  // with it.
  it->second->RemoveObserver(this);
  // Taken out of the list first: destroying it waits for its thread.
  std::unique_ptr<vv::PTZInterface> device = std::move(it->second);
  devices_.erase(it);
  device.reset();
  return 0;
}

// Direction and speed are passed on without a range check. A speed of 10 becomes 10 for pan and 10
// for tilt, and the controller converts it to what its protocol sends.
int32_t PtzModule::StartMove(const std::string& key,
                             int32_t direction,
                             int32_t speed) {
  return Forward(key, [&](vv::PTZInterface* device) {
    device->StartMove(direction, vv::PTZSpeed{speed, speed});
  });
}

int32_t PtzModule::StartZoomOut(const std::string& key, int32_t speed) {
  return Forward(
      key, [&](vv::PTZInterface* device) { device->StartZoomOut(speed); });
}

int32_t PtzModule::StartZoomIn(const std::string& key, int32_t speed) {
  return Forward(key,
                 [&](vv::PTZInterface* device) { device->StartZoomIn(speed); });
}

int32_t PtzModule::Stop(const std::string& key) {
  return Forward(key, [](vv::PTZInterface* device) { device->Stop(); });
}

// Preset 3 is stored under the text "3". GotoPreset must build the same text, or a controller that
// looks presets up by name would not find it.
int32_t PtzModule::SetPreset(const std::string& key,
                             int32_t preset,
                             int32_t /*value*/) {
  return Forward(key, [&](vv::PTZInterface* device) {
    const std::string number = std::to_string(preset);
    device->SetPreset(number, number);
  });
}

int32_t PtzModule::GotoPreset(const std::string& key,
                              int32_t preset,
                              int32_t /*value*/) {
  return Forward(key, [&](vv::PTZInterface* device) {
    const std::string number = std::to_string(preset);
    device->GotoPreset(number, number);
  });
}

// Answers 0 even where the protocol has no such command: a Pelco-D controller takes it and sends
// nothing.
int32_t PtzModule::Power(const std::string& key, bool on) {
  return Forward(key, [&](vv::PTZInterface* device) { device->Power(on); });
}

int32_t PtzModule::BrightIncrease(const std::string& key) {
  return Forward(key,
                 [](vv::PTZInterface* device) { device->BrightIncrease(); });
}

int32_t PtzModule::BrightDecrease(const std::string& key) {
  return Forward(key,
                 [](vv::PTZInterface* device) { device->BrightDecrease(); });
}

int32_t PtzModule::AWB(const std::string& key) {
  return Forward(key, [](vv::PTZInterface* device) { device->AWB(); });
}

int32_t PtzModule::AutoScan(const std::string& key) {
  return Forward(key, [](vv::PTZInterface* device) { device->AutoScan(); });
}

// Each event's callback is copied before it runs: the callback may replace
// the callbacks or close the controller.

void PtzModule::OnPTZOpened(vv::PTZInterface* ptz, int32_t result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto callback = callbacks_.notification1;
  // Looked up before the callback runs, because the callback may close the controller and leave
  // ptz dangling; nothing touches it afterwards.
  const std::optional<uint32_t> identity = IdentityOf(ptz);
  if (callback && identity)
    callback.Run(*identity, result);
}

void PtzModule::OnPTZError(vv::PTZInterface* ptz, int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto callback = callbacks_.notification2;
  // An error leaves the controller listed; closing it is up to the receiver.
  const std::optional<uint32_t> identity = IdentityOf(ptz);
  if (callback && identity)
    callback.Run(*identity, error);
}

// One command can bring several of these: white balance over TAC sends two frames, and with each
// answered the callback runs twice.
void PtzModule::OnPTZResponse(vv::PTZInterface* ptz) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto callback = callbacks_.notification3;
  const std::optional<uint32_t> identity = IdentityOf(ptz);
  if (callback && identity)
    callback.Run(*identity);
}

// Each run of the factory makes a separate module with the default controller factories; the
// shared data is not used.
HubModuleFactory PtzHubModuleFactory() {
  return base::BindRepeating([](SharedData*) -> std::unique_ptr<HubModule> {
    return std::make_unique<PtzModule>();
  });
}

}  // namespace conf
