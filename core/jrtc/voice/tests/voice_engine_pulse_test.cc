// The voice engine on the sound server's devices: the private PulseAudio
// server of scripts/pulse-test-server.sh. Tests that play and capture load
// sinks of their own (a sink and a source that hears it).

#include <unistd.h>
#include <cmath>
#include <cstring>

#include <random>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/waitable_event.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/voice_engine.h"
#include "gtest/gtest.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_thread_impl.h"
#include "media/audio/tests/support/pulse_test_server.h"

namespace jrtc {
namespace {

// Plays a tone into a sink through the kit, as a person speaking would.
class PulseTalker : public media::AudioOutputStream::AudioSourceCallback {
 public:
  int OnMoreData(base::TimeDelta,
                 base::TimeTicks,
                 int,
                 media::AudioBus* dest) override {
    const auto tone = test::MakeTone(
        1000, -20, 48000, 1, static_cast<size_t>(dest->frames()), position_);
    position_ += static_cast<size_t>(dest->frames());
    for (int c = 0; c < dest->channels(); ++c) {
      for (int f = 0; f < dest->frames(); ++f)
        dest->channel(c)[f] = tone[f] / 32767.0f;
    }
    return dest->frames();
  }
  void OnError() override {}

 private:
  size_t position_ = 0;
};

// Sends every packet straight to a receive channel, losing some, and
// plays out as much as each packet lasts: playout keeps the microphone's
// clock exactly, however loaded the machine is.
class LossyLoopTransport : public VoiceTransport {
 public:
  LossyLoopTransport(VoiceEngine* engine, int channel, double loss)
      : engine_(engine), channel_(channel), lose_(loss) {}
  int SendRtp(int,
              const uint8_t* packet,
              size_t size,
              const VoicePacketOptions&) override {
    base::AutoLock lock(lock_);
    ++sent_;
    if (!lose_(random_))
      engine_->DeliverPacket(channel_, packet, size);
    for (int i = 0; i < kPacketMs / 10; ++i)
      engine_->PullPlayout(playout_, 2);
    return 0;
  }
  static constexpr int kPacketMs = 20;
  int sent() {
    base::AutoLock lock(lock_);
    return sent_;
  }

 private:
  VoiceEngine* const engine_;
  const int channel_;
  base::Lock lock_;
  std::mt19937 random_{11};
  std::bernoulli_distribution lose_;
  int sent_ = 0;
  int16_t playout_[960];
};

class NullTransport : public VoiceTransport {
 public:
  int SendRtp(int, const uint8_t*, size_t, const VoicePacketOptions&) override {
    return 0;
  }
};

// Collects mono (channel 0) audio until it has |wanted| samples after the
// first |skip|.
class CollectingSink : public AudioSinkInterface {
 public:
  CollectingSink(size_t skip, size_t wanted) : skip_(skip), wanted_(wanted) {}
  void OnData(const int16_t* data,
              size_t frames,
              int rate,
              size_t channels,
              uint32_t) override {
    base::AutoLock lock(lock_);
    rate_ = rate;
    for (size_t f = 0; f < frames; ++f) {
      if (seen_++ >= skip_ && samples_.size() < wanted_)
        samples_.push_back(data[f * channels]);
    }
    if (samples_.size() >= wanted_)
      done_.Signal();
  }
  std::vector<int16_t> samples() {
    base::AutoLock lock(lock_);
    return samples_;
  }
  int rate() {
    base::AutoLock lock(lock_);
    return rate_;
  }
  base::WaitableEvent done_;

 private:
  const size_t skip_, wanted_;
  base::Lock lock_;
  size_t seen_ = 0;
  int rate_ = 0;
  std::vector<int16_t> samples_;
};

// White noise at about -20 dBFS for the speakers.
class NoiseSource : public AudioMixerSourceInterface {
 public:
  void GetAudioFrame(int16_t* data,
                     int* rate,
                     size_t* channels,
                     bool* muted) override {
    *rate = 48000;
    *channels = 1;
    *muted = false;
    std::uniform_int_distribution<int> noise(-5676, 5676);
    for (int i = 0; i < 480; ++i)
      data[i] = static_cast<int16_t>(noise(random_));
  }
  int SampleRate() const override { return 48000; }

 private:
  std::mt19937 random_{5};
};

class VoiceEnginePulseTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!media::test::HavePulseTestServer())
      GTEST_SKIP() << media::test::kNoPulseServerMessage;
    manager_ = media::AudioManager::Create(
        std::make_unique<media::AudioThreadImpl>(), nullptr);
    ASSERT_NE(nullptr, manager_);
    VoiceEngine::Options options;
    options.audio_manager = manager_.get();
    engine_ = VoiceEngine::Create(options);
  }
  void TearDown() override { engine_.reset(); }

  int FindDevice(bool playout, const std::string& id) {
    AudioDeviceInterface* devices = engine_->GetDeviceInterface();
    const int count =
        playout ? devices->PlayoutDevices() : devices->RecordingDevices();
    for (int i = 0; i < count; ++i) {
      AudioDeviceNameRecord record;
      const int result =
          playout
              ? devices->PlayoutDeviceName(static_cast<uint16_t>(i), &record)
              : devices->RecordingDeviceName(static_cast<uint16_t>(i), &record);
      if (result == 0 && id == record.id)
        return i;
    }
    return -1;
  }

  // A sink of this test alone and a source that hears it, so that tests
  // running at the same time do not hear each other.
  std::string PrivateSink(const std::string& stem) {
    const std::string sink = stem + "_" + std::to_string(getpid());
    EXPECT_GE(loader_.Load("module-null-sink", "sink_name=" + sink), 0);
    EXPECT_GE(
        loader_.Load("module-remap-source",
                     "source_name=" + sink + "_in master=" + sink + ".monitor"),
        0);
    return sink;
  }

  base::MessageLoop loop_;
  media::test::PulseModuleLoader loader_;
  std::unique_ptr<media::AudioManager> manager_;
  std::unique_ptr<VoiceEngine> engine_;
};

TEST_F(VoiceEnginePulseTest, DeviceListsFollowPluggedDevices) {
  AudioDeviceInterface* devices = engine_->GetDeviceInterface();
  const int playout = devices->PlayoutDevices();
  const int recording = devices->RecordingDevices();
  EXPECT_GE(FindDevice(true, media::test::kTestSpeakerSink), 0);
  EXPECT_GE(FindDevice(false, media::test::kTestMicrophoneSource), 0);
  AudioDeviceNameRecord record;
  ASSERT_EQ(0, devices->RecordingDeviceName(kDefaultDeviceIndex, &record));
  EXPECT_STREQ(media::test::kTestMicrophoneSource, record.id);
  EXPECT_EQ(
      -1, devices->PlayoutDeviceName(static_cast<uint16_t>(playout), &record));

  media::test::PulseModuleLoader loader;
  const int64_t sink = loader.Load("module-null-sink", "sink_name=brv_plug");
  const int64_t source =
      loader.Load("module-null-source", "source_name=brv_plug_in");
  ASSERT_GE(sink, 0);
  ASSERT_GE(source, 0);
  // Other tests may plug devices of their own meanwhile: counts only grow
  // by at least ours, and ours are listed by id.
  EXPECT_GE(devices->PlayoutDevices(), playout + 1);
  EXPECT_GE(devices->RecordingDevices(), recording + 1);
  EXPECT_EQ(-1, FindDevice(false, "brv_plug.monitor")) << "monitors are not";
  EXPECT_GE(FindDevice(true, "brv_plug"), 0);
  EXPECT_GE(FindDevice(false, "brv_plug_in"), 0);
  ASSERT_TRUE(loader.Unload(sink));
  ASSERT_TRUE(loader.Unload(source));
  EXPECT_EQ(-1, FindDevice(true, "brv_plug"));
  EXPECT_EQ(-1, FindDevice(false, "brv_plug_in"));

  uint32_t volume = 0;
  ASSERT_EQ(0, devices->MaxSpeakerVolume(&volume));
  EXPECT_EQ(kMaxDeviceVolume, volume);
  EXPECT_EQ(0, devices->SetSpeakerVolume(127));
  EXPECT_EQ(0, devices->SpeakerVolume(&volume));
  EXPECT_EQ(127u, volume);
  EXPECT_EQ(-1, devices->SetSpeakerVolume(256));
  EXPECT_EQ(-1, devices->SetPlayoutDevice(0x7000));
  EXPECT_EQ(0, devices->SetPlayoutDeviceByKind(kDefaultDeviceKind));
  EXPECT_EQ(-1, devices->SetPlayoutDeviceByKind(3));
}

// A 1 kHz tone played into the microphone comes out of capture, encoding,
// packets with 5% lost, the jitter buffer and decoding with its frequency
// and level.
TEST_F(VoiceEnginePulseTest, MicrophoneToneThroughTheWholePath) {
  const std::string mic = PrivateSink("brv_path_mic");
  AudioDeviceInterface* devices = engine_->GetDeviceInterface();
  ASSERT_EQ(0, devices->SetRecordingDevice(
                   static_cast<uint16_t>(FindDevice(false, mic + "_in"))));
  ASSERT_EQ(0, engine_->GetCodecInterface()->SetSendCodec(
                   "opus", LossyLoopTransport::kPacketMs));
  // Large buffers: the talker must not run dry on a loaded machine (the
  // server would skip what comes late, and the tone would jump).
  auto talker_stream = manager_->MakeAudioOutputStream(
      media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                             media::CHANNEL_LAYOUT_MONO, 48000, 9600),
      mic);
  ASSERT_TRUE(talker_stream && talker_stream->Open());
  PulseTalker talker;
  talker_stream->Start(&talker);

  int receive = 0, send = 0;
  ASSERT_EQ(0, engine_->CreateReceiveChannel(&receive));
  LossyLoopTransport transport(engine_.get(), receive, 0.05);
  ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
  ASSERT_EQ(0, engine_->SetSendInput(send, true, nullptr));
  CollectingSink played(48000, 96000);  // skip 1 s, keep 2 s
  ASSERT_EQ(0, engine_->AddChannelSink(receive, &played));
  ASSERT_EQ(0, engine_->SetAudioDeviceActive(true));
  ASSERT_EQ(0, engine_->SetPlayoutActive(false));  // the transport plays
  ASSERT_TRUE(played.done_.TimedWait(base::TimeDelta::FromSeconds(30)));
  EXPECT_EQ(0, engine_->SetAudioDeviceActive(false));
  talker_stream->Stop();
  talker_stream->Close();

  EXPECT_GT(transport.sent(), 100);
  const std::vector<int16_t> samples = played.samples();
  EXPECT_EQ(48000, played.rate());
  // Medians over 100 ms: a loaded machine may glitch the odd stretch of the
  // talker or the capture, which is not what this measures.
  EXPECT_NEAR(-20.0, test::MedianLevelDbfs(samples, 1, 4800), 1.0);
  EXPECT_NEAR(1000.0, test::MedianToneFrequency(samples, 1, 48000, 4800), 10.0);
  EXPECT_EQ(0, engine_->DeleteSendChannel(send));
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(receive));
}

// What the engine plays reaches its own microphone (a private sink whose
// monitor is the microphone); echo control takes most of it out again.
TEST_F(VoiceEnginePulseTest, EchoControlReducesPlaybackInTheCapture) {
  const std::string room = PrivateSink("brv_echo");
  const int speakers = FindDevice(true, room);
  const int microphone = FindDevice(false, room + "_in");
  ASSERT_GE(speakers, 0);
  ASSERT_GE(microphone, 0);
  AudioDeviceInterface* devices = engine_->GetDeviceInterface();
  ASSERT_EQ(0, devices->SetPlayoutDevice(static_cast<uint16_t>(speakers)));
  ASSERT_EQ(0, devices->SetRecordingDevice(static_cast<uint16_t>(microphone)));
  NoiseSource noise;
  int playing = 0, send = 0;
  ASSERT_EQ(0, engine_->CreateMixerSourceChannel(&playing, &noise));
  NullTransport transport;
  ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
  ASSERT_EQ(0, engine_->SetSendInput(send, true, nullptr));

  // Counted in captured samples at 48 kHz.
  auto captured_level = [&](size_t skip, size_t keep) {
    CollectingSink captured(skip, keep);
    EXPECT_EQ(0, engine_->AddChannelSink(send, &captured));
    EXPECT_TRUE(captured.done_.TimedWait(base::TimeDelta::FromSeconds(60)));
    EXPECT_EQ(0, engine_->RemoveChannelSink(send, &captured));
    return test::LevelDbfs(captured.samples(), 1);
  };
  constexpr size_t kSecond = 48000;
  ASSERT_EQ(0, engine_->SetAudioDeviceActive(true));
  // The capture runs before the playback reaches it: the playback stream
  // fills the server's buffer first, which a busy machine stretches. The
  // measure starts once a tenth of a second of capture holds it (within a
  // minute of captured sound).
  bool heard = false;
  for (int i = 0; i < 600 && !heard; ++i)
    heard = captured_level(0, kSecond / 10) > -30.0;
  ASSERT_TRUE(heard) << "the playback never reached the capture";
  const double without = captured_level(0, kSecond);
  ASSERT_EQ(0, engine_->GetProcessingInterface()->EnableEchoControl(true));
  const double with = captured_level(5 * kSecond, kSecond);
  EXPECT_EQ(0, engine_->SetAudioDeviceActive(false));
  EXPECT_GT(without, -30.0) << "the playback is heard";
  EXPECT_LT(with, without - 10.0);
  EXPECT_EQ(0, engine_->DeleteSendChannel(send));
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(playing));
}

}  // namespace
}  // namespace jrtc
