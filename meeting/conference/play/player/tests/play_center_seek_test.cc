// Seeks of the play centre into scripted track managers, on a test tick
// clock.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/seek_lookup.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using rec::test::Bytes;
using rec::test::RecordStep;

constexpr int64_t kSeekStart = 3000000;
constexpr int64_t kMsUs = 1000;

RecordStep At(RecordStep::What what,
              uint32_t id,
              int64_t ms,
              uint32_t tag = 0,
              bool key = false,
              uint8_t kind = 0,
              const char* name = "") {
  RecordStep step;
  step.what = what;
  step.id = id;
  step.kind = kind;
  step.time = kSeekStart + ms * kMsUs;
  step.key = key;
  step.name = name;
  if (what == RecordStep::kData) {
    step.payload = Bytes(24, 0x44);
    std::memcpy(step.payload.data(), &tag, sizeof(tag));
  }
  return step;
}

// Video 2 from 0.1 s (keys at 0.2 and 2.2 s), whiteboard 3 from 0.15 s
// (commands at 0.3 and 1.5 s), voice 1 from 2.5 to 4.5 s; the video goes on
// to 6.5 s.
std::vector<RecordStep> SeekScript() {
  using S = RecordStep;
  return {
      At(S::kBegin, 2, 100, 0, false, rec::kVideo, "bob"),
      At(S::kBegin, 3, 150, 0, false, rec::kWhiteboard, "carol"),
      At(S::kData, 2, 200, 10, true),
      At(S::kData, 3, 300, 30),
      At(S::kData, 2, 500, 11),
      At(S::kData, 2, 1200, 12),
      At(S::kData, 3, 1500, 31),
      At(S::kData, 2, 2200, 13, true),
      At(S::kBegin, 1, 2500, 0, false, rec::kVoice, "alice"),
      At(S::kData, 2, 2600, 14),
      At(S::kData, 2, 3300, 15),
      At(S::kEnd, 1, 4500),
      At(S::kData, 2, 5200, 16),
      At(S::kData, 2, 6000, 17),
      At(S::kEnd, 2, 6500),
  };
}

class PlaySeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Start());
    const base::FilePath path = harness_.dir().Append("seek.emvx");
    rec::test::WriteScriptedRecord(path, kSeekStart, SeekScript());
    ASSERT_EQ(harness_.OpenAndWait(path), 0);
    int64_t size = 0;
    ASSERT_TRUE(base::GetFileSize(path, &size));
    const std::string whole = std::to_string(size);
    ASSERT_TRUE(log().WaitFor("downloaded " + whole + " " + whole));
  }

  // Tags handed to the manager of `kind`, in order.
  std::vector<int> Tags(int kind) {
    std::vector<int> tags;
    const std::string prefix = "kind " + std::to_string(kind) + " ";
    for (const std::string& line : log().Matching("data ")) {
      if (line.find(prefix) == std::string::npos)
        continue;
      tags.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    return tags;
  }

  // Session lines ("begin", "end", "reset") since the last Clear.
  std::vector<std::string> Lives() {
    std::vector<std::string> lives;
    for (const std::string& line : log().lines()) {
      if (line.rfind("begin ", 0) == 0 || line.rfind("end ", 0) == 0)
        lives.push_back(line);
    }
    return lives;
  }

  void Seek(int64_t seconds, const char* reported = "skip 0") {
    const size_t before = log().Count(reported);
    ASSERT_EQ(center()->Skip(seconds), 0);
    ASSERT_TRUE(log().WaitFor(reported, before + 1));
    harness_.Settle();
  }

  void PlayUntilTag(int kind, int tag) {
    const size_t plays = log().Count("play 0");
    ASSERT_EQ(center()->Play(1.0f), 0);
    ASSERT_TRUE(log().WaitFor("play 0", plays + 1));
    for (int i = 0; i < 40; ++i) {
      harness_.Settle();
      const std::vector<int> tags = Tags(kind);
      if (std::find(tags.begin(), tags.end(), tag) != tags.end())
        return;
      ASSERT_GE(harness_.FirePlayTimer(), 0) << "no more objects";
    }
    FAIL() << "tag " << tag << " never came";
  }

  int64_t Position() {
    int64_t position = -1;
    EXPECT_EQ(center()->GetPosition(&position), 0);
    return position;
  }

  PlayCenterManager* center() { return harness_.center(); }
  test::EventLog& log() { return harness_.log(); }

  test::PlayCenterHarness harness_;
};

TEST_F(PlaySeekTest, NegativeAndPastTheEnd) {
  Seek(-1, "skip -2000");
  EXPECT_EQ(Position(), 0);
  Seek(60);
  EXPECT_EQ(Position(), 6);
}

TEST_F(PlaySeekTest, TheSecondAlreadyShownChangesNothing) {
  Seek(0);
  harness_.Settle();
  EXPECT_TRUE(Lives().empty());
  EXPECT_EQ(log().Count("reset"), 0u);
  EXPECT_EQ(log().Count("data "), 0u);
}

// Before any play: the sessions open at 4.5 s are begun (and the voice,
// begun and ended in between, ended), pictures rebuilt from the last key,
// the whiteboard rebuilt from all its commands, and the object at the
// entry is not handed out; playing goes on after it.
TEST_F(PlaySeekTest, AForwardSeekBeforeThePlayReplaysUpToTheEntry) {
  Seek(4);
  EXPECT_EQ(Position(), 4);
  EXPECT_EQ(Lives(), (std::vector<std::string>{
                         "begin 2 kind 2 bob", "begin 3 kind 3 carol",
                         "begin 1 kind 1 alice", "end 1 kind 1"}));
  // Every video session is reset, and the whiteboard before its data is
  // replayed.
  EXPECT_EQ(log().Count("reset 2 kind 2"), 1u);
  EXPECT_EQ(log().Count("reset 3 kind 3"), 1u);
  const std::vector<std::string> lines = log().lines();
  const auto reset = std::find(lines.begin(), lines.end(), "reset 3 kind 3");
  const auto command = std::find_if(lines.begin(), lines.end(), [](auto& l) {
    return l.rfind("data 3 ", 0) == 0;
  });
  EXPECT_LT(reset, command);
  EXPECT_EQ(Tags(2), (std::vector<int>{13, 14, 15}));
  EXPECT_EQ(Tags(3), (std::vector<int>{30, 31}));
  // Playing goes on with the object after the entry, 0.7 s on.
  ASSERT_EQ(center()->Play(1.0f), 0);
  ASSERT_TRUE(log().WaitFor("play 0"));
  harness_.Settle();
  EXPECT_EQ(harness_.FirePlayTimer(), 700 * kMsUs);
  harness_.Settle();
  EXPECT_EQ(Tags(2), (std::vector<int>{13, 14, 15, 16}));
}

// Backwards, newest first: the voice's end is undone (a begin) before its
// begin is (an end); pictures from the key before 1.2 s.
TEST_F(PlaySeekTest, ABackwardSeekUndoesNewestFirst) {
  PlayUntilTag(2, 16);
  ASSERT_EQ(center()->Pause(), 0);
  ASSERT_TRUE(log().WaitFor("pause 0"));
  harness_.Settle();
  log().Clear();
  Seek(1);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(Lives(),
            (std::vector<std::string>{"begin 1 kind 1 alice", "end 1 kind 1"}));
  EXPECT_EQ(Tags(2), (std::vector<int>{10, 11}));
  EXPECT_EQ(Tags(3), (std::vector<int>{30}));
  // And forward again over the voice's begin and end.
  log().Clear();
  Seek(5);
  EXPECT_EQ(Lives(),
            (std::vector<std::string>{"begin 1 kind 1 alice", "end 1 kind 1"}));
  EXPECT_EQ(Tags(2), (std::vector<int>{13, 14, 15}));
  EXPECT_EQ(Tags(3), (std::vector<int>{30, 31}));
  EXPECT_EQ(Position(), 5);
}

// Board commands scattered between large pictures over more bytes than one
// read of the replay takes, one command larger than such a read among them:
// a seek hands every command before the entry on once, in record order.
TEST(PlaySeekDataTest, AReplayOverManyReadsHandsEveryCommandOnInOrder) {
  struct Case {
    const char* name;
    int64_t seconds;
    int big_command;  // -1: none
  } const kCases[] = {
      {"small commands", 4, -1},
      {"a command larger than a read", 4, 17},
      {"the large command first", 5, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::PlayCenterHarness harness;
    ASSERT_TRUE(harness.Start());
    using S = RecordStep;
    std::vector<RecordStep> steps = {
        At(S::kBegin, 3, 10, 0, false, rec::kWhiteboard, "carol"),
        At(S::kBegin, 2, 20, 0, false, rec::kVideo, "bob")};
    constexpr int kPictures = 70;
    for (int i = 0; i < kPictures; ++i) {
      RecordStep picture = At(S::kData, 2, 100 + i * 100, 100 + i, i % 10 == 0);
      picture.payload.resize(96 * 1024, 0x22);
      steps.push_back(std::move(picture));
      RecordStep command = At(S::kData, 3, 150 + i * 100, i);
      if (i == c.big_command)
        command.payload.resize(1536 * 1024, 0x33);
      steps.push_back(std::move(command));
    }
    const base::FilePath path = harness.dir().Append("runs.emvx");
    const std::vector<rec::RecordIndexObj> index =
        rec::test::WriteScriptedRecord(path, kSeekStart, steps).time_index;
    int64_t target = c.seconds * 1000 * kMsUs;
    const SeekEntry entry =
        SeekLookup(index.data(), index.size(), kSeekStart, &target);
    ASSERT_GE(entry.index, 0);
    const int64_t entry_time =
        index[static_cast<size_t>(entry.index)].time - kSeekStart;
    ASSERT_EQ(harness.OpenAndWait(path), 0);
    int64_t size = 0;
    ASSERT_TRUE(base::GetFileSize(path, &size));
    const std::string whole = std::to_string(size);
    ASSERT_TRUE(harness.log().WaitFor("downloaded " + whole + " " + whole));
    ASSERT_EQ(harness.center()->Skip(c.seconds), 0);
    ASSERT_TRUE(harness.log().WaitFor("skip 0"));
    harness.Settle();
    // Every command recorded before the entry comes, once and in order;
    // none after it.
    std::vector<int> tags;
    for (const std::string& line : harness.log().Matching("data 3 ")) {
      if (line.find("kind 3 ") != std::string::npos)
        tags.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    std::vector<int> expected;
    for (int i = 0; (150 + i * 100) * kMsUs < entry_time; ++i)
      expected.push_back(i);
    ASSERT_GT(expected.size(), 30u);
    EXPECT_EQ(tags, expected);
  }
}

TEST(PlaySeekDataTest, APausedSeekEndsAtTheFirstMissingObject) {
  test::PlayCenterHarness harness;
  ASSERT_TRUE(harness.Start());
  const base::FilePath path = harness.dir().Append("seek.emvx");
  rec::test::WriteScriptedRecord(path, kSeekStart, SeekScript());
  harness.center()->HoldDataRegionForTesting(true);
  ASSERT_EQ(harness.OpenAndWait(path), 0);
  ASSERT_EQ(harness.center()->Skip(4), 0);
  ASSERT_TRUE(harness.log().WaitFor("skip 0"));
  harness.Settle();
  // The sessions come from the tables; no object was there to replay.
  EXPECT_EQ(harness.log().Count("begin "), 3u);
  EXPECT_EQ(harness.log().Count("data "), 0u);
  int64_t position = -1;
  EXPECT_EQ(harness.center()->GetPosition(&position), 0);
  EXPECT_EQ(position, 4);
  harness.center()->HoldDataRegionForTesting(false);
}

}  // namespace
}  // namespace play
