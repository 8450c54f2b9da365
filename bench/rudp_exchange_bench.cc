// Reliable UDP beside TCP between the same two network engines in one
// process, over loopback, in the same run: each engine runs the
// completion-port drive and the reliable-UDP drive, and the client holds one
// framed session of each kind to the server.
//   - throughput for 4-KiB and 64-KiB messages: the client sends a batch,
//     the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/handler.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"

namespace {

constexpr uint8_t kServerId = 31;
constexpr uint8_t kClientId = 32;
constexpr uint16_t kData = 700;
constexpr uint16_t kLast = 701;
constexpr uint16_t kAck = 702;
constexpr uint16_t kPing = 703;
constexpr int kHeader = 8;
constexpr int kTcp = 0;
constexpr int kRudp = 1;
constexpr int kRudpStreamKind = 2;

template <typename Fn>
void RunOn(const scoped_refptr<base::SingleThreadTaskRunner>& runner, Fn fn) {
  base::WaitableEvent done;
  runner->PostTask(FROM_HERE, base::BindOnce(
                                  [](Fn* f, base::WaitableEvent* d) {
                                    (*f)();
                                    d->Signal();
                                  },
                                  &fn, &done));
  done.Wait();
}

uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// The server acknowledges the last message of a batch and echoes pings on
// whichever session they came; the client signals each answer.
class BenchHandler : public aio::Handler {
 public:
  explicit BenchHandler(bool server) : server_(server) {}

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    callbacks->on_accepted = base::BindRepeating(
        [](BenchHandler* h, const scoped_refptr<aio::Session>& s,
           const net::IPEndPoint*, const net::IPEndPoint*) {
          h->accepted_[s->GetSocketType() == kRudpStreamKind ? kRudp : kTcp] =
              s;
          s->NeedMoreData(kHeader, 0);
          h->ready_.Signal();
        },
        this);
    callbacks->on_connected = base::BindRepeating(
        [](BenchHandler* h, int32_t result,
           const scoped_refptr<aio::Session>& s) {
          if (result == 0)
            s->NeedMoreData(kHeader, 0);
          h->connect_result_ = result;
          h->ready_.Signal();
        },
        this);
    callbacks->on_stream_pdu = base::BindRepeating(
        [](BenchHandler* h, const scoped_refptr<aio::Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t* n) { h->OnPdu(s, cmd, body, *n); },
        this);
  }

  void OnUninitialize() override {
    for (int i = 0; i < 2; ++i) {
      sessions_[i] = nullptr;
      accepted_[i] = nullptr;
      listeners_[i] = nullptr;
    }
  }

  void OnPdu(const scoped_refptr<aio::Session>& s,
             uint16_t cmd,
             const uint8_t* body,
             uint32_t n) {
    if (server_) {
      if (cmd == kLast || cmd == kPing) {
        scratch_.assign(kHeader, '\0');
        if (cmd == kPing)
          scratch_.append(reinterpret_cast<const char*>(body), n);
        s->SendBytes(cmd == kLast ? kAck : kPing, scratch_.data(),
                     static_cast<int>(scratch_.size()) - kHeader, 0);
      }
    } else if (cmd == kAck || cmd == kPing) {
      answered_.Signal();
    }
    s->NeedMoreData(kHeader, 0);
  }

  // The listening port of `transport`, or 0.
  uint16_t Listen(int transport) {
    uint16_t port = 0;
    RunOn(runner_, [&] {
      aio::ServiceImpl* impl = service_->GetServiceImpl();
      scoped_refptr<aio::Session>& listener = listeners_[transport];
      if (transport == kTcp) {
        listener =
            impl->CreateSession(aio::kDriveNative, true, aio::kSocketTcp, 0);
        if (!listener || listener->ListenOnPort(0, 10) != 0)
          return;
        std::unique_ptr<net::IPEndPoint> local;
        listener->GetLocalAddress(&local);
        port = local ? local->port() : 0;
        return;
      }
      const uint16_t wanted = FreeUdpPort();
      listener = impl->CreateSession(aio::kDriveRudp, true, kRudpStreamKind, 0);
      if (listener &&
          listener->Listen(
              net::IPEndPoint(net::IPAddress::IPv4Localhost(), wanted), 10) ==
              0) {
        port = wanted;
      }
    });
    return port;
  }

  bool Connect(int transport, uint16_t port) {
    RunOn(runner_, [&] {
      aio::ServiceImpl* impl = service_->GetServiceImpl();
      sessions_[transport] =
          transport == kTcp
              ? impl->CreateSession(aio::kDriveNative, true, aio::kSocketTcp, 0)
              : impl->CreateSession(aio::kDriveRudp, true, kRudpStreamKind, 0);
      if (sessions_[transport]) {
        sessions_[transport]->Connect(
            net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
            base::TimeDelta::FromSeconds(20));
      }
    });
    return sessions_[transport] &&
           ready_.TimedWait(base::TimeDelta::FromSeconds(20)) &&
           connect_result_ == 0;
  }

  bool WaitAccepted() {
    return ready_.TimedWait(base::TimeDelta::FromSeconds(20));
  }

  // False when the answer does not come (a broken transport ends the run
  // rather than hanging it).
  bool SendBatch(int transport, int count, int size) {
    const std::string bytes(kHeader + size, 'x');
    runner_->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](BenchHandler* h, int transport, std::string bytes, int count) {
              const int size = static_cast<int>(bytes.size()) - kHeader;
              for (int i = 0; i < count; ++i) {
                h->sessions_[transport]->SendBytes(
                    i + 1 == count ? kLast : kData, bytes.data(), size, 0);
              }
            },
            this, transport, bytes, count));
    return answered_.TimedWait(base::TimeDelta::FromSeconds(60));
  }

  bool Ping(int transport, int size) {
    const std::string bytes(kHeader + size, 'p');
    runner_->PostTask(
        FROM_HERE, base::BindOnce(
                       [](BenchHandler* h, int transport, std::string bytes) {
                         h->sessions_[transport]->SendBytes(
                             kPing, bytes.data(),
                             static_cast<int>(bytes.size()) - kHeader, 0);
                       },
                       this, transport, bytes));
    return answered_.TimedWait(base::TimeDelta::FromSeconds(60));
  }

 private:
  const bool server_;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  scoped_refptr<aio::Session> listeners_[2];
  scoped_refptr<aio::Session> sessions_[2];
  scoped_refptr<aio::Session> accepted_[2];
  std::string scratch_;
  int connect_result_ = -1;
  base::WaitableEvent ready_{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED};
  base::WaitableEvent answered_{
      base::WaitableEvent::ResetPolicy::AUTOMATIC,
      base::WaitableEvent::InitialState::NOT_SIGNALED};
};

// Two engines with a TCP and a reliable-UDP connection, made once.
class EnginePair {
 public:
  EnginePair() {
    SetAioLoopbackFlagInternal(0);
    aio::EngineOptions options;
    options.iocp_drive = 1;
    options.rudp_drives = 1;
    options.rudp_table_size = 256;
    if (!server_engine_.Initialize(options) ||
        !client_engine_.Initialize(options) ||
        !server_engine_.GetDrive(aio::kDriveRudp)) {
      error_ = "engines did not start";
      return;
    }
    if (!server_engine_.RegisterHandler(&server_, kServerId, true, 16) ||
        !client_engine_.RegisterHandler(&client_, kClientId, true, 16)) {
      error_ = "services did not register";
      return;
    }
    for (int transport : {kTcp, kRudp}) {
      const uint16_t port = server_.Listen(transport);
      if (!port) {
        error_ = "server did not listen";
        return;
      }
      if (!client_.Connect(transport, port) || !server_.WaitAccepted()) {
        error_ = "connection did not open";
        return;
      }
    }
    error_ = nullptr;
  }

  const char* error() const { return error_; }
  BenchHandler& client() { return client_; }

  // Leaked on purpose: the engines run until the process ends.
  static EnginePair& Get() {
    static EnginePair* pair = new EnginePair();
    return *pair;
  }

 private:
  BenchHandler server_{true};
  BenchHandler client_{false};
  IoESharedData server_engine_;
  IoESharedData client_engine_;
  const char* error_ = "not started";
};

void BM_Throughput(benchmark::State& state) {
  EnginePair& pair = EnginePair::Get();
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return;
  }
  const int transport = static_cast<int>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  const int count = size <= 4096 ? 256 : 32;
  for (auto _ : state) {
    if (!pair.client().SendBatch(transport, count, size)) {
      state.SkipWithError("no acknowledgement");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * count *
                          static_cast<int64_t>(size + kHeader));
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel(transport == kTcp ? "tcp" : "reliable-udp");
}
BENCHMARK(BM_Throughput)
    ->ArgNames({"rudp", "bytes"})
    ->Args({kTcp, 4096})
    ->Args({kRudp, 4096})
    ->Args({kTcp, 65536})
    ->Args({kRudp, 65536})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  EnginePair& pair = EnginePair::Get();
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return;
  }
  const int transport = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!pair.client().Ping(transport, 64)) {
      state.SkipWithError("no echo");
      return;
    }
  }
  state.SetLabel(transport == kTcp ? "tcp" : "reliable-udp");
}
BENCHMARK(BM_RoundTrip)
    ->ArgName("rudp")
    ->Arg(kTcp)
    ->Arg(kRudp)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
