// The loopback exchange of aio_exchange_bench on each socket drive in the
// same run: two network engines in one process, connected over loopback TCP
// on the completion-port drive, the select drive and the event-select drive
// (arguments: drive, message size; the drive is the engine's slot, or
// kEventSelect for slot 0 with the event-select option):
//   - throughput and message rate for 64-byte, 4-KiB and 1-MiB messages:
//     the client sends a batch, the server acknowledges the last message;
//   - ping-pong round trip of a 64-byte message.
#include <string>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "core/aio/aio_engine.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/handler.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"

namespace {

constexpr uint8_t kServerId = 13;
constexpr uint8_t kClientId = 12;
constexpr uint16_t kData = 600;
constexpr uint16_t kLast = 601;
constexpr uint16_t kAck = 602;
constexpr uint16_t kPing = 603;
constexpr int kHeader = 8;
// Not a slot: slot 0 run by the event-select drive.
constexpr int kEventSelect = aio::kDriveCount;

int BatchFor(int64_t size) {
  if (size <= 64)
    return 4096;
  if (size <= 4096)
    return 2048;
  return 32;
}

// Runs `fn` on `runner` and waits for it.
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

// Both ends of the engine pair: the server answers the last message of a
// batch with an acknowledgement and echoes pings; the client signals each
// acknowledgement and echo.
class BenchHandler : public aio::Handler {
 public:
  BenchHandler(bool server, int drive) : server_(server), drive_(drive) {}

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    callbacks->on_accepted = base::BindRepeating(
        [](BenchHandler* h, const scoped_refptr<aio::Session>& s,
           const net::IPEndPoint*, const net::IPEndPoint*) {
          h->session_ = s;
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
    session_ = nullptr;
    listener_ = nullptr;
  }

  // Service thread.
  void OnPdu(const scoped_refptr<aio::Session>& s,
             uint16_t cmd,
             const uint8_t* body,
             uint32_t n) {
    if (server_) {
      if (cmd == kLast)
        Reply(s, kAck, nullptr, 0);
      else if (cmd == kPing)
        Reply(s, kPing, body, n);
    } else if (cmd == kAck || cmd == kPing) {
      answered_.Signal();
    }
    s->NeedMoreData(kHeader, 0);
  }

  void Reply(const scoped_refptr<aio::Session>& s,
             uint16_t cmd,
             const uint8_t* body,
             uint32_t n) {
    scratch_.assign(kHeader, '\0');
    if (n)
      scratch_.append(reinterpret_cast<const char*>(body), n);
    s->SendBytes(cmd, scratch_.data(), static_cast<int>(n), 0);
  }

  uint16_t Listen() {
    uint16_t port = 0;
    RunOn(runner_, [&] {
      listener_ = service_->GetServiceImpl()->CreateSession(drive_, true,
                                                            aio::kSocketTcp, 0);
      if (!listener_ || listener_->ListenOnPort(0, 10) != 0)
        return;
      std::unique_ptr<net::IPEndPoint> local;
      listener_->GetLocalAddress(&local);
      port = local ? local->port() : 0;
    });
    return port;
  }

  bool Connect(uint16_t port) {
    RunOn(runner_, [&] {
      session_ = service_->GetServiceImpl()->CreateSession(drive_, true,
                                                           aio::kSocketTcp, 0);
      if (session_) {
        session_->Connect(
            net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
            base::TimeDelta::FromSeconds(10));
      }
    });
    return session_ && ready_.TimedWait(base::TimeDelta::FromSeconds(10)) &&
           connect_result_ == 0;
  }

  bool WaitAccepted() {
    return ready_.TimedWait(base::TimeDelta::FromSeconds(10));
  }

  // Sends `count` messages of `size` bytes, the last one asking for the
  // acknowledgement, and waits for it.
  void SendBatch(int count, int size) {
    const std::string bytes(kHeader + size, 'x');
    runner_->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](BenchHandler* h, std::string bytes, int count) {
              const int size = static_cast<int>(bytes.size()) - kHeader;
              for (int i = 0; i < count; ++i) {
                h->session_->SendBytes(i + 1 == count ? kLast : kData,
                                       bytes.data(), size, 0);
              }
            },
            this, bytes, count));
    answered_.Wait();
  }

  void Ping(int size) {
    const std::string bytes(kHeader + size, 'p');
    runner_->PostTask(FROM_HERE,
                      base::BindOnce(
                          [](BenchHandler* h, std::string bytes) {
                            h->session_->SendBytes(
                                kPing, bytes.data(),
                                static_cast<int>(bytes.size()) - kHeader, 0);
                          },
                          this, bytes));
    answered_.Wait();
  }

 private:
  const bool server_;
  const int drive_;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  scoped_refptr<aio::Session> listener_;
  scoped_refptr<aio::Session> session_;
  std::string scratch_;
  int connect_result_ = -1;
  base::WaitableEvent ready_{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED};
  base::WaitableEvent answered_{
      base::WaitableEvent::ResetPolicy::AUTOMATIC,
      base::WaitableEvent::InitialState::NOT_SIGNALED};
};

// Two engines connected over loopback, made once for the whole run.
class EnginePair {
 public:
  explicit EnginePair(int drive)
      : server_(true, SlotOf(drive)), client_(false, SlotOf(drive)) {
    aio::EngineOptions options;
    options.iocp_drive =
        drive == aio::kDriveNative || drive == kEventSelect ? 1 : 0;
    options.select_drive = drive == aio::kDriveSelect ? 1 : 0;
    options.wsa_event_drive = drive == kEventSelect ? 1 : 0;
    server_engine_ = aio::CreateAioEngine();
    client_engine_ = aio::CreateAioEngine();
    server_base_ = aio::GetIoEBase(server_engine_);
    client_base_ = aio::GetIoEBase(client_engine_);
    if (!server_base_->Init(options) || !client_base_->Init(options)) {
      error_ = "engines did not start";
      return;
    }
    if (!server_base_->RegisterHandler(&server_, kServerId, true, 16) ||
        !client_base_->RegisterHandler(&client_, kClientId, true, 16)) {
      error_ = "services did not register";
      return;
    }
    const uint16_t port = server_.Listen();
    if (!port) {
      error_ = "server did not listen";
      return;
    }
    if (!client_.Connect(port)) {
      error_ = "client did not connect";
      return;
    }
    if (!server_.WaitAccepted()) {
      error_ = "server did not accept";
      return;
    }
    error_ = nullptr;
  }

  ~EnginePair() {
    client_base_->Release();
    server_base_->Release();
    aio::ReleaseAioEngine(&client_engine_);
    aio::ReleaseAioEngine(&server_engine_);
  }

  // Null once connected, else what failed.
  const char* error() const { return error_; }
  BenchHandler& client() { return client_; }

  static int SlotOf(int drive) {
    return drive == kEventSelect ? aio::kDriveNative : drive;
  }

  // One pair per drive for the whole run.
  static EnginePair& Get(int drive) {
    static EnginePair* pairs[kEventSelect + 1] = {};
    if (!pairs[drive])
      pairs[drive] = new EnginePair(drive);
    return *pairs[drive];
  }

 private:
  BenchHandler server_;
  BenchHandler client_;
  aio::IoEHandle* server_engine_ = nullptr;
  aio::IoEHandle* client_engine_ = nullptr;
  aio::IoEBase* server_base_ = nullptr;
  aio::IoEBase* client_base_ = nullptr;
  const char* error_ = "not started";
};

void BM_DriveThroughput(benchmark::State& state) {
  EnginePair& pair = EnginePair::Get(static_cast<int>(state.range(0)));
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return;
  }
  const int size = static_cast<int>(state.range(1));
  const int count = BatchFor(size);
  for (auto _ : state)
    pair.client().SendBatch(count, size);
  state.SetBytesProcessed(state.iterations() * count *
                          static_cast<int64_t>(size + kHeader));
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DrivePingPong(benchmark::State& state) {
  EnginePair& pair = EnginePair::Get(static_cast<int>(state.range(0)));
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return;
  }
  for (auto _ : state)
    pair.client().Ping(64);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DriveThroughput)
    ->ArgNames({"drive", "size"})
    ->ArgsProduct({{aio::kDriveNative, aio::kDriveSelect, kEventSelect},
                   {64, 4096, 1 << 20}})
    ->UseRealTime();
BENCHMARK(BM_DrivePingPong)
    ->ArgNames({"drive"})
    ->Arg(aio::kDriveNative)
    ->Arg(aio::kDriveSelect)
    ->Arg(kEventSelect)
    ->UseRealTime();

}  // namespace
