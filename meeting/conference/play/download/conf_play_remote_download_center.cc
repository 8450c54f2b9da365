#include "meeting/conference/play/download/conf_play_remote_download_center.h"

#include <optional>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_facets.h"
#include "core/aio/session.h"
#include "meeting/conference/play/download/remote_locator.h"
#include "net/host_port_pair.h"

namespace play {
namespace {

constexpr int32_t kSweepTimer = 0;
// Framed TCP on the native drive.
constexpr int kStreamSession = 0;
constexpr uint32_t kHeaderBytes = aio::kPduHeaderSize;

bool IsConnectStarted(int result) {
  return result == 0 || result == -1;
}

// The channel id the session's user value carries, sign-extended.
int ChannelOf(const scoped_refptr<aio::Session>& session) {
  return static_cast<int>(static_cast<int64_t>(session->GetUserData()));
}

}  // namespace

RemoteDownloadCenter::RemoteDownloadCenter()
    : RemoteDownloadCenter(Settings()) {}

RemoteDownloadCenter::RemoteDownloadCenter(const Settings& settings)
    : settings_(settings), client_(download::CreateDownloadClient(this)) {
  client_->AddObserver(this);
}

RemoteDownloadCenter::~RemoteDownloadCenter() {
  client_->RemoveObserver(this);
  // Released, not closed: the service closed its sessions when it went.
  connections_.clear();
}

void RemoteDownloadCenter::OnInitialize(aio::IoEService* service,
                                        aio::ServiceCallbacks* callbacks) {
  facets_ = std::make_unique<aio::ServiceFacets>(service);
  runner_ = service->GetTaskRunner();
  // The service ends before the centre does, so its callbacks may hold the
  // centre without a reference.
  auto self = base::Unretained(this);
  callbacks->on_timer =
      base::BindRepeating(&RemoteDownloadCenter::OnTimer, self);
  callbacks->on_stream_pdu =
      base::BindRepeating(&RemoteDownloadCenter::OnStreamPdu, self);
  callbacks->on_send_done.Reset();
  callbacks->on_receive_timeout =
      base::BindRepeating(&RemoteDownloadCenter::OnReceiveTimeout, self);
  callbacks->on_send_idle =
      base::BindRepeating(&RemoteDownloadCenter::OnSendIdle, self);
  callbacks->on_connected =
      base::BindRepeating(&RemoteDownloadCenter::OnConnected, self);
  callbacks->on_session_error =
      base::BindRepeating(&RemoteDownloadCenter::OnSessionError, self);
  service->SetTimer(kSweepTimer, settings_.sweep, 0, false, false);
}

void RemoteDownloadCenter::OnUninitialize() {
  if (facets_)
    facets_->service()->KillTimer(kSweepTimer);
  facets_.reset();
}

int RemoteDownloadCenter::RunOnService(const char* name,
                                       base::OnceCallback<int()> task) {
  if (!runner_ || runner_->BelongsToCurrentThread())
    return -1;
  int result = -1;
  base::WaitableEvent done;
  const bool posted =
      runner_->PostTask(base::Location(name, __FILE__, __LINE__),
                        base::BindOnce(
                            [](base::OnceCallback<int()> task, int* result,
                               base::WaitableEvent* done) {
                              *result = std::move(task).Run();
                              done->Signal();
                            },
                            std::move(task), &result, &done));
  if (!posted)
    return -1;
  done.Wait();
  return result;
}

int RemoteDownloadCenter::CreateChannel(int* id) {
  if (!id)
    return -1;
  return RunOnService("CreateChannel",
                      base::BindOnce(&RemoteDownloadCenter::DoCreateChannel,
                                     base::Unretained(this), id));
}

int RemoteDownloadCenter::DeleteChannel(int id) {
  return RunOnService("DeleteChannel",
                      base::BindOnce(&RemoteDownloadCenter::DoDeleteChannel,
                                     base::Unretained(this), id));
}

int RemoteDownloadCenter::StartDownload(int id, const std::string& locator) {
  return RunOnService("StartDownload",
                      base::BindOnce(&RemoteDownloadCenter::DoStartDownload,
                                     base::Unretained(this), id, locator));
}

int RemoteDownloadCenter::StopDownload(int id) {
  return RunOnService(
      "StopDownload",
      base::BindOnce([](RemoteDownloadCenter* self,
                        int id) { return self->client_->StopDownload(id); },
                     base::Unretained(this), id));
}

int RemoteDownloadCenter::DownloadRegion(int id,
                                         const download::Region* region) {
  if (!region)
    return -1;
  return RunOnService(
      "DownloadRegion",
      base::BindOnce(
          [](RemoteDownloadCenter* self, int id, download::Region region) {
            return self->client_->DownloadRegion(id, region);
          },
          base::Unretained(this), id, *region));
}

int RemoteDownloadCenter::CancelDownloadRegion(int id,
                                               const download::Region* region) {
  if (!region)
    return -1;
  return RunOnService(
      "CancelDownloadRegion",
      base::BindOnce(
          [](RemoteDownloadCenter* self, int id, download::Region region) {
            return self->client_->CancelDownloadRegion(id, region);
          },
          base::Unretained(this), id, *region));
}

int RemoteDownloadCenter::GetStateForTesting(int id) {
  return RunOnService("GetState", base::BindOnce(
                                      [](RemoteDownloadCenter* self, int id) {
                                        Connection* found = self->Find(id);
                                        return found ? found->state : -2;
                                      },
                                      base::Unretained(this), id));
}

int RemoteDownloadCenter::SendPackageForTesting(int id) {
  return RunOnService("SendPackage",
                      base::BindOnce(
                          [](RemoteDownloadCenter* self, int id) {
                            static const uint8_t kPackage[3] = {1, 2, 3};
                            return self->SendPackage(id, kPackage, 3, 0);
                          },
                          base::Unretained(this), id));
}

int RemoteDownloadCenter::DoCreateChannel(int* id) {
  Connection connection;
  const int result = client_->CreateChannel(&connection.id, 0);
  if (result != 0)
    return result;
  *id = connection.id;
  connections_.push_back(std::move(connection));
  return 0;
}

int RemoteDownloadCenter::DoDeleteChannel(int id) {
  for (auto it = connections_.begin(); it != connections_.end(); ++it) {
    if (it->id != id)
      continue;
    aio::Session::CloseAndRelease(&it->session);
    connections_.erase(it);
    return client_->DeleteChannel(id);
  }
  return -1;
}

int RemoteDownloadCenter::DoStartDownload(int id, const std::string& locator) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kCreated)
    return -1;
  const std::optional<RemoteLocator> parsed = ParseRemoteLocator(locator);
  if (!parsed || client_->SetFileName(id, parsed->name) != 0)
    return -1;
  connection->host = parsed->host;
  connection->port = parsed->port;
  connection->state = kMustConnect;
  return Connect(connection) ? 0 : -1;
}

RemoteDownloadCenter::Connection* RemoteDownloadCenter::Find(int id) {
  for (Connection& connection : connections_) {
    if (connection.id == id)
      return &connection;
  }
  return nullptr;
}

RemoteDownloadCenter::Connection* RemoteDownloadCenter::FindBySession(
    const SessionRef& session) {
  if (!session)
    return nullptr;
  Connection* connection = Find(ChannelOf(session));
  if (!connection || connection->session.get() != session.get())
    return nullptr;
  return connection;
}

bool RemoteDownloadCenter::Connect(Connection* connection) {
  if (connection->state != kMustConnect || !facets_ ||
      !facets_->native_factory()) {
    return false;
  }
  SessionRef session =
      facets_->native_factory()->CreateSession(kStreamSession, true);
  connection->session = session;
  if (!session)
    return false;
  const int result =
      session->Connect(net::HostPortPair(connection->host, connection->port),
                       settings_.connect_timeout);
  if (!IsConnectStarted(result)) {
    aio::Session::CloseAndRelease(&connection->session);
    return false;
  }
  session->SetUserData(static_cast<uint64_t>(int64_t{connection->id}));
  connection->state = kConnecting;
  return true;
}

void RemoteDownloadCenter::Drop(Connection* connection) {
  aio::Session::CloseAndRelease(&connection->session);
}

int RemoteDownloadCenter::SendPackage(int id,
                                      const void* bytes,
                                      int length,
                                      int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected || !connection->session ||
      length < 0 || (length > 0 && !bytes)) {
    return -1;
  }
  std::string message(kHeaderBytes, '\0');
  message.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
  return connection->session->SendBytes(kPackageCommand, message.data(), length,
                                        0);
}

void RemoteDownloadCenter::OnTimer(int32_t timer, const uint64_t&) {
  if (timer != kSweepTimer)
    return;
  for (Connection& connection : connections_) {
    if (connection.state == kMustConnect)
      Connect(&connection);
  }
}

void RemoteDownloadCenter::OnStreamPdu(const SessionRef& session,
                                       uint16_t /*command*/,
                                       const uint8_t* body,
                                       uint32_t* length) {
  Connection* connection = FindBySession(session);
  if (!connection || connection->state != kConnected)
    return;
  const int id = connection->id;
  client_->OnReceive(id, body, static_cast<int>(*length));
  // The client's events may have deleted the channel.
  connection = Find(id);
  if (connection && connection->session.get() == session.get())
    session->NeedMoreData(kHeaderBytes, 0);
}

void RemoteDownloadCenter::OnReceiveTimeout(const SessionRef& session) {
  Connection* connection = FindBySession(session);
  if (!connection ||
      (connection->state != kConnecting && connection->state != kConnected)) {
    return;
  }
  connection->state = kMustConnect;
  Drop(connection);
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadDisconnect,
                      connection->id, kSilenceError);
}

void RemoteDownloadCenter::OnSendIdle(const SessionRef& session) {
  Connection* connection = FindBySession(session);
  if (!connection || connection->state != kConnected)
    return;
  const std::string header(kHeaderBytes, '\0');
  session->SendBytes(kKeepAliveCommand, header.data(), 0, 0);
}

void RemoteDownloadCenter::OnConnected(int32_t result,
                                       const SessionRef& session) {
  Connection* connection = FindBySession(session);
  if (!connection || connection->state != kConnecting)
    return;
  if (!IsConnectStarted(result)) {
    connection->state = kConnectFailed;
    Drop(connection);
    observers()->Notify(FROM_HERE,
                        &IPlayDownloadCenter::Observer::OnDownloadConnect,
                        connection->id, static_cast<int>(result));
    return;
  }
  connection->state = kConnected;
  session->SetReceiveTimeout(settings_.receive_timeout);
  session->SetKeepAliveTimer(settings_.keep_alive);
  session->NeedMoreData(kHeaderBytes, 0);
  // A channel started before a reconnection is refused by the client and
  // sends nothing; its earlier region requests are not repeated.
  client_->StartDownload(connection->id);
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadConnect,
                      connection->id, 0);
}

void RemoteDownloadCenter::OnSessionError(int32_t error,
                                          const SessionRef& session) {
  Connection* connection = FindBySession(session);
  if (!connection ||
      (connection->state != kConnecting && connection->state != kConnected)) {
    return;
  }
  connection->state = kMustConnect;
  Drop(connection);
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadDisconnect,
                      connection->id, static_cast<int>(error));
}

void RemoteDownloadCenter::OnStartDownload(int id,
                                           const std::string& /*name*/,
                                           int64_t file_length,
                                           int64_t reserved,
                                           int result,
                                           int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnStartDownload, id,
                      file_length, reserved, result);
}

void RemoteDownloadCenter::OnStopDownload(int id,
                                          const std::string& /*name*/,
                                          int result,
                                          int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  observers()->Notify(FROM_HERE, &IPlayDownloadCenter::Observer::OnStopDownload,
                      id, result);
}

void RemoteDownloadCenter::OnDownloadRegion(int id,
                                            const std::string& /*name*/,
                                            const download::Region& region,
                                            int result,
                                            int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadRegion, id,
                      region, result);
}

void RemoteDownloadCenter::OnCancelDownloadRegion(
    int id,
    const std::string& /*name*/,
    const download::Region& region,
    int result,
    int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnCancelDownloadRegion,
                      id, region, result);
}

void RemoteDownloadCenter::OnDownloadData(int id,
                                          const std::string& /*name*/,
                                          const download::Region& region,
                                          int64_t position,
                                          const void* bytes,
                                          int length,
                                          int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  CallDataObservers(id, region, position, static_cast<const uint8_t*>(bytes),
                    length);
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadProgress, id,
                      region, position, length);
}

void RemoteDownloadCenter::OnDownloadError(int id,
                                           const std::string& /*name*/,
                                           int error,
                                           int64_t /*context*/) {
  Connection* connection = Find(id);
  if (!connection || connection->state != kConnected)
    return;
  observers()->Notify(
      FROM_HERE, &IPlayDownloadCenter::Observer::OnDownloadError, id, error);
}

}  // namespace play
