/*
 * Runs both ends of the keep-alive login on top of sessions and their wrappers. On the client end
 * a connection is registered with its state machine, a successful connect forks a session and
 * sends the login, and the tick repeats it until an answer changes the wrapper's state or the
 * retry time. On the server end the first message of an accepted session moves its wrapper into
 * the peer table, after which logins are validated and answered. Both ends receive through one
 * message handler, and the wrapper looked up from the session tells which role and login state
 * apply.
 */
#include "meeting/common/keepalive_server_connection_handle_module.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/logging_time.h"
#include "meeting/common/error_codes.h"
#include "meeting/common/keepalive_login_protocol.h"

namespace common {
namespace {

// Sends `body` behind 8 bytes of header room as `command` with flags 0.
int SendMessage(const scoped_refptr<aio::Session>& session,
                uint16_t command,
                const std::vector<uint8_t>& body) {
  // Yields -1 when there is no session or the stream throws while the body is written; otherwise
  // the result of Send() is passed on.
  if (!session)
    return -1;
  // Sized to the message: an answer may wait in the send queue for a while.
  aio::IoEPacketBuffer* buffer =
      aio::CreatePacketBuffer(static_cast<uint32_t>(8 + body.size()));
  int result = -1;
  try {
    base::ByteStream* stream = buffer->GetStream();
    // The body starts at offset 8, so the capacity of 8 plus the body size is used up exactly: a
    // 4-byte login answer makes a 12-byte buffer.
    stream->Skip(8);
    stream->WriteBytes(body.data(), body.size());
    result = session->Send(command, buffer, 0);
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exceptions by pointer, so whoever catches one has to delete it.
    delete e;
  }
  buffer->Release();
  return result;
}

// The flag tells a session without a remote address from one whose text is empty; callers make no
// listener report when it is false.
std::string RemoteAddressText(const scoped_refptr<aio::Session>& session,
                              bool* has_address) {
  std::unique_ptr<net::IPEndPoint> remote;
  session->GetRemoteAddress(&remote);
  *has_address = remote != nullptr;
  return remote ? remote->ToString() : std::string();
}

}  // namespace

KeepaliveServerConnectionHandleModule::KeepaliveServerConnectionHandleModule(
    KeepaliveLoginValidator* validator,
    KeepalivePeerListener* listener)
    : validator_(validator), listener_(listener), connections_(8), peers_(8) {
  connections_.max_load_factor(1.0f);
  peers_.max_load_factor(1.0f);
  // Unretained() keeps no hold on the module, so it must outlive every run of these callbacks.
  callbacks_.on_stream_pdu = base::BindRepeating(
      &KeepaliveServerConnectionHandleModule::OnStreamMessage,
      base::Unretained(this));
  callbacks_.on_send_idle =
      base::BindRepeating(&KeepaliveServerConnectionHandleModule::SendKeepAlive,
                          base::Unretained(this));
}

KeepaliveServerConnectionHandleModule::
    ~KeepaliveServerConnectionHandleModule() {
  observers_.Clear();
  peers_.clear();
  connections_.clear();
}

// Claims commands 0 to 63. Those from 4 up have no handler: HandleCommand() does nothing with them
// except ask the session for more data.
bool KeepaliveServerConnectionHandleModule::HandlesCommand(uint16_t command) {
  return command < kKeepaliveCommandLimit;
}

std::unique_ptr<aio::SessionKey>
KeepaliveServerConnectionHandleModule::CreateSessionKey(uint16_t command,
                                                        const uint8_t*,
                                                        int32_t,
                                                        uint16_t* command_out) {
  if (command_out)
    *command_out = command;
  return std::make_unique<aio::ZeroSessionKey<0>>();
}

void KeepaliveServerConnectionHandleModule::AddObserver(
    MasterServerConnectStateChangedObserver* observer) {
  if (!observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void KeepaliveServerConnectionHandleModule::RemoveObserver(
    MasterServerConnectStateChangedObserver* observer) {
  observers_.RemoveObserver(observer);
}

base::TimeTicks KeepaliveServerConnectionHandleModule::Now() const {
  return clock_ ? clock_->NowTicks() : base::TimeTicks::Now();
}

// The entry owns the returned wrapper. The pointer dies when the connection is unregistered or
// registered again.
AioSessionWrapper* KeepaliveServerConnectionHandleModule::LoginWrapperOf(
    AioMasterSlaveConnection* connection) const {
  auto it = connections_.find(connection);
  return it == connections_.end() ? nullptr : it->second->wrapper.get();
}

void KeepaliveServerConnectionHandleModule::SetStateMachine(
    AioMasterSlaveConnection* connection,
    SessionStateMachine* state_machine) {
  // A null state machine unregisters the connection and destroys its entry together with the
  // wrapper.
  if (!state_machine) {
    connections_.erase(connection);
    return;
  }
  // Registering again replaces the earlier entry, so the connection starts inactive, without a
  // session and with no login due.
  auto entry = std::make_unique<ServerLoginEntry>();
  entry->state_machine = state_machine;
  entry->wrapper = CreateSessionWrapper(nullptr);
  // These three values are copied once and go into each login of this entry. The requested server
  // type becomes the wrapper's peer id.
  entry->wrapper->peer_id = connection->options().server_type;
  entry->wrapper->local_id = connection->connector()->wrapper()->local_id;
  entry->wrapper->index = connection->options().login_param;
  connections_[connection] = std::move(entry);
}

void KeepaliveServerConnectionHandleModule::OnConnect(
    AioMasterSlaveConnection* connection,
    int32_t result) {
  // A failed connect is only reported and leaves the entry as it was. A successful one is not
  // reported here; observers hear result 0 once the login is accepted.
  if (result != 0) {
    for (auto& observer : observers_)
      observer.OnMasterServerConnectStateChanged(connection, result);
    return;
  }
  auto it = connections_.find(connection);
  if (it == connections_.end())
    return;
  // An active entry whose session is gone (closed on an error or a move)
  // takes the new connect.
  if (it->second->active && it->second->wrapper->session())
    return;
  ServerLoginEntry* entry = it->second.get();
  entry->active = true;
  if (!session_forker_)
    return;
  SessionRef session = session_forker_->Fork(
      this, std::make_unique<AioForkPolicy>(connection->options(), true),
      std::make_unique<aio::ZeroSessionKey<0>>());
  // The session must be in the wrapper before SendLoginRequest(), which reads it from there and
  // then moves the state on to login sent.
  entry->wrapper->SetSession(session);
  entry->wrapper->state = kWrapperSessionObtained;
  entry->wrapper->BindSession();
  // Without a session no login can be sent; the entry waits for the
  // connection's error and the next connect.
  if (session)
    SendLoginRequest(entry);
}

void KeepaliveServerConnectionHandleModule::OnError(
    AioMasterSlaveConnection* connection,
    int32_t error) {
  // The active flag makes the report happen once: a second error without a connect in between ends
  // here.
  auto it = connections_.find(connection);
  if (it == connections_.end() || !it->second->active)
    return;
  it->second->active = false;
  // No clock reading gets to Max(), so DoTick() cannot send a login for this entry until a later
  // step sets a new time.
  it->second->next_login_time = base::TimeTicks::Max();
  it->second->wrapper->Close();
  // Observers are told last and find the entry already inactive. The iterator is not used after
  // this point, so an observer may unregister the connection.
  for (auto& observer : observers_)
    observer.OnMasterServerDisconnected(connection, error);
}

int32_t KeepaliveServerConnectionHandleModule::SendLoginRequest(
    ServerLoginEntry* entry) {
  // State and resend time are set before sending and do not depend on its result. A login that
  // could not be sent is therefore tried again by DoTick() after the resend wait, 5 seconds by
  // default.
  entry->wrapper->state = kWrapperLoginSent;
  entry->next_login_time = Now() + timings_.resend;
  KeepaliveLoginRequest request;
  request.peer_id = entry->wrapper->peer_id;
  request.local_id = entry->wrapper->local_id;
  request.index = entry->wrapper->index;
  request.login_text = login_text_;
  return SendMessage(entry->wrapper->session(), kLoginRequestCommand,
                     EncodeKeepaliveLoginRequest(request));
}

void KeepaliveServerConnectionHandleModule::DoInitialize(
    aio::IoEService*,
    aio::SessionForker* forker) {
  session_forker_ = forker;
}

void KeepaliveServerConnectionHandleModule::DoUninitialize() {
  // Client entries stay registered but inactive, so a later connect can use them again.
  for (auto& item : connections_) {
    item.second->wrapper->Close();
    item.second->active = false;
  }
  // The peers are moved to a local table and the member is rebuilt before any wrapper is
  // destroyed. Code that reaches peers_ during that destruction finds a valid, empty table instead
  // of one being cleared.
  WrapperTable closing = std::move(peers_);
  peers_ = WrapperTable(8);
  peers_.max_load_factor(1.0f);
  closing.clear();
}

void KeepaliveServerConnectionHandleModule::DoTick(const base::TimeDelta&,
                                                   int32_t) {
  const base::TimeTicks now = Now();
  // One check serves both resends and retries, because a wait answer leaves the state at login
  // sent and only moves the time. With the default waits, a login sent at 0 s is due at 5 s; a
  // -2005 answer at 1 s makes it due at 3 s, and it goes out on the first tick from then on.
  for (auto& item : connections_) {
    ServerLoginEntry* entry = item.second.get();
    if (entry->wrapper->state == kWrapperLoginSent &&
        now >= entry->next_login_time) {
      SendLoginRequest(entry);
    }
  }
}

void KeepaliveServerConnectionHandleModule::OnUnmanagedSessionError(
    int32_t,
    const SessionRef& session) {
  if (!session)
    return;
  AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
  if (!wrapper)
    return;
  // The address is read while the session is still open. A peer whose login was not accepted is
  // reported with the id -1 that OnStreamMessage() gave it.
  if (listener_) {
    bool has_address = false;
    const std::string address = RemoteAddressText(session, &has_address);
    if (has_address)
      listener_->OnPeerDisconnected(wrapper->peer_id, address);
  }
  // The key is taken before closing, and the erase comes last because it destroys the wrapper when
  // peers_ owns it.
  const uint64_t key = session->GetKey();
  wrapper->Close();
  peers_.erase(key);
}

void KeepaliveServerConnectionHandleModule::OnStreamMessage(
    const SessionRef& session,
    uint16_t command,
    const uint8_t* bytes,
    uint32_t* length) {
  if (!session)
    return;
  const uint32_t size = length ? *length : 0;
  AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
  // The first message of an accepted session takes its wrapper over from the base into peers_,
  // where SendToPeer() and OnUnmanagedSessionError() look for it. The new state keeps this from
  // happening twice, and the id stays -1 until a login is accepted. Sessions forked by the client
  // end are not in the accepted state and skip this.
  if (wrapper && wrapper->state == kWrapperAccepted) {
    std::unique_ptr<AioSessionWrapper> taken = TakeAccepted(session->GetKey());
    if (taken) {
      taken->state = kWrapperSessionObtained;
      taken->peer_id = -1;
      peers_[session->GetKey()] = std::move(taken);
    }
  }
  // A peer can repeat a malformed message as fast as it likes: its
  // warnings are written at the session's bounded rate.
  uint64_t held_back = 0;
  try {
    HandleCommand(session, command, bytes, size);
  } catch (base::ByteStream::Exception* e) {
    if (session->input_warnings()->Allow("tryCatch", &held_back)) {
      LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY,
                   "tryCatch")
          << "Command=" << command << " Info:" << e->ToString()
          << aio::InputWarnings::HeldBackNote(held_back);
    }
    delete e;
    // The exception skipped the same call at the end of HandleCommand(). Without it here the
    // session would not be asked for its next message after a malformed one.
    session->NeedMoreData(8, 0);
  } catch (...) {
    if (session->input_warnings()->Allow("tryCatch", &held_back)) {
      LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY,
                   "tryCatch")
          << "Command=" << command
          << aio::InputWarnings::HeldBackNote(held_back);
    }
    // Exceptions of other types, such as one from a listener or validator, also leave the session
    // reading.
    session->NeedMoreData(8, 0);
  }
}

int32_t KeepaliveServerConnectionHandleModule::HandleCommand(
    const SessionRef& session,
    uint16_t command,
    const uint8_t* bytes,
    uint32_t length) {
  if (command == kLoginRequestCommand) {
    const int32_t result = HandleLoginRequest(session, bytes, length);
    // A nonzero result returns before NeedMoreData(), so reading is not resumed. This happens for
    // login answers that end the attempt; HandleLoginRequest() returns 0 even when it refuses a
    // client.
    if (result != 0)
      return result;
  } else if (command == kLoginAnswerCommand) {
    const int32_t result = HandleLoginAnswer(session, bytes, length);
    if (result != 0)
      return result;
  } else if (command == kKeepaliveDataCommand) {
    AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
    // Data that arrives before the login is complete is dropped, but the session goes on reading.
    // On the client end the id passed on is the server type given at registration.
    if (wrapper && wrapper->state == kWrapperLoggedIn && listener_) {
      listener_->OnPeerData(wrapper->peer_id, bytes,
                            static_cast<int32_t>(length));
    }
  }
  session->NeedMoreData(8, 0);
  return 0;
}

int32_t KeepaliveServerConnectionHandleModule::HandleLoginRequest(
    const SessionRef& session,
    const uint8_t* bytes,
    uint32_t length) {
  uint64_t held_back = 0;
  if (session->input_warnings()->Allow("HandleLoginRequest", &held_back))
    LOG(INFO) << "HandleLoginRequest."
              << aio::InputWarnings::HeldBackNote(held_back);
  AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
  // A repeated login on a logged-in session gets no answer and does not reach the listener again.
  if (wrapper && wrapper->state == kWrapperLoggedIn)
    return 0;
  const KeepaliveLoginRequest request =
      ParseKeepaliveLoginRequest(bytes, length);
  // The client check comes first: a client that is not accepted gets -2005 even if the server it
  // asks for is not the main one, and IsMainServer() is not called. A refusal leaves the session
  // open, so the client can repeat its login on it.
  int32_t answer = kLoginAccepted;
  if (!validator_ || !validator_->AcceptsClient(request.local_id))
    answer = kLoginWait;
  else if (!validator_->IsMainServer(request.peer_id))
    answer = kLoginNoMainServer;
  if (answer != kLoginAccepted) {
    SendMessage(session, kLoginAnswerCommand,
                EncodeKeepaliveLoginAnswer(answer));
    if (session->input_warnings()->Allow("HandleLoginRequest answer",
                                         &held_back)) {
      LOG(INFO) << "HandleLoginRequest " << GetErrorName(answer)
                << aio::InputWarnings::HeldBackNote(held_back);
    }
    return 0;
  }
  if (wrapper) {
    wrapper->state = kWrapperLoggedIn;
    // The sides swap here: the client's own id becomes the peer id on the server, and SendToPeer()
    // and the listener's data reports use it.
    wrapper->peer_id = request.local_id;
  }
  if (listener_) {
    bool has_address = false;
    const std::string address = RemoteAddressText(session, &has_address);
    if (has_address)
      listener_->OnPeerLoggedIn(request.local_id, address, request.login_text);
  }
  SendMessage(session, kLoginAnswerCommand,
              EncodeKeepaliveLoginAnswer(kLoginAccepted));
  return 0;
}

int32_t KeepaliveServerConnectionHandleModule::HandleLoginAnswer(
    const SessionRef& session,
    const uint8_t* bytes,
    uint32_t length) {
  const int32_t result = ParseKeepaliveLoginAnswer(bytes, length);
  AioSessionWrapper* wrapper = AioSessionWrapper::WrapperOf(session);
  AioMasterSlaveConnection* connection = nullptr;
  ServerLoginEntry* entry = nullptr;
  // The entry is found by comparing wrapper pointers. An answer on a session that belongs to no
  // registered connection, such as one from a peer, is ignored.
  for (auto& item : connections_) {
    if (wrapper && item.second->wrapper.get() == wrapper) {
      connection = item.first;
      entry = item.second.get();
      break;
    }
  }
  if (!entry)
    return 0;
  // Any answer cancels the pending resend; the two wait answers below then set a new time.
  entry->next_login_time = base::TimeTicks::Max();
  SessionStateMachine* machine = entry->state_machine;
  switch (result) {
    case kLoginWait:
      entry->next_login_time = Now() + timings_.wait_retry;
      return 0;
    case kLoginClusterDataServer:
      entry->next_login_time = Now() + timings_.cluster_retry;
      return 0;
    case kLoginNoMainServer:
      if (machine)
        machine->SelectAnotherServer();
      // The connection closed its session without an error report; the
      // module's session went with it, so the next connect logs in afresh.
      entry->active = false;
      entry->wrapper->Close();
      return -1;
    case kLoginAccepted:
      // The state changes before the calls below, so the state machine and observers already see a
      // logged-in wrapper. It also takes the entry out of DoTick()'s check.
      entry->wrapper->state = kWrapperLoggedIn;
      if (machine)
        machine->SetLoggedIn();
      for (auto& observer : observers_)
        observer.OnMasterServerConnectStateChanged(connection, 0);
      return 0;
    default:
      // An unknown result is final: the state machine is stopped, and with the time at Max() no
      // further login is sent.
      if (machine)
        machine->Stop();
      return -1;
  }
}

void KeepaliveServerConnectionHandleModule::SendKeepAlive(
    const SessionRef& session) {
  // A session without a wrapper gets no keep-alive. The message has an empty body, so its buffer
  // is just the 8 bytes of header room.
  if (!session || !AioSessionWrapper::WrapperOf(session))
    return;
  SendMessage(session, kKeepaliveCommand, std::vector<uint8_t>());
}

void KeepaliveServerConnectionHandleModule::SendToPeer(
    int32_t peer_id,
    aio::IoEPacketBuffer* buffer) {
  if (!buffer)
    return;
  // Several sessions can carry the same id, so the search does not stop at the first match and the
  // same buffer goes to each. It is sent as the caller built it and is not released here.
  for (auto& item : peers_) {
    AioSessionWrapper* wrapper = item.second.get();
    if (wrapper->peer_id == peer_id && wrapper->session() &&
        wrapper->state == kWrapperLoggedIn) {
      wrapper->session()->Send(kKeepaliveDataCommand, buffer, 0);
    }
  }
}

}  // namespace common
