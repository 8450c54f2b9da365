// Loopback TCP between two network engines in one process, each beside a
// plain blocking-socket client and server moving the same frames (pieces of
// at most 65528 body bytes, each behind a checksummed 8-byte header that the
// receiver checks) in the same run:
//   - throughput and message rate for 64 B, 4, 16, 64 and 256 KiB and 1 MiB
//     messages: the client sends a batch, the server acknowledges the last
//     message;
//   - ping-pong round trip of a 64-byte message.
// The engine client's handler runs on the benchmark thread, as the plain
// client does; the "HandOff" arms give it a service thread of its own, so
// that every batch and ping is handed to that thread and its answer handed
// back, to show what those two hops cost.
// Each plain arm runs right before the engine arms of its size; each engine
// arm prints its rate as a share of that plain arm's (x_plain).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/engine_pair.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"

namespace {

using bench::AppendFrames;
using bench::BatchFor;
using bench::kHeader;
using bench::ReportBatch;

// Two engines connected over loopback TCP on the completion-port drive,
// made once for the whole run.
bench::EnginePair* MakePair(bool client_on_caller_thread) {
  bench::EnginePairConfig config;
  config.options.iocp_drive = 1;
  config.transports = {{aio::kDriveNative, aio::kSocketTcp}};
  config.client_on_caller_thread = client_on_caller_thread;
  return new bench::EnginePair(config);
}

bench::EnginePair& Pair() {
  static bench::EnginePair* pair = MakePair(true);
  return *pair;
}

bench::EnginePair& HandOffPair() {
  static bench::EnginePair* pair = MakePair(false);
  return *pair;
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

// Reads framed messages from a blocking socket the way the engine does:
// whatever the socket has, up to a block, then header after header out of
// the buffered bytes, the body of each piece copied into the message.
class FrameReader {
 public:
  explicit FrameReader(int fd) : fd_(fd), buffer_(kBlock) {}

  // The next message's body (pieces joined) into `message`, checking every
  // header; its command, or 0 when the stream ended or a header is broken.
  uint16_t ReadMessage(std::vector<char>* message) {
    message->clear();
    for (;;) {
      uint8_t bytes[kHeader];
      aio::PduHeader header;
      if (!Take(reinterpret_cast<char*>(bytes), kHeader) ||
          aio::ParsePduHeader(bytes, &header)) {
        return 0;
      }
      const size_t at = message->size();
      message->resize(at + header.cmdlen);
      if (!Take(message->data() + at, header.cmdlen))
        return 0;
      if (header.mask & aio::kPduFlagLast)
        return header.cmd;
    }
  }

 private:
  static constexpr size_t kBlock = 64 << 10;

  bool Take(char* out, size_t n) {
    while (n) {
      if (begin_ == end_) {
        const ssize_t got = recv(fd_, buffer_.data(), buffer_.size(), 0);
        if (got <= 0)
          return false;
        begin_ = 0;
        end_ = static_cast<size_t>(got);
      }
      const size_t take = n < end_ - begin_ ? n : end_ - begin_;
      std::memcpy(out, buffer_.data() + begin_, take);
      begin_ += take;
      out += take;
      n -= take;
    }
    return true;
  }

  const int fd_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

// A plain blocking client and server on loopback speaking the engine's
// frames. The server reads message after message, acknowledges the last
// of a batch and echoes pings.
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
    client_reader_ = std::make_unique<FrameReader>(client_);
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

  // `count` messages of `size` bytes, each piece sent with its own call as
  // the engine sends them, then waits for the acknowledgement.
  // The frames are made once per size, outside the timed loop.
  bool SendBatch(int count, int size) {
    if (size != frames_size_) {
      data_.clear();
      last_.clear();
      AppendFrames(bench::kDataCommand, size, &data_);
      AppendFrames(bench::kLastCommand, size, &last_);
      frames_size_ = size;
    }
    for (int i = 0; i < count; ++i) {
      if (!WritePieces(i + 1 < count ? data_ : last_))
        return false;
    }
    return client_reader_->ReadMessage(&answer_) == bench::kAckCommand;
  }

  bool Ping(int size) {
    std::string ping;
    AppendFrames(bench::kPingCommand, size, &ping);
    return WriteAll(client_, ping.data(), ping.size()) &&
           client_reader_->ReadMessage(&answer_) == bench::kPingCommand;
  }

  static PlainPair& Get() {
    static PlainPair* pair = new PlainPair();
    return *pair;
  }

 private:
  bool WritePieces(const std::string& frames) {
    constexpr size_t kPiece = kHeader + bench::kMaxPieceBody;
    for (size_t at = 0; at < frames.size(); at += kPiece) {
      const size_t n =
          frames.size() - at < kPiece ? frames.size() - at : kPiece;
      if (!WriteAll(client_, frames.data() + at, n))
        return false;
    }
    return true;
  }

  void Serve() {
    FrameReader reader(server_);
    std::vector<char> message;
    std::string answer;
    for (;;) {
      const uint16_t command = reader.ReadMessage(&message);
      if (command == bench::kLastCommand || command == bench::kPingCommand) {
        answer.clear();
        if (command == bench::kLastCommand) {
          AppendFrames(bench::kAckCommand, 0, &answer);
        } else {
          AppendFrames(bench::kPingCommand, static_cast<int>(message.size()),
                       &answer);
        }
        if (!WriteAll(server_, answer.data(), answer.size()))
          return;
      } else if (command != bench::kDataCommand) {
        return;
      }
    }
  }

  int client_ = -1;
  int server_ = -1;
  std::unique_ptr<FrameReader> client_reader_;
  int frames_size_ = -1;
  std::string data_;
  std::string last_;
  std::vector<char> answer_;
  std::thread thread_;
};

// Wall seconds per iteration of the plain arms, by message size (kPingKey
// for the ping), from the run that reported them.
constexpr int kPingKey = 0;

std::map<int, double>& PlainSeconds() {
  static auto* seconds = new std::map<int, double>();
  return *seconds;
}

class WallTimer {
 public:
  // Seconds per iteration of `state` since construction.
  double PerIteration(const benchmark::State& state) const {
    const std::chrono::duration<double> spent =
        std::chrono::steady_clock::now() - start_;
    return state.iterations() ? spent.count() / state.iterations() : 0;
  }

 private:
  const std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
};

// The engine arm's rate over the plain arm's of the same key.
void ReportBesidePlain(benchmark::State& state, int key, double seconds) {
  const auto plain = PlainSeconds().find(key);
  if (plain != PlainSeconds().end() && seconds > 0)
    state.counters["x_plain"] = plain->second / seconds;
}

void RunEngineThroughput(benchmark::State& state, bench::EnginePair& pair) {
  const int size = static_cast<int>(state.range(0));
  const int count = BatchFor(size);
  const WallTimer timer;
  if (bench::RunBatches(state, pair, 0, count, size)) {
    ReportBatch(state, count, size);
    ReportBesidePlain(state, size, timer.PerIteration(state));
  }
}

void RunEnginePings(benchmark::State& state, bench::EnginePair& pair) {
  const WallTimer timer;
  if (bench::RunPings(state, pair, 0, 64)) {
    state.SetItemsProcessed(state.iterations());
    ReportBesidePlain(state, kPingKey, timer.PerIteration(state));
  }
}

void BM_EngineThroughput(benchmark::State& state) {
  RunEngineThroughput(state, Pair());
}

void BM_EngineHandOffThroughput(benchmark::State& state) {
  RunEngineThroughput(state, HandOffPair());
}

void BM_PlainSocketThroughput(benchmark::State& state) {
  PlainPair& pair = PlainPair::Get();
  if (!pair.ok()) {
    state.SkipWithError("plain sockets did not connect");
    return;
  }
  const int size = static_cast<int>(state.range(0));
  const int count = BatchFor(size);
  const WallTimer timer;
  for (auto _ : state) {
    if (!pair.SendBatch(count, size)) {
      state.SkipWithError("no acknowledgement");
      return;
    }
  }
  ReportBatch(state, count, size);
  PlainSeconds()[size] = timer.PerIteration(state);
}

void BM_EnginePingPong(benchmark::State& state) {
  RunEnginePings(state, Pair());
}

void BM_EngineHandOffPingPong(benchmark::State& state) {
  RunEnginePings(state, HandOffPair());
}

void BM_PlainSocketPingPong(benchmark::State& state) {
  PlainPair& pair = PlainPair::Get();
  if (!pair.ok()) {
    state.SkipWithError("plain sockets did not connect");
    return;
  }
  const WallTimer timer;
  for (auto _ : state) {
    if (!pair.Ping(64)) {
      state.SkipWithError("no echo");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
  PlainSeconds()[kPingKey] = timer.PerIteration(state);
}

// Each arm warms up, then runs long enough for many iterations, so that no
// figure is one cold batch.
void Timing(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.2)->MinTime(0.5)->UseRealTime();
}

// Size by size, the plain arm right before the engine arms it is compared
// with, so that a busy moment of the machine lands on both alike rather
// than on one size of one arm.
bool RegisterArms() {
  for (int64_t size : {64, 4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20}) {
    benchmark::RegisterBenchmark("BM_PlainSocketThroughput",
                                 BM_PlainSocketThroughput)
        ->Arg(size)
        ->Apply(Timing);
    benchmark::RegisterBenchmark("BM_EngineThroughput", BM_EngineThroughput)
        ->Arg(size)
        ->Apply(Timing);
    benchmark::RegisterBenchmark("BM_EngineHandOffThroughput",
                                 BM_EngineHandOffThroughput)
        ->Arg(size)
        ->Apply(Timing);
  }
  benchmark::RegisterBenchmark("BM_PlainSocketPingPong", BM_PlainSocketPingPong)
      ->Apply(Timing);
  benchmark::RegisterBenchmark("BM_EnginePingPong", BM_EnginePingPong)
      ->Apply(Timing);
  benchmark::RegisterBenchmark("BM_EngineHandOffPingPong",
                               BM_EngineHandOffPingPong)
      ->Apply(Timing);
  return true;
}

[[maybe_unused]] const bool registered = RegisterArms();

}  // namespace
