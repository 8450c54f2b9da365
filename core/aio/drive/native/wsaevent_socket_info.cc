#include "core/aio/drive/native/wsaevent_socket_info.h"

#include <string.h>

#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/tcp_socket.h"
#include "core/aio/drive/native/drive_event.h"
#include "net/net_errors.h"

namespace aio {

WSAEventSocketInfo::WSAEventSocketInfo(NetworkEventSink* sink,
                                       ObjectWaitPool* pool,
                                       SocketHandle socket)
    : sink_(sink), pool_(pool), socket_(socket) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

WSAEventSocketInfo::~WSAEventSocketInfo() {
  DropWatches();
}

bool WSAEventSocketInfo::OpenAtOnce() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!MakeReadWriteWatch())
    return false;
  open_ = true;
  return true;
}

bool WSAEventSocketInfo::MakeReadWriteWatch() {
  auto watch = std::make_unique<ReadWriteWatch>(pool_);
  watch->event_ = NetworkEvent::Create();
  if (!watch->event_)
    return false;
  // The part it replaces stops watching as it goes.
  read_write_ = std::move(watch);
  return true;
}

bool WSAEventSocketInfo::Arm(ObjectWatcher* watcher,
                             const scoped_refptr<NetworkEvent>& event) {
  return watcher->StartWatchingOnce(event, this);
}

int WSAEventSocketInfo::RegisterAccept(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!accept_) {
    auto watch = std::make_unique<AcceptWatch>(pool_);
    watch->event_ = NetworkEvent::Create();
    if (!watch->event_)
      return net::ERR_INSUFFICIENT_RESOURCES;
    watch->event_->Select(socket_, kFdAccept);
    accept_ = std::move(watch);
    open_ = true;
  }
  if (!open_)
    return net::ERR_CONNECTION_CLOSED;
  if (!accept_->watcher.IsWatching() &&
      !Arm(&accept_->watcher, accept_->event_)) {
    return net::ERR_INSUFFICIENT_RESOURCES;
  }
  accept_->accept_context_ = std::move(context);
  return net::ERR_IO_PENDING;
}

int WSAEventSocketInfo::RegisterConnect(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  connecting_ = true;
  if (!MakeReadWriteWatch()) {
    connecting_ = false;
    return net::ERR_INSUFFICIENT_RESOURCES;
  }
  read_write_->event_->Select(socket_, kFdConnect);
  if (!Arm(&read_write_->watcher, read_write_->event_)) {
    connecting_ = false;
    return net::ERR_INSUFFICIENT_RESOURCES;
  }
  read_write_->read_context_ = std::move(context);
  return net::ERR_IO_PENDING;
}

int WSAEventSocketInfo::RegisterRecv(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return RegisterReadWrite(std::move(context), true);
}

int WSAEventSocketInfo::RegisterRecvFrom(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return RegisterReadWrite(std::move(context), true);
}

int WSAEventSocketInfo::RegisterSend(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return RegisterReadWrite(std::move(context), false);
}

int WSAEventSocketInfo::RegisterSendTo(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return RegisterReadWrite(std::move(context), false);
}

int WSAEventSocketInfo::RegisterReadWrite(scoped_refptr<IoEContext> context,
                                          bool read) {
  if (!open_ || !read_write_)
    return net::ERR_CONNECTION_CLOSED;
  ReadWriteWatch& watch = *read_write_;
  if (read) {
    watch.read_context_ = std::move(context);
  } else {
    // The socket objects queue their sends: one at a time reaches a drive.
    CHECK(!read_write_->write_context_.get());
    watch.write_context_ = std::move(context);
  }
  watch.event_->Select(socket_, MaskFor(watch));
  // With the other direction pending the watch is armed already.
  if (!watch.watcher.IsWatching() && !Arm(&watch.watcher, watch.event_)) {
    (read ? watch.read_context_ : watch.write_context_) = nullptr;
    watch.event_->Select(socket_, MaskFor(watch));
    return net::ERR_INSUFFICIENT_RESOURCES;
  }
  return net::ERR_IO_PENDING;
}

// static
int32_t WSAEventSocketInfo::MaskFor(const ReadWriteWatch& watch) {
  int32_t mask = 0;
  if (watch.write_context_) {
    mask |= kFdWrite;
    if (watch.write_context_->operation == kOperSend)
      mask |= kFdClose;
  }
  if (watch.read_context_) {
    mask |= kFdRead;
    if (watch.read_context_->operation == kOperRecv)
      mask |= kFdClose;
  }
  return mask;
}

void WSAEventSocketInfo::OnObjectSignaled(NetworkEvent* event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (accept_ && event == accept_->event_.get())
    OnAcceptSignaled();
  else if (read_write_ && event == read_write_->event_.get())
    OnReadWriteSignaled();
}

void WSAEventSocketInfo::OnAcceptSignaled() {
  if (!open_)
    return;
  NetworkEvents events;
  const int error = accept_->event_->Enumerate(&events);
  if (error) {
    LOG(ERROR) << "WSAEnumNetworkEvents() " << strerror(error);
    return;
  }
  if (events.network_events & kFdAccept) {
    Deliver(0, &accept_->accept_context_);
  }
  // Without an accept waiting, nobody would take the connection that keeps
  // the socket readable.
  if (!accept_->accept_context_)
    return;
  accept_->event_->Select(socket_, kFdAccept);
  Arm(&accept_->watcher, accept_->event_);
}

void WSAEventSocketInfo::OnReadWriteSignaled() {
  ReadWriteWatch& watch = *read_write_;
  NetworkEvents events;
  const int error = watch.event_->Enumerate(&events);
  if (connecting_) {
    int result;
    if (error)
      result = net::MapSystemError(error);
    else if (events.network_events & kFdConnect)
      result = events.error_code[kFdConnectBit]
                   ? MapConnectError(events.error_code[kFdConnectBit])
                   : net::OK;
    else
      result = net::ERR_UNEXPECTED;
    scoped_refptr<IoEContext> context = std::move(watch.read_context_);
    if (context) {
      bool rearm = false;
      sink_->OnNetworkEvent(result, context.get(), &rearm);
    }
    connecting_ = false;
    open_ = result == net::OK;
    // The next receive or send registration arms the watch again.
    return;
  }
  if (!open_)
    return;
  if (error) {
    const int result = net::MapSystemError(error);
    for (scoped_refptr<IoEContext>* slot :
         {&watch.read_context_, &watch.write_context_}) {
      scoped_refptr<IoEContext> context = std::move(*slot);
      if (context) {
        bool rearm = false;
        sink_->OnNetworkEvent(result, context.get(), &rearm);
      }
    }
    return;
  }
  int32_t happened = events.network_events;
  const int read_error = events.error_code[kFdReadBit];
  const int write_error = events.error_code[kFdWriteBit];
  // A close is no reason to drop what the peer sent before it: each
  // pending call is made, and finds the remaining bytes, the orderly end
  // of the stream or the reset by itself.
  if (happened & kFdClose)
    happened |= kFdRead | kFdWrite;
  if ((happened & kFdRead) && watch.read_context_)
    Deliver(read_error ? MapConnectError(read_error) : net::OK,
            &watch.read_context_);
  if ((happened & kFdWrite) && watch.write_context_)
    Deliver(write_error ? MapConnectError(write_error) : net::OK,
            &watch.write_context_);
  const int32_t mask = MaskFor(watch);
  watch.event_->Select(socket_, mask);
  if (mask)
    Arm(&watch.watcher, watch.event_);
}

void WSAEventSocketInfo::Deliver(int result, scoped_refptr<IoEContext>* slot) {
  scoped_refptr<IoEContext> context = *slot;
  if (!context)
    return;
  bool rearm = false;
  sink_->OnNetworkEvent(result, context.get(), &rearm);
  if (!rearm && *slot == context)
    *slot = nullptr;
}

void WSAEventSocketInfo::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DropWatches();
  ShutdownAndCloseSocket(socket_);
  socket_ = kInvalidSocket;
}

void WSAEventSocketInfo::DropWatches() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  accept_.reset();
  read_write_.reset();
  connecting_ = false;
  open_ = false;
}

}  // namespace aio
