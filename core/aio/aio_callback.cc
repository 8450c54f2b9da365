#include "core/aio/aio_callback.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"

namespace aio {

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
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&AioCallback::RunAccept, scoped_refptr<AioCallback>(this),
                     socket, session_id, session_serial, std::move(local),
                     std::move(remote)));
}

void AioCallback::OnConnect(int result, int session_id, int session_serial) {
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
