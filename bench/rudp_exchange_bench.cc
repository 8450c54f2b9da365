// Reliable UDP beside TCP between the same two network engines in one
// process, over loopback, in the same run: each engine runs the
// completion-port drive and the reliable-UDP drive, and the client holds one
// framed session of each kind to the server.
//   - throughput for 4-KiB and 64-KiB messages: the client sends a batch,
//     the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
//
// Reliable UDP runs in two modes, each printed in the arm's label:
//   - "channels": the options the conference's reliable-UDP sessions keep
//     (none of them tunes its session): preset 1 (no-delay off, 30-ms
//     update interval), sends held while the update timer runs, pending
//     acknowledgements sent by the update step, stream mode. A reply waits
//     for the responder's next update step, and the sender's window only
//     frees when the receiver's step acknowledges: about one interval per
//     round trip and one window per interval.
//   - "fast": KCP's fast mode: preset 3 (no-delay on, 10-ms interval), a
//     send flushed at once, acknowledgements sent as input arrives.
// Each reliable-UDP arm also reports its time over TCP's from the same run
// (counter "x_tcp").
#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "bench/support/engine_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"

namespace {

// Transport indexes of the pair.
constexpr int kTcp = 0;
constexpr int kRudpChannels = 1;
constexpr int kRudpFast = 2;
constexpr int kRudpStreamKind = 2;

bench::Transport::RudpTuning ChannelTuning() {
  return {/*kcp_mode=*/1, /*flush_on_timer=*/true, /*ack_no_delay=*/false,
          /*stream_mode=*/true};
}

bench::Transport::RudpTuning FastTuning() {
  return {/*kcp_mode=*/3, /*flush_on_timer=*/false, /*ack_no_delay=*/true,
          /*stream_mode=*/true};
}

const char* Label(int transport) {
  switch (transport) {
    case kTcp:
      return "tcp";
    case kRudpChannels:
      return "reliable-udp channels: mode 1 (nodelay 0, interval 30 ms, "
             "resend 2, nc 1), flush on timer, acks on timer, stream";
    default:
      return "reliable-udp fast: mode 3 (nodelay 1, interval 10 ms, "
             "resend 2, nc 1), flush on send, acks at once, stream";
  }
}

// Two engines with a TCP and two reliable-UDP connections, made once.
// Leaked on purpose: the engines run until the process ends.
bench::EnginePair& Pair() {
  static bench::EnginePair* pair = [] {
    bench::EnginePairConfig config;
    config.options.iocp_drive = 1;
    config.options.rudp_drives = 1;
    config.options.rudp_table_size = 256;
    bench::Transport tcp{aio::kDriveNative, aio::kSocketTcp};
    bench::Transport channels{aio::kDriveRudp, kRudpStreamKind,
                              ChannelTuning()};
    bench::Transport fast{aio::kDriveRudp, kRudpStreamKind, FastTuning()};
    config.transports = {tcp, channels, fast};
    return new bench::EnginePair(config);
  }();
  return *pair;
}

// Every arm warms up first and runs for several batches, so that none is
// one cold batch.
void Timing(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.2)->MinTime(0.5)->UseRealTime();
}

// Seconds per iteration of TCP's last run, by benchmark and size: the TCP
// arm of each size is registered, and so runs, before the reliable-UDP ones.
std::map<std::pair<int, int>, double>& TcpSeconds() {
  static std::map<std::pair<int, int>, double> seconds;
  return seconds;
}

// Runs `run`, then records TCP's time per iteration or reports the ratio to
// it; answers whether the run went to the end.
template <typename Run>
bool Timed(benchmark::State& state,
           int kind,
           int transport,
           int size,
           Run run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run())
    return false;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count() /
      static_cast<double>(
          std::max<benchmark::IterationCount>(1, state.iterations()));
  const std::pair<int, int> key{kind, size};
  if (transport == kTcp) {
    TcpSeconds()[key] = seconds;
  } else if (TcpSeconds().count(key) && TcpSeconds()[key] > 0) {
    state.counters["x_tcp"] = seconds / TcpSeconds()[key];
  }
  state.SetLabel(Label(transport));
  return true;
}

void BM_Throughput(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int count = size <= 4096 ? 256 : 32;
  if (Timed(state, 0, transport, size, [&] {
        return bench::RunBatches(state, Pair(), transport, count, size);
      })) {
    bench::ReportBatch(state, count, size);
  }
}
BENCHMARK(BM_Throughput)
    ->ArgNames({"rudp", "bytes"})
    ->Args({kTcp, 4096})
    ->Args({kRudpChannels, 4096})
    ->Args({kRudpFast, 4096})
    ->Args({kTcp, 65536})
    ->Args({kRudpChannels, 65536})
    ->Args({kRudpFast, 65536})
    ->Apply(Timing)
    ->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  Timed(state, 1, transport, 64,
        [&] { return bench::RunPings(state, Pair(), transport, 64); });
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("rudp")
    ->Arg(kTcp)
    ->Arg(kRudpChannels)
    ->Arg(kRudpFast)
    ->Apply(Timing)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
