#include "core/aio/drive/native/win_async_select_thread.h"

#include <errno.h>
#include <sys/socket.h>

#include <mutex>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/waitable_event.h"
#include "core/aio/asyncsocket/tcp_socket.h"
#include "core/aio/drive/native/completion_port.h"
#include "net/net_errors.h"

namespace aio {

namespace {

std::mutex g_instance_lock;
WinAsyncSelectThread* g_instance = nullptr;
int g_holders = 0;

// A connect's outcome as the session sees it.
int MapConnectOutcome(int os_error) {
  return os_error == 0 ? net::OK : MapConnectError(os_error);
}

}  // namespace

// One connect in flight: its identity, the port its outcome goes to and the
// watch on the handle.
class WinAsyncSelectThread::PendingConnect
    : public base::MessageLoopForIO::FdWatcher {
 public:
  PendingConnect(WinAsyncSelectThread* owner,
                 SocketHandle socket,
                 uint8_t service_id,
                 int session_id,
                 int session_serial,
                 intptr_t port)
      : owner_(owner),
        socket_(socket),
        service_id_(service_id),
        session_id_(session_id),
        session_serial_(session_serial),
        port_(port),
        watcher_(FROM_HERE) {}

  bool Watch() {
    return base::MessageLoopForIO::current()->WatchFileDescriptor(
        static_cast<int>(socket_), false, base::MessageLoopForIO::WATCH_WRITE,
        &watcher_, this);
  }

  // base::MessageLoopForIO::FdWatcher:
  void OnFileCanReadWithoutBlocking(int) override {}
  void OnFileCanWriteWithoutBlocking(int) override {
    owner_->OnConnectSignaled(this);
  }

  SocketHandle socket() const { return socket_; }
  uint8_t service_id() const { return service_id_; }
  int session_id() const { return session_id_; }
  int session_serial() const { return session_serial_; }
  intptr_t port() const { return port_; }

 private:
  WinAsyncSelectThread* const owner_;
  const SocketHandle socket_;
  const uint8_t service_id_;
  const int session_id_;
  const int session_serial_;
  const intptr_t port_;
  base::MessageLoopForIO::FileDescriptorWatcher watcher_;
};

// static
WinAsyncSelectThread* WinAsyncSelectThread::Get() {
  std::lock_guard<std::mutex> hold(g_instance_lock);
  return g_instance;
}

// static
void WinAsyncSelectThread::Acquire() {
  std::lock_guard<std::mutex> hold(g_instance_lock);
  if (g_holders++ > 0)
    return;
  g_instance = new WinAsyncSelectThread();
  base::Thread::Options options;
  options.message_loop_type = base::MessageLoop::TYPE_IO;
  CHECK(g_instance->StartWithOptions(options));
}

// static
void WinAsyncSelectThread::Release() {
  WinAsyncSelectThread* last = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_instance_lock);
    DCHECK_GT(g_holders, 0);
    if (g_holders <= 0 || --g_holders > 0)
      return;
    last = g_instance;
    g_instance = nullptr;
  }
  delete last;
}

WinAsyncSelectThread::WinAsyncSelectThread()
    : base::Thread("WinAsyncSelect Thread") {}

WinAsyncSelectThread::~WinAsyncSelectThread() {
  Stop();
}

void WinAsyncSelectThread::AsyncConnect(SocketHandle socket,
                                        uint8_t service_id,
                                        int session_id,
                                        int session_serial,
                                        intptr_t port,
                                        const net::IPEndPoint& endpoint) {
  task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&WinAsyncSelectThread::DoConnect,
                                base::Unretained(this), socket, service_id,
                                session_id, session_serial, port, endpoint));
}

void WinAsyncSelectThread::CancelConnect(SocketHandle socket) {
  task_runner()->PostTask(FROM_HERE,
                          base::BindOnce(&WinAsyncSelectThread::DoCancelConnect,
                                         base::Unretained(this), socket));
}

void WinAsyncSelectThread::CancelConnectsForPort(intptr_t port) {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  const bool posted = task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](WinAsyncSelectThread* self, intptr_t port,
                        base::WaitableEvent* done) {
                       self->DoCancelConnectsForPort(port);
                       done->Signal();
                     },
                     base::Unretained(this), port, base::Unretained(&done)));
  if (posted)
    done.Wait();
}

void WinAsyncSelectThread::CleanUp() {
  // Connects still in flight are dropped without outcome.
  pending_.clear();
}

void WinAsyncSelectThread::DoConnect(SocketHandle socket,
                                     uint8_t service_id,
                                     int session_id,
                                     int session_serial,
                                     intptr_t port,
                                     net::IPEndPoint endpoint) {
  auto record = std::make_unique<PendingConnect>(
      this, socket, service_id, session_id, session_serial, port);
  sockaddr_storage storage = {};
  socklen_t length = sizeof(storage);
  if (!endpoint.ToSockAddr(reinterpret_cast<sockaddr*>(&storage), &length)) {
    PostOutcome(*record, net::ERR_ADDRESS_INVALID);
    return;
  }
  if (connect(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&storage),
              length) == 0) {
    PostOutcome(*record, net::OK);
    return;
  }
  const int error = errno;
  if (error != EINPROGRESS && error != EAGAIN && error != EINTR) {
    PostOutcome(*record, MapConnectOutcome(error));
    return;
  }
  if (!record->Watch()) {
    PostOutcome(*record, net::ERR_UNEXPECTED);
    return;
  }
  pending_.push_back(std::move(record));
}

void WinAsyncSelectThread::OnConnectSignaled(PendingConnect* record) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->get() != record)
      continue;
    std::unique_ptr<PendingConnect> owned = std::move(*it);
    pending_.erase(it);
    int so_error = 0;
    socklen_t len = sizeof(so_error);
    int result;
    if (getsockopt(static_cast<int>(owned->socket()), SOL_SOCKET, SO_ERROR,
                   &so_error, &len) != 0) {
      result = net::MapSystemError(errno);
    } else {
      result = MapConnectOutcome(so_error);
    }
    PostOutcome(*owned, result);
    return;
  }
}

void WinAsyncSelectThread::DoCancelConnect(SocketHandle socket) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if ((*it)->socket() == socket) {
      pending_.erase(it);
      return;
    }
  }
}

void WinAsyncSelectThread::DoCancelConnectsForPort(intptr_t port) {
  pending_.remove_if([port](const std::unique_ptr<PendingConnect>& record) {
    return record->port() == port;
  });
}

// static
void WinAsyncSelectThread::PostOutcome(const PendingConnect& record,
                                       int result) {
  auto context = base::MakeRefCounted<IoEContext>();
  context->operation = kOperConnect;
  context->socket = record.socket();
  context->service_id = record.service_id();
  context->session_id = record.session_id();
  context->session_serial = record.session_serial();
  context->result = result;
  auto* port = reinterpret_cast<CompletionPort*>(record.port());
  // The completion's reference; a port that has gone loses the outcome.
  context->AddRef();
  if (!port || !port->Post(0, 0, &context->overlapped))
    context->Release();
}

}  // namespace aio
