// Hostile peers against a fresh engine on loopback, with an honest client of
// the same service beside them. Each arm runs once and reports what the
// attack costs:
//  - UnreadAnswers/<MB>: a peer sends keep-alive logins (21 bytes each) and
//    never reads the 12-byte answers; `held_MiB` is the heap the process
//    holds once the server has taken every login, beyond what it held
//    before (the engine's send-queue bound is 16 MiB), `rss_MiB` the same
//    for the resident size.
//  - InflatingPeer: forty messages of about 15 KB on the wire, each
//    inflating to 15 MiB, sent at once.
// `worst_rtt_ms` is the honest client's slowest ping (16 bytes each way)
// while the attack lasts. Run one arm per process
// (--benchmark_filter=...), so that memory freed by an earlier arm does not
// hide what a later one takes.
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "compression/compression_utils.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace {

constexpr uint8_t kRigServiceId = 40;
constexpr uint16_t kLoginCommand = 1;
constexpr uint16_t kAnswerCommand = 2;
constexpr uint16_t kPingCommand = 5;
constexpr uint16_t kPackedCommand = 7;
constexpr int kPackedMessages = 40;

std::string Frame(uint16_t command, const std::string& body, uint8_t flags) {
  std::string out(aio::kPduHeaderSize, '\0');
  aio::WritePduHeader(
      reinterpret_cast<uint8_t*>(out.data()),
      {command, static_cast<uint16_t>(body.size()), 1,
       static_cast<uint8_t>(flags | aio::kPduFlagFirst | aio::kPduFlagLast)});
  return out + body;
}

// Heap bytes in use, mapped blocks included.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

size_t ResidentBytes() {
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm)
    return 0;
  unsigned long size = 0;
  unsigned long resident = 0;
  const int read = fscanf(statm, "%lu %lu", &size, &resident);
  fclose(statm);
  return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

double MiB(size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// A blocking loopback connection to `port`; -1 on failure.
int ConnectTo(uint16_t port, int receive_buffer) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return -1;
  if (receive_buffer > 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer,
               sizeof(receive_buffer));
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The server: answers logins and pings, takes compressed messages.
class RigHandler : public aio::Handler {
 public:
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    callbacks->on_accepted = base::BindRepeating(
        [](RigHandler* h, const scoped_refptr<aio::Session>& s,
           const net::IPEndPoint*, const net::IPEndPoint*) {
          h->sessions_.push_back(s);
          s->NeedMoreData(aio::kPduHeaderSize, 0);
        },
        this);
    callbacks->on_stream_pdu = base::BindRepeating(
        [](RigHandler* h, const scoped_refptr<aio::Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t* n) { h->OnPdu(s, cmd, body, *n); },
        this);
    callbacks->on_session_error = base::BindRepeating(
        [](RigHandler*, int32_t error, const scoped_refptr<aio::Session>& s) {
          // A full queue is told and the session lives on.
          if (error != net::ERR_NO_BUFFER_SPACE)
            s->Close();
        },
        this);
  }
  void OnUninitialize() override {
    for (auto& session : sessions_)
      session->Close();
    sessions_.clear();
    listener_ = nullptr;
  }

  uint16_t Listen() {
    uint16_t port = 0;
    base::WaitableEvent done;
    service_->GetTaskRunner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](RigHandler* h, uint16_t* port, base::WaitableEvent* done) {
              h->listener_ = h->service_->GetServiceImpl()->CreateSession(
                  aio::kDriveNative, true, aio::kSocketTcp, 0);
              std::unique_ptr<net::IPEndPoint> local;
              if (h->listener_ && h->listener_->ListenOnPort(0, 16) == 0) {
                h->listener_->GetLocalAddress(&local);
                *port = local ? local->port() : 0;
              }
              done->Signal();
            },
            this, &port, &done));
    done.Wait();
    return port;
  }

  // Waits until `count` messages of `cmd` were taken, for at most a minute.
  bool WaitTaken(uint16_t cmd, uint64_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::minutes(1), [&] {
      return (cmd == kLoginCommand ? logins_ : packed_) >= count;
    });
  }

 private:
  void OnPdu(const scoped_refptr<aio::Session>& s,
             uint16_t cmd,
             const uint8_t* body,
             uint32_t n) {
    // SendBytes takes the header's room in front of the body.
    if (cmd == kLoginCommand) {
      static const char kAccepted[aio::kPduHeaderSize + 4] = {};
      s->SendBytes(kAnswerCommand, kAccepted, 4, 0);
    } else if (cmd == kPingCommand) {
      echo_.assign(aio::kPduHeaderSize, '\0');
      echo_.append(reinterpret_cast<const char*>(body), n);
      s->SendBytes(kPingCommand, echo_.data(), static_cast<int>(n), 0);
    }
    if (cmd == kLoginCommand || cmd == kPackedCommand) {
      std::lock_guard<std::mutex> hold(mutex_);
      if (cmd == kLoginCommand)
        ++logins_;
      else if (n == aio::kMaxReassembledPdu)
        ++packed_;
      changed_.notify_all();
    }
    s->NeedMoreData(aio::kPduHeaderSize, 0);
  }

  aio::IoEService* service_ = nullptr;
  scoped_refptr<aio::Session> listener_;
  std::vector<scoped_refptr<aio::Session>> sessions_;
  std::string echo_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t logins_ = 0;
  uint64_t packed_ = 0;
};

// Pings the server without pause on a thread of its own, one ping at a time,
// keeping the slowest round trip.
class HonestClient {
 public:
  explicit HonestClient(uint16_t port) : fd_(ConnectTo(port, 0)) {}
  ~HonestClient() {
    Stop();
    if (fd_ >= 0)
      close(fd_);
  }

  // One ping first, so that the session is set up before the attack.
  bool Start() {
    if (fd_ < 0 || !PingOnce())
      return false;
    worst_ = std::chrono::nanoseconds(0);
    thread_ = std::thread([this] {
      while (!stop_.load() && PingOnce()) {
      }
    });
    return true;
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }
  double worst_ms() const {
    return std::chrono::duration<double, std::milli>(worst_).count();
  }
  bool failed() const { return failed_; }

 private:
  bool PingOnce() {
    static const std::string kPing = Frame(kPingCommand, "12345678", 0);
    char answer[16];
    const auto start = std::chrono::steady_clock::now();
    if (!WriteAll(fd_, kPing.data(), kPing.size()) ||
        !ReadAll(fd_, answer, sizeof(answer))) {
      failed_ = true;
      return false;
    }
    worst_ =
        std::max(worst_, std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - start));
    return true;
  }

  const int fd_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::chrono::nanoseconds worst_{0};
};

// A fresh engine with the rig's service, listening.
struct Rig {
  Rig() {
    // The native completion-port drive only, as the servers' engines run.
    aio::EngineOptions options;
    options.iocp_drive = 1;
    started = engine.Initialize(options) &&
              engine.RegisterHandler(&handler, kRigServiceId, true, 64);
    port = started ? handler.Listen() : 0;
  }
  ~Rig() {
    engine.DeRegisterHandler(kRigServiceId);
    engine.Uninitialize();
  }
  IoESharedData engine;
  RigHandler handler;
  bool started = false;
  uint16_t port = 0;
};

// The rig listens and the honest client has had its first answer; else the
// arm is skipped.
bool Started(benchmark::State& state, const Rig& rig, HonestClient& honest) {
  if (rig.port && honest.Start())
    return true;
  state.SkipWithError("the rig did not start");
  return false;
}

void BM_UnreadAnswers(benchmark::State& state) {
  const size_t megabytes = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    Rig rig;
    HonestClient honest(rig.port);
    if (!Started(state, rig, honest))
      return;
    const size_t heap_before = HeapInUse();
    const size_t resident_before = ResidentBytes();
    // A small receive buffer that is never read.
    const int hostile = ConnectTo(rig.port, 4096);
    std::string login_body(13, '\0');
    login_body[3] = 1;
    const std::string login = Frame(kLoginCommand, login_body, 0);
    std::string chunk;
    while (chunk.size() < 64 * 1024)
      chunk += login;
    const size_t per_chunk = chunk.size() / login.size();
    const size_t chunks = megabytes * 1000 * 1000 / chunk.size();
    bool sent = hostile >= 0;
    for (size_t i = 0; sent && i < chunks; ++i)
      sent = WriteAll(hostile, chunk.data(), chunk.size());
    if (!sent || !rig.handler.WaitTaken(kLoginCommand, chunks * per_chunk)) {
      state.SkipWithError("the logins were not all taken");
      honest.Stop();
      if (hostile >= 0)
        close(hostile);
      return;
    }
    honest.Stop();
    const size_t heap_after = HeapInUse();
    const size_t resident_after = ResidentBytes();
    state.counters["sent_MB"] =
        static_cast<double>(chunks * chunk.size()) / 1e6;
    state.counters["held_MiB"] =
        MiB(heap_after > heap_before ? heap_after - heap_before : 0);
    state.counters["rss_MiB"] =
        MiB(resident_after > resident_before ? resident_after - resident_before
                                             : 0);
    state.counters["worst_rtt_ms"] = honest.worst_ms();
    close(hostile);
  }
}
BENCHMARK(BM_UnreadAnswers)
    ->Arg(13)
    ->Arg(39)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InflatingPeer(benchmark::State& state) {
  std::string inflated(aio::kMaxReassembledPdu, '\0');
  std::string packed;
  if (!compression::GzipCompress(inflated, &packed) ||
      packed.size() > aio::kMaxPduPieceBody) {
    state.SkipWithError("no compressed body");
    return;
  }
  inflated.clear();
  inflated.shrink_to_fit();
  const std::string message = Frame(kPackedCommand, packed, aio::kPduFlagGzip);
  std::string wire;
  for (int i = 0; i < kPackedMessages; ++i)
    wire += message;
  for (auto _ : state) {
    Rig rig;
    HonestClient honest(rig.port);
    if (!Started(state, rig, honest))
      return;
    const auto start = std::chrono::steady_clock::now();
    const int hostile = ConnectTo(rig.port, 0);
    if (hostile < 0 || !WriteAll(hostile, wire.data(), wire.size()) ||
        !rig.handler.WaitTaken(kPackedCommand, kPackedMessages)) {
      state.SkipWithError("the compressed messages were not all taken");
      honest.Stop();
      if (hostile >= 0)
        close(hostile);
      return;
    }
    const double taken_ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count();
    honest.Stop();
    state.counters["wire_KB_each"] = static_cast<double>(message.size()) / 1e3;
    state.counters["all_taken_ms"] = taken_ms;
    state.counters["worst_rtt_ms"] = honest.worst_ms();
    if (honest.failed())
      state.SkipWithError("the honest client lost its connection");
    close(hostile);
  }
}
BENCHMARK(BM_InflatingPeer)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
