// IpcManager: relays the stream and datagram sockets of the IPC drive to
// another process of this computer over named channels, so two processes
// talk through the engine's socket model without touching the network.
//
// A listening socket opens one server channel per local address, named
// after the endpoint ("127.0.0.1:6000:SockStream"), so a connecting process
// finds it by the address it would have used for a real socket. All stream
// connections of a process to one remote endpoint share one client channel;
// socket ids carried in every packet tell them apart. Streams go
// stop-and-wait: one data packet in flight per connection, acknowledged once
// a receive took it. Datagrams go unacknowledged; the listening side answers
// speed-test echo requests itself.
//
// A packet is acted on only for a connection opened on the channel it
// arrived on, and what a socket holds for a reader that has not asked yet
// stays within the channel's message limit. Single-threaded: every
// operation and every channel hook runs on the thread that made the
// manager (the IPC drive's thread).
#ifndef CORE_AIO_DRIVE_IPC_IPC_MANAGER_H_
#define CORE_AIO_DRIVE_IPC_IPC_MANAGER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/time.h"
#include "core/aio/io_context.h"
#include "core/jipc_wrapper/jipc_wrapper.h"
#include "net/ip_endpoint.h"

namespace aio {

struct RelayPacket;

// What the manager tells the IPC drive.
class IpcManagerDelegate {
 public:
  // An operation of `socket_id` finished with `result` (0 or a net error).
  virtual void OnRelayComplete(int socket_id,
                               scoped_refptr<IoEContext> context,
                               int result) = 0;
  // A connection was accepted into the id that the accept context carries.
  virtual void OnRelayAccept(int listening_id,
                             scoped_refptr<IoEContext> context,
                             const net::IPEndPoint& local,
                             const net::IPEndPoint& remote) = 0;

 protected:
  virtual ~IpcManagerDelegate() = default;
};

class IpcManager {
 public:
  enum Kind { kStream = 1, kDatagram = 2 };
  enum State {
    kIdle = 0,
    kConnecting = 2,
    kListening = 3,
    kConnected = 5,
  };
  // Address families as the engine numbers them.
  static constexpr int kFamilyIPv4 = 2;
  static constexpr int kFamilyIPv6 = 23;
  // An unconnected client datagram channel this old is replaced.
  static constexpr int kDatagramChannelRetrySeconds = 4;
  // What one socket may hold for a reader that has not asked yet: bytes
  // (the channel's message limit) and packets.
  static constexpr size_t kMaxHeldBytes = 0x8000000;
  static constexpr size_t kMaxHeldPackets = 1024;

  class ChannelEntry;
  using ContextQueue = std::deque<scoped_refptr<IoEContext>>;

  struct SocketEntry {
    int kind = 0;
    int family = kFamilyIPv4;
    bool ready = false;
    ChannelEntry* channel = nullptr;
    int state = kIdle;
    int id = -1;
    int peer_id = -1;
    scoped_refptr<IoEContext> pending;
    // Send queue (connecting and accepted entries) or accept queue
    // (listening stream entries).
    std::unique_ptr<ContextQueue> queue;
    ContextQueue waiters;
    ContextQueue received;
    size_t held_bytes = 0;
    net::IPEndPoint endpoint;
  };

  class ChannelEntry : public jipc::JipcWrapper {
   public:
    ChannelEntry(IpcManager* manager, int kind, bool reconnect);
    ~ChannelEntry() override;

    bool is_server() const { return socket_id != -1; }
    bool reconnects() const { return reconnect_; }
    // No hook reaches the manager any more.
    void Detach() { manager_ = nullptr; }

    int kind;
    int socket_id = -1;
    std::unique_ptr<ContextQueue> datagram_queue;
    std::unique_ptr<std::map<net::IPEndPoint, SocketEntry*>> peers;
    std::unique_ptr<std::unordered_map<int, SocketEntry*>> connections;
    std::string key;
    net::IPEndPoint endpoint;
    base::TimeTicks created;

   protected:
    // jipc::JipcWrapper:
    bool OnMessageReceived(const jipc::Message& message) override;
    void OnBadMessageReceived(const jipc::Message& message) override;
    void OnConnectResult(int status) override;
    void OnConnectionLost() override;

   private:
    IpcManager* manager_;
    const bool reconnect_;
  };

  explicit IpcManager(IpcManagerDelegate* delegate);
  IpcManager(const IpcManager&) = delete;
  IpcManager& operator=(const IpcManager&) = delete;
  ~IpcManager();

  // Channel name of an endpoint and kind, and its table key.
  static std::string ChannelName(const net::IPEndPoint& endpoint, int kind);
  static std::string ChannelKey(const net::IPEndPoint& endpoint,
                                int kind,
                                bool server);

  void CreateSocket(int id, int family, int kind);
  int Bind(int id, const net::IPEndPoint& endpoint);
  int Listen(int id, scoped_refptr<IoEContext> context);
  int Connect(int id,
              const net::IPEndPoint& remote,
              scoped_refptr<IoEContext> context);
  int Accept(int listening_id, scoped_refptr<IoEContext> context);
  int Recv(int id, scoped_refptr<IoEContext> context);
  int RecvFrom(int id, scoped_refptr<IoEContext> context);
  int Send(int id, scoped_refptr<IoEContext> context);
  int SendTo(int id, scoped_refptr<IoEContext> context);
  void Close(int id);

  // Channel hooks.
  bool OnMessageReceived(ChannelEntry* channel, const jipc::Message& message);
  void OnConnectStatus(ChannelEntry* channel, int status);
  void OnChannelError(ChannelEntry* channel);

  // For tests.
  const SocketEntry* FindSocketForTesting(int id) const;
  ChannelEntry* FindChannelForTesting(const std::string& key) const;
  size_t channel_count() const { return channels_.size(); }
  size_t socket_count() const { return sockets_.size(); }

 private:
  SocketEntry* FindSocket(int id) const;
  // The entry named by a packet's receiver id when it talks on `channel`.
  SocketEntry* FindConnection(ChannelEntry* channel, int id) const;
  std::unique_ptr<ChannelEntry> NewChannel(const net::IPEndPoint& endpoint,
                                           int kind,
                                           bool server);
  // Takes a channel out of the table and destroys it once the current call
  // has returned (a channel may be removed from inside its own hook).
  void RemoveChannel(const std::string& key);

  void OnConnectPacket(ChannelEntry* channel, const RelayPacket& packet);
  void OnAckPacket(ChannelEntry* channel, const RelayPacket& packet);
  void OnClosePacket(ChannelEntry* channel, const RelayPacket& packet);
  void OnStreamPacket(ChannelEntry* channel, const RelayPacket& packet);
  void OnDatagramPacket(ChannelEntry* channel, const RelayPacket& packet);
  // Queues a receive and hands it what waited for a reader; true when it
  // got something.
  bool TakeReceive(SocketEntry* entry, scoped_refptr<IoEContext> context);
  // Hands received bytes to the first waiter, else keeps them within the
  // limits; false when the limits refuse them.
  bool Deliver(SocketEntry* entry,
               const char* data,
               int32_t length,
               const net::IPEndPoint* from);

  bool SendPacket(ChannelEntry* channel, std::unique_ptr<jipc::Message> packet);
  void SendConnectPacket(SocketEntry* entry);
  void SendAckPacket(SocketEntry* entry);
  void SendClosePacket(SocketEntry* entry);
  void SendStreamPacket(SocketEntry* entry, scoped_refptr<IoEContext> context);
  void SendDatagramPacket(ChannelEntry* channel,
                          const net::IPEndPoint& endpoint,
                          scoped_refptr<IoEContext> context);
  void CloseSocket(SocketEntry* entry, int result);
  void ClearHeld(SocketEntry* entry);

  IpcManagerDelegate* const delegate_;
  std::unordered_map<int, std::unique_ptr<SocketEntry>> sockets_;
  std::unordered_map<std::string, std::unique_ptr<ChannelEntry>> channels_;
  // The IPC drive's thread, bound at the first operation.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_IPC_IPC_MANAGER_H_
