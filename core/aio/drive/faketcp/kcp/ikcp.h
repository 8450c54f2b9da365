// The KCP protocol core: reliable, ordered delivery of messages (or a byte
// stream) over an unreliable datagram path, with selective acknowledgement,
// RTO estimation, fast retransmission, congestion and flow control.
//
// Wire format: every segment is a 24-byte little-endian header (conv u32,
// cmd u8, frg u8, wnd u16, ts u32, sn u32, una u32, len u32) followed by
// `len` bytes; one output datagram carries one or more segments, at most
// `mtu` bytes in all (a segment queued before the MTU was lowered goes out
// alone). Commands: 81 push (data), 82 ack, 83 window ask,
// 84 window tell.
//
// The C-style interface is the one KCP users know; the control block keeps
// its usual field names so that callers may read and set them directly.
// Beyond the usual interface this core offers:
//  - `ikcp_input` with an acknowledge-at-once flag: pending acknowledgements
//    are sent right after the input when it is set or the peer's window is 0;
//  - `ikcp_flush` works without a prior `ikcp_update` (the caller may drive
//    the protocol from its own timer by setting `current` and flushing);
//  - `ikcp_flush_ack`, a flush restricted to pending acknowledgements;
//  - `ikcp_wndsize` never sets the receive window below IKCP_WND_RCV (128),
//    where the usual interface takes any value: a peer may send messages of
//    up to 127 fragments, and the whole of one has to fit the receive queue,
//    so a smaller window would stall such a message for good. Peers built on
//    the usual core interoperate unchanged; only a local request for a
//    smaller window is raised.
//
// A control block is not thread-safe; one thread at a time uses it. Running
// out of memory makes ikcp_create return null; elsewhere std::bad_alloc
// propagates to the caller.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_IKCP_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_IKCP_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/aio/drive/faketcp/kcp/kcp_allocator.h"

using IUINT8 = uint8_t;
using IUINT16 = uint16_t;
using IUINT32 = uint32_t;
using IINT32 = int32_t;
using IINT16 = int16_t;

// Protocol constants.
inline constexpr IUINT32 IKCP_RTO_NDL = 30;  // no-delay minimum RTO
inline constexpr IUINT32 IKCP_RTO_MIN = 100;
inline constexpr IUINT32 IKCP_RTO_DEF = 200;
inline constexpr IUINT32 IKCP_RTO_MAX = 60000;
inline constexpr IUINT32 IKCP_CMD_PUSH = 81;
inline constexpr IUINT32 IKCP_CMD_ACK = 82;
inline constexpr IUINT32 IKCP_CMD_WASK = 83;
inline constexpr IUINT32 IKCP_CMD_WINS = 84;
inline constexpr IUINT32 IKCP_ASK_SEND = 1;  // window probe to send
inline constexpr IUINT32 IKCP_ASK_TELL = 2;  // window size to tell
inline constexpr IUINT32 IKCP_WND_SND = 32;
inline constexpr IUINT32 IKCP_WND_RCV = 128;  // also the fragment limit
inline constexpr IUINT32 IKCP_MTU_DEF = 1400;
inline constexpr IUINT32 IKCP_ACK_FAST = 3;
inline constexpr IUINT32 IKCP_INTERVAL = 100;
inline constexpr IUINT32 IKCP_OVERHEAD = 24;
inline constexpr IUINT32 IKCP_DEADLINK = 20;
inline constexpr IUINT32 IKCP_THRESH_INIT = 2;
inline constexpr IUINT32 IKCP_THRESH_MIN = 2;
inline constexpr IUINT32 IKCP_PROBE_INIT = 7000;
inline constexpr IUINT32 IKCP_PROBE_LIMIT = 120000;
inline constexpr IUINT32 IKCP_FASTACK_LIMIT = 5;

// One segment, queued for sending or received.
struct IKCPSEG {
  IUINT32 conv = 0;
  IUINT32 cmd = 0;
  IUINT32 frg = 0;
  IUINT32 wnd = 0;
  IUINT32 ts = 0;
  IUINT32 sn = 0;
  IUINT32 una = 0;
  IUINT32 resendts = 0;
  IUINT32 rto = 0;
  IUINT32 fastack = 0;
  IUINT32 xmit = 0;
  std::vector<char, kcp::KcpAllocator<char>> data;

  IUINT32 len() const { return static_cast<IUINT32>(data.size()); }
};

struct IKCPCB;
using ikcpcb = IKCPCB;

struct IKCPCB {
  template <typename T>
  using Queue = std::deque<T, kcp::KcpAllocator<T>>;

  IUINT32 conv = 0, mtu = IKCP_MTU_DEF, mss = IKCP_MTU_DEF - IKCP_OVERHEAD;
  // 0 while alive; (IUINT32)-1 once a segment was sent dead_link times.
  IUINT32 state = 0;
  IUINT32 snd_una = 0, snd_nxt = 0, rcv_nxt = 0;
  IUINT32 ts_recent = 0, ts_lastack = 0, ssthresh = IKCP_THRESH_INIT;
  IINT32 rx_rttval = 0, rx_srtt = 0;
  IINT32 rx_rto = static_cast<IINT32>(IKCP_RTO_DEF);
  IINT32 rx_minrto = static_cast<IINT32>(IKCP_RTO_MIN);
  IUINT32 snd_wnd = IKCP_WND_SND, rcv_wnd = IKCP_WND_RCV;
  IUINT32 rmt_wnd = IKCP_WND_RCV, cwnd = 0, probe = 0;
  IUINT32 current = 0, interval = IKCP_INTERVAL, ts_flush = IKCP_INTERVAL;
  IUINT32 xmit = 0;
  // Sizes of the four queues below, kept in step with them.
  IUINT32 nrcv_buf = 0, nsnd_buf = 0;
  IUINT32 nrcv_que = 0, nsnd_que = 0;
  IUINT32 nodelay = 0, updated = 0;
  IUINT32 ts_probe = 0, probe_wait = 0;
  IUINT32 dead_link = IKCP_DEADLINK, incr = 0;

  Queue<IKCPSEG> snd_queue;  // accepted by ikcp_send, not yet sent
  Queue<IKCPSEG> rcv_queue;  // in order, ready for ikcp_recv
  Queue<IKCPSEG> snd_buf;    // sent, not yet acknowledged (by sn)
  Queue<IKCPSEG> rcv_buf;    // received ahead of rcv_nxt (by sn)

  // Pending acknowledgements as (sn, ts) pairs; ackcount pairs.
  std::vector<IUINT32, kcp::KcpAllocator<IUINT32>> acklist;
  IUINT32 ackcount = 0;

  void* user = nullptr;
  // Output datagram being assembled by a flush.
  std::vector<char, kcp::KcpAllocator<char>> buffer;
  int fastresend = 0;
  int fastlimit = static_cast<int>(IKCP_FASTACK_LIMIT);
  int nocwnd = 0, stream = 0;

  // Sends one datagram of `len` bytes; the result is not used by the core.
  int (*output)(const char* buf, int len, ikcpcb* kcp, void* user) = nullptr;
};

// A new control block for conversation `conv` (null when memory runs out);
// `user` is handed to output.
ikcpcb* ikcp_create(IUINT32 conv, void* user);
// Releases a control block and everything queued in it; null is ignored.
void ikcp_release(ikcpcb* kcp);

void ikcp_setoutput(
    ikcpcb* kcp,
    int (*output)(const char* buf, int len, ikcpcb* kcp, void* user));

// Takes the oldest whole message (at most `len` bytes) into `buffer` (which
// may be null to drop it); a negative `len` peeks without removing.
// Returns its size, -1 when nothing is queued, -2 when the oldest message is
// not complete yet, -3 when it is larger than `len`.
int ikcp_recv(ikcpcb* kcp, char* buffer, int len);

// Queues `len` bytes as one message (cut into at most 127 fragments of mss
// bytes), or appends them to the stream. 0 on success, -1 for a bad
// argument, -2 when the message needs too many fragments.
int ikcp_send(ikcpcb* kcp, const char* buffer, int len);

// Sets `current` and flushes when the flush interval has passed.
void ikcp_update(ikcpcb* kcp, IUINT32 current);

// When ikcp_update should be called next (no earlier than needed).
IUINT32 ikcp_check(const ikcpcb* kcp, IUINT32 current);

// Processes one received datagram. 0 on success; -1 when it is shorter than
// a header or a segment belongs to another conversation, -2 when a segment
// claims more bytes than follow, -3 for an unknown command. Segments before
// the faulty one have been processed. With `ack_nodelay` set, or when the
// peer's window is 0 afterwards, pending acknowledgements go out at once.
int ikcp_input(ikcpcb* kcp, const char* data, long size, int ack_nodelay = 0);

// Sends acknowledgements, window probes and answers, new data within the
// windows and due retransmissions, stamped with `current`.
void ikcp_flush(ikcpcb* kcp);

// Sends only the pending acknowledgements.
void ikcp_flush_ack(ikcpcb* kcp);

// Size of the oldest whole message in the receive queue, or -1.
int ikcp_peeksize(const ikcpcb* kcp);

// 0, or -1 when `mtu` is below 50.
int ikcp_setmtu(ikcpcb* kcp, int mtu);

// Applies each window that is above 0; the receive window is raised to at
// least IKCP_WND_RCV (see above).
int ikcp_wndsize(ikcpcb* kcp, int sndwnd, int rcvwnd);

// Segments waiting to be sent or acknowledged.
int ikcp_waitsnd(const ikcpcb* kcp);

// nodelay: 0 off, 1 on (minimum RTO 30 ms), 2 on with gentler back-off;
// interval: flush interval in ms, clamped to 10-5000; resend: fast
// retransmission after this many skipping acks (0 off); nc: 1 turns
// congestion control off. Negative values leave a setting unchanged.
int ikcp_nodelay(ikcpcb* kcp, int nodelay, int interval, int resend, int nc);

// Flush interval in ms, clamped to 10-5000.
int ikcp_interval(ikcpcb* kcp, int interval);

// Memory functions for everything the core allocates; null restores the
// standard ones. Install before creating control blocks.
void ikcp_allocator(void* (*new_malloc)(size_t), void (*new_free)(void*));

// Conversation number of a datagram (its first 4 bytes), 0 when shorter.
IUINT32 ikcp_getconv(const void* ptr, long size = IKCP_OVERHEAD);

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_IKCP_H_
