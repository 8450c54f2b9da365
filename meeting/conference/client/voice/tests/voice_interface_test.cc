// The engine's voice interface over a real engine object whose hub holds
// the voice module: every operation reaches the module's control of the
// same meaning, and once the hub is shut down the interface answers as
// for a missing module.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/voice/voice_engine.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/voice/tests/support/voice_module_test_base.h"
#include "meeting/conference/client/voice/voice_hub_module.h"
#include "meeting/conference/common/engine/business_hub_module.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

// Builds one engine for each test from a business and a voice factory, so that a test can act
// through voice_ and look at the result on module() directly.
class VoiceInterfaceTest : public VoiceModuleTestBase {
 protected:
  void SetUp() override {
    VoiceModuleTestBase::SetUp();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    wave_ = temp_.GetPath().Append("tone.wav").value();
    // The file slots need a real wave file to start from, so one is written before the engine is
    // made.
    ASSERT_TRUE(vv::test::WriteToneWave(wave_, 440, -20, 48000, 2, 0.5));
    ASSERT_TRUE(gateway_.Start());
    HubModuleFactories factories;
    factories[static_cast<int>(HubModuleKind::kBusiness)] =
        base::BindRepeating(&CreateBusinessHubModule);
    // The maker gets library_ as a bound raw pointer. This holds because TearDown releases the
    // engine while the fixture's members are still alive.
    factories[static_cast<int>(HubModuleKind::kVoice)] =
        VoiceHubModuleFactory(base::BindRepeating(
            [](vv::test::VoiceTestEngine* library) {
              return vv::CreateVoiceEngine(library);
            },
            &library_));
    engine_ = new EngineImpl(std::move(factories), HubMediaEngineFactory());
    // This is the reference that ReleaseEngine gives back in TearDown.
    engine_->AddRef();
    ASSERT_TRUE(static_cast<Base*>(engine_)->Init(&gateway_));
    voice_ = static_cast<Voice*>(engine_);
  }
  // The engine goes before the base's TearDown, which removes the cipher vector and the thread
  // pools the voice module works with.
  void TearDown() override {
    // ReleaseEngine takes the address of an Engine pointer, and an EngineImpl** does not convert
    // to that, so the pointer passes through a local of the base type.
    Engine* holder = engine_;
    EXPECT_TRUE(ReleaseEngine(&holder));
    VoiceModuleTestBase::TearDown();
  }

  // Looks the module up anew on each call, since a shutdown empties the slot; the answer is then
  // null. The cast holds because SetUp puts the voice factory, and no other, in this slot.
  VoiceModuleImpl* module() {
    auto* slot = static_cast<VoiceHubModule*>(
        SharedData::Instance()->module(HubModuleKind::kVoice));
    return slot ? slot->voice() : nullptr;
  }

  vv::test::VoiceTestEngine library_;
  common::ClientNetGateway gateway_;
  EngineImpl* engine_ = nullptr;
  Voice* voice_ = nullptr;
  base::ScopedTempDir temp_;
  std::string wave_;
};

// Where the interface has a getter, a setting is read back both there and on the module, so a
// getter that merely repeats the last call is not enough to pass.
TEST_F(VoiceInterfaceTest, CodecSwitchesAndMutesReachTheModule) {
  VoiceModuleImpl* voice_module = module();
  ASSERT_NE(nullptr, voice_module);
  EXPECT_EQ(0, voice_->SetCallbacks(VoiceCallbacks()));

  // Opus at 60 ms: delay mode 1 both ways.
  EXPECT_EQ(0, voice_->SetAudioCodecType(0, 1));
  // Delay mode 1 means 60 ms packets, so the module's packet time shows that the mode arrived.
  EXPECT_EQ(60, voice_module->GetPacketTime());
  AudioCodecType type;
  EXPECT_EQ(0, voice_->GetAudioCodecType(&type));
  EXPECT_EQ(0, type.codec_mode);
  EXPECT_EQ(1, type.delay_mode);
  // A null output is refused with -2000, while an unusable codec mode, below, gives -1.
  EXPECT_EQ(-2000, voice_->GetAudioCodecType(nullptr));
  // Speex has no frame length that divides 30 ms; nothing changes.
  EXPECT_EQ(-1, voice_->SetAudioCodecType(2, 0));
  EXPECT_FALSE(voice_->IsAudioCodecTypeSupported(2, 0));
  EXPECT_TRUE(voice_->IsAudioCodecTypeSupported(0, 1));
  // Still the 60 ms of the first call; the refused delay mode 0 would have meant 30 ms.
  EXPECT_EQ(60, voice_module->GetPacketTime());

  // `in_module` reads the state past the interface, which catches a switch and getter that are
  // both wired to the same wrong control.
  struct Switch {
    const char* name;
    std::function<int32_t(bool)> set;
    std::function<bool()> get;
    std::function<bool()> in_module;
  } kSwitches[] = {
      {"echo", [&](bool on) { return voice_->EnableEchoControl(on); },
       [&] { return voice_->IsEchoControlEnabled(); },
       [&] { return voice_module->IsEchoControlEnabled(); }},
      {"noise", [&](bool on) { return voice_->EnableNoiseSuppression(on); },
       [&] { return voice_->IsNoiseSuppressionEnabled(); },
       [&] { return voice_module->IsNoiseSuppressionEnabled(); }},
      {"gain", [&](bool on) { return voice_->EnableAutomaticGainControl(on); },
       [&] { return voice_->IsAutomaticGainControlEnabled(); },
       [&] { return voice_module->IsAutomaticGainControlEnabled(); }},
      {"activity",
       [&](bool on) { return voice_->EnableVoiceActivityDetection(on); },
       [&] { return voice_->IsVoiceActivityDetectionEnabled(); },
       [&] { return voice_module->IsVoiceActivationDetectionEnabled(); }},
      {"comfort noise", [&](bool on) { return voice_->EnableComfortNoise(on); },
       [&] { return voice_->IsComfortNoiseEnabled(); },
       [&] { return voice_module->IsComfortableNoiseEnabled(); }},
      {"high pass", [&](bool on) { return voice_->EnableHighPassFilter(on); },
       [&] { return voice_->IsHighPassFilterEnabled(); },
       [&] { return voice_module->IsHighPassFilterEnabled(); }},
      {"microphone mute",
       [&](bool on) { return voice_->SetMicrophoneMute(on); },
       [&] { return voice_->IsMicrophoneMuted(); },
       [&] { return voice_module->IsMicrophoneMuted(); }},
      {"speaker mute", [&](bool on) { return voice_->SetSpeakerMute(on); },
       [&] { return voice_->IsSpeakerMuted(); },
       [&] { return voice_module->IsSpeakerMuted(); }},
  };
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.name);
    // Three steps bring a change in both directions whatever the start value: a switch that begins
    // on changes at the second and third step, one that begins off at all three. The switches,
    // both mutes among them, are left on.
    for (bool on : {true, false, true}) {
      EXPECT_EQ(0, s.set(on));
      EXPECT_EQ(on, s.get());
      EXPECT_EQ(on, s.in_module());
    }
  }

  // The pitch shifter comes and goes with the tone switch.
  EXPECT_EQ(0, voice_->SetToneAdjustment(1, 3));
  EXPECT_TRUE(voice_module->HasToneFilter());
  EXPECT_EQ(0, voice_->SetToneAdjustment(0, 0));
  EXPECT_FALSE(voice_module->HasToneFilter());

  // Mode 1, because a module starts in mode 0 and a lost call would then go unseen.
  EXPECT_EQ(0, voice_->SetAudioIoMode(1));
  EXPECT_EQ(1, voice_->GetAudioIoMode());
  EXPECT_EQ(1, voice_module->GetAudioIoMode());
}

// Compares the whole flag word after each call, so a setter that also touches a neighbouring bit
// fails.
TEST_F(VoiceInterfaceTest, OptionBitsAreTheVoiceFlags) {
  VoiceModuleImpl* voice_module = module();
  ASSERT_NE(nullptr, voice_module);
  struct Option {
    // The bit's position in GetVoiceFlags(), the same as the number in the setter's name.
    int bit;
    int32_t (Voice::*set)(bool);
    bool (Voice::*get)();
    int kind;  // the external device kind it switches
    // True if the bit stops sending the kind, false if it stops playing it locally. A kind's play
    // bit is its send bit plus 14, as 2 and 16 for kind 3.
    bool send;
  } kOptions[] = {
      {2, &Voice::SetVoiceOption2, &Voice::GetVoiceOption2, 3, true},
      {3, &Voice::SetVoiceOption3, &Voice::GetVoiceOption3, 1, true},
      {4, &Voice::SetVoiceOption4, &Voice::GetVoiceOption4, 2, true},
      {5, &Voice::SetVoiceOption5, &Voice::GetVoiceOption5, 6, true},
      {6, &Voice::SetVoiceOption6, &Voice::GetVoiceOption6, 4, true},
      {7, &Voice::SetVoiceOption7, &Voice::GetVoiceOption7, 7, true},
      {16, &Voice::SetVoiceOption16, &Voice::GetVoiceOption16, 3, false},
      {17, &Voice::SetVoiceOption17, &Voice::GetVoiceOption17, 1, false},
      {18, &Voice::SetVoiceOption18, &Voice::GetVoiceOption18, 2, false},
      {19, &Voice::SetVoiceOption19, &Voice::GetVoiceOption19, 6, false},
      {20, &Voice::SetVoiceOption20, &Voice::GetVoiceOption20, 4, false},
      {21, &Voice::SetVoiceOption21, &Voice::GetVoiceOption21, 7, false},
  };
  // At first only kind 7 is kept from local playing.
  EXPECT_EQ(1u << 21, voice_module->GetVoiceFlags());
  for (const Option& o : kOptions)
    EXPECT_EQ(o.bit == 21, (voice_->*o.get)()) << o.bit;
  for (const Option& o : kOptions) {
    SCOPED_TRACE(o.bit);
    // The bits that must come through both calls unchanged. For bit 2 this is 0x200000, so the
    // word goes to 0x200004 and back. For bit 21, the last row, it is 0, and the word ends at 0:
    // the initial flag is then gone.
    const uint32_t others = voice_module->GetVoiceFlags() & ~(1u << o.bit);
    for (bool on : {true, false}) {
      EXPECT_EQ(0, (voice_->*o.set)(on));
      EXPECT_EQ(on, (voice_->*o.get)());
      EXPECT_EQ(others | (on ? 1u << o.bit : 0u),
                voice_module->GetVoiceFlags());
      EXPECT_EQ(on, o.send ? voice_module->IsSendKindDisabled(o.kind)
                           : voice_module->IsPlayKindDisabled(o.kind));
    }
  }
  // Kinds 4 and 5 share their switches.
  EXPECT_EQ(0, voice_->SetVoiceOption6(true));
  // The table has no row for kind 5, so the sharing is checked here through the option of kind 4.
  EXPECT_TRUE(voice_module->IsSendKindDisabled(5));
}

// Takes each slot through stop, start, start, stop, stop. Both kinds of misuse, starting a busy
// slot and stopping an idle one, answer -2000.
TEST_F(VoiceInterfaceTest, FileSlotsRefuseASecondStartAndAnEmptyStop) {
  const std::string record = temp_.GetPath().Append("record.wav").value();
  // The calls are wrapped with their arguments, so slots with different signatures can share one
  // loop.
  struct Slot {
    const char* name;
    std::function<int32_t()> start;
    std::function<int32_t()> stop;
  } kSlots[] = {
      {"local playback", [&] { return voice_->StartLocalVoicePlayback(); },
       [&] { return voice_->StopLocalVoicePlayback(); }},
      {"test sound", [&] { return voice_->OpenAudioFileSource(wave_, 1, 1); },
       [&] { return voice_->CloseAudioFileSource(); }},
      {"file as microphone",
       [&] { return voice_->UseAudioFileAsMicrophone(wave_, 1, 0.5f); },
       [&] { return voice_->StopAudioFileMicrophone(); }},
      {"played-out record",
       [&] { return voice_->StartLocalVoiceFileRecord(record, 48000, 2); },
       [&] { return voice_->StopLocalVoiceFileRecord(); }},
      {"microphone record",
       [&] { return voice_->StartMixedVoiceFileRecord(record, 16000, 1); },
       [&] { return voice_->StopMixedVoiceFileRecord(); }},
  };
  // Each slot is stopped again before the next begins, which lets both recordings use the same
  // path.
  for (const Slot& s : kSlots) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(-2000, s.stop());
    EXPECT_EQ(0, s.start());
    // The refused start leaves the running one in place, as the successful stop after it shows.
    EXPECT_EQ(-2000, s.start());
    EXPECT_EQ(0, s.stop());
    EXPECT_EQ(-2000, s.stop());
  }
  // Nobody speaks in this room: no remote voice to record.
  EXPECT_EQ(-2020, voice_->StartRemoteVoiceFileRecord("ann", record, 48000, 1));
  // The unknown speaker decides the answer, not the missing recording: -2020 here, where an idle
  // slot above gave -2000.
  EXPECT_EQ(-2020, voice_->StopRemoteVoiceFileRecord("ann"));
}

// Follows the input device list while a file is sent: empty, then the file alone, then empty
// again.
TEST_F(VoiceInterfaceTest, TheSentFileBecomesTheMicrophoneInUse) {
  VoiceModuleImpl* voice_module = module();
  ASSERT_NE(nullptr, voice_module);
  int changes = 0;
  VoiceCallbacks callbacks;
  // Counts into the local through a bound pointer. The count is compared only after the loop has
  // run, so that posted notifications have arrived.
  callbacks.device_changed =
      base::BindRepeating([](int* changes) { ++*changes; }, &changes);
  ASSERT_EQ(0, voice_->SetCallbacks(callbacks));
  // No system devices here.
  EXPECT_TRUE(voice_->GetAudioInputDevices().empty());
  EXPECT_EQ(-1, voice_->GetAudioInputDevice());
  // Index 0 lies outside the empty list; the same call succeeds below, once the file is listed.
  EXPECT_EQ(-2000, voice_->SetAudioInputDevice(0));

  ASSERT_EQ(0, voice_->UseAudioFileAsMicrophone(wave_, 1, 0.5f));
  // Taken from the module because the expected list name is built from the device's id.
  vv::ExternalAudioDeviceInterface* file = voice_module->GetSendFileDevice();
  ASSERT_NE(nullptr, file);
  // 0.5 is exact in both float and double, so nothing is lost on the way from 0.5f.
  EXPECT_DOUBLE_EQ(0.5, file->GetVolume());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, changes);
  const std::vector<AudioDeviceInfo> devices = voice_->GetAudioInputDevices();
  ASSERT_EQ(1u, devices.size());
  EXPECT_EQ("File" + std::to_string(file->GetId()), devices[0].name);
  // The file is in use without having been chosen, at index 0 of a list of one.
  EXPECT_EQ(0, voice_->GetAudioInputDevice());
  EXPECT_EQ(0, voice_->SetAudioInputDevice(0));

  EXPECT_EQ(0, voice_->StopAudioFileMicrophone());
  base::RunLoop().RunUntilIdle();
  // One change for the start and one for the stop; choosing the device already in use added none.
  EXPECT_EQ(2, changes);
  EXPECT_TRUE(voice_->GetAudioInputDevices().empty());
  EXPECT_EQ(-1, voice_->GetAudioInputDevice());
}

TEST_F(VoiceInterfaceTest, AfterShutdownTheModuleIsMissing) {
  // The engine object itself stays, held by the reference from SetUp, so voice_ can still be
  // called and TearDown can still release it.
  static_cast<Base*>(engine_)->Shutdown();
  EXPECT_EQ(nullptr, module());
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    // Setting or opening gives -1, stopping gives -2000 as an idle slot would, a remote recording
    // gives -2020 as for an unknown speaker, and the I/O mode reads as 0.
    int32_t answer;
  } kCases[] = {
      {"codec", [&] { return voice_->SetAudioCodecType(0, 1); }, -1},
      {"mute", [&] { return voice_->SetMicrophoneMute(true); }, -1},
      {"option", [&] { return voice_->SetVoiceOption2(true); }, -1},
      {"test sound", [&] { return voice_->OpenAudioFileSource(wave_, 0, 1); },
       -1},
      {"stop record", [&] { return voice_->StopLocalVoiceFileRecord(); },
       -2000},
      {"remote record",
       [&] {
         return voice_->StartRemoteVoiceFileRecord("ann", wave_, 48000, 1);
       },
       -2020},
      {"io mode", [&] { return voice_->GetAudioIoMode(); }, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.answer, c.call()) << c.name;
  // The mute asked for in the table reached no module, so the getter falls back to false.
  EXPECT_FALSE(voice_->IsMicrophoneMuted());
}

}  // namespace
}  // namespace conf
