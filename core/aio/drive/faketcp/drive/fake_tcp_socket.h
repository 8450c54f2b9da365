// The socket objects of the reliable-UDP drive. Their transport is a
// conversation (or echo socket) of the reliable-UDP multiplexer, reached
// through the drive's socket API with the transport handle; completions come
// back through the drive's emulated completion port. A socket is also its
// session's stream queue and datagram send queue. The labelled form, for
// the kinds 6 and 7, also keeps a text and a port number and exists only for
// accepted connections.
//
// A stream send is handed to the transport while the sends the transport
// already holds stay under a budget (kSendsInFlightBytes, kSendsInFlight),
// much as a kernel socket buffer takes sends: each hand-over and its
// completion cross two threads, and one send at a time would leave the
// transport idle for those hops between sends. Beyond the budget sends
// wait in the stream queue, where the session's memory bound sees them.
//
// Used on the owning service's thread only; no locks.
#ifndef CORE_AIO_DRIVE_FAKETCP_DRIVE_FAKE_TCP_SOCKET_H_
#define CORE_AIO_DRIVE_FAKETCP_DRIVE_FAKE_TCP_SOCKET_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/sequence_checker.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"

namespace aio {
class FakeTcpApi;
}

class FakeTcpSocket : public IoESocket,
                      public StreamQueue,
                      public DatagramSendQueue {
 public:
  // The budget of stream sends with the transport: bytes, and sends (so
  // that many tiny sends hold no more records than a few large ones). One
  // send always goes, whatever its size.
  static constexpr uint32_t kSendsInFlightBytes = 64 * 1024;
  static constexpr size_t kSendsInFlight = 32;

  // Takes over `handle`; `kind` is the socket kind asked of the drive.
  // `api` is the drive's socket API; it lives as long as the drive.
  FakeTcpSocket(IoEDrive* drive,
                aio::FakeTcpApi* api,
                aio::SocketHandle handle,
                int kind);
  // A handle still held is closed abortively.
  ~FakeTcpSocket() override;

  int GetType() override;
  int SetSendBufferSize(int size) override;
  int GetSendBufferSize(int* size) override;
  int SetReceiveBufferSize(int size) override;
  int GetReceiveBufferSize(int* size) override;
  int SetTransportOption1(int value) override;
  int GetTransportOption1(int* value) override;
  int SetTransportOption2(bool value) override;
  int GetTransportOption2(bool* value) override;
  int SetTransportOption3(bool value) override;
  int GetTransportOption3(bool* value) override;
  int SetTransportOption4(bool value) override;
  int GetTransportOption4(bool* value) override;
  int SetTransportFlag(bool value) override;
  // Channel 1: no datagram receive with the transport; other channels: no
  // stream bytes asked for.
  bool IsReceiveIdle(int channel) override;
  void ClearReceiveRequest(int channel) override;
  bool IsReceiveIdleOn(aio::SocketHandle socket, int channel) override;
  // -108 for port 0; -2 when the transport refuses. The listening handle is
  // tied to the drive's port once it listens.
  int Listen(uint8_t service_id,
             int session_id,
             int serial,
             const net::IPEndPoint& endpoint,
             int backlog) override;
  int ListenOnPort(uint8_t service_id,
                   int session_id,
                   int serial,
                   uint16_t port,
                   int backlog) override;
  // -108 without an IPv4 or IPv6 address or with port 0; -1 when the
  // connect started (it completes as OnConnect); -2 when refused.
  int Connect(uint8_t service_id,
              int session_id,
              int serial,
              const net::IPEndPoint& endpoint) override;
  void Close(bool abort) override;
  // -1 when the transport took the receive, -2 when it refused.
  int Recv(scoped_refptr<aio::IoEContext> context) override;
  int RecvFrom(scoped_refptr<aio::IoEContext> context) override;
  int Send(int session_id, scoped_refptr<aio::IoEContext> context) override;
  // A completed stream send leaves the budget; queued sends go while it has
  // room.
  int DrainStreamSendQueue(int session_id,
                           scoped_refptr<aio::IoEContext> context) override;
  // To the socket's peer whatever `endpoint` says; `delay_us` delays it.
  int SendTo(int session_id,
             scoped_refptr<aio::IoEContext> context,
             const net::IPEndPoint* endpoint,
             int64_t delay_us) override;
  int AccountDatagramReceive(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  StreamQueue* GetStreamChannel() override;
  DatagramSendQueue* GetDatagramChannel() override;
  bool UnregisterAll(int session_id) override;
  int GetFamily() override;
  std::unique_ptr<net::IPEndPoint> GetLocalAddress() override;
  std::unique_ptr<net::IPEndPoint> GetRemoteAddress() override;

  aio::SocketHandle handle() const { return handle_; }

 protected:
  aio::StreamBufferPool* GetStreamBufferPool() override;

  // The owning service's thread, bound at the first checked call; the
  // labelled form checks with it too.
  SEQUENCE_CHECKER(sequence_checker_);

 private:
  aio::FakeTcpApi* api() const { return api_; }
  // An option call passed to the API for this handle: -2 without an API or
  // for the API's -1, else 0.
  template <typename Value>
  int ForwardOption(int (aio::FakeTcpApi::*method)(aio::SocketHandle, Value),
                    Value value);
  bool InFlightFull() const;
  // Takes `context` out of the sends with the transport, if among them.
  void ForgetInFlight(const aio::IoEContext* context);

  aio::FakeTcpApi* const api_;
  aio::SocketHandle handle_;
  const int kind_;
  // The stream sends with the transport, each with the bytes it counted for
  // when handed over (the transport may replace its buffer). Held, so that
  // no later context can take the address of one still counted.
  std::vector<std::pair<scoped_refptr<aio::IoEContext>, uint32_t>> in_flight_;
  uint64_t in_flight_bytes_ = 0;
};

class FakeTcpLabelledSocket : public FakeTcpSocket {
 public:
  FakeTcpLabelledSocket(IoEDrive* drive,
                        aio::FakeTcpApi* api,
                        aio::SocketHandle handle,
                        int kind);
  ~FakeTcpLabelledSocket() override;

  // Only accepted connections have this kind: no listen, no connect.
  int Listen(uint8_t service_id,
             int session_id,
             int serial,
             const net::IPEndPoint& endpoint,
             int backlog) override;
  int ListenOnPort(uint8_t service_id,
                   int session_id,
                   int serial,
                   uint16_t port,
                   int backlog) override;
  int Connect(uint8_t service_id,
              int session_id,
              int serial,
              const net::IPEndPoint& endpoint) override;
  void SetUserText(const std::string& text) override;
  void SetUserPort(int port) override;
  std::string GetUserText() override;
  int GetUserPort() override;

 private:
  int user_port_ = -1;
  std::string user_text_;
};

#endif  // CORE_AIO_DRIVE_FAKETCP_DRIVE_FAKE_TCP_SOCKET_H_
