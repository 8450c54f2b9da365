// What every socket drive shares: the callback record of a registered client
// (a service), the client table the drive thread looks clients up in, the
// close request.
#ifndef CORE_AIO_DRIVE_DRIVE_BASE_H_
#define CORE_AIO_DRIVE_DRIVE_BASE_H_

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "base/callback.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

class IoESharedData;
class IoESocket;

namespace aio {

using ContextRef = scoped_refptr<IoEContext>;

// Drive slots of the engine's table; also bits 20 to 23 of a session id.
enum DriveIndex : int {
  kDriveNative = 0,  // completion ports (or WSAEventSelect-style events)
  kDriveSelect = 1,
  kDriveProxy = 2,
  kDriveIpc = 3,
  kDriveRudp = 4,
  kDriveRudp2 = 5,
  kDriveCount = 6,
};

// Socket types a drive creates.
enum SocketKind : int {
  kSocketTcp = 0,
  kSocketUdp = 1,
};

// Client ids with a fixed meaning.
constexpr uint8_t kSpeedTestClientId = 251;
constexpr uint8_t kRudpMultiplexerClientId = 253;
constexpr uint8_t kProxyDriveClientId = 254;
constexpr uint8_t kNoClientId = 255;
constexpr int kClientSlots = 255;

}  // namespace aio

// The callback record of one client, copied into a drive when it registers.
// A drive skips an event whose callback is null.
struct IoEDriveClient {
  using ErrorCallback =
      base::RepeatingCallback<void(int, scoped_refptr<aio::IoEContext>)>;
  using AcceptCallback = base::RepeatingCallback<
      void(aio::SocketHandle, int, int, net::IPEndPoint, net::IPEndPoint)>;
  using ConnectCallback = base::RepeatingCallback<void(int, int, int)>;
  using ContextCallback =
      base::RepeatingCallback<void(scoped_refptr<aio::IoEContext>)>;

  uint8_t client_id = aio::kNoClientId;
  // (net error, context): an accepted receive, send or accept failed later.
  ErrorCallback OnError;
  // (accepted handle, listener's session id, serial, local, remote).
  AcceptCallback OnAccept;
  // (net result, session id, serial).
  ConnectCallback OnConnect;
  ContextCallback OnRecvFromStreamChannel;
  ContextCallback OnRecvFromDatagramChannel;
  ContextCallback OnSendFromStreamChannel;
  ContextCallback OnSendFromDatagramChannel;
  // Never set and never called.
  ErrorCallback reserved;
};

class IoEDrive {
 public:
  IoEDrive(const IoEDrive&) = delete;
  IoEDrive& operator=(const IoEDrive&) = delete;
  virtual ~IoEDrive();

  // Creates the drive's thread and resources; false when already started or
  // something cannot be made.
  virtual bool Start() = 0;
  // Stops and joins the drive's thread and releases what Start made.
  virtual void Terminate() = 0;
  virtual int GetDriveIndex() = 0;
  // A new native handle, or -1 with `*error` set to a net error.
  virtual aio::SocketHandle CreatePlatformSocket(int family,
                                                 int type,
                                                 int protocol,
                                                 int* error) = 0;
  // Hands one request to the drive; any thread. OK or ERR_IO_PENDING means
  // an event reports the outcome where the operation has one; anything else
  // failed at once and no event follows. A drive that keeps the context
  // takes its own reference.
  virtual int RegEvent(scoped_refptr<aio::IoEContext> context) = 0;
  // The proxy drive's sockets over a native drive.
  virtual IoESocket* CreateProxiedSocket(IoEDrive* native_drive,
                                         aio::SocketHandle handle,
                                         int socket_type,
                                         int family);
  virtual IoESocket* CreateProxiedSocket(IoEDrive* native_drive,
                                         int socket_type);
  // A socket object over an accepted (already connected) handle.
  virtual IoESocket* CreateSocket(aio::SocketHandle handle,
                                  int socket_type,
                                  int family) = 0;
  virtual IoESocket* CreateSocket(int socket_type) = 0;
  // The completion port object, for drives that have one; 0 otherwise.
  virtual intptr_t GetCompletionPort();
  virtual int Bind(IoESocket* socket, const net::IPEndPoint& endpoint);
  virtual int Listen(IoESocket* socket, scoped_refptr<aio::IoEContext> context);
  virtual int Connect(IoESocket* socket,
                      const net::IPEndPoint& endpoint,
                      scoped_refptr<aio::IoEContext> context);

  // Registration of clients; asynchronous, from any thread. A burst of
  // registrations costs one wake-up of the drive thread.
  void RegClient(const IoEDriveClient& record);
  void UnregClient(uint8_t client_id);
  // Drive thread only.
  void OnRegClient(bool success);
  void OnUnregClient(bool success, scoped_refptr<aio::IoEContext> context);
  // The registered record or null; drive thread only.
  const IoEDriveClient* GetClient(uint8_t client_id) const;
  // Asks the drive to close `handle` (aborting when `abort`).
  void PostControl(aio::SocketHandle handle, bool abort);

  // The engine this drive belongs to.
  IoESharedData* shared_data() const { return shared_data_; }

 protected:
  explicit IoEDrive(IoESharedData* shared_data);

  // Empties the client table at the end of the drive loop.
  void ClearClients();

 private:
  IoESharedData* const shared_data_;
  std::deque<std::unique_ptr<IoEDriveClient>> pending_clients_;
  std::array<std::unique_ptr<IoEDriveClient>, aio::kClientSlots> clients_;
  base::Lock lock_;
};

#endif  // CORE_AIO_DRIVE_DRIVE_BASE_H_
