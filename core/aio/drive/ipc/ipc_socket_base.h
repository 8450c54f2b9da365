// The common base of the IPC drive's socket objects: the relay socket id
// the drive handed out with its address family, the slots that mean nothing
// for a relayed socket (buffer sizes, no-delay, transport and datagram
// options answer 0), close through the drive, and the local port a
// connecting socket took from the IPC port table, which goes back when the
// socket closes.
#ifndef CORE_AIO_DRIVE_IPC_IPC_SOCKET_BASE_H_
#define CORE_AIO_DRIVE_IPC_IPC_SOCKET_BASE_H_

#include <cstdint>

#include "core/aio/asyncsocket/async_socket.h"
#include "net/ip_address.h"

namespace aio {

// What the IPC drive's socket objects ask of their drive beyond IoEDrive:
// bind, listen and connect of a relayed socket by its id. Bind refuses port
// 0 and 65535 with ERR_FAILED at once; otherwise each is posted and answers
// ERR_IO_PENDING. The IPC drive implements it.
class IpcRelayDrive {
 public:
  virtual int Bind(SocketHandle socket_id, const net::IPEndPoint& endpoint) = 0;
  virtual int Listen(SocketHandle socket_id,
                     scoped_refptr<IoEContext> context) = 0;
  virtual int Connect(SocketHandle socket_id,
                      const net::IPEndPoint& endpoint,
                      scoped_refptr<IoEContext> context) = 0;

 protected:
  virtual ~IpcRelayDrive() = default;
};

}  // namespace aio

class IpcSocketBase : public IoESocket {
 public:
  // Closes a relay socket still held (abortive) and returns its port.
  ~IpcSocketBase() override;

  // Hands the relay socket to the drive's close request, forgets it and
  // returns its port.
  void Close(bool abort) override;
  int GetFamily() override;

  // Stores the relay socket id and family together.
  void SetRelaySocket(int socket, int family);
  int relay_socket() const { return socket_; }
  bool has_socket() const { return socket_ != -1; }

 protected:
  // `drive` is the IPC drive (its relayed operations are taken from it).
  explicit IpcSocketBase(IoEDrive* drive);

  aio::IpcRelayDrive* ipc_drive() const { return relay_; }
  // OK or ERR_IO_PENDING.
  static bool IsAcceptedResult(int result) {
    return result == 0 || result == -1;
  }
  // 2 for a 4-byte address, 23 for a 16-byte one, 0 otherwise.
  static int FamilyOf(const net::IPAddress& address);
  // The checks of a listen (port 0 ERR_FAILED, a socket held
  // ERR_SOCKET_IS_CONNECTED) and a new relay socket of the endpoint's family.
  int OpenForListen(const net::IPEndPoint& endpoint,
                    int kind,
                    int* family,
                    int* socket);
  // A new relay socket id of the drive.
  int NewRelaySocket(int family, int kind);
  // Remembers a port taken from the port table; it goes back on close.
  void HoldPort(int kind, const net::IPAddress& address, uint16_t port);
  void ReleasePort();
  // Closes a relay socket the socket never kept.
  void DiscardSocket(int socket);

 private:
  aio::IpcRelayDrive* const relay_;
  int family_ = 0;
  int socket_ = -1;
  int port_kind_ = 0;
  net::IPAddress port_address_;
  uint16_t port_ = 0;
};

#endif  // CORE_AIO_DRIVE_IPC_IPC_SOCKET_BASE_H_
