#include "core/aio/service_handler_adapter.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "net/net_errors.h"

namespace aio {
namespace {

template <typename Callback>
bool IsSet(HandleModule* module, Callback ServiceCallbacks::*member) {
  if (!module)
    return false;
  ServiceCallbacks* callbacks = module->GetCallbacks();
  return callbacks && !(callbacks->*member).is_null();
}

template <typename Callback>
const Callback& Get(HandleModule* module, Callback ServiceCallbacks::*member) {
  return module->GetCallbacks()->*member;
}

}  // namespace

class ServiceHandler::Registry : public HandleModuleRegistry {
 public:
  explicit Registry(ServiceHandler* owner) : owner_(owner) {}
  ~Registry() override = default;
  void AddModule(HandleModule* module) override { owner_->AddModule(module); }
  void RemoveModule(HandleModule* module) override {
    owner_->RemoveModule(module);
  }

 private:
  ServiceHandler* const owner_;
};

ServiceHandler::ServiceHandler(ServiceHandlerDelegate* delegate,
                               ServiceHandlerSink* sink)
    : delegate_(delegate),
      sink_(sink),
      registry_(std::make_unique<Registry>(this)),
      weak_factory_(this) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

ServiceHandler::~ServiceHandler() = default;

HandleModuleRegistry* ServiceHandler::registry() {
  return registry_.get();
}

// ---------------------------------------------------------------------------
// The service interface seen by the program.

uint8_t ServiceHandler::GetServiceId() {
  DCHECK(is_running());
  return service_->GetServiceId();
}

scoped_refptr<base::SingleThreadTaskRunner> ServiceHandler::GetTaskRunner() {
  DCHECK(is_running());
  return service_->GetTaskRunner();
}

scoped_refptr<Session> ServiceHandler::FindSession(uint64_t key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const auto& [physical_key, entry] : entries_) {
    for (const auto& [session_key, logical] : entry->logical_sessions) {
      if (logical->GetKey() == key)
        return logical;
    }
  }
  return nullptr;
}

void ServiceHandler::CloseSessionById(uint64_t key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (scoped_refptr<Session> session = FindSession(key))
    session->Close();
}

int ServiceHandler::GetSessionCount() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(is_running());
  return service_->GetSessionCount();
}

bool ServiceHandler::SetTimer(int32_t id,
                              const base::TimeDelta& delay,
                              const uint64_t& user_value,
                              bool one_shot,
                              bool at_once) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (id == kTickTimerId || !is_running())
    return false;
  return service_->SetTimer(id, delay, user_value, one_shot, at_once);
}

bool ServiceHandler::KillTimer(int32_t id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (id == kTickTimerId || !is_running())
    return false;
  return service_->KillTimer(id);
}

int32_t ServiceHandler::HostResolve(const std::vector<std::string>& hosts,
                                    uint64_t user_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return is_running() ? service_->HostResolve(hosts, user_data) : -1;
}

void ServiceHandler::CancelHostResolve(int32_t request_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->CancelHostResolve(request_id);
}

int32_t ServiceHandler::StartTestRequest(
    const std::vector<TestAddress>& addresses,
    int32_t rounds,
    int32_t size,
    int32_t protocol,
    uint64_t user_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return is_running() ? service_->StartTestRequest(addresses, rounds, size,
                                                   protocol, user_data)
                      : -1;
}

void ServiceHandler::CancelTestRequest(int32_t task_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->CancelTestRequest(task_id);
}

void ServiceHandler::SetSendBandwidthControl(bool enable, int32_t kbps) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->SetSendBandwidthControl(enable, kbps);
}

void ServiceHandler::SetRecvBandwidthControl(bool enable, int32_t kbps) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->SetRecvBandwidthControl(enable, kbps);
}

void ServiceHandler::RegBandwidthClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->RegBandwidthClient();
}

void ServiceHandler::UnregBandwidthClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->UnregBandwidthClient();
}

void ServiceHandler::EnableHiResTimer(bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_running())
    service_->EnableHiResTimer(enable);
}

ServiceImpl* ServiceHandler::GetServiceImpl() {
  return is_running() ? service_->GetServiceImpl() : nullptr;
}

int32_t ServiceHandler::GetLogicalSessionCount() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t count = 0;
  for (const auto& [physical_key, entry] : entries_) {
    count += static_cast<int32_t>(entry->logical_sessions.size()) -
             entry->closing_count;
  }
  return count;
}

int32_t ServiceHandler::GetClosingCountForTesting(
    const scoped_refptr<Session>& session) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SessionEntry* entry = FindEntry(session);
  return entry ? entry->closing_count : -1;
}

// ---------------------------------------------------------------------------
// Modules.

void ServiceHandler::AddModule(HandleModule* module) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!module)
    return;
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end())
    modules_.push_back(module);
  if (is_running())
    module->Initialize(service_, delegate_->GetSessionForker());
}

void ServiceHandler::RemoveModule(HandleModule* module) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find(modules_.begin(), modules_.end(), module);
  if (it == modules_.end())
    return;
  if (is_running())
    module->Uninitialize();
  // The module may have changed the list meanwhile.
  it = std::find(modules_.begin(), modules_.end(), module);
  if (it != modules_.end())
    modules_.erase(it);
}

// ---------------------------------------------------------------------------
// Entries and logical sessions.

ServiceHandler::SessionEntry* ServiceHandler::FindEntry(
    const scoped_refptr<Session>& session) {
  if (!session)
    return nullptr;
  auto it = entries_.find(session->GetKey());
  return it == entries_.end() ? nullptr : it->second.get();
}

std::unique_ptr<ServiceHandler::SessionEntry> ServiceHandler::TakeEntry(
    const scoped_refptr<Session>& session) {
  if (!session)
    return nullptr;
  auto it = entries_.find(session->GetKey());
  if (it == entries_.end())
    return nullptr;
  std::unique_ptr<SessionEntry> entry = std::move(it->second);
  entries_.erase(it);
  return entry;
}

// static
void ServiceHandler::RemoveIdleWatcher(SessionEntry* entry,
                                       SessionAdapter* session) {
  auto& watchers = entry->idle_watchers;
  watchers.erase(std::remove_if(watchers.begin(), watchers.end(),
                                [session](const auto& watcher) {
                                  return watcher.get() == session;
                                }),
                 watchers.end());
}

scoped_refptr<SessionAdapter> ServiceHandler::MakeLogicalSession(
    SessionEntry* entry,
    std::unique_ptr<SessionKey> key,
    HandleModule* module) {
  const bool zero_key = key->IsZeroKey();
  auto logical = base::MakeRefCounted<SessionAdapter>(this, entry->session,
                                                      std::move(key), module);
  entry->logical_sessions[logical->key()] = logical;
  if (zero_key && IsSet(module, &ServiceCallbacks::on_send_idle))
    entry->idle_watchers.push_back(logical);
  return logical;
}

// static
void ServiceHandler::SendEmptyCommand(const scoped_refptr<Session>& session,
                                      uint16_t command) {
  const uint32_t room = session->IsFramed() ? 8 : 0;
  IoEPacketBuffer* buffer = CreatePacketBuffer(8);
  buffer->SetLength(room);
  session->Send(command, buffer, 0);
  buffer->Release();
}

// static
template <typename Notify>
void ServiceHandler::NotifyOpen(const LogicalMap& taken, Notify notify) {
  std::vector<scoped_refptr<SessionAdapter>> sessions;
  sessions.reserve(taken.size());
  for (const auto& [key, logical] : taken)
    sessions.push_back(logical);
  for (const auto& logical : sessions) {
    if (!logical->IsClosed())
      notify(logical);
  }
}

scoped_refptr<Session> ServiceHandler::OpenLogicalSession(
    const scoped_refptr<Session>& session,
    HandleModule* module,
    std::unique_ptr<SessionKey> key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SessionEntry* entry = FindEntry(session);
  if (!entry || !key)
    return nullptr;
  if (entry->logical_sessions.count(key.get()))
    return nullptr;
  return MakeLogicalSession(entry, std::move(key), module);
}

void ServiceHandler::CloseLogicalSession(SessionAdapter* session) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session || session->IsClosed())
    return;
  SessionEntry* entry = FindEntry(session->parent());
  if (!entry || !session->key())
    return;
  auto it = entry->logical_sessions.find(session->key());
  if (it == entry->logical_sessions.end() || it->second.get() != session)
    return;
  scoped_refptr<SessionAdapter> keep(session);
  SessionKey* key = session->key();
  if (entry->session->IsFramed() && !key->IsZeroKey()) {
    // The peer acknowledges with the same close command; until then the
    // conversation stays, but no longer counts.
    SendEmptyCommand(keep, key->GetCloseCommand());
    session->MarkClosed();
    ++entry->closing_count;
  } else {
    entry->logical_sessions.erase(it);
  }
  RemoveIdleWatcher(entry, session);
  if (entry->logical_sessions.empty()) {
    std::unique_ptr<SessionEntry> taken = TakeEntry(session->parent());
    taken->session->Close();
  }
}

// ---------------------------------------------------------------------------
// Service start and stop.

void ServiceHandler::OnInitialize(IoEService* service,
                                  ServiceCallbacks* callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto self = base::Unretained(this);
  callbacks->on_timer = base::BindRepeating(&ServiceHandler::OnTimer, self);
  callbacks->on_host_resolved =
      base::BindRepeating(&ServiceHandler::OnHostResolved, self);
  callbacks->on_test_result =
      base::BindRepeating(&ServiceHandler::OnTestResult, self);
  callbacks->on_accepted =
      base::BindRepeating(&ServiceHandler::OnAccepted, self);
  callbacks->on_stream_pdu =
      base::BindRepeating(&ServiceHandler::OnStreamPdu, self);
  callbacks->on_datagram_pdu =
      base::BindRepeating(&ServiceHandler::OnDatagramPdu, self);
  callbacks->on_session_timer =
      base::BindRepeating(&ServiceHandler::OnSessionTimer, self);
  callbacks->on_send_done =
      base::BindRepeating(&ServiceHandler::OnSendDone, self);
  callbacks->on_receive_timeout =
      base::BindRepeating(&ServiceHandler::OnReceiveTimeout, self);
  callbacks->on_send_idle =
      base::BindRepeating(&ServiceHandler::OnSendIdle, self);
  callbacks->on_connected =
      base::BindRepeating(&ServiceHandler::OnConnected, self);
  callbacks->on_session_error =
      base::BindRepeating(&ServiceHandler::OnSessionError, self);

  service_ = service;
  facets_ = std::make_unique<ServiceFacets>(service);
  tick_interval_ = delegate_->GetTickInterval();
  tick_count_ = 0;
  // A tick without a positive period would spin the service thread.
  if (tick_interval_ > base::TimeDelta()) {
    service_->SetTimer(kTickTimerId, tick_interval_, 0, false, false);
  } else {
    LOG(ERROR) << "ServiceHandler: no tick for interval "
               << tick_interval_.InMilliseconds() << " ms";
  }
  sink_->OnInitialize(this, registry_.get());
}

void ServiceHandler::OnUninitialize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (service_)
    service_->KillTimer(kTickTimerId);
  sink_->OnUninitialize(registry_.get());
  const std::vector<HandleModule*> modules = modules_;
  for (HandleModule* module : modules) {
    if (std::find(modules_.begin(), modules_.end(), module) != modules_.end())
      module->Uninitialize();
  }
  EntryMap taken;
  taken.swap(entries_);
  for (const auto& [key, entry] : taken)
    entry->session->Close();
  taken.clear();
  facets_.reset();
  service_ = nullptr;
  // Registered again, the dispatcher serves the new service's thread.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

// ---------------------------------------------------------------------------
// Service callbacks.

void ServiceHandler::OnTimer(int32_t id, const uint64_t& data) {
  const std::vector<HandleModule*> modules = modules_;
  auto listed = [this](HandleModule* module) {
    return std::find(modules_.begin(), modules_.end(), module) !=
           modules_.end();
  };
  if (id == kTickTimerId) {
    const base::TimeDelta interval = tick_interval_;
    const int32_t tick = tick_count_;
    sink_->OnTick(interval, tick);
    for (HandleModule* module : modules) {
      if (listed(module))
        module->OnTick(interval, tick);
    }
    ++tick_count_;
    return;
  }
  for (HandleModule* module : modules) {
    if (listed(module) && IsSet(module, &ServiceCallbacks::on_timer))
      Get(module, &ServiceCallbacks::on_timer).Run(id, data);
  }
}

void ServiceHandler::OnHostResolved(int32_t request_id,
                                    const std::vector<ResolvedHost>& results,
                                    const uint64_t& user_data) {
  sink_->OnHostResolved(request_id, results, user_data);
}

void ServiceHandler::OnTestResult(int32_t task_id,
                                  const std::vector<TestResult>& results,
                                  int32_t best_index,
                                  const uint64_t& user_data,
                                  int32_t result) {
  sink_->OnTestResult(task_id, results, best_index, user_data, result);
}

void ServiceHandler::OnAccepted(const scoped_refptr<Session>& session,
                                const net::IPEndPoint* local,
                                const net::IPEndPoint* remote) {
  sink_->OnAccept(session, local, remote);
  // A connection the program closed at once needs no record.
  if (!session || !session->IsValid() || FindEntry(session))
    return;
  auto entry = std::make_unique<SessionEntry>();
  entry->connected = false;
  entry->session = session;
  const uint64_t key = session->GetKey();
  entries_[key] = std::move(entry);
  // Its record goes with the connection, whoever closes it.
  session->SetCloseCallback(base::BindOnce(&ServiceHandler::OnPhysicalClose,
                                           weak_factory_.GetWeakPtr(), key));
}

void ServiceHandler::OnConnected(int32_t result,
                                 const scoped_refptr<Session>& session) {
  if (!session)
    return;
  if (result != net::OK && result != net::ERR_IO_PENDING) {
    sink_->OnConnect(result, session);
    session->Close();
    return;
  }
  if (!FindEntry(session)) {
    auto entry = std::make_unique<SessionEntry>();
    entry->connected = true;
    entry->session = session;
    entries_[session->GetKey()] = std::move(entry);
  }
  session->SetCloseCallback(base::BindOnce(&ServiceHandler::OnPhysicalClose,
                                           weak_factory_.GetWeakPtr(),
                                           session->GetKey()));
  sink_->OnConnect(result, session);
}

void ServiceHandler::OnPhysicalClose(uint64_t session_key) {
  auto it = entries_.find(session_key);
  if (it == entries_.end())
    return;
  std::unique_ptr<SessionEntry> entry = std::move(it->second);
  entries_.erase(it);
  entry->idle_watchers.clear();
  NotifyOpen(
      entry->logical_sessions,
      [](const scoped_refptr<SessionAdapter>& logical) {
        if (IsSet(logical->module(), &ServiceCallbacks::on_session_error))
          Get(logical->module(), &ServiceCallbacks::on_session_error)
              .Run(net::ERR_SOCKET_IS_CONNECTED, logical);
      });
}

void ServiceHandler::OnSessionError(int32_t error,
                                    const scoped_refptr<Session>& session) {
  if (std::unique_ptr<SessionEntry> entry = TakeEntry(session)) {
    entry->idle_watchers.clear();
    NotifyOpen(
        entry->logical_sessions,
        [error](const scoped_refptr<SessionAdapter>& logical) {
          if (IsSet(logical->module(), &ServiceCallbacks::on_session_error)) {
            Get(logical->module(), &ServiceCallbacks::on_session_error)
                .Run(error, logical);
          }
        });
  }
  sink_->OnError(error, session);
  if (session)
    session->Close();
}

void ServiceHandler::OnReceiveTimeout(const scoped_refptr<Session>& session) {
  if (std::unique_ptr<SessionEntry> entry = TakeEntry(session)) {
    entry->idle_watchers.clear();
    NotifyOpen(
        entry->logical_sessions,
        [](const scoped_refptr<SessionAdapter>& logical) {
          if (IsSet(logical->module(), &ServiceCallbacks::on_receive_timeout)) {
            Get(logical->module(), &ServiceCallbacks::on_receive_timeout)
                .Run(logical);
          }
        });
  }
  sink_->OnError(net::ERR_CONNECTION_TIMED_OUT, session);
  if (session)
    session->Close();
}

void ServiceHandler::OnSendDone(const scoped_refptr<Session>& session,
                                int32_t pending,
                                int32_t channel) {
  bool handled = false;
  sink_->OnSendDone(session, pending, channel, &handled);
  if (handled)
    return;
  SessionEntry* entry = FindEntry(session);
  if (!entry)
    return;
  std::vector<scoped_refptr<SessionAdapter>> sessions;
  for (const auto& [key, logical] : entry->logical_sessions)
    sessions.push_back(logical);
  for (const auto& logical : sessions) {
    if (IsLive(session, logical.get()) &&
        IsSet(logical->module(), &ServiceCallbacks::on_send_done)) {
      Get(logical->module(), &ServiceCallbacks::on_send_done)
          .Run(logical, pending, channel);
    }
  }
}

void ServiceHandler::OnSendIdle(const scoped_refptr<Session>& session) {
  SessionEntry* entry = FindEntry(session);
  if (!entry)
    return;
  const std::vector<scoped_refptr<SessionAdapter>> watchers =
      entry->idle_watchers;
  for (const auto& logical : watchers) {
    if (IsLive(session, logical.get()) &&
        IsSet(logical->module(), &ServiceCallbacks::on_send_idle)) {
      Get(logical->module(), &ServiceCallbacks::on_send_idle).Run(logical);
    }
  }
}

bool ServiceHandler::IsLive(const scoped_refptr<Session>& physical,
                            SessionAdapter* logical) {
  if (logical->IsClosed())
    return false;
  SessionEntry* entry = FindEntry(physical);
  if (!entry)
    return false;
  auto it = entry->logical_sessions.find(logical->key());
  return it != entry->logical_sessions.end() && it->second.get() == logical;
}

void ServiceHandler::OnSessionTimer(const scoped_refptr<Session>& session,
                                    int32_t timer_id) {
  sink_->OnSessionTimer(session, timer_id);
}

void ServiceHandler::OnStreamPdu(const scoped_refptr<Session>& session,
                                 uint16_t command,
                                 const uint8_t* body,
                                 uint32_t* length) {
  SessionEntry* entry = FindEntry(session);
  if (!entry)
    return;
  uint16_t effective = command;
  std::unique_ptr<SessionKey> key = delegate_->CreateSessionKey(
      command, body, static_cast<int32_t>(*length), &effective);
  // A key that claims more bytes than the body has cannot be stripped.
  if (key &&
      (key->length() < 0 || static_cast<uint32_t>(key->length()) > *length)) {
    key.reset();
  }
  bool delivered = false;
  if (key) {
    auto it = entry->logical_sessions.find(key.get());
    if (it == entry->logical_sessions.end()) {
      // A close command for a conversation that does not exist is ignored.
      if (!key->IsCloseCommand(effective)) {
        HandleModule* module = delegate_->GetHandleModule(effective);
        const uint32_t key_length = static_cast<uint32_t>(key->length());
        scoped_refptr<SessionAdapter> logical =
            MakeLogicalSession(entry, std::move(key), module);
        if (module) {
          if (!entry->connected &&
              IsSet(module, &ServiceCallbacks::on_accepted)) {
            std::unique_ptr<net::IPEndPoint> local;
            std::unique_ptr<net::IPEndPoint> remote;
            session->GetLocalAddress(&local);
            session->GetRemoteAddress(&remote);
            Get(module, &ServiceCallbacks::on_accepted)
                .Run(logical, local.get(), remote.get());
          }
          if (IsSet(module, &ServiceCallbacks::on_stream_pdu)) {
            // The accepted notice may have closed the conversation.
            SessionEntry* again = FindEntry(session);
            if (again) {
              auto found = again->logical_sessions.find(logical->key());
              if (found != again->logical_sessions.end() &&
                  found->second == logical && !logical->IsClosed()) {
                uint32_t n = *length - key_length;
                Get(module, &ServiceCallbacks::on_stream_pdu)
                    .Run(logical, effective, body + key_length, &n);
                *length = n + key_length;
                delivered = true;
              }
            }
          }
        }
      }
    } else {
      scoped_refptr<SessionAdapter> logical = it->second;
      HandleModule* module = logical->module();
      if (!logical->IsClosed()) {
        if (key->IsCloseCommand(effective)) {
          // The peer closes the conversation: acknowledge and forget it.
          SendEmptyCommand(logical, logical->key()->GetCloseCommand());
          entry->logical_sessions.erase(it);
          RemoveIdleWatcher(entry, logical.get());
          if (IsSet(module, &ServiceCallbacks::on_session_error)) {
            Get(module, &ServiceCallbacks::on_session_error)
                .Run(net::ERR_CONNECTION_CLOSED, logical);
          }
        } else if (IsSet(module, &ServiceCallbacks::on_stream_pdu)) {
          const uint32_t key_length =
              static_cast<uint32_t>(logical->key()->length());
          uint32_t n = *length - key_length;
          Get(module, &ServiceCallbacks::on_stream_pdu)
              .Run(logical, effective, body + key_length, &n);
          *length = n + key_length;
          delivered = true;
        }
      } else if (key->IsCloseCommand(effective)) {
        // The peer's acknowledgement of our close.
        entry->closing_count = std::max(0, entry->closing_count - 1);
        entry->logical_sessions.erase(it);
        delivered = true;
        if (entry->logical_sessions.empty()) {
          std::unique_ptr<SessionEntry> taken = TakeEntry(session);
          taken->session->Close();
        }
      }
    }
  }
  if (!delivered)
    session->NeedMoreData(session->IsFramed() ? 8 : 1, 0);
}

void ServiceHandler::OnDatagramPdu(const scoped_refptr<Session>& session,
                                   uint16_t command,
                                   const uint8_t* body,
                                   uint32_t length,
                                   const net::IPEndPoint& sender) {
  SessionEntry* entry = FindEntry(session);
  if (!entry)
    return;
  uint16_t effective = command;
  std::unique_ptr<SessionKey> key = delegate_->CreateSessionKey(
      command, body, static_cast<int32_t>(length), &effective);
  if (key &&
      (key->length() < 0 || static_cast<uint32_t>(key->length()) > length)) {
    key.reset();
  }
  scoped_refptr<SessionAdapter> target;
  bool delivered = false;
  if (key) {
    auto it = entry->logical_sessions.find(key.get());
    if (it == entry->logical_sessions.end()) {
      if (!key->IsCloseCommand(effective)) {
        HandleModule* module = delegate_->GetHandleModule(effective);
        target = MakeLogicalSession(entry, std::move(key), module);
      }
    } else {
      scoped_refptr<SessionAdapter> logical = it->second;
      if (!logical->IsClosed()) {
        if (key->IsCloseCommand(effective)) {
          SendEmptyCommand(logical, logical->key()->GetCloseCommand());
          entry->logical_sessions.erase(it);
          RemoveIdleWatcher(entry, logical.get());
          if (IsSet(logical->module(), &ServiceCallbacks::on_session_error)) {
            Get(logical->module(), &ServiceCallbacks::on_session_error)
                .Run(net::ERR_CONNECTION_CLOSED, logical);
          }
        } else {
          target = logical;
        }
      } else if (key->IsCloseCommand(effective)) {
        // On a datagram session the connection stays for other peers.
        entry->closing_count = std::max(0, entry->closing_count - 1);
        entry->logical_sessions.erase(it);
        delivered = true;
      }
    }
  }
  if (target && IsSet(target->module(), &ServiceCallbacks::on_datagram_pdu)) {
    const uint32_t key_length = static_cast<uint32_t>(target->key()->length());
    Get(target->module(), &ServiceCallbacks::on_datagram_pdu)
        .Run(target, effective, body + key_length, length - key_length, sender);
    delivered = true;
  }
  if (!delivered)
    session->NeedMoreData(1, 1);
}

}  // namespace aio
