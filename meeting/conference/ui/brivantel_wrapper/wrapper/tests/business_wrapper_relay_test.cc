// Relayed data through the business wrapper: its transport reaches the
// other participant only inside the room and only for an attendee, the
// other participant's relayed answers reach the answer operations with the
// sender's account, requests of an entitled sender are applied through the
// host's control and answered to the sender with their results, and
// everything else relayed to this client (requests of anyone else, other
// channels, other versions, bytes that are no envelope) reaches no
// observer and is never answered.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"

namespace conf {
namespace {

using T = WrapperRoomTest;

// Bob's end of the relay: his codec sends through his business client.
class BobRelay final : public ConfRelayMessage::Observer {
 public:
  explicit BobRelay(BusinessTestClient* bob) : bob_(bob) {}
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    return bob_->handler.SendRelayData(target, bytes);
  }

 private:
  BusinessTestClient* const bob_;
};

class BusinessWrapperRelayTest : public WrapperRoomTest {
 public:
  void EnterWithBobsCodec() {
    EnterBoth();
    bob_relay_ = std::make_unique<BobRelay>(bob_.get());
    bob_codec_ = std::make_unique<ConfRelayMessage>(bob_relay_.get());
  }
  void TearDown() override {
    bob_codec_.reset();
    bob_relay_.reset();
    WrapperRoomTest::TearDown();
  }

  // Waits until the server has taken `count` more relays from bob than
  // `before`, so that nothing of them can come after the row's marker.
  void WaitForBobsRelays(size_t before, size_t count) {
    EXPECT_TRUE(server_->events().WaitFor(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kReceived &&
                 e.command == kCmdRelayToOne && e.account == "bob";
        },
        before + count, base::TimeDelta::FromSeconds(10)));
  }

  std::unique_ptr<BobRelay> bob_relay_;
  std::unique_ptr<ConfRelayMessage> bob_codec_;
};

TEST_F(BusinessWrapperRelayTest, TheTransportReachesAttendeesInTheRoomOnly) {
  ConfRelayMessage* codec = wrapper_->relay_message();
  ASSERT_TRUE(codec);
  EXPECT_EQ(business(), wrapper_->business());
  // Before the entry nobody is an attendee.
  EXPECT_EQ(-2020, codec->SendGetRemoteSettingRequest("bob"));
  EnterWithBobsCodec();
  EXPECT_EQ(-2020, codec->SendGetRemoteSettingRequest("nobody"));
  EXPECT_EQ(0u, ServerReceivedCount("chair", kCmdRelayToOne));

  ASSERT_EQ(0, codec->SendGetRemoteSettingRequest("bob"));
  ASSERT_TRUE(bob_->connector.Deliver(kCmdRelayToOne + 1));
  ASSERT_FALSE(bob_->calls.empty());
  const std::string prefix = "61 chair bob ";
  const std::string& line = bob_->calls.back();
  ASSERT_EQ(prefix, line.substr(0, prefix.size()));
  RelayMessage envelope;
  ASSERT_TRUE(envelope.ParseFromString(line.substr(prefix.size())));
  EXPECT_EQ(kRelayChannelSetting, envelope.channel());
  EXPECT_EQ(kRelayVersion, envelope.version());
  RelaySubMessage message;
  ASSERT_TRUE(message.ParseFromString(envelope.payload()));
  EXPECT_EQ(static_cast<uint32_t>(kGetRemoteSettingRequestId), message.id());
}

using Answer = int (ConfRelayMessage::*)(const std::string&, int32_t);

TEST_F(BusinessWrapperRelayTest, AnswersReachTheirOperationsAndRestNothing) {
  EnterWithBobsCodec();
  // Every channel-1 answer to a change, ids 101 to 127 and 301 to 341.
  static constexpr Answer kSettingAnswers[] = {
      &ConfRelayMessage::SendChangeAudioDeviceRespond,
      &ConfRelayMessage::SendMuteAudioRespond,
      &ConfRelayMessage::SendChangeAudioVolumeRespond,
      &ConfRelayMessage::SendChangeAudioTonesRespond,
      &ConfRelayMessage::SendSetAutoUseNewAudioDeviceRespond,
      &ConfRelayMessage::SendChangeAudioCodecTypeDelayModeRespond,
      &ConfRelayMessage::SendChangeAudioEchoControlRespond,
      &ConfRelayMessage::SendChangeAudioNoiseSuppressionRespond,
      &ConfRelayMessage::SendChangeAudioAutomaticGainControlRespond,
      &ConfRelayMessage::SendChangeAudioActivationDetectionRespond,
      &ConfRelayMessage::SendChangeAudioHighPassFilterRespond,
      &ConfRelayMessage::SendChangeAudioComfortableNoiseRespond,
      &ConfRelayMessage::SendChangeAudioIOModeRespond,
      &ConfRelayMessage::SendAudioResetRespond,
      &ConfRelayMessage::SendDisableVideoRespond,
      &ConfRelayMessage::SendChangeVideoRenameRespond,
      &ConfRelayMessage::SendChangeVideoShowNameRespond,
      &ConfRelayMessage::SendChangeVideoMainDeviceRespond,
      &ConfRelayMessage::SendDisablePreviewVideoRespond,
      &ConfRelayMessage::SendChangeLocalResolutionRespond,
      &ConfRelayMessage::SendChangeRemoteResolutionRespond,
      &ConfRelayMessage::SendChangeRemoteFpsRespond,
      &ConfRelayMessage::SendChangeRemoteQualityRespond,
      &ConfRelayMessage::SendSetSerialPTZInfoRespond,
      &ConfRelayMessage::SendSetVideoTextTypeRespond,
      &ConfRelayMessage::SendSetVideoTextPositionRespond,
      &ConfRelayMessage::SendVideoShowVolumeBarRespond,
      &ConfRelayMessage::SendChangeVideoFillModeRespond,
      &ConfRelayMessage::SendEnableVideoJitterRespond,
      &ConfRelayMessage::SendEnableVideoPreviewActivityDetectionRespond,
      &ConfRelayMessage::SendEnableVideoSVCSendRespond,
      &ConfRelayMessage::SendSetVideoSVCReceiveTypeRespond,
      &ConfRelayMessage::SendSetDegradationPreferenceRespond,
      &ConfRelayMessage::SendChangeQualityScaleRespond,
      &ConfRelayMessage::SendVideoShowDebugInfoRespond,
  };
  // The other channel-5 answers, ids 4 to 14.
  static constexpr Answer kPtzAnswers[] = {
      &ConfRelayMessage::SendPtzStartMoveRespond,
      &ConfRelayMessage::SendPtzStartZoomRespond,
      &ConfRelayMessage::SendPtzStopRespond,
      &ConfRelayMessage::SendSetPtzPresetRespond,
      &ConfRelayMessage::SendGotoPtzPresetRespond,
      &ConfRelayMessage::SendCleanUpPtzPresetRespond,
  };
  std::vector<std::string> setting_lines;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kSettingAnswers)); ++i)
    setting_lines.push_back("OnChangeRemoteSettingRespond bob " +
                            std::to_string(-i));
  std::vector<std::string> ptz_lines;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPtzAnswers)); ++i)
    ptz_lines.push_back("OnPtzControlRespond bob " + std::to_string(i + 1));
  const std::vector<T::Row> rows = {
      {"settings answer 2",
       [](T* t) {
         ConfRemoteSetting setting;
         setting.mutable_general();
         ASSERT_EQ(0, static_cast<BusinessWrapperRelayTest*>(t)
                          ->bob_codec_->SendGetRemoteSettingRespond("chair",
                                                                    setting));
       },
       {"OnGetRemoteSettingRespond bob general"},
       nullptr},
      {"channel-1 answers to changes",
       [](T* t) {
         ConfRelayMessage* codec =
             static_cast<BusinessWrapperRelayTest*>(t)->bob_codec_.get();
         int32_t result = 0;
         for (Answer answer : kSettingAnswers)
           ASSERT_EQ(0, (codec->*answer)("chair", result--));
       },
       setting_lines, nullptr},
      {"camera information answer, channel 5 id 2",
       [](T* t) {
         PtzPresetInfo info;
         info.set_default_position("home");
         ASSERT_EQ(0, static_cast<BusinessWrapperRelayTest*>(t)
                          ->bob_codec_->SendGetPtzControlInfoRespond(
                              "chair", 0, info, 7, 8, 9));
       },
       {"OnGetPtzControlInfoRespond bob 0 home 7 8 9"},
       nullptr},
      {"channel-5 answers",
       [](T* t) {
         ConfRelayMessage* codec =
             static_cast<BusinessWrapperRelayTest*>(t)->bob_codec_.get();
         int32_t result = 1;
         for (Answer answer : kPtzAnswers)
           ASSERT_EQ(0, (codec->*answer)("chair", result++));
       },
       ptz_lines, nullptr},
      {"channels 2 to 4, another version and bytes that are no envelope "
       "reach nobody",
       [](T* t) {
         auto* test = static_cast<BusinessWrapperRelayTest*>(t);
         const size_t before = t->ServerReceivedCount("bob", kCmdRelayToOne);
         RelaySubMessage answer;
         answer.set_id(kGetRemoteSettingRespondId);
         const std::string payload = answer.SerializeAsString();
         for (uint32_t channel : {2u, 3u, 4u}) {
           ASSERT_EQ(0, test->bob_codec_->SendChannel(channel, kRelayVersion,
                                                      "chair", payload));
         }
         ASSERT_EQ(0, test->bob_codec_->SendChannel(
                          kRelayChannelSetting, "20190502", "chair", payload));
         ASSERT_EQ(0, t->bob_->handler.SendRelayData("chair", "\xff\xff\x01"));
         test->WaitForBobsRelays(before, 5);
       },
       {},
       nullptr},
      {"requests of a sender without the right are dropped unanswered",
       [](T* t) {
         auto* test = static_cast<BusinessWrapperRelayTest*>(t);
         ConfRelayMessage* codec = test->bob_codec_.get();
         const size_t before = t->ServerReceivedCount("bob", kCmdRelayToOne);
         ASSERT_EQ(0, codec->SendGetRemoteSettingRequest("chair"));
         ASSERT_EQ(0, codec->SendMuteAudioRequest("chair", true, true));
         ASSERT_EQ(0, codec->SendDisableVideoRequest("chair", 1, true));
         ASSERT_EQ(0, codec->SendGetPtzControlInfoRequest("chair", 1));
         ASSERT_EQ(0, codec->SendPtzStopRequest("chair", 1));
         test->WaitForBobsRelays(before, 5);
       },
       {},
       [](T* t) {
         EXPECT_EQ(0u, t->ServerReceivedCount("chair", kCmdRelayToOne));
       }},
  };
  RunRows(rows);
}

// What bob's codec heard back, one "id result" line per answer.
class BobAnswers final : public ConfRelayMessage::Observer {
 public:
  int SendRelayData(const std::string&, const std::string&) override {
    return -1;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "bob";
  }
  void OnSettingRespond(const std::string& sender, int32_t result) override {
    lines.push_back(sender + " setting " + std::to_string(result));
  }
  void OnPtzRespond(const std::string& sender, int32_t result) override {
    lines.push_back(sender + " ptz " + std::to_string(result));
  }
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& info,
                                  int32_t pan,
                                  int32_t tilt,
                                  int32_t zoom) override {
    lines.push_back(sender + " info " + std::to_string(result) + " " +
                    std::to_string(info.preset_map_size()) + " " +
                    std::to_string(pan) + " " + std::to_string(tilt) + " " +
                    std::to_string(zoom));
  }
  std::vector<std::string> lines;
};

TEST_F(BusinessWrapperRelayTest, EntitledRequestsAreAppliedAndAnswered) {
  EnterWithBobsCodec();
  host_.remote_setting.entitled = "bob";
  host_.remote_setting.results["SetToneAdjustment"] = -7;
  host_.remote_setting.results["PtzStop"] = -1;
  ConfRelayMessage* codec = bob_codec_.get();
  // Each request with what the control saw and what bob hears back.
  struct Case {
    const char* name;
    std::function<int()> send;
    std::vector<std::string> calls;
    std::string answer;
  } const kCases[] = {
      {"mute",
       [&] { return codec->SendMuteAudioRequest("chair", true, true); },
       {"AudioInputMute(1,1)"},
       "chair setting 0"},
      {"a refused tone is answered with its code",
       [&] { return codec->SendChangeAudioTonesRequest("chair", 3); },
       {"SetToneAdjustment(3)"},
       "chair setting -7"},
      {"a volume out of range is not applied",
       [&] { return codec->SendChangeAudioVolumeRequest("chair", false, 2.0); },
       {},
       "chair setting -10013"},
      {"a camera without control",
       [&] { return codec->SendPtzStopRequest("chair", 5); },
       {"PtzStop(5)"},
       "chair ptz -1"},
      {"camera information",
       [&] { return codec->SendGetPtzControlInfoRequest("chair", 5); },
       {"GetPtzSerialSetting(5,0)"},
       "chair info 0 0 0 0 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host_.remote_setting.calls.clear();
    const size_t sent = ServerReceivedCount("chair", kCmdRelayToOne);
    ASSERT_EQ(0, c.send());
    ASSERT_TRUE(PumpUntil([&] {
      return ServerReceivedCount("chair", kCmdRelayToOne) == sent + 1;
    }));
    EXPECT_EQ(host_.remote_setting.calls, c.calls);
    ASSERT_TRUE(bob_->connector.Deliver(kCmdRelayToOne + 1));
    const std::string prefix = "61 chair bob ";
    const std::string& line = bob_->calls.back();
    ASSERT_EQ(prefix, line.substr(0, prefix.size()));
    BobAnswers answers;
    ConfRelayMessage reader(&answers);
    reader.Receive("chair", "bob", line.substr(prefix.size()));
    EXPECT_EQ(answers.lines, std::vector<std::string>{c.answer});
  }
}

}  // namespace
}  // namespace conf
