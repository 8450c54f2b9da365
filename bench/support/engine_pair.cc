/*
 * Runs a request and answer exchange between two engines of one process over loopback sockets,
 * with the timed loops that drive it. EnginePair's constructor opens the transports one after
 * another: the server listens, the client connects to the port it got, and the server confirms the
 * accept. A timed loop then sends from the client and waits on answered_, which the client's
 * OnPdu() signals when the server's answer arrives. Both ends share one class; a wait either
 * blocks the caller or runs its message loop, depending on where the service lives.
 */
#include "bench/support/engine_pair.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/run_loop.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_impl.h"
#include "net/ip_endpoint.h"

namespace bench {
namespace {

constexpr uint8_t kServerId = 13;
constexpr uint8_t kClientId = 12;
// Ceilings for a failing setup or transport only; a healthy run is far
// quicker.
constexpr base::TimeDelta kConnectTimeout = base::TimeDelta::FromSeconds(20);
// Covers a whole batch, since only its last message is answered.
constexpr base::TimeDelta kAnswerTimeout = base::TimeDelta::FromSeconds(60);
// How often a local wait looks at its deadline.
constexpr base::TimeDelta kWatchdogPeriod = base::TimeDelta::FromSeconds(1);

// False when the session refused an option.
bool ApplyTuning(aio::Session* session, const Transport& transport) {
  if (!transport.tuning)
    return true;
  const Transport::RudpTuning& t = *transport.tuning;
  // Stops at the first refusal, so later options may stay unset; Listen() and Connect() then fail
  // the transport.
  return session->SetTuning1(t.kcp_mode) == 0 &&
         session->SetTuning2(t.flush_on_timer) == 0 &&
         session->SetTuning3(t.ack_no_delay) == 0 &&
         session->SetTuning4(t.stream_mode) == 0;
}

}  // namespace

int BatchFor(int64_t size) {
  // About 8 MiB per batch from 4 KiB up, so each arm's iterations are alike
  // in length; small messages are bounded by the per-message cost instead.
  if (size <= 64)
    return 4096;
  // 64 KiB gives 128 messages and 1 MiB gives 8; 4 MiB would give 2 and is raised to 8.
  const int64_t count = (int64_t{8} << 20) / size;
  return count < 8 ? 8 : static_cast<int>(count);
}

int PiecesOf(int64_t size) {
  // Rounds up: 65528 bytes fit one piece, 65529 need two. An empty message gives 0 here and is
  // raised to 1, as it still travels as a header.
  const int64_t pieces = (size + kMaxPieceBody - 1) / kMaxPieceBody;
  return pieces < 1 ? 1 : static_cast<int>(pieces);
}

int64_t WireBytes(int64_t size) {
  // 65529 bytes take two pieces, so 65529 + 2 * 8 = 65545.
  return size + int64_t{kHeader} * PiecesOf(size);
}

// A 100000-byte message becomes pieces of 65528 and 34472 bytes, the first flagged as first and
// the second as last; a lone piece carries both flags. The piece count is stored in one byte, so a
// message must not need more than 255 pieces.
void AppendFrames(uint16_t command, int size, std::string* out) {
  const int pieces = PiecesOf(size);
  int left = size;
  for (int i = 0; i < pieces; ++i) {
    const int body = left < kMaxPieceBody ? left : kMaxPieceBody;
    aio::PduHeader header;
    header.cmd = command;
    header.cmdlen = static_cast<uint16_t>(body);
    header.pack_size = static_cast<uint8_t>(pieces);
    header.mask =
        static_cast<uint8_t>((i == 0 ? aio::kPduFlagFirst : 0) |
                             (i + 1 == pieces ? aio::kPduFlagLast : 0));
    uint8_t bytes[kHeader];
    aio::WritePduHeader(bytes, header);
    out->append(reinterpret_cast<const char*>(bytes), kHeader);
    out->append(static_cast<size_t>(body), 'x');
    left -= body;
  }
}

void ReportBatch(benchmark::State& state, int count, int size) {
  // 2048 messages of 4096 bytes count as 2048 * 4104 = 8404992 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * count * WireBytes(size));
  state.SetItemsProcessed(state.iterations() * count);
}

uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
    return 0;
  // The port stays 0, which lets the kernel choose one; getsockname() then reads the choice back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Gives the port up so that the caller can bind it; until then another socket may take it.
  close(fd);
  return port;
}

PairHandler::PairHandler(bool server,
                         bool local,
                         std::vector<Transport> transports)
    : server_(server),
      local_(local),
      transports_(std::move(transports)),
      listeners_(transports_.size()),
      sessions_(transports_.size()) {}

void PairHandler::OnInitialize(aio::IoEService* service,
                               aio::ServiceCallbacks* callbacks) {
  service_ = service;
  runner_ = service->GetTaskRunner();
  // The callbacks hold the handler as a plain pointer, so it has to outlive their use by the
  // engine.
  callbacks->on_accepted = base::BindRepeating(
      [](PairHandler* h, const scoped_refptr<aio::Session>& s,
         const net::IPEndPoint*, const net::IPEndPoint*) {
        h->accepted_.push_back(s);
        s->NeedMoreData(kHeader, 0);
        h->Notify(&h->ready_);
      },
      this);
  callbacks->on_connected = base::BindRepeating(
      [](PairHandler* h, int32_t result, const scoped_refptr<aio::Session>& s) {
        if (result == 0)
          s->NeedMoreData(kHeader, 0);
        // Stored before the signal, so that Connect() reads this attempt's result once its wait
        // ends.
        h->connect_result_ = result;
        h->Notify(&h->ready_);
      },
      this);
  callbacks->on_stream_pdu = base::BindRepeating(
      [](PairHandler* h, const scoped_refptr<aio::Session>& s, uint16_t cmd,
         const uint8_t* body, uint32_t* n) { h->OnPdu(s, cmd, body, *n); },
      this);
}

void PairHandler::OnUninitialize() {
  // Entries become null but the vector keeps its length, so a transport index stays in range.
  for (auto& session : sessions_)
    session = nullptr;
  for (auto& listener : listeners_)
    listener = nullptr;
  accepted_.clear();
}

template <typename Fn>
void PairHandler::RunOnService(Fn fn) {
  // On the service's own thread, posting and then waiting would never end: the waiting thread is
  // the one that has to run the task.
  if (runner_->BelongsToCurrentThread()) {
    fn();
    return;
  }
  base::WaitableEvent done;
  runner_->PostTask(FROM_HERE, base::BindOnce(
                                   [](Fn* f, base::WaitableEvent* d) {
                                     (*f)();
                                     d->Signal();
                                   },
                                   &fn, &done));
  // The task holds fn and done by address, so this frame must stay until it has run. The wait also
  // lets callers read what fn wrote.
  done.Wait();
}

bool PairHandler::Await(base::WaitableEvent* event, base::TimeDelta timeout) {
  if (!local_)
    return event->TimedWait(timeout);
  // The answer may have come before the loop starts, when quit_ was empty and nothing would end
  // the loop. The events reset automatically, so a successful test also consumes the signal and
  // the next wait starts fresh.
  if (event->IsSignaled())
    return true;
  base::RunLoop loop;
  quit_ = loop.QuitClosure();
  // Set before arming: a watchdog still pending from an earlier wait is reused and reads this
  // deadline. It looks once a second, so a wait can outlast its timeout by about that much.
  deadline_ = base::TimeTicks::Now() + timeout;
  ArmWatchdog();
  loop.Run();
  // Keeps a later Notify() or watchdog from running the closure of a finished loop.
  quit_.Reset();
  return event->IsSignaled();
}

void PairHandler::Notify(base::WaitableEvent* event) {
  // Signalled before the loop is told to quit, because Await() judges success by the event and not
  // by why the loop ended. For a service with its own thread quit_ stays empty and the signal
  // alone wakes the waiter.
  event->Signal();
  if (quit_)
    quit_.Run();
}

void PairHandler::ArmWatchdog() {
  if (watchdog_armed_)
    return;
  watchdog_armed_ = true;
  runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&PairHandler::OnWatchdog, base::Unretained(this)),
      kWatchdogPeriod);
}

void PairHandler::OnWatchdog() {
  // Cleared first, because ArmWatchdog() does nothing while it is set.
  watchdog_armed_ = false;
  if (!quit_)
    return;
  if (base::TimeTicks::Now() >= deadline_)
    quit_.Run();
  else
    ArmWatchdog();
}

void PairHandler::OnPdu(const scoped_refptr<aio::Session>& s,
                        uint16_t cmd,
                        const uint8_t* body,
                        uint32_t n) {
  if (server_) {
    if (cmd == kLastCommand || cmd == kPingCommand) {
      // The buffer starts with room for the header, while the size passed leaves it out: an
      // acknowledgement is 8 bytes of buffer with size 0.
      scratch_.assign(kHeader, '\0');
      if (cmd == kPingCommand && n)
        scratch_.append(reinterpret_cast<const char*>(body), n);
      s->SendBytes(cmd == kLastCommand ? kAckCommand : kPingCommand,
                   scratch_.data(), static_cast<int>(scratch_.size()) - kHeader,
                   0);
    }
  } else if (cmd == kAckCommand || cmd == kPingCommand) {
    Notify(&answered_);
  }
  // Renews the request made when the session was accepted or connected, for data messages as well
  // as answered ones.
  s->NeedMoreData(kHeader, 0);
}

// The port stays 0 on each failing path, which the caller takes as the failure. The listener is
// kept in its slot, so it lives on after the task.
uint16_t PairHandler::Listen(size_t index) {
  uint16_t port = 0;
  RunOnService([&] {
    const Transport& transport = transports_[index];
    scoped_refptr<aio::Session>& listener = listeners_[index];
    listener = service_->GetServiceImpl()->CreateSession(
        transport.drive, true, transport.socket_kind, 0);
    if (!listener || !ApplyTuning(listener.get(), transport))
      return;
    if (transport.socket_kind == aio::kSocketTcp) {
      if (listener->ListenOnPort(0, 10) != 0)
        return;
      std::unique_ptr<net::IPEndPoint> local;
      listener->GetLocalAddress(&local);
      port = local ? local->port() : 0;
      return;
    }
    // Listening fails, and 0 is returned, if the port was taken since it was found.
    const uint16_t wanted = FreeUdpPort();
    if (wanted && listener->Listen(
                      net::IPEndPoint(net::IPAddress::IPv4Localhost(), wanted),
                      10) == 0) {
      port = wanted;
    }
  });
  return port;
}

bool PairHandler::Connect(size_t index, uint16_t port) {
  RunOnService([&] {
    const Transport& transport = transports_[index];
    sessions_[index] = service_->GetServiceImpl()->CreateSession(
        transport.drive, true, transport.socket_kind, 0);
    if (sessions_[index] && !ApplyTuning(sessions_[index].get(), transport))
      sessions_[index] = nullptr;
    if (sessions_[index]) {
      sessions_[index]->Connect(
          net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
          kConnectTimeout);
    }
  });
  // A null session fails at once instead of waiting out the timeout. connect_result_ is shared by
  // all transports, so it is read only after this attempt's signal.
  return sessions_[index] && Await(&ready_, kConnectTimeout) &&
         connect_result_ == 0;
}

bool PairHandler::WaitAccepted() {
  // The accept may precede this call; the event holds the signal until one wait consumes it.
  return Await(&ready_, kConnectTimeout);
}

// One buffer serves all sizes, so a new size may replace the bytes only when no send still reads
// them.
const std::string& PairHandler::Payload(int size) {
  // Made once per size, outside the timed loop; the engine copies it.
  if (payload_.size() != static_cast<size_t>(kHeader + size))
    payload_.assign(static_cast<size_t>(kHeader + size), 'x');
  return payload_;
}

// With a count of 3 the commands are 600, 600 and 601. The count must be at least 1: with 0
// nothing asks for an answer and the wait runs to its timeout.
bool PairHandler::SendBatch(size_t index, int count, int size) {
  const std::string* bytes = &Payload(size);
  auto send = [](PairHandler* h, size_t index, const std::string* bytes,
                 int count) {
    const int size = static_cast<int>(bytes->size()) - kHeader;
    for (int i = 0; i < count; ++i) {
      h->sessions_[index]->SendBytes(
          i + 1 == count ? kLastCommand : kDataCommand, bytes->data(), size, 0);
    }
  };
  if (local_)
    send(this, index, bytes, count);
  else
    runner_->PostTask(FROM_HERE,
                      base::BindOnce(send, this, index, bytes, count));
  return Await(&answered_, kAnswerTimeout);
}

// Shares answered_ with SendBatch(), so only one exchange may be outstanding at a time.
bool PairHandler::Ping(size_t index, int size) {
  const std::string* bytes = &Payload(size);
  auto send = [](PairHandler* h, size_t index, const std::string* bytes) {
    h->sessions_[index]->SendBytes(kPingCommand, bytes->data(),
                                   static_cast<int>(bytes->size()) - kHeader,
                                   0);
  };
  if (local_)
    send(this, index, bytes);
  else
    runner_->PostTask(FROM_HERE, base::BindOnce(send, this, index, bytes));
  return Await(&answered_, kAnswerTimeout);
}

EnginePair::EnginePair(const EnginePairConfig& config)
    : server_(true, false, config.transports),
      client_(false, config.client_on_caller_thread, config.transports) {
  // Made before the client registers, since its service then runs on this thread's loop.
  if (config.client_on_caller_thread && !base::MessageLoop::current())
    loop_ = std::make_unique<base::MessageLoopForIO>();
  // The bytes cross real loopback sockets, not the in-process shortcut.
  SetAioLoopbackFlagInternal(0);
  if (!server_engine_.Initialize(config.options) ||
      !client_engine_.Initialize(config.options)) {
    error_ = "engines did not start";
    return;
  }
  for (const Transport& transport : config.transports) {
    if (!server_engine_.GetDrive(transport.drive) ||
        !client_engine_.GetDrive(transport.drive)) {
      error_ = "engines did not start";
      return;
    }
  }
  if (!server_engine_.RegisterHandler(&server_, kServerId, true, 16) ||
      !client_engine_.RegisterHandler(&client_, kClientId,
                                      !config.client_on_caller_thread, 16)) {
    error_ = "services did not register";
    return;
  }
  // Each transport is finished before the next starts, because ready_ is one event per end and
  // does not tell which transport signalled it.
  for (size_t i = 0; i < config.transports.size(); ++i) {
    const uint16_t port = server_.Listen(i);
    if (!port) {
      error_ = "server did not listen";
      return;
    }
    if (!client_.Connect(i, port)) {
      error_ = "client did not connect";
      return;
    }
    if (!server_.WaitAccepted()) {
      error_ = "server did not accept";
      return;
    }
  }
  // Reached only when no step failed; an early return leaves its reason in place.
  error_ = nullptr;
}

bool RunBatches(benchmark::State& state,
                EnginePair& pair,
                size_t transport,
                int count,
                int size) {
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return false;
  }
  for (auto _ : state) {
    if (!pair.client().SendBatch(transport, count, size)) {
      // The benchmark library allows leaving the timed loop early only after the run is marked as
      // skipped.
      state.SkipWithError("no acknowledgement");
      return false;
    }
  }
  return true;
}

bool RunPings(benchmark::State& state,
              EnginePair& pair,
              size_t transport,
              int size) {
  if (pair.error()) {
    state.SkipWithError(pair.error());
    return false;
  }
  for (auto _ : state) {
    if (!pair.client().Ping(transport, size)) {
      state.SkipWithError("no echo");
      return false;
    }
  }
  return true;
}

}  // namespace bench
