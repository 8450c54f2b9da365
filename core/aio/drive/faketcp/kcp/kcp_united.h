// The table of reliable-UDP endpoints of one engine. It hands out
// conversation ids (bits 0-15 slot, 16-19 socket manager, 20-29
// generation), keeps one endpoint per id, owns the socket managers that run
// the connections (made on demand, each new connection going to the least
// loaded), carries out the drive's socket operations, and receives every
// packet the multiplexers let through: it answers probes, close requests
// and handshakes itself and routes everything else to the socket manager
// named in the conversation id.
//
// Threads: the drive's callers, the multiplexers' threads (packets), the
// socket managers' threads (peer updates) and the factory's thread
// (multiplexer loss). A table lock and a manager lock, always taken in that
// order; neither is held while waiting for another thread or while asking
// for a multiplexer.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_UNITED_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_UNITED_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "core/aio/drive/faketcp/kcp/handshake_cookie.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_manager.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_options.h"
#include "core/aio/drive/faketcp/kcp/message_center.h"
#include "core/aio/drive/faketcp/kcp/slot_table.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

namespace aio {

class MultiplexerPacket;
class MultiplexerSource;

class KcpUnited : public KcpUnitedSink, public KcpPeerRegistry {
 public:
  static constexpr size_t kMaxManagers = 16;
  // A new manager is made only when every existing one carries more.
  static constexpr uint32_t kManagerLoad = 100;

  // `worker` is the engine's shared worker thread, where socket managers
  // are made and destroyed (null: on the calling thread). `source` gives
  // the shared UDP sockets and must outlive the table.
  KcpUnited(uint32_t capacity,
            scoped_refptr<base::SingleThreadTaskRunner> worker,
            MultiplexerSource* source);
  KcpUnited(const KcpUnited&) = delete;
  KcpUnited& operator=(const KcpUnited&) = delete;
  ~KcpUnited() override;

  // The clock the connect cookies' periods follow (default: the kit's
  // monotonic clock). A test sets one before the first datagram and keeps
  // it alive as long as the table.
  void set_handshake_clock_for_testing(const base::TickClock* clock) {
    handshake_clock_ = clock;
  }

  // Puts the KCP core on the engine's heap.
  void Init();
  // Destroys every socket manager (waiting for them) and every endpoint.
  void Uninit();

  // Kind 2 makes an echo endpoint, anything else a placeholder. The new
  // id, or -1 when the table is full.
  int32_t CreateSocket(int kind);
  int Listen(uint32_t id,
             const net::IPEndPoint& endpoint,
             scoped_refptr<IoEContext> context,
             uint32_t flags);
  bool ConnectEx(uint32_t id,
                 const net::IPEndPoint& peer,
                 scoped_refptr<IoEContext> context,
                 uint32_t flags);
  // 0 when handed to the connection's manager, -1 for an id no manager
  // runs.
  int RecvEx(uint32_t id, scoped_refptr<IoEContext> context);
  // Always -1 with *out = -1: the completion comes through the centre.
  int SendEx(uint32_t id, scoped_refptr<IoEContext> context, int* out);
  int RecvFrom(uint32_t id, scoped_refptr<IoEContext> context);
  // -1 for an unknown id, an endpoint that carries no datagrams, or one
  // without a path to its peer.
  int SendTo(uint32_t id,
             scoped_refptr<IoEContext> context,
             base::TimeDelta delay);
  void CloseSocket(uint32_t id, uint8_t flag);
  bool SetMessageCenter(uint32_t id, scoped_refptr<IoEMessageCenter> centre);
  void ExitMessageCenter(scoped_refptr<IoEMessageCenter> centre);
  int GetLocalAddress(uint32_t id, net::IPEndPoint* out);
  int GetPeerAddress(uint32_t id, net::IPEndPoint* out);
  int SetReceiveBufferSize(uint32_t id, int32_t bytes);
  int SetSendBufferSize(uint32_t id, int32_t bytes);
  int GetReceiveBufferSize(uint32_t id, int32_t* out);
  int GetSendBufferSize(uint32_t id, int32_t* out);
  int SetKcpMode(uint32_t id, int32_t mode);
  int GetKcpMode(uint32_t id, int32_t* out);
  int SetFlushOnTimer(uint32_t id, bool on);
  int SetAckNoDelay(uint32_t id, bool on);
  int SetStreamMode(uint32_t id, bool on);
  int GetFlushOnTimer(uint32_t id, bool* out);
  int GetAckNoDelay(uint32_t id, bool* out);
  int GetStreamMode(uint32_t id, bool* out);
  int EnableHiResTimer(uint32_t id, bool on);

  // KcpUnitedSink: the packet entry, on the multiplexer's thread.
  void OnUdpPacket(scoped_refptr<Multiplexer> multiplexer,
                   scoped_refptr<IoEContext> datagram,
                   int32_t listener_id) override;
  void MultiplexerError(scoped_refptr<Multiplexer> multiplexer) override;

  // KcpPeerRegistry: from the connections, on the managers' threads.
  void SetPeerConversation(uint32_t id, uint32_t peer) override;
  void ClearPeerConversation(uint32_t id) override;

  // For tests.
  size_t manager_count();
  uint32_t connection_count(size_t index);
  KcpSocketManager* manager_for_testing(size_t index);
  void set_manager_limit_for_testing(size_t limit) { manager_limit_ = limit; }
  // The endpoint's kind, or -1.
  int kind_for_testing(uint32_t id);
  uint32_t listener_of_for_testing(uint32_t id);
  uint32_t peer_of_for_testing(uint32_t id);

 private:
  struct ManagerEntry {
    std::unique_ptr<KcpSocketManager> manager;
    uint32_t connections = 0;
  };
  // A handshake or probe answer to send once the locks are released.
  struct Answer {
    std::unique_ptr<MultiplexerPacket> packet;
  };

  // Holding the table lock.
  KcpSocket* Find(uint32_t id) const;
  // Holding the table lock; takes the manager lock. The id, or -1.
  int32_t NewSocket(int kind);
  // Holding the manager lock: whether NewSocket would want a new manager.
  bool WantsManager() const;
  // Makes the next manager when one is wanted; no lock held on entry.
  void EnsureManager();
  std::unique_ptr<ManagerEntry> CreateManager(int index);
  void DestroyManagers(std::vector<std::unique_ptr<ManagerEntry>> entries);
  // Under the manager lock: the manager of `id`, or null.
  ManagerEntry* EntryFor(uint32_t id);
  void Route(uint32_t id,
             const scoped_refptr<Multiplexer>& multiplexer,
             std::unique_ptr<MultiplexerPacket> packet);

  // Packet entry parts (packet_entry file).
  void OnProbe(const scoped_refptr<Multiplexer>& multiplexer,
               const IoEContext& datagram,
               std::unique_ptr<MultiplexerPacket> packet);
  void OnClose(const scoped_refptr<Multiplexer>& multiplexer,
               const IoEContext& datagram,
               std::unique_ptr<MultiplexerPacket> packet);
  void OnDeliver(std::unique_ptr<MultiplexerPacket> packet,
                 KcpSocket::Kind kind);
  void OnHandShake(const scoped_refptr<Multiplexer>& multiplexer,
                   const scoped_refptr<IoEContext>& datagram,
                   std::unique_ptr<MultiplexerPacket> packet,
                   int32_t listener_id);

  const scoped_refptr<base::SingleThreadTaskRunner> worker_;
  MultiplexerSource* const source_;
  size_t manager_limit_;

  base::Lock table_lock_;
  uint32_t generation_ = 0;
  SlotTable table_;
  HandShakeCookie cookie_;
  const base::TickClock* handshake_clock_ = nullptr;

  base::Lock manager_lock_;
  std::vector<std::unique_ptr<ManagerEntry>> managers_;
  bool shut_down_ = false;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_UNITED_H_
