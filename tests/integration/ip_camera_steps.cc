// The network camera and camera control steps of the headless client, on
// the engine's conf::IPCamera and conf::Ptz:
//   ip_camera_search   [target "host:port"]: a search, of the local
//                      network's multicast group without a target; its
//                      answer comes as one "ip_camera_search" line
//                      {result, cameras: [{address, port}]}
//   ip_camera_info     address, port, [user, password]: a camera's
//                      description, answered as one "ip_camera_info" line
//                      {result, name, ptz, profiles: [{index, main, sub,
//                      values}]}; the last one read is what
//                      ip_camera_open opens
//   ip_camera_open     profile, [main (true), delay_ms (0), audio_disabled
//                      (false), recording (false), video_name,
//                      audio_name]: result 0 with "device", the camera's
//                      id, or -1
//   ip_camera_close    device
//   ptz_open_camera    key, address, port, [user, password]
//   ptz_open_serial    key, protocol (0 TAC, 1 VISCA, 2 Pelco-P, 3
//                      Pelco-D), address, baud_rate, port
//   ptz_command        key, command: "move" (direction, speed), "zoom_in"
//                      and "zoom_out" (speed), "stop", "set_preset" and
//                      "goto_preset" (preset, [value]), "power" (on),
//                      "bright_up", "bright_down", "awb" or "auto_scan"
// The cameras' events come as
//   {"event":"ip_camera_connected","device":...,"error":...}
//   {"event":"ip_camera_error","device":...,"error":...}
// and camera control's as
//   {"event":"ptz_opened","device":...,"value":...}
//   {"event":"ptz_error","device":...,"value":...}
//   {"event":"ptz_completed","device":...}
// No line holds a login.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/bind.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/common/engine/ptz_callbacks.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

void Print(const base::WeakPtr<MediaState>& media,
           const char* event,
           json fields) {
  if (!media)
    return;
  fields["event"] = event;
  media->sink(fields.dump());
}

// Prints the cameras' events; lives in the runner's media state, so it
// outlives the module that holds it.
class IPCameraLines final : public conf::IPCameraObserver {
 public:
  explicit IPCameraLines(MediaState* media)
      : media_(media->weak_factory.GetWeakPtr()) {}

  void OnConnected(int32_t device_id, int32_t error) override {
    Print(media_, "ip_camera_connected",
          {{"device", device_id}, {"error", error}});
  }
  void OnOpened(int32_t device_id, int32_t error) override {
    Print(media_, "ip_camera_error", {{"device", device_id}, {"error", error}});
  }

 private:
  const base::WeakPtr<MediaState> media_;
};

conf::IPCamera* IPCameraOf(const StepContext& c) {
  if (!c.media->ip_camera)
    throw StepError("this client has no network cameras");
  if (!c.media->ip_camera_lines) {
    c.media->ip_camera_lines = std::make_shared<IPCameraLines>(c.media);
    c.media->ip_camera->AddObserver(c.media->ip_camera_lines.get());
  }
  return c.media->ip_camera;
}

json CamerasJson(const conf::IPCameraSearchResult& answer) {
  json cameras = json::array();
  for (const conf::IPCameraEntry& camera : answer.cameras)
    cameras.push_back({{"address", camera.address}, {"port", camera.port}});
  return cameras;
}

json ProfilesJson(const conf::IPCameraInfo& info) {
  json profiles = json::array();
  for (const conf::IPCameraProfile& profile : info.profiles) {
    json values = json::array();
    for (int32_t value : profile.values)
      values.push_back(value);
    profiles.push_back({{"index", profile.index},
                        {"main", profile.main_stream_url},
                        {"sub", profile.sub_stream_url},
                        {"values", std::move(values)}});
  }
  return profiles;
}

StepAnswer Search(const StepContext& c, const json& args) {
  conf::IPCamera* cameras = IPCameraOf(c);
  const base::WeakPtr<MediaState> media = c.media->weak_factory.GetWeakPtr();
  const conf::IPCameraSearchCallback answered = base::BindRepeating(
      [](const base::WeakPtr<MediaState>& media,
         const conf::IPCameraSearchResult& answer) {
        Print(media, "ip_camera_search",
              {{"result", answer.result}, {"cameras", CamerasJson(answer)}});
      },
      media);
  if (args.contains("target"))
    return Result(cameras->SearchCameras(answered, Text(args, "target")));
  return Result(cameras->SearchCameras(answered));
}

StepAnswer Info(const StepContext& c, const json& args) {
  conf::IPCamera* cameras = IPCameraOf(c);
  const std::string address = Text(args, "address");
  const int32_t port = Number(args, "port");
  const base::WeakPtr<MediaState> media = c.media->weak_factory.GetWeakPtr();
  const conf::IPCameraSearchCallback answered = base::BindRepeating(
      [](const base::WeakPtr<MediaState>& media,
         const conf::IPCameraSearchResult& answer) {
        if (media && answer.result == 0)
          media->ip_camera_info = answer.info;
        Print(media, "ip_camera_info",
              {{"result", answer.result},
               {"name", answer.info.name},
               {"ptz", answer.info.ptz_supported},
               {"profiles", ProfilesJson(answer.info)}});
      },
      media);
  return Result(
      cameras->GetCameraInfo(address, port, args.value("user", std::string()),
                             args.value("password", std::string()), answered));
}

StepAnswer Open(const StepContext& c, const json& args) {
  conf::IPCamera* cameras = IPCameraOf(c);
  if (!c.media->ip_camera_info)
    throw StepError("no camera was described");
  conf::IPCameraSettings settings;
  settings.info = *c.media->ip_camera_info;
  settings.profile_index = Number(args, "profile");
  settings.main_stream = args.value("main", true);
  ReadSourceOptions(args, &settings);
  const int32_t id = cameras->OpenCamera(settings);
  if (id < 0 || id == 0xFFFF)
    return Result(-1);
  StepAnswer answer = Result(0);
  answer.fields["device"] = id;
  return answer;
}

StepAnswer Close(const StepContext& c, const json& args) {
  return Result(IPCameraOf(c)->CloseCamera(
      WholeNumber<uint16_t>(args.at("device"), "device")));
}

conf::Ptz* PtzOf(const StepContext& c) {
  if (!c.media->ptz)
    throw StepError("this client has no camera control");
  if (!c.media->ptz_callbacks_set) {
    const base::WeakPtr<MediaState> media = c.media->weak_factory.GetWeakPtr();
    conf::PtzCallbacks callbacks;
    callbacks.notification1 = base::BindRepeating(
        [](const base::WeakPtr<MediaState>& media, uint32_t device,
           int32_t value) {
          Print(media, "ptz_opened", {{"device", device}, {"value", value}});
        },
        media);
    callbacks.notification2 = base::BindRepeating(
        [](const base::WeakPtr<MediaState>& media, uint32_t device,
           int32_t value) {
          Print(media, "ptz_error", {{"device", device}, {"value", value}});
        },
        media);
    callbacks.notification3 = base::BindRepeating(
        [](const base::WeakPtr<MediaState>& media, uint32_t device) {
          Print(media, "ptz_completed", {{"device", device}});
        },
        media);
    c.media->ptz->SetCallbacks(callbacks);
    c.media->ptz_callbacks_set = true;
  }
  return c.media->ptz;
}

StepAnswer OpenCameraPtz(const StepContext& c, const json& args) {
  conf::Ptz* ptz = PtzOf(c);
  conf::PtzCameraParameters parameters;
  parameters.address = Text(args, "address");
  parameters.port = Number(args, "port");
  parameters.user_name = args.value("user", std::string());
  parameters.password = args.value("password", std::string());
  return Result(ptz->OpenCameraPtz(Text(args, "key"), parameters));
}

StepAnswer OpenSerialPtz(const StepContext& c, const json& args) {
  conf::Ptz* ptz = PtzOf(c);
  conf::PtzSerialSettings settings;
  settings.protocol = Number(args, "protocol");
  settings.logic_address = Number(args, "address");
  settings.baud_rate = Number(args, "baud_rate");
  settings.serial_port = Text(args, "port");
  return Result(ptz->OpenSerialPtz(Text(args, "key"), settings));
}

StepAnswer Command(const StepContext& c, const json& args) {
  conf::Ptz* ptz = PtzOf(c);
  const std::string key = Text(args, "key");
  const std::string command = Text(args, "command");
  const auto value = [&] {
    return args.contains("value") ? Number(args, "value") : 0;
  };
  if (command == "move")
    return Result(
        ptz->StartMove(key, Number(args, "direction"), Number(args, "speed")));
  if (command == "zoom_in")
    return Result(ptz->StartZoomIn(key, Number(args, "speed")));
  if (command == "zoom_out")
    return Result(ptz->StartZoomOut(key, Number(args, "speed")));
  if (command == "stop")
    return Result(ptz->Stop(key));
  if (command == "set_preset")
    return Result(ptz->SetPreset(key, Number(args, "preset"), value()));
  if (command == "goto_preset")
    return Result(ptz->GotoPreset(key, Number(args, "preset"), value()));
  if (command == "power")
    return Result(ptz->Power(key, Flag(args, "on")));
  if (command == "bright_up")
    return Result(ptz->BrightIncrease(key));
  if (command == "bright_down")
    return Result(ptz->BrightDecrease(key));
  if (command == "awb")
    return Result(ptz->AWB(key));
  if (command == "auto_scan")
    return Result(ptz->AutoScan(key));
  throw StepError("no camera command " + command);
}

const StepOp kIPCameraOps[] = {
    {"ip_camera_search", &Search},       {"ip_camera_info", &Info},
    {"ip_camera_open", &Open},           {"ip_camera_close", &Close},
    {"ptz_open_camera", &OpenCameraPtz}, {"ptz_open_serial", &OpenSerialPtz},
    {"ptz_command", &Command},
};

}  // namespace

const StepOp* FindIPCameraOp(std::string_view name) {
  return FindStepOp(kIPCameraOps, name);
}

}  // namespace integration
