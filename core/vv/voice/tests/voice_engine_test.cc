// The voice engine's id tables and channel map, and its codec and processing
// modules over jrtc's voice side (an engine without devices).

#include "core/vv/voice/voice_engine.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/message_loop.h"
#include "core/vv/video/jrtc_records.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

class VoiceEngineTablesTest : public testing::Test {
 protected:
  base::MessageLoop loop_;
  test::VoiceTestEngine library_;
  VoiceEngine engine_{&library_};
};

TEST_F(VoiceEngineTablesTest, IdsAreLowestFreeFirstAndRunOut) {
  struct Table {
    const char* name;
    int size;
    int (VoiceEngine::*allocate)();
    void (VoiceEngine::*release)(int);
  } kTables[] = {
      {"send", kVoiceSendStreamIds, &VoiceEngine::AllocateSendStreamId,
       &VoiceEngine::ReleaseSendStreamId},
      {"receive", kVoiceReceiveStreamIds, &VoiceEngine::AllocateReceiveStreamId,
       &VoiceEngine::ReleaseReceiveStreamId},
  };
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.name);
    for (int i = 0; i < table.size; ++i)
      ASSERT_EQ(i, (engine_.*table.allocate)());
    EXPECT_EQ(-1, (engine_.*table.allocate)());
    // Out-of-range releases change nothing.
    (engine_.*table.release)(-1);
    (engine_.*table.release)(table.size);
    EXPECT_EQ(-1, (engine_.*table.allocate)());
    // Released ids come back at once, lowest first.
    (engine_.*table.release)(7);
    (engine_.*table.release)(3);
    EXPECT_EQ(3, (engine_.*table.allocate)());
    EXPECT_EQ(7, (engine_.*table.allocate)());
    EXPECT_EQ(-1, (engine_.*table.allocate)());
  }
}

TEST_F(VoiceEngineTablesTest, ChannelMapInsertsOverwritesAndErases) {
  EXPECT_EQ(-1, engine_.GetChannelStreamId(5));
  engine_.SetChannelStreamId(5, 2);
  EXPECT_EQ(2, engine_.GetChannelStreamId(5));
  engine_.SetChannelStreamId(5, 9);
  EXPECT_EQ(9, engine_.GetChannelStreamId(5));
  EXPECT_EQ(1, engine_.RemoveChannelStreamId(5));
  EXPECT_EQ(0, engine_.RemoveChannelStreamId(5));
  EXPECT_EQ(-1, engine_.GetChannelStreamId(5));
}

TEST_F(VoiceEngineTablesTest, ChannelMapTakesWritersAndReadersTogether) {
  // Streams write the map on their threads while the level monitor reads it
  // on a library thread.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 2000; ++i) {
        const int channel = t * 10000 + i;
        engine_.SetChannelStreamId(channel, i % 256);
        EXPECT_EQ(i % 256, engine_.GetChannelStreamId(channel));
        EXPECT_EQ(1, engine_.RemoveChannelStreamId(channel));
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(-1, engine_.GetChannelStreamId(0));
}

TEST_F(VoiceEngineTablesTest, ReceiveStreamsTakeIdsAndFailCleanlyWhenAllTaken) {
  auto first = engine_.CreateAudioReceiveStream();
  auto second = engine_.CreateAudioReceiveStream();
  EXPECT_EQ(0, first->GetStreamId());
  EXPECT_EQ(1, second->GetStreamId());
  first.reset();
  auto third = engine_.CreateAudioReceiveStream();
  EXPECT_EQ(0, third->GetStreamId());

  // Take every other id: a new stream is still handed out, without a main
  // channel, and gives nothing back when it goes.
  std::vector<int> taken;
  for (int id = engine_.AllocateReceiveStreamId(); id != -1;
       id = engine_.AllocateReceiveStreamId()) {
    taken.push_back(id);
  }
  auto orphan = engine_.CreateAudioReceiveStream();
  ASSERT_NE(nullptr, orphan);
  EXPECT_EQ(-1, orphan->GetStreamId());
  EXPECT_EQ(-1, orphan->ReceivedStreamData(0, MediaPacket()));
  orphan.reset();
  EXPECT_EQ(-1, engine_.AllocateReceiveStreamId());
  for (int id : taken)
    engine_.ReleaseReceiveStreamId(id);
}

class VoiceEngineSettingsTest : public VoiceEngineTablesTest {};

TEST_F(VoiceEngineSettingsTest, CodecListAndLookUp) {
  AudioCodecModuleInterface* codecs = engine_.GetAudioCodecModule();
  const std::vector<AudioCodecInfo> list = codecs->GetCodecs();
  ASSERT_FALSE(list.empty());
  bool has_opus = false;
  for (const AudioCodecInfo& codec : list)
    has_opus |= codec.name == "opus";
  EXPECT_TRUE(has_opus);

  const AudioCodecInfo opus = codecs->FindCodec("opus");
  EXPECT_EQ("opus", opus.name);
  EXPECT_GT(opus.base_packet_time, 0);
  EXPECT_FALSE(opus.packet_times.empty());
  // Case matters; an unknown name gives the empty record.
  const AudioCodecInfo upper = codecs->FindCodec("OPUS");
  EXPECT_TRUE(upper.name.empty());
  EXPECT_EQ(0, upper.base_packet_time);
  EXPECT_TRUE(upper.packet_times.empty());
}

TEST_F(VoiceEngineSettingsTest, SendCodecReachesTheLibrary) {
  AudioCodecModuleInterface* codecs = engine_.GetAudioCodecModule();
  const AudioCodecInfo opus = codecs->FindCodec("opus");
  ASSERT_FALSE(opus.packet_times.empty());
  const int packet_time = opus.packet_times.back();
  EXPECT_EQ(0, codecs->SetSendCodecByName("opus", packet_time));
  EXPECT_EQ("opus", codecs->GetSendCodec().name);
  EXPECT_NE(0, codecs->SetSendCodecByName("no-such-codec", packet_time));

  // By record: the list cut to five packet times still names the codec.
  AudioCodecInfo long_list = opus;
  long_list.packet_times = {10, 20, 40, 60, 80, 100, 120};
  EXPECT_EQ("opus", FromJRtcAudioCodec(ToJRtcAudioCodec(long_list)).name);
  EXPECT_EQ(
      5u, FromJRtcAudioCodec(ToJRtcAudioCodec(long_list)).packet_times.size());
  AudioCodecInfo long_name = opus;
  long_name.name = std::string(40, 'x');
  EXPECT_EQ(31u, FromJRtcAudioCodec(ToJRtcAudioCodec(long_name)).name.size());
  EXPECT_NE(0, codecs->SetSendCodec(long_name));
}

TEST_F(VoiceEngineSettingsTest, SwitchesRoundTrip) {
  AudioCodecModuleInterface* codecs = engine_.GetAudioCodecModule();
  AudioProcessingInterface* processing = engine_.GetAudioProcessing();
  struct Switch {
    const char* name;
    std::function<int(bool)> set;
    std::function<bool()> get;
  } kSwitches[] = {
      {"vad",
       [&](bool on) { return codecs->EnableVoiceActivationDetection(on); },
       [&] { return codecs->IsVoiceActivationDetectionEnabled(); }},
      {"cn", [&](bool on) { return codecs->EnableComfortableNoise(on); },
       [&] { return codecs->IsComfortableNoiseEnabled(); }},
      {"ns", [&](bool on) { return processing->EnableNoiseSuppression(on); },
       [&] { return processing->IsNoiseSuppressionEnabled(); }},
      {"agc",
       [&](bool on) { return processing->EnableAutomaticGainControl(on); },
       [&] { return processing->IsAutomaticGainControlEnabled(); }},
      {"aec", [&](bool on) { return processing->EnableEchoControl(on); },
       [&] { return processing->IsEchoControlEnabled(); }},
      {"hpf", [&](bool on) { return processing->EnableHighPassFilter(on); },
       [&] { return processing->IsHighPassFilterEnabled(); }},
  };
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.name);
    for (bool on : {true, false, true}) {
      EXPECT_EQ(0, s.set(on));
      EXPECT_EQ(on, s.get());
    }
  }
}

}  // namespace
}  // namespace vv
