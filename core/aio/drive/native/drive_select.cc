#include "core/aio/drive/native/drive_select.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/tcp_socket.h"
#include "net/net_errors.h"
#include "net/winsock_init.h"

using aio::IoEContext;
using aio::SelectEventRecord;
using aio::SocketHandle;

namespace {

constexpr int kOverflowTimeoutMs = 10;

// The poll result of `socket` in one list's part of the pass.
short ReventsOf(const std::vector<pollfd>& fds, SocketHandle socket) {
  for (const pollfd& entry : fds) {
    if (entry.fd == static_cast<int>(socket))
      return entry.revents;
  }
  return 0;
}

}  // namespace

IoESelectDrive::IoESelectDrive(IoESharedData* shared_data)
    : IoEEventDrive(shared_data) {}

IoESelectDrive::~IoESelectDrive() {
  Terminate();
}

bool IoESelectDrive::Start() {
  if (thread_)
    return false;
  net::EnsureWinsockInit();
  {
    base::AutoLock hold(lock_);
    if (!CreateWakeupPair())
      return false;
    serving_ = true;
  }
  running_ = true;
  thread_ =
      std::make_unique<base::DelegateSimpleThread>(this, "IoESelectDrive");
  thread_->Start();
  return true;
}

void IoESelectDrive::Terminate() {
  if (!thread_)
    return;
  running_ = false;
  auto quit = base::MakeRefCounted<IoEContext>();
  quit->operation = aio::kOperQuit;
  RegEvent(std::move(quit));
  thread_->Join();
  thread_.reset();
  std::deque<scoped_refptr<IoEContext>> left;
  {
    base::AutoLock hold(lock_);
    serving_ = false;
    left.swap(requests_);
    CloseWakeupPair();
  }
  // Closes nobody served still close their handles.
  for (const scoped_refptr<IoEContext>& context : left) {
    if (context->operation == aio::kOperClose)
      ShutdownAndCloseSocket(context->socket);
  }
}

int IoESelectDrive::GetDriveIndex() {
  return aio::kDriveSelect;
}

bool IoESelectDrive::CreateWakeupPair() {
  SocketHandle pair[2];
  if (CreateSocketPair(pair) != 0)
    return false;
  wakeup_write_ = pair[0];
  wakeup_read_ = pair[1];
  auto context = base::MakeRefCounted<IoEContext>();
  context->operation = aio::kOperRecv;
  context->socket = wakeup_read_;
  wakeup_record_ = new SelectEventRecord();
  wakeup_record_->context = std::move(context);
  wakeup_record_->front = 1;
  wakeup_record_->active = 0;
  // The lists belong to the drive thread, which files the record.
  return true;
}

void IoESelectDrive::CloseWakeupPair() {
  if (!wakeup_record_)
    return;
  // The drive thread takes the record out of its list.
  DCHECK_EQ(wakeup_record_->place, SelectEventRecord::kNowhere);
  delete wakeup_record_;
  wakeup_record_ = nullptr;
  if (wakeup_write_ != aio::kInvalidSocket)
    close(static_cast<int>(wakeup_write_));
  if (wakeup_read_ != aio::kInvalidSocket)
    close(static_cast<int>(wakeup_read_));
  wakeup_write_ = aio::kInvalidSocket;
  wakeup_read_ = aio::kInvalidSocket;
}

int IoESelectDrive::RegEvent(scoped_refptr<IoEContext> context) {
  if (!context)
    return net::ERR_FAILED;
  int result = net::OK;
  switch (context->operation) {
    case aio::kOperSend:
    case aio::kOperSendTo:
      result = context->operation == aio::kOperSend
                   ? SendData(context.get(), false)
                   : SendDataTo(context.get(), false);
      if (result != net::OK && result != net::ERR_IO_PENDING)
        return result;
      break;
    case aio::kOperAttach:
      return net::OK;
    default:
      break;
  }
  base::AutoLock hold(lock_);
  if (!serving_) {
    // Nobody polls any more: a close happens here, anything else fails.
    if (context->operation == aio::kOperClose) {
      ShutdownAndCloseSocket(context->socket);
      return net::OK;
    }
    return net::ERR_FAILED;
  }
  if (requests_.empty()) {
    const char byte = 0;
    while (send(static_cast<int>(wakeup_write_), &byte, 1, MSG_NOSIGNAL) < 0) {
      if (errno == EINTR)
        continue;
      const int error = net::MapSystemError(errno);
      if (error == net::ERR_IO_PENDING) {
        // The pair's buffer is full, so the thread is awake anyway.
        LOG(WARNING) << "IoESelect::RegEvent send oper=" << context->operation
                     << " error=" << error;
        result = net::ERR_IO_PENDING;
        break;
      }
      // A broken pair wakes the thread with an error of its own read end;
      // the thread rebuilds it, since only it may touch the lists.
      LOG(ERROR) << "IoESelect::RegEvent send oper=" << context->operation
                 << " error=" << error;
      break;
    }
  }
  requests_.push_back(std::move(context));
  return result;
}

void IoESelectDrive::Add(aio::SelectEventList* list,
                         scoped_refptr<IoEContext> context,
                         int32_t front) {
  list->Insert(pool_.Take(std::move(context), front));
}

void IoESelectDrive::Recycle(SelectEventRecord* record) {
  pool_.Give(record);
}

void IoESelectDrive::Run() {
  readfds_.Insert(wakeup_record_);
  std::vector<pollfd> all;
  std::vector<pollfd> reads;
  std::vector<pollfd> writes;
  std::vector<pollfd> excepts;
  while (running_) {
    reads.clear();
    writes.clear();
    excepts.clear();
    bool overflow = readfds_.TakeForPolling(&reads, POLLIN);
    overflow |= writefds_.TakeForPolling(&writes, POLLOUT);
    // Failures (POLLERR, POLLHUP) are always reported.
    overflow |= exceptfds_.TakeForPolling(&excepts, 0);
    all.clear();
    all.insert(all.end(), reads.begin(), reads.end());
    all.insert(all.end(), writes.begin(), writes.end());
    all.insert(all.end(), excepts.begin(), excepts.end());
    last_pass_size_ = all.size();
    const int ready =
        poll(all.data(), all.size(), overflow ? kOverflowTimeoutMs : -1);
    if (ready > 0) {
      for (size_t i = 0; i < reads.size(); ++i)
        reads[i].revents = all[i].revents;
      for (size_t i = 0; i < writes.size(); ++i)
        writes[i].revents = all[reads.size() + i].revents;
      for (size_t i = 0; i < excepts.size(); ++i)
        excepts[i].revents = all[reads.size() + writes.size() + i].revents;
      SocketReadCallback(reads);
      SocketWriteCallback(writes);
      SocketExceptCallback(excepts);
    } else if (ready < 0 && errno != EINTR) {
      LOG(ERROR) << "select error=" << errno;
      readfds_.RestorePolled();
      writefds_.RestorePolled();
      exceptfds_.RestorePolled();
      break;
    }
    readfds_.RestorePolled();
    writefds_.RestorePolled();
    exceptfds_.RestorePolled();
  }
  std::deque<scoped_refptr<IoEContext>> left;
  {
    base::AutoLock hold(lock_);
    serving_ = false;
    left.swap(requests_);
    // The wake-up record belongs to the pair, which Terminate closes.
    if (wakeup_record_)
      readfds_.Unlink(wakeup_record_);
  }
  for (const scoped_refptr<IoEContext>& context : left) {
    if (context->operation == aio::kOperClose)
      ShutdownAndCloseSocket(context->socket);
  }
  readfds_.Clear();
  writefds_.Clear();
  exceptfds_.Clear();
  // The client records die on this thread.
  ClearClients();
}

void IoESelectDrive::SocketReadCallback(const std::vector<pollfd>& fds) {
  bool warned = false;
  for (SelectEventRecord* record : readfds_.CollectPolled()) {
    // Records an earlier step of this pass dropped are skipped.
    if (record->place != SelectEventRecord::kPolled)
      continue;
    const short revents = ReventsOf(fds, record->socket());
    if (!revents)
      continue;
    if (record == wakeup_record_) {
      char byte;
      const ssize_t got = recv(static_cast<int>(wakeup_read_), &byte, 1, 0);
      if (got < 1 && !(got < 0 && (errno == EAGAIN || errno == EINTR))) {
        LOG(ERROR) << "sockpair error";
        base::AutoLock hold(lock_);
        readfds_.Unlink(wakeup_record_);
        CloseWakeupPair();
        if (CreateWakeupPair())
          readfds_.Insert(wakeup_record_);
        else
          LOG(ERROR) << "sockpair error";
        continue;
      }
      HandleRequests();
      continue;
    }
    if (revents & POLLNVAL) {
      if (!warned)
        LOG(WARNING) << "select warning notsocket";
      warned = true;
      readfds_.Unlink(record);
      Recycle(record);
      continue;
    }
    readfds_.Unlink(record);
    if (!GetClient(record->context->service_id)) {
      Recycle(record);
      continue;
    }
    bool rearm = false;
    OnReadEvent(record->context.get(), 0, &rearm);
    if (rearm)
      readfds_.Insert(record);
    else
      Recycle(record);
  }
}

void IoESelectDrive::SocketWriteCallback(const std::vector<pollfd>& fds) {
  for (SelectEventRecord* record : writefds_.CollectPolled()) {
    if (record->place != SelectEventRecord::kPolled)
      continue;
    const short revents = ReventsOf(fds, record->socket());
    if (!revents)
      continue;
    writefds_.Unlink(record);
    if (revents & POLLNVAL) {
      Recycle(record);
      continue;
    }
    IoEContext* context = record->context.get();
    if (context->operation == aio::kOperConnect) {
      LOG(INFO) << "SocketWriteCallback context->operation == kOperConnect";
      if (SelectEventRecord* twin = exceptfds_.FindBySocket(context->socket)) {
        LOG(INFO) << "SocketWriteCallback context->operation == kOperConnect "
                     "remove exceptfds_";
        Recycle(twin);
      }
    }
    if (!GetClient(context->service_id)) {
      LOG(WARNING) << "SocketWriteCallback No callbacker "
                   << int{context->service_id};
      Recycle(record);
      continue;
    }
    bool rearm = false;
    OnWriteEvent(context, 0, &rearm);
    if (rearm)
      writefds_.Insert(record);
    else
      Recycle(record);
  }
}

void IoESelectDrive::SocketExceptCallback(const std::vector<pollfd>& fds) {
  for (SelectEventRecord* record : exceptfds_.CollectPolled()) {
    if (record->place != SelectEventRecord::kPolled)
      continue;
    const short revents = ReventsOf(fds, record->socket());
    if (!revents)
      continue;
    exceptfds_.Unlink(record);
    IoEContext* context = record->context.get();
    if (SelectEventRecord* twin = writefds_.FindBySocket(context->socket))
      Recycle(twin);
    if (!(revents & POLLNVAL)) {
      LOG(INFO) << "SocketExceptCallback context->operation == kOperConnect";
      // The socket's own error says best why the connect failed; a failure
      // without one counts as a time-out.
      int value = 0;
      socklen_t length = sizeof(value);
      getsockopt(static_cast<int>(context->socket), SOL_SOCKET, SO_ERROR,
                 &value, &length);
      const IoEDriveClient* client = GetClient(context->service_id);
      if (client && client->OnConnect) {
        client->OnConnect.Run(
            value ? MapConnectError(value) : net::ERR_CONNECTION_TIMED_OUT,
            context->session_id, context->session_serial);
      }
    }
    Recycle(record);
  }
}

void IoESelectDrive::HandleRequests() {
  std::deque<scoped_refptr<IoEContext>> taken;
  {
    base::AutoLock hold(lock_);
    taken.swap(requests_);
  }
  for (scoped_refptr<IoEContext>& context : taken)
    HandleRequest(std::move(context));
}

void IoESelectDrive::HandleRequest(scoped_refptr<IoEContext> context) {
  switch (context->operation) {
    case aio::kOperRegClient:
      OnRegClient(true);
      return;
    case aio::kOperUnregClient:
      OnUnregClient(true, context);
      return;
    case aio::kOperAccept:
      Add(&readfds_, std::move(context), 1);
      return;
    case aio::kOperConnect: {
      if (context->socket == aio::kInvalidSocket) {
        const IoEDriveClient* client = GetClient(context->service_id);
        if (client && client->OnConnect) {
          client->OnConnect.Run(net::OK, context->session_id,
                                context->session_serial);
        }
        return;
      }
      LOG(INFO) << "context->operation == kOperConnect";
      Add(&writefds_, context, 0);
      Add(&exceptfds_, std::move(context), 0);
      return;
    }
    case aio::kOperRecv:
    case aio::kOperRecvFrom: {
      bool rearm = false;
      OnReadEvent(context.get(), 0, &rearm);
      if (rearm)
        Add(&readfds_, std::move(context), 0);
      return;
    }
    case aio::kOperSend:
    case aio::kOperSendTo: {
      if (IsSendComplete(context.get())) {
        bool rearm = false;
        OnWriteEvent(context.get(), 0, &rearm);
        return;
      }
      Add(&writefds_, std::move(context), 0);
      return;
    }
    case aio::kOperClose:
      CloseOnThread(context->socket);
      return;
    case aio::kOperQuit:
      running_ = false;
      return;
    default:
      return;
  }
}

void IoESelectDrive::CloseOnThread(SocketHandle socket) {
  // The handle closes here, after its records are gone, so that a new
  // socket given the same number never meets an old request.
  for (aio::SelectEventList* list : {&readfds_, &writefds_, &exceptfds_}) {
    while (SelectEventRecord* record = list->FindBySocket(socket))
      Recycle(record);
  }
  ShutdownAndCloseSocket(socket);
}
