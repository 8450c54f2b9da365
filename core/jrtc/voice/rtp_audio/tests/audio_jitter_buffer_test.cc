/*
 * Feeds hand-made and codec-encoded RTP packets straight into an AudioJitterBuffer and checks what
 * GetAudio gives back, along with the insert results and the counters. No clock is passed in: time
 * moves only by GetAudio calls, each worth 10 ms, so the order of inserts and pulls is the arrival
 * pattern. JitterTonePackets makes real encoded audio for the tests that listen to the result;
 * JitterRawPacket makes packets with chosen payload type, sequence number and timestamp for the
 * tests of bookkeeping. The number given to the constructor is the start-up delay in milliseconds.
 */
#include "core/jrtc/voice/rtp_audio/audio_jitter_buffer.h"

#include <algorithm>
#include <random>

#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/voice/codecs/audio_codec_list.h"
#include "core/jrtc/voice/codecs/comfort_noise.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// Encodes |ms| of a 1 kHz tone at -20 dBFS into RTP packets of |codec|.
std::vector<std::vector<uint8_t>> JitterTonePackets(const char* codec,
                                                    int packet_ms,
                                                    int ms) {
  // The lookup is dereferenced unchecked, so |codec| has to be a name the codec list knows.
  const CodecInst inst = *FindAudioCodec(codec);
  auto encoder = CreateAudioEncoder(inst, packet_ms);
  // Both counters start just below their wrap, so the longer streams cross it. The sequence number
  // has 36 steps left; the timestamp has 4096 ticks, which Opus at 960 a packet uses up within its
  // fifth packet and PCMU at 160 within its 26th.
  AudioRtpPacketizer packetizer(0x1234, 65500, 0xfffff000u);
  std::vector<std::vector<uint8_t>> packets;
  std::vector<uint8_t> payload;
  const size_t frame = encoder->FrameSamplesPerChannel();
  // Whole packets only: 5000 ms in 60 ms packets gives 83, or 4980 ms of tone.
  for (int p = 0; p < ms / packet_ms; ++p) {
    // The offset p * frame carries the tone's phase on from packet to packet. Starting each one at
    // 0 could put a click at the joins, which the level and gap checks would then measure.
    const auto pcm = test::MakeTone(1000, -20, encoder->SampleRateHz(),
                                    encoder->NumChannels(), frame, p * frame);
    EXPECT_TRUE(encoder->Encode(pcm.data(), &payload));
    std::vector<uint8_t> packet;
    EXPECT_TRUE(packetizer.Packetize(
        static_cast<uint8_t>(inst.pltype), payload.data(), payload.size(),
        static_cast<uint32_t>(encoder->RtpTimestampsPerFrame()), &packet));
    packets.push_back(std::move(packet));
  }
  return packets;
}

// The tone comes out with its frequency and level through loss (with codec
// concealment) and reordering, with no gaps beyond concealed ones.
TEST(AudioJitterBufferTest, ToneSurvivesLossAndReordering) {
  struct Case {
    const char* codec;
    int packet_ms;
    double loss;
    bool reorder;
    double level_tolerance_db;
  } kCases[] = {
      {"opus", 20, 0.05, false, 1.0}, {"opus", 20, 0.05, true, 1.0},
      {"opus", 60, 0.05, true, 1.0},  {"PCMU", 20, 0.0, true, 0.3},
      {"G722", 20, 0.0, false, 0.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(c.packet_ms));
    auto packets = JitterTonePackets(c.codec, c.packet_ms, 5000);
    // A fixed seed, so that a failure repeats with the same packets lost.
    std::mt19937 random(7);
    std::bernoulli_distribution lose(c.loss);
    if (c.reorder) {
      // Swap neighbours now and then: arrival within the target delay.
      for (size_t i = 0; i + 1 < packets.size(); i += 7)
        std::swap(packets[i], packets[i + 1]);
    }
    // The delay has to exceed what a swap costs. A swapped packet comes one packet time late, at
    // most 60 ms here, which 80 ms covers; with less, packets would count as late and the last
    // check would fail.
    AudioJitterBuffer buffer(80);
    std::vector<int16_t> out;
    // Received audio between concealed stretches: gaps there are faults.
    std::vector<std::vector<int16_t>> received_runs(1);
    size_t lost = 0;
    AudioFrame frame;
    // Arrival and playout run in step: after each packet's slot, lost or not, its own length is
    // pulled, for example 6 frames for 60 ms. A lost packet thus still takes its time, and the
    // buffer's depth stays level.
    const int frames_per_packet = c.packet_ms / 10;
    for (const auto& packet : packets) {
      if (lose(random)) {
        ++lost;
      } else {
        EXPECT_EQ(JitterInsertResult::kOk,
                  buffer.InsertPacket(packet.data(), packet.size()));
      }
      for (int f = 0; f < frames_per_packet; ++f) {
        buffer.GetAudio(&frame);
        if (frame.muted)
          continue;
        out.insert(out.end(), frame.samples.begin(), frame.samples.end());
        if (frame.concealed) {
          // A new run opens only if the last one has audio. A lost 20 ms packet gives two
          // concealed frames; the first opens a run, the second finds it still empty and adds
          // none.
          if (!received_runs.back().empty())
            received_runs.emplace_back();
        } else {
          received_runs.back().insert(received_runs.back().end(),
                                      frame.samples.begin(),
                                      frame.samples.end());
        }
      }
    }
    ASSERT_GT(out.size(), 0u);
    // Exact, not approximate: one lost 20 ms packet at 48 kHz is 960 samples per channel. It holds
    // only if the playout reaches every loss before the loop ends; a packet lost in the last
    // stretch still buffered would be counted in |lost| but not concealed yet.
    EXPECT_EQ(lost == 0 ? 0u : lost * frame.sample_rate_hz * c.packet_ms / 1000,
              buffer.stats().concealed_samples);
    // Leaves out the first tenth, about half a second, so that the decoder's start does not weigh
    // on level and pitch.
    const std::vector<int16_t> settled(
        out.begin() + static_cast<std::ptrdiff_t>(out.size() / 10), out.end());
    EXPECT_NEAR(-20.0, test::LevelDbfs(settled, frame.channels),
                c.level_tolerance_db);
    EXPECT_NEAR(
        1000.0,
        test::ToneFrequency(settled, frame.channels, frame.sample_rate_hz),
        10.0);
    // A tone at -20 dBFS (peak 3277) never stays below 1000 for more than a
    // fraction of a period unless there is a gap.
    // The first packet of each run is the decoder's fade-in (at the start,
    // or after concealment) and is not held to that.
    if (lost > 0) {
      EXPECT_GT(received_runs.size(), 1u);
    }
    // One packet's samples over all channels, as the frames are interleaved: 80 * 2 = 160 for 20
    // ms of mono PCMU.
    const size_t fade = frame.samples.size() * frames_per_packet;
    for (size_t i = 0; i < received_runs.size(); ++i) {
      // A run no longer than the fade has nothing left to check, and begin() + fade would point
      // past the end of a shorter one.
      if (received_runs[i].size() <= fade)
        continue;
      const std::vector<int16_t> run(
          received_runs[i].begin() + static_cast<std::ptrdiff_t>(fade),
          received_runs[i].end());
      // The limit is 1 ms, one period of the tone: 48 samples at 48 kHz, 8 at 8 kHz.
      EXPECT_LT(test::LongestQuietRun(run, frame.channels, 1000),
                static_cast<size_t>(frame.sample_rate_hz) / 1000)
          << "run " << i;
    }
    EXPECT_EQ(0u, buffer.stats().packets_late);
  }
}

// A packet with the bare 12-byte RTP header, without CSRCs or extensions. Fields not set here keep
// RtpHeader's defaults, so all these packets share one SSRC and look like one stream.
std::vector<uint8_t> JitterRawPacket(uint8_t pt,
                                     uint16_t seq,
                                     uint32_t ts,
                                     std::vector<uint8_t> payload) {
  RtpHeader header;
  header.payload_type = pt;
  header.sequence_number = seq;
  header.timestamp = ts;
  std::vector<uint8_t> packet(12);
  WriteRtpHeader(header, packet.data(), packet.size());
  packet.insert(packet.end(), payload.begin(), payload.end());
  return packet;
}

// The depth: how long the newest packet waits before it plays, from the
// first packet on, through the start-up delay, down to 0 once it plays.
TEST(AudioJitterBufferTest, HeldIsHowLongTheNewestPacketWaits) {
  AudioJitterBuffer buffer(20);
  EXPECT_EQ(0, buffer.held_ms());
  const std::vector<uint8_t> pcmu(160, 0xff);  // 20 ms at 8 kHz
  for (uint16_t i = 0; i < 5; ++i) {
    const auto packet = JitterRawPacket(0, i, 1000 + 160u * i, pcmu);
    ASSERT_EQ(JitterInsertResult::kOk,
              buffer.InsertPacket(packet.data(), packet.size()));
  }
  // Starts are 160 ticks apart, so the fifth lies 4 * 160 = 640 ticks, or 80 ms, after the first.
  // The newest packet's own 20 ms do not count.
  EXPECT_EQ(80, buffer.held_ms()) << "from the oldest's start to the newest's";
  AudioFrame frame;
  buffer.GetAudio(&frame);
  ASSERT_TRUE(frame.muted) << "within the start-up delay";
  EXPECT_EQ(80, buffer.held_ms());
  // The newest packet begins to play after 80 ms and lasts until 100, so the last two pulls check
  // that the depth stays at 0 instead of going negative.
  for (int played = 10; played <= 100; played += 10) {
    buffer.GetAudio(&frame);
    EXPECT_EQ(std::max(0, 80 - played), buffer.held_ms()) << played;
  }
}

TEST(AudioJitterBufferTest, InsertResults) {
  AudioJitterBuffer buffer(0);
  const std::vector<uint8_t> pcmu(160, 0xff);
  const auto first = JitterRawPacket(0, 1, 1000, pcmu);
  EXPECT_EQ(JitterInsertResult::kOk,
            buffer.InsertPacket(first.data(), first.size()));
  EXPECT_EQ(JitterInsertResult::kDuplicate,
            buffer.InsertPacket(first.data(), first.size()));
  // Shorter than the 12 bytes an RTP header takes.
  const uint8_t junk[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(JitterInsertResult::kBadRtp, buffer.InsertPacket(junk, 5));
  const auto unknown = JitterRawPacket(55, 2, 1160, pcmu);
  EXPECT_EQ(JitterInsertResult::kUnknownPayload,
            buffer.InsertPacket(unknown.data(), unknown.size()));
  // A known payload type with a fresh sequence number, so only the size can be the reason for the
  // refusal.
  const auto huge = JitterRawPacket(0, 3, 1160, std::vector<uint8_t>(1300));
  EXPECT_EQ(JitterInsertResult::kTooLarge,
            buffer.InsertPacket(huge.data(), huge.size()));

  AudioFrame frame;
  // This pull has to come before the late packet: it fixes the playout position that lateness is
  // judged against.
  buffer.GetAudio(&frame);  // plays ts 1000..1080
  EXPECT_FALSE(frame.muted);
  EXPECT_EQ(8000, frame.sample_rate_hz);
  EXPECT_EQ(80u, frame.samples.size());
  // Covers 840 to 1000 and so ends exactly where the playout began: none of it can still be heard.
  const auto late = JitterRawPacket(0, 0, 840, pcmu);
  EXPECT_EQ(JitterInsertResult::kLate,
            buffer.InsertPacket(late.data(), late.size()));
  EXPECT_EQ(1u, buffer.stats().packets_late);
}

TEST(AudioJitterBufferTest, StaysBoundedAndRestartsOnJumps) {
  AudioJitterBuffer buffer(60);
  const std::vector<uint8_t> pcmu(80, 0xff);
  JitterInsertResult last = JitterInsertResult::kOk;
  // Nothing is pulled meanwhile, so the buffer can only fill up. The 80-byte payload is 10 ms,
  // matching the timestamp step, so the packets follow on without gaps.
  for (uint32_t i = 0; i < 3 * AudioJitterBuffer::kMaxPackets; ++i) {
    const auto packet =
        JitterRawPacket(0, static_cast<uint16_t>(i), i * 80, pcmu);
    last = buffer.InsertPacket(packet.data(), packet.size());
  }
  EXPECT_EQ(JitterInsertResult::kDropped, last);
  EXPECT_EQ(AudioJitterBuffer::kMaxPackets, buffer.packets_held());

  // Far in the future (over 10 s at 8 kHz): the stream starts over.
  const auto jump = JitterRawPacket(0, 9, 200000, pcmu);
  // The timestamp decides here, as the sequence number 9 is no leap ahead. A full buffer does not
  // refuse the packet either: the restart empties it first, leaving just this one.
  EXPECT_EQ(JitterInsertResult::kOk,
            buffer.InsertPacket(jump.data(), jump.size()));
  EXPECT_EQ(1u, buffer.packets_held());
  EXPECT_EQ(1u, buffer.stats().restarts);
}

TEST(AudioJitterBufferTest, ComfortNoiseFillsSilenceAndEventsAreReported) {
  AudioJitterBuffer buffer(0);
  std::vector<std::pair<DtmfEvent, uint32_t>> events;
  // The callback runs inside InsertPacket: the event is checked below before any audio is pulled.
  buffer.SetEventCallback([&](const DtmfEvent& event, uint32_t timestamp) {
    events.emplace_back(event, timestamp);
  });
  const auto speech = JitterRawPacket(0, 1, 0, std::vector<uint8_t>(80, 0xff));
  ComfortNoiseParameters noise;
  noise.level = 40;
  const auto cn = JitterRawPacket(13, 2, 80, WriteComfortNoisePayload(noise));
  std::vector<uint8_t> dtmf;
  WriteDtmfEvent({7, true, 10, 400}, &dtmf);
  // Has the same timestamp as the comfort noise. The event is reported and not queued as audio, so
  // the two do not collide.
  const auto event = JitterRawPacket(101, 3, 80, dtmf);
  ASSERT_EQ(JitterInsertResult::kOk,
            buffer.InsertPacket(speech.data(), speech.size()));
  ASSERT_EQ(JitterInsertResult::kOk, buffer.InsertPacket(cn.data(), cn.size()));
  ASSERT_EQ(JitterInsertResult::kEvent,
            buffer.InsertPacket(event.data(), event.size()));
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(7, events[0].first.event);
  EXPECT_EQ(80u, events[0].second);

  AudioFrame frame;
  std::vector<int16_t> after;
  // The first pull plays the 10 ms of speech and is left out of |after|; the other 49 have only
  // the noise packet to live on.
  for (int i = 0; i < 50; ++i) {
    buffer.GetAudio(&frame);
    if (i > 0)
      after.insert(after.end(), frame.samples.begin(), frame.samples.end());
  }
  EXPECT_FALSE(frame.muted);
  // Comfort noise levels are relative to a full-scale square wave, while LevelDbfs gives a
  // full-scale sine 0 dB. A sine's RMS is 3 dB lower, so level 40 reads as -37.
  EXPECT_NEAR(-40.0 + 3.0, test::LevelDbfs(after, 1), 1.5);
  EXPECT_GT(buffer.stats().comfort_noise_samples, 0u);
  // Silence announced by comfort noise is no loss, however long nothing arrives.
  EXPECT_EQ(0u, buffer.stats().concealed_samples);
}

TEST(AudioJitterBufferTest, MutedUntilTheTargetDelayAndAfterLongLoss) {
  AudioJitterBuffer buffer(40);
  AudioFrame frame;
  // A pull before the first packet does not use up the delay: three more stay muted after the
  // packet arrives, and the fourth, ending the 40 ms, plays.
  buffer.GetAudio(&frame);
  EXPECT_TRUE(frame.muted);
  const auto packet = JitterRawPacket(0, 1, 0, std::vector<uint8_t>(160, 0));
  buffer.InsertPacket(packet.data(), packet.size());
  for (int i = 0; i < 3; ++i) {
    buffer.GetAudio(&frame);
    EXPECT_TRUE(frame.muted) << i;
  }
  buffer.GetAudio(&frame);
  EXPECT_FALSE(frame.muted);
  // The packet has 10 ms left; the other 59 pulls find nothing. Concealment fades to muted, yet
  // the frames still count as concealed, not as a fresh start.
  for (int i = 0; i < 60; ++i)
    buffer.GetAudio(&frame);
  EXPECT_TRUE(frame.muted) << "nothing arrived for over 300 ms";
  EXPECT_TRUE(frame.concealed);
}

// A stream that changes codec keeps giving whole 10 ms frames, each in the
// format of the codec that made it.
TEST(AudioJitterBufferTest, CodecChangeKeepsFramesWhole) {
  AudioJitterBuffer buffer(0);
  const auto opus = JitterTonePackets("opus", 20, 100);
  for (const auto& packet : opus)
    buffer.InsertPacket(packet.data(), packet.size());
  // PCMU right after the Opus packets, at the same clock position.
  RtpHeader last;
  ASSERT_EQ(RtpParseResult::kOk,
            ParseRtpHeader(opus.back().data(), opus.back().size(), &last));
  // The first PCMU packet starts 960 ticks on, the length of a 20 ms Opus packet at 48 kHz; from
  // there the step is 160, as PCMU counts at 8 kHz. The unsigned sum may wrap, as RTP timestamps
  // do.
  for (uint32_t i = 0; i < 5; ++i) {
    const auto packet = JitterRawPacket(
        0, static_cast<uint16_t>(last.sequence_number + 1 + i),
        last.timestamp + 960 + i * 160, std::vector<uint8_t>(160, 0x55));
    buffer.InsertPacket(packet.data(), packet.size());
  }
  std::vector<int> rates;
  AudioFrame frame;
  // Both codecs together last 200 ms, so the last 5 pulls run past the end and check that
  // concealment also gives whole frames.
  for (int i = 0; i < 25; ++i) {
    buffer.GetAudio(&frame);
    ASSERT_EQ(static_cast<size_t>(frame.sample_rate_hz) / 100 * frame.channels,
              frame.samples.size());
    // Notes changes of rate only, so falling back to 48000 after the switch would add a third
    // entry and fail the comparison.
    if (rates.empty() || rates.back() != frame.sample_rate_hz)
      rates.push_back(frame.sample_rate_hz);
  }
  EXPECT_EQ((std::vector<int>{48000, 8000}), rates);
}

}  // namespace
}  // namespace jrtc
