// The voice module's small parts: the sub-stream id allocator, the
// receive-quality hysteresis and the callback fan-out of a voice stream.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "meeting/conference/client/voice/audio_sub_stream_id_allocator.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/client/voice/local_voice.h"
#include "meeting/conference/client/voice/voice_receive_quality.h"

namespace conf {
namespace {

// These tests build each part on its own, with no server, engine or message loop. The allocator
// and the quality tracker are driven through sequences of calls, because what they return depends
// on the calls before. The dispatcher test reads the order of the callbacks from strings they
// append to one shared vector, and the last test checks a plain mapping from duration to code.
TEST(VoicePartsAllocatorTest, LowestFreeFirstThenNone) {
  vv::DefaultAudioSubStreamIdAllocator allocator;
  for (int id = 0; id < 16; ++id)
    EXPECT_EQ(id, allocator.Allocate());
  // With ids 0 to 15 all taken, -1 is the answer for exhaustion, not an id.
  EXPECT_EQ(-1, allocator.Allocate());
  allocator.Release(3);
  // 3 is the only free id at this point, so getting it back shows that a released id is used
  // again.
  EXPECT_EQ(3, allocator.Allocate());
  // Out of range: nothing is freed.
  allocator.Release(16);
  allocator.Release(-1);
  // Had either release freed an id, this call would return it instead of -1.
  EXPECT_EQ(-1, allocator.Allocate());
}

TEST(VoicePartsQualityTest, HysteresisOfTheReport) {
  struct Step {
    // The limit lies between 0.029, which still counts as good, and 0.03, which is bad; 4 of 128
    // is 0.03125 and so bad too.
    double loss;
    // Empty when the evaluation leaves the state as it was; otherwise the new state, so a change
    // is reported once.
    std::optional<bool> report;
    bool good_after;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } kCases[] = {
      {"five good evaluations turn good",
       {{0.01, {}, false},
        {0.0, {}, false},
        {0.02, {}, false},
        {0.029, {}, false},
        {0.0, true, true}}},
      {"bad ones in between do not restart the count",
       {{0.01, {}, false},
        {0.5, {}, false},
        {0.01, {}, false},
        {0.03, {}, false},
        {0.01, {}, false},
        {0.01, {}, false},
        {0.01, true, true}}},
      {"one bad evaluation turns bad once",
       {{0, {}, false},
        {0, {}, false},
        {0, {}, false},
        {0, {}, false},
        {0, true, true},
        {0.03, false, false},
        {0.2, {}, false}}},
      {"4 of 128 missing is bad",
       {{0, {}, false},
        {0, {}, false},
        {0, {}, false},
        {0, {}, false},
        {0, true, true},
        {4.0 / 128, false, false}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, since the count of good evaluations carries over from call to
    // call. It starts as not good, which is why leading bad losses report nothing.
    VoiceReceiveQuality quality;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      // Evaluate has to run before good() is read, as it is the call that moves the state.
      EXPECT_EQ(c.steps[i].report, quality.Evaluate(c.steps[i].loss));
      EXPECT_EQ(c.steps[i].good_after, quality.good());
    }
  }
}

TEST(VoicePartsDispatcherTest, RecordsOnceInOrderLocalFormOnly) {
  LocalVoice voice;
  std::vector<std::string> calls;
  VoiceEncodedCallbacks first;
  first.local = base::BindRepeating(
      [](std::vector<std::string>* out, const VoiceEncodedPacket& p) {
        out->push_back("first " + std::to_string(p.packet_time));
      },
      &calls);
  // Set only to show that the local dispatch leaves it alone: "remote form" must not turn up in
  // calls.
  first.remote = base::BindRepeating(
      [](std::vector<std::string>* out, const std::string&,
         const VoiceEncodedPacket&) { out->push_back("remote form"); },
      &calls);
  // Neither form is set, so the dispatch has to pass over this record without running a null
  // callback.
  VoiceEncodedCallbacks empty;
  VoiceEncodedCallbacks second;
  second.local = base::BindRepeating(
      [](std::vector<std::string>* out, const VoiceEncodedPacket& p) {
        out->push_back("second " + std::to_string(p.sub_stream_id));
      },
      &calls);
  voice.AddEncodedCallback(&first);
  voice.AddEncodedCallback(&empty);
  // Adding the same pointer again neither doubles its calls nor moves it behind later ones.
  voice.AddEncodedCallback(&first);
  voice.AddEncodedCallback(&second);
  VoiceEncodedPacket packet;
  packet.packet_time = 120;
  packet.sub_stream_id = 2;
  voice.DispatchEncoded(packet);
  EXPECT_EQ((std::vector<std::string>{"first 120", "second 2"}), calls);
  // One removal is enough even after two adds, because the second add left no extra entry.
  voice.RemoveEncodedCallback(&first);
  voice.RemoveEncodedCallback(&first);  // absent: nothing
  calls.clear();
  voice.DispatchEncoded(packet);
  EXPECT_EQ((std::vector<std::string>{"second 2"}), calls);

  // Decoded audio is copied: the callback sees the samples after the
  // caller's buffer changed.
  std::vector<int16_t> seen;
  VoiceAudioCallbacks audio;
  audio.local = base::BindRepeating(
      [](std::vector<int16_t>* out, const VoiceAudioFrame& frame) {
        const auto* s =
            reinterpret_cast<const int16_t*>(frame.samples->front());
        // frames counts samples per channel, so the block holds frames times channels values: 2 *
        // 2 = 4 here.
        out->assign(s, s + frame.frames * frame.channels);
      },
      &seen);
  EXPECT_EQ(1u, voice.AddAudioCallbackRecord(&audio));
  int16_t block[4] = {1, -2, 3, -4};
  voice.OnData(block, 2, 200, 2, 7);
  block[0] = 99;
  EXPECT_EQ((std::vector<int16_t>{1, -2, 3, -4}), seen);
}

// The code is the duration in 30 ms steps less one: 120 / 30 - 1 = 3.
TEST(VoicePartsCodeTest, PacketTimeCodes) {
  struct Case {
    int32_t ms;
    int32_t code;
  } kCases[] = {{30, 0}, {60, 1}, {90, 2}, {120, 3}};
  for (const Case& c : kCases)
    EXPECT_EQ(c.code, VoicePacketTimeCode(c.ms)) << c.ms;
}

}  // namespace
}  // namespace conf
