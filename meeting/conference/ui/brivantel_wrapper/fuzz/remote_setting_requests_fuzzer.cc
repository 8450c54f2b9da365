// Arbitrary relay requests of an entitled participant applied to this
// client by the remote-setting control over an initialised data center
// with its settings (offscreen, the program's engine, no room): no crash,
// every request answered at most once, and the settings, saved and loaded
// back, hold every value inside the bounds the responder checks.
//
// Input: records of [flags][length][length bytes of RelaySubMessage], flags
// bit 0 channel 5 (else 1).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include "base/scoped_temp_dir.h"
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
    return account == kPeer;
  }
};

class CountingResponder final : public conf::RemoteSettingResponder {
 public:
  using RemoteSettingResponder::RemoteSettingResponder;
  int SendRelayData(const std::string&, const std::string&) override {
    ++answers;
    return 0;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "self";
  }
  int answers = 0;
};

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
  settings->Save();
  conf::TestSettings reloaded;
  reloaded.settings.Load(settings->user_file(), base::FilePath(),
                         base::FilePath());
  CheckBounds(reloaded.settings);
  return 0;
}
