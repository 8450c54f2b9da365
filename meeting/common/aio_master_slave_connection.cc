#include "meeting/common/aio_master_slave_connection.h"

#include <utility>

#include "base/logging.h"
#include "net/host_port_pair.h"

namespace common {

bool operator==(const AioMasterSlaveConnectionOptions& a,
                const AioMasterSlaveConnectionOptions& b) {
  return a.server_type == b.server_type && a.address_list == b.address_list &&
         a.reserved == b.reserved && a.login_param == b.login_param;
}

bool operator!=(const AioMasterSlaveConnectionOptions& a,
                const AioMasterSlaveConnectionOptions& b) {
  return !(a == b);
}

// ---------------------------------------------------------------------------
// AioMasterSlaveConnector

AioMasterSlaveConnector::AioMasterSlaveConnector(
    AioMasterSlaveConnectorDelegate* delegate,
    std::unique_ptr<AioSessionWrapper> wrapper,
    const std::string& address_list)
    : delegate_(delegate),
      wrapper_(wrapper ? std::move(wrapper)
                       : std::make_unique<AioSessionWrapper>()),
      groups_(ParseServerAddressList(address_list, 0)) {
  current_.port = 0;
  current_.peer_version = 0;
  current_.key[0] = static_cast<uint32_t>(-1);
  current_.key[1] = static_cast<uint32_t>(-1);
}

AioMasterSlaveConnector::~AioMasterSlaveConnector() {
  CancelTest();
  if (wrapper_->state != kWrapperIdle && wrapper_->state != kWrapperStopped)
    wrapper_->Close();
}

aio::IoEService* AioMasterSlaveConnector::service() const {
  aio::ServiceFacets* facets = delegate_->GetService();
  return facets ? facets->service() : nullptr;
}

void AioMasterSlaveConnector::Start() {
  if (wrapper_->state == kWrapperStopped)
    return;
  if (selection_ == kSelectionConnecting)
    Connect(current_);
  else
    Step();
}

void AioMasterSlaveConnector::Connect(const aio::TestAddress& candidate) {
  if (wrapper_->state != kWrapperIdle)
    return;
  aio::ServiceFacets* facets = delegate_->GetService();
  if (!facets || !facets->native_factory())
    return;
  SessionRef session = facets->native_factory()->CreateSession(0, true);
  wrapper_->SetSession(session);
  if (!session)
    return;
  const int result = session->Connect(
      net::HostPortPair(candidate.host,
                        static_cast<uint16_t>(candidate.port & 0xFFFF)),
      timings_.connect_timeout);
  if (result != 0 && result != -1) {
    // Retried against the same server on the next tick.
    wrapper_->Close();
    return;
  }
  wrapper_->BindSession();
  wrapper_->state = kWrapperConnecting;
}

void AioMasterSlaveConnector::ConnectCurrent() {
  Connect(current_);
}

void AioMasterSlaveConnector::CancelTest() {
  aio::IoEService* svc = service();
  if (!svc)
    return;
  if (selection_ == kSelectionTesting && test_request_ != -1)
    svc->CancelTestRequest(test_request_);
  test_request_ = -1;
  selection_ = kSelectionIdle;
}

void AioMasterSlaveConnector::CancelResolve() {
  aio::IoEService* svc = service();
  if (svc && resolve_request_ != -1) {
    svc->CancelHostResolve(resolve_request_);
    resolve_request_ = -1;
  }
}

void AioMasterSlaveConnector::CloseSession() {
  if (wrapper_->state == kWrapperIdle || wrapper_->state == kWrapperStopped)
    return;
  wrapper_->Close();
  selection_ = kSelectionIdle;
  test_request_ = -1;
  excluded_.clear();
}

bool AioMasterSlaveConnector::StartResolve() {
  aio::IoEService* svc = service();
  if (!svc)
    return false;
  resolved_ = false;
  std::vector<std::string> hosts;
  for (const ServerAddressGroup& group : groups_)
    hosts.insert(hosts.end(), group.hosts.begin(), group.hosts.end());
  if (hosts.empty())
    return false;
  resolve_request_ = svc->HostResolve(hosts, callback_key());
  return resolve_request_ != -1;
}

bool AioMasterSlaveConnector::OnHostResolved(
    const std::vector<aio::ResolvedHost>& results) {
  std::vector<ServerAddressGroup> resolved_groups;
  for (const ServerAddressGroup& group : groups_) {
    ServerAddressGroup out;
    out.port = group.port;
    out.key = group.key;
    for (const std::string& host : group.hosts) {
      const aio::ResolvedHost* entry = nullptr;
      for (const aio::ResolvedHost& r : results) {
        if (r.host == host) {
          entry = &r;
          break;
        }
      }
      if (!entry)
        continue;
      LOG(INFO) << "MainSlaveConnection DanParse:" << host
                << " Error=" << entry->error;
      if (entry->error != 0)
        continue;
      for (const net::IPAddress& address : entry->addresses) {
        const std::string text = address.ToString();
        LOG(INFO) << "MainSlaveConnection DanParse:" << host << " IP=" << text;
        out.hosts.push_back(text);
      }
    }
    if (!out.hosts.empty())
      resolved_groups.push_back(std::move(out));
  }
  groups_ = std::move(resolved_groups);
  resolved_ = true;
  resolve_request_ = -1;
  if (groups_.empty())
    return false;
  Step();
  return true;
}

void AioMasterSlaveConnector::Step() {
  aio::IoEService* svc = service();
  if (!svc)
    return;
  if (!resolved_) {
    if (resolve_request_ == -1)
      StartResolve();
    return;
  }
  if (selection_ != kSelectionIdle)
    return;
  std::vector<aio::TestAddress> candidates;
  for (const ServerAddressGroup& group : groups_) {
    if (ContainsServerAddressGroup(excluded_, group))
      continue;
    for (const std::string& host : group.hosts) {
      aio::TestAddress candidate;
      candidate.host = host;
      candidate.port = group.port;
      candidates.push_back(std::move(candidate));
    }
  }
  if (candidates.empty())
    return;
  if (candidates.size() == 1) {
    current_ = candidates.front();
    selection_ = kSelectionConnecting;
    ConnectCurrent();
    return;
  }
  test_request_ = svc->StartTestRequest(candidates, kTestRounds, kTestSize,
                                        kTestProtocol, callback_key());
  if (test_request_ != -1)
    selection_ = kSelectionTesting;
}

void AioMasterSlaveConnector::OnTestResult(
    const std::vector<aio::TestResult>& results,
    int32_t best_index,
    bool failed) {
  if (best_index < 0 || static_cast<size_t>(best_index) >= results.size() ||
      selection_ != kSelectionTesting) {
    // A failed reply without a usable index still ends the test, so the
    // connector does not stay in the testing state for ever.
    if (failed && selection_ == kSelectionTesting) {
      selection_ = kSelectionIdle;
      test_request_ = -1;
      excluded_.clear();
    }
    return;
  }
  if (failed) {
    selection_ = kSelectionIdle;
    test_request_ = -1;
    excluded_.clear();
    return;
  }
  const aio::TestResult& best = results[static_cast<size_t>(best_index)];
  if (best.sent > best.lost || excluded_.empty()) {
    current_ = best.address;
    selection_ = kSelectionConnecting;
    test_request_ = -1;
    ConnectCurrent();
    return;
  }
  selection_ = kSelectionIdle;
  test_request_ = -1;
  excluded_.clear();
}

int AioMasterSlaveConnector::ExcludeCurrentGroup() {
  std::vector<ServerAddressGroup> kept = std::move(excluded_);
  excluded_.clear();
  if (wrapper_->state != kWrapperIdle && wrapper_->state != kWrapperStopped) {
    wrapper_->Close();
    selection_ = kSelectionIdle;
    test_request_ = -1;
  }
  for (const ServerAddressGroup& group : groups_) {
    bool has_current = false;
    for (const std::string& host : group.hosts)
      has_current = has_current || host == current_.host;
    if (!has_current)
      continue;
    if (!ContainsServerAddressGroup(kept, group))
      kept.push_back(group);
    break;
  }
  excluded_ = std::move(kept);
  return 0;
}

bool AioMasterSlaveConnector::OnConnectResult(int32_t result) {
  // Only 0 is a completed connect; -1 means "still pending" when a connect
  // starts and is no success when it arrives as an outcome.
  if (result != 0) {
    CloseSession();
    return false;
  }
  wrapper_->state = kWrapperConnected;
  const SessionRef& session = wrapper_->session();
  if (session) {
    session->SetSocketFlag(true);
    session->SetReceiveTimeout(timings_.receive_timeout);
    session->SetKeepAliveTimer(timings_.keepalive_interval);
    session->NeedMoreData(8, 0);
    session->NeedMoreData(8, 1);
  }
  return true;
}

void AioMasterSlaveConnector::SetLoggedIn() {
  wrapper_->state = kWrapperLoggedIn;
  excluded_.clear();
}

void AioMasterSlaveConnector::Stop() {
  CloseSession();
  wrapper_->state = kWrapperStopped;
}

// ---------------------------------------------------------------------------
// AioMasterSlaveConnection

AioMasterSlaveConnection::AioMasterSlaveConnection(
    AioMasterSlaveConnectionSink* sink,
    std::unique_ptr<AioSessionWrapper> wrapper,
    const AioMasterSlaveConnectionOptions& options)
    : sink_(sink),
      options_(options),
      state_machine_(std::make_unique<StateMachine>(this)),
      connector_(
          std::make_unique<AioMasterSlaveConnector>(this,
                                                    std::move(wrapper),
                                                    options.address_list)) {
  if (sink_)
    sink_->SetStateMachine(this, state_machine_.get());
}

AioMasterSlaveConnection::~AioMasterSlaveConnection() {
  if (sink_)
    sink_->SetStateMachine(this, nullptr);
  connector_.reset();
  state_machine_.reset();
}

aio::ServiceFacets* AioMasterSlaveConnection::GetService() {
  return service_;
}

void AioMasterSlaveConnection::OnSendError(const SessionRef&,
                                           int32_t,
                                           int32_t) {}

void AioMasterSlaveConnection::OnSessionTimer(const SessionRef&, int32_t) {}

AioMasterSlaveConnectionSink::SessionStateMachine*
AioMasterSlaveConnection::state_machine() const {
  return state_machine_.get();
}

void AioMasterSlaveConnection::HandleConnect(int32_t result) {
  connector_->OnConnectResult(result);
  if (sink_)
    sink_->OnConnect(this, result);
}

void AioMasterSlaveConnection::HandleError(int32_t error) {
  connector_->CloseSession();
  if (sink_)
    sink_->OnError(this, error);
}

void AioMasterSlaveConnection::StateMachine::SetLoggedIn() {
  connection_->connector()->SetLoggedIn();
}

void AioMasterSlaveConnection::StateMachine::SelectAnotherServer() {
  connection_->connector()->ExcludeCurrentGroup();
}

void AioMasterSlaveConnection::StateMachine::Stop() {
  connection_->connector()->Stop();
}

// ---------------------------------------------------------------------------
// KeepaliveServerConnection

KeepaliveServerConnection::SessionRef KeepaliveServerConnection::GetSession(
    aio::HandleModule*,
    const AioForkPolicy& request,
    bool* handled) {
  if (*handled || request.options != options())
    return nullptr;
  *handled = true;
  const int32_t state = connector()->state();
  if ((request.for_login && state == kWrapperConnected) ||
      (!request.for_login && state == kWrapperLoggedIn)) {
    return connector()->wrapper()->session();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// AioMasterSlaveConnectionManager

AioMasterSlaveConnectionManager::AioMasterSlaveConnectionManager(
    aio::ServiceFacets* service)
    : service_(service) {}

AioMasterSlaveConnectionManager::~AioMasterSlaveConnectionManager() {
  // In list order, each through its virtual destructor.
  for (auto& connection : connections_)
    connection.reset();
  connections_.clear();
}

void AioMasterSlaveConnectionManager::AddConnection(
    std::unique_ptr<AioMasterSlaveConnection> connection) {
  if (!connection)
    return;
  AioMasterSlaveConnection* added = connection.get();
  added->connector()->set_timings(timings_);
  connections_.push_back(std::move(connection));
  if (service_) {
    added->set_service(service_);
    added->connector()->Start();
  }
}

void AioMasterSlaveConnectionManager::RemoveConnection(
    const AioMasterSlaveConnectionOptions& options) {
  for (auto it = connections_.begin(); it != connections_.end(); ++it) {
    if ((*it)->options() != options)
      continue;
    std::unique_ptr<AioMasterSlaveConnection> removed = std::move(*it);
    connections_.erase(it);
    removed->connector()->CancelTest();
    removed->connector()->CloseSession();
    return;
  }
}

void AioMasterSlaveConnectionManager::SetService(aio::ServiceFacets* service) {
  service_ = service;
  for (size_t i = 0; i < connections_.size(); ++i) {
    connections_[i]->set_service(service);
    connections_[i]->connector()->Start();
  }
}

void AioMasterSlaveConnectionManager::StopAll() {
  for (auto& connection : connections_) {
    connection->connector()->CancelTest();
    connection->connector()->CloseSession();
  }
  service_ = nullptr;
}

void AioMasterSlaveConnectionManager::Tick() {
  for (size_t i = 0; i < connections_.size(); ++i) {
    AioMasterSlaveConnector* connector = connections_[i]->connector();
    if (connector->state() == kWrapperStopped)
      continue;
    if (connector->selection() == kSelectionConnecting)
      connector->Connect(connector->current());
    else
      connector->Step();
  }
}

AioMasterSlaveConnection* AioMasterSlaveConnectionManager::OwnerOf(
    const SessionRef& session) const {
  AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
  if (!wrapper)
    return nullptr;
  for (const auto& connection : connections_) {
    if (connection->connector()->wrapper() == wrapper)
      return connection.get();
  }
  return nullptr;
}

void AioMasterSlaveConnectionManager::OnConnect(int32_t result,
                                                const SessionRef& session) {
  if (AioMasterSlaveConnection* owner = OwnerOf(session))
    owner->HandleConnect(result);
}

void AioMasterSlaveConnectionManager::OnError(int32_t error,
                                              const SessionRef& session) {
  if (AioMasterSlaveConnection* owner = OwnerOf(session))
    owner->HandleError(error);
}

void AioMasterSlaveConnectionManager::OnSendError(const SessionRef& session,
                                                  int32_t pending,
                                                  int32_t channel) {
  if (AioMasterSlaveConnection* owner = OwnerOf(session))
    owner->OnSendError(session, pending, channel);
}

void AioMasterSlaveConnectionManager::OnSessionTimer(const SessionRef& session,
                                                     int32_t timer_id) {
  if (AioMasterSlaveConnection* owner = OwnerOf(session))
    owner->OnSessionTimer(session, timer_id);
}

void AioMasterSlaveConnectionManager::OnHostResolved(
    int32_t request_id,
    const std::vector<aio::ResolvedHost>& results,
    uint64_t key) {
  for (auto& connection : connections_) {
    AioMasterSlaveConnector* connector = connection->connector();
    if (connector->callback_key() != key)
      continue;
    if (connector->resolve_request() == request_id)
      connector->OnHostResolved(results);
    return;
  }
}

void AioMasterSlaveConnectionManager::OnTestResult(
    const std::vector<aio::TestResult>& results,
    int32_t best_index,
    uint64_t key,
    bool failed) {
  for (auto& connection : connections_) {
    AioMasterSlaveConnector* connector = connection->connector();
    if (connector->callback_key() != key)
      continue;
    connector->OnTestResult(results, best_index, failed);
    return;
  }
}

AioMasterSlaveConnectionManager::SessionRef
AioMasterSlaveConnectionManager::GetSession(aio::HandleModule* module,
                                            const AioForkPolicy& request) {
  for (auto& connection : connections_) {
    bool handled = false;
    SessionRef session = connection->GetSession(module, request, &handled);
    if (handled)
      return session;
  }
  return nullptr;
}

}  // namespace common
