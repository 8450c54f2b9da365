// Arbitrary relay requests of an entitled participant applied to this
// client by the remote-setting control over an initialised data center
// with its settings (offscreen, the program's engine with one pattern
// camera, whose serial line is a pseudo-terminal, no room): no crash,
// every request answered at most once, and the settings, saved and loaded
// back, hold every value inside the bounds the responder checks. Then the
// peer's own codec sends every request there is, honestly, through the
// whole relay envelope: each is answered exactly once with an answer the
// peer decodes, and the values it set are the settings' values, the
// camera's serial line and preset among them.
//
// Input: records of [flags][length][length bytes of RelaySubMessage], flags
// bit 0 channel 5 (else 1).
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include "base/scoped_temp_dir.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/common/remote_setting_responder.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_remote_setting_control.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

namespace {

constexpr char kPeer[] = "peer";

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The camera's serial line: a pseudo-terminal whose far end takes every
// command without answering, read empty after each input so that the line
// never fills.
class SerialLine {
 public:
  SerialLine() {
    int slave = -1;
    char name[256] = {};
    Require(openpty(&master_, &slave, name, nullptr, nullptr) == 0, "a pty");
    path_ = name;
    // The camera control opens the line by name.
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  const std::string& path() const { return path_; }
  void Drain() {
    char buffer[4096];
    while (read(master_, buffer, sizeof(buffer)) > 0) {
    }
  }

 private:
  int master_ = -1;
  std::string path_;
};

SerialLine& Line() {
  static SerialLine* line = new SerialLine();
  return *line;
}

// The line and a port that is listed but not there.
std::vector<std::string> Ports() {
  return {Line().path(), "/dev/ttyUSB1"};
}

class ListedPorts : public conf::SerialPortEnumerator {
 public:
  std::vector<std::string> EnumerateSerialPorts() override { return Ports(); }
};

// The program's control, with the peer entitled (there is no room whose
// attendee list could entitle it).
class PeerControl final : public conf::ConfRemoteSettingControl {
 public:
  using ConfRemoteSettingControl::ConfRemoteSettingControl;
  bool IsEntitledToRemoteSetting(const std::string& account) override {
    // Without a room's attendee list the program entitles nobody.
    Require(!ConfRemoteSettingControl::IsEntitledToRemoteSetting(account),
            "nobody entitled outside a room");
    return account == kPeer;
  }
};

class CountingResponder final : public conf::RemoteSettingResponder {
 public:
  using RemoteSettingResponder::RemoteSettingResponder;
  int SendRelayData(const std::string&, const std::string& bytes) override {
    ++answers;
    last_answer = bytes;
    return 0;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "self";
  }
  int answers = 0;
  std::string last_answer;
};

// The entitled participant's end: its codec's envelopes are kept to be
// handed to this client, and the answers it decodes are counted.
class Peer final : public conf::ConfRelayMessage::Observer {
 public:
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    Require(target == "self", "a request addressed to this client");
    sent = bytes;
    return 0;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == kPeer;
  }
  void OnGetRemoteSettingRespond(const std::string&,
                                 const conf::ConfRemoteSetting&) override {
    ++answers;
  }
  void OnSettingRespond(const std::string&, int32_t result) override {
    ++answers;
    last_result = result;
  }
  void OnGetPtzControlInfoRespond(const std::string&,
                                  int32_t,
                                  const conf::PtzPresetInfo&,
                                  int32_t,
                                  int32_t,
                                  int32_t) override {
    ++answers;
  }
  void OnPtzRespond(const std::string&, int32_t result) override {
    ++answers;
    last_result = result;
  }

  conf::ConfRelayMessage codec{this};
  std::string sent;
  int answers = 0;
  int32_t last_result = 0;
};

// Values an honest peer sets, different from one run to the next so that
// the settings cannot hold them by chance.
struct HonestValues {
  int32_t tones;
  uint32_t io_mode;
  uint32_t text_position;
  uint32_t fill_mode;
  int32_t text_type;
  uint32_t ptz_address;
  std::string preset;
};

// Every request the relay carries, as an honest peer sends it, to the
// engine's `camera`.
using HonestRequest = std::function<void(conf::ConfRelayMessage*)>;
std::vector<HonestRequest> HonestRequests(const HonestValues& v,
                                          uint32_t camera) {
  const std::string to = "self";
  const std::string port = Line().path();
  return {
      [=](auto* c) { c->SendGetRemoteSettingRequest(to); },
      [=](auto* c) { c->SendChangeAudioDeviceRequest(to, true, "{input}"); },
      [=](auto* c) { c->SendChangeAudioDeviceRequest(to, false, "{output}"); },
      [=](auto* c) { c->SendMuteAudioRequest(to, true, true); },
      [=](auto* c) { c->SendMuteAudioRequest(to, false, false); },
      [=](auto* c) { c->SendChangeAudioVolumeRequest(to, true, 0.5); },
      [=](auto* c) { c->SendChangeAudioVolumeRequest(to, false, 0.25); },
      [=](auto* c) { c->SendChangeAudioTonesRequest(to, v.tones); },
      [=](auto* c) { c->SendSetAutoUseNewAudioDeviceRequest(to, true, true); },
      [=](auto* c) {
        c->SendSetAutoUseNewAudioDeviceRequest(to, false, false);
      },
      [=](auto* c) { c->SendChangeAudioCodecTypeDelayModeRequest(to, 1, 1); },
      [=](auto* c) { c->SendChangeAudioEchoControlRequest(to, true); },
      [=](auto* c) { c->SendChangeAudioNoiseSuppressionRequest(to, true); },
      [=](auto* c) {
        c->SendChangeAudioAutomaticGainControlRequest(to, false);
      },
      [=](auto* c) { c->SendChangeAudioActivationDetectionRequest(to, true); },
      [=](auto* c) { c->SendChangeAudioHighPassFilterRequest(to, false); },
      [=](auto* c) { c->SendChangeAudioComfortableNoiseRequest(to, true); },
      [=](auto* c) { c->SendChangeAudioIOModeRequest(to, v.io_mode); },
      [=](auto* c) { c->SendDisableVideoRequest(to, camera, true); },
      // Back in use, so that its camera control can be published.
      [=](auto* c) { c->SendDisableVideoRequest(to, camera, false); },
      [=](auto* c) { c->SendChangeVideoRenameRequest(to, camera, "desk"); },
      [=](auto* c) { c->SendChangeVideoShowNameRequest(to, camera, "Desk"); },
      [=](auto* c) { c->SendChangeVideoMainDeviceRequest(to, camera); },
      [=](auto* c) { c->SendDisablePreviewVideoRequest(to, camera, true); },
      [=](auto* c) {
        c->SendChangeLocalResolutionRequest(to, camera, 640, 480, 25, 1);
      },
      [=](auto* c) {
        c->SendChangeRemoteResolutionRequest(to, camera, 320, 240);
      },
      [=](auto* c) { c->SendChangeRemoteFpsRequest(to, camera, 15); },
      [=](auto* c) { c->SendChangeRemoteQualityRequest(to, camera, 80); },
      [=](auto* c) {
        c->SendSetSerialPTZInfoRequest(to, camera, vv::kPelcoD, port, 9600,
                                       v.ptz_address);
      },
      [=](auto* c) { c->SendSetVideoTextTypeRequest(to, v.text_type); },
      [=](auto* c) { c->SendSetVideoTextPositionRequest(to, v.text_position); },
      [=](auto* c) { c->SendVideoShowVolumeBarRequest(to, true); },
      [=](auto* c) { c->SendChangeVideoFillModeRequest(to, v.fill_mode); },
      [=](auto* c) { c->SendEnableVideoJitterRequest(to, true); },
      [=](auto* c) {
        c->SendEnableVideoPreviewActivityDetectionRequest(to, true);
      },
      [=](auto* c) { c->SendEnableVideoSVCSendRequest(to, true); },
      [=](auto* c) { c->SendSetVideoSVCReceiveTypeRequest(to, 1); },
      [=](auto* c) { c->SendSetDegradationPreferenceRequest(to, 1); },
      [=](auto* c) { c->SendChangeQualityScaleRequest(to, 0.75); },
      [=](auto* c) { c->SendVideoShowDebugInfoRequest(to, false); },
      [=](auto* c) { c->SendGetPtzControlInfoRequest(to, camera); },
      [=](auto* c) { c->SendPtzStartMoveRequest(to, camera, 1, 10, 10); },
      [=](auto* c) { c->SendPtzStartZoomRequest(to, camera, true, 5); },
      [=](auto* c) { c->SendPtzStopRequest(to, camera); },
      [=](auto* c) {
        c->SendSetPtzPresetRequest(to, camera, v.preset, "door", true);
      },
      [=](auto* c) { c->SendGotoPtzPresetRequest(to, camera, v.preset); },
      [=](auto* c) { c->SendCleanUpPtzPresetRequest(to, camera, v.preset); },
      // No protocol: the camera's serial control is forgotten, so that the
      // next round stores its line anew.
      [=](auto* c) {
        c->SendSetSerialPTZInfoRequest(to, camera, -1, port, 9600, 1);
      },
      [=](auto* c) { c->SendAudioResetRequest(to); },
  };
}

// Indexes into the honest requests where their values are read back.
constexpr size_t kAfterSerialLine = 29;
constexpr size_t kAfterPresetSet = 45;
constexpr size_t kAfterPresetCleared = 47;

conf::ConfDataCenter* DataCenter() {
  static conf::ConfDataCenter* center = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    // The engine's video module lists one pattern camera of its own, as a
    // machine with a capture camera does.
    jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker());
    conf::ConfDataCenter* made = conf::ConfDataCenter::GetInstance(true);
    if (!made->Init(nullptr))
      abort();
    made->SetSerialPortEnumeratorForTesting(std::make_unique<ListedPorts>());
    return made;
  }();
  return center;
}

// The engine's camera, once the own record lists it: a camera control is
// published through that record.
uint32_t Camera(conf::ConfDataCenter* center) {
  static const uint32_t camera = [center] {
    std::vector<conf::LocalVideoDevice> cameras;
    center->video_wrapper()->video()->GetLocalVideoDevices(&cameras);
    Require(cameras.size() == 1, "the engine lists the pattern camera");
    const uint32_t id = cameras[0].id;
    Require(conf::PumpUntil([&] {
              return center->engine_holder()
                  ->base()
                  ->GetOwnAttendee()
                  .HasVideoDevice(id);
            }),
            "the own record lists the camera");
    return id;
  }();
  return camera;
}

bool Listed(const std::string& port) {
  const std::vector<std::string> ports = Ports();
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

void CheckBounds(const conf::ConfSettingData& settings) {
  Require(settings.audio.tones.value >= -conf::kMaxToneSemitones &&
              settings.audio.tones.value <= conf::kMaxToneSemitones,
          "tone within an octave");
  Require(settings.audio.advanced.io_mode >= 0 &&
              settings.audio.advanced.io_mode <= 2,
          "io mode known");
  Require(
      settings.video.text.position >= 0 && settings.video.text.position <= 8,
      "text position one of nine");
  Require(settings.video.fill_mode >= 0 && settings.video.fill_mode <= 2,
          "fill mode known");
  for (const auto& [guid, line] : settings.video.ptz.serial_setting) {
    Require(line.protocol >= 0 && line.protocol <= 3, "serial protocol");
    Require(conf::IsOfferedBaudRate(static_cast<uint32_t>(line.baud_rate)),
            "offered line speed");
    Require(Listed(line.com_port), "a listed serial port");
  }
  for (const auto& [guid, store] : settings.video.ptz.preset_setting) {
    Require(store.presets.size() <= conf::kMaxPtzPresets, "preset bound");
    for (const auto& [token, name] : store.presets) {
      Require(token.size() <= conf::kMaxRelayTextBytes &&
                  name.size() <= conf::kMaxRelayTextBytes,
              "preset texts bounded");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfDataCenter* center = DataCenter();
  const uint32_t camera = Camera(center);
  PeerControl control(center);
  CountingResponder responder(&control, control.serial_ports());
  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t flags = data[at];
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const std::string request(reinterpret_cast<const char*>(data + at + 2),
                              length);
    at += 2 + length;
    responder.answers = 0;
    if (flags & 1) {
      responder.relay_message()->ReceiveChannel5(kPeer, conf::kRelayVersion,
                                                 request);
    } else {
      responder.relay_message()->ReceiveChannel1(kPeer, conf::kRelayVersion,
                                                 request);
    }
    MessageBoxWidget::CloseAll();
    Require(responder.answers <= 1, "at most one answer per request");
  }
  conf::ConfSettingData* settings = center->settings();
  Require(settings != nullptr, "settings");
  CheckBounds(*settings);

  // Whatever came before, the honest peer is served: every request once.
  static uint32_t round = 0;
  ++round;
  // The pages offer no text (-1) and the video's name (0) as text types.
  const HonestValues values{static_cast<int32_t>(round % 25) - 12,
                            round % 3,
                            round % 9,
                            (round + 1) % 3,
                            static_cast<int32_t>(round % 2) - 1,
                            1 + round % 200,
                            std::to_string(1 + round % 32)};
  // Earlier requests may have filled the camera's preset store; then the
  // honest preset is refused, as the store's bound says.
  const conf::PtzPresetSetting* before =
      center->GetPtzPresetSetting(camera, false);
  const bool preset_fits = !before ||
                           before->presets.size() < conf::kMaxPtzPresets ||
                           before->presets.count(values.preset) > 0;
  Peer peer;
  const std::vector<HonestRequest> honest = HonestRequests(values, camera);
  Require(honest.size() == kAfterPresetCleared + 2, "every request listed");
  for (size_t i = 0; i < honest.size(); ++i) {
    if (i == kAfterSerialLine) {
      const conf::PtzSerialSetting* line =
          center->GetPtzSerialSetting(camera, false);
      Require(line != nullptr &&
                  *line ==
                      conf::PtzSerialSetting{
                          vv::kPelcoD, static_cast<uint8_t>(values.ptz_address),
                          9600, Line().path()},
              "the honest serial line stored");
    }
    if (i == kAfterPresetSet && preset_fits) {
      const conf::PtzPresetSetting* presets =
          center->GetPtzPresetSetting(camera, false);
      Require(presets != nullptr && presets->presets.count(values.preset) &&
                  presets->presets.at(values.preset) == "door" &&
                  presets->default_preset == values.preset,
              "the honest preset stored as the default");
    }
    if (i == kAfterPresetCleared) {
      const conf::PtzPresetSetting* presets =
          center->GetPtzPresetSetting(camera, false);
      Require(!presets || (presets->presets.count(values.preset) == 0 &&
                           presets->default_preset != values.preset),
              "the honest preset cleared");
    }
    // The audio reset comes last and undoes the audio values: they are
    // checked before it.
    if (i + 1 == honest.size()) {
      Require(center->GetPtzSerialSetting(camera, false) == nullptr,
              "the serial line forgotten");
      Require(settings->audio.tones.value == values.tones, "honest tones");
      Require(settings->audio.advanced.io_mode ==
                  static_cast<int32_t>(values.io_mode),
              "honest io mode");
    }
    peer.last_result = -1;
    peer.sent.clear();
    honest[i](&peer.codec);
    Require(!peer.sent.empty(), "the peer's request encoded");
    responder.answers = 0;
    responder.last_answer.clear();
    Require(responder.relay_message()->Receive(kPeer, "self", peer.sent) == 0,
            "an honest request decoded");
    MessageBoxWidget::CloseAll();
    Require(responder.answers == 1, "an honest request answered once");
    peer.answers = 0;
    Require(peer.codec.Receive("self", kPeer, responder.last_answer) == 0 &&
                peer.answers == 1,
            "the answer decoded by the peer");
    // The camera's line, its control and its presets take every honest
    // change.
    if (i + 1 == kAfterSerialLine ||
        (i + 1 >= kAfterPresetSet - 3 && i + 1 <= kAfterPresetCleared + 1)) {
      const bool refused = !preset_fits && (i + 1 == kAfterPresetSet ||
                                            i + 1 == kAfterPresetSet + 1);
      Require((peer.last_result == 0) != refused,
              "an honest camera request done");
    }
    Line().Drain();
  }
  Require(settings->video.text.position ==
              static_cast<int32_t>(values.text_position),
          "honest text position");
  Require(settings->video.fill_mode == static_cast<int32_t>(values.fill_mode),
          "honest fill mode");
  Require(settings->video.text.type == values.text_type, "honest text type");
  settings->Save();
  conf::TestSettings reloaded;
  reloaded.settings.Load(settings->user_file(), base::FilePath(),
                         base::FilePath());
  CheckBounds(reloaded.settings);
  return 0;
}
