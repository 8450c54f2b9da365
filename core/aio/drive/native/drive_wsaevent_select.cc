#include "core/aio/drive/native/drive_wsaevent_select.h"

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "net/net_errors.h"
#include "net/winsock_init.h"

using aio::IoEContext;
using aio::SocketHandle;
using aio::WSAEventSocketInfo;

namespace {

// Socket kind of an attach request that opens the record at once.
constexpr int32_t kAttachDatagram = 2;

bool IsFinal(int result) {
  return result != net::OK && result != net::ERR_IO_PENDING;
}

}  // namespace

IoEWSAEvnetDrive::IoEWSAEvnetDrive(IoESharedData* shared_data)
    : IoEEventDrive(shared_data) {}

IoEWSAEvnetDrive::~IoEWSAEvnetDrive() {
  Terminate();
}

bool IoEWSAEvnetDrive::Start() {
  if (thread_)
    return false;
  net::EnsureWinsockInit();
  auto thread = std::make_unique<base::Thread>("IoEWSAEvnetDrive");
  terminated_ = false;
  if (!thread->Start())
    return false;
  {
    base::AutoLock hold(runner_lock_);
    wait_pool_ = std::make_unique<aio::ObjectWaitPool>("ObjectWaitPool");
    runner_ = thread->task_runner();
  }
  thread_ = std::move(thread);
  return true;
}

void IoEWSAEvnetDrive::Terminate() {
  if (!thread_)
    return;
  runner()->PostTask(FROM_HERE, base::BindOnce(&IoEWSAEvnetDrive::OnTerminate,
                                               base::Unretained(this)));
  // Requests that still arrive before the thread ends run after
  // OnTerminate; later ones are refused, closes then happening at once.
  thread_->Stop();
  std::unique_ptr<aio::ObjectWaitPool> pool;
  {
    base::AutoLock hold(runner_lock_);
    runner_ = nullptr;
    pool = std::move(wait_pool_);
  }
  thread_.reset();
  pool.reset();
}

int IoEWSAEvnetDrive::GetDriveIndex() {
  return aio::kDriveNative;
}

size_t IoEWSAEvnetDrive::wait_thread_count() const {
  base::AutoLock hold(runner_lock_);
  return wait_pool_ ? wait_pool_->thread_count() : 0;
}

scoped_refptr<base::SingleThreadTaskRunner> IoEWSAEvnetDrive::runner() const {
  base::AutoLock hold(runner_lock_);
  return runner_;
}

int IoEWSAEvnetDrive::RegEvent(scoped_refptr<IoEContext> context) {
  if (!context)
    return net::ERR_FAILED;
  scoped_refptr<base::SingleThreadTaskRunner> drive_runner = runner();
  if (context->operation == aio::kOperClose) {
    // The handle closes on the drive thread after its record is gone, so
    // that a new socket given the same number never meets an old request;
    // a request the drive thread never gets closes the handle where it is
    // dropped.
    const SocketHandle socket = context->socket;
    base::ScopedClosureRunner close_anyway(base::BindOnce(
        [](SocketHandle socket) { ShutdownAndCloseSocket(socket); }, socket));
    if (drive_runner) {
      drive_runner->PostTask(
          FROM_HERE,
          base::BindOnce(
              [](IoEWSAEvnetDrive* drive, scoped_refptr<IoEContext> context,
                 base::ScopedClosureRunner close_anyway) {
                close_anyway.ReplaceClosure(base::OnceClosure());
                drive->OnRegEvent(std::move(context));
              },
              base::Unretained(this), std::move(context),
              std::move(close_anyway)));
    }
    return net::OK;
  }
  if (!drive_runner)
    return net::ERR_FAILED;
  int result = net::ERR_IO_PENDING;
  if (context->operation == aio::kOperSend ||
      context->operation == aio::kOperSendTo) {
    // A send that fits the socket's buffer needs no readiness at all; its
    // completion still comes from the drive thread.
    result = context->operation == aio::kOperSend
                 ? SendData(context.get(), false)
                 : SendDataTo(context.get(), false);
    if (IsFinal(result))
      return result;
  }
  if (!drive_runner->PostTask(
          FROM_HERE, base::BindOnce(&IoEWSAEvnetDrive::OnRegEvent,
                                    base::Unretained(this), context))) {
    return net::ERR_FAILED;
  }
  // An attach is done once posted: no event reports it later.
  return context->operation == aio::kOperAttach ? net::OK : result;
}

WSAEventSocketInfo* IoEWSAEvnetDrive::Find(SocketHandle socket) {
  auto it = sockets_.find(socket);
  return it == sockets_.end() ? nullptr : it->second.get();
}

void IoEWSAEvnetDrive::ReportError(int error, IoEContext* context) {
  const IoEDriveClient* client = GetClient(context->service_id);
  if (client && client->OnError)
    client->OnError.Run(error, context);
}

void IoEWSAEvnetDrive::ReportConnect(int result, IoEContext* context) {
  const IoEDriveClient* client = GetClient(context->service_id);
  if (client && client->OnConnect)
    client->OnConnect.Run(result, context->session_id, context->session_serial);
}

void IoEWSAEvnetDrive::OnRegEvent(scoped_refptr<IoEContext> context) {
  const int operation = context->operation;
  switch (operation) {
    case aio::kOperRegClient:
      if (!terminated_)
        OnRegClient(true);
      return;
    case aio::kOperUnregClient:
      OnUnregClient(true, context);
      return;
    case aio::kOperQuit:
      return;
    case aio::kOperClose: {
      auto it = sockets_.find(context->socket);
      if (it == sockets_.end()) {
        // Never attached (a handle given up before it was announced),
        // or left behind by the drive's end: the owner's close still
        // closes it.
        ShutdownAndCloseSocket(context->socket);
        return;
      }
      it->second->Close();
      sockets_.erase(it);
      return;
    }
    default:
      break;
  }
  if (terminated_)
    return;
  if (operation == aio::kOperAttach) {
    if (Find(context->socket))
      return;  // the first record holds
    auto record = std::make_unique<WSAEventSocketInfo>(this, wait_pool_.get(),
                                                       context->socket);
    if ((context->pending == 1 || context->result == kAttachDatagram) &&
        !record->OpenAtOnce()) {
      LOG(ERROR) << "IoEWSAEvnetDrive: no event object for socket "
                 << context->socket;
    }
    sockets_.emplace(context->socket, std::move(record));
    return;
  }
  if (operation == aio::kOperConnect &&
      context->socket == aio::kInvalidSocket) {
    // Datagram sockets "connect" without touching the network.
    ReportConnect(net::OK, context.get());
    return;
  }
  WSAEventSocketInfo* record = Find(context->socket);
  if (!record)
    return;
  switch (operation) {
    case aio::kOperAccept: {
      const int result = record->RegisterAccept(context);
      if (IsFinal(result)) {
        ReportError(result, context.get());
        record->DropWatches();
      }
      return;
    }
    case aio::kOperConnect: {
      const int result = record->RegisterConnect(context);
      if (IsFinal(result)) {
        ReportConnect(result, context.get());
        record->DropWatches();
      }
      return;
    }
    case aio::kOperRecv:
    case aio::kOperRecvFrom: {
      bool rearm = false;
      OnReadEvent(context.get(), 0, &rearm);
      if (!rearm)
        return;
      const int result = operation == aio::kOperRecv
                             ? record->RegisterRecv(context)
                             : record->RegisterRecvFrom(context);
      if (IsFinal(result)) {
        ReportError(result, context.get());
        // A datagram socket stays usable for the next request.
        if (operation == aio::kOperRecv)
          record->DropWatches();
      }
      return;
    }
    case aio::kOperSend:
    case aio::kOperSendTo: {
      if (IsSendComplete(context.get())) {
        bool rearm = false;
        OnWriteEvent(context.get(), 0, &rearm);
        return;
      }
      const int result = operation == aio::kOperSend
                             ? record->RegisterSend(context)
                             : record->RegisterSendTo(context);
      if (IsFinal(result)) {
        ReportError(result, context.get());
        if (operation == aio::kOperSend)
          record->DropWatches();
      }
      return;
    }
    default:
      return;
  }
}

void IoEWSAEvnetDrive::OnTerminate() {
  terminated_ = true;
  // The records and their watches go; the handles stay with the socket
  // objects that own them, whose close requests now close them at once.
  sockets_.clear();
  ClearClients();
}

void IoEWSAEvnetDrive::OnNetworkEvent(int result,
                                      IoEContext* context,
                                      bool* rearm) {
  *rearm = false;
  switch (context->operation) {
    case aio::kOperConnect:
      OnWriteEvent(context, result, rearm);
      return;
    case aio::kOperAccept:
      OnReadEvent(context, 0, rearm);
      return;
    default:
      break;
  }
  if (IsFinal(result)) {
    ReportError(result, context);
    return;
  }
  switch (context->operation) {
    case aio::kOperRecv:
    case aio::kOperRecvFrom:
      OnReadEvent(context, 0, rearm);
      return;
    case aio::kOperSend:
    case aio::kOperSendTo:
      OnWriteEvent(context, 0, rearm);
      return;
    default:
      return;
  }
}
