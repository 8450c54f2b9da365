#include "core/aio/aio_callback.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"

namespace aio {

// One proxy's events in a batch.
struct AioCallback::ScopedBatch::Gathered {
  scoped_refptr<AioCallback> proxy;
  std::vector<AioCallback::Event> events;
};

namespace {

thread_local std::vector<AioCallback::ScopedBatch::Gathered>* t_batch = nullptr;

}  // namespace

AioCallback::ScopedBatch::ScopedBatch() {
  if (!t_batch) {
    gathered_ = new std::vector<Gathered>();
    t_batch = gathered_;
  }
}

AioCallback::ScopedBatch::~ScopedBatch() {
  if (!gathered_)
    return;
  t_batch = nullptr;
  for (Gathered& each : *gathered_) {
    AioCallback* proxy = each.proxy.get();
    proxy->task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&AioCallback::RunEvents, std::move(each.proxy),
                       std::move(each.events)));
  }
  delete gathered_;
}

bool AioCallback::Gather(Event&& event) {
  if (!t_batch)
    return false;
  for (ScopedBatch::Gathered& each : *t_batch) {
    if (each.proxy.get() == this) {
      each.events.push_back(std::move(event));
      return true;
    }
  }
  t_batch->push_back({scoped_refptr<AioCallback>(this), {}});
  t_batch->back().events.push_back(std::move(event));
  return true;
}

void AioCallback::RunEvents(std::vector<Event> events) {
  for (Event& event : events)
    RunEvent(event);
}

void AioCallback::RunEvent(Event& event) {
  switch (event.kind) {
    case Event::kError:
      RunError(event.value, std::move(event.context));
      break;
    case Event::kAccept:
      RunAccept(event.socket, event.session_id, event.session_serial,
                std::move(event.local), std::move(event.remote));
      break;
    case Event::kConnect:
      RunConnect(event.value, event.session_id, event.session_serial);
      break;
    case Event::kContext:
      RunContext(event.which, std::move(event.context));
      break;
  }
}

AioCallback::AioCallback(
    const IoEDriveClient& callbacks,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : callbacks_(callbacks), task_runner_(std::move(task_runner)) {}

AioCallback::~AioCallback() = default;

IoEDriveClient AioCallback::MakeClient() {
  scoped_refptr<AioCallback> self(this);
  IoEDriveClient record;
  record.client_id = callbacks_.client_id;
  record.OnError = base::BindRepeating(&AioCallback::OnError, self);
  record.OnAccept = base::BindRepeating(&AioCallback::OnAccept, self);
  record.OnConnect = base::BindRepeating(&AioCallback::OnConnect, self);
  record.OnRecvFromStreamChannel =
      base::BindRepeating(&AioCallback::OnRecvFromStreamChannel, self);
  record.OnRecvFromDatagramChannel =
      base::BindRepeating(&AioCallback::OnRecvFromDatagramChannel, self);
  record.OnSendFromStreamChannel =
      base::BindRepeating(&AioCallback::OnSendFromStreamChannel, self);
  record.OnSendFromDatagramChannel =
      base::BindRepeating(&AioCallback::OnSendFromDatagramChannel, self);
  return record;
}

void AioCallback::OnError(int error, scoped_refptr<IoEContext> context) {
  Event event;
  event.kind = Event::kError;
  event.value = error;
  event.context = context;
  if (Gather(std::move(event)))
    return;
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AioCallback::RunError, scoped_refptr<AioCallback>(this),
                     error, std::move(context)));
}

void AioCallback::OnAccept(SocketHandle socket,
                           int session_id,
                           int session_serial,
                           net::IPEndPoint local,
                           net::IPEndPoint remote) {
  Event event;
  event.kind = Event::kAccept;
  event.socket = socket;
  event.session_id = session_id;
  event.session_serial = session_serial;
  event.local = local;
  event.remote = remote;
  if (Gather(std::move(event)))
    return;
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AioCallback::RunAccept, scoped_refptr<AioCallback>(this),
                     socket, session_id, session_serial, std::move(local),
                     std::move(remote)));
}

void AioCallback::OnConnect(int result, int session_id, int session_serial) {
  Event event;
  event.kind = Event::kConnect;
  event.value = result;
  event.session_id = session_id;
  event.session_serial = session_serial;
  if (Gather(std::move(event)))
    return;
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AioCallback::RunConnect, scoped_refptr<AioCallback>(this),
                     result, session_id, session_serial));
}

void AioCallback::OnRecvFromStreamChannel(scoped_refptr<IoEContext> context) {
  PostContext(FROM_HERE, &IoEDriveClient::OnRecvFromStreamChannel,
              std::move(context));
}

void AioCallback::OnRecvFromDatagramChannel(scoped_refptr<IoEContext> context) {
  PostContext(FROM_HERE, &IoEDriveClient::OnRecvFromDatagramChannel,
              std::move(context));
}

void AioCallback::OnSendFromStreamChannel(scoped_refptr<IoEContext> context) {
  PostContext(FROM_HERE, &IoEDriveClient::OnSendFromStreamChannel,
              std::move(context));
}

void AioCallback::OnSendFromDatagramChannel(scoped_refptr<IoEContext> context) {
  PostContext(FROM_HERE, &IoEDriveClient::OnSendFromDatagramChannel,
              std::move(context));
}

void AioCallback::PostContext(
    const base::Location& from_here,
    IoEDriveClient::ContextCallback IoEDriveClient::*which,
    scoped_refptr<IoEContext> context) {
  // Every send and receive passes here: the gathered record (with its two
  // addresses) and a second reference to the context are only made when a
  // batch is open.
  if (t_batch) {
    Event event;
    event.which = which;
    event.context = std::move(context);
    Gather(std::move(event));
    return;
  }
  task_runner_->PostTask(
      from_here,
      base::BindOnce(&AioCallback::RunContext, scoped_refptr<AioCallback>(this),
                     which, std::move(context)));
}

void AioCallback::RunError(int error, scoped_refptr<IoEContext> context) {
  if (callbacks_.OnError)
    callbacks_.OnError.Run(error, std::move(context));
}

void AioCallback::RunAccept(SocketHandle socket,
                            int session_id,
                            int session_serial,
                            net::IPEndPoint local,
                            net::IPEndPoint remote) {
  if (callbacks_.OnAccept) {
    callbacks_.OnAccept.Run(socket, session_id, session_serial,
                            std::move(local), std::move(remote));
  }
}

void AioCallback::RunConnect(int result, int session_id, int session_serial) {
  if (callbacks_.OnConnect)
    callbacks_.OnConnect.Run(result, session_id, session_serial);
}

void AioCallback::RunContext(
    IoEDriveClient::ContextCallback IoEDriveClient::*which,
    scoped_refptr<IoEContext> context) {
  const IoEDriveClient::ContextCallback& callback = callbacks_.*which;
  if (callback)
    callback.Run(std::move(context));
}

}  // namespace aio
