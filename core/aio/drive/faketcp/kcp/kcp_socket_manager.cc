#include "core/aio/drive/faketcp/kcp/kcp_socket_manager.h"

#include <string>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/single_thread_task_runner.h"
#include "base/waitable_event.h"
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "core/jbase/monotonic_clock.h"

namespace aio {

KcpSocketManager::KcpSocketManager(int index,
                                   uint32_t count,
                                   KcpPeerRegistry* registry)
    : index_(index),
      count_(count),
      registry_(registry),
      thread_("KcpSocketManager_" + std::to_string(index)) {
  thread_.Start();
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::StartUp, base::Unretained(this)));
}

KcpSocketManager::~KcpSocketManager() {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::CleanUp, base::Unretained(this)));
  thread_.Stop();
}

void KcpSocketManager::Post(const base::Location& from_here,
                            base::OnceClosure task) {
  if (scoped_refptr<base::SingleThreadTaskRunner> runner =
          thread_.task_runner())
    runner->PostTask(from_here, std::move(task));
}

void KcpSocketManager::RunAndWaitForTesting(base::OnceClosure task) {
  base::WaitableEvent done;
  Post(FROM_HERE, base::BindOnce(
                      [](base::OnceClosure task, base::WaitableEvent* done) {
                        std::move(task).Run();
                        done->Signal();
                      },
                      std::move(task), base::Unretained(&done)));
  done.Wait();
}

void KcpSocketManager::StartUp() {
  slots_.resize(count_);
  in_tick_ = false;
  tick_timer_ = std::make_unique<base::RepeatingTimer>();
  tick_timer_->Start(
      FROM_HERE, base::TimeDelta::FromMilliseconds(1),
      base::BindRepeating(&KcpSocketManager::Tick, base::Unretained(this)));
}

void KcpSocketManager::CleanUp() {
  if (tick_timer_)
    tick_timer_->Stop();
  tick_timer_.reset();
  live_.clear();
  closing_.clear();
  for (auto& slot : slots_)
    slot.reset();
  timers_ = TimerList();
  pending_timers_ = TimerList();
}

KcpConnectedSocket* KcpSocketManager::Find(uint32_t id) const {
  const uint32_t slot = id & 0xFFFF;
  if (slot >= slots_.size() || !slots_[slot] ||
      slots_[slot]->conversation() != id)
    return nullptr;
  return slots_[slot].get();
}

std::unique_ptr<KcpConnectedSocket>* KcpSocketManager::FreeSlot(uint32_t id) {
  const uint32_t slot = id & 0xFFFF;
  if (slot >= slots_.size() || slots_[slot])
    return nullptr;
  return &slots_[slot];
}

// Posting side.

void KcpSocketManager::AcceptEx(uint32_t id,
                                uint32_t listener,
                                scoped_refptr<IoEMessageCenter> listener_centre,
                                scoped_refptr<IoEContext> context,
                                scoped_refptr<Multiplexer> multiplexer,
                                const KcpHandShake& handshake,
                                scoped_refptr<SocketAddressRef> peer,
                                const KcpSocketOptions& options) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoAcceptEx, base::Unretained(this), id,
                      listener, std::move(listener_centre), std::move(context),
                      std::move(multiplexer), handshake, std::move(peer),
                      options));
}

void KcpSocketManager::ConnectEx(uint32_t id,
                                 scoped_refptr<SocketAddressRef> peer,
                                 scoped_refptr<IoEContext> context,
                                 scoped_refptr<Multiplexer> multiplexer,
                                 scoped_refptr<IoEMessageCenter> centre,
                                 const KcpSocketOptions& options) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoConnectEx, base::Unretained(this),
                      id, std::move(peer), std::move(context),
                      std::move(multiplexer), std::move(centre), options));
}

void KcpSocketManager::RecvEx(uint32_t id, scoped_refptr<IoEContext> context) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoRecvEx, base::Unretained(this), id,
                      std::move(context)));
}

void KcpSocketManager::SendEx(uint32_t id, scoped_refptr<IoEContext> context) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoSendEx, base::Unretained(this), id,
                      std::move(context)));
}

void KcpSocketManager::SetMessageCenter(
    uint32_t id,
    scoped_refptr<IoEMessageCenter> centre) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoSetMessageCenter,
                      base::Unretained(this), id, std::move(centre)));
}

void KcpSocketManager::SetReceiveBufferSize(uint32_t id, int32_t bytes) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoSetReceiveBufferSize,
                                 base::Unretained(this), id, bytes));
}

void KcpSocketManager::SetSendBufferSize(uint32_t id, int32_t bytes) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoSetSendBufferSize,
                                 base::Unretained(this), id, bytes));
}

void KcpSocketManager::CloseSocket(uint32_t id, bool force) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoCloseSocket,
                                 base::Unretained(this), id, force));
}

void KcpSocketManager::ListenSocketClose(uint32_t id) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoListenSocketClose,
                                 base::Unretained(this), id));
}

void KcpSocketManager::MultiplexerError(
    scoped_refptr<Multiplexer> multiplexer) {
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoMultiplexerError,
                      base::Unretained(this), std::move(multiplexer)));
}

void KcpSocketManager::ExitMessageCenter(
    scoped_refptr<IoEMessageCenter> centre) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoExitMessageCenter,
                                 base::Unretained(this), std::move(centre)));
}

void KcpSocketManager::IncomingUdpData(
    uint32_t id,
    scoped_refptr<Multiplexer> multiplexer,
    std::unique_ptr<MultiplexerPacket> packet) {
  Post(FROM_HERE, base::BindOnce(&KcpSocketManager::DoIncomingUdpData,
                                 base::Unretained(this), id,
                                 std::move(multiplexer), std::move(packet)));
}

// Manager's thread.

void KcpSocketManager::DoAcceptEx(
    uint32_t id,
    uint32_t listener,
    scoped_refptr<IoEMessageCenter> listener_centre,
    scoped_refptr<IoEContext> context,
    scoped_refptr<Multiplexer> multiplexer,
    KcpHandShake handshake,
    scoped_refptr<SocketAddressRef> peer,
    KcpSocketOptions options) {
  std::unique_ptr<KcpConnectedSocket>* slot = FreeSlot(id);
  if (!slot)
    return;
  *slot = std::make_unique<KcpConnectedSocket>(id, this);
  live_.push_back(slot->get());
  (*slot)->AcceptEx(listener, std::move(listener_centre), std::move(context),
                    std::move(multiplexer), handshake, std::move(peer),
                    options);
}

void KcpSocketManager::DoConnectEx(uint32_t id,
                                   scoped_refptr<SocketAddressRef> peer,
                                   scoped_refptr<IoEContext> context,
                                   scoped_refptr<Multiplexer> multiplexer,
                                   scoped_refptr<IoEMessageCenter> centre,
                                   KcpSocketOptions options) {
  std::unique_ptr<KcpConnectedSocket>* slot = FreeSlot(id);
  if (!slot)
    return;
  *slot = std::make_unique<KcpConnectedSocket>(id, this);
  live_.push_back(slot->get());
  (*slot)->ConnectEx(std::move(multiplexer), std::move(peer),
                     std::move(context), std::move(centre), options);
}

void KcpSocketManager::DoRecvEx(uint32_t id,
                                scoped_refptr<IoEContext> context) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->RecvEx(std::move(context));
}

void KcpSocketManager::DoSendEx(uint32_t id,
                                scoped_refptr<IoEContext> context) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->SendEx(std::move(context));
}

void KcpSocketManager::DoSetMessageCenter(
    uint32_t id,
    scoped_refptr<IoEMessageCenter> centre) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->SetMessageCenter(std::move(centre));
}

void KcpSocketManager::DoSetReceiveBufferSize(uint32_t id, int32_t bytes) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->SetReceiveBufferSize(bytes);
}

void KcpSocketManager::DoSetSendBufferSize(uint32_t id, int32_t bytes) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->SetSendBufferSize(bytes);
}

void KcpSocketManager::DoCloseSocket(uint32_t id, bool force) {
  KcpConnectedSocket* connection = Find(id);
  if (!connection)
    return;
  live_.remove(connection);
  connection->Close(force);
  std::unique_ptr<KcpConnectedSocket> owned = std::move(slots_[id & 0xFFFF]);
  if (owned->state() == KcpConnectedSocket::kClosing) {
    const int64_t now = base::NowMilliseconds();
    closing_.push_back({std::move(owned), now, now + kCloseResendMs});
  }
}

void KcpSocketManager::DoListenSocketClose(uint32_t id) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->Close(true);
}

void KcpSocketManager::DoMultiplexerError(
    scoped_refptr<Multiplexer> multiplexer) {
  for (KcpConnectedSocket* connection : live_)
    connection->OnMultiplexerError(multiplexer.get());
}

void KcpSocketManager::DoExitMessageCenter(
    scoped_refptr<IoEMessageCenter> centre) {
  for (KcpConnectedSocket* connection : live_)
    connection->ExitMessageCenter(centre.get());
  std::vector<std::unique_ptr<KcpConnectedSocket>> taken;
  for (auto it = closing_.begin(); it != closing_.end();) {
    if (it->connection->message_centre() == centre.get()) {
      taken.push_back(std::move(it->connection));
      it = closing_.erase(it);
    } else {
      ++it;
    }
  }
  if (!taken.empty()) {
    // The drive is going away: give the peers a few last chances to hear
    // of the close before the connections go.
    for (int round = 0; round < 3; ++round) {
      for (auto& connection : taken)
        connection->SendCloseRequest();
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(10));
    }
    for (auto& connection : taken)
      connection->ExitMessageCenter(centre.get());
  }
}

void KcpSocketManager::DoIncomingUdpData(
    uint32_t id,
    scoped_refptr<Multiplexer>,
    std::unique_ptr<MultiplexerPacket> packet) {
  if (!packet)
    return;
  if (!packet->IsControl()) {
    if (KcpConnectedSocket* connection = Find(id))
      connection->Input(*packet);
    return;
  }
  switch (packet->Type()) {
    case kProbe: {
      ProbeRecord probe;
      if (probe.Parse(packet->PayloadData(), packet->PayloadSize()) != 0)
        return;
      if (KcpConnectedSocket* connection = Find(id))
        connection->OnProbeAnswer(probe);
      return;
    }
    case kHandShake: {
      KcpHandShake hs;
      if (hs.Parse(packet->PayloadData(), packet->PayloadSize()) != 0)
        return;
      switch (hs.w1) {
        case KcpHandShake::kConnectFirstResponse:
        case KcpHandShake::kConnectSecondResponse:
        case KcpHandShake::kConnectVersionError:
        case KcpHandShake::kConnectCookieError:
        case KcpHandShake::kConnectRepeatResponse:
          if (KcpConnectedSocket* connection = Find(id))
            connection->DoConnectS(hs);
          return;
        default:
          return;
      }
    }
    case kClose: {
      CloseRecord record;
      if (record.Parse(packet->PayloadData(), packet->PayloadSize()) != 0)
        return;
      if (record.w0 == CloseRecord::kRequest) {
        KcpConnectedSocket* connection = Find(id);
        if (connection && connection->kcp_conversation() == record.w1)
          connection->PeerClose();
        return;
      }
      for (auto it = closing_.begin(); it != closing_.end(); ++it) {
        if (it->connection->conversation() == id &&
            it->connection->kcp_conversation() == record.w1) {
          closing_.erase(it);
          return;
        }
      }
      return;
    }
    default:
      return;
  }
}

void KcpSocketManager::PostAckFlush(KcpConnectedSocket* connection) {
  // By id: the connection may be gone when the task runs.
  Post(FROM_HERE,
       base::BindOnce(&KcpSocketManager::DoFlushAcks, base::Unretained(this),
                      connection->conversation()));
}

void KcpSocketManager::DoFlushAcks(uint32_t id) {
  if (KcpConnectedSocket* connection = Find(id))
    connection->FlushPendingAcks();
}

void KcpSocketManager::Tick() {
  in_tick_ = true;
  const int64_t now = base::NowMilliseconds();
  KcpConnectedSocket* next = timers_.head;
  while (next && next->deadline <= now) {
    KcpConnectedSocket* connection = next;
    next = connection->timer_next;
    Remove(&timers_, connection);
    connection->OnTimer();
    // A timer callback may unlink the connection we meant to visit next.
    if (next && next->timer_list != &timers_)
      next = timers_.head;
  }
  in_tick_ = false;
  while (KcpConnectedSocket* connection = pending_timers_.head) {
    Remove(&pending_timers_, connection);
    Insert(&timers_, connection, true);
  }
  for (auto it = closing_.begin(); it != closing_.end();) {
    if (now - it->close_time >= kCloseGiveUpMs) {
      it = closing_.erase(it);
      continue;
    }
    if (it->next_resend <= now) {
      it->connection->SendCloseRequest();
      it->next_resend = now + kCloseResendMs;
    }
    ++it;
  }
}

bool KcpSocketManager::IsArmed(const KcpConnectedSocket* connection) const {
  return connection->timer_list != nullptr;
}

void KcpSocketManager::ArmTimer(KcpConnectedSocket* connection) {
  if (connection->timer_list)
    return;
  if (in_tick_)
    Insert(&pending_timers_, connection, false);
  else
    Insert(&timers_, connection, true);
}

void KcpSocketManager::UnlinkTimer(KcpConnectedSocket* connection) {
  if (connection->timer_list == &timers_)
    Remove(&timers_, connection);
  else if (connection->timer_list == &pending_timers_)
    Remove(&pending_timers_, connection);
}

void KcpSocketManager::Insert(TimerList* list,
                              KcpConnectedSocket* connection,
                              bool sorted) {
  connection->timer_list = list;
  KcpConnectedSocket* after = nullptr;  // insert behind this one
  if (sorted && list->head && connection->deadline > list->head->deadline) {
    after = list->tail;
    while (after->deadline > connection->deadline)
      after = after->timer_prev;  // stops at the head at the latest
  } else if (!sorted || !list->head) {
    after = list->tail;
  }
  if (!after) {  // in front
    connection->timer_prev = nullptr;
    connection->timer_next = list->head;
    if (list->head)
      list->head->timer_prev = connection;
    else
      list->tail = connection;
    list->head = connection;
    return;
  }
  connection->timer_prev = after;
  connection->timer_next = after->timer_next;
  if (after->timer_next)
    after->timer_next->timer_prev = connection;
  else
    list->tail = connection;
  after->timer_next = connection;
}

void KcpSocketManager::Remove(TimerList* list, KcpConnectedSocket* connection) {
  if (connection->timer_prev)
    connection->timer_prev->timer_next = connection->timer_next;
  else
    list->head = connection->timer_next;
  if (connection->timer_next)
    connection->timer_next->timer_prev = connection->timer_prev;
  else
    list->tail = connection->timer_prev;
  connection->timer_prev = connection->timer_next = nullptr;
  connection->timer_list = nullptr;
}

}  // namespace aio
