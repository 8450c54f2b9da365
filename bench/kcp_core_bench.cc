// Loss recovery of the KCP core on the loopback link, beside plain TCP on
// the same link. A paced sender hands one 1 KiB message to the sender every
// millisecond; each message's latency is the time from its first send to
// its delivery to the receiver. KCP runs over two real UDP sockets on
// loopback, both control blocks on this thread, with each datagram (data
// and acknowledgements alike) dropped at random at the given rate; the seed
// picks the drop pattern. The TCP arm moves the same paced messages over a
// loopback connection (the kernel loses nothing there). Counters: mean,
// 99th percentile and worst latency in milliseconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/aio/drive/faketcp/kcp/ikcp.h"

namespace {

constexpr int kMessageSize = 1024;
constexpr int kMessages = 100;  // per iteration, one per millisecond
constexpr int64_t kPaceUs = 1000;
// Ceiling for a broken run; a healthy iteration takes about 100 ms.
constexpr int64_t kGiveUpUs = 10 * 1000 * 1000;

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Latencies of every delivered message, in microseconds.
struct Latencies {
  std::vector<int64_t> us;

  void Report(benchmark::State& state) {
    if (us.empty())
      return;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (int64_t v : us)
      sum += static_cast<double>(v);
    state.counters["mean_ms"] = sum / static_cast<double>(us.size()) / 1000.0;
    state.counters["p99_ms"] =
        static_cast<double>(us[us.size() * 99 / 100]) / 1000.0;
    state.counters["max_ms"] = static_cast<double>(us.back()) / 1000.0;
    state.SetItemsProcessed(static_cast<int64_t>(us.size()));
  }
};

// One iteration's paced messages: which are due, when each was first sent,
// and the latency of each delivery.
class PacedRun {
 public:
  explicit PacedRun(Latencies* latencies)
      : latencies_(latencies), sent_at_(kMessages, 0), start_(NowUs()) {}

  bool done() const { return received_ == kMessages; }
  bool timed_out() const { return NowUs() - start_ > kGiveUpUs; }

  // Fills `message` with the next due message and stamps its first send;
  // false while none is due.
  bool NextDue(std::vector<char>& message) {
    if (sent_ == kMessages || NowUs() < start_ + sent_ * kPaceUs)
      return false;
    std::memcpy(message.data(), &sent_, sizeof(sent_));
    sent_at_[sent_++] = NowUs();
    return true;
  }

  void Delivered(const char* message) {
    int index;
    std::memcpy(&index, message, sizeof(index));
    if (index >= 0 && index < kMessages)
      latencies_->us.push_back(NowUs() - sent_at_[index]);
    ++received_;
  }

 private:
  Latencies* const latencies_;
  std::vector<int64_t> sent_at_;
  const int64_t start_;
  int sent_ = 0;
  int received_ = 0;
};

sockaddr_in Loopback() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// One UDP socket bound on loopback, non-blocking.
int BoundUdp(sockaddr_in* bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  *bound = Loopback();
  socklen_t length = sizeof(*bound);
  if (fd < 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(bound), sizeof(*bound)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(bound), &length) != 0) {
    if (fd >= 0)
      close(fd);
    return -1;
  }
  return fd;
}

// One end of the KCP link: its socket, the peer's address and the drop
// pattern of what it sends.
struct KcpEnd {
  int fd = -1;
  sockaddr_in peer{};
  std::mt19937* rng = nullptr;
  double loss = 0;
  ikcpcb* kcp = nullptr;
};

int KcpOutput(const char* buf, int len, ikcpcb*, void* user) {
  auto* end = static_cast<KcpEnd*>(user);
  if (std::uniform_real_distribution<double>(0, 1)(*end->rng) < end->loss)
    return 0;
  sendto(end->fd, buf, static_cast<size_t>(len), 0,
         reinterpret_cast<const sockaddr*>(&end->peer), sizeof(end->peer));
  return 0;
}

// Feeds every datagram waiting on `end`'s socket to its control block.
void KcpReceive(KcpEnd& end, std::vector<char>& scratch) {
  for (;;) {
    const ssize_t n = recv(end.fd, scratch.data(), scratch.size(), 0);
    if (n <= 0)
      return;
    ikcp_input(end.kcp, scratch.data(), static_cast<long>(n));
  }
}

void BM_KcpLossRecovery(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0)) / 100.0;
  std::mt19937 rng(static_cast<uint32_t>(state.range(1)));
  KcpEnd ends[2];
  sockaddr_in addresses[2];
  for (int side = 0; side < 2; ++side) {
    ends[side].fd = BoundUdp(&addresses[side]);
    if (ends[side].fd < 0) {
      state.SkipWithError("no loopback UDP socket");
      return;
    }
  }
  for (int side = 0; side < 2; ++side) {
    ends[side].peer = addresses[1 - side];
    ends[side].rng = &rng;
    ends[side].loss = loss;
  }
  std::vector<char> scratch(64 << 10);
  std::vector<char> message(kMessageSize, 'm');
  Latencies latencies;
  const int64_t epoch = NowUs();
  auto now_ms = [epoch] {
    return static_cast<uint32_t>((NowUs() - epoch) / 1000);
  };
  bool broken = false;
  for (auto _ : state) {
    // Fresh control blocks per iteration: no backlog carries over.
    for (int side = 0; side < 2; ++side) {
      ends[side].kcp = ikcp_create(0x42, &ends[side]);
      ikcp_setoutput(ends[side].kcp, &KcpOutput);
      ikcp_nodelay(ends[side].kcp, 1, 10, 2, 1);
      ikcp_wndsize(ends[side].kcp, 256, 256);
    }
    ikcpcb* sender = ends[0].kcp;
    ikcpcb* receiver = ends[1].kcp;
    PacedRun run(&latencies);
    while (!run.done()) {
      if (run.timed_out()) {
        broken = true;
        break;
      }
      while (run.NextDue(message)) {
        ikcp_send(sender, message.data(), kMessageSize);
        ikcp_flush(sender);
      }
      ikcp_update(sender, now_ms());
      ikcp_update(receiver, now_ms());
      KcpReceive(ends[1], scratch);
      KcpReceive(ends[0], scratch);
      while (ikcp_recv(receiver, message.data(), kMessageSize) ==
             kMessageSize) {
        run.Delivered(message.data());
      }
      // Sleep until a datagram arrives or the next millisecond.
      pollfd fds[2] = {{ends[0].fd, POLLIN, 0}, {ends[1].fd, POLLIN, 0}};
      poll(fds, 2, 1);
    }
    for (KcpEnd& end : ends) {
      ikcp_release(end.kcp);
      end.kcp = nullptr;
    }
    if (broken)
      break;
  }
  for (KcpEnd& end : ends)
    close(end.fd);
  if (broken) {
    state.SkipWithError("messages were not delivered");
    return;
  }
  latencies.Report(state);
}

void BM_TcpPacedLatency(benchmark::State& state) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback();
  socklen_t length = sizeof(address);
  if (listener < 0 ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ||
      listen(listener, 1) ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length)) {
    state.SkipWithError("no loopback listener");
    return;
  }
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address))) {
    state.SkipWithError("no loopback connection");
    return;
  }
  const int server = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
  close(listener);
  const int one = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  std::vector<char> message(kMessageSize, 'm');
  std::vector<char> in(kMessageSize);
  size_t have = 0;
  Latencies latencies;
  bool broken = false;
  for (auto _ : state) {
    PacedRun run(&latencies);
    while (!run.done()) {
      if (run.timed_out()) {
        broken = true;
        break;
      }
      while (run.NextDue(message)) {
        if (send(client, message.data(), message.size(), MSG_NOSIGNAL) !=
            kMessageSize) {
          broken = true;
          break;
        }
      }
      for (;;) {
        const ssize_t n = recv(server, in.data() + have, in.size() - have, 0);
        if (n <= 0)
          break;
        have += static_cast<size_t>(n);
        if (have == in.size()) {
          run.Delivered(in.data());
          have = 0;
        }
      }
      if (broken)
        break;
      pollfd fd = {server, POLLIN, 0};
      poll(&fd, 1, 1);
    }
    if (broken)
      break;
  }
  close(client);
  close(server);
  if (broken) {
    state.SkipWithError("messages were not delivered");
    return;
  }
  latencies.Report(state);
}

// Every arm warms up first and runs for a second: at 20% loss an iteration
// takes up to about 150 ms, and the 99th percentile wants several hundred
// messages per repetition.
void Timing(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.1)->MinTime(1.0)->UseRealTime()->Unit(
      benchmark::kMillisecond);
}

// Arguments: loss in percent, seed of the drop pattern.
BENCHMARK(BM_KcpLossRecovery)
    ->ArgNames({"loss", "seed"})
    ->ArgsProduct({{0, 5, 10, 20}, {1, 2, 3}})
    ->Apply(Timing);
BENCHMARK(BM_TcpPacedLatency)->Apply(Timing);

}  // namespace
