// The play centre's read of a record into its play buffers: a 200 MB
// record of 64 KiB video objects read object by object through FillBuffer
// (as playing reads it, a 4 MiB buffer at a time), against the same file
// read raw with base::File in 4 MiB pieces. The goal: at most 1.5 times
// the raw read.
// And a seek to random seconds of records of 1, 10 and 60 minutes (a camera
// with a key picture every ten seconds and about 14 whiteboard commands a
// second), which rebuilds the pictures from the key object and hands out
// every board command before the entry again, against reading the bytes
// from the entry's key object to the entry raw, the same for every length.
// The goal: at most 2 times that read, flat in the record's length. Beside
// it that read with each board command before the entry read too (what
// rebuilding the board from its commands must read), and the raw read of
// everything before the entry, which those commands span.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_util.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/seek_lookup.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

constexpr int64_t kStart = 1000000;
constexpr size_t kObject = 64 * 1024;
constexpr size_t kRecordBytes = size_t{200} << 20;

// The one play state a process may hold, for every arm.
play::test::PlayCenterHarness& Harness() {
  static play::test::PlayCenterHarness* harness = [] {
    auto* made = new play::test::PlayCenterHarness();
    CHECK(made->Start());
    return made;
  }();
  return *harness;
}

// Opens `path` in the play centre, closing the record open before, and
// waits until the whole file is in the working copy.
void OpenRecord(const base::FilePath& path) {
  static base::FilePath* open = new base::FilePath();
  if (*open == path)
    return;
  if (!open->empty())
    CHECK_EQ(Harness().center()->Close(), 0);
  Harness().log().Clear();
  int64_t size = 0;
  CHECK(base::GetFileSize(path, &size));
  CHECK_EQ(Harness().OpenAndWait(path), 0);
  const std::string whole = std::to_string(size);
  CHECK(Harness().log().WaitFor("downloaded " + whole + " " + whole));
  Harness().log().Clear();
  *open = path;
}

// Bob's session `id` of `kind` begins as the record starts.
rec::test::RecordStep BeginStep(uint32_t id, uint8_t kind) {
  rec::test::RecordStep begin;
  begin.what = rec::test::RecordStep::kBegin;
  begin.id = id;
  begin.kind = kind;
  begin.time = kStart;
  begin.name = "bob";
  return begin;
}

// The 200 MB record, made once.
struct Record {
  Record() {
    std::vector<rec::test::RecordStep> steps = {BeginStep(1, rec::kVideo)};
    for (size_t i = 0; i * (kObject + 36) < kRecordBytes; ++i) {
      rec::test::RecordStep data;
      data.id = 1;
      data.time = kStart + static_cast<int64_t>(i) * 40000;
      data.key = i % 90 == 0;
      data.payload = rec::test::Bytes(kObject, static_cast<uint8_t>(i));
      steps.push_back(std::move(data));
    }
    path = Harness().dir().Append("big.emvx");
    rec::test::WriteScriptedRecord(path, kStart, steps);
    CHECK(base::GetFileSize(path, &size));
  }

  base::FilePath path;
  int64_t size = 0;
};

Record& TheRecord() {
  static Record* record = new Record();
  return *record;
}

void BM_FillBuffer(benchmark::State& state) {
  Record& record = TheRecord();
  OpenRecord(record.path);
  for (auto _ : state) {
    const int64_t bytes = Harness().center()->ReadAllForTesting();
    benchmark::DoNotOptimize(bytes);
    CHECK_GT(bytes, 0);
  }
  state.SetBytesProcessed(state.iterations() * record.size);
}
BENCHMARK(BM_FillBuffer)->Unit(benchmark::kMillisecond);

void BM_RawRead(benchmark::State& state) {
  Record& record = TheRecord();
  std::vector<char> buffer(4 << 20);
  for (auto _ : state) {
    base::File file(record.path, base::File::FLAG_OPEN | base::File::FLAG_READ);
    int64_t at = 0;
    for (;;) {
      const int read =
          file.Read(at, buffer.data(), static_cast<int>(buffer.size()));
      if (read <= 0)
        break;
      at += read;
    }
    benchmark::DoNotOptimize(at);
  }
  state.SetBytesProcessed(state.iterations() * record.size);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

constexpr int64_t kSecond = 1000000;
// The board's commands per hour; records of every length have the rate.
constexpr int kBoardCommandsPerHour = 50000;
constexpr int kPicturesPerSecond = 10;
constexpr int kKeyEvery = 10 * kPicturesPerSecond;
constexpr size_t kPicture = 2 * 1024;
constexpr size_t kCommand = 200;

// A record of `minutes`, opened once for the seek arms of its length.
struct TimedRecord {
  explicit TimedRecord(int minutes) : seconds(int64_t{60} * minutes) {
    std::vector<rec::test::RecordStep> steps = {BeginStep(1, rec::kVideo),
                                                BeginStep(2, rec::kWhiteboard)};
    const int64_t pictures = seconds * kPicturesPerSecond;
    const int64_t picture_gap = kSecond / kPicturesPerSecond;
    const int board_commands = kBoardCommandsPerHour / 60 * minutes;
    // The last command comes before the last picture.
    const int64_t command_gap =
        (seconds * kSecond - picture_gap) / board_commands;
    int64_t next_command = 0;
    int commands = 0;
    for (int64_t i = 0; i < pictures; ++i) {
      const int64_t at = i * picture_gap;
      while (commands < board_commands && next_command <= at) {
        rec::test::RecordStep command;
        command.id = 2;
        command.time = kStart + next_command;
        command.payload =
            rec::test::Bytes(kCommand, static_cast<uint8_t>(commands));
        steps.push_back(std::move(command));
        ++commands;
        next_command += command_gap;
      }
      rec::test::RecordStep picture;
      picture.id = 1;
      picture.time = kStart + at;
      picture.key = i % kKeyEvery == 0;
      picture.payload = rec::test::Bytes(kPicture, static_cast<uint8_t>(i));
      steps.push_back(std::move(picture));
    }
    CHECK_EQ(commands, board_commands);
    path = Harness().dir().Append("timed-" + std::to_string(minutes) + ".emvx");
    const rec::test::SampleRecord written =
        rec::test::WriteScriptedRecord(path, kStart, steps);
    index = written.time_index;
    no_keys = written.no_keys;
    CHECK(!index.empty());
  }

  // The seconds every arm seeks to, the same for each.
  std::vector<int64_t> Targets() const {
    std::mt19937 random(89);
    std::uniform_int_distribution<int64_t> second(1, seconds - 1);
    std::vector<int64_t> targets(64);
    for (int64_t& target : targets)
      target = second(random);
    return targets;
  }

  const int64_t seconds;
  base::FilePath path;
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
};

TimedRecord& TheTimedRecord(int minutes) {
  static std::map<int, TimedRecord*>* records = new std::map<int, TimedRecord*>;
  TimedRecord*& record = (*records)[minutes];
  if (!record)
    record = new TimedRecord(minutes);
  return *record;
}

// The argument of every seek arm: the record's minutes.
void SeekLengths(benchmark::internal::Benchmark* bench) {
  bench->ArgName("minutes")->Arg(1)->Arg(10)->Arg(60);
}

// A seek, done when the play thread has handed out what it replays (the
// pictures from the key object and the board's commands before the entry)
// and the scripted managers have taken it.
void BM_Seek(benchmark::State& state) {
  TimedRecord& record = TheTimedRecord(static_cast<int>(state.range(0)));
  const std::vector<int64_t> targets = record.Targets();
  OpenRecord(record.path);
  play::test::PlayCenterHarness& harness = Harness();
  size_t next = 0;
  for (auto _ : state) {
    CHECK_EQ(harness.center()->Skip(targets[next++ % targets.size()]), 0);
    harness.FlushPlayThread();
    harness.RunOnUi([] {});
    state.PauseTiming();
    harness.log().Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Seek)->Apply(SeekLengths)->Unit(benchmark::kMillisecond);

enum class SeekRead {
  // The bytes from the entry's key object to the entry: the goal's
  // reference, the same for every length.
  kFromKey,
  // Those bytes and each board command before the entry, read one by one:
  // the board state the seek rebuilds by handing out every command again.
  kFromKeyAndBoard,
  // Everything before the entry, which the board's commands span.
  kPrefix,
};

void SeekRawRead(benchmark::State& state, SeekRead what) {
  TimedRecord& record = TheTimedRecord(static_cast<int>(state.range(0)));
  const std::vector<int64_t> targets = record.Targets();
  std::vector<char> buffer(4 << 20);
  size_t next = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    int64_t target = targets[next++ % targets.size()] * kSecond;
    const play::SeekEntry entry = play::SeekLookup(
        record.index.data(), record.index.size(), kStart, &target);
    CHECK_GE(entry.index, 0);
    base::File file(record.path, base::File::FLAG_OPEN | base::File::FLAG_READ);
    const int64_t first =
        what == SeekRead::kPrefix ? int64_t{84} : entry.key_offset;
    for (int64_t at = first; at < entry.entry_offset;) {
      const int want = static_cast<int>(std::min<int64_t>(
          static_cast<int64_t>(buffer.size()), entry.entry_offset - at));
      const int read = file.Read(at, buffer.data(), want);
      CHECK_GT(read, 0);
      at += read;
    }
    bytes += entry.entry_offset - first;
    if (what == SeekRead::kFromKeyAndBoard) {
      constexpr int kBlock =
          static_cast<int>(rec::kObjectBlockMinSize + kCommand);
      for (const rec::NoKeySessionIndexObj& command : record.no_keys) {
        if (command.offset >= entry.entry_offset)
          break;
        CHECK_EQ(file.Read(command.offset, buffer.data(), kBlock), kBlock);
        bytes += kBlock;
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(bytes);
}

void BM_SeekRawRead(benchmark::State& state) {
  SeekRawRead(state, SeekRead::kFromKey);
}
BENCHMARK(BM_SeekRawRead)->Apply(SeekLengths)->Unit(benchmark::kMillisecond);

void BM_SeekBoardRawRead(benchmark::State& state) {
  SeekRawRead(state, SeekRead::kFromKeyAndBoard);
}
BENCHMARK(BM_SeekBoardRawRead)
    ->Apply(SeekLengths)
    ->Unit(benchmark::kMillisecond);

void BM_SeekPrefixRawRead(benchmark::State& state) {
  SeekRawRead(state, SeekRead::kPrefix);
}
BENCHMARK(BM_SeekPrefixRawRead)
    ->Apply(SeekLengths)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
