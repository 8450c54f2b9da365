// The other process of the two-process relay tests. It listens on the IPC
// drive (a stream relay on 127.0.0.1:<relay tcp port>, a datagram relay on
// 127.0.0.1:<relay udp port>) and does the real socket work for what
// arrives: each relayed connection gets a real TCP connection to
// 127.0.0.1:<real tcp port>, and relayed datagrams go out of a real UDP
// socket to 127.0.0.1:<real udp port>, with the answers carried back. Bytes
// are passed on unchanged both ways, and a close on either side closes the
// other. It runs until its standard input closes.
//
//   aio_drive_ipc_test_peer <relay tcp port> <real tcp port>
//                           <relay udp port> <real udp port>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/ipc/drive_ipc.h"
#include "core/aio/handler.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "net/ip_endpoint.h"

namespace {

constexpr uint8_t kServiceId = 21;

net::IPEndPoint Loopback(int port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(),
                         static_cast<uint16_t>(port));
}

class RelayHandler : public aio::Handler {
 public:
  RelayHandler(int relay_tcp, int real_tcp, int relay_udp, int real_udp)
      : relay_tcp_(relay_tcp),
        real_tcp_(real_tcp),
        relay_udp_(relay_udp),
        real_udp_(real_udp) {}

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    callbacks->on_accepted =
        base::BindRepeating(&RelayHandler::OnAccepted, base::Unretained(this));
    callbacks->on_connected =
        base::BindRepeating(&RelayHandler::OnConnected, base::Unretained(this));
    callbacks->on_stream_pdu =
        base::BindRepeating(&RelayHandler::OnStream, base::Unretained(this));
    callbacks->on_datagram_pdu =
        base::BindRepeating(&RelayHandler::OnDatagram, base::Unretained(this));
    callbacks->on_session_error = base::BindRepeating(
        &RelayHandler::OnSessionError, base::Unretained(this));
  }

  void OnUninitialize() override {
    pairs_.clear();
    listener_ = nullptr;
    relay_udp_session_ = nullptr;
    real_udp_session_ = nullptr;
  }

  scoped_refptr<base::SingleThreadTaskRunner> runner() const { return runner_; }

  // Service thread.
  bool Setup() {
    aio::ServiceImpl* impl = service_->GetServiceImpl();
    listener_ = impl->CreateSession(aio::kDriveIpc, false, aio::kSocketTcp, 0);
    relay_udp_session_ =
        impl->CreateSession(aio::kDriveIpc, false, aio::kSocketUdp, 0);
    real_udp_session_ =
        impl->CreateSession(aio::kDriveNative, false, aio::kSocketUdp, 0);
    if (!listener_ || !relay_udp_session_ || !real_udp_session_)
      return false;
    if (!Accepted(listener_->Listen(Loopback(relay_tcp_), 8)) ||
        !Accepted(relay_udp_session_->Listen(Loopback(relay_udp_), 8))) {
      return false;
    }
    // Any local port; the answers come back to it.
    return Accepted(real_udp_session_->Listen(
        net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 8));
  }

 private:
  using SessionRef = scoped_refptr<aio::Session>;

  static bool Accepted(int result) { return result == 0 || result == -1; }

  void OnAccepted(const SessionRef& relayed,
                  const net::IPEndPoint*,
                  const net::IPEndPoint*) {
    SessionRef real = service_->GetServiceImpl()->CreateSession(
        aio::kDriveNative, false, aio::kSocketTcp, 0);
    if (!real || !Accepted(real->Connect(Loopback(real_tcp_),
                                         base::TimeDelta::FromSeconds(10)))) {
      relayed->Close();
      return;
    }
    pairs_[relayed->GetKey()] = real;
    pairs_[real->GetKey()] = relayed;
  }

  void OnConnected(int32_t result, const SessionRef& real) {
    SessionRef relayed = Pair(real);
    if (!relayed)
      return;
    if (result != 0 && result != -1) {
      Drop(real);
      return;
    }
    real->NeedMoreData(1, 0);
    relayed->NeedMoreData(1, 0);
  }

  void OnStream(const SessionRef& from,
                uint16_t,
                const uint8_t* body,
                uint32_t* n) {
    SessionRef to = Pair(from);
    if (!to || (*n && !Accepted(to->SendBytes(body, static_cast<int>(*n))))) {
      Drop(from);
      return;
    }
    from->NeedMoreData(1, 0);
  }

  void OnDatagram(const SessionRef& from,
                  uint16_t,
                  const uint8_t* body,
                  uint32_t n,
                  const net::IPEndPoint& sender) {
    if (from == relay_udp_session_) {
      last_relay_sender_ = sender;
      real_udp_session_->SendToBytes(Loopback(real_udp_), body,
                                     static_cast<int>(n));
    } else if (from == real_udp_session_ && last_relay_sender_.port() != 0) {
      relay_udp_session_->SendToBytes(last_relay_sender_, body,
                                      static_cast<int>(n));
    }
    from->NeedMoreData(1, 1);
  }

  void OnSessionError(int32_t, const SessionRef& session) { Drop(session); }

  SessionRef Pair(const SessionRef& session) {
    auto it = pairs_.find(session->GetKey());
    return it == pairs_.end() ? nullptr : it->second;
  }

  // Closes a connection and the one it is paired with.
  void Drop(const SessionRef& session) {
    SessionRef keep = session;
    SessionRef other = Pair(keep);
    pairs_.erase(keep->GetKey());
    keep->Close();
    if (other) {
      pairs_.erase(other->GetKey());
      other->Close();
    }
  }

  const int relay_tcp_;
  const int real_tcp_;
  const int relay_udp_;
  const int real_udp_;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  SessionRef listener_;
  SessionRef relay_udp_session_;
  SessionRef real_udp_session_;
  net::IPEndPoint last_relay_sender_;
  std::map<uint64_t, SessionRef> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: %s <relay tcp port> <real tcp port> <relay udp port> "
                 "<real udp port>\n",
                 argv[0]);
    return 2;
  }
  RelayHandler handler(std::atoi(argv[1]), std::atoi(argv[2]),
                       std::atoi(argv[3]), std::atoi(argv[4]));
  aio::EngineOptions options;
  options.iocp_drive = 1;
  options.ipc_drive = 1;
  options.wsa_event_drive = 0;
  IoESharedData engine;
  if (!engine.Initialize(options) || !engine.GetDrive(aio::kDriveIpc))
    return 3;
  if (!engine.RegisterHandler(&handler, kServiceId, true, 64))
    return 4;
  bool ready = false;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  handler.runner()->PostTask(FROM_HERE, base::BindOnce(
                                            [](RelayHandler* h, bool* ready,
                                               base::WaitableEvent* done) {
                                              *ready = h->Setup();
                                              done->Signal();
                                            },
                                            &handler, &ready, &done));
  done.Wait();
  if (!ready)
    return 5;
  // The listens only posted their work to the drive thread, which makes the
  // relays' pipes there; a task posted after them runs once the pipes
  // exist, and only then may the other process connect.
  auto* drive = static_cast<IoEIPCDrive*>(engine.GetDrive(aio::kDriveIpc));
  base::WaitableEvent listening(
      base::WaitableEvent::ResetPolicy::MANUAL,
      base::WaitableEvent::InitialState::NOT_SIGNALED);
  if (!drive->task_runner()->PostTask(
          FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                    base::Unretained(&listening)))) {
    return 6;
  }
  listening.Wait();
  std::printf("ready\n");
  std::fflush(stdout);
  char byte;
  while (read(0, &byte, 1) > 0) {
  }
  engine.DeRegisterHandler(kServiceId);
  engine.Uninitialize();
  return 0;
}
