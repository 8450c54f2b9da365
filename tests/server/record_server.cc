/*
 * Carries framed TCP messages between accepted sessions and a download server: OnStreamPdu passes
 * request bodies in through OnReceive, and the answers come back through SendPackage. Test threads
 * reach the sessions, scripts and listener by posting to the service thread with RunOnService, so
 * those members need no lock. The silent flag and the counters are used from both sides and are
 * guarded by lock_. The posted operations do nothing until OnInitialize has set runner_.
 */
#include "tests/server/record_server.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/engine_options.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "net/ip_endpoint.h"

namespace testserver {
namespace {

constexpr uint8_t kRecordServiceId = 21;
constexpr int32_t kPumpTimer = 1;
constexpr base::TimeDelta kPumpPeriod = base::TimeDelta::FromMilliseconds(2);
// Serves both as the amount asked for with NeedMoreData and as the blank space put in front of an
// outgoing body.
constexpr uint32_t kHeaderBytes = aio::kPduHeaderSize;

aio::EngineOptions RecordServerOptions() {
  aio::EngineOptions options;
  options.iocp_drive = 1;
  options.wsa_event_drive = 0;
  return options;
}

// One string names a connection in sessions_, in scripts_ and in the download server; a session
// with key 7 is channel "7" in all three.
std::string ChannelOf(const scoped_refptr<aio::Session>& session) {
  return std::to_string(session->GetKey());
}

}  // namespace

// If the engine does not initialize, registered_ stays false and the destructor skips the
// deregistration.
RecordServer::RecordServer(const std::string& root) : root_(root) {
  if (engine_.Initialize(RecordServerOptions()))
    registered_ = engine_.RegisterHandler(this, kRecordServiceId, true, 64);
}

RecordServer::~RecordServer() {
  if (registered_)
    engine_.DeRegisterHandler(kRecordServiceId);
  engine_.Uninitialize();
}

// Must not be called on the service thread: the wait would block the very thread that has to run
// the task.
void RecordServer::RunOnService(std::function<void()> fn) {
  if (!runner_)
    return;
  // The task holds bare pointers to fn and done on this stack frame. The wait keeps both alive
  // until the task has run, which also lets callers capture their locals by reference.
  base::WaitableEvent done;
  runner_->PostTask(FROM_HERE,
                    base::BindOnce(
                        [](std::function<void()>* f, base::WaitableEvent* d) {
                          (*f)();
                          // Signal comes last, since the waiting caller may return at once and
                          // take f and d with it.
                          d->Signal();
                        },
                        &fn, &done));
  done.Wait();
}

uint16_t RecordServer::Listen() {
  uint16_t port = 0;
  RunOnService([&] {
    // A second call replaces the listener; accepted sessions are held in sessions_ and stay open.
    aio::Session::CloseAndRelease(&listener_);
    listener_ = service_->GetServiceImpl()->CreateSession(
        aio::kDriveNative, true, aio::kSocketTcp, 0);
    if (!listener_ ||
        listener_->Listen(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
                          8) != 0) {
      return;
    }
    // The listener was bound to port 0, so the system picked the port and it has to be read back.
    std::unique_ptr<net::IPEndPoint> local;
    listener_->GetLocalAddress(&local);
    port = local ? local->port() : 0;
  });
  return port;
}

void RecordServer::Refuse() {
  RunOnService([this] { aio::Session::CloseAndRelease(&listener_); });
}

void RecordServer::SetSilent(bool silent) {
  base::AutoLock hold(lock_);
  silent_ = silent;
}

void RecordServer::DropConnections() {
  RunOnService([this] {
    // The map is emptied before any session is closed, so an OnGone for one of them finds no entry
    // and does not delete its channel again. A script waiting in next_script_ is left for the next
    // connection.
    std::map<std::string, SessionRef> sessions = std::move(sessions_);
    sessions_.clear();
    scripts_.clear();
    for (auto& [name, session] : sessions) {
      server_->DeleteChannel(name);
      aio::Session::CloseAndRelease(&session);
    }
  });
}

void RecordServer::AnswerNextConnectionWith(std::vector<std::string> packages) {
  // Replaces a script that no connection has taken yet. An empty list still counts as a script:
  // the first request then gets no answer and the next keep-alive closes the connection.
  RunOnService([&] { next_script_ = std::move(packages); });
}

int RecordServer::keep_alives() const {
  base::AutoLock hold(lock_);
  return keep_alives_;
}

bool RecordServer::WaitForKeepAlives(int count, base::TimeDelta timeout) {
  return WaitForCount(&keep_alives_, count, timeout);
}

bool RecordServer::WaitForAccepted(int count, base::TimeDelta timeout) {
  return WaitForCount(&accepted_, count, timeout);
}

// The counter must be one that lock_ guards and changed_ announces. Counts run from construction,
// not from the call: after 3 keep-alives, waiting for 3 returns true at once and waiting for 4
// needs one more.
bool RecordServer::WaitForCount(const int* counter,
                                int count,
                                base::TimeDelta timeout) {
  // The end is fixed once, because changed_ also wakes this loop for the other counter and such
  // wakeups must not extend the timeout.
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  base::AutoLock hold(lock_);
  while (*counter < count) {
    const base::TimeDelta left = end - base::TimeTicks::Now();
    if (left <= base::TimeDelta())
      return false;
    changed_.TimedWait(left);
  }
  return true;
}

int RecordServer::accepted() const {
  base::AutoLock hold(lock_);
  return accepted_;
}

int RecordServer::requests() const {
  base::AutoLock hold(lock_);
  return requests_;
}

void RecordServer::OnInitialize(aio::IoEService* service,
                                aio::ServiceCallbacks* callbacks) {
  service_ = service;
  runner_ = service->GetTaskRunner();
  // Passing this as the transport is what routes the download server's packages to SendPackage.
  server_ = download::CreateDownloadServer(this);
  server_->SetRootDir(root_);
  auto self = base::Unretained(this);
  callbacks->on_accepted = base::BindRepeating(
      [](RecordServer* server, const SessionRef& session,
         const net::IPEndPoint*,
         const net::IPEndPoint*) { server->OnAccepted(session); },
      self);
  callbacks->on_stream_pdu =
      base::BindRepeating(&RecordServer::OnStreamPdu, self);
  callbacks->on_session_error = base::BindRepeating(
      [](RecordServer* server, int32_t, const SessionRef& session) {
        server->OnGone(session);
      },
      self);
  callbacks->on_timer = base::BindRepeating(&RecordServer::OnTimer, self);
  service->SetTimer(kPumpTimer, kPumpPeriod, 0, false, false);
}

void RecordServer::OnUninitialize() {
  // The timer goes first because OnTimer uses server_, which is released below.
  service_->KillTimer(kPumpTimer);
  listener_ = nullptr;
  sessions_.clear();
  scripts_.clear();
  server_.reset();
  service_ = nullptr;
}

void RecordServer::OnAccepted(const SessionRef& session) {
  const std::string channel = ChannelOf(session);
  // A session without a channel is closed uncounted and leaves next_script_ for the following
  // connection.
  if (server_->CreateChannel(channel) != 0) {
    session->Close();
    return;
  }
  sessions_[channel] = session;
  if (next_script_) {
    scripts_[channel].packages = std::move(*next_script_);
    next_script_.reset();
  }
  {
    base::AutoLock hold(lock_);
    ++accepted_;
    changed_.Broadcast();
  }
  session->NeedMoreData(kHeaderBytes, 0);
}

void RecordServer::OnStreamPdu(const SessionRef& session,
                               uint16_t command,
                               const uint8_t* body,
                               uint32_t* length) {
  const std::string channel = ChannelOf(session);
  if (!sessions_.count(channel))
    return;
  // Asked for before any of the returns below, so that a silent or scripted connection keeps
  // reading.
  session->NeedMoreData(kHeaderBytes, 0);
  {
    base::AutoLock hold(lock_);
    // Messages dropped while silent are not counted, neither as keep-alives nor as requests.
    if (silent_)
      return;
    if (command == kKeepAliveCommand) {
      ++keep_alives_;
      changed_.Broadcast();
    } else {
      ++requests_;
    }
  }
  const auto script = scripts_.find(channel);
  // With a script, a keep-alive before the first request is ignored, request 1 sends the packages,
  // request 2 gets nothing, and the next keep-alive closes the connection. None of these messages
  // reaches the download server.
  if (script != scripts_.end()) {
    if (!script->second.sent && command != kKeepAliveCommand) {
      script->second.sent = true;
      for (const std::string& package : script->second.packages)
        SendPackage(channel, package.data(), static_cast<int>(package.size()));
    } else if (script->second.sent && command == kKeepAliveCommand) {
      // Everything sent went out before the client fell idle.
      OnGone(session);
    }
    return;
  }
  if (command == kKeepAliveCommand) {
    const std::string header(kHeaderBytes, '\0');
    session->SendBytes(kKeepAliveCommand, header.data(), 0, 0);
    return;
  }
  server_->OnReceive(channel, body, static_cast<int>(*length));
}

// Reached from session errors and from a finished script; a second call for the same session finds
// no entry and returns.
void RecordServer::OnGone(const SessionRef& session) {
  const std::string channel = ChannelOf(session);
  auto found = sessions_.find(channel);
  if (found == sessions_.end())
    return;
  server_->DeleteChannel(channel);
  scripts_.erase(channel);
  // The reference is moved out and the entry erased before closing, so the session stays alive
  // until CloseAndRelease and the map no longer shows it.
  SessionRef gone = std::move(found->second);
  sessions_.erase(found);
  aio::Session::CloseAndRelease(&gone);
}

void RecordServer::OnTimer(int32_t timer, const uint64_t&) {
  if (timer != kPumpTimer || sessions_.empty())
    return;
  {
    // Without this check, answers already queued in the download server would still go out while
    // the server is silent.
    base::AutoLock hold(lock_);
    if (silent_)
      return;
  }
  server_->OnSendReady(std::string());
}

int RecordServer::SendPackage(const std::string& channel,
                              const void* bytes,
                              int length) {
  auto found = sessions_.find(channel);
  if (found == sessions_.end() || length < 0)
    return -1;
  // SendBytes is given the body length alone, though the buffer also holds the header space: a
  // 10-byte package makes a buffer of kHeaderBytes + 10 and a length of 10.
  std::string message(kHeaderBytes, '\0');
  message.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
  return found->second->SendBytes(kAnswerCommand, message.data(), length, 0);
}

int RecordServer::OnProgress(const std::string&, int64_t, int64_t) {
  return 0;
}

}  // namespace testserver
