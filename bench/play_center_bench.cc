// The play centre's read of a record into its play buffers: a 200 MB
// record of 64 KiB video objects read object by object through FillBuffer
// (as playing reads it, a 4 MiB buffer at a time), against the same file
// read raw with base::File in 4 MiB pieces. The goal: at most 1.5 times
// the raw read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/file.h"
#include "base/file_util.h"
#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/tests/support/play_center_harness.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace {

constexpr int64_t kStart = 1000000;
constexpr size_t kObject = 64 * 1024;
constexpr size_t kRecordBytes = size_t{200} << 20;

// One opened record, made once for every arm.
struct Record {
  Record() {
    CHECK(harness.Start());
    std::vector<rec::test::RecordStep> steps;
    rec::test::RecordStep begin;
    begin.what = rec::test::RecordStep::kBegin;
    begin.id = 1;
    begin.kind = rec::kVideo;
    begin.time = kStart;
    begin.name = "bob";
    steps.push_back(begin);
    for (size_t i = 0; i * (kObject + 36) < kRecordBytes; ++i) {
      rec::test::RecordStep data;
      data.id = 1;
      data.time = kStart + static_cast<int64_t>(i) * 40000;
      data.key = i % 90 == 0;
      data.payload = rec::test::Bytes(kObject, static_cast<uint8_t>(i));
      steps.push_back(std::move(data));
    }
    path = harness.dir().Append("big.emvx");
    rec::test::WriteScriptedRecord(path, kStart, steps);
    CHECK(base::GetFileSize(path, &size));
    CHECK_EQ(harness.OpenAndWait(path), 0);
    const std::string whole = std::to_string(size);
    CHECK(harness.log().WaitFor("downloaded " + whole + " " + whole));
  }

  play::test::PlayCenterHarness harness;
  base::FilePath path;
  int64_t size = 0;
};

Record& TheRecord() {
  static Record* record = new Record();
  return *record;
}

void BM_FillBuffer(benchmark::State& state) {
  Record& record = TheRecord();
  for (auto _ : state) {
    const int64_t bytes = record.harness.center()->ReadAllForTesting();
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

}  // namespace

BENCHMARK_MAIN();
