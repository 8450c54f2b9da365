// The play clock on a test tick clock: the play timer fires only when a
// test fires it, so every delay and every run is the test's to check.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using rec::test::Bytes;
using rec::test::RecordStep;

constexpr int64_t kClockStart = 5000000;
constexpr int64_t kUs = 1;
constexpr int64_t kMs = 1000;
constexpr int64_t kS = 1000000;

RecordStep Step(RecordStep::What what,
                uint32_t id,
                int64_t at,
                uint32_t tag = 0,
                size_t size = 16) {
  RecordStep step;
  step.what = what;
  step.id = id;
  step.kind = rec::kVoice;
  step.time = kClockStart + at;
  step.name = "alice";
  if (what == RecordStep::kData) {
    step.payload = Bytes(std::max<size_t>(size, 4), 0x33);
    std::memcpy(step.payload.data(), &tag, sizeof(tag));
  }
  return step;
}

RecordStep Voice(int64_t at) {
  return Step(RecordStep::kBegin, 1, at);
}
RecordStep Sample(int64_t at, uint32_t tag, size_t size = 16) {
  return Step(RecordStep::kData, 1, at, tag, size);
}

class PlayClockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness_.Start()); }

  void OpenScript(const std::vector<RecordStep>& steps) {
    const base::FilePath path = harness_.dir().Append("clock.emvx");
    rec::test::WriteScriptedRecord(path, kClockStart, steps);
    ASSERT_EQ(harness_.OpenAndWait(path), 0);
  }

  void StartPlay(float speed = 1.0f) {
    const size_t plays = log().Count("play 0");
    ASSERT_EQ(center()->Play(speed), 0);
    ASSERT_TRUE(log().WaitFor("play 0", plays + 1));
    harness_.FlushPlayThread();
  }

  // The tags of the data handed out so far, in order.
  std::vector<int> Tags() {
    std::vector<int> tags;
    for (const std::string& line : log().Matching("data ")) {
      tags.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    return tags;
  }

  // Data go to the managers through the controller, begins on the UI
  // stand-in: both are done once the UI stand-in ran what it was posted.
  void Settle() { harness_.Settle(); }

  PlayCenterManager* center() { return harness_.center(); }
  test::EventLog& log() { return harness_.log(); }

  test::PlayCenterHarness harness_;
};

// The recorded gaps divided by the speed, and what one run hands out.
TEST(PlayClockCasesTest, DelaysFollowTheGapsAndTheSpeed) {
  struct Case {
    const char* what;
    std::vector<int64_t> times;  // of the samples
    float speed;
    // The play timer's delay at each fire, and the samples out after it.
    std::vector<int64_t> delays;
    std::vector<size_t> out;
  } const kCases[] = {
      {"half a millisecond apart: one run",
       {1 * kS, 1 * kS + 500 * kUs},
       1.0f,
       {1 * kS},
       {2}},
      {"two milliseconds apart",
       {1 * kS, 1 * kS + 2 * kMs},
       1.0f,
       {1 * kS, 2 * kMs},
       {1, 2}},
      {"two milliseconds at double speed",
       {1 * kS, 1 * kS + 2 * kMs},
       2.0f,
       {500 * kMs, 1 * kMs},
       {1, 2}},
      {"one millisecond is still due",
       {1 * kS, 1 * kS + 1 * kMs},
       1.0f,
       {1 * kS},
       {2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::PlayCenterHarness harness;
    ASSERT_TRUE(harness.Start());
    std::vector<RecordStep> steps = {Voice(0)};
    uint32_t tag = 1;
    for (int64_t at : c.times)
      steps.push_back(Sample(at, tag++));
    // The session goes on, so the samples are asked for before the end
    // resets the managers.
    steps.push_back(Step(RecordStep::kEnd, 1, 3 * kS));
    const base::FilePath path = harness.dir().Append("clock.emvx");
    rec::test::WriteScriptedRecord(path, kClockStart, steps);
    ASSERT_EQ(harness.OpenAndWait(path), 0);
    ASSERT_EQ(harness.center()->Play(c.speed), 0);
    ASSERT_TRUE(harness.log().WaitFor("play 0"));
    harness.FlushPlayThread();
    for (size_t i = 0; i < c.delays.size(); ++i) {
      EXPECT_EQ(harness.FirePlayTimer(), c.delays[i]) << "fire " << i;
      harness.Settle();
      EXPECT_EQ(harness.log().Count("data "), c.out[i]) << "fire " << i;
    }
    EXPECT_GT(harness.FirePlayTimer(), 0);
    EXPECT_TRUE(harness.log().WaitFor("complete"));
  }
}

TEST_F(PlayClockTest, ALongGapMovesThePositionEachSecond) {
  OpenScript({Voice(0), Sample(100, 1), Sample(10 * kS, 2)});
  StartPlay();
  Settle();
  ASSERT_EQ(Tags(), std::vector<int>{1});
  // Ten seconds to wait: the notify timer ticks each second meanwhile.
  EXPECT_EQ(harness_.NotifyTimerPeriod(false), 1 * kS);
  for (int second = 1; second <= 3; ++second) {
    const size_t before = log().Count("progress ");
    EXPECT_EQ(harness_.NotifyTimerPeriod(true), 1 * kS);
    ASSERT_TRUE(log().WaitFor("progress ", before + 1));
    EXPECT_EQ(log().Matching("progress ").back(),
              "progress 10 " + std::to_string(second));
    int64_t position = -1;
    EXPECT_EQ(center()->GetPosition(&position), 0);
    EXPECT_EQ(position, second);
  }
  // The object sets the position back to its own time.
  EXPECT_EQ(harness_.FirePlayTimer(), 10 * kS - 100);
  ASSERT_TRUE(log().WaitFor("progress 10 10"));
  EXPECT_TRUE(log().WaitFor("complete"));
}

TEST_F(PlayClockTest, AShortGapStartsNoNotifyTimer) {
  OpenScript({Voice(0), Sample(100, 1), Sample(800 * kMs, 2)});
  StartPlay();
  EXPECT_EQ(harness_.NotifyTimerPeriod(false), -1);
  EXPECT_EQ(harness_.FirePlayTimer(), 800 * kMs - 100);
}

TEST_F(PlayClockTest, ProgressOnlyOnANewWholeSecond) {
  OpenScript({Voice(0), Sample(300 * kMs, 1), Sample(600 * kMs, 2),
              Sample(1200 * kMs, 3), Sample(1500 * kMs, 4),
              Sample(2100 * kMs, 5), Step(RecordStep::kEnd, 1, 2500 * kMs)});
  StartPlay();
  Settle();
  while (harness_.FirePlayTimer() >= 0)
    Settle();
  ASSERT_TRUE(log().WaitFor("complete"));
  Settle();
  EXPECT_EQ(log().Matching("progress "),
            (std::vector<std::string>{"progress 2 1", "progress 2 2"}));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlayClockTest, RecordingObjectsAreSkippedButMoveThePosition) {
  RecordStep recording = Step(RecordStep::kData, 0, 2 * kS, 77);
  OpenScript({Voice(0), Sample(100, 1), recording, Sample(4 * kS, 2),
              Step(RecordStep::kEnd, 1, 4500 * kMs)});
  StartPlay();
  EXPECT_EQ(harness_.FirePlayTimer(), 2 * kS - 100);
  ASSERT_TRUE(log().WaitFor("progress 4 2"));
  Settle();
  EXPECT_EQ(Tags(), std::vector<int>{1});
  EXPECT_EQ(harness_.FirePlayTimer(), 2 * kS);
  Settle();
  EXPECT_EQ(harness_.FirePlayTimer(), 500 * kMs);
  ASSERT_TRUE(log().WaitFor("complete"));
  Settle();
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2}));
}

TEST_F(PlayClockTest, ContinueHandsOutThePendingObjectAtOnce) {
  OpenScript({Voice(0), Sample(100, 1), Sample(5 * kS, 2), Sample(9 * kS, 3)});
  StartPlay();
  ASSERT_EQ(center()->Pause(), 0);
  ASSERT_TRUE(log().WaitFor("pause 0"));
  EXPECT_EQ(harness_.FirePlayTimer(), -1);
  ASSERT_EQ(center()->Continue(), 0);
  ASSERT_TRUE(log().WaitFor("continue 0"));
  Settle();
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2}));
  // The next gap is measured from the object handed out.
  EXPECT_EQ(harness_.FirePlayTimer(), 4 * kS);
}

TEST_F(PlayClockTest, TheEndCompletesAndAPlayStartsAgainFromZero) {
  OpenScript({Voice(0), Sample(100, 1), Sample(1 * kS, 2),
              Step(RecordStep::kEnd, 1, 2 * kS)});
  StartPlay();
  EXPECT_EQ(harness_.FirePlayTimer(), 1 * kS - 100);
  Settle();
  EXPECT_EQ(harness_.FirePlayTimer(), 1 * kS);
  ASSERT_TRUE(log().WaitFor("complete"));
  Settle();
  bool playing = true;
  EXPECT_EQ(center()->IsPlaying(&playing), 0);
  EXPECT_FALSE(playing);
  EXPECT_EQ(center()->state(), kPlayStateReady);
  int64_t position = -1;
  EXPECT_EQ(center()->GetPosition(&position), 0);
  EXPECT_EQ(position, 0);
  // Every manager was reset at the end.
  EXPECT_TRUE(log().WaitFor("managerreset kind 5"));
  StartPlay();
  Settle();
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(log().Count("begin 1 "), 2u);
}

TEST_F(PlayClockTest, SpeedsThatAreNotAboveZeroAreRefused) {
  OpenScript({Voice(0), Sample(100, 1), Sample(5 * kS, 2)});
  const float kSpeeds[] = {0.0f, -1.0f, std::nanf(""),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
  for (float speed : kSpeeds) {
    EXPECT_EQ(center()->Play(speed), -2000) << speed;
    EXPECT_EQ(center()->ChangePlaySpeed(speed), -2000) << speed;
    EXPECT_EQ(center()->state(), kPlayStateReady);
  }
  StartPlay(1.0f);
  for (float speed : kSpeeds)
    EXPECT_EQ(center()->ChangePlaySpeed(speed), -2000) << speed;
  EXPECT_EQ(harness_.FirePlayTimer(), 5 * kS - 100);
}

// An object that can never fit the play buffer is passed over; the rest
// plays in order.
TEST_F(PlayClockTest, AnObjectLargerThanThePlayBufferIsSkipped) {
  // The session goes on after its last sample, so every sample is asked
  // for before the end resets the managers.
  OpenScript({Voice(0), Sample(100, 1), Sample(200, 2, 5 << 20), Sample(300, 3),
              Sample(400, 4, 3 << 20), Sample(500, 5),
              Step(RecordStep::kEnd, 1, 2 * kS)});
  StartPlay();
  Settle();
  EXPECT_EQ(harness_.FirePlayTimer(), 2 * kS - 500);
  ASSERT_TRUE(log().WaitFor("complete"));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(log().Count("play -2402"), 0u);
}

// Data objects reach a waiting manager as views of the play buffer's block:
// a manager that keeps them keeps their bytes while the buffers are
// refilled many times over.
TEST_F(PlayClockTest, KeptObjectsKeepTheirBytesAcrossRefills) {
  log().KeepSharedObjects(true);
  std::vector<RecordStep> steps = {Voice(0)};
  constexpr uint32_t kSamples = 14;
  for (uint32_t tag = 1; tag <= kSamples; ++tag)
    steps.push_back(Sample(100 + 30 * (tag - 1), tag, 1 << 20));
  steps.push_back(Step(RecordStep::kEnd, 1, 2 * kS));
  OpenScript(steps);
  StartPlay();
  Settle();
  EXPECT_EQ(harness_.FirePlayTimer(), 2 * kS - 490);
  ASSERT_TRUE(log().WaitFor("complete"));
  std::vector<int> want;
  for (uint32_t tag = 1; tag <= kSamples; ++tag)
    want.push_back(static_cast<int>(tag));
  EXPECT_EQ(Tags(), want);
  std::vector<int> kept;
  for (const base::CopyOnWriteBuffer& object : log().kept()) {
    ASSERT_GE(object.size(), 4u);
    uint32_t tag = 0;
    std::memcpy(&tag, object.cdata(), sizeof(tag));
    kept.push_back(static_cast<int>(tag));
  }
  // The first objects may have come before the manager asked, and so went
  // to it copied from the controller's cache; the rest came shared, across
  // two refills at least (three objects fill a buffer).
  ASSERT_GE(kept.size(), 8u);
  EXPECT_EQ(kept, std::vector<int>(want.end() - kept.size(), want.end()));
}

// A play before the data region arrived waits for it (for 4 MiB of objects
// or the whole record), and a pause ends the wait without a play report.
TEST(PlayClockCasesTest, APlayWaitsForItsDataUntilACommand) {
  struct Case {
    bool pause;
    const char* reported;
  } const kCases[] = {{true, "pause 0"}, {false, "play 0"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reported);
    test::PlayCenterHarness harness;
    ASSERT_TRUE(harness.Start());
    std::vector<RecordStep> steps = {Voice(0)};
    for (uint32_t i = 0; i < 48; ++i)
      steps.push_back(Sample(100 + i * 10, i + 1, 64 * 1024));
    const base::FilePath path = harness.dir().Append("wait.emvx");
    rec::test::WriteScriptedRecord(path, kClockStart, steps);
    // The header and the tables come; the data region is kept back.
    harness.center()->HoldDataRegionForTesting(true);
    ASSERT_EQ(harness.OpenAndWait(path), 0);
    ASSERT_EQ(harness.center()->Play(1.0f), 0);
    if (c.pause) {
      ASSERT_EQ(harness.center()->Pause(), 0);
      ASSERT_TRUE(harness.log().WaitFor("pause 0"));
      EXPECT_EQ(harness.log().Count("play "), 0u);
      EXPECT_EQ(harness.log().Count("data "), 0u);
      harness.center()->HoldDataRegionForTesting(false);
    } else {
      harness.log().Add("released");
      harness.center()->HoldDataRegionForTesting(false);
      ASSERT_TRUE(harness.log().WaitFor("play 0"));
      // The play was reported once the data came, and nothing was handed
      // out before it.
      const std::vector<std::string> lines = harness.log().lines();
      const auto play = std::find(lines.begin(), lines.end(), "play 0");
      EXPECT_NE(std::find(lines.begin(), play, "released"), play);
      EXPECT_EQ(std::count_if(lines.begin(), play,
                              [](const std::string& line) {
                                return line.rfind("data ", 0) == 0;
                              }),
                0);
    }
  }
}

// An object whose header names another payload length than its block holds
// (its checksum right) is passed over, in a run of small objects and on its
// own; the rest plays in order and nothing is reported.
TEST(PlayClockCasesTest, AnObjectWhoseHeaderDisagreesWithItsBlockIsSkipped) {
  const struct {
    const char* what;
    int64_t change;  // to the header's payload length
    size_t size;     // of every sample
  } kCases[] = {
      {"longer, in a run", 1000, 16},
      {"shorter, in a run", -1, 16},
      {"far longer, on its own", 0x7FFFFFFF, 2 << 20},
      {"shorter, on its own", -8, 2 << 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::PlayCenterHarness harness;
    ASSERT_TRUE(harness.Start());
    std::vector<RecordStep> steps = {Voice(0)};
    for (uint32_t tag = 1; tag <= 5; ++tag)
      steps.push_back(Sample(100 * tag, tag, c.size));
    steps.push_back(Step(RecordStep::kEnd, 1, 2 * kS));
    const base::FilePath path = harness.dir().Append("lying.emvx");
    const rec::test::SampleRecord written =
        rec::test::WriteScriptedRecord(path, kClockStart, steps);
    Bytes bytes = rec::test::ReadFileBytes(path);
    bool changed = false;
    for (const auto& object : written.objects) {
      uint32_t tag = 0;
      if (object.payload.size() >= 4)
        std::memcpy(&tag, object.payload.data(), sizeof(tag));
      if (object.payload.size() != c.size || tag != 3)
        continue;
      uint8_t* at = bytes.data() + object.offset + rec::kBlockHeaderSize;
      rec::ObjectHeader header;
      ASSERT_TRUE(rec::DecodeObjectHeader(at, &header));
      header.payload_length =
          static_cast<uint32_t>(header.payload_length + c.change);
      rec::EncodeObjectHeader(header, at);
      changed = true;
    }
    ASSERT_TRUE(changed);
    rec::test::WriteFileBytes(path, bytes);
    ASSERT_EQ(harness.OpenAndWait(path), 0);
    ASSERT_EQ(harness.center()->Play(1.0f), 0);
    ASSERT_TRUE(harness.log().WaitFor("play 0"));
    harness.FlushPlayThread();
    harness.Settle();
    EXPECT_EQ(harness.FirePlayTimer(), 2 * kS - 500);
    ASSERT_TRUE(harness.log().WaitFor("complete"));
    harness.Settle();
    std::vector<int> tags;
    for (const std::string& line : harness.log().Matching("data "))
      tags.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(harness.log().Count("play -2402"), 0u);
  }
}

// A working copy that can no longer be read ends the play, reported once;
// the play thread does not ask again, and a new play fails the same way.
TEST_F(PlayClockTest, AReadFailureEndsThePlayReportedOnce) {
  std::vector<RecordStep> steps = {Voice(0)};
  for (uint32_t i = 0; i < 48; ++i)
    steps.push_back(Sample(100 + i * 10, i + 1, 64 * 1024));
  OpenScript(steps);
  // Once the whole record has arrived, the bytes after the first objects go
  // from under the storage.
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(harness_.dir().Append("clock.emvx"), &size));
  const std::string all = std::to_string(size);
  ASSERT_TRUE(log().WaitFor("downloaded " + all + " " + all));
  ASSERT_EQ(truncate(center()->working_copy_path().value().c_str(), 256 << 10),
            0);
  for (size_t play = 1; play <= 2; ++play) {
    SCOPED_TRACE(play);
    ASSERT_EQ(center()->Play(1.0f), 0);
    ASSERT_TRUE(log().WaitFor("play -2402", play));
    harness_.FlushPlayThread();
    EXPECT_EQ(center()->state(), kPlayStateReady);
    bool playing = true;
    EXPECT_EQ(center()->IsPlaying(&playing), 0);
    EXPECT_FALSE(playing);
    EXPECT_EQ(log().Count("play -2402"), play);
    EXPECT_EQ(log().Count("play 0"), 0u);
    EXPECT_EQ(harness_.FirePlayTimer(), -1);
  }
}

// A record from the first to the last microsecond of the 64-bit range: its
// length and every wait saturate instead of overflowing.
TEST_F(PlayClockTest, ARecordSpanningAllOfTimeDoesNotOverflow) {
  constexpr int64_t kFirst = std::numeric_limits<int64_t>::min();
  constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
  std::vector<RecordStep> steps = {Voice(0), Sample(100, 1), Sample(0, 2)};
  steps[0].time = kFirst;
  steps[1].time = kFirst + 100;
  steps[2].time = kLast;
  const base::FilePath path = harness_.dir().Append("all_of_time.emvx");
  rec::test::WriteScriptedRecord(path, kFirst, steps);
  ASSERT_EQ(harness_.OpenAndWait(path), 0);
  int64_t seconds = 0;
  ASSERT_EQ(center()->GetDuration(&seconds), 0);
  EXPECT_EQ(seconds, kLast / kS);
  StartPlay();
  Settle();
  EXPECT_EQ(Tags(), std::vector<int>{1});
  EXPECT_EQ(harness_.FirePlayTimer(), kLast);
  Settle();
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2}));
  const std::string all_seconds = std::to_string(kLast / kS);
  EXPECT_TRUE(log().WaitFor("progress " + all_seconds + " " + all_seconds));
  ASSERT_TRUE(log().WaitFor("complete"));
  ASSERT_EQ(center()->Skip(1), 0);
  ASSERT_TRUE(log().WaitFor("skip"));
}

}  // namespace
}  // namespace play
