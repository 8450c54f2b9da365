// The media steps of the step runner (step_runner.h lists them): voice
// devices, mutes and processing over conf::Voice, the cameras and remote
// videos over conf::Video and conf::Business, and what the runner counted.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/bind.h"
#include "base/file_path.h"
#include "meeting/conference/client/video/remote_video_viewer.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/ui/include/installation_secrets.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

conf::Voice* VoiceOf(const StepContext& c) {
  if (!c.voice)
    throw StepError("this client has no voice interface");
  return c.voice;
}

conf::Video* VideoOf(const StepContext& c) {
  if (!c.video)
    throw StepError("this client has no video interface");
  return c.video;
}

json VoiceDeviceList(const std::vector<conf::AudioDeviceInfo>& devices) {
  json list = json::array();
  for (const conf::AudioDeviceInfo& device : devices)
    list.push_back({{"id", device.id}, {"name", device.name}});
  return list;
}

// The device `wanted` names: its id as a number, or a part of its name as
// a text (the first device whose name holds it).
int32_t FindVoiceDevice(const std::vector<conf::AudioDeviceInfo>& devices,
                        const json& wanted,
                        const char* what) {
  for (const conf::AudioDeviceInfo& device : devices) {
    if (wanted.is_string()
            ? device.name.find(wanted.get<std::string>()) != std::string::npos
            : device.id == WholeNumber<int32_t>(wanted, what)) {
      return device.id;
    }
  }
  throw StepError(std::string("no ") + what + " device " + wanted.dump());
}

StepAnswer VoiceDevices(const StepContext& c, const json&) {
  conf::Voice* voice = VoiceOf(c);
  StepAnswer answer;
  answer.fields["inputs"] = VoiceDeviceList(voice->GetAudioInputDevices());
  answer.fields["outputs"] = VoiceDeviceList(voice->GetAudioOutputDevices());
  answer.fields["input"] = voice->GetAudioInputDevice();
  answer.fields["output"] = voice->GetAudioOutputDevice();
  return answer;
}

// Both devices are found before either is set, so a step that names a
// missing device changes nothing; the result is the first failure.
StepAnswer ChooseVoiceDevices(const StepContext& c, const json& args) {
  conf::Voice* voice = VoiceOf(c);
  const bool input = args.contains("input");
  const bool output = args.contains("output");
  const int32_t input_id = input
                               ? FindVoiceDevice(voice->GetAudioInputDevices(),
                                                 args["input"], "input")
                               : -1;
  const int32_t output_id =
      output ? FindVoiceDevice(voice->GetAudioOutputDevices(), args["output"],
                               "output")
             : -1;
  int32_t result = 0;
  if (input)
    result = voice->SetAudioInputDevice(input_id);
  if (output && result == 0)
    result = voice->SetAudioOutputDevice(output_id);
  StepAnswer answer = Result(result);
  answer.fields["input"] = voice->GetAudioInputDevice();
  answer.fields["output"] = voice->GetAudioOutputDevice();
  return answer;
}

// Runs the setters of the switches the step names, in the table's order;
// the first failure is the result.
struct VoiceSwitch {
  const char* name;
  int32_t (conf::Voice::*set)(bool);
};

StepAnswer SetVoiceSwitches(const StepContext& c,
                            const json& args,
                            const VoiceSwitch* switches,
                            size_t count) {
  conf::Voice* voice = VoiceOf(c);
  // Every argument is read before anything changes.
  std::vector<std::pair<const VoiceSwitch*, bool>> asked;
  for (size_t i = 0; i < count; ++i) {
    if (args.contains(switches[i].name))
      asked.emplace_back(&switches[i], Flag(args, switches[i].name));
  }
  int32_t result = 0;
  for (const auto& [which, on] : asked) {
    const int32_t r = (voice->*(which->set))(on);
    if (result == 0)
      result = r;
  }
  return Result(result);
}

constexpr VoiceSwitch kMuteSwitches[] = {
    {"microphone", &conf::Voice::SetMicrophoneMute},
    {"speaker", &conf::Voice::SetSpeakerMute},
};

constexpr VoiceSwitch kProcessingSwitches[] = {
    {"echo", &conf::Voice::EnableEchoControl},
    {"noise", &conf::Voice::EnableNoiseSuppression},
    {"gain", &conf::Voice::EnableAutomaticGainControl},
    {"high_pass", &conf::Voice::EnableHighPassFilter},
    {"vad", &conf::Voice::EnableVoiceActivityDetection},
};

StepAnswer VideoDevices(const StepContext& c, const json&) {
  std::vector<conf::LocalVideoDevice> devices;
  VideoOf(c)->GetLocalVideoDevices(&devices);
  json list = json::array();
  for (const conf::LocalVideoDevice& device : devices) {
    list.push_back({{"id", device.id},
                    {"name", device.name},
                    {"id_string", device.id_string}});
  }
  StepAnswer answer;
  answer.fields["devices"] = std::move(list);
  return answer;
}

// Into the room first, then sending; out of it in the other order. The
// own record lists every camera from the start and the video module opens
// the listed ones when it starts, so only a camera the record does not
// name is taken in. Sending is asked for only when the own record does not
// say so already (a new attendee's video counts as shared).
StepAnswer ShareCamera(const StepContext& c, const json& args) {
  const uint32_t device = WholeNumber<uint32_t>(args.at("device"), "device");
  const bool share = args.value("share", true);
  const conf::QConfAttendee own = c.base->GetOwnAttendee();
  const bool shared = !own.Get().video_closed();
  if (share) {
    const int32_t enabled =
        own.HasVideoDevice(device) ? 0 : c.business->EnableVideoDevice(device);
    if (enabled != 0)
      return Result(enabled);
    // A camera shared may be seen by the others, like those at start (an
    // IP camera or a stream joins the own devices barred).
    if (c.base->GetOwnAttendee().IsVideoDevicePreviewProhibited(device))
      c.business->SetRemotePreviewProhibited(device, false);
    if (shared)
      return Result(enabled);
    return Result(c.business->ShareVideo(true));
  }
  const int32_t stopped = shared ? c.business->ShareVideo(false) : 0;
  const int32_t disabled = c.business->DisableVideoDevice(device);
  return Result(stopped != 0 ? stopped : disabled);
}

// Bars the others from seeing the own camera ("prohibit" true) or lets
// them see it again; the room hears of it with 607.
StepAnswer RemotePreview(const StepContext& c, const json& args) {
  const uint32_t device = WholeNumber<uint32_t>(args.at("device"), "device");
  return Result(c.business->SetRemotePreviewProhibited(
      device, args.value("prohibit", true)));
}

// Asks the attendee to open (or close) its camera for the room.
StepAnswer OpenRemoteVideo(const StepContext& c, const json& args) {
  const std::string account = Text(args, "account");
  const uint32_t device = WholeNumber<uint32_t>(args.at("device"), "device");
  const uint64_t value = args.contains("value")
                             ? WholeNumber<uint64_t>(args["value"], "value")
                             : 0;
  return Result(args.value("open", true)
                    ? c.business->OpenRemoteVideo(account, device, value)
                    : c.business->CloseRemoteVideo(account, device, value));
}

// A viewer's report of its pictures, as a line.
void PrintPictures(const base::WeakPtr<MediaState>& media,
                   const std::string& account,
                   uint32_t device,
                   const PictureSummary& pictures) {
  if (!media)
    return;
  media->sink(json({{"event", "pictures"},
                    {"account", account},
                    {"device", device},
                    {"frames", pictures.frames},
                    {"width", pictures.width},
                    {"height", pictures.height},
                    {"u", pictures.u},
                    {"v", pictures.v}})
                  // An account that is not UTF-8 is printed as it can be.
                  .dump(-1, ' ', false, json::error_handler_t::replace));
}

// A viewer of the remote video whose pictures the runner counts.
StepAnswer AddViewer(const StepContext& c, const json& args) {
  const std::string account = Text(args, "account");
  const uint32_t device = WholeNumber<uint32_t>(args.at("device"), "device");
  const int32_t width = args.contains("width") ? Number(args, "width") : 320;
  const int32_t height = args.contains("height") ? Number(args, "height") : 180;
  if (width <= 0 || height <= 0)
    throw StepError("a viewer has a size");
  conf::RemoteVideoViewer* viewer = nullptr;
  VideoOf(c)->AddRemoteVideoViewer(&viewer, account, device, width, height);
  if (!viewer)
    return Result(-2000);
  c.media->viewers[account].push_back(viewer);
  auto probe = std::make_unique<PictureProbe>(base::BindRepeating(
      &PrintPictures, c.media->weak_factory.GetWeakPtr(), account, device));
  viewer->SetRenderer(probe.get());
  c.media->probes[account].push_back(std::move(probe));
  return Result(0);
}

// What the viewers of each account rendered: the pictures of all its
// viewers, the size and chroma of the latest, and the chroma's range over
// them all. Accounts whose viewers got nothing yet are left out.
json PictureFields(const MediaState& media) {
  json pictures = json::object();
  for (const auto& [account, probes] : media.probes) {
    PictureSummary all;
    for (const std::unique_ptr<PictureProbe>& probe : probes)
      all.Add(probe->summary());
    if (all.frames == 0)
      continue;
    pictures[account] = {{"frames", all.frames},
                         {"width", all.width},
                         {"height", all.height},
                         {"u", all.u},
                         {"v", all.v},
                         {"u_range", {all.min_u, all.max_u}},
                         {"v_range", {all.min_v, all.max_v}}};
  }
  return pictures;
}

StepAnswer MediaStats(const StepContext& c, const json&) {
  StepAnswer answer;
  json frames = json::object();
  json device_frames = json::object();
  for (const auto& [account, viewers] : c.media->viewers) {
    int64_t count = 0;
    json devices = json::object();
    for (const conf::RemoteVideoViewer* viewer : viewers) {
      count += viewer->frames();
      const std::string device = std::to_string(viewer->device());
      devices[device] = devices.value(device, int64_t{0}) + viewer->frames();
    }
    frames[account] = count;
    device_frames[account] = std::move(devices);
  }
  answer.fields["frames"] = std::move(frames);
  answer.fields["device_frames"] = std::move(device_frames);
  answer.fields["pictures"] = PictureFields(*c.media);
  if (c.voice) {
    answer.fields["microphone_muted"] = c.voice->IsMicrophoneMuted();
    answer.fields["speaker_muted"] = c.voice->IsSpeakerMuted();
    answer.fields["audio_io_mode"] = c.voice->GetAudioIoMode();
  }
  return answer;
}

// The installation's setting "media.stream_cipher_iv", which this client
// has no configuration file for; it comes on the step input, never on the
// command line, and is not printed back.
StepAnswer StreamCipherIv(const StepContext&, const json& args) {
  if (!conf::SetStreamCipherIv(Text(args, "iv"))) {
    throw StepError("the vector is " +
                    std::to_string(conf::kStreamCipherIvSize) + " bytes");
  }
  return Result(0);
}

// The installation file the program reads at its start (the parameter-file
// key and the stream-cipher vector), so that a headless client and the
// real program of one installation encipher their media alike. The file is
// read once per process; its values are never printed.
StepAnswer InstallationFile(const StepContext&, const json& args) {
  if (!conf::LoadInstallationSecrets(base::FilePath(Text(args, "file")))) {
    throw StepError(
        "the installation file was not read (its owner only may read it, "
        "and it is read once)");
  }
  return Result(0);
}

// A wave file in place of the microphone, from its start again at its end
// unless "loop" is false; "stop" goes back to the microphone.
StepAnswer MicrophoneFile(const StepContext& c, const json& args) {
  conf::Voice* voice = VoiceOf(c);
  if (args.value("stop", false))
    return Result(voice->StopAudioFileMicrophone());
  const std::string file = Text(args, "file");
  const bool loop = args.value("loop", true);
  const double volume = args.value("volume", 1.0);
  if (!(volume >= 0 && volume <= 1))
    throw StepError("volume is from 0 to 1");
  return Result(voice->UseAudioFileAsMicrophone(file, loop ? 1 : 0,
                                                static_cast<float>(volume)));
}

const StepOp kMediaOps[] = {
    {"stream_cipher_iv", &StreamCipherIv},
    {"installation_file", &InstallationFile},
    {"voice_devices", &VoiceDevices},
    {"choose_voice_devices", &ChooseVoiceDevices},
    {"mute",
     [](const StepContext& c, const json& args) {
       return SetVoiceSwitches(c, args, kMuteSwitches,
                               std::size(kMuteSwitches));
     }},
    {"voice_processing",
     [](const StepContext& c, const json& args) {
       return SetVoiceSwitches(c, args, kProcessingSwitches,
                               std::size(kProcessingSwitches));
     }},
    {"microphone_file", &MicrophoneFile},
    {"audio_io_mode",
     [](const StepContext& c, const json& args) {
       return Result(VoiceOf(c)->SetAudioIoMode(Number(args, "mode")));
     }},
    {"video_devices", &VideoDevices},
    {"share_camera", &ShareCamera},
    {"remote_preview", &RemotePreview},
    {"open_remote_video", &OpenRemoteVideo},
    {"add_viewer", &AddViewer},
    {"media_stats", &MediaStats},
};

}  // namespace

const StepOp* FindMediaOp(std::string_view name) {
  const StepOp* op = FindStepOp(kMediaOps, name);
  if (!op)
    op = FindVoiceMonitorOp(name);
  if (!op)
    op = FindScreenShareOp(name);
  if (!op)
    op = FindMediaPlayOp(name);
  if (!op)
    op = FindIPStreamOp(name);
  if (!op)
    op = FindIPCameraOp(name);
  return op ? op : FindFileShareOp(name);
}

}  // namespace integration
