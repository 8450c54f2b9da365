// Loopback TCP between two network engines in one process, each beside a
// plain blocking-socket client and server moving the same bytes (8 header
// bytes plus the body per message) in the same run:
//   - throughput and message rate for 64-byte, 4-KiB and 1-MiB messages:
//     the client sends a batch, the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/engine_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"

namespace {

using bench::BatchFor;
using bench::kHeader;
using bench::ReportBatch;

// Two engines connected over loopback TCP on the completion-port drive,
// made once for the whole run.
bench::EnginePair& Pair() {
  static bench::EnginePair* pair = [] {
    bench::EnginePairConfig config;
    config.options.iocp_drive = 1;
    config.transports = {{aio::kDriveNative, aio::kSocketTcp}};
    return new bench::EnginePair(config);
  }();
  return *pair;
}

bool ReadAll(int fd, char* buffer, size_t n) {
  while (n) {
    const ssize_t got = recv(fd, buffer, n, 0);
    if (got <= 0)
      return false;
    buffer += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const char* buffer, size_t n) {
  while (n) {
    const ssize_t put = send(fd, buffer, n, MSG_NOSIGNAL);
    if (put <= 0)
      return false;
    buffer += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// A plain blocking client and server on loopback. The server reads what
// the client announces (a batch length, or a ping) and answers.
class PlainPair {
 public:
  PlainPair() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) ||
        listen(listener, 1) ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len)) {
      return;
    }
    client_ = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)))
      return;
    server_ = accept(listener, nullptr, nullptr);
    close(listener);
    const int one = 1;
    setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    setsockopt(server_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    thread_ = std::thread([this] { Serve(); });
  }

  ~PlainPair() {
    shutdown(client_, SHUT_RDWR);
    if (thread_.joinable())
      thread_.join();
    close(client_);
    close(server_);
  }

  bool ok() const { return server_ >= 0; }

  // The same bytes as the engine moves: count messages of 8 + size bytes.
  void SendBatch(int count, int size) {
    const uint64_t total = static_cast<uint64_t>(count) * (kHeader + size);
    char announce[9] = {'B'};
    std::memcpy(announce + 1, &total, sizeof(total));
    WriteAll(client_, announce, sizeof(announce));
    const std::string message(kHeader + size, 'x');
    for (int i = 0; i < count; ++i)
      WriteAll(client_, message.data(), message.size());
    char ack[kHeader];
    ReadAll(client_, ack, sizeof(ack));
  }

  void Ping(int size) {
    std::string message(1 + kHeader + size, 'p');
    message[0] = 'P';
    WriteAll(client_, message.data(), message.size());
    ReadAll(client_, &message[0], kHeader + size);
  }

  static PlainPair& Get() {
    static PlainPair* pair = new PlainPair();
    return *pair;
  }

 private:
  void Serve() {
    std::vector<char> buffer(1 << 20);
    char kind;
    while (ReadAll(server_, &kind, 1)) {
      if (kind == 'B') {
        uint64_t total;
        if (!ReadAll(server_, reinterpret_cast<char*>(&total), sizeof(total)))
          return;
        while (total) {
          const size_t take = total < buffer.size() ? total : buffer.size();
          if (!ReadAll(server_, buffer.data(), take))
            return;
          total -= take;
        }
        WriteAll(server_, buffer.data(), kHeader);
      } else {
        if (!ReadAll(server_, buffer.data(), kHeader + 64) ||
            !WriteAll(server_, buffer.data(), kHeader + 64)) {
          return;
        }
      }
    }
  }

  int client_ = -1;
  int server_ = -1;
  std::thread thread_;
};

void BM_EngineThroughput(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int count = BatchFor(size);
  if (bench::RunBatches(state, Pair(), 0, count, size))
    ReportBatch(state, count, size);
}

void BM_PlainSocketThroughput(benchmark::State& state) {
  PlainPair& pair = PlainPair::Get();
  if (!pair.ok()) {
    state.SkipWithError("plain sockets did not connect");
    return;
  }
  const int size = static_cast<int>(state.range(0));
  const int count = BatchFor(size);
  for (auto _ : state)
    pair.SendBatch(count, size);
  ReportBatch(state, count, size);
}

void BM_EnginePingPong(benchmark::State& state) {
  if (bench::RunPings(state, Pair(), 0, 64))
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainSocketPingPong(benchmark::State& state) {
  PlainPair& pair = PlainPair::Get();
  if (!pair.ok()) {
    state.SkipWithError("plain sockets did not connect");
    return;
  }
  for (auto _ : state)
    pair.Ping(64);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EngineThroughput)->Arg(64)->Arg(4096)->Arg(1 << 20)->UseRealTime();
BENCHMARK(BM_PlainSocketThroughput)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(1 << 20)
    ->UseRealTime();
BENCHMARK(BM_EnginePingPong)->UseRealTime();
BENCHMARK(BM_PlainSocketPingPong)->UseRealTime();

}  // namespace
