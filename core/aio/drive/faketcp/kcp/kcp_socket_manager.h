// A worker thread that owns a fixed-size table of reliable-UDP connections
// and runs all of them from one repeating 1-ms tick: it creates the
// connection of each connect or accepted handshake, routes incoming
// datagrams to their connection, carries out the drive's receive, send,
// close, buffer-size and message-centre requests, and keeps locally closed
// connections alive while their close exchange runs.
//
// Every operation may be called from any thread: it posts a task to the
// manager's thread and returns. Connection state is touched only there, so
// the manager takes no lock.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_MANAGER_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_MANAGER_H_

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/timer.h"
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_options.h"
#include "core/aio/drive/faketcp/kcp/message_center.h"
#include "core/aio/drive/faketcp/rudp_records.h"
#include "core/aio/io_context.h"

namespace aio {

class Multiplexer;
class MultiplexerPacket;
class SocketAddressRef;

class KcpSocketManager : public KcpConnectionHost {
 public:
  static constexpr int64_t kCloseResendMs = 100;
  static constexpr int64_t kCloseGiveUpMs = 3000;

  // Starts the thread "KcpSocketManager_<index>". `registry` may be null and
  // must outlive the manager.
  KcpSocketManager(int index, uint32_t count, KcpPeerRegistry* registry);
  KcpSocketManager(const KcpSocketManager&) = delete;
  KcpSocketManager& operator=(const KcpSocketManager&) = delete;
  // Deletes every connection on the thread, then stops it.
  ~KcpSocketManager();

  int index() const { return index_; }
  KcpPeerRegistry* registry() const override { return registry_; }

  // Posted operations.
  void AcceptEx(uint32_t id,
                uint32_t listener,
                scoped_refptr<IoEMessageCenter> listener_centre,
                scoped_refptr<IoEContext> context,
                scoped_refptr<Multiplexer> multiplexer,
                const KcpHandShake& handshake,
                scoped_refptr<SocketAddressRef> peer,
                const KcpSocketOptions& options);
  void ConnectEx(uint32_t id,
                 scoped_refptr<SocketAddressRef> peer,
                 scoped_refptr<IoEContext> context,
                 scoped_refptr<Multiplexer> multiplexer,
                 scoped_refptr<IoEMessageCenter> centre,
                 const KcpSocketOptions& options);
  void RecvEx(uint32_t id, scoped_refptr<IoEContext> context);
  void SendEx(uint32_t id, scoped_refptr<IoEContext> context);
  void SetMessageCenter(uint32_t id, scoped_refptr<IoEMessageCenter> centre);
  void SetReceiveBufferSize(uint32_t id, int32_t bytes);
  void SetSendBufferSize(uint32_t id, int32_t bytes);
  void CloseSocket(uint32_t id, bool force);
  void ListenSocketClose(uint32_t id);
  void MultiplexerError(scoped_refptr<Multiplexer> multiplexer);
  void ExitMessageCenter(scoped_refptr<IoEMessageCenter> centre);
  void IncomingUdpData(uint32_t id,
                       scoped_refptr<Multiplexer> multiplexer,
                       std::unique_ptr<MultiplexerPacket> packet);

  // Runs `task` on the manager's thread and waits for it. For tests; never
  // on the manager's thread.
  void RunAndWaitForTesting(base::OnceClosure task);
  // On the manager's thread: the connection for `id`, or null.
  KcpConnectedSocket* FindForTesting(uint32_t id) { return Find(id); }
  size_t closing_count_for_testing() const { return closing_.size(); }

  // KcpConnectionHost: called by connections on the manager's thread.
  void ArmTimer(KcpConnectedSocket* connection) override;
  void UnlinkTimer(KcpConnectedSocket* connection) override;
  bool IsArmed(const KcpConnectedSocket* connection) const override;
  void PostAckFlush(KcpConnectedSocket* connection) override;

 private:
  struct TimerList {
    KcpConnectedSocket* head = nullptr;
    KcpConnectedSocket* tail = nullptr;
  };
  struct ClosingEntry {
    std::unique_ptr<KcpConnectedSocket> connection;
    int64_t close_time = 0;
    int64_t next_resend = 0;
  };

  void Post(const base::Location& from_here, base::OnceClosure task);

  // On the manager's thread.
  void StartUp();
  void CleanUp();
  KcpConnectedSocket* Find(uint32_t id) const;
  // The free slot for `id`, or null when out of range or taken.
  std::unique_ptr<KcpConnectedSocket>* FreeSlot(uint32_t id);
  void DoAcceptEx(uint32_t id,
                  uint32_t listener,
                  scoped_refptr<IoEMessageCenter> listener_centre,
                  scoped_refptr<IoEContext> context,
                  scoped_refptr<Multiplexer> multiplexer,
                  KcpHandShake handshake,
                  scoped_refptr<SocketAddressRef> peer,
                  KcpSocketOptions options);
  void DoConnectEx(uint32_t id,
                   scoped_refptr<SocketAddressRef> peer,
                   scoped_refptr<IoEContext> context,
                   scoped_refptr<Multiplexer> multiplexer,
                   scoped_refptr<IoEMessageCenter> centre,
                   KcpSocketOptions options);
  void DoRecvEx(uint32_t id, scoped_refptr<IoEContext> context);
  void DoSendEx(uint32_t id, scoped_refptr<IoEContext> context);
  void DoSetMessageCenter(uint32_t id, scoped_refptr<IoEMessageCenter> centre);
  void DoSetReceiveBufferSize(uint32_t id, int32_t bytes);
  void DoSetSendBufferSize(uint32_t id, int32_t bytes);
  void DoCloseSocket(uint32_t id, bool force);
  void DoListenSocketClose(uint32_t id);
  void DoMultiplexerError(scoped_refptr<Multiplexer> multiplexer);
  void DoExitMessageCenter(scoped_refptr<IoEMessageCenter> centre);
  void DoIncomingUdpData(uint32_t id,
                         scoped_refptr<Multiplexer> multiplexer,
                         std::unique_ptr<MultiplexerPacket> packet);
  void DoFlushAcks(uint32_t id);
  void Tick();
  void Insert(TimerList* list, KcpConnectedSocket* connection, bool sorted);
  void Remove(TimerList* list, KcpConnectedSocket* connection);

  const int index_;
  const uint32_t count_;
  KcpPeerRegistry* const registry_;
  base::Thread thread_;

  // Manager's thread only.
  std::vector<std::unique_ptr<KcpConnectedSocket>> slots_;
  std::list<KcpConnectedSocket*> live_;
  std::list<ClosingEntry> closing_;
  TimerList timers_;
  TimerList pending_timers_;
  bool in_tick_ = false;
  std::unique_ptr<base::RepeatingTimer> tick_timer_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_MANAGER_H_
