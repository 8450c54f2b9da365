// The voice module's controls over a voice engine without devices: codec
// and packet time, processing switches, mutes, external devices by kind,
// the tone filter, microphone monitoring, the audio I/O mode, levels with
// the loudest speaker and the monitoring report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/simple_test_tick_clock.h"
#include "core/vv/voice/audio_sink_source.h"
#include "core/vv/voice/tests/support/test_audio_device.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_thread_pool.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

// An external device of a given kind over a PCM relay.
class KindDevice : public vv::test::TestAudioDevice {
 public:
  KindDevice(uint16_t id,
             int kind,
             vv::AudioSourceInterface* source,
             bool recording)
      : TestAudioDevice(id, source, nullptr, nullptr, recording), kind_(kind) {}
  int GetKind() override { return kind_; }

 private:
  const int kind_;
};

class VoiceControlsTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    module_ = std::make_unique<VoiceModuleProbe>(
        &data_, vv::CreateVoiceEngine(&library_));
  }
  void TearDown() override {
    module_.reset();
    VoiceModuleTestBase::TearDown();
  }

  VoiceSharedData data_{"bob", {"ann", "carl"}, 3, "token"};
  vv::test::VoiceTestEngine library_;
  std::unique_ptr<VoiceModuleProbe> module_;
};

TEST_F(VoiceControlsTest, CodecAndPacketTime) {
  // The library has no iSAC: the module starts with its send codec, Opus
  // at 20 ms frames, 120 ms packets.
  int32_t kind = -2;
  int32_t code = -2;
  module_->GetCodec(&kind, &code);
  EXPECT_EQ(0, kind);
  EXPECT_EQ(3, code);
  EXPECT_EQ(20, module_->GetFrameLength());

  struct Case {
    int32_t kind;
    int32_t code;
    int result;
    int32_t frame_length;  // after the call
    int32_t packet_time;
  } kCases[] = {
      // Opus lists 10, 20, 40, 60: 60 is listed, 120 takes the last
      // divisor 60, 30 and 90 only 10.
      {0, 1, 0, 60, 60},
      {0, 3, 0, 60, 120},
      {0, 0, 0, 10, 30},
      {0, 2, 0, 10, 90},
      // Speex lists 20, 40, 60: nothing divides 30; nothing changes.
      {2, 0, -1, 10, 90},
      {2, 3, 0, 60, 120},
      // L16 lists 30 itself.
      {4, 0, 0, 30, 30},
      // No iSAC or iLBC here; no such kind.
      {1, 3, -1, 30, 30},
      {3, 1, -1, 30, 30},
      {9, 1, -1, 30, 30},
      {0, 7, -1, 30, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.code);
    EXPECT_EQ(c.result, module_->SetCodec(c.kind, c.code));
    EXPECT_EQ(c.frame_length, module_->GetFrameLength());
    EXPECT_EQ(c.packet_time, module_->GetPacketTime());
    if (c.result == 0) {
      module_->GetCodec(&kind, &code);
      EXPECT_EQ(c.kind, kind);
      EXPECT_EQ(c.code, code);
    }
  }

  struct Delay {
    int32_t kind;
    int32_t code;
    bool supported;
  } kDelays[] = {{0, 1, true}, {0, 0, true},  {2, 0, false},
                 {2, 1, true}, {1, 3, false}, {4, 0, true}};
  for (const Delay& d : kDelays) {
    EXPECT_EQ(d.supported, module_->IsDelayModeSupported(d.kind, d.code))
        << d.kind << "/" << d.code;
  }

  // Packet times that the frame length does not divide are refused.
  ASSERT_EQ(0, module_->SetCodec(0, 3));  // 60 ms frames
  struct PacketTime {
    int32_t ms;
    int result;
  } kPacketTimes[] = {{60, 0}, {120, 0}, {90, -1}, {30, -1}, {150, -1}};
  for (const PacketTime& p : kPacketTimes)
    EXPECT_EQ(p.result, module_->SetPacketTime(p.ms)) << p.ms;
}

TEST_F(VoiceControlsTest, ProcessingSwitchesAreStoredAndSet) {
  vv::AudioProcessingInterface* processing =
      module_->voice_engine()->GetAudioProcessing();
  vv::AudioCodecModuleInterface* codecs =
      module_->voice_engine()->GetAudioCodecModule();
  struct Case {
    const char* name;
    int32_t (VoiceModuleImpl::*enable)(bool);
    bool (VoiceModuleImpl::*is)();
    std::function<bool()> engine;
    bool initial;
  } kCases[] = {
      {"echo", &VoiceModuleImpl::EnableEchoControl,
       &VoiceModuleImpl::IsEchoControlEnabled,
       [&] { return processing->IsEchoControlEnabled(); }, true},
      {"noise", &VoiceModuleImpl::EnableNoiseSuppression,
       &VoiceModuleImpl::IsNoiseSuppressionEnabled,
       [&] { return processing->IsNoiseSuppressionEnabled(); }, true},
      {"gain", &VoiceModuleImpl::EnableAutomaticGainControl,
       &VoiceModuleImpl::IsAutomaticGainControlEnabled,
       [&] { return processing->IsAutomaticGainControlEnabled(); }, true},
      {"high pass", &VoiceModuleImpl::EnableHighPassFilter,
       &VoiceModuleImpl::IsHighPassFilterEnabled,
       [&] { return processing->IsHighPassFilterEnabled(); }, true},
      {"activity", &VoiceModuleImpl::EnableVoiceActivationDetection,
       &VoiceModuleImpl::IsVoiceActivationDetectionEnabled,
       [&] { return codecs->IsVoiceActivationDetectionEnabled(); }, true},
      {"comfort noise", &VoiceModuleImpl::EnableComfortableNoise,
       &VoiceModuleImpl::IsComfortableNoiseEnabled,
       [&] { return codecs->IsComfortableNoiseEnabled(); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.initial, (module_.get()->*c.is)());
    EXPECT_EQ(c.initial, c.engine());
    for (bool on : {!c.initial, c.initial}) {
      EXPECT_EQ(0, (module_.get()->*c.enable)(on));
      EXPECT_EQ(on, (module_.get()->*c.is)());
      EXPECT_EQ(on, c.engine());
    }
  }
}

TEST_F(VoiceControlsTest, ExternalDevicesFollowTheirKindSwitches) {
  vv::AudioSinkSource source;
  struct Case {
    const char* name;
    int kind;
    std::vector<std::pair<int, bool>> send_off;  // kind, disabled
    std::vector<std::pair<int, bool>> play_off;
    bool speaker_muted;
    bool sending;
    bool playing;
  } kCases[] = {
      // Kind 7 is sent but, as the flags start, not played locally.
      {"kind 7 at the start", 7, {}, {}, false, true, false},
      {"kind 7 played once allowed", 7, {}, {{7, false}}, false, true, true},
      {"kind 3", 3, {}, {}, false, true, true},
      {"kind 3 not sent: not played either",
       3,
       {{3, true}},
       {},
       false,
       false,
       false},
      {"kind 5 shares the switch of 4",
       5,
       {{4, true}},
       {},
       false,
       false,
       false},
      {"kind 1 not played", 1, {}, {{1, true}}, false, true, false},
      {"muted speaker plays nothing", 2, {}, {}, true, true, false},
      {"kind 9 is never sent", 9, {}, {}, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    KindDevice device(100, c.kind, &source, false);
    module_->AddExternalAudioDevice(&device);
    for (const auto& [kind, off] : c.send_off)
      module_->DisableSendKind(kind, off);
    for (const auto& [kind, off] : c.play_off)
      module_->DisablePlayKind(kind, off);
    module_->MuteSpeaker(c.speaker_muted);
    const VoiceModuleImpl::ExternalDeviceState state =
        module_->GetExternalDeviceState(&device);
    EXPECT_TRUE(state.known);
    EXPECT_EQ(c.sending, state.sending);
    EXPECT_EQ(c.playing, state.playing);
    // A sending device asks for voice activity: nobody has a stream yet.
    if (c.sending) {
      ASSERT_FALSE(module_->voice_active_requests().empty());
      EXPECT_TRUE(module_->voice_active_requests().back());
    }
    module_->RemoveExternalAudioDevice(&device);
    EXPECT_FALSE(module_->GetExternalDeviceState(&device).known);
    // Back to the initial switches.
    module_->MuteSpeaker(false);
    for (int kind : {1, 2, 3, 4, 6})
      module_->DisableSendKind(kind, false);
    module_->DisableSendKind(7, false);
    for (int kind : {1, 2, 3, 4, 6})
      module_->DisablePlayKind(kind, false);
    module_->DisablePlayKind(7, true);
    EXPECT_EQ(kVoiceFlagsInitial, module_->GetVoiceFlags());
  }

  // A device without audio is ignored; a recording device goes to the
  // device module's list instead.
  KindDevice silent(101, 3, nullptr, false);
  module_->AddExternalAudioDevice(&silent);
  EXPECT_FALSE(module_->GetExternalDeviceState(&silent).known);
  KindDevice microphone(102, 7, &source, true);
  const size_t before = module_->voice_engine()
                            ->GetAudioDeviceModule()
                            ->GetRecordingDevices()
                            .size();
  module_->AddExternalAudioDevice(&microphone);
  EXPECT_FALSE(module_->GetExternalDeviceState(&microphone).known);
  EXPECT_EQ(before + 1, module_->voice_engine()
                            ->GetAudioDeviceModule()
                            ->GetRecordingDevices()
                            .size());
  module_->RemoveExternalAudioDevice(&microphone);
}

TEST_F(VoiceControlsTest, MicrophoneMonitorToneAndMutes) {
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  // Monitoring alone opens the microphone.
  EXPECT_EQ(0, module_->StartMicrophoneMonitor());
  EXPECT_EQ(-2000, module_->StartMicrophoneMonitor());
  EXPECT_NE(nullptr, module_->GetMicrophoneSource());
  EXPECT_EQ(0, module_->SetToneAdjustment(true, 3));
  EXPECT_TRUE(module_->HasToneFilter());
  EXPECT_EQ(0, module_->SetToneAdjustment(true, -2));
  EXPECT_EQ(0, module_->SetToneAdjustment(false, 0));
  EXPECT_FALSE(module_->HasToneFilter());
  // A muted microphone stays closed, also for monitoring.
  module_->MuteMicrophone(true);
  EXPECT_TRUE(module_->IsMicrophoneMuted());
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  module_->MuteMicrophone(false);
  EXPECT_NE(nullptr, module_->GetMicrophoneSource());
  EXPECT_EQ(0, module_->StopMicrophoneMonitor());
  EXPECT_EQ(-2000, module_->StopMicrophoneMonitor());
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  // The speaker switch is bit 0.
  module_->MuteSpeaker(true);
  EXPECT_TRUE(module_->IsSpeakerMuted());
  EXPECT_EQ(kVoiceFlagsInitial | kVoiceFlagLoudspeakerOff,
            module_->GetVoiceFlags());
  // Devices: a record without name or id is refused.
  EXPECT_EQ(-2000, module_->SetRecordingDevice(vv::DeviceInfo()));
  EXPECT_EQ(-2000, module_->SetPlayoutDevice(vv::PlayoutDeviceInfo()));
}

TEST_F(VoiceControlsTest, LevelsAverageHistoryAndChooseTheLoudest) {
  base::SimpleTestTickClock clock;
  clock.Advance(base::TimeDelta::FromSeconds(10));
  module_->SetTickClockForTesting(&clock);
  std::vector<
      std::pair<std::string, std::vector<std::pair<std::string, uint32_t>>>>
      reports;
  module_->SetCallbacks(
      base::RepeatingClosure(),
      base::BindRepeating(
          [](decltype(reports)* out, const std::string& loudest,
             const std::vector<std::pair<std::string, uint32_t>>& levels) {
            out->emplace_back(loudest, levels);
          },
          &reports));
  // Nobody speaks: no report.
  module_->OnAudioLevels(vv::AudioLevels());
  EXPECT_TRUE(reports.empty());

  module_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 1));
  module_->OnVoiceSpeakerAdded("carl", MakeVoiceSpeaker("carl", 2));
  // The remote voices' sources have no library level here: their level is
  // 0; the own voice speaks at the microphone's level.
  module_->OnSpeakStateChanged("bob", kAttendeeSpeakingFlag);
  module_->OnVoiceSpeakerAdded("bob", MakeVoiceSpeaker("bob", 3));
  struct Step {
    uint32_t local;
    int64_t advance_ms;
    const char* loudest;  // "" when no evaluation was due
  } kSteps[] = {
      // The first report evaluates: bob's history [10] averages 0, as do
      // the others; the first voice becomes the loudest.
      {10, 0, "bob"},
      {50, 500, ""},
      {30, 500, ""},
      // History [50, 30, 90]: (170 - 90) / 3 = 26.7 keeps bob.
      {90, 1000, "bob"},
  };
  for (const Step& s : kSteps) {
    clock.Advance(base::TimeDelta::FromMilliseconds(s.advance_ms));
    vv::AudioLevels levels;
    levels.local_level = s.local;
    module_->OnAudioLevels(levels);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(s.loudest, reports.back().first);
    ASSERT_EQ(3u, reports.back().second.size());
    EXPECT_EQ("bob", reports.back().second[0].first);
    EXPECT_EQ(s.local, reports.back().second[0].second);
    EXPECT_EQ(0u, reports.back().second[1].second);
  }
  // A muted microphone reports 0.
  module_->MuteMicrophone(true);
  vv::AudioLevels loud;
  loud.local_level = 80;
  module_->OnAudioLevels(loud);
  EXPECT_EQ(0u, reports.back().second[0].second);
  // The own voice gone, the loudest is forgotten.
  module_->OnSpeakStateChanged("bob", 0);
  EXPECT_EQ("", module_->GetLoudestAccount());
}

TEST_F(VoiceControlsTest, AudioIoModeAndMonitoringReport) {
  EXPECT_EQ(0, module_->GetAudioIoMode());
  EXPECT_EQ(0, module_->SetAudioIoMode(1));
  EXPECT_EQ(1, module_->GetAudioIoMode());
  module_->OnChannelAuthCompleted(0, true);
  module_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 1));
  // The room's voice servers, those without an address left out; a video
  // server is not one.
  struct Server {
    uint32_t kind;
    const char* address;
  } const kServers[] = {{0, "10.0.0.1:5000"},
                        {1, "10.0.0.9:6000"},
                        {0, ""},
                        {0, "10.0.0.2:5000"}};
  QAccessServerRunState servers;
  for (const Server& server : kServers) {
    ConfDataServerRunState* entry = servers.Mutable()->add_data_servers();
    entry->mutable_server_attribute()->set_type(server.kind);
    entry->mutable_server_state()->set_address(server.address);
  }
  data_.SetAccessServerRunState(servers);
  QConfRemoteMonitor monitor;
  module_->FillRemoteMonitor(&monitor);
  const ConfRemoteMonitor& report = monitor.Get();
  EXPECT_EQ("10.0.0.1:5000;10.0.0.2:5000", report.voice_server_address());
  EXPECT_TRUE(report.voice_channel().connected());
  EXPECT_EQ("UDP", report.voice_channel().connect_type());
  EXPECT_EQ("opus", report.local_voice().encode_type());
  EXPECT_EQ(120u, report.local_voice().encode_delay());
  EXPECT_FALSE(report.local_voice().speaking());
  ASSERT_EQ(1, report.remote_voices_size());
  EXPECT_EQ("ann shown", report.remote_voices(0).account());
  module_->OnChannelClosed(0);
  QConfRemoteMonitor closed;
  module_->FillRemoteMonitor(&closed);
  EXPECT_FALSE(closed.Get().voice_channel().connected());
  // A room without voice servers gives none.
  data_.SetAccessServerRunState(QAccessServerRunState());
  QConfRemoteMonitor none;
  module_->FillRemoteMonitor(&none);
  EXPECT_EQ("", none.Get().voice_server_address());
}

TEST_F(VoiceControlsTest, RecordingsToWaveFiles) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string good = dir.GetPath().Append("a.wav").value();
  const std::string bad = dir.GetPath().Append("missing/a.wav").value();
  module_->OnVoiceSpeakerAdded("ann", MakeVoiceSpeaker("ann", 1));
  struct Case {
    const char* name;
    std::function<int()> call;
    int result;
  } kCases[] = {
      {"stop received, none", [&] { return module_->StopRecordReceived(); },
       -2000},
      // A recording whose file cannot be made fails and keeps nothing.
      {"received, bad path",
       [&] { return module_->StartRecordReceived(bad, 48000, 2); }, -2000},
      {"received, bad rate",
       [&] { return module_->StartRecordReceived(good, 0, 2); }, -2000},
      {"received", [&] { return module_->StartRecordReceived(good, 48000, 2); },
       0},
      {"received twice",
       [&] { return module_->StartRecordReceived(good, 48000, 2); }, -2000},
      {"stop received", [&] { return module_->StopRecordReceived(); }, 0},
      {"remote, nobody",
       [&] { return module_->StartRecordRemote("carl", good, 48000, 1); },
       -2020},
      {"remote, bad path",
       [&] { return module_->StartRecordRemote("ann", bad, 48000, 1); }, -2000},
      {"remote",
       [&] { return module_->StartRecordRemote("ann", good, 48000, 1); }, 0},
      {"remote twice",
       [&] { return module_->StartRecordRemote("ann", good, 48000, 1); },
       -2000},
      {"stop remote", [&] { return module_->StopRecordRemote("ann"); }, 0},
      {"stop remote again", [&] { return module_->StopRecordRemote("ann"); },
       -2000},
      {"local, bad path",
       [&] { return module_->StartRecordLocal(bad, 16000, 1); }, -2000},
      {"stop local, none", [&] { return module_->StopRecordLocal(); }, -2000},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.result, c.call()) << c.name;
  // A failed local recording did not open the microphone; a running one
  // does, and its stop closes it again.
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  EXPECT_EQ(0, module_->StartRecordLocal(good, 16000, 1));
  EXPECT_NE(nullptr, module_->GetMicrophoneSource());
  module_->MuteMicrophone(true);
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  module_->MuteMicrophone(false);
  EXPECT_NE(nullptr, module_->GetMicrophoneSource());
  EXPECT_EQ(0, module_->StopRecordLocal());
  EXPECT_EQ(nullptr, module_->GetMicrophoneSource());
  // The file that was written last is a finished wave file.
  std::FILE* file = std::fopen(good.c_str(), "rb");
  ASSERT_NE(nullptr, file);
  char riff[4] = {};
  EXPECT_EQ(4u, std::fread(riff, 1, 4, file));
  std::fclose(file);
  EXPECT_EQ("RIFF", std::string(riff, 4));
}

}  // namespace
}  // namespace conf
