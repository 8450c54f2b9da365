// Test helpers of the service layer: a handler that records every event of
// its service (and by default keeps receiving), a way to run code on the
// service thread from the test thread, an engine with real drives, and a
// plain blocking peer socket for loopback tests.
#ifndef CORE_AIO_TESTS_SERVICE_TEST_HANDLER_H_
#define CORE_AIO_TESTS_SERVICE_TEST_HANDLER_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/platform_thread.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace test {

struct Event {
  enum Kind {
    kAccepted,
    kConnected,
    kMessage,
    kDatagram,
    kSendDone,
    kError,
    kTimer,
    kSessionTimer,
    kReceiveTimeout,
    kSendIdle,
    kHostResolved,
  };
  Kind kind = kAccepted;
  int32_t code = 0;
  uint16_t cmd = 0;
  std::string bytes;
  uint64_t key = 0;
  net::IPEndPoint from;
  // When the handler recorded it, on the thread that reported it.
  base::TimeTicks at;
};

inline Event Make(Event::Kind kind) {
  Event e;
  e.kind = kind;
  return e;
}

class RecordingHandler : public Handler {
 public:
  // Tests own handlers through unique_ptr, and some derive from this one.
  virtual ~RecordingHandler() = default;

  // Ask for the next header after every message and after accept/connect.
  bool auto_receive = true;
  // Close a session that reports an error.
  bool close_on_error = true;
  // Raw stream sessions: bytes consumed per callback (0 = all).
  uint32_t raw_consume = 0;
  // Service thread: sees every stream message first; true takes it over.
  std::function<
      bool(const scoped_refptr<Session>&, uint16_t, const uint8_t*, uint32_t)>
      message_hook;
  // Service thread: sees every session error before it is recorded.
  std::function<void(int32_t, const scoped_refptr<Session>&)> error_hook;

  void OnInitialize(IoEService* service, ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    {
      std::lock_guard<std::mutex> hold(mutex_);
      init_thread_ = base::PlatformThread::GetName();
      initialized_ = true;
    }
    auto* self = this;
    callbacks->on_accepted = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s,
           const net::IPEndPoint*, const net::IPEndPoint* remote) {
          h->Keep(s);
          Event e = Make(Event::kAccepted);
          e.key = s->GetKey();
          if (remote)
            e.from = *remote;
          h->Record(std::move(e));
          if (h->auto_receive)
            s->NeedMoreData(8, s->GetSocketType() == 1 ? 1 : 0);
        },
        self);
    callbacks->on_connected = base::BindRepeating(
        [](RecordingHandler* h, int32_t result,
           const scoped_refptr<Session>& s) {
          Event e = Make(Event::kConnected);
          e.code = result;
          e.key = s->GetKey();
          h->Record(std::move(e));
          if (result == 0 && h->auto_receive)
            s->NeedMoreData(8, 0);
        },
        self);
    callbacks->on_stream_pdu = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t* n) {
          if (h->message_hook && h->message_hook(s, cmd, body, *n))
            return;
          uint32_t take = *n;
          if (!s->IsFramed() && h->raw_consume && h->raw_consume < take)
            take = h->raw_consume;
          Event e = Make(Event::kMessage);
          e.cmd = cmd;
          e.key = s->GetKey();
          e.bytes.assign(reinterpret_cast<const char*>(body), take);
          *n = take;
          h->Record(std::move(e));
          if (h->auto_receive)
            s->NeedMoreData(s->IsFramed() ? 8 : 1, 0);
        },
        self);
    callbacks->on_datagram_pdu = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t n, const net::IPEndPoint& from) {
          Event e = Make(Event::kDatagram);
          e.cmd = cmd;
          e.key = s->GetKey();
          e.bytes.assign(reinterpret_cast<const char*>(body), n);
          e.from = from;
          h->Record(std::move(e));
          if (h->auto_receive)
            s->NeedMoreData(8, 1);
        },
        self);
    callbacks->on_send_done = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s,
           int32_t pending, int32_t channel) {
          Event e = Make(Event::kSendDone);
          e.code = pending;
          e.cmd = static_cast<uint16_t>(channel);
          e.key = s->GetKey();
          h->Record(std::move(e));
        },
        self);
    callbacks->on_session_error = base::BindRepeating(
        [](RecordingHandler* h, int32_t error,
           const scoped_refptr<Session>& s) {
          if (h->error_hook)
            h->error_hook(error, s);
          Event e = Make(Event::kError);
          e.code = error;
          e.key = s->GetKey();
          h->Record(std::move(e));
          if (h->close_on_error)
            h->CloseAndForget(s);
        },
        self);
    callbacks->on_timer = base::BindRepeating(
        [](RecordingHandler* h, int32_t id, const uint64_t& user) {
          Event e = Make(Event::kTimer);
          e.code = id;
          e.key = user;
          h->Record(std::move(e));
        },
        self);
    callbacks->on_session_timer = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s, int32_t id) {
          Event e = Make(Event::kSessionTimer);
          e.code = id;
          e.key = s->GetKey();
          h->Record(std::move(e));
        },
        self);
    callbacks->on_receive_timeout = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s) {
          Event e = Make(Event::kReceiveTimeout);
          e.key = s->GetKey();
          h->Record(std::move(e));
        },
        self);
    callbacks->on_send_idle = base::BindRepeating(
        [](RecordingHandler* h, const scoped_refptr<Session>& s) {
          Event e = Make(Event::kSendIdle);
          e.key = s->GetKey();
          h->Record(std::move(e));
        },
        self);
    callbacks->on_host_resolved = base::BindRepeating(
        [](RecordingHandler* h, int32_t id,
           const std::vector<ResolvedHost>& results, const uint64_t& user) {
          Event e = Make(Event::kHostResolved);
          e.code = id;
          e.key = user;
          for (const ResolvedHost& r : results) {
            e.bytes += r.host + "=" + std::to_string(r.error) + ":" +
                       std::to_string(r.addresses.size()) + ";";
          }
          h->Record(std::move(e));
        },
        self);
  }

  void OnUninitialize() override {
    sessions_.clear();
    std::lock_guard<std::mutex> hold(mutex_);
    uninit_thread_ = base::PlatformThread::GetName();
    uninitialized_ = true;
  }

  IoEService* service() const { return service_; }
  ServiceImpl* impl() const { return service_->GetServiceImpl(); }

  // Runs `task` on the service thread and waits for it.
  void Run(base::OnceClosure task) {
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    runner_->PostTask(FROM_HERE,
                      base::BindOnce(
                          [](base::OnceClosure t, base::WaitableEvent* d) {
                            std::move(t).Run();
                            d->Signal();
                          },
                          std::move(task), &done));
    done.Wait();
  }
  template <typename R>
  R Call(std::function<R()> fn) {
    R result{};
    Run(base::BindOnce([](std::function<R()>* f, R* r) { *r = (*f)(); }, &fn,
                       &result));
    return result;
  }
  void Do(std::function<void()> fn) {
    Run(base::BindOnce([](std::function<void()>* f) { (*f)(); }, &fn));
  }

  // Service thread: the sessions the handler keeps.
  void Keep(const scoped_refptr<Session>& s) { sessions_[s->GetKey()] = s; }
  scoped_refptr<Session> Get(uint64_t key) {
    auto it = sessions_.find(key);
    return it == sessions_.end() ? nullptr : it->second;
  }
  void CloseAndForget(const scoped_refptr<Session>& s) {
    scoped_refptr<Session> keep = s;
    sessions_.erase(keep->GetKey());
    keep->Close();
  }
  size_t kept() const { return sessions_.size(); }

  void Record(Event e) {
    e.at = base::TimeTicks::Now();
    std::lock_guard<std::mutex> hold(mutex_);
    events_.push_back(std::move(e));
    changed_.notify_all();
  }
  std::vector<Event> events() {
    std::lock_guard<std::mutex> hold(mutex_);
    return events_;
  }
  std::vector<Event> Of(Event::Kind kind) {
    std::vector<Event> out;
    for (Event& e : events()) {
      if (e.kind == kind)
        out.push_back(std::move(e));
    }
    return out;
  }
  size_t Count(Event::Kind kind) { return Of(kind).size(); }
  bool WaitForCount(Event::Kind kind, size_t n, int seconds = 60) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(seconds), [&] {
      size_t c = 0;
      for (const Event& e : events_)
        c += e.kind == kind;
      return c >= n;
    });
  }
  std::string init_thread() {
    std::lock_guard<std::mutex> hold(mutex_);
    return init_thread_;
  }
  std::string uninit_thread() {
    std::lock_guard<std::mutex> hold(mutex_);
    return uninit_thread_;
  }
  bool uninitialized() {
    std::lock_guard<std::mutex> hold(mutex_);
    return uninitialized_;
  }

 private:
  IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::map<uint64_t, scoped_refptr<Session>> sessions_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::string init_thread_;
  std::string uninit_thread_;
  bool initialized_ = false;
  bool uninitialized_ = false;
};

// An engine with its completion-port drive running.
inline EngineOptions NativeOnlyOptions() {
  EngineOptions options;
  options.iocp_drive = 1;
  return options;
}

// A message body behind 8 bytes of header room, filled with a pattern that
// differs per message.
inline std::string Body(size_t n, int seed) {
  std::string s(n, '\0');
  uint32_t x = 2654435761u * static_cast<uint32_t>(seed + 1);
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}
inline std::string WithRoom(const std::string& body) {
  return std::string(8, '\0') + body;
}

// One framed piece on the wire: its header, then `body`.
inline std::string Piece(uint16_t cmd,
                         const std::string& body,
                         uint8_t pack_size,
                         uint8_t mask) {
  std::string out(kPduHeaderSize, '\0');
  WritePduHeader(reinterpret_cast<uint8_t*>(out.data()),
                 {cmd, static_cast<uint16_t>(body.size()), pack_size, mask});
  return out + body;
}

// One message on the wire, in pieces of at most kMaxPduPieceBody body bytes
// as the engine frames it.
inline std::string Whole(uint16_t cmd, const std::string& body) {
  if (body.size() <= kMaxPduPieceBody)
    return Piece(cmd, body, 1, kPduFlagFirst | kPduFlagLast);
  const size_t count = (body.size() + kMaxPduPieceBody - 1) / kMaxPduPieceBody;
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t mask = static_cast<uint8_t>(
        (i == 0 ? kPduFlagFirst : 0) | (i + 1 == count ? kPduFlagLast : 0));
    out += Piece(cmd, body.substr(i * kMaxPduPieceBody, kMaxPduPieceBody),
                 static_cast<uint8_t>(count), mask);
  }
  return out;
}

// Service thread of `handler`: a session of `type` listening on a port the
// system picks, kept by the handler; the port, or 0.
inline uint16_t ListenOnFreePort(RecordingHandler* handler,
                                 int drive,
                                 int type,
                                 bool framed) {
  return static_cast<uint16_t>(handler->Call<int>([=]() -> int {
    scoped_refptr<Session> s =
        handler->impl()->CreateSession(drive, framed, type, 0);
    const int listened = s ? s->ListenOnPort(0, 10) : -2;
    if (listened != 0 && listened != -1)
      return 0;
    handler->Keep(s);
    std::unique_ptr<net::IPEndPoint> local;
    s->GetLocalAddress(&local);
    return local ? local->port() : 0;
  }));
}

// A plain blocking TCP peer on loopback.
class PeerSocket {
 public:
  PeerSocket() = default;
  explicit PeerSocket(int fd) : fd_(fd) {}
  ~PeerSocket() { Close(); }
  // `receive_buffer` above 0 sets SO_RCVBUF first (a peer that reads
  // slowly, or never).
  bool Connect(uint16_t port, int receive_buffer = 0) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (receive_buffer > 0) {
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer,
                 sizeof(receive_buffer));
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
  }
  bool Write(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n =
          send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // Reads exactly n bytes, or fewer when the peer closes or nothing comes
  // for `seconds`.
  std::string Read(size_t n, int seconds = 20) {
    std::string out;
    while (out.size() < n) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, seconds * 1000) <= 0)
        break;
      char buf[65536];
      const ssize_t got =
          recv(fd_, buf, std::min(sizeof(buf), n - out.size()), 0);
      if (got <= 0)
        break;
      out.append(buf, static_cast<size_t>(got));
    }
    return out;
  }
  // True when the peer closed the connection within `seconds`.
  bool WaitClosed(int seconds = 20) {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, seconds * 1000) <= 0)
        return false;
      char buf[4096];
      const ssize_t got = recv(fd_, buf, sizeof(buf), 0);
      if (got <= 0)
        return true;
    }
  }
  // Ends the peer's input: the other side reads the end of the stream.
  void ShutdownWrite() {
    if (fd_ >= 0)
      shutdown(fd_, SHUT_WR);
  }
  void Close() {
    if (fd_ >= 0)
      close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A plain listening socket on loopback with an ephemeral port.
class PeerListener {
 public:
  PeerListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(fd_, 4);
    socklen_t len = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~PeerListener() { close(fd_); }
  uint16_t port() const { return port_; }
  // The next connection, or null after `seconds`.
  std::unique_ptr<PeerSocket> Accept(int seconds = 20) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) <= 0)
      return nullptr;
    return std::make_unique<PeerSocket>(accept(fd_, nullptr, nullptr));
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace test
}  // namespace aio

#endif  // CORE_AIO_TESTS_SERVICE_TEST_HANDLER_H_
