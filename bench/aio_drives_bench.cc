// The loopback exchange of aio_exchange_bench on each socket drive in the
// same run: two network engines in one process, connected over loopback TCP
// on the completion-port drive, the select drive and the event-select drive
// (arguments: drive, message size; the drive is the engine's slot, or
// kEventSelect for slot 0 with the event-select option):
//   - throughput and message rate for 64 B, 4 KiB, 64 KiB and 1 MiB messages:
//     the client sends a batch, the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
#include "bench/support/engine_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"

namespace {

// Not a slot: slot 0 run by the event-select drive.
constexpr int kEventSelect = aio::kDriveCount;

int SlotOf(int drive) {
  return drive == kEventSelect ? aio::kDriveNative : drive;
}

// One pair per drive, made once for the whole run.
bench::EnginePair& PairFor(int drive) {
  static bench::EnginePair* pairs[kEventSelect + 1] = {};
  if (!pairs[drive]) {
    bench::EnginePairConfig config;
    config.options.iocp_drive =
        drive == aio::kDriveNative || drive == kEventSelect ? 1 : 0;
    config.options.select_drive = drive == aio::kDriveSelect ? 1 : 0;
    config.options.wsa_event_drive = drive == kEventSelect ? 1 : 0;
    config.transports = {{SlotOf(drive), aio::kSocketTcp}};
    pairs[drive] = new bench::EnginePair(config);
  }
  return *pairs[drive];
}

void BM_DriveThroughput(benchmark::State& state) {
  bench::EnginePair& pair = PairFor(static_cast<int>(state.range(0)));
  const int size = static_cast<int>(state.range(1));
  const int count = bench::BatchFor(size);
  if (bench::RunBatches(state, pair, 0, count, size))
    bench::ReportBatch(state, count, size);
}

void BM_DrivePingPong(benchmark::State& state) {
  bench::EnginePair& pair = PairFor(static_cast<int>(state.range(0)));
  if (bench::RunPings(state, pair, 0, 64))
    state.SetItemsProcessed(state.iterations());
}

// Each arm warms up, then runs for many iterations.
BENCHMARK(BM_DriveThroughput)
    ->ArgNames({"drive", "size"})
    ->ArgsProduct({{aio::kDriveNative, aio::kDriveSelect, kEventSelect},
                   {64, 4096, 64 << 10, 1 << 20}})
    ->MinWarmUpTime(0.2)
    ->MinTime(0.5)
    ->UseRealTime();
BENCHMARK(BM_DrivePingPong)
    ->ArgNames({"drive"})
    ->Arg(aio::kDriveNative)
    ->Arg(aio::kDriveSelect)
    ->Arg(kEventSelect)
    ->MinWarmUpTime(0.2)
    ->MinTime(0.5)
    ->UseRealTime();

}  // namespace
