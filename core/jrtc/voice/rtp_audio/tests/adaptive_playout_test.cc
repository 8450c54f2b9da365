// The jitter buffer's adaptive delay against synthetic arrival patterns on
// a test clock: a sender speaking 20 ms packets (alone or in bursts of
// several, as aggregated voice arrives), a network with delay, jitter and
// loss, and a playout taking 10 ms every 10 ms. The latency watched is the
// sender's audio time less the audio time played: what a listener waits.
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/jrtc/voice/codecs/audio_codec_list.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/rtp_audio/audio_jitter_buffer.h"
#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"
#include "core/jrtc/voice/rtp_audio/playout_delay_controller.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

constexpr int kSimPacketMs = 20;

// A stretch of the simulation with its own network and sender clock.
struct Phase {
  int seconds;
  int jitter_ms;      // each packet's extra delay, uniform up to this
  int sender_ppm;     // how much faster the sender's clock runs
  double loss = 0.0;  // share of packets lost
  // Talk spurts of `talk_ms` after silences of `silence_ms`, in which
  // nothing is sent (the sender's clock goes on); 0: speaking throughout.
  int talk_ms = 0;
  int silence_ms = 0;
  // The network's delay in this phase; -1: the simulation's.
  int network_ms = -1;
  // Share of bursts lost whole (an aggregate of several packets lost).
  double burst_loss = 0.0;
};

// What the listener had in the last half of a phase.
struct PhaseResult {
  double latency_ms = 0;  // mean
  double latency_min_ms = 0;
  double latency_max_ms = 0;
  uint64_t received = 0;
  uint64_t late = 0;
  std::vector<int16_t> audio;  // all of the phase's played audio
};

class PlayoutSimulation {
 public:
  PlayoutSimulation(const char* codec, int burst_packets, int network_ms)
      : burst_(burst_packets),
        network_ms_(network_ms),
        buffer_(60, &clock_),
        packetizer_(0x4321, 100, 5000) {
    inst_ = *FindAudioCodec(codec);
    encoder_ = CreateAudioEncoder(inst_, kSimPacketMs);
  }

  std::vector<PhaseResult> Run(const std::vector<Phase>& phases) {
    std::vector<PhaseResult> results;
    std::mt19937 random(11);
    for (const Phase& phase : phases) {
      PhaseResult result;
      std::uniform_int_distribution<int> jitter(0, phase.jitter_ms * 1000);
      std::bernoulli_distribution lose(phase.loss);
      std::bernoulli_distribution lose_burst(phase.burst_loss);
      const int64_t end_us = now_us_ + phase.seconds * 1000000LL;
      const int64_t watch_from_us = now_us_ + phase.seconds * 500000LL;
      const JitterBufferStats before = buffer_.stats();
      double latency_sum = 0;
      int latency_count = 0;
      result.latency_min_ms = 1e9;
      result.latency_max_ms = -1e9;
      JitterBufferStats watched_before = before;
      bool watching = false;
      while (now_us_ < end_us) {
        now_us_ += 1000;
        clock_.Advance(base::TimeDelta::FromMilliseconds(1));
        // The sender's clock.
        sender_us_ += 1000.0 * (1.0 + phase.sender_ppm / 1e6);
        while (sender_us_ >= (sent_ + 1) * kSimPacketMs * 1000.0) {
          const int64_t spurt = phase.talk_ms + phase.silence_ms;
          // Silence first, so that a phase starts in one. The sender
          // sends nothing then, as a sender with voice detection does: the
          // time goes on, the packet numbers do not.
          const bool silent =
              spurt > 0 && static_cast<int64_t>(sender_us_ / 1000) % spurt <
                               phase.silence_ms;
          waiting_.push_back(silent ? SkipPacket() : NextPacket());
          if (waiting_.size() == static_cast<size_t>(burst_)) {
            const int network_ms =
                phase.network_ms >= 0 ? phase.network_ms : network_ms_;
            const bool burst_lost = phase.burst_loss > 0 && lose_burst(random);
            for (auto& packet : waiting_) {
              if (packet.empty() || burst_lost || lose(random))
                continue;
              in_flight_.emplace(now_us_ + network_ms * 1000 + jitter(random),
                                 std::move(packet));
            }
            waiting_.clear();
          }
        }
        while (!in_flight_.empty() && in_flight_.begin()->first <= now_us_) {
          const auto& packet = in_flight_.begin()->second;
          buffer_.InsertPacket(packet.data(), packet.size());
          in_flight_.erase(in_flight_.begin());
        }
        if (now_us_ % 10000 != 0)
          continue;
        buffer_.GetAudio(&frame_);
        if (!frame_.muted || played_frames_ > 0)
          ++played_frames_;
        result.audio.insert(result.audio.end(), frame_.samples.begin(),
                            frame_.samples.end());
        if (played_frames_ == 0 || now_us_ < watch_from_us || frame_.concealed)
          continue;
        if (!watching) {
          watching = true;
          watched_before = buffer_.stats();
        }
        const JitterBufferStats& stats = buffer_.stats();
        const double played_ms =
            10.0 * (static_cast<double>(played_frames_) -
                    static_cast<double>(stats.delay_stretches) +
                    static_cast<double>(stats.delay_shrinks)) -
            static_cast<double>(stats.delay_moved_ms);
        const double latency = sender_us_ / 1000.0 - played_ms;
        latency_sum += latency;
        ++latency_count;
        result.latency_min_ms = std::min(result.latency_min_ms, latency);
        result.latency_max_ms = std::max(result.latency_max_ms, latency);
      }
      result.latency_ms = latency_count ? latency_sum / latency_count : 0;
      result.received =
          buffer_.stats().packets_received - watched_before.packets_received;
      result.late = buffer_.stats().packets_late - watched_before.packets_late;
      results.push_back(std::move(result));
    }
    return results;
  }

  const AudioJitterBuffer& buffer() const { return buffer_; }
  // Of the played audio.
  int sample_rate() const { return frame_.sample_rate_hz; }
  size_t channels() const { return frame_.channels; }

 private:
  std::vector<uint8_t> NextPacket() {
    const size_t frame = encoder_->FrameSamplesPerChannel();
    const auto pcm =
        test::MakeTone(1000, -20, encoder_->SampleRateHz(),
                       encoder_->NumChannels(), frame, sent_ * frame);
    std::vector<uint8_t> payload;
    EXPECT_TRUE(encoder_->Encode(pcm.data(), &payload));
    std::vector<uint8_t> packet;
    EXPECT_TRUE(packetizer_.Packetize(
        static_cast<uint8_t>(inst_.pltype), payload.data(), payload.size(),
        static_cast<uint32_t>(encoder_->RtpTimestampsPerFrame()), &packet));
    ++sent_;
    return packet;
  }
  // A packet time of silence: nothing to send.
  std::vector<uint8_t> SkipPacket() {
    packetizer_.Skip(static_cast<uint32_t>(encoder_->RtpTimestampsPerFrame()));
    ++sent_;
    return {};
  }

  const int burst_;
  const int network_ms_;
  base::SimpleTestTickClock clock_;
  AudioJitterBuffer buffer_;
  AudioRtpPacketizer packetizer_;
  CodecInst inst_;
  std::unique_ptr<AudioEncoder> encoder_;
  int64_t now_us_ = 0;
  double sender_us_ = 0;
  int64_t sent_ = 0;
  std::vector<std::vector<uint8_t>> waiting_;  // for the burst
  std::multimap<int64_t, std::vector<uint8_t>> in_flight_;
  AudioFrame frame_;
  int64_t played_frames_ = 0;
};

double LateShare(const PhaseResult& result) {
  return result.received ? static_cast<double>(result.late) /
                               static_cast<double>(result.received)
                         : 1.0;
}

// Steady arrivals settle at the delay they need: the packet, the network,
// the jitter and the margin, not a fixed start-up delay; packets that come
// in bursts (six 20 ms packets at once) settle at the burst's span plus the
// same.
TEST(AdaptivePlayoutTest, SettlesAtWhatTheArrivalsNeed) {
  struct Case {
    int burst;
    double max_latency_ms;
  } kCases[] = {
      // 20 ms packet + 5 ms network + 2 ms jitter + at most the ceiling
      // (35 ms) + one pull.
      {1, 20 + 5 + 2 + PlayoutDelayController::kCeilingMs + 10},
      // The first packet of a burst waited 100 ms more at the sender.
      {6, 120 + 5 + 2 + PlayoutDelayController::kCeilingMs + 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.burst);
    PlayoutSimulation sim("PCMU", c.burst, 5);
    const auto results = sim.Run({{10, 2, 0}});
    EXPECT_LE(results[0].latency_max_ms, c.max_latency_ms);
    EXPECT_GE(results[0].latency_min_ms,
              20.0 * c.burst + 5 + PlayoutDelayController::kFloorMs - 10);
    EXPECT_EQ(0u, results[0].late);
  }
}

// A stream starts at the safe start-up delay, but steady arrivals do not
// wait for a whole window to leave it: in the stream's second second the
// latency is already where it settles, nothing came late, and the tone
// came through the shrink steps with its level and pitch.
TEST(AdaptivePlayoutTest, SteadyArrivalsLeaveTheStartUpDelaySoon) {
  for (const char* codec : {"PCMU", "opus"}) {
    SCOPED_TRACE(codec);
    PlayoutSimulation sim(codec, 1, 5);
    const auto results = sim.Run({{2, 2, 0}});
    EXPECT_LE(results[0].latency_max_ms,
              20 + 5 + 2 + PlayoutDelayController::kCeilingMs + 10);
    EXPECT_EQ(0u, results[0].late);
    EXPECT_EQ(0u, sim.buffer().stats().delay_stretches);
    EXPECT_GE(sim.buffer().stats().delay_shrinks, 2u);
    const std::vector<int16_t>& audio = results[0].audio;
    // From the first played frame on (the start-up delay is silence).
    const size_t start =
        static_cast<size_t>(sim.sample_rate()) / 10 * sim.channels();
    const std::vector<int16_t> played(audio.begin() + start, audio.end());
    EXPECT_NEAR(-20.0, test::LevelDbfs(played, sim.channels()), 1.0);
    EXPECT_NEAR(1000.0,
                test::ToneFrequency(played, sim.channels(), sim.sample_rate()),
                10.0);
  }
}

// The delay follows the jitter up (few packets come late once it has
// grown) and back down when the jitter goes.
TEST(AdaptivePlayoutTest, FollowsJitterUpAndDown) {
  PlayoutSimulation sim("PCMU", 1, 5);
  const auto results = sim.Run({{10, 2, 0}, {20, 80, 0}, {20, 2, 0}});
  EXPECT_LT(LateShare(results[1]), 0.02);
  EXPECT_GT(results[1].latency_ms, results[0].latency_ms + 50);
  EXPECT_LE(results[2].latency_max_ms, results[0].latency_max_ms + 10);
  EXPECT_EQ(0u, results[2].late);
}

// A sender whose clock runs faster or slower than the playout: what the
// drift adds drains away and what it takes is made up, so the latency
// stays where it settled, with hardly a late packet. The tone comes
// through the steps with its level and pitch.
TEST(AdaptivePlayoutTest, DrainsAndMakesUpClockDrift) {
  struct Case {
    const char* codec;
    int ppm;
  } kCases[] = {
      {"opus", 5000}, {"opus", -5000}, {"PCMU", 1200}, {"PCMU", -1200}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ppm);
    PlayoutSimulation sim(c.codec, 1, 5);
    const auto results =
        sim.Run({{15, 5, c.ppm}, {15, 5, c.ppm}, {15, 5, c.ppm}});
    for (size_t i = 1; i < results.size(); ++i) {
      EXPECT_LE(results[i].latency_max_ms,
                20 + 5 + 5 + PlayoutDelayController::kCeilingMs + 10)
          << i;
      EXPECT_GE(results[i].latency_min_ms,
                20 + 5 + PlayoutDelayController::kFloorMs - 10)
          << i;
      EXPECT_LT(LateShare(results[i]), 0.01) << i;
    }
    EXPECT_NEAR(results[1].latency_ms, results[2].latency_ms, 15);
    // The drift over the 45 s, in 10 ms steps, half of it at least.
    EXPECT_GE(sim.buffer().stats().delay_shrinks +
                  sim.buffer().stats().delay_stretches,
              static_cast<uint64_t>(std::abs(c.ppm) * 45 / 10000 / 2));
    const std::vector<int16_t>& audio = results[2].audio;
    EXPECT_NEAR(-20.0, test::LevelDbfs(audio, sim.channels()), 1.0);
    EXPECT_NEAR(1000.0,
                test::ToneFrequency(audio, sim.channels(), sim.sample_rate()),
                10.0);
  }
}

// Talk spurts with silences between them: the first packet of a spurt
// moves the playout at once, so a network that became slower in a silence
// costs no late packet and no stretch within speech, and one that became
// faster again gives its time back within a few spurts.
TEST(AdaptivePlayoutTest, TalkSpurtsStartAtTheDelayTheArrivalsNeed) {
  PlayoutSimulation sim("PCMU", 1, 5);
  const auto results = sim.Run({{10, 2, 0, 0, 1000, 1000, 5},
                                {10, 2, 0, 0, 1000, 1000, 60},
                                {10, 2, 0, 0, 1000, 1000, 5}});
  EXPECT_NEAR(results[0].latency_ms + 55, results[1].latency_ms, 12);
  EXPECT_NEAR(results[0].latency_ms, results[2].latency_ms, 12);
  for (const PhaseResult& result : results) {
    EXPECT_EQ(0u, result.late);
    EXPECT_GT(result.received, 0u);
  }
  EXPECT_EQ(0u, sim.buffer().stats().delay_stretches);
}

// Lost packets are concealed and do not make the delay grow; the delay
// stays near the one without loss.
TEST(AdaptivePlayoutTest, LossNeitherGrowsNorStallsTheDelay) {
  PlayoutSimulation sim("PCMU", 1, 5);
  const auto results = sim.Run({{10, 10, 0}, {30, 10, 0, 0.05}});
  EXPECT_LE(results[1].latency_max_ms, results[0].latency_max_ms + 10);
  EXPECT_LT(LateShare(results[1]), 0.02);
  // About 5% of 30 s of 20 ms packets were concealed.
  const double concealed_packets =
      static_cast<double>(sim.buffer().stats().concealed_samples) /
      (8000.0 * kSimPacketMs / 1000.0);
  EXPECT_NEAR(0.05 * 1500, concealed_packets, 40);
}

// Speech throughout in 120 ms aggregates of which every tenth is lost
// whole: each loss conceals longer than a short silence, yet the playout
// never moves as at a talk spurt's start (that would cut or repeat the
// speech around every loss), so the latency stays where it settled and
// nothing comes late.
TEST(AdaptivePlayoutTest, LostAggregatesAreNoTalkSpurts) {
  for (const char* codec : {"PCMU", "opus"}) {
    SCOPED_TRACE(codec);
    PlayoutSimulation sim(codec, 6, 5);
    const auto results = sim.Run({{5, 2, 0}, {20, 2, 0, 0, 0, 0, -1, 0.1}});
    EXPECT_EQ(0, sim.buffer().stats().delay_moved_ms);
    EXPECT_LE(results[1].latency_max_ms - results[1].latency_min_ms, 25);
    EXPECT_NEAR(results[0].latency_ms, results[1].latency_ms, 10);
    EXPECT_EQ(0u, results[1].late);
    // About a tenth of the 20 s of speech was concealed.
    const double concealed_ms =
        1000.0 * static_cast<double>(sim.buffer().stats().concealed_samples) /
        sim.sample_rate();
    EXPECT_NEAR(2000, concealed_ms, 700);
  }
}

// The controller alone: a dip below the floor stretches every frame until
// the margin is back at the target; a margin above the ceiling shrinks a
// step at most every few frames, after a short window of steady arrivals
// and after a whole one otherwise; an empty window does nothing.
TEST(AdaptivePlayoutTest, ControllerSteps) {
  using Step = PlayoutDelayController::Step;
  base::SimpleTestTickClock clock;
  PlayoutDelayController controller(&clock);
  EXPECT_EQ(Step::kNone, controller.NextStep());

  controller.OnArrival(-15);
  int stretches = 0;
  while (controller.NextStep() == Step::kStretch && stretches < 100) {
    controller.Applied(Step::kStretch);
    ++stretches;
  }
  // From -15 to the target in whole steps.
  EXPECT_EQ((PlayoutDelayController::kTargetMs + 15 +
             PlayoutDelayController::kStepMs - 1) /
                PlayoutDelayController::kStepMs,
            stretches);
  EXPECT_GE(*controller.LowHeadroomMs(), PlayoutDelayController::kTargetMs);
  EXPECT_LT(*controller.LowHeadroomMs(), PlayoutDelayController::kTargetMs +
                                             PlayoutDelayController::kStepMs);

  // A talk spurt's move brings the low end to the target at once, either
  // way.
  const int move = controller.TalkSpurtMoveMs();
  controller.Moved(move);
  EXPECT_EQ(PlayoutDelayController::kTargetMs, controller.LowHeadroomMs());
  controller.OnArrival(PlayoutDelayController::kTargetMs - 30);
  EXPECT_EQ(30, controller.TalkSpurtMoveMs());

  // A margin above the ceiling shrinks a step at most every few frames,
  // until the low end is below the ceiling: after the short window when
  // every headroom since the watch began lies within the steady spread,
  // after the whole window when they scatter more or one of them came
  // closer than the rest.
  using Controller = PlayoutDelayController;
  struct Case {
    const char* what;
    int scatter_ms;  // every other arrival this much later
    int odd_ms;      // the fifth arrival this much sooner
    base::TimeDelta first_shrink;
  } const kCases[] = {
      {"steady", 0, 0, Controller::kSteadyWindow},
      {"steady within a pull", Controller::kSteadySpreadMs, 0,
       Controller::kSteadyWindow},
      {"scattered", Controller::kSteadySpreadMs + 1, 0, Controller::kWindow},
      {"one came closer", 0, Controller::kSteadySpreadMs + 1,
       Controller::kWindow},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    controller.Reset();
    const base::TimeTicks start = clock.NowTicks();
    controller.OnArrival(80);
    EXPECT_EQ(Step::kNone, controller.NextStep()) << "nothing watched yet";
    int shrinks = 0;
    std::optional<base::TimeDelta> first_shrink;
    for (int frame = 0; frame < 400; ++frame) {
      clock.Advance(base::TimeDelta::FromMilliseconds(10));
      controller.OnArrival(80 - 10 * shrinks + (frame % 2 ? c.scatter_ms : 0) -
                           (frame == 4 ? c.odd_ms : 0));
      const Step step = controller.NextStep();
      EXPECT_NE(Step::kStretch, step) << frame;
      if (step == Step::kShrink) {
        if (!first_shrink)
          first_shrink = clock.NowTicks() - start;
        controller.Applied(step);
        ++shrinks;
      }
    }
    EXPECT_EQ(c.first_shrink, first_shrink);
    EXPECT_LT(*controller.LowHeadroomMs(), Controller::kCeilingMs);
    EXPECT_GE(*controller.LowHeadroomMs(),
              Controller::kCeilingMs - Controller::kStepMs);
  }

  clock.Advance(base::TimeDelta::FromSeconds(3));
  EXPECT_FALSE(controller.LowHeadroomMs());
  EXPECT_EQ(Step::kNone, controller.NextStep());
}

// At a talk spurt's first packet the earlier spurts' headrooms count as
// they were against their own first packet: a playout that fell behind in
// the silence (or a sender whose packets now come sooner) gives the time
// back at once, one that came too close takes the margin again, and the
// spread each spurt showed behind its first packet stays.
TEST(AdaptivePlayoutTest, ATalkSpurtIsJudgedFromItsFirstPacket) {
  struct Case {
    const char* what;
    std::vector<int> spurt;  // the first spurt's headrooms, first one first
    int next_first;          // the next spurt's first headroom
    int move;                // where the next spurt moves the playout
  } const kCases[] = {
      {"behind by 30 ms", {10, 10, 10}, 40, -30},
      {"behind by 280 ms", {10, 20, 30}, 290, -280},
      {"closer by 20 ms", {30, 30, 30}, 10, 0},
      {"late", {10, 10}, -15, 25},
      // Its followers came 15 ms after the first packet's pace: that
      // margin is kept.
      {"followers 15 ms later", {30, 15, 15}, 30, -5},
      {"followers 15 ms later, then behind", {30, 15, 15}, 60, -35},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    base::SimpleTestTickClock clock;
    PlayoutDelayController controller(&clock);
    // The first spurt starts without a move (as if it asked for none).
    controller.OnArrival(c.spurt[0]);
    controller.TalkSpurtMoveMs();
    for (size_t i = 1; i < c.spurt.size(); ++i) {
      clock.Advance(base::TimeDelta::FromMilliseconds(20));
      controller.OnArrival(c.spurt[i]);
    }
    clock.Advance(base::TimeDelta::FromMilliseconds(1000));
    controller.OnArrival(c.next_first);
    EXPECT_EQ(c.move, controller.TalkSpurtMoveMs());
  }
}

}  // namespace
}  // namespace jrtc
