/*
 * Sets up and tears down a service on its own thread and manages the sessions in its table. Init
 * joins the drives and observers and then tells the handler, while the destructor tells the
 * handler first, closes the sessions and leaves what Init joined. CreateSession derives an id from
 * a free slot, has the socket made and enters the session in the table; CloseSession undoes this
 * and frees the per-session state. Because a callback may close the session it is running for,
 * sockets and reassemblers dropped while processing_depth_ is above zero are parked until the
 * outermost processing ends.
 */
#include "core/aio/service_impl.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/aio_callback.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/session.h"
#include "core/aio/status/network_status_manager.h"
#include "net/net_errors.h"

namespace aio {

// Scopes may nest, since a callback can start further processing. With two open, the inner exit
// takes the depth from 2 to 1 and frees nothing; the outer exit reaches 0 and clears both retired
// lists.
ServiceImpl::ProcessingScope::ProcessingScope(ServiceImpl* service)
    : service_(service) {
  ++service_->processing_depth_;
}

ServiceImpl::ProcessingScope::~ProcessingScope() {
  if (--service_->processing_depth_ == 0) {
    service_->retired_sockets_.clear();
    service_->retired_reassemblers_.clear();
  }
}

// A clock that is passed in wins, then the one of the shared state, and the default serves when
// there is neither.
ServiceImpl::ServiceImpl(IoESharedData* shared_data,
                         Handler* handler,
                         uint8_t service_id,
                         uint32_t max_sessions,
                         ServiceClock* clock)
    : shared_data_(shared_data),
      clock_(clock         ? clock
             : shared_data ? shared_data->service_clock()
                           : ServiceClock::GetDefault()),
      service_id_(service_id),
      handler_(handler),
      table_(max_sessions),
      weak_factory_(this) {
  // Made on the registering thread; Init binds the service thread.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

// The handler is told first, while the sessions, timers and drives are still in place for it to
// use.
ServiceImpl::~ServiceImpl() {
  if (handler_)
    handler_->OnUninitialize();

  // References are collected before the first Close, because closing a session changes the table
  // that is being walked and may drop its last other reference.
  std::vector<scoped_refptr<Session>> sessions;
  for (uint32_t index : table_.InUseIndices())
    sessions.push_back(table_.Get(index));
  for (const scoped_refptr<Session>& session : sessions)
    session->Close();
  DCHECK_EQ(factory_references_, 0);

  pending_resolutions_.clear();
  test_requests_.clear();
  connect_tests_.clear();

  if (hi_res_timer_ && base::HiResTimer::GetInstance())
    base::HiResTimer::GetInstance()->RemoveObserver(this);

  // task_runner_ is set only by Init, so it tells whether there are drives and observers to leave.
  // The network manager has its own flag, as Init may have found none to observe.
  if (task_runner_) {
    shared_data_->RemoveProxyObserver(this);
    if (observing_network_) {
      if (NetWorkStatusManager* status =
              shared_data_->GetNetworkStatusManager()) {
        status->RemoveObserver(this);
      }
    }
    for (int i = 0; i < kDriveCount; ++i) {
      if (IoEDrive* drive = shared_data_->GetDrive(i))
        drive->UnregClient(service_id_);
    }
  }
  // Events still on their way to this thread are dropped from here on.
  weak_factory_.InvalidateWeakPtrs();
  timers_.clear();
  retired_sockets_.clear();
  retired_reassemblers_.clear();
}

// Must run on the service thread: the first sequence check binds the checker that the constructor
// detached, and the current thread's runner becomes the one for drive events. The callbacks hold a
// weak pointer, so an event that arrives after destruction does not reach a dead service.
void ServiceImpl::Init() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::WeakPtr<ServiceImpl> weak = weak_factory_.GetWeakPtr();
  IoEDriveClient record;
  record.client_id = service_id_;
  record.OnError = base::BindRepeating(&ServiceImpl::OnError, weak);
  record.OnAccept = base::BindRepeating(&ServiceImpl::OnAccept, weak);
  record.OnConnect = base::BindRepeating(&ServiceImpl::OnConnect, weak);
  record.OnRecvFromStreamChannel =
      base::BindRepeating(&ServiceImpl::OnRecvFromStreamChannel, weak);
  record.OnRecvFromDatagramChannel =
      base::BindRepeating(&ServiceImpl::OnRecvFromDatagramChannel, weak);
  record.OnSendFromStreamChannel =
      base::BindRepeating(&ServiceImpl::OnSendFromStreamChannel, weak);
  record.OnSendFromDatagramChannel =
      base::BindRepeating(&ServiceImpl::OnSendFromDatagramChannel, weak);

  scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadTaskRunnerHandle::Get();
  drive_events_ = base::MakeRefCounted<AioCallback>(record, runner);
  for (int i = 0; i < kDriveCount; ++i) {
    if (IoEDrive* drive = shared_data_->GetDrive(i))
      drive->RegClient(drive_events_->MakeClient());
  }

  shared_data_->AddProxyObserver(this);
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager()) {
    status->AddObserver(this);
    observing_network_ = true;
  }
  // Stored before OnInitialize, so the handler already gets a runner from GetTaskRunner there.
  task_runner_ = std::move(runner);

  if (handler_)
    handler_->OnInitialize(this, &callbacks_);
}

uint8_t ServiceImpl::service_id() const {
  return service_id_;
}

IoESharedData* ServiceImpl::shared_data() const {
  return shared_data_;
}

bool ServiceImpl::IsProxyConfigured() const {
  return shared_data_->IsProxyConfigured();
}

uint8_t ServiceImpl::GetServiceId() {
  return service_id_;
}

scoped_refptr<base::SingleThreadTaskRunner> ServiceImpl::GetTaskRunner() {
  return task_runner_;
}

ServiceImpl* ServiceImpl::GetServiceImpl() {
  return this;
}

// The key holds the session id in its low 32 bits and the serial in its high 32 bits. Key
// 0x0000000703210005 asks for id 0x03210005 with serial 7.
scoped_refptr<Session> ServiceImpl::FindSession(uint64_t key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return LookupSession(static_cast<uint32_t>(key),
                       static_cast<uint32_t>(key >> 32));
}

void ServiceImpl::CloseSessionById(uint64_t key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (scoped_refptr<Session> session = FindSession(key))
    session->Close();
}

int ServiceImpl::GetSessionCount() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return static_cast<int>(table_.Count());
}

// Packs the slot into bits 0 to 15, the socket type from bit 16, the drive from bit 20 and the
// service from bit 24. Slot 5, type 1, drive 2 and service 3 give 0x03210005. The slot is only
// peeked at, not reserved: until a session is inserted, another call yields the same slot.
uint32_t ServiceImpl::CreateSessionId(int drive_index, int socket_type) {
  const int64_t index = table_.PeekFreeIndex();
  if (index < 0)
    return kNoSessionId;
  return static_cast<uint32_t>(index) |
         (static_cast<uint32_t>(socket_type) << 16) |
         (static_cast<uint32_t>(drive_index) << 20) |
         (static_cast<uint32_t>(service_id_) << 24);
}

scoped_refptr<Session> ServiceImpl::CreateSession(int drive_index,
                                                  bool framed,
                                                  int socket_type,
                                                  int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Each refusal says why: a caller only sees that it got no session.
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager()) {
    if (status->IsOffline()) {
      LOG(WARNING) << "aio: no session: the network is offline";
      return nullptr;
    }
  }
  IoEDrive* drive = shared_data_->GetDrive(drive_index);
  if (!drive) {
    LOG(WARNING) << "aio: no session: no drive " << drive_index;
    return nullptr;
  }
  const uint32_t id = CreateSessionId(drive_index, socket_type);
  if (id == kNoSessionId) {
    LOG(WARNING) << "aio: no session: every session id is in use";
    return nullptr;
  }
  scoped_refptr<Session> session =
      CreateSessionObject(drive, framed, socket_type, id, flags);
  // The slot is taken only here, so a socket that could not be made leaves nothing to undo in the
  // table.
  if (session)
    table_.Insert(id & 0xFFFF, session);
  else
    LOG(WARNING) << "aio: no session: drive " << drive_index
                 << " made no socket of type " << socket_type;
  return session;
}

scoped_refptr<Session> ServiceImpl::CreateSessionObject(IoEDrive* drive,
                                                        bool framed,
                                                        int socket_type,
                                                        uint32_t id,
                                                        int flags) {
  IoESocket* socket = nullptr;
  const int own_index = drive->GetDriveIndex();
  IoEDrive* proxy = shared_data_->GetDrive(kDriveProxy);
  // Only sockets of the native and select drives are sent through the proxy, and only if one is
  // configured, the proxy drive exists and the flags do not opt out. In the other cases the drive
  // makes the socket itself.
  if ((own_index == kDriveNative || own_index == kDriveSelect) &&
      IsProxyConfigured() && !(flags & kSocketWithoutProxy) && proxy) {
    socket = proxy->CreateProxiedSocket(drive, socket_type);
  } else {
    socket = drive->CreateSocket(socket_type);
    if (socket)
      socket->SetFlags(static_cast<int16_t>(flags));
  }
  if (!socket)
    return nullptr;
  return base::MakeRefCounted<Session>(this, id, socket, framed);
}

// Slots are reused, so the slot alone does not identify a session. The serial keeps a late event
// or an old key from reaching the session that now occupies the slot.
scoped_refptr<Session> ServiceImpl::LookupSession(uint32_t id,
                                                  uint32_t serial) {
  Session* session = table_.Get(id & 0xFFFF);
  if (!session || !session->IsValid() || session->serial() != serial)
    return nullptr;
  return session;
}

// A session that is idle or still connecting does not count as usable, even though it may hold a
// socket.
bool ServiceImpl::IsSessionUsable(Session* session) {
  return session && session->IsValid() &&
         (session->GetState() == kSessionConnected ||
          session->GetState() == kSessionListening);
}

void ServiceImpl::CloseSession(scoped_refptr<Session> session) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session)
    return;
  const uint32_t index = session->id() & 0xFFFF;
  // Makes a second close harmless, and keeps an old session from removing a newer one that has
  // taken over its slot.
  if (table_.Get(index) != session.get())
    return;
  DropBandwidthRecords(session.get());
  DropReassembler(session->id());
  inflating_.erase(session->id());
  ReleaseSocket(session.get());
  // The by-value parameter keeps the session alive even if the table held the last other
  // reference.
  table_.Remove(index);
}

void ServiceImpl::ReleaseSocket(Session* session) {
  if (!session->IsValid())
    return;
  IoESocket* socket = session->socket();
  if (StreamQueue* stream = socket->GetStreamChannel()) {
    if (processing_depth_ > 0) {
      // The running callback may still read its body out of the store,
      // which goes with the retired socket once the processing returned.
      stream->Clear();
      stream->set_needed(0);
    } else {
      stream->Reset();
    }
  }
  if (DatagramSendQueue* datagram = socket->GetDatagramChannel())
    datagram->Clear();
  socket->UnregisterAll(static_cast<int>(session->id()));
  // The argument depends on the state, so Close has to come before the state is set to idle.
  socket->Close(session->GetState() != kSessionConnected);
  session->set_state(kSessionIdle);
  std::unique_ptr<IoESocket> taken = session->TakeSocket();
  // A callback that closed its own session may still read the bytes it was
  // given, which live in the socket's receive store.
  if (processing_depth_ > 0)
    retired_sockets_.push_back(std::move(taken));
}

// Made on first use, so a session that has nothing to reassemble costs no entry.
PduReassembler* ServiceImpl::ReassemblerFor(uint32_t session_id) {
  std::unique_ptr<PduReassembler>& slot = reassemblers_[session_id];
  if (!slot) {
    slot = std::make_unique<PduReassembler>();
    SetUpInflation(slot.get());
  }
  return slot.get();
}

void ServiceImpl::DropReassembler(uint32_t session_id) {
  auto it = reassemblers_.find(session_id);
  if (it == reassemblers_.end())
    return;
  // Its last delivered body may still be read by the running callback.
  if (processing_depth_ > 0)
    retired_reassemblers_.push_back(std::move(it->second));
  reassemblers_.erase(it);
}

size_t ServiceImpl::reassembly_retained_bytes() const {
  size_t bytes = 0;
  for (const auto& entry : reassemblers_)
    bytes += entry.second->retained_bytes();
  return bytes;
}

size_t ServiceImpl::split_package_count() const {
  size_t count = 0;
  for (const auto& entry : reassemblers_) {
    if (entry.second->has_split_package())
      ++count;
  }
  return count;
}

// A session still connecting learns of the change as its connect result, the others as a session
// error. Each slot is looked up again on its turn, and the local reference keeps the session alive
// while its callback may close it.
void ServiceImpl::ReportNetworkChange() {
  for (uint32_t index : table_.InUseIndices()) {
    scoped_refptr<Session> session = table_.Get(index);
    if (!session)
      continue;  // An earlier callback closed it.
    if (session->GetState() == kSessionConnecting) {
      if (callbacks_.on_connected)
        callbacks_.on_connected.Run(net::ERR_NETWORK_CHANGED, session);
    } else if (callbacks_.on_session_error) {
      callbacks_.on_session_error.Run(net::ERR_NETWORK_CHANGED, session);
    }
  }
}

void ServiceImpl::OnProxyOptionsChanged() {
  ReportNetworkChange();
}

void ServiceImpl::OnNetworkChanged(
    net::NetworkChangeNotifier::ConnectionType /*type*/) {
  NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager();
  // Only going offline is reported; a change between two working networks leaves the sessions
  // alone.
  if (status && status->IsOffline())
    ReportNetworkChange();
}

void ServiceImpl::OnHiResTimer() {}

void ServiceImpl::EnableHiResTimer(bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Repeated calls with the same value stop here, so the service is added as an observer once and
  // removed once.
  if (enable == hi_res_timer_)
    return;
  hi_res_timer_ = enable;
  base::HiResTimer* timer = base::HiResTimer::GetInstance();
  if (!timer)
    return;
  if (enable)
    timer->AddObserver(this);
  else
    timer->RemoveObserver(this);
}

// Bandwidth control is in service_impl_bandwidth.cc, the test requests
// in service_impl_test_requests.cc.

}  // namespace aio
