// The conference's voice forwarded to a host's audio render over the
// reliable-UDP audio connection: own and remote voices by hand and
// following the speakers, raw-format renders refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/ref_counted_memory.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_module_fixture.h"

namespace conf {
namespace {

using test::BodyReader;

VoiceEncodedPacket ForwardedVoice(const std::string& bytes,
                                  int32_t sub_stream,
                                  int32_t time) {
  VoiceEncodedPacket packet;
  packet.sub_stream_id = sub_stream;
  packet.packet_time = time;
  std::string copy = bytes;
  packet.data = base::RefCountedString::TakeString(&copy);
  return packet;
}

class ExternalDeviceVoiceForwardingTest : public test::NetRenderModuleFixture {
 protected:
  uint16_t ConnectedSpeaker(const std::string& name = "speaker") {
    const int32_t id = AddHostDevice(kExternalAudioRender, 1, name);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ConnectPeers(1));
    return static_cast<uint16_t>(id);
  }
};

TEST_F(ExternalDeviceVoiceForwardingTest, OwnAndRemoteVoiceReachTheSpeaker) {
  Start();
  const uint16_t speaker = ConnectedSpeaker();
  EXPECT_EQ(speaker, 0xB001);
  ASSERT_EQ(0, module_->AddLocalVoiceDataToNetRender(speaker));
  EXPECT_EQ(-1, module_->AddLocalVoiceDataToNetRender(speaker));
  ASSERT_EQ(0, module_->AddRemoteVoiceDataToNetRender(speaker, "bob"));
  EXPECT_EQ(-1, module_->AddRemoteVoiceDataToNetRender(speaker, "bob"));
  EXPECT_EQ(-1, module_->AddRemoteVoiceDataToNetRender(speaker, "zed"));
  EXPECT_EQ(1u, media_.voice_records(false, "local"));
  EXPECT_EQ(1u, media_.voice_records(false, "remote bob"));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVoice, 2));
  BodyReader add(host_->Messages(netrender::kAddVoice)[0].bytes);
  EXPECT_EQ("abc", add.String());
  EXPECT_EQ("speaker", add.String());
  EXPECT_EQ("abc", add.String());
  EXPECT_EQ(1, add.Byte());
  EXPECT_EQ(1u, add.UInt32());

  media_.DeliverLocalVoice(ForwardedVoice("own", 0, 20));
  media_.DeliverRemoteVoice("bob", ForwardedVoice("bob's", 3, 2));
  media_.DeliverRemoteVoice("carol", ForwardedVoice("not forwarded", 4, 2));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kVoicePacket, 2));
  const std::vector<aio::test::Event> packets =
      host_->Messages(netrender::kVoicePacket);
  const struct {
    const char* account;
    uint32_t first, second;
    const char* bytes;
  } kExpected[] = {{"abc", 0, 20, "own"}, {"bob", 3, 2, "bob's"}};
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    BodyReader r(packets[i].bytes);
    EXPECT_EQ(kExpected[i].account, r.String());
    EXPECT_EQ(kExpected[i].first, r.UInt32());
    EXPECT_EQ(kExpected[i].second, r.UInt32());
    EXPECT_EQ(kExpected[i].bytes, r.Rest());
  }

  ASSERT_EQ(0, module_->RemoveRemoteVoiceToNetRender(speaker, "bob"));
  EXPECT_EQ(-1, module_->RemoveRemoteVoiceToNetRender(speaker, "bob"));
  ASSERT_EQ(0, module_->RemoveLocalVoiceToNetRender(speaker));
  EXPECT_EQ(0u, media_.voice_records(false, "local"));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kRemoveVoice, 2));
  BodyReader remove(host_->Messages(netrender::kRemoveVoice)[0].bytes);
  EXPECT_EQ("abc", remove.String());
  EXPECT_EQ("speaker", remove.String());
  EXPECT_EQ("bob", remove.String());
}

TEST_F(ExternalDeviceVoiceForwardingTest, ModesFollowTheSpeakers) {
  Start();
  media_.SetSpeakers({"bob"});
  const uint16_t speaker = ConnectedSpeaker();
  // The own voice is silent: only the speaker gets an entry.
  ASSERT_EQ(0, module_->AllowVoiceDataToNetRender(speaker));
  EXPECT_EQ(3u, module_->GetRenderState(speaker).voice_mode);
  EXPECT_EQ(1u, module_->GetRenderState(speaker).voice_entries);
  EXPECT_EQ(-1, module_->DisableVoiceDataToNetRender(speaker));
  EXPECT_EQ(-1, module_->AddLocalVoiceDataToNetRender(speaker));

  media_.SetLocalSpeaking(true);
  module_->OnLocalSpeakStateChanged();
  media_.SetSpeakers({"bob", "carol"});
  module_->OnRemoteSpeakStateChanged("carol");
  FlushUi();
  EXPECT_EQ(3u, module_->GetRenderState(speaker).voice_entries);
  EXPECT_EQ(1u, media_.voice_records(false, "local"));
  EXPECT_EQ(1u, media_.voice_records(false, "remote carol"));
  media_.SetSpeakers({"carol"});
  module_->OnRemoteSpeakStateChanged("bob");
  FlushUi();
  EXPECT_EQ(0u, media_.voice_records(false, "remote bob"));

  // Mode 1 follows only the speakers.
  const uint16_t second =
      static_cast<uint16_t>(AddHostDevice(kExternalAudioRender, 1, "speaker2"));
  ASSERT_EQ(0, module_->AllowRemoteVoicesToNetRender(second));
  EXPECT_EQ(-1, module_->AllowRemoteVoicesToNetRender(second));
  EXPECT_EQ(1u, module_->GetRenderState(second).voice_entries);
  EXPECT_EQ(-1, module_->DisableVoicesToNetRender(second));

  // The end of the work removes what the modes made, the modes stay.
  module_->OnStopwork();
  EXPECT_EQ(0u, module_->GetRenderState(speaker).voice_entries);
  EXPECT_EQ(0u, module_->GetRenderState(second).voice_entries);
  EXPECT_EQ(3u, module_->GetRenderState(speaker).voice_mode);
  EXPECT_EQ(0u, media_.voice_records(false, "local"));
  EXPECT_EQ(0u, media_.voice_records(false, "remote carol"));
  EXPECT_EQ(0, module_->DisableVoicesToNetRender(speaker));
  EXPECT_EQ(0, module_->DisableVoiceDataToNetRender(second));
  EXPECT_EQ(0u, module_->GetRenderState(second).voice_mode);
}

TEST_F(ExternalDeviceVoiceForwardingTest, RawAndWrongDevicesAreRefused) {
  Start();
  const uint16_t raw = static_cast<uint16_t>(
      AddHostDevice(kExternalAudioRender, kExternalRawFormat, "pcm speaker"));
  const uint16_t tv =
      static_cast<uint16_t>(AddHostDevice(kExternalVideoRender, 1, "tv"));
  for (uint16_t id : {raw, tv, uint16_t{0x3001}, uint16_t{0xB0FF}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(-1, module_->AddLocalVoiceDataToNetRender(id));
    EXPECT_EQ(-1, module_->AddRemoteVoiceDataToNetRender(id, "bob"));
    EXPECT_EQ(-1, module_->AllowVoiceDataToNetRender(id));
    EXPECT_EQ(-1, module_->AllowRemoteVoicesToNetRender(id));
    EXPECT_EQ(-1, module_->RemoveLocalVoiceToNetRender(id));
  }
  EXPECT_EQ(0u, media_.voice_records(false, "local"));
  EXPECT_EQ(0u, media_.voice_records(true, "local"));
}

TEST_F(ExternalDeviceVoiceForwardingTest, PacketsWithoutConnectionAreDropped) {
  Start();
  const uint16_t speaker =
      static_cast<uint16_t>(AddHostDevice(kExternalAudioRender, 1, "speaker"));
  ASSERT_EQ(0, module_->AddLocalVoiceDataToNetRender(speaker));
  media_.DeliverLocalVoice(ForwardedVoice("lost", 0, 20));
  ASSERT_TRUE(ConnectPeers(1));
  // The entry is announced with the connection; the early packet is gone.
  ASSERT_TRUE(host_->WaitForMessages(netrender::kAddVoice, 1));
  media_.DeliverLocalVoice(ForwardedVoice("kept", 0, 20));
  ASSERT_TRUE(host_->WaitForMessages(netrender::kVoicePacket, 1));
  BodyReader r(host_->Messages(netrender::kVoicePacket)[0].bytes);
  r.String();
  r.UInt32();
  r.UInt32();
  EXPECT_EQ("kept", r.Rest());
  EXPECT_EQ(1u, host_->Messages(netrender::kVoicePacket).size());
}

}  // namespace
}  // namespace conf
