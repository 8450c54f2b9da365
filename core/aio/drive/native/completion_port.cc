#include "core/aio/drive/native/completion_port.h"

#include <errno.h>
#include <limits.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/aio/record_pool.h"

namespace aio {

namespace {

constexpr size_t kMaxIov = IOV_MAX < 1024 ? IOV_MAX : 1024;
constexpr uint32_t kSocketEvents = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;

bool WouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Accept failures that concern one dying connection, not the listener.
bool IsTransientAcceptError(int error) {
  switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

}  // namespace

struct CompletionPort::Operation {
  enum Kind { kRecv, kRecvFrom, kSend, kSendTo, kAccept };

  // The records of waiting operations are reused (see RecordPool).
  static void* operator new(size_t size) { return Pool().Take(size); }
  static void operator delete(void* p, size_t size) { Pool().Give(p, size); }
  static RecordPool& Pool() {
    static RecordPool* pool = new RecordPool(sizeof(Operation), 1024);
    return *pool;
  }

  Kind kind = kRecv;
  IoEOverlapped* overlapped = nullptr;
  uint8_t* buf = nullptr;
  uint32_t len = 0;
  sockaddr* from = nullptr;
  socklen_t* from_len = nullptr;
  std::vector<GatherPiece> pieces;
  size_t piece_index = 0;
  uint32_t piece_offset = 0;
  sockaddr_storage to = {};
  socklen_t to_len = 0;
  SocketHandle* accepted = nullptr;
  // The outcome once finished.
  uint32_t bytes = 0;
  int error = 0;

  bool is_read() const {
    return kind == kRecv || kind == kRecvFrom || kind == kAccept;
  }
};

struct CompletionPort::Socket {
  std::mutex mutex;  // the operation queues and every call on `fd`
  SocketHandle fd = kInvalidSocket;
  uintptr_t key = 0;
  uint64_t id = 0;
  bool closed = false;
  // The head read is watched by its starter, who finishes it.
  bool reads_watched = false;
  // The events epoll reports for the socket: a direction is dropped once
  // it woke the waiting thread with nothing waiting, and asked for again
  // when an operation has to wait.
  uint32_t interest = kSocketEvents;
  std::deque<std::unique_ptr<Operation>> reads;
  std::deque<std::unique_ptr<Operation>> writes;
};

// static
std::deque<std::unique_ptr<CompletionPort::Operation>>
CompletionPort::TakeOperations(Socket* socket) {
  socket->closed = true;
  socket->reads_watched = false;
  std::deque<std::unique_ptr<Operation>> ops = std::move(socket->reads);
  for (auto& op : socket->writes)
    ops.push_back(std::move(op));
  socket->reads.clear();
  socket->writes.clear();
  return ops;
}

CompletionPort::CompletionPort() = default;

CompletionPort::~CompletionPort() {
  Close();
}

bool CompletionPort::Open() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (open_)
    return false;
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  if (epoll_fd_ < 0)
    return false;
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.u64 = 0;  // socket ids start at 1
  if (wake_fd_ < 0 ||
      epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &event) != 0) {
    const int error = errno;
    if (wake_fd_ >= 0)
      close(wake_fd_);
    close(epoll_fd_);
    wake_fd_ = epoll_fd_ = -1;
    errno = error;
    return false;
  }
  open_ = true;
  return true;
}

bool CompletionPort::IsOpen() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return open_;
}

std::vector<CompletionPort::Completion> CompletionPort::Close() {
  std::vector<std::shared_ptr<Socket>> sockets;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!open_) {
      // Completions queued by operations that a close cut off after the
      // port had gone.
      std::vector<Completion> orphans(queue_.begin(), queue_.end());
      queue_.clear();
      return orphans;
    }
    open_ = false;
    for (auto& entry : sockets_)
      sockets.push_back(std::move(entry.second));
    sockets_.clear();
    by_id_.clear();
  }
  // Waiting operations, taken under each socket's lock so that an attempt
  // running on another thread finishes (and queues) first.
  std::vector<Completion> waiting;
  for (auto& socket : sockets) {
    std::lock_guard<std::mutex> hold(socket->mutex);
    for (auto& op : TakeOperations(socket.get()))
      waiting.push_back({socket->key, 0, op->overlapped, ECANCELED});
  }
  std::vector<Completion> left;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    left.assign(queue_.begin(), queue_.end());
    queue_.clear();
    close(wake_fd_);
    close(epoll_fd_);
    wake_fd_ = epoll_fd_ = -1;
  }
  // Posted exit markers carry no record.
  left.erase(std::remove_if(left.begin(), left.end(),
                            [](const Completion& c) { return !c.overlapped; }),
             left.end());
  left.insert(left.end(), waiting.begin(), waiting.end());
  return left;
}

int CompletionPort::Associate(SocketHandle fd, uintptr_t key) {
  std::shared_ptr<Socket> stale;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!open_)
      return EBADF;
    if (fd < 0)
      return EBADF;
    auto socket = std::make_shared<Socket>();
    socket->fd = fd;
    socket->key = key;
    socket->id = next_id_++;
    epoll_event event = {};
    event.events = kSocketEvents;
    event.data.u64 = socket->id;
    if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, static_cast<int>(fd), &event) !=
        0) {
      const int error = errno;
      // Still the same open socket: the first binding holds.
      if (error == EEXIST && sockets_.count(fd))
        return 0;
      return error;
    }
    auto it = sockets_.find(fd);
    if (it != sockets_.end()) {
      // The number was closed behind our back and now names a new socket.
      stale = std::move(it->second);
      by_id_.erase(stale->id);
    }
    by_id_[socket->id] = socket;
    sockets_[fd] = std::move(socket);
  }
  if (stale) {
    std::deque<std::unique_ptr<Operation>> ops;
    {
      std::lock_guard<std::mutex> hold(stale->mutex);
      ops = TakeOperations(stale.get());
    }
    for (auto& op : ops) {
      op->error = ECANCELED;
      Complete(stale->key, op.get());
    }
  }
  return 0;
}

bool CompletionPort::IsAssociated(SocketHandle fd) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return sockets_.count(fd) != 0;
}

bool CompletionPort::Post(uintptr_t key,
                          uint32_t bytes,
                          IoEOverlapped* overlapped,
                          int error) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!open_)
    return false;
  queue_.push_back({key, bytes, overlapped, error});
  Wake();
  return true;
}

void CompletionPort::Wake() {
  // mutex_ is held.
  if (!waiting_)
    return;
  waiting_ = false;
  const uint64_t one = 1;
  ssize_t ignored = write(wake_fd_, &one, sizeof(one));
  (void)ignored;
}

void CompletionPort::Complete(uintptr_t key, Operation* op) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Queued even while the port closes: Close collects the queue last.
  queue_.push_back({key, op->bytes, op->overlapped, op->error});
  if (open_)
    Wake();
}

bool CompletionPort::GetQueuedCompletionStatus(Completion* out,
                                               int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  epoll_event events[64];
  for (;;) {
    int epoll_fd;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (!queue_.empty()) {
        *out = queue_.front();
        queue_.pop_front();
        return true;
      }
      if (!open_)
        return false;
      waiting_ = true;
      epoll_fd = epoll_fd_;
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      wait_ms = static_cast<int>(std::max<int64_t>(left.count(), 0));
    }
    // The waiting thread is the one that closes the port (after it left
    // this loop), so epoll_fd stays valid here.
    const int n = epoll_wait(epoll_fd, events, 64, wait_ms);
    {
      std::lock_guard<std::mutex> hold(mutex_);
      waiting_ = false;
    }
    if (n < 0 && errno != EINTR)
      return false;
    for (int i = 0; i < n; ++i) {
      if (events[i].data.u64 == 0) {
        uint64_t count;
        ssize_t ignored = read(wake_fd_, &count, sizeof(count));
        (void)ignored;
        continue;
      }
      HandleReady(events[i].data.u64, events[i].events);
    }
    if (n == 0 && timeout_ms >= 0 && Clock::now() >= deadline) {
      std::lock_guard<std::mutex> hold(mutex_);
      if (queue_.empty())
        return false;
    }
  }
}

bool CompletionPort::TakeQueuedCompletion(Completion* out) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (queue_.empty())
    return false;
  *out = queue_.front();
  queue_.pop_front();
  return true;
}

void CompletionPort::HandleReady(uint64_t id, uint32_t events) {
  std::shared_ptr<Socket> socket;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = by_id_.find(id);
    if (it == by_id_.end())
      return;
    socket = it->second.lock();
  }
  if (!socket)
    return;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (socket->closed)
    return;
  if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
    Drain(socket.get(), true);
  if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR))
    Drain(socket.get(), false);
  // A direction with nothing waiting stops waking this thread; the next
  // operation that has to wait asks for it again.
  Listen(socket.get(), true);
}

void CompletionPort::Drain(Socket* socket, bool reads) {
  if (reads && socket->reads_watched)
    return;
  auto& queue = reads ? socket->reads : socket->writes;
  while (!queue.empty()) {
    if (!Attempt(socket->fd, queue.front().get()))
      return;
    std::unique_ptr<Operation> op = std::move(queue.front());
    queue.pop_front();
    Complete(socket->key, op.get());
  }
}

// static
bool CompletionPort::Attempt(SocketHandle handle, Operation* op) {
  const int fd = static_cast<int>(handle);
  for (;;) {
    switch (op->kind) {
      case Operation::kRecv: {
        const ssize_t n = recv(fd, op->buf, op->len, 0);
        if (n >= 0) {
          op->bytes = static_cast<uint32_t>(n);
          return true;
        }
        break;
      }
      case Operation::kRecvFrom: {
        iovec iov = {op->buf, op->len};
        msghdr msg = {};
        msg.msg_name = op->from;
        msg.msg_namelen = sizeof(sockaddr_storage);
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        const ssize_t n = recvmsg(fd, &msg, 0);
        if (n >= 0) {
          *op->from_len = msg.msg_namelen;
          if (msg.msg_flags & MSG_TRUNC) {
            op->error = EMSGSIZE;
            return true;
          }
          op->bytes = static_cast<uint32_t>(n);
          return true;
        }
        // A port-unreachable report from an earlier send concerns no
        // receive: keep waiting for datagrams.
        if (errno == ECONNREFUSED)
          continue;
        break;
      }
      case Operation::kSend:
      case Operation::kSendTo: {
        iovec iov[kMaxIov];
        size_t count = 0;
        for (size_t i = op->piece_index;
             i < op->pieces.size() && count < kMaxIov; ++i) {
          const GatherPiece& piece = op->pieces[i];
          const uint32_t skip = i == op->piece_index ? op->piece_offset : 0;
          iov[count].iov_base = const_cast<uint8_t*>(piece.buf) + skip;
          iov[count].iov_len = piece.len - skip;
          ++count;
        }
        if (count == 0)
          return true;  // everything written
        msghdr msg = {};
        msg.msg_iov = iov;
        msg.msg_iovlen = count;
        if (op->kind == Operation::kSendTo) {
          msg.msg_name = &op->to;
          msg.msg_namelen = op->to_len;
        }
        const ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n >= 0) {
          op->bytes += static_cast<uint32_t>(n);
          if (op->kind == Operation::kSendTo)
            return true;  // a datagram goes whole or not at all
          // Advance through the gather list; continue until it is empty.
          size_t left = static_cast<size_t>(n);
          while (left > 0 && op->piece_index < op->pieces.size()) {
            const uint32_t avail =
                op->pieces[op->piece_index].len - op->piece_offset;
            if (left >= avail) {
              left -= avail;
              ++op->piece_index;
              op->piece_offset = 0;
            } else {
              op->piece_offset += static_cast<uint32_t>(left);
              left = 0;
            }
          }
          while (op->piece_index < op->pieces.size() &&
                 op->pieces[op->piece_index].len == 0) {
            ++op->piece_index;
          }
          if (op->piece_index >= op->pieces.size())
            return true;
          continue;
        }
        if (op->kind == Operation::kSendTo && errno == ECONNREFUSED)
          continue;  // an earlier datagram's port-unreachable report
        break;
      }
      case Operation::kAccept: {
        const int accepted =
            accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0) {
          *op->accepted = accepted;
          return true;
        }
        if (IsTransientAcceptError(errno))
          continue;
        break;
      }
    }
    const int error = errno;
    if (error == EINTR)
      continue;
    if (WouldBlock(error))
      return false;
    op->error = error;
    return true;
  }
}

std::shared_ptr<CompletionPort::Socket> CompletionPort::FindOrBind(
    SocketHandle fd,
    int* error) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!open_) {
      *error = EBADF;
      return nullptr;
    }
    auto it = sockets_.find(fd);
    if (it != sockets_.end())
      return it->second;
  }
  *error = Associate(fd, static_cast<uintptr_t>(fd));
  if (*error)
    return nullptr;
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = sockets_.find(fd);
  if (it == sockets_.end()) {
    *error = EBADF;
    return nullptr;
  }
  return it->second;
}

// static
CompletionPort::Operation CompletionPort::RecvOperation(
    IoEOverlapped* overlapped,
    uint8_t* buf,
    uint32_t len) {
  Operation op;
  op.kind = Operation::kRecv;
  op.overlapped = overlapped;
  op.buf = buf;
  op.len = len;
  return op;
}

int CompletionPort::Start(SocketHandle fd,
                          Operation&& op,
                          bool try_now,
                          bool queue_done_now,
                          uint32_t* done_now_bytes,
                          bool watched) {
  int error = 0;
  std::shared_ptr<Socket> socket = FindOrBind(fd, &error);
  if (!socket)
    return error;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (socket->closed)
    return EBADF;
  auto& queue = op.is_read() ? socket->reads : socket->writes;
  const bool head = queue.empty();
  // The record is made only for an operation that has to wait; one that
  // finishes at once is tried from the caller's stack.
  if (!(try_now && head) || !Attempt(fd, &op)) {
    queue.push_back(std::make_unique<Operation>(std::move(op)));
    // Only a receive at the head can be its starter's to finish.
    if (watched && head)
      socket->reads_watched = true;
    Listen(socket.get(), false);
    return kPending;
  }
  // Finished at once: a failure is reported to the caller only, a success
  // still completes through the queue unless the caller reports it.
  if (op.error)
    return op.error;
  if (queue_done_now)
    Complete(socket->key, &op);
  else if (done_now_bytes)
    *done_now_bytes = op.bytes;
  return kDoneNow;
}

int CompletionPort::StartRecv(SocketHandle fd,
                              IoEOverlapped* overlapped,
                              uint8_t* buf,
                              uint32_t len,
                              uint32_t* done_now_bytes) {
  if (!buf || len == 0)
    return EINVAL;
  const int result = Start(fd, RecvOperation(overlapped, buf, len), true,
                           !done_now_bytes, done_now_bytes);
  if (done_now_bytes)
    return result;
  return result == kDoneNow ? kPending : result;
}

int CompletionPort::StartWatchedRecv(SocketHandle fd,
                                     IoEOverlapped* overlapped,
                                     uint8_t* buf,
                                     uint32_t len,
                                     uint32_t* done_now_bytes) {
  if (!buf || len == 0 || !done_now_bytes)
    return EINVAL;
  return Start(fd, RecvOperation(overlapped, buf, len), true, false,
               done_now_bytes, true);
}

// static
bool CompletionPort::IsWatchedHead(const Socket& socket,
                                   const IoEOverlapped* overlapped) {
  // The number may name a newer socket by now: only the record itself
  // identifies the receive.
  return !socket.closed && socket.reads_watched && !socket.reads.empty() &&
         socket.reads.front()->overlapped == overlapped;
}

void CompletionPort::EndWatch(Socket* socket) {
  socket->reads_watched = false;
  // Reads queued behind the watched one are the waiting thread's.
  Drain(socket, true);
  Listen(socket, false);
}

int CompletionPort::FinishWatchedRecv(SocketHandle fd,
                                      IoEOverlapped* overlapped,
                                      uint32_t* bytes) {
  std::shared_ptr<Socket> socket = Find(fd);
  if (!socket)
    return kGone;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (!IsWatchedHead(*socket, overlapped))
    return kGone;
  Operation* op = socket->reads.front().get();
  if (!Attempt(fd, op))
    return kPending;
  std::unique_ptr<Operation> done = std::move(socket->reads.front());
  socket->reads.pop_front();
  if (done->error) {
    // Queued ahead of anything the reads behind it complete with.
    Complete(socket->key, done.get());
    EndWatch(socket.get());
    return kGone;
  }
  *bytes = done->bytes;
  // The caller reports these bytes itself, after this returns: a read
  // behind them that ran now (on the end of input, or on the bytes after
  // them) would reach the waiting thread's queue first, and could reach the
  // caller's thread first too. It stays parked until UnwatchRecv.
  if (socket->reads.empty())
    EndWatch(socket.get());
  return kDoneNow;
}

void CompletionPort::UnwatchRecv(SocketHandle fd) {
  std::shared_ptr<Socket> socket = Find(fd);
  if (!socket)
    return;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (!socket->closed && socket->reads_watched)
    EndWatch(socket.get());
}

bool CompletionPort::WithdrawWatchedRecv(SocketHandle fd,
                                         IoEOverlapped* overlapped) {
  std::shared_ptr<Socket> socket = Find(fd);
  if (!socket)
    return false;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (!IsWatchedHead(*socket, overlapped))
    return false;
  socket->reads.pop_front();
  EndWatch(socket.get());
  return true;
}

int CompletionPort::StartRecvFrom(SocketHandle fd,
                                  IoEOverlapped* overlapped,
                                  uint8_t* buf,
                                  uint32_t len,
                                  sockaddr* from,
                                  socklen_t* from_len) {
  if (!buf || !from || !from_len)
    return EINVAL;
  // A datagram longer than the block is gone once it was tried: dropped,
  // as when a waiting receive meets it, and the next one is tried. After a
  // bounded number the receive waits in the queue, so a flood of them
  // cannot hold the caller.
  constexpr int kOversizedTriedAtOnce = 64;
  int result = EMSGSIZE;
  for (int tried = 0; result == EMSGSIZE; ++tried) {
    Operation op;
    op.kind = Operation::kRecvFrom;
    op.overlapped = overlapped;
    op.buf = buf;
    op.len = len;
    op.from = from;
    op.from_len = from_len;
    result = Start(fd, std::move(op), tried < kOversizedTriedAtOnce);
  }
  return result == kDoneNow ? kPending : result;
}

int CompletionPort::StartSend(SocketHandle fd,
                              IoEOverlapped* overlapped,
                              std::vector<GatherPiece> pieces,
                              bool queue_done_now) {
  Operation op;
  op.kind = Operation::kSend;
  op.overlapped = overlapped;
  op.pieces = std::move(pieces);
  while (op.piece_index < op.pieces.size() &&
         op.pieces[op.piece_index].len == 0) {
    ++op.piece_index;
  }
  return Start(fd, std::move(op), true, queue_done_now);
}

int CompletionPort::StartSendTo(SocketHandle fd,
                                IoEOverlapped* overlapped,
                                std::vector<GatherPiece> pieces,
                                const sockaddr* to,
                                socklen_t to_len,
                                bool queue_done_now) {
  if (!to || to_len > sizeof(sockaddr_storage))
    return EINVAL;
  Operation op;
  op.kind = Operation::kSendTo;
  op.overlapped = overlapped;
  op.pieces = std::move(pieces);
  std::memcpy(&op.to, to, to_len);
  op.to_len = to_len;
  return Start(fd, std::move(op), true, queue_done_now);
}

int CompletionPort::StartAccept(SocketHandle fd,
                                IoEOverlapped* overlapped,
                                SocketHandle* accepted,
                                bool wait_for_ready) {
  if (!accepted)
    return EINVAL;
  Operation op;
  op.kind = Operation::kAccept;
  op.overlapped = overlapped;
  op.accepted = accepted;
  const int result = Start(fd, std::move(op), !wait_for_ready);
  return result == kDoneNow ? kPending : result;
}

void CompletionPort::Listen(Socket* socket, bool exact) {
  uint32_t wanted = EPOLLET;
  if (!socket->reads.empty() && !socket->reads_watched)
    wanted |= EPOLLIN | EPOLLRDHUP;
  if (!socket->writes.empty())
    wanted |= EPOLLOUT;
  if (!exact)
    wanted |= socket->interest;
  if (wanted == socket->interest)
    return;
  std::lock_guard<std::mutex> hold(mutex_);
  if (!open_)
    return;
  epoll_event event = {};
  event.events = wanted;
  event.data.u64 = socket->id;
  // A wider interest reports the socket at once when it is ready already,
  // so nothing that turned ready before this call is missed.
  if (epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, static_cast<int>(socket->fd),
                &event) == 0) {
    socket->interest = wanted;
  }
}

std::shared_ptr<CompletionPort::Socket> CompletionPort::Find(
    SocketHandle fd) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = sockets_.find(fd);
  return it == sockets_.end() ? nullptr : it->second;
}

int CompletionPort::SendDatagramNow(SocketHandle fd,
                                    const uint8_t* data,
                                    uint32_t len,
                                    const sockaddr* to,
                                    socklen_t to_len) {
  std::shared_ptr<Socket> socket = Find(fd);
  if (!socket)
    return EBADF;
  std::lock_guard<std::mutex> hold(socket->mutex);
  if (socket->closed)
    return EBADF;
  const ssize_t n = sendto(static_cast<int>(fd), data, len,
                           MSG_NOSIGNAL | MSG_DONTWAIT, to, to_len);
  return n < 0 ? errno : 0;
}

int CompletionPort::CloseSocket(SocketHandle fd) {
  if (fd < 0)
    return EBADF;
  std::shared_ptr<Socket> socket;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = sockets_.find(fd);
    if (it != sockets_.end()) {
      socket = std::move(it->second);
      sockets_.erase(it);
      by_id_.erase(socket->id);
      if (open_)
        epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, static_cast<int>(fd), nullptr);
    }
  }
  auto close_fd = [fd] {
    shutdown(static_cast<int>(fd), SHUT_WR);
    return close(static_cast<int>(fd)) == 0 ? 0 : errno;
  };
  if (!socket)
    return close_fd();
  // Closed under the socket's lock, so that no attempt runs on a number
  // that is gone or already reused.
  std::deque<std::unique_ptr<Operation>> ops;
  int result;
  {
    std::lock_guard<std::mutex> hold(socket->mutex);
    ops = TakeOperations(socket.get());
    result = close_fd();
  }
  for (auto& op : ops) {
    op->error = ECANCELED;
    Complete(socket->key, op.get());
  }
  return result;
}

}  // namespace aio
