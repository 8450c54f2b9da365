// The voice data module's commands against the loopback voice server: the
// speaker registration is answered, the value and state commands arrive
// whole, and nothing is sent before a channel is logged in.
#include "meeting/conference/common/data_module_voice/data_module_voice.h"

#include <gtest/gtest.h>

#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"

namespace conf {
namespace {

using DataModuleVoiceTest = DataModuleRoomTest;
using VoiceModule = RecordingModule<DataModuleVoice>;

bool ServerReceived(testserver::TestServer* server, uint16_t command) {
  return server->events().WaitFor(
      [command](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kReceived &&
               event.role == testserver::kVoiceServer &&
               event.command == command;
      },
      1, base::TimeDelta::FromSeconds(10));
}

TEST_F(DataModuleVoiceTest, CommandsReachTheVoiceServer) {
  auto owned =
      std::make_unique<VoiceModule>(kDataServerVoice, SharedDataFor("ann"));
  // No handler yet: nothing can be sent.
  EXPECT_FALSE(owned->SendVoiceCommand906(1));
  VoiceModule* voice = Register(std::move(owned));
  voice->OnStartwork(Info("ann"));
  ASSERT_TRUE(voice->WaitFor([&] { return voice->logged_in() == 1; }));

  QConfVoiceSpeaker speaker;
  speaker.Mutable()->set_account("ann");
  speaker.Mutable()->set_stream_id(4242);
  EXPECT_TRUE(voice->SendRegSpeakerRequest(speaker));
  ASSERT_TRUE(voice->WaitFor([&] { return voice->HasReceived(901); }));
  for (const ReceivedDataMessage& message : voice->received()) {
    if (message.id == 901) {
      EXPECT_EQ(0, base::ByteStream::ReadInt32At(message.body.data(), 0));
    }
  }
  EXPECT_TRUE(voice->SendVoiceCommand906(0));
  EXPECT_TRUE(voice->SendVoiceCommand907(3));
  EXPECT_TRUE(ServerReceived(server_.get(), kVoiceValueCommand));
  EXPECT_TRUE(ServerReceived(server_.get(), kVoiceStateCommand));
  EXPECT_TRUE(voice->SendUnregSpeakerRequest(speaker));
  ASSERT_TRUE(voice->WaitFor([&] { return voice->HasReceived(903); }));
  EXPECT_EQ(0, voice->dropped());

  // Another account's stream is refused by the server: the body carried
  // the account as written.
  QConfVoiceSpeaker other;
  other.Mutable()->set_account("bob");
  other.Mutable()->set_stream_id(1);
  EXPECT_TRUE(voice->SendRegSpeakerRequest(other));
  ASSERT_TRUE(voice->WaitFor([&] {
    int answers = 0;
    for (const ReceivedDataMessage& message : voice->received())
      answers += message.id == 901;
    return answers == 2;
  }));
  EXPECT_EQ(-2020, base::ByteStream::ReadInt32At(
                       voice->received().back().body.data(), 0));

  // After the stop the channel is gone: the send is reported as dropped.
  voice->OnStopwork();
  ASSERT_TRUE(voice->WaitFor([&] { return voice->closed() == 1; }));
  EXPECT_TRUE(voice->SendVoiceCommand907(0));
  ASSERT_TRUE(voice->WaitFor([&] { return voice->dropped() == 1; }));
}

}  // namespace
}  // namespace conf
