// The KCP core alone: two control blocks exchanging 1 KiB messages over an
// in-memory path with 5 ms one-way delay and 0% or 10% random loss. Reports
// the core's processing rate ("MB", shown per second: delivered payload)
// and the mean delivery delay in virtual milliseconds (send to receive).
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/aio/drive/faketcp/kcp/ikcp.h"

namespace {

constexpr uint32_t kDelayMs = 5;
constexpr int kMessageSize = 1024;
constexpr int kMessages = 4096;  // 4 MiB per run

struct Path {
  struct Datagram {
    uint32_t due;
    ikcpcb* to;
    std::string bytes;
  };
  std::mt19937 rng{42};
  double loss = 0;
  uint32_t now = 0;
  std::deque<Datagram> queue;  // constant delay: due times are ordered
  ikcpcb* ends[2] = {nullptr, nullptr};
};

struct End {
  Path* path;
  int side;
};

int Output(const char* buf, int len, ikcpcb*, void* user) {
  auto* end = static_cast<End*>(user);
  Path* path = end->path;
  if (std::uniform_real_distribution<double>(0, 1)(path->rng) < path->loss)
    return 0;
  path->queue.push_back(
      {path->now + kDelayMs, path->ends[1 - end->side], std::string(buf, len)});
  return 0;
}

void BM_KcpTransfer(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0)) / 100.0;
  uint64_t delivered = 0;
  uint64_t delay_sum = 0;
  uint64_t delay_count = 0;
  for (auto _ : state) {
    Path path;
    path.loss = loss;
    End ends[2] = {{&path, 0}, {&path, 1}};
    for (int side = 0; side < 2; ++side) {
      path.ends[side] = ikcp_create(0x42, &ends[side]);
      ikcp_setoutput(path.ends[side], &Output);
      ikcp_nodelay(path.ends[side], 1, 10, 2, 1);
      ikcp_wndsize(path.ends[side], 256, 256);
    }
    ikcpcb* sender = path.ends[0];
    ikcpcb* receiver = path.ends[1];
    std::vector<char> message(kMessageSize, 'm');
    int sent = 0;
    int received = 0;
    while (received < kMessages && path.now < 600000) {
      ++path.now;
      while (!path.queue.empty() && path.queue.front().due <= path.now) {
        Path::Datagram d = std::move(path.queue.front());
        path.queue.pop_front();
        d.to->current = path.now;
        ikcp_input(d.to, d.bytes.data(), static_cast<long>(d.bytes.size()));
      }
      while (sent < kMessages &&
             ikcp_waitsnd(sender) < 2 * static_cast<int>(sender->snd_wnd)) {
        std::memcpy(message.data(), &path.now, sizeof(path.now));
        ikcp_send(sender, message.data(), kMessageSize);
        ++sent;
      }
      ikcp_update(sender, path.now);
      ikcp_update(receiver, path.now);
      while (ikcp_recv(receiver, message.data(), kMessageSize) ==
             kMessageSize) {
        uint32_t sent_at;
        std::memcpy(&sent_at, message.data(), sizeof(sent_at));
        delay_sum += path.now - sent_at;
        ++delay_count;
        ++received;
      }
    }
    delivered += static_cast<uint64_t>(received) * kMessageSize;
    ikcp_release(sender);
    ikcp_release(receiver);
  }
  state.counters["MB"] = benchmark::Counter(
      static_cast<double>(delivered) / 1e6, benchmark::Counter::kIsRate);
  state.counters["delay_ms"] =
      delay_count ? static_cast<double>(delay_sum) / delay_count : 0.0;
}
BENCHMARK(BM_KcpTransfer)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
