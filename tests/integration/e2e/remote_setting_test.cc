// Another participant's remote settings answered by the real program: the
// program (alice) runs as the run command starts it, and the room's host
// "chair", a headless companion, reads alice's settings with a snapshot
// request and moves her to another microphone through the relay, as the
// remote setting dialog does. The requests are made and the answers read
// with the relay codec; the payloads cross the companion's step lines as
// hex.
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/common/conf_relay_message.h"
#include "tests/integration/e2e/program_run.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/xvfb/xvfb_environment.h"

namespace integration {
namespace {

using nlohmann::json;

const auto* const kDisplay =
    conf::InstallXvfbEnvironment({.width = 1280,
                                  .height = 800,
                                  .second_width = 0,
                                  .second_height = 0,
                                  .window_manager = false});

// The room's host, whose requests alice answers.
constexpr Companion kChairCompanion = {"chair", {128, 200}, 550};
// Carol takes no part here: her microphone is one of the machine's that
// nobody uses until chair moves alice to it.
constexpr Companion kSpare = kCarolCompanion;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xF]);
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(
        static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Chair's codec: what it sends goes out as a send_relay step of chair's
// companion; answers are decoded into the fields below.
class ChairCodec final : public conf::ConfRelayMessage::Observer {
 public:
  explicit ChairCodec(ClientProcess* chair) : chair_(chair), codec(this) {}
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    std::optional<json> answer = chair_->Step(
        {{"op", "send_relay"}, {"account", target}, {"hex", Hex(bytes)}});
    return answer ? answer->value("result", -1) : -1;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "chair";
  }
  void OnGetRemoteSettingRespond(const std::string&,
                                 const conf::ConfRemoteSetting& got) override {
    snapshot = got;
    answers++;
  }
  void OnSettingRespond(const std::string&, int32_t got) override {
    result = got;
    answers++;
  }

  // Reads alice's next relay line into the codec; false when none came.
  bool ReadAnswer() {
    const std::optional<json> line = chair_->WaitFor(
        Event("relay_data", {{"sender", kProgramAccount}}), Seconds(30));
    if (!line || line->value("truncated", true))
      return false;
    const int before = answers;
    codec.Receive(kProgramAccount, "chair",
                  Unhex(line->value("hex", std::string())));
    return answers == before + 1;
  }

  conf::ConfRemoteSetting snapshot;
  int32_t result = 1;
  int answers = 0;

 private:
  ClientProcess* const chair_;

 public:
  conf::ConfRelayMessage codec;
};

class RemoteSettingOfTheProgram : public ProgramRunTest {
 protected:
  void TearDown() override {
    if (HasFailure())
      std::cerr << alice_.OutputTail(300) << chair_.Transcript();
  }

  ClientProcess chair_{kChairCompanion.account};
  LaunchedProgram alice_{kProgramAccount};
};

TEST_F(RemoteSettingOfTheProgram, TheHostMovesTheProgramToAnotherMicrophone) {
  ASSERT_FALSE(kDisplay->display().empty()) << "Xvfb did not start";
  std::string error;
  ASSERT_TRUE(
      devices().AddClient(kChairCompanion.account, kChairCompanion.hz, &error))
      << error;
  StartServer();
  ASSERT_NO_FATAL_FAILURE(StartCompanion(chair_, kChairCompanion));
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(alice_, Parameters(kProgramAccount, room().password)));
  ASSERT_TRUE(WaitForServer(
      [&] { return server().FindAttendee(kProgramAccount).has_value(); },
      Seconds(90)))
      << "alice did not enter";
  // Chair relays only to attendees it has heard of.
  ASSERT_TRUE(chair_.WaitFor(
      Event("attendees_added", {{"accounts", {kProgramAccount}}}), Seconds(90)))
      << "chair did not hear of alice";
  ChairCodec chair(&chair_);

  // The snapshot lists the machine's microphones with alice's in use.
  const std::string own = PulseRoomDevices::InputOf(kProgramAccount);
  const std::string other = PulseRoomDevices::InputOf(kSpare.account);
  // Alice answers once she has heard of chair: ask until she does.
  bool answered = false;
  for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
    ASSERT_EQ(0, chair.codec.SendGetRemoteSettingRequest(kProgramAccount));
    answered = chair.ReadAnswer();
  }
  ASSERT_TRUE(answered) << "no snapshot from alice";
  const conf::ConfRemoteSetting::Audio& audio = chair.snapshot.audio();
  EXPECT_EQ(audio.input_device_guid(), own);
  std::string listed;
  for (const auto& [guid, name] : audio.input_device_map())
    listed += " " + guid;
  ASSERT_TRUE(audio.input_device_map().count(other))
      << other << " not among" << listed;

  // A microphone the machine does not have is refused with its code.
  ASSERT_EQ(0, chair.codec.SendChangeAudioDeviceRequest(kProgramAccount, true,
                                                        "no-such-source"));
  ASSERT_TRUE(chair.ReadAnswer());
  EXPECT_NE(chair.result, 0);

  // The spare microphone: applied, answered 0, and the next snapshot has
  // it.
  ASSERT_EQ(0, chair.codec.SendChangeAudioDeviceRequest(kProgramAccount, true,
                                                        other));
  ASSERT_TRUE(chair.ReadAnswer());
  EXPECT_EQ(chair.result, 0);
  ASSERT_EQ(0, chair.codec.SendGetRemoteSettingRequest(kProgramAccount));
  ASSERT_TRUE(chair.ReadAnswer());
  EXPECT_EQ(chair.snapshot.audio().input_device_guid(), other);
  ExpectNoSanitizerReport(alice_);
}

}  // namespace
}  // namespace integration
