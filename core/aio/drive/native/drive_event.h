// The common base of the readiness drives (select and event-select): once
// the waiting part of a drive learns that a socket is readable or writable,
// these handlers make the non-blocking call the I/O context asks for
// (accept, recv, recvfrom, send, sendto, the connect check) and raise the
// matching event on the issuing service's client record. Raw datagrams that
// are speed-test echo requests are answered here, on the drive thread, and
// never reach the service.
//
// The handlers tell their caller through `rearm` whether the context stays
// registered for the same readiness (true) or is done with it (false).
#ifndef CORE_AIO_DRIVE_NATIVE_DRIVE_EVENT_H_
#define CORE_AIO_DRIVE_NATIVE_DRIVE_EVENT_H_

#include "core/aio/drive/native/drive_native.h"
#include "net/ip_endpoint.h"

class IoEEventDrive : public IoENativeDrive {
 public:
  // A plain blocking handle (close-on-exec); the socket objects switch it to
  // non-blocking themselves.
  aio::SocketHandle CreatePlatformSocket(int family,
                                         int type,
                                         int protocol,
                                         int* error) override;
  IoESocket* CreateUdpSocket() override;
  IoESocket* CreateTcpSocket() override;

  // The context's socket is readable: accepts one connection, receives into
  // the context's block or takes one datagram.
  void OnReadEvent(aio::IoEContext* context, int ignored, bool* rearm);
  // The context's socket is writable, or its connect ended with `error`
  // (0 when the drive does not know of one).
  void OnWriteEvent(aio::IoEContext* context, int error, bool* rearm);

  // One non-blocking gather send of what is still unsent of a stream
  // context: OK when all of it is out, ERR_IO_PENDING while some remains,
  // else the send's error. The first attempt (`continuing` false) also sets
  // the context's pending flag.
  static int SendData(aio::IoEContext* context, bool continuing);
  // The same for a datagram, which goes out whole or not at all. A failed
  // first attempt stays pending, to be offered at the next writable event.
  static int SendDataTo(aio::IoEContext* context, bool continuing);

  // True once everything of a send context's buffer was written.
  static bool IsSendComplete(aio::IoEContext* context);

 protected:
  explicit IoEEventDrive(IoESharedData* shared_data);
};

// Ends the sending side of `socket` and closes it; a failing close is
// logged. Nothing for the invalid handle.
void ShutdownAndCloseSocket(aio::SocketHandle socket);

// Accepts one connection of `listening` and makes it non-blocking, with the
// peer in `peer`; -1 when there was none or it could not be set up.
aio::SocketHandle AcceptAsyncNativeSocket(aio::SocketHandle listening,
                                          net::IPEndPoint* peer);

#endif  // CORE_AIO_DRIVE_NATIVE_DRIVE_EVENT_H_
