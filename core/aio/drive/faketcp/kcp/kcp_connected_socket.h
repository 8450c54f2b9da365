// One end of one reliable-UDP connection: a KCP control block over a shared
// UDP socket (a multiplexer). A client end probes the path and runs the
// two-step handshake; a server end is made from an accepted handshake. Once
// connected it turns the drive's receive, send and close requests into KCP
// calls, wraps every KCP output unit into a segment datagram and reports
// each finished request to the drive's message centre.
//
// Everything runs on the owning socket manager's thread; no locks.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_CONNECTED_SOCKET_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_CONNECTED_SOCKET_H_

#include <cstdint>
#include <deque>
#include <memory>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/aio/drive/faketcp/kcp/ikcp.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_options.h"
#include "core/aio/drive/faketcp/kcp/message_center.h"
#include "core/aio/drive/faketcp/rudp_records.h"
#include "core/aio/io_context.h"

namespace aio {

class KcpConnectedSocket;
class Multiplexer;
class MultiplexerPacket;
class SocketAddressRef;

// What connections tell the conversation table about their peer.
class KcpPeerRegistry {
 public:
  virtual void SetPeerConversation(uint32_t id, uint32_t peer) = 0;
  virtual void ClearPeerConversation(uint32_t id) = 0;

 protected:
  virtual ~KcpPeerRegistry() = default;
};

// The socket manager that runs a connection, as the connection reaches it:
// its 1-ms timer list and the conversation table's peer registry. Called on
// the manager's thread.
class KcpConnectionHost {
 public:
  virtual void ArmTimer(KcpConnectedSocket* connection) = 0;
  virtual void UnlinkTimer(KcpConnectedSocket* connection) = 0;
  virtual bool IsArmed(const KcpConnectedSocket* connection) const = 0;
  // Runs the connection's `FlushPendingAcks` on the manager's thread once
  // the work queued there so far has run.
  virtual void PostAckFlush(KcpConnectedSocket* connection) = 0;
  // May be null.
  virtual KcpPeerRegistry* registry() const = 0;

 protected:
  virtual ~KcpConnectionHost() = default;
};

// Result codes of reliable-UDP requests.
enum KcpResult : int32_t {
  kKcpOk = 0,
  kKcpConnectTimedOut = -7,
  kKcpNotConnected = -100,
  kKcpConnectionLost = -101,
  kKcpVersionRefused = -102,
  kKcpMessageCenterDetached = -103,
  kKcpCookieRefused = -104,
};

// Path and preset bounds applied to everything a peer or caller supplies.
inline constexpr int32_t kKcpMinPathMtu = 576;
inline constexpr int32_t kKcpMaxPathMtu = 1500;
inline constexpr int32_t kKcpMaxRtt = 60000;
// Bytes between the IP MTU and the KCP MTU: IPv4 + UDP + multiplexer header.
inline constexpr int32_t kKcpPathOverhead = 44;

class KcpConnectedSocket {
 public:
  enum State : int32_t {
    kIdle = 0,
    kProbing = 1,
    kFirstRequest = 2,
    kConnected = 5,
    kClosing = 6,
    kSecondRequest = 7,
  };

  // Probe sizes (whole IPv4 packet) and timing.
  static constexpr int32_t kLargeProbe = 1428;
  static constexpr int32_t kSmallProbe = 576;
  static constexpr int64_t kRetryPeriodMs = 60;
  static constexpr uint32_t kProbeLimitMs = 2400;
  static constexpr uint32_t kHandShakeLimitMs = 6600;

  KcpConnectedSocket(uint32_t conversation, KcpConnectionHost* manager);
  KcpConnectedSocket(const KcpConnectedSocket&) = delete;
  KcpConnectedSocket& operator=(const KcpConnectedSocket&) = delete;
  ~KcpConnectedSocket();

  void ConnectEx(scoped_refptr<Multiplexer> multiplexer,
                 scoped_refptr<SocketAddressRef> peer,
                 scoped_refptr<IoEContext> context,
                 scoped_refptr<IoEMessageCenter> centre,
                 const KcpSocketOptions& options);
  void AcceptEx(uint32_t listener,
                scoped_refptr<IoEMessageCenter> listener_centre,
                scoped_refptr<IoEContext> context,
                scoped_refptr<Multiplexer> multiplexer,
                const KcpHandShake& handshake,
                scoped_refptr<SocketAddressRef> peer,
                const KcpSocketOptions& options);
  void RecvEx(scoped_refptr<IoEContext> context);
  void SendEx(scoped_refptr<IoEContext> context);
  void Close(bool force);
  void PeerClose();
  void OnMultiplexerError(Multiplexer* multiplexer);
  void ExitMessageCenter(IoEMessageCenter* centre);
  void SetMessageCenter(scoped_refptr<IoEMessageCenter> centre);
  void SetReceiveBufferSize(int32_t bytes);
  void SetSendBufferSize(int32_t bytes);

  // A segment datagram for this conversation (header parsed).
  void Input(const MultiplexerPacket& packet);
  void OnProbeAnswer(const ProbeRecord& probe);
  void DoConnectS(const KcpHandShake& handshake);
  // The deadline has passed.
  void OnTimer();
  // Sends the acknowledgements that input left pending (acknowledge at
  // once).
  void FlushPendingAcks();
  // One DoClose request while closing.
  void SendCloseRequest();

  uint32_t conversation() const { return conversation_; }
  uint32_t kcp_conversation() const { return kcp_conversation_; }
  uint32_t peer_conversation() const { return peer_conversation_; }
  State state() const { return state_; }
  IoEMessageCenter* message_centre() const { return centre_.get(); }
  int32_t path_mtu() const { return path_mtu_; }
  int32_t smoothed_rtt() const { return smoothed_rtt_; }
  int32_t send_chunk() const { return kcp_ ? retry_or_chunk_ : 0; }
  const ikcpcb* kcp() const { return kcp_; }
  // Send requests waiting for room in the send window.
  size_t send_queue_size() const { return send_queue_.size(); }

  // Timer list membership, kept by the manager.
  int64_t deadline = 0;
  KcpConnectedSocket* timer_prev = nullptr;
  KcpConnectedSocket* timer_next = nullptr;
  void* timer_list = nullptr;

  // The send and receive windows for these options and round trip.
  static void ComputeWindows(const KcpSocketOptions& options,
                             int32_t smoothed_rtt,
                             int* send_window,
                             int* receive_window);

 private:
  static int Output(const char* buf, int len, ikcpcb* kcp, void* user);

  void Arm(int64_t delay_ms);
  void Complete(std::unique_ptr<IoECompletionItem> item, int32_t code);
  void FailAll(int32_t code);
  void SendProbe();
  void SendHandShakeRequest();
  bool CreateKcp();
  // Sets KCP's windows from the options and the round trip.
  void ApplyWindows();
  void ReleaseKcp();
  void UpdateStep();
  bool FeedSends();
  void FlushAfterFeed();
  void DeliverReceives();
  // KCP holds queued segments that its window now lets out.
  bool WindowAdmitsQueued() const;
  bool KcpIdle() const;
  void TellPeer(bool known);

  const uint32_t conversation_;
  KcpConnectionHost* const manager_;
  int32_t path_mtu_ = kLargeProbe;
  int32_t smoothed_rtt_ = 0;
  uint32_t kcp_conversation_ = 0;
  int32_t retry_or_chunk_ = -1;
  ikcpcb* kcp_ = nullptr;
  State state_ = kIdle;
  uint32_t peer_conversation_ = 0xFFFFFFFFu;
  KcpSocketOptions options_;
  scoped_refptr<SocketAddressRef> peer_;
  scoped_refptr<Multiplexer> multiplexer_;
  std::unique_ptr<IoECompletionItem> connect_item_;
  std::deque<std::unique_ptr<IoECompletionItem>> send_queue_;
  std::deque<std::unique_ptr<IoECompletionItem>> receive_queue_;
  scoped_refptr<IoEMessageCenter> centre_;
  // An acknowledgement flush is posted and has not run yet.
  bool ack_flush_posted_ = false;
  // The socket manager's thread, bound at the first checked call.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_CONNECTED_SOCKET_H_
