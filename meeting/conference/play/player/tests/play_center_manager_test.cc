/*
 * Plays scripted records through a real play centre and checks return codes, states and the lines
 * gathered in the harness's event log. Steps made by Begin, Data and End are written to a file in
 * the harness's directory, opened through the local download centre, then played, skipped or
 * closed. An accepted command reports its outcome later as a log line, so tests count the matching
 * lines before a command and wait for one more. Holding the download centre's sending freezes an
 * open halfway, and firing the play timer by hand replaces waiting for record time.
 */
#include "meeting/conference/play/player/conf_play_center_manager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/download/conf_play_local_download_center.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using rec::test::Bytes;
using rec::test::RecordStep;
using test::PlayCenterHarness;

// Times here are in microseconds. kStart is the record's absolute start and kSecond a length; they
// share a value but are not interchangeable.
constexpr int64_t kStart = 1000000;
constexpr int64_t kSecond = 1000000;

// A payload of `size` bytes whose first four carry `tag`.
Bytes Tagged(uint32_t tag, size_t size = 16) {
  // The lower bound of 4 keeps the copy below inside the vector: a size of 0 still gives four
  // bytes, all of them tag.
  Bytes bytes(std::max<size_t>(size, 4), 0x5A);
  std::memcpy(bytes.data(), &tag, sizeof(tag));
  return bytes;
}

// `at` counts from the record's start: at = 100 gives a step time of 1000100.
RecordStep Begin(uint32_t id, uint8_t kind, int64_t at, const char* name) {
  RecordStep step;
  step.what = RecordStep::kBegin;
  step.id = id;
  step.kind = kind;
  step.time = kStart + at;
  step.name = name;
  return step;
}

// `size` includes the tag, so the default 16 is four bytes of tag and twelve of filler.
RecordStep Data(uint32_t id,
                int64_t at,
                uint32_t tag,
                bool key = false,
                size_t size = 16) {
  RecordStep step;
  step.what = RecordStep::kData;
  step.id = id;
  step.time = kStart + at;
  step.key = key;
  step.payload = Tagged(tag, size);
  return step;
}

// Only the id tells which session ends; kind and name keep the step's defaults.
RecordStep End(uint32_t id, int64_t at) {
  RecordStep step;
  step.what = RecordStep::kEnd;
  step.id = id;
  step.time = kStart + at;
  return step;
}

// GoogleTest builds a new fixture for each test, so log lines and open channels do not carry over
// between tests, though they do between the cases looped over inside one.
class PlayCenterTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running against a harness that never started.
  void SetUp() override { ASSERT_TRUE(harness_.Start()); }

  // With `finish` false the record is left without its tables. The default name gives the same
  // path again, so a test that writes twice closes the first record before the second write.
  base::FilePath Write(const std::vector<RecordStep>& steps,
                       bool finish = true,
                       const char* name = "record.emvx") {
    const base::FilePath path = harness_.dir().Append(name);
    rec::test::WriteScriptedRecord(path, kStart, steps, finish);
    return path;
  }

  PlayCenterManager* center() { return harness_.center(); }
  test::EventLog& log() { return harness_.log(); }

  // A record that stays playing: its objects are ten seconds apart, and
  // the play timer fires only when a test fires it; a continued play hands
  // out the pending one at once, and still has another to wait for.
  base::FilePath LongRecord() {
    return Write({Begin(1, rec::kVoice, 0, "alice"), Data(1, 100, 1),
                  Data(1, 10 * kSecond, 2), Data(1, 20 * kSecond, 3),
                  End(1, 20 * kSecond + 1)});
  }

  PlayCenterHarness harness_;
};

// Every command in every state: its result and the state it leaves.
TEST_F(PlayCenterTest, CommandsByState) {
  enum Command { kPlay, kSpeed, kPause, kContinue, kStop, kSkip, kClose };
  // The states as the loop reaches them: 0 nothing open, 1 an open still waiting for its download,
  // 2 opened, 3 playing, 4 paused. -2407 refuses a command in that state, and in those rows `next`
  // equals `state`.
  struct Case {
    int state;
    Command command;
    int result;
    int next;
  } const kCases[] = {
      {0, kPlay, -2407, 0},     {0, kSpeed, -2407, 0},
      {0, kPause, -2407, 0},    {0, kContinue, -2407, 0},
      {0, kStop, -2407, 0},     {0, kSkip, -2407, 0},
      {0, kClose, -2407, 0},    {1, kPlay, -2407, 1},
      {1, kSpeed, 0, 1},        {1, kPause, -2407, 1},
      {1, kContinue, -2407, 1}, {1, kStop, -2407, 1},
      {1, kSkip, -2407, 1},     {1, kClose, 0, 0},
      {2, kPlay, 0, 3},         {2, kSpeed, 0, 2},
      {2, kPause, -2407, 2},    {2, kContinue, -2407, 2},
      {2, kStop, -2407, 2},     {2, kSkip, 0, 2},
      {2, kClose, 0, 0},        {3, kPlay, -2407, 3},
      {3, kSpeed, 0, 3},        {3, kPause, 0, 4},
      {3, kContinue, -2407, 3}, {3, kStop, 0, 2},
      {3, kSkip, 0, 3},         {3, kClose, 0, 0},
      {4, kPlay, -2407, 4},     {4, kSpeed, 0, 4},
      {4, kPause, -2407, 4},    {4, kContinue, 0, 3},
      {4, kStop, 0, 2},         {4, kSkip, 0, 4},
      {4, kClose, 0, 0},
  };
  const base::FilePath path = LongRecord();
  LocalDownloadCenter* local = harness_.shared()->local_download_center();
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << "state " << c.state << " command " << c.command);
    // With sending held the open gets no answer, so state 1 lasts until the command is given;
    // otherwise the open might already have reached state 2.
    if (c.state == 1) {
      local->HoldSendingForTesting(true);
      ASSERT_EQ(center()->Open(path, true), 0);
    } else if (c.state >= 2) {
      ASSERT_EQ(harness_.OpenAndWait(path), 0);
    }
    if (c.state >= 3) {
      // The log is not cleared between cases, so a plain wait for "play 0" would be met at once by
      // a line from an earlier case.
      const size_t plays = log().Count("play 0");
      ASSERT_EQ(center()->Play(1.0f), 0);
      ASSERT_TRUE(log().WaitFor("play 0", plays + 1));
    }
    if (c.state == 4) {
      ASSERT_EQ(center()->Pause(), 0);
    }
    // Stops the test if the setup missed its state, since the row's result would then say nothing
    // about the state it names.
    ASSERT_EQ(center()->state(), c.state);
    int result = 0;
    switch (c.command) {
      case kPlay:
        result = center()->Play(1.0f);
        break;
      case kSpeed:
        result = center()->ChangePlaySpeed(2.0f);
        break;
      case kPause:
        result = center()->Pause();
        break;
      case kContinue:
        result = center()->Continue();
        break;
      case kStop:
        result = center()->Stop();
        break;
      case kSkip:
        // Second 5 lies between LongRecord's objects at 0.0001 s and 10 s, so the skip stays
        // inside the record.
        result = center()->Skip(5);
        break;
      case kClose:
        result = center()->Close();
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(center()->state(), c.next);
    harness_.FlushPlayThread();
    // The next case needs a closed centre. In state 0 another close would return -2407, as the
    // table's row for it says.
    if (center()->state() != 0) {
      EXPECT_EQ(center()->Close(), 0);
    }
    // Let go only after the close, so that a held open cannot finish and change the state checked
    // above.
    local->HoldSendingForTesting(false);
    harness_.FlushPlayThread();
  }
}

TEST_F(PlayCenterTest, ARecordWithoutTables) {
  const base::FilePath path =
      Write({Begin(1, rec::kVoice, 0, "alice"), Data(1, 100, 1)}, false);
  // Refused at once when complete records are asked for: no channel.
  EXPECT_EQ(center()->Open(path, true), -2404);
  // -1 is the id while there is no channel, so this shows that the refusal came before a download
  // was begun.
  EXPECT_EQ(center()->channel_id(), -1);
  EXPECT_EQ(center()->state(), 0);
  // Otherwise opened for its tables to be rebuilt.
  EXPECT_EQ(harness_.OpenAndWait(path, false), -2404);
  // Here -2404 is a notice, not a failure: the centre is ready to play and repair_mode() tells
  // that the tables were missing.
  EXPECT_EQ(center()->state(), 2);
  EXPECT_TRUE(center()->repair_mode());
  EXPECT_EQ(center()->Close(), 0);
  EXPECT_FALSE(center()->repair_mode());
}

// A record without tables plays the objects it holds and then ends, also
// when its last block was torn by the kill and never becomes whole.
TEST_F(PlayCenterTest, ARecordWithoutTablesPlaysToItsEnd) {
  const struct {
    const char* what;
    size_t torn;
  } kCases[] = {{"whole blocks", 0}, {"a torn last block", 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const base::FilePath path =
        Write({Begin(1, rec::kVoice, 0, "alice"), Data(1, 100, 1),
               Data(1, kSecond, 2), End(1, 3 * kSecond)},
              false);
    // Zeros after the whole blocks imitate a block of which only seven bytes reached the disk; the
    // case with 0 leaves the file as written.
    Bytes bytes = rec::test::ReadFileBytes(path);
    bytes.insert(bytes.end(), c.torn, 0);
    rec::test::WriteFileBytes(path, bytes);
    // The counts below are totals, so the first case's "complete" and data lines must not be there
    // in the second.
    log().Clear();
    ASSERT_EQ(harness_.OpenAndWait(path, false), -2404);
    ASSERT_EQ(center()->Play(1.0f), 0);
    ASSERT_TRUE(log().WaitFor("play 0"));
    harness_.FlushPlayThread();
    // Each firing lets the play move on by one wait, and settling lets its work finish before the
    // next. The limit of eight turns a play that never ends into a failed count below instead of a
    // hang.
    for (int fire = 0; fire < 8 && log().Count("complete") == 0; ++fire) {
      harness_.FirePlayTimer();
      harness_.Settle();
    }
    EXPECT_EQ(log().Count("complete"), 1u);
    EXPECT_EQ(log().Count("data 1 "), 2u);
    // The end of a play leads back to the opened state, not to the closed one, so the record still
    // has to be closed.
    EXPECT_EQ(center()->state(), kPlayStateReady);
    EXPECT_EQ(center()->Close(), 0);
    harness_.Settle();
  }
}

// The play centre fuzz target's seeds are a command count, the commands
// and a record: every record among them opens, so the fuzzer starts from
// playback instead of from files the check refuses.
TEST_F(PlayCenterTest, EveryPlayFuzzSeedOpens) {
  const char* data = std::getenv("BRV_TEST_DATA");
  ASSERT_NE(data, nullptr);
  // Two levels up from the data directory: /a/b/c leads to /a/fuzz/corpus/play_center_fuzzer. A
  // trailing slash would use up one of the levels, so the variable has to be set without one.
  const std::filesystem::path seeds =
      std::filesystem::path(data).parent_path().parent_path() / "fuzz" /
      "corpus" / "play_center_fuzzer";
  size_t opened = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().string());
    const Bytes seed =
        rec::test::ReadFileBytes(base::FilePath(entry.path().string()));
    ASSERT_FALSE(seed.empty());
    // The first byte is the command count, capped at 16. A seed starting with 3 has its commands
    // in bytes 1 to 3 and its record from byte 4; one starting with 200 is read as having 16.
    const size_t count = std::min<size_t>(seed[0], 16);
    // Strictly greater, so that at least one byte of record follows the commands.
    ASSERT_GT(seed.size(), 1 + count);
    const base::FilePath path = harness_.dir().Append("seed.emvx");
    rec::test::WriteFileBytes(path,
                              Bytes(seed.begin() + 1 + count, seed.end()));
    const int result = harness_.OpenAndWait(path, false);
    // Both codes mean an opened record: 0 with its tables, -2404 with tables to be rebuilt.
    EXPECT_TRUE(result == 0 || result == -2404) << result;
    EXPECT_EQ(center()->Close(), 0);
    harness_.Settle();
    ++opened;
  }
  // Without a lower bound an empty directory would pass, since the loop would check nothing.
  EXPECT_GE(opened, 5u);
}

// A record its recorder still writes is not opened to have its tables
// rebuilt (which would put the rebuilt copy in its place), nor as complete.
TEST_F(PlayCenterTest, ARecordStillBeingRecordedIsNotOpened) {
  const base::FilePath path = harness_.dir().Append("live.emvx");
  rec::RecordStorage recorder;
  ASSERT_TRUE(recorder.Create(path));
  ASSERT_GT(recorder.WriteObject(1, 4, 100, 0, rec::test::Payload({1, 2, 3})),
            0);
  // The recorder stays open through both rows. That is what turns the second answer into -2402: a
  // record without tables that nobody is writing opens with -2404 instead.
  const struct {
    bool require_tables;
    int result;
  } kCases[] = {{true, -2404}, {false, -2402}};
  for (const auto& c : kCases) {
    EXPECT_EQ(center()->Open(path, c.require_tables), c.result);
    EXPECT_EQ(center()->channel_id(), -1);
    EXPECT_EQ(center()->state(), 0);
  }
  ASSERT_TRUE(recorder.Close());
  // Closing the storage does not add the tables, so the record is still refused as complete.
  EXPECT_EQ(center()->Open(path, true), -2404);
}

TEST_F(PlayCenterTest, ASecondOpenWaitsForClose) {
  const base::FilePath path = LongRecord();
  ASSERT_EQ(harness_.OpenAndWait(path), 0);
  // An open on top of another gives -1, not the -2407 of a command in the wrong state, and leaves
  // the first open in place.
  EXPECT_EQ(center()->Open(path, true), -1);
  EXPECT_EQ(center()->Close(), 0);

  // A failed open stays in state 1 until it is closed.
  const base::FilePath short_file = harness_.dir().Append("short");
  // One byte short of the 84 that a record header takes.
  rec::test::WriteFileBytes(short_file, Bytes(83, 0));
  const size_t opens = log().Count("open ");
  // 0 only says that the download was started; the failure comes later as an "open" line.
  ASSERT_EQ(center()->OpenDownload(short_file.value()), 0);
  ASSERT_TRUE(log().WaitFor("open ", opens + 1));
  // The last line is compared because the log still holds the "open 0" of the first record.
  EXPECT_EQ(log().Matching("open ").back(), "open -2402");
  EXPECT_EQ(center()->state(), 1);
  EXPECT_EQ(center()->Open(path, true), -1);
  EXPECT_EQ(center()->Close(), 0);
  EXPECT_EQ(harness_.OpenAndWait(path), 0);
}

// Pins the shortest file taken for a record: 84 bytes hold a whole header and open without tables,
// 83 do not and fail.
TEST_F(PlayCenterTest, RecordsOfEightyFourAndEightyThreeBytes) {
  struct Case {
    size_t size;
    const char* opened;
  } const kCases[] = {{84, "open -2404"}, {83, "open -2402"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    const base::FilePath path = harness_.dir().Append("bytes");
    Bytes bytes = rec::test::RecordStart(rec::RecordHeader());
    // Cuts the start of a record, made from a default header, to exactly the size under test.
    bytes.resize(c.size);
    rec::test::WriteFileBytes(path, bytes);
    const size_t opens = log().Count("open ");
    ASSERT_EQ(center()->OpenDownload(path.value()), 0);
    ASSERT_TRUE(log().WaitFor("open ", opens + 1));
    EXPECT_EQ(log().Matching("open ").back(), c.opened);
    EXPECT_EQ(center()->Close(), 0);
  }
}

TEST_F(PlayCenterTest, CloseWhileOpeningDeletesTheWorkingCopy) {
  const base::FilePath path = LongRecord();
  // Keeps the download from finishing, so the close really falls into the opening.
  harness_.shared()->local_download_center()->HoldSendingForTesting(true);
  ASSERT_EQ(center()->Open(path, true), 0);
  const base::FilePath copy = center()->working_copy_path();
  EXPECT_TRUE(base::PathExists(copy));
  EXPECT_EQ(copy.DirName(), harness_.dir());
  EXPECT_EQ(center()->Close(), 0);
  EXPECT_EQ(center()->state(), 0);
  EXPECT_FALSE(base::PathExists(copy));
  // Only the copy may go; the user's own record has to survive the close.
  EXPECT_TRUE(base::PathExists(path));
}

// A record closed while its first requests were held back (with tables
// asked for or not, with the start's answer seen or not): once the requests
// are let go, the next open downloads the record whole and reads it.
TEST_F(PlayCenterTest, AnOpenAfterHeldRequestsDownloadsWhole) {
  const base::FilePath path = LongRecord();
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  LocalDownloadCenter* local = harness_.shared()->local_download_center();
  // The variant's two bits choose the case: 0 and 2 ask for tables, 1 and 3 do not; 2 and 3 also
  // get the start's answer before the close.
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    local->HoldSendingForTesting(true);
    ASSERT_EQ(center()->Open(path, variant % 2 == 0), 0);
    const int id = center()->channel_id();
    auto* observer = static_cast<IPlayDownloadCenter::Observer*>(center());
    if (variant >= 2) {
      // Gives the start's answer by hand, since the held requests cannot bring it; settling then
      // makes sure it was handled before the close.
      harness_.RunOnUi([&] { observer->OnStartDownload(id, size, 0, 0); });
      harness_.Settle();
    }
    EXPECT_EQ(center()->Close(), 0);
    // The held requests are let go only now, when the channel they were made for is closed.
    local->HoldSendingForTesting(false);
    harness_.Settle();
    // Makes sure that the "downloaded" line awaited below comes from the new open.
    log().Clear();
    ASSERT_EQ(harness_.OpenAndWait(path), 0);
    EXPECT_TRUE(log().WaitFor("downloaded " + std::to_string(size) + " " +
                              std::to_string(size)));
    // LongRecord has five steps, three of them data.
    EXPECT_GE(center()->ReadAllForTesting(), 3);
    EXPECT_EQ(center()->Close(), 0);
    harness_.Settle();
  }
}

TEST_F(PlayCenterTest, SessionsByKind) {
  const base::FilePath path = harness_.dir().Append("sample.emvx");
  rec::test::WriteSampleRecord(path);
  EXPECT_TRUE(center()->GetSessions(0).empty());
  ASSERT_EQ(harness_.OpenAndWait(path), 0);
  // Kind 0 asks for sessions of all kinds, and kinds without sessions give an empty list, not an
  // error.
  struct Case {
    int kind;
    std::vector<std::string> names;
  } const kCases[] = {{0, {"alice", "bob", "carol"}},
                      {1, {"alice"}},
                      {2, {"bob"}},
                      {3, {"carol"}},
                      {5, {}},
                      {7, {}},
                      {-1, {}}};
  for (const Case& c : kCases) {
    std::vector<std::string> names;
    for (const PlaySessionInfo& info : center()->GetSessions(c.kind)) {
      names.push_back(info.first_name);
      if (c.kind != 0) {
        EXPECT_EQ(info.kind, c.kind);
      }
    }
    EXPECT_EQ(names, c.names) << c.kind;
  }
  // Starts at a value no duration has, so a call that leaves it alone is noticed.
  int64_t duration = -1;
  EXPECT_EQ(center()->GetDuration(&duration), 0);
  EXPECT_EQ(duration, 3);
}

TEST_F(PlayCenterTest, EventsOfAnotherChannelAreIgnored) {
  const base::FilePath path = LongRecord();
  harness_.shared()->local_download_center()->HoldSendingForTesting(true);
  ASSERT_EQ(center()->Open(path, true), 0);
  // Any id but the open channel's would do; the events below carry it in place of the right one.
  const int other = center()->channel_id() + 1000;
  IPlayDownloadCenter::Observer* as_observer = center();
  IPlayDownloadCenter::DataObserver* as_data = center();
  download::Region header{0, 84, 84};
  const Bytes bytes(84, 0xEE);
  as_data->OnDownloadData(other, header, 0, bytes.data(), 84);
  as_observer->OnDownloadProgress(other, header, 0, 84);
  // A failed start: taken for the open channel, it would end the opening with an "open" line.
  as_observer->OnStartDownload(other, 84, 0, -5);
  // Lets wrongly accepted events take effect before the checks that nothing happened.
  harness_.FlushPlayThread();
  EXPECT_EQ(center()->state(), 1);
  EXPECT_EQ(log().Count("downloaded"), 0u);
  EXPECT_EQ(log().Count("open"), 0u);
  EXPECT_EQ(center()->Close(), 0);
}

TEST_F(PlayCenterTest, ProgressForEveryPiece) {
  // Big enough for several pieces of the local centre.
  std::vector<RecordStep> steps = {Begin(1, rec::kVideo, 0, "bob")};
  // Twenty payloads of 64 KiB make 1310720 bytes, which is ten pieces of 128 KiB; with the header
  // and the tables that gives the twelve reports expected below.
  for (int i = 0; i < 20; ++i)
    steps.push_back(Data(1, 100 + i * 1000, i, i == 0, 64 * 1024));
  const base::FilePath path = Write(steps);
  ASSERT_EQ(harness_.OpenAndWait(path), 0);
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  ASSERT_TRUE(log().WaitFor("downloaded " + std::to_string(size) + " " +
                            std::to_string(size)));
  const std::vector<std::string> pieces = log().Matching("downloaded ");
  // Header, tables and at least ten pieces of 128 KiB or less of data.
  EXPECT_GE(pieces.size(), 12u);
  // Each report gives the counts as they stand when it is made: never
  // less than the one before, and never above the size.
  int64_t last = 0;
  for (const std::string& piece : pieces) {
    // The number after the last space is the count of bytes done, so the last report of a finished
    // download ends in the file's size.
    const int64_t done = std::stoll(piece.substr(piece.rfind(' ') + 1));
    EXPECT_GE(done, last) << piece;
    EXPECT_LE(done, size) << piece;
    last = done;
  }
}

}  // namespace
}  // namespace play
