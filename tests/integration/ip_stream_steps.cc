// The network stream, file camera and beeping microphone steps of the
// headless client:
//   ip_stream_open     url, [user, password, delay_ms (0), audio_disabled
//                      (false), recording (false), video_name, audio_name]:
//                      opens a network stream into the conference (its
//                      picture becomes a camera of this client, its sound a
//                      voice source, or a microphone with "recording");
//                      result 0 with "device", the stream's id, or -1 when
//                      the stream was refused
//   ip_stream_close    device
//   ip_stream_audio    device, [disabled, recording, volume (0 to 1)]:
//                      changes what is given and answers "disabled" and
//                      "recording" as they are then
//   file_camera_add    file, [name]: a picture or Motion-JPEG file as a
//                      camera; result 0 with "device", the camera's id in
//                      the local camera list when it is there, or -1 when
//                      the file was refused
//   file_camera_remove file
//   microphone_beep    [stop (false)]: a microphone that beeps twice a
//                      second is the chosen input ("input", its id), in
//                      place of the microphone (or is no more, and the
//                      input chosen before comes back); -1 when it already
//                      is (is not)
// Every event of the streams is printed as
//   {"event":"ip_stream_connected","device":...,"error":...}
//   {"event":"ip_stream_error","device":...,"error":...}
//   {"event":"ip_stream_stopped","device":...}
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/run_loop.h"
#include "base/time.h"
#include "core/vv/voice/audio_beeping_input_device.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

constexpr uint16_t kNoStream = 0xFFFF;

// Prints the streams' events; lives in the runner's media state, so it
// outlives the module that holds it.
class IPStreamLines final : public conf::IPStreamObserver {
 public:
  explicit IPStreamLines(MediaState* media) : media_(media) {}

  void OnConnected(int32_t device_id, int32_t error) override {
    Print("ip_stream_connected", {{"device", device_id}, {"error", error}});
  }
  void OnOpened(int32_t device_id, int32_t error) override {
    Print("ip_stream_error", {{"device", device_id}, {"error", error}});
  }
  void OnStopped(int32_t device_id) override {
    Print("ip_stream_stopped", {{"device", device_id}});
  }

 private:
  void Print(const char* event, json fields) {
    fields["event"] = event;
    media_->sink(fields.dump());
  }

  MediaState* const media_;
};

conf::IPStream* IPStreamOf(const StepContext& c) {
  if (!c.media->ip_stream)
    throw StepError("this client has no network streams");
  if (!c.media->ip_stream_lines) {
    c.media->ip_stream_lines = std::make_shared<IPStreamLines>(c.media);
    c.media->ip_stream->AddObserver(c.media->ip_stream_lines.get());
  }
  return c.media->ip_stream;
}

uint16_t StreamId(const json& args) {
  return WholeNumber<uint16_t>(args.at("device"), "device");
}

StepAnswer OpenStream(const StepContext& c, const json& args) {
  conf::IPStream* streams = IPStreamOf(c);
  conf::IPStreamSettings settings;
  settings.url = Text(args, "url");
  settings.user_name = args.value("user", std::string());
  settings.password = args.value("password", std::string());
  ReadSourceOptions(args, &settings);
  const int32_t id = streams->OpenStream(settings);
  if (id == kNoStream || id < 0)
    return Result(-1);
  StepAnswer answer = Result(0);
  answer.fields["device"] = id;
  return answer;
}

StepAnswer CloseStream(const StepContext& c, const json& args) {
  return Result(IPStreamOf(c)->CloseStream(StreamId(args)));
}

// Every argument is read before anything changes; the first failure is the
// result.
StepAnswer StreamAudio(const StepContext& c, const json& args) {
  conf::IPStream* streams = IPStreamOf(c);
  const uint16_t id = StreamId(args);
  const bool set_disabled = args.contains("disabled");
  const bool disabled = set_disabled && Flag(args, "disabled");
  const bool set_recording = args.contains("recording");
  const bool recording = set_recording && Flag(args, "recording");
  const bool set_volume = args.contains("volume");
  const double volume = set_volume ? args["volume"].get<double>() : 0;
  if (set_volume && !(volume >= 0 && volume <= 1))
    throw StepError("volume is from 0 to 1");
  int32_t result = 0;
  const auto keep = [&result](int32_t r) {
    if (result == 0)
      result = r;
  };
  if (set_disabled)
    keep(streams->SetStreamAudioDisabled(id, disabled));
  if (set_recording)
    keep(streams->SetStreamAudioOption(id, recording));
  if (set_volume)
    keep(streams->SetStreamVolume(id, volume));
  StepAnswer answer = Result(result);
  answer.fields["disabled"] = streams->IsStreamAudioDisabled(id);
  answer.fields["recording"] = streams->GetStreamAudioOption(id);
  return answer;
}

std::set<uint32_t> CameraIds(const StepContext& c) {
  if (!c.video)
    throw StepError("this client has no video interface");
  std::vector<conf::LocalVideoDevice> devices;
  c.video->GetLocalVideoDevices(&devices);
  std::set<uint32_t> ids;
  for (const conf::LocalVideoDevice& device : devices)
    ids.insert(device.id);
  return ids;
}

// The camera's id is the one the local list gained.
StepAnswer AddFileCamera(const StepContext& c, const json& args) {
  const std::string file = Text(args, "file");
  const std::string name = args.value("name", file);
  const std::set<uint32_t> before = CameraIds(c);
  if (!c.base->AddFileVideoSource(file, name))
    return Result(-1);
  StepAnswer answer = Result(0);
  for (uint32_t id : CameraIds(c)) {
    if (!before.count(id))
      answer.fields["device"] = id;
  }
  return answer;
}

StepAnswer RemoveFileCamera(const StepContext& c, const json& args) {
  c.base->RemoveFileVideoSource(Text(args, "file"));
  return Result(0);
}

// The position of the input whose name holds `name`, or -1.
int32_t InputNamed(conf::Voice* voice, const std::string& name) {
  for (const conf::AudioDeviceInfo& input : voice->GetAudioInputDevices()) {
    if (!name.empty() && input.name.find(name) != std::string::npos)
      return input.id;
  }
  return -1;
}

// The beeping microphone stands in for the microphone: made a recording
// device, the hub's voice module lists it among the inputs once it has
// heard of the change (the tasks waiting on this thread run first), and it
// is chosen there; stopped, the input chosen before comes back.
StepAnswer BeepingMicrophone(const StepContext& c, const json& args) {
  conf::SharedData* hub = conf::SharedData::Instance();
  if (!hub || !c.voice)
    throw StepError("this client has no voice module");
  std::unique_ptr<vv::ExternalAudioDeviceInterface>& device =
      c.media->beeping_microphone;
  if (args.value("stop", false)) {
    if (!device)
      return Result(-1);
    const int32_t before = InputNamed(c.voice, c.media->input_before_beeps);
    const int32_t result =
        before >= 0 ? c.voice->SetAudioInputDevice(before) : 0;
    hub->RemoveVoiceSource(device.get());
    device.reset();
    return Result(result);
  }
  if (device)
    return Result(-1);
  device = vv::CreateAudioBeepingInputDevice();
  device->set_recording_device(true);
  hub->AddVoiceSource(device.get());
  base::RunLoop().RunUntilIdle();
  const int32_t beeps = InputNamed(c.voice, device->GetDeviceName().name);
  if (beeps < 0) {
    hub->RemoveVoiceSource(device.get());
    device.reset();
    throw StepError("the voice module does not list the beeping microphone");
  }
  c.media->input_before_beeps = c.voice->GetCurrentInputDevice().name;
  StepAnswer answer = Result(c.voice->SetAudioInputDevice(beeps));
  answer.fields["input"] = beeps;
  return answer;
}

const StepOp kIPStreamOps[] = {
    {"ip_stream_open", &OpenStream},
    {"ip_stream_close", &CloseStream},
    {"ip_stream_audio", &StreamAudio},
    {"file_camera_add", &AddFileCamera},
    {"file_camera_remove", &RemoveFileCamera},
    {"microphone_beep", &BeepingMicrophone},
};

}  // namespace

const StepOp* FindIPStreamOp(std::string_view name) {
  return FindStepOp(kIPStreamOps, name);
}

}  // namespace integration
