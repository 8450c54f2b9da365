/*
 * Runs the whole engine without audio devices: the tests push 10 ms frames into send channels,
 * carry the resulting packets to receive channels by hand and pull the mixed playout themselves.
 * Pushing runs the send path on the calling thread, so a frame's packets can be taken as soon as
 * Push returns. The fakes are handed to the engine by raw pointer, so a test deletes its channels,
 * and stops the monitor, before its fakes go out of scope.
 */
#include "core/jrtc/voice/voice_engine.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "base/lock.h"
#include "base/waitable_event.h"
#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// Keeps the packets a send channel hands out.
class EngineTestTransport : public VoiceTransport {
 public:
  int SendRtp(int,
              const uint8_t* packet,
              size_t size,
              const VoicePacketOptions&) override {
    base::AutoLock lock(lock_);
    // The bytes are copied because the send channel reuses its packet buffer for the next packet.
    packets_.emplace_back(packet, packet + size);
    return 0;
  }
  std::vector<std::vector<uint8_t>> Take() {
    base::AutoLock lock(lock_);
    return std::exchange(packets_, {});
  }

 private:
  base::Lock lock_;
  std::vector<std::vector<uint8_t>> packets_;
};

// A source the test pushes from.
class EngineTestSource : public AudioSourceInterface {
 public:
  void SetSink(AudioSinkInterface* sink) override { sink_ = sink; }
  void Push(const std::vector<int16_t>& pcm, int rate, size_t channels) {
    // A detached source has a null sink and drops what is pushed. Samples are interleaved, hence
    // the division by channels.
    if (sink_)
      sink_->OnData(pcm.data(), pcm.size() / channels, rate, channels, 0);
  }
  AudioSinkInterface* sink_ = nullptr;
};

// Keeps everything it hears, interleaved, with the last rate and channel count. It has no lock, so
// it suits tests that push and pull on one thread.
class EngineTestSink : public AudioSinkInterface {
 public:
  void OnData(const int16_t* data,
              size_t frames,
              int rate,
              size_t channels,
              uint32_t) override {
    samples_.insert(samples_.end(), data, data + frames * channels);
    rate_ = rate;
    channels_ = channels;
  }
  void OnClose() override { closed_ = true; }
  std::vector<int16_t> samples_;
  int rate_ = 0;
  size_t channels_ = 0;
  bool closed_ = false;
};

class EngineTestMixerSource : public AudioMixerSourceInterface {
 public:
  void GetAudioFrame(int16_t* data,
                     int* rate,
                     size_t* channels,
                     bool* muted) override {
    *rate = 16000;
    *channels = 1;
    *muted = muted_;
    if (!muted_) {
      // 160 samples at 16 kHz are 10 ms; position_ carries the phase on, so that joined frames
      // form one unbroken tone.
      const auto tone = test::MakeTone(500, -10, 16000, 1, 160, position_);
      std::memcpy(data, tone.data(), tone.size() * sizeof(int16_t));
      position_ += 160;
    }
  }
  int SampleRate() const override { return 16000; }
  bool muted_ = false;
  size_t position_ = 0;
};

class HalveFilter : public AudioFilterInterface {
 public:
  int Filter(int16_t* data, size_t frames, int, size_t channels) override {
    // Halving every sample lowers the level by about 6 dB, which the mixer-source test measures.
    for (size_t i = 0; i < frames * channels; ++i)
      data[i] = static_cast<int16_t>(data[i] / 2);
    ++calls_;
    return 0;
  }
  int calls_ = 0;
};

class VoiceEngineTest : public testing::Test {
 protected:
  std::unique_ptr<VoiceEngine> engine_ = VoiceEngine::Create({});
};

TEST_F(VoiceEngineTest, HandlesAndRefusals) {
  EngineTestTransport transport;
  int send = 0, receive = 0;
  ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
  ASSERT_EQ(0, engine_->CreateReceiveChannel(&receive));
  EXPECT_GT(send, 0);
  EXPECT_NE(send, receive);
  EXPECT_EQ(-1, engine_->CreateSendChannel(nullptr, &transport));
  EXPECT_EQ(-1, engine_->CreateMixerSourceChannel(&receive, nullptr));
  // A bare version 2 header in a full 12 bytes: the first two deliveries are refused for their
  // channel, the third for its length of 3.
  const uint8_t packet[12] = {0x80};
  EXPECT_EQ(-1, engine_->DeliverPacket(send, packet, 12)) << "send channel";
  EXPECT_EQ(-1, engine_->DeliverPacket(777, packet, 12));
  EXPECT_EQ(-1, engine_->DeliverPacket(receive, packet, 3));
  EXPECT_EQ(-1, engine_->SetChannelVolume(send, 1.0f));
  EXPECT_EQ(-1, engine_->DeleteSendChannel(receive));
  EXPECT_EQ(-1, engine_->DeleteReceiveChannel(send));
  EXPECT_EQ(0, engine_->DeleteSendChannel(send));
  EXPECT_EQ(-1, engine_->DeleteSendChannel(send));
  EXPECT_EQ(-1, engine_->SetSendInput(send, true, nullptr));
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(receive));
  // Room for 10 ms of stereo at 48 kHz, 480 frames of two samples; with no channels left, the pull
  // mixes nothing and returns 0.
  int16_t out[960];
  EXPECT_EQ(0, engine_->PullPlayout(out, 2));
}

TEST_F(VoiceEngineTest, CodecInterface) {
  AudioCodecInterface* codecs = engine_->GetCodecInterface();
  ASSERT_EQ(8, codecs->NumOfCodecs());
  CodecInst inst;
  ASSERT_EQ(0, codecs->GetCodec(0, &inst));
  EXPECT_EQ("opus", CodecInstName(inst));
  EXPECT_EQ(-1, codecs->GetCodec(8, &inst));
  // The order matters: speex at 40 ms is the last accepted call, and the refused one after it must
  // leave that choice standing for GetSendCodec below. Opus shows that the packet time is checked
  // as well as the name.
  struct Case {
    const char* name;
    int packet_ms;
    int result;
  } kCases[] = {
      {IsacCodecName(), 30, -1}, {IlbcCodecName(), 30, -1},
      {CnCodecName(), 20, -1},   {DtmfCodecName(), 20, -1},
      {"opus", 30, -1},          {"opus", 60, 0},
      {"PCMU", 20, 0},           {"speex", 40, 0},
      {"nonsense", 20, -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.result, codecs->SetSendCodec(c.name, c.packet_ms)) << c.name;
  ASSERT_EQ(0, codecs->GetSendCodec(&inst));
  EXPECT_EQ("speex", CodecInstName(inst));
  EXPECT_EQ(40, inst.frame_ms);
  inst.frame_ms = 10;
  EXPECT_EQ(-1, codecs->SetSendCodec(&inst));
  // Starts as true so that the false read below must have been written by the call.
  bool on = true;
  EXPECT_EQ(0, codecs->GetVadStatus(&on));
  EXPECT_FALSE(on);
  EXPECT_EQ(0, codecs->SetVadStatus(true));
  EXPECT_EQ(0, codecs->SetCnStatus(true));
  EXPECT_EQ(0, codecs->GetVadStatus(&on));
  EXPECT_TRUE(on);
  EXPECT_EQ(0, codecs->GetCnStatus(&on));
  EXPECT_TRUE(on);

  AudioProcessingInterface* processing = engine_->GetProcessingInterface();
  ASSERT_NE(nullptr, processing);
  EXPECT_FALSE(processing->IsEchoControlEnabled());
  EXPECT_EQ(0, processing->EnableEchoControl(true));
  EXPECT_EQ(0, processing->EnableNoiseSuppression(true));
  EXPECT_EQ(0, processing->EnableAutomaticGainControl(true));
  EXPECT_EQ(0, processing->EnableHighPassFilter(true));
  EXPECT_TRUE(processing->IsEchoControlEnabled());
  EXPECT_TRUE(processing->IsNoiseSuppressionEnabled());
  EXPECT_TRUE(processing->IsAutomaticGainControlEnabled());
  EXPECT_TRUE(processing->IsHighPassFilterEnabled());
}

// A pushed tone goes out as packets; 5% are lost; the rest reach a receive
// channel, whose playout keeps the tone's frequency and level.
TEST_F(VoiceEngineTest, PushedToneThroughSendAndReceiveChannels) {
  struct Case {
    const char* codec;
    int packet_ms;
    double loss;
  } kCases[] = {{"opus", 20, 0.05},
                {"opus", 60, 0.05},
                {"G722", 20, 0.0},
                {"L16", 10, 0.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.codec);
    ASSERT_EQ(0,
              engine_->GetCodecInterface()->SetSendCodec(c.codec, c.packet_ms));
    EngineTestTransport transport;
    EngineTestSource source;
    EngineTestSink sent, played;
    int send = 0, receive = 0;
    ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
    ASSERT_EQ(0, engine_->CreateReceiveChannel(&receive));
    ASSERT_EQ(0, engine_->SetSendInput(send, true, &source));
    ASSERT_NE(nullptr, source.sink_);
    ASSERT_EQ(0, engine_->AddChannelSink(send, &sent));
    ASSERT_EQ(0, engine_->AddChannelSink(receive, &played));

    // A fixed seed makes the losses repeat from run to run.
    std::mt19937 random(3);
    std::bernoulli_distribution lose(c.loss);
    std::vector<int16_t> out(960), all;
    for (int i = 0; i < 300; ++i) {  // 3 s of 10 ms frames
      source.Push(test::MakeTone(1000, -20, 32000, 1, 320, i * 320u), 32000, 1);
      for (const auto& packet : transport.Take()) {
        if (!lose(random)) {
          EXPECT_EQ(
              0, engine_->DeliverPacket(receive, packet.data(), packet.size()));
        }
      }
      // The first 51 rounds, about half a second, are left out so that start-up silence does not
      // lower the measured level; a pull that returns 0 had nothing to mix.
      if (engine_->PullPlayout(out.data(), 2) > 0 && i > 50)
        all.insert(all.end(), out.begin(), out.end());
    }
    // The sink hears the pushed rate, not the codec's, because frames reach it before conversion:
    // 300 pushes of 320 samples make 96000.
    EXPECT_EQ(32000, sent.rate_);
    EXPECT_EQ(300u * 320, sent.samples_.size());
    EXPECT_FALSE(played.samples_.empty());
    ASSERT_GT(all.size(), 48000u);
    EXPECT_NEAR(-20.0, test::LevelDbfs(all, 2), 1.0);
    EXPECT_NEAR(1000.0, test::ToneFrequency(all, 2, 48000), 10.0);
    EXPECT_EQ(0, engine_->DeleteSendChannel(send));
    // Deleting the channel shuts it down, which closes its sinks and sets the source's sink to
    // null.
    EXPECT_TRUE(sent.closed_);
    EXPECT_EQ(nullptr, source.sink_) << "the source was let go";
    EXPECT_EQ(0, engine_->DeleteReceiveChannel(receive));
  }
}

TEST_F(VoiceEngineTest, VoiceActivityDetectionAndComfortNoise) {
  ASSERT_EQ(0, engine_->GetCodecInterface()->SetSendCodec("PCMU", 20));
  ASSERT_EQ(0, engine_->GetCodecInterface()->SetVadStatus(true));
  EngineTestTransport transport;
  EngineTestSource source;
  int send = 0;
  ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
  ASSERT_EQ(0, engine_->SetSendInput(send, true, &source));
  // A constant 3 lies about 81 dB below full scale, quieter than the 55 dB voice threshold; 80
  // samples at 8 kHz are 10 ms, so two pushes fill a PCMU frame.
  const std::vector<int16_t> silence(80, 3);
  for (int i = 0; i < 100; ++i)
    source.Push(silence, 8000, 1);
  EXPECT_TRUE(transport.Take().empty()) << "silence is not sent";
  ASSERT_EQ(0, engine_->GetCodecInterface()->SetCnStatus(true));
  for (int i = 0; i < 100; ++i)  // 1 s: 50 frames of 20 ms
    source.Push(silence, 8000, 1);
  const auto cn = transport.Take();
  // The first loop already counted 50 silent frames, so this one covers counts 50 to 99 and an
  // update goes out at 50, 60, 70, 80 and 90.
  ASSERT_EQ(5u, cn.size()) << "one noise update every 10 frames";
  EXPECT_EQ(13, cn[0][1] & 0x7f);
  for (int i = 0; i < 4; ++i)
    source.Push(test::MakeTone(400, -10, 8000, 1, 80, i * 80u), 8000, 1);
  const auto speech = transport.Take();
  ASSERT_EQ(2u, speech.size());
  // The top bit is the marker and the low seven bits are payload type 0. The silence before the
  // first packet sets its marker; the second follows directly and has none.
  EXPECT_EQ(0x80, speech[0][1]) << "PCMU, marker: a talk spurt starts";
  EXPECT_EQ(0x00, speech[1][1]);
  EXPECT_EQ(0, engine_->DeleteSendChannel(send));
}

// Where the audio waits: no devices tell nothing; every receive channel
// (not a mixer-source one) tells its jitter buffer, whose depth grows with
// what it holds.
TEST_F(VoiceEngineTest, DelaysTellTheDevicesAndEveryJitterBuffer) {
  VoiceEngine::Delays delays = engine_->GetDelays();
  EXPECT_EQ(-1, delays.capture_ms);
  EXPECT_EQ(-1, delays.playout_ms);
  EXPECT_TRUE(delays.receive.empty());
  EngineTestMixerSource source;
  int first = 0, second = 0, mixed = 0;
  ASSERT_EQ(0, engine_->CreateReceiveChannel(&first));
  ASSERT_EQ(0, engine_->CreateReceiveChannel(&second));
  ASSERT_EQ(0, engine_->CreateMixerSourceChannel(&mixed, &source));
  // Three 20 ms G.711 packets on the second channel.
  for (uint16_t i = 0; i < 3; ++i) {
    uint8_t packet[12 + 160];
    // 0xff is silence in mu-law; the header bytes are written over it below.
    std::memset(packet, 0xff, sizeof(packet));
    packet[0] = 0x80;
    packet[1] = 0;  // PCMU
    packet[2] = 0;
    packet[3] = static_cast<uint8_t>(i);
    const uint32_t timestamp = 160u * i;
    for (int b = 0; b < 4; ++b)
      packet[4 + b] = static_cast<uint8_t>(timestamp >> (24 - 8 * b));
    std::memset(packet + 8, 0, 4);
    ASSERT_EQ(0, engine_->DeliverPacket(second, packet, sizeof(packet)));
  }
  delays = engine_->GetDelays();
  ASSERT_EQ(2u, delays.receive.size());
  for (const VoiceEngine::Delays::Receive& receive : delays.receive) {
    SCOPED_TRACE(receive.channel);
    EXPECT_TRUE(receive.channel == first || receive.channel == second);
    EXPECT_EQ(60, receive.start_up_ms);
    // Three packets carry 60 ms of audio, but 40 ms are reported, which matches the 320 ticks
    // between the first and last timestamps at 8 kHz. The channel that got no packets holds 0.
    EXPECT_EQ(receive.channel == second ? 40 : 0, receive.held_ms);
  }
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(first));
  delays = engine_->GetDelays();
  ASSERT_EQ(1u, delays.receive.size());
  EXPECT_EQ(second, delays.receive[0].channel);
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(second));
  EXPECT_EQ(0, engine_->DeleteReceiveChannel(mixed));
}

TEST_F(VoiceEngineTest, MixerSourceChannelVolumeFilterAndSinks) {
  EngineTestMixerSource source;
  HalveFilter filter;
  EngineTestSink sink;
  int channel = 0;
  ASSERT_EQ(0, engine_->CreateMixerSourceChannel(&channel, &source));
  ASSERT_EQ(0, engine_->AddChannelSink(channel, &sink));
  std::vector<int16_t> out(480), all;
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(1, engine_->PullPlayout(out.data(), 1));
    if (i >= 10)
      all.insert(all.end(), out.begin(), out.end());
  }
  EXPECT_NEAR(-10.0, test::LevelDbfs(all, 1), 0.5);
  EXPECT_NEAR(500.0, test::ToneFrequency(all, 1, 48000), 5.0);
  // The sink gets the source's own 16 kHz, not the 48 kHz of the playout.
  EXPECT_EQ(16000, sink.rate_);

  ASSERT_EQ(0, engine_->SetChannelFilter(channel, &filter));
  all.clear();
  for (int i = 0; i < 20; ++i) {
    engine_->PullPlayout(out.data(), 1);
    // The first five pulls are left out so that any sound from before the filter was set does not
    // count.
    if (i >= 5)
      all.insert(all.end(), out.begin(), out.end());
  }
  EXPECT_NEAR(-16.0, test::LevelDbfs(all, 1), 0.5);
  EXPECT_EQ(20, filter.calls_);

  ASSERT_EQ(0, engine_->SetChannelVolume(channel, 0.0f));
  // Of these two pulls just the second is checked: the first may still hold the end of the louder
  // sound.
  engine_->PullPlayout(out.data(), 1);
  engine_->PullPlayout(out.data(), 1);
  EXPECT_EQ(std::vector<int16_t>(480, 0), out);

  source.muted_ = true;
  EXPECT_EQ(0, engine_->PullPlayout(out.data(), 1));
  ASSERT_EQ(0, engine_->DeleteReceiveChannel(channel));
  EXPECT_TRUE(sink.closed_);
}

// Waits for a positive level of one channel. Reports may come on another thread while the test
// pushes, so the results are kept under lock_ and got_ tells the test when to stop.
class EngineTestLevels : public AudioMonitor::Observer {
 public:
  void OnAudioLevels(const AudioLevelReport& report) override {
    base::AutoLock lock(lock_);
    for (int i = 0; i < report.num_levels; ++i) {
      if (report.levels[i].channel == channel_ && report.levels[i].level > 0) {
        level_ = report.levels[i].level;
        got_.Signal();
      }
    }
    local_ = report.local_level;
  }
  int channel_ = 0;
  base::Lock lock_;
  uint32_t level_ = 0;
  uint32_t local_ = 0;
  base::WaitableEvent got_;
};

TEST_F(VoiceEngineTest, LevelMonitorTracksATone) {
  EngineTestTransport transport;
  EngineTestSource source;
  int send = 0;
  ASSERT_EQ(0, engine_->CreateSendChannel(&send, &transport));
  ASSERT_EQ(0, engine_->SetSendInput(send, true, &source));
  EngineTestLevels levels;
  // Set before Start, while no report can be reading it.
  levels.channel_ = send;
  AudioMonitor* monitor = engine_->GetMonitorInterface();
  EXPECT_EQ(-1, monitor->Stop());
  // An interval of 5 is refused and 20 accepted; the refused Start leaves the monitor free to
  // start, while a second one during a run fails.
  EXPECT_EQ(-1, monitor->Start(5, &levels));
  ASSERT_EQ(0, monitor->Start(20, &levels));
  EXPECT_EQ(-1, monitor->Start(20, &levels));
  // Push until a report with the tone's level has come.
  for (int i = 0; i < 3000 && !levels.got_.IsSignaled(); ++i) {
    // Each push gives the level meter a new peak before any encoding, so the level is there
    // whether or not a packet goes out; 3000 rounds bound the wait.
    source.Push(test::MakeTone(1000, -20, 48000, 1, 480, i * 480u), 48000, 1);
    levels.got_.TimedWait(base::TimeDelta::FromMilliseconds(2));
  }
  EXPECT_EQ(0, monitor->Stop());
  EXPECT_EQ(0, engine_->DeleteSendChannel(send));
  base::AutoLock lock(levels.lock_);
  ASSERT_GT(levels.level_, 0u);
  // The level is a linear peak: 3277 would give 20 * log10(0.1), which is -20.
  EXPECT_NEAR(-20.0, 20 * std::log10(levels.level_ / 32767.0), 1.0);
}

}  // namespace
}  // namespace jrtc
