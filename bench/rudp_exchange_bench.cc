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
// Beside them runs the plain work of the fast mode, "plain kcp": the same
// KCP core with the same settings over two bare loopback UDP sockets, one
// thread per end, without the engine's sessions, drive, multiplexers or
// socket managers (bench/support/plain_kcp_pair.h).
// Each reliable-UDP arm also reports its time over TCP's from the same run
// (counter "x_tcp"), and the engine's arms their time over plain KCP's
// ("x_kcp"). Every arm reports the processor time of the whole process per
// iteration ("cpu_ms": both ends, every thread), which a shared machine
// disturbs far less than the wall time.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "bench/support/engine_pair.h"
#include "bench/support/plain_kcp_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"

namespace {

// Transport indexes of the pair.
constexpr int kTcp = 0;
constexpr int kRudpChannels = 1;
constexpr int kRudpFast = 2;
constexpr int kPlainKcp = 3;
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
    case kPlainKcp:
      return "plain kcp: nodelay 1, interval 10 ms, resend 2, nc 1, "
             "window 512, mtu 1384, min rto 10 ms, flush on send and "
             "input, stream";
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

// The plain KCP pair, made once, leaked as the engines are.
bench::PlainKcpPair& Plain() {
  static bench::PlainKcpPair* pair =
      new bench::PlainKcpPair(bench::PlainKcpSettings());
  return *pair;
}

// Seconds per iteration of the last run of the TCP and plain KCP arms, by
// transport, benchmark and size: those arms of each size are registered,
// and so run, before the engine's reliable-UDP ones.
std::map<std::pair<int, int>, double>& Seconds(int transport) {
  static std::map<std::pair<int, int>, double> seconds[2];
  return seconds[transport == kTcp ? 0 : 1];
}

// Reports seconds per iteration over the reference's from this run.
void Ratio(benchmark::State& state,
           const char* name,
           int reference,
           std::pair<int, int> key,
           double seconds) {
  auto& known = Seconds(reference);
  if (known.count(key) && known[key] > 0)
    state.counters[name] = seconds / known[key];
}

// User and system time of the whole process so far, in seconds.
double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `run`, then records a reference's time per iteration or reports the
// ratios to them; answers whether the run went to the end.
template <typename Run>
bool Timed(benchmark::State& state,
           int kind,
           int transport,
           int size,
           Run run) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = ProcessSeconds();
  if (!run())
    return false;
  const double iterations = static_cast<double>(
      std::max<benchmark::IterationCount>(1, state.iterations()));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count() /
      iterations;
  state.counters["cpu_ms"] = (ProcessSeconds() - cpu_start) * 1e3 / iterations;
  const std::pair<int, int> key{kind, size};
  if (transport == kTcp || transport == kPlainKcp)
    Seconds(transport)[key] = seconds;
  if (transport != kTcp)
    Ratio(state, "x_tcp", kTcp, key, seconds);
  if (transport != kTcp && transport != kPlainKcp)
    Ratio(state, "x_kcp", kPlainKcp, key, seconds);
  state.SetLabel(Label(transport));
  return true;
}

// The timed loop of the plain KCP arms; skips with the reason and answers
// false when the pair did not start or an answer did not come.
template <typename Exchange>
bool RunPlain(benchmark::State& state, Exchange exchange) {
  if (!Plain().ok()) {
    state.SkipWithError("plain KCP sockets did not open");
    return false;
  }
  for (auto _ : state) {
    if (!exchange()) {
      state.SkipWithError("no answer over plain KCP");
      return false;
    }
  }
  return true;
}

void BM_Throughput(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int count = size <= 4096 ? 256 : 32;
  if (Timed(state, 0, transport, size, [&] {
        if (transport != kPlainKcp)
          return bench::RunBatches(state, Pair(), transport, count, size);
        return RunPlain(state, [&] { return Plain().SendBatch(count, size); });
      })) {
    bench::ReportBatch(state, count, size);
  }
}
BENCHMARK(BM_Throughput)
    ->ArgNames({"rudp", "bytes"})
    ->Args({kTcp, 4096})
    ->Args({kPlainKcp, 4096})
    ->Args({kRudpChannels, 4096})
    ->Args({kRudpFast, 4096})
    ->Args({kTcp, 65536})
    ->Args({kPlainKcp, 65536})
    ->Args({kRudpChannels, 65536})
    ->Args({kRudpFast, 65536})
    ->Apply(Timing)
    ->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  const int transport = static_cast<int>(state.range(0));
  Timed(state, 1, transport, 64, [&] {
    if (transport != kPlainKcp)
      return bench::RunPings(state, Pair(), transport, 64);
    return RunPlain(state, [] { return Plain().Ping(64); });
  });
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("rudp")
    ->Arg(kTcp)
    ->Arg(kPlainKcp)
    ->Arg(kRudpChannels)
    ->Arg(kRudpFast)
    ->Apply(Timing)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
