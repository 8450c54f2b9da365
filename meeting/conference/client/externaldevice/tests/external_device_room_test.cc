// A net-render box's microphone in a conference on the loopback servers:
// the box's raw sound, sent over the audio connection or as raw datagrams,
// joins Ann's voice and is heard by Bob as the box's tone.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/timer.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "core/jbase/memory_stream.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/vv/voice/tests/support/voice_decoding.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"
#include "meeting/conference/client/voice/tests/support/voice_room_test_base.h"

namespace conf {
namespace {

constexpr double kBoxHz = 880;
constexpr double kQuietHz = 1000;
constexpr int kBoxRate = 16000;
constexpr uint8_t kRoomModuleService = 50;
constexpr uint8_t kRoomHostService = 51;

// The conference as the module sees it: its microphones join Ann's voice.
class AnnsVoice : public test::FakeConferenceMedia {
 public:
  explicit AnnsVoice(VoiceModuleImpl* voice) : voice_(voice) {}
  void AddMicrophone(vv::ExternalAudioDeviceInterface* microphone) override {
    voice_->AddExternalAudioDevice(microphone);
  }
  void RemoveMicrophone(vv::ExternalAudioDeviceInterface* microphone) override {
    voice_->RemoveExternalAudioDevice(microphone);
  }

 private:
  VoiceModuleImpl* const voice_;
};

class ExternalDeviceRoomTest : public VoiceRoomTestBase,
                               public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    VoiceRoomTestBase::SetUp();
    ann_library_ = std::make_unique<vv::test::VoiceTestEngine>();
    bob_library_ = std::make_unique<vv::test::VoiceTestEngine>();
    ann_ = JoinVoice("ann", "bob", ann_library_.get());
    bob_ = JoinVoice("bob", "ann", bob_library_.get());
    ASSERT_TRUE(ann_ && bob_);
    // The host grants Ann the speech; both hear of the speaker.
    QConfVoiceSpeaker speaker;
    speaker.Mutable()->set_account("ann");
    speaker.Mutable()->set_stream_id(101);
    ann_->OnSpeakStateChanged("ann", kAttendeeSpeakingFlag);
    for (VoiceModuleProbe* each : {ann_, bob_})
      each->OnVoiceSpeakerAdded("ann", speaker);
    ASSERT_TRUE(ann_->WaitFor([&] { return ann_->IsLocalVoiceActive(); }));

    media_ = std::make_unique<AnnsVoice>(ann_);
    engine_ = std::make_unique<IoESharedData>();
    aio::EngineOptions options = aio::test::NativeOnlyOptions();
    options.rudp_drives = 1;
    options.rudp_table_size = 256;
    ASSERT_TRUE(engine_->Initialize(options));
    ASSERT_TRUE(ui_.Start());
    module_ = std::make_unique<ExternalDeviceModule>(
        nullptr, ui_.task_runner(), aio::ServiceClock::GetDefault(),
        base::BindRepeating(&MachineDiscoveryInterfaces), media_.get());
    module_->SetOwnAccount("ann");
    ASSERT_TRUE(engine_->RegisterHandler(&host_, kRoomHostService, true, 64));
    ASSERT_TRUE(
        engine_->RegisterHandler(module_.get(), kRoomModuleService, true, 64));
    registered_ = true;
  }
  void TearDown() override {
    if (registered_) {
      engine_->DeRegisterHandler(kRoomModuleService);
      engine_->DeRegisterHandler(kRoomHostService);
    }
    if (engine_)
      engine_->Uninitialize();
    ui_.Stop();
    // The microphone leaves Ann's voice before the room goes.
    module_.reset();
    VoiceRoomTestBase::TearDown();
  }
  void ReleaseLibraries() override {
    ann_library_.reset();
    bob_library_.reset();
  }

  // 10 ms of the box's tone from `frame` on, as the datagram or the 134.
  std::string BoxSound(size_t frame) {
    const std::vector<int16_t> tone =
        jrtc::test::MakeTone(kBoxHz, -20, kBoxRate, 1, kBoxRate / 100, frame);
    std::string pcm(tone.size() * 2, '\0');
    memcpy(pcm.data(), tone.data(), pcm.size());
    if (GetParam())
      return std::string(5, '\0') + pcm;
    base::MemoryStream name;
    name.WriteString("box mic");
    return std::string(reinterpret_cast<const char*>(name.buffer()),
                       name.size()) +
           pcm;
  }

  // Every 10 ms Ann's microphone gives near silence and both play out;
  // once the box was told that the conference captures, it sends its
  // sound every 10 ms too. Until Bob hears the box's tone (looked for
  // twice a second after a second), at most 30 s.
  bool Captured() {
    return GetParam()
               ? !host_.AudioDatagrams().empty()
               : !host_.Messages(netrender::kAudioCaptureStarted).empty();
  }
  bool BobHearsTheBox() {
    std::vector<int16_t> heard;
    size_t frame = 0;
    int tick = 0;
    bool held = false;
    base::RunLoop run_loop;
    base::RepeatingTimer timer;
    timer.Start(
        FROM_HERE, base::TimeDelta::FromMilliseconds(10),
        base::BindRepeating(
            [](ExternalDeviceRoomTest* test, std::vector<int16_t>* heard,
               size_t* frame, int* tick, bool* held,
               base::RepeatingClosure quit) {
              test->ann_library_->PushMicrophoneTone(kQuietHz, -90);
              if (test->captured_ || test->Captured()) {
                // What Bob heard before is left out.
                if (!test->captured_)
                  heard->clear();
                test->captured_ = true;
                const std::string sound = test->BoxSound(*frame);
                *frame += kBoxRate / 100;
                if (GetParam())
                  test->host_.SendAudioDatagram(sound);
                else
                  test->host_.SendOnAudioConnection(netrender::kAudioSourceData,
                                                    sound);
              }
              test->ann_library_->PullPlayout();
              const std::vector<int16_t> pcm =
                  test->bob_library_->PullPlayout();
              for (size_t f = 0; f < pcm.size() / 2; ++f)
                heard->push_back(pcm[2 * f]);
              ++*tick;
              if (*tick % 50 == 0 && test->captured_ && heard->size() > 48000) {
                const std::vector<int16_t> after(heard->begin() + 48000,
                                                 heard->end());
                *held = vv::test::ToneStandsOut(after, kBoxHz, kQuietHz);
              }
              if (*held || *tick == 3000)
                quit.Run();
            },
            this, &heard, &frame, &tick, &held, run_loop.QuitClosure()));
    run_loop.Run();
    timer.Stop();
    return held;
  }

  std::unique_ptr<vv::test::VoiceTestEngine> ann_library_;
  std::unique_ptr<vv::test::VoiceTestEngine> bob_library_;
  VoiceModuleProbe* ann_ = nullptr;
  VoiceModuleProbe* bob_ = nullptr;
  std::unique_ptr<AnnsVoice> media_;
  std::unique_ptr<IoESharedData> engine_;
  base::Thread ui_{"ui"};
  test::NetRenderTestHost host_;
  std::unique_ptr<ExternalDeviceModule> module_;
  bool registered_ = false;
  bool captured_ = false;
};

TEST_P(ExternalDeviceRoomTest, TheBoxsMicrophoneIsHeardInTheRoom) {
  const bool datagrams = GetParam();
  ASSERT_TRUE(datagrams
                  ? host_.OpenWithDatagramAudio(net::IPAddress::IPv4Localhost())
                  : host_.Open(net::IPAddress::IPv4Localhost(), 0));
  ExternalDeviceInfo info;
  info.kind = kExternalAudioSource;
  info.format = kExternalRawFormat;
  info.name = "box mic";
  info.sample_rate = kBoxRate;
  info.channels = 1;
  info.address = "127.0.0.1";
  info.port = host_.video_port();
  ASSERT_EQ(0xD001, module_->AddPeerDevice(info, 0, false, datagrams));
  vv::ExternalAudioDeviceInterface* mic =
      module_->GetMicrophoneForTesting(0xD001);
  ASSERT_NE(nullptr, mic);
  EXPECT_TRUE(ann_->GetExternalDeviceState(mic).sending);
  // Once Ann's sender takes the microphone into its mix, the box hears so
  // (132, or the control datagram) and its sound goes into the room.
  EXPECT_TRUE(BobHearsTheBox());
  if (datagrams) {
    ASSERT_FALSE(host_.AudioDatagrams().empty());
    EXPECT_EQ(std::string("\x01\x01", 2), host_.AudioDatagrams()[0].bytes);
  } else {
    EXPECT_FALSE(host_.Messages(netrender::kAudioCaptureStarted).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(OverTheAudioConnectionAndAsDatagrams,
                         ExternalDeviceRoomTest,
                         testing::Bool());

}  // namespace
}  // namespace conf
