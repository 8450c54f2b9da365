// Reliable UDP beside TCP between the same two network engines in one
// process, over loopback, in the same run: each engine runs the
// completion-port drive and the reliable-UDP drive, and the client holds one
// framed session of each kind to the server.
//   - throughput for 4-KiB and 64-KiB messages: the client sends a batch,
//     the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
#include "bench/support/engine_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"

namespace {

// Transport indexes of the pair.
constexpr int kTcp = 0;
constexpr int kRudp = 1;
constexpr int kRudpStreamKind = 2;

// Two engines with a TCP and a reliable-UDP connection, made once.
// Leaked on purpose: the engines run until the process ends.
bench::EnginePair& Pair() {
  static bench::EnginePair* pair = [] {
    bench::EnginePairConfig config;
    config.options.iocp_drive = 1;
    config.options.rudp_drives = 1;
    config.options.rudp_table_size = 256;
    config.transports = {{aio::kDriveNative, aio::kSocketTcp},
                         {aio::kDriveRudp, kRudpStreamKind}};
    return new bench::EnginePair(config);
  }();
  return *pair;
}

// Every arm warms up first and runs for several batches, so that none is
// one cold batch.
void Timing(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.2)->MinTime(0.5)->UseRealTime();
}

void BM_Throughput(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int count = size <= 4096 ? 256 : 32;
  if (!bench::RunBatches(state, Pair(), transport, count, size))
    return;
  bench::ReportBatch(state, count, size);
  state.SetLabel(transport == kTcp ? "tcp" : "reliable-udp");
}
BENCHMARK(BM_Throughput)
    ->ArgNames({"rudp", "bytes"})
    ->Args({kTcp, 4096})
    ->Args({kRudp, 4096})
    ->Args({kTcp, 65536})
    ->Args({kRudp, 65536})
    ->Apply(Timing)
    ->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  if (!bench::RunPings(state, Pair(), transport, 64))
    return;
  state.SetLabel(transport == kTcp ? "tcp" : "reliable-udp");
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("rudp")
    ->Arg(kTcp)
    ->Arg(kRudp)
    ->Apply(Timing)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
