// Arbitrary relay requests of an entitled participant applied to this
// client by the remote-setting control over an initialised data center
// with its settings (offscreen, the program's engine, no room): no crash,
// every request answered at most once, and the settings, saved and loaded
// back, hold every value inside the bounds the responder checks. Then the
// peer's own codec sends every request there is, honestly, through the
// whole relay envelope: each is answered exactly once with an answer the
// peer decodes, and the values it set are the settings' values.
//
// Input: records of [flags][length][length bytes of RelaySubMessage], flags
// bit 0 channel 5 (else 1).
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
const char* const kPorts[] = {"/dev/ttyS0", "/dev/ttyUSB1"};

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

class ListedPorts : public conf::SerialPortEnumerator {
 public:
  std::vector<std::string> EnumerateSerialPorts() override {
    return {std::begin(kPorts), std::end(kPorts)};
  }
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
};

// Every request the relay carries, as an honest peer sends it.
using HonestRequest = std::function<void(conf::ConfRelayMessage*)>;
std::vector<HonestRequest> HonestRequests(const HonestValues& v) {
  const std::string to = "self";
  constexpr uint32_t kDevice = 1;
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
      [=](auto* c) { c->SendDisableVideoRequest(to, kDevice, true); },
      [=](auto* c) { c->SendChangeVideoRenameRequest(to, kDevice, "desk"); },
      [=](auto* c) { c->SendChangeVideoShowNameRequest(to, kDevice, "Desk"); },
      [=](auto* c) { c->SendChangeVideoMainDeviceRequest(to, kDevice); },
      [=](auto* c) { c->SendDisablePreviewVideoRequest(to, kDevice, true); },
      [=](auto* c) {
        c->SendChangeLocalResolutionRequest(to, kDevice, 640, 480, 25, 1);
      },
      [=](auto* c) {
        c->SendChangeRemoteResolutionRequest(to, kDevice, 320, 240);
      },
      [=](auto* c) { c->SendChangeRemoteFpsRequest(to, kDevice, 15); },
      [=](auto* c) { c->SendChangeRemoteQualityRequest(to, kDevice, 80); },
      [=](auto* c) {
        c->SendSetSerialPTZInfoRequest(to, kDevice, 3, kPorts[0], 9600, 1);
      },
      // No protocol: the camera's serial control is forgotten.
      [=](auto* c) {
        c->SendSetSerialPTZInfoRequest(to, kDevice, -1, kPorts[0], 9600, 1);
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
      [=](auto* c) { c->SendGetPtzControlInfoRequest(to, kDevice); },
      [=](auto* c) { c->SendPtzStartMoveRequest(to, kDevice, 1, 10, 10); },
      [=](auto* c) { c->SendPtzStartZoomRequest(to, kDevice, true, 5); },
      [=](auto* c) { c->SendPtzStopRequest(to, kDevice); },
      [=](auto* c) {
        c->SendSetPtzPresetRequest(to, kDevice, "1", "door", false);
      },
      [=](auto* c) { c->SendGotoPtzPresetRequest(to, kDevice, "1"); },
      [=](auto* c) { c->SendCleanUpPtzPresetRequest(to, kDevice, "1"); },
      [=](auto* c) { c->SendAudioResetRequest(to); },
  };
}

conf::ConfDataCenter* DataCenter() {
  static conf::ConfDataCenter* center = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    conf::ConfDataCenter* made = conf::ConfDataCenter::GetInstance(true);
    if (!made->Init(nullptr))
      abort();
    made->SetSerialPortEnumeratorForTesting(std::make_unique<ListedPorts>());
    return made;
  }();
  return center;
}

bool Listed(const std::string& port) {
  return std::find(std::begin(kPorts), std::end(kPorts), port) !=
         std::end(kPorts);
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
  const HonestValues values{static_cast<int32_t>(round % 25) - 12, round % 3,
                            round % 9, (round + 1) % 3,
                            static_cast<int32_t>(round % 2) - 1};
  Peer peer;
  const std::vector<HonestRequest> honest = HonestRequests(values);
  for (size_t i = 0; i < honest.size(); ++i) {
    // The audio reset comes last and undoes the audio values: they are
    // checked before it.
    if (i + 1 == honest.size()) {
      Require(settings->audio.tones.value == values.tones, "honest tones");
      Require(settings->audio.advanced.io_mode ==
                  static_cast<int32_t>(values.io_mode),
              "honest io mode");
    }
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
