// The common base of the socket objects over a native socket handle (the
// stream and datagram sockets of the completion-port and event drives): it
// owns the handle with its address family and answers the slots that do not
// depend on the transport (buffer sizes, addresses, close, the options only
// reliable-UDP sockets have).
#ifndef CORE_AIO_ASYNCSOCKET_NATIVE_SOCKET_BASE_H_
#define CORE_AIO_ASYNCSOCKET_NATIVE_SOCKET_BASE_H_

#include <memory>

#include "core/aio/asyncsocket/async_socket.h"

class SendQueue;

class NativeSocketBase : public IoESocket {
 public:
  // Asks the drive for an abortive close of a handle still held.
  ~NativeSocketBase() override;

  int SetSendBufferSize(int size) override;
  int GetSendBufferSize(int* size) override;
  int SetReceiveBufferSize(int size) override;
  int GetReceiveBufferSize(int* size) override;
  // Hands the handle to the drive's close request and forgets it.
  void Close(bool abort) override;
  int GetFamily() override;
  // The stored endpoint, else the handle's own, else the first local IPv4
  // address with port 0; null when there is none.
  std::unique_ptr<net::IPEndPoint> GetLocalAddress() override;
  // The stored endpoint, else the handle's peer; null when unknown.
  std::unique_ptr<net::IPEndPoint> GetRemoteAddress() override;

  // Stores handle and family together (AF_INET or AF_INET6).
  void SetHandle(aio::SocketHandle handle, int family);
  aio::SocketHandle handle() const { return handle_; }
  bool has_handle() const { return handle_ != aio::kInvalidSocket; }

 protected:
  explicit NativeSocketBase(IoEDrive* drive);

  // setsockopt/getsockopt of a 4-byte value on the held handle: -15 without
  // one, the mapped errno on failure, else OK.
  int SetIntOption(int level, int name, int value);
  int GetIntOption(int level, int name, int* value);

  // OK or ERR_IO_PENDING: the drive took the request.
  static bool IsAcceptedResult(int result) {
    return result == 0 || result == -1;
  }

  // Before opening a handle for `endpoint`: -23 while one is held, -108
  // for an endpoint that is neither IPv4 nor IPv6, else OK with its family.
  int CheckOpen(const net::IPEndPoint& endpoint, int* family) const;
  // The wildcard endpoint of the engine's family (:: with the process-wide
  // IPv6 switch on, else 0.0.0.0) with `port`.
  static net::IPEndPoint AnyEndpoint(uint16_t port);
  // Counts a send that is about to start (statistics, send dump), hands it
  // to the drive as `operation` on the handle and marks `queue` busy when
  // the send went pending.
  int StartSend(int session_id,
                scoped_refptr<aio::IoEContext> context,
                int operation,
                SendQueue* queue);

  // Closes a handle that the socket never kept, through the drive.
  void DiscardHandle(aio::SocketHandle handle);

 private:
  int family_ = 0;
  aio::SocketHandle handle_ = aio::kInvalidSocket;
};

#endif  // CORE_AIO_ASYNCSOCKET_NATIVE_SOCKET_BASE_H_
