/*
 * Carries a connection through a state machine: path probe, two handshake requests, then a KCP
 * block that moves queued requests in and out, and finally a close. One timer slot and the field
 * `retry_or_chunk_` serve two phases: while connecting they pace and count retries, and once
 * connected they drive KCP flushes and hold the send chunk size. Sends wait in a queue until the
 * KCP window has room, and receives wait until a whole message has arrived. KCP reads its clock
 * from `kcp_->current`, so that field is refreshed before flushes and input. Output is refused
 * outside the connected state, which fixes the order of steps when connecting and closing.
 */
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "core/aio/split_packet.h"
#include "core/jbase/monotonic_clock.h"

namespace aio {
namespace {

// Equals the initial value of `peer_conversation_`, so it marks a connection that has not yet
// learned its peer's id.
constexpr uint32_t kNoConversation = 0xFFFFFFFFu;
constexpr int kSendChunkTarget = 4096;
constexpr uint32_t kMinReceiveBuffer = 4096;
constexpr int kAddressBlockSize = 256;
constexpr int kAddressSlotSize = 128;
constexpr int kMaxWindow = 65535;  // the segment header's 16-bit field

// The millisecond clock cut to 32 bits, which wraps after about 49.7 days. Differences are taken
// in unsigned arithmetic, so they stay right across a wrap.
uint32_t Now32() {
  return static_cast<uint32_t>(base::NowMilliseconds());
}

// Takes 64 bits so that a caller can add to a peer's 32-bit value without wrapping before the
// clamp is applied.
int32_t ClampMtu(int64_t mtu) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(mtu, kKcpMinPathMtu, kKcpMaxPathMtu));
}

int32_t ClampRtt(int64_t rtt) {
  return static_cast<int32_t>(std::clamp<int64_t>(rtt, 0, kKcpMaxRtt));
}

// The KCP settings of a preset; packed custom modes are kept within what
// the core understands.
void ModeSettings(int32_t mode,
                  int* nodelay,
                  int* interval,
                  int* resend,
                  int* nc) {
  // Each row is nodelay, interval in milliseconds, resend and nc, in the order of the output
  // parameters.
  static constexpr int kPresets[4][4] = {
      {0, 40, 2, 1}, {0, 30, 2, 1}, {1, 20, 2, 1}, {1, 10, 2, 1}};
  if (mode >= 0 && mode <= 3) {
    *nodelay = kPresets[mode][0];
    *interval = kPresets[mode][1];
    *resend = kPresets[mode][2];
    *nc = kPresets[mode][3];
    return;
  }
  // Anything outside 0 to 3 holds four byte-wide settings, lowest byte first. For example
  // 0x01061402 gives nodelay 2, interval 20, resend 6 and nc 1. The unsigned copy keeps the shifts
  // free of sign extension for negative modes.
  const uint32_t m = static_cast<uint32_t>(mode);
  *nodelay = std::min<int>(m & 0xFF, 2);
  *interval = std::clamp<int>((m >> 8) & 0xFF, 10, 5000);
  *resend = std::max<int>((m >> 16) & 0xFF, 5);
  *nc = std::min<int>((m >> 24) & 0xFF, 1);
}

std::unique_ptr<IoECompletionItem> NewItem(uint32_t id,
                                           scoped_refptr<IoEContext> context) {
  return std::make_unique<IoECompletionItem>(static_cast<int32_t>(id), 0,
                                             std::move(context));
}

}  // namespace

KcpConnectedSocket::KcpConnectedSocket(uint32_t conversation,
                                       KcpConnectionHost* manager)
    : conversation_(conversation), manager_(manager) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

// The host's timer list links connections by raw pointer, so the connection must leave it before
// its memory goes away.
KcpConnectedSocket::~KcpConnectedSocket() {
  manager_->UnlinkTimer(this);
  ReleaseKcp();
}

// KCP windows count segments, and one segment is charged as 1024 bytes of buffer: 1048576 bytes
// give 1024 segments. A round trip of 5 ms or less raises both windows to at least 512, so a
// 65536-byte buffer yields 512 instead of 64. A round trip of 0, meaning none has been measured,
// counts as short too.
void KcpConnectedSocket::ComputeWindows(const KcpSocketOptions& options,
                                        int32_t smoothed_rtt,
                                        int* send_window,
                                        int* receive_window) {
  int send = options.send_buffer_size / 1024;
  int receive = options.receive_buffer_size / 1024;
  if (smoothed_rtt <= 5) {
    send = std::max(512, send);
    receive = std::max(512, receive);
  }
  *send_window = std::min(send, kMaxWindow);
  *receive_window = std::min(receive, kMaxWindow);
}

// Reads `kcp_->mss`, so the control block must exist and have its MTU set before this runs.
void KcpConnectedSocket::ApplyWindows() {
  int send_window, receive_window;
  ComputeWindows(options_, smoothed_rtt_, &send_window, &receive_window);
  // Both ends cut sends into chunks of up to this many segments, and in
  // message mode each chunk is one KCP message. A receive window smaller
  // than that could never hold a whole message: the receive queue would
  // fill with the first fragments and the connection would stall for good.
  const int fragments =
      std::max(1, kSendChunkTarget / std::max(1, static_cast<int>(kcp_->mss)));
  // With an mss of 508 a chunk spans 4096 / 508 = 8 segments, so a smaller positive window is
  // raised to 8. A window of zero or less is passed on as it is.
  if (receive_window > 0)
    receive_window = std::max(receive_window, fragments);
  ikcp_wndsize(kcp_, send_window, receive_window);
}

// Replaces any pending deadline. The connection has a single set of list links, so it is unlinked
// first, and `deadline` changes only while it is out of the list.
void KcpConnectedSocket::Arm(int64_t delay_ms) {
  manager_->UnlinkTimer(this);
  deadline = base::NowMilliseconds() + delay_ms;
  manager_->ArmTimer(this);
}

void KcpConnectedSocket::Complete(std::unique_ptr<IoECompletionItem> item,
                                  int32_t code) {
  CompleteItem(centre_.get(), std::move(item), conversation_, code);
}

// Completes every outstanding request with one code: the connect, then receives, then sends, each
// queue oldest first. Results go through `centre_`, so it must still be set when this runs.
void KcpConnectedSocket::FailAll(int32_t code) {
  if (connect_item_)
    Complete(std::move(connect_item_), code);
  while (!receive_queue_.empty()) {
    Complete(std::move(receive_queue_.front()), code);
    receive_queue_.pop_front();
  }
  while (!send_queue_.empty()) {
    Complete(std::move(send_queue_.front()), code);
    send_queue_.pop_front();
  }
}

void KcpConnectedSocket::ConnectEx(scoped_refptr<Multiplexer> multiplexer,
                                   scoped_refptr<SocketAddressRef> peer,
                                   scoped_refptr<IoEContext> context,
                                   scoped_refptr<IoEMessageCenter> centre,
                                   const KcpSocketOptions& options) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A connection that is not idle ignores the call, and the context gets no completion.
  if (state_ != kIdle)
    return;
  options_ = options;
  // A centre that is already installed stays; the one passed in is used only when there is none.
  if (!centre_)
    centre_ = std::move(centre);
  multiplexer_ = std::move(multiplexer);
  peer_ = std::move(peer);
  connect_item_ = NewItem(conversation_, std::move(context));
  if (connect_item_->context)
    connect_item_->context->result = 0;
  state_ = kProbing;
  // Counts retries from here until `CreateKcp` turns the field into the chunk size.
  retry_or_chunk_ = 0;
  SendProbe();
  Arm(kRetryPeriodMs);
}

void KcpConnectedSocket::SendProbe() {
  if (!multiplexer_ || !peer_)
    return;
  // Even attempts send 1428 bytes and odd ones 576, so a path that drops the large packet can
  // still answer. `w3` carries the size less 60, that is 1368 or 516, and `OnProbeAnswer` adds the
  // 60 back.
  const int32_t size = (retry_or_chunk_ & 1) ? kSmallProbe : kLargeProbe;
  ProbeRecord probe;
  probe.w0 = ProbeRecord::kRequest;
  probe.w1 = Now32();
  probe.w3 = static_cast<uint32_t>(size - 60);
  auto buffer = base::MakeRefCounted<PacketBuffer>(
      static_cast<uint32_t>(probe.WireSize()));
  if (probe.Write(buffer.get()) != 0)
    return;
  MultiplexerPacket packet;
  packet.SetControl(kProbe, conversation_, buffer);
  multiplexer_->SendToPacket(peer_, &packet);
}

// The request kind follows from `state_`, so callers change the state before calling. The second
// request returns the `w3` value received in the first answer. The measured MTU and round trip
// travel along, and `AcceptEx` on the other end adopts them instead of measuring its own.
void KcpConnectedSocket::SendHandShakeRequest() {
  if (!multiplexer_ || !peer_)
    return;
  KcpHandShake hs;
  hs.w1 = state_ == kFirstRequest ? KcpHandShake::kConnectFirstRequest
                                  : KcpHandShake::kConnectSecondRequset;
  hs.w2 = static_cast<int32_t>(conversation_);
  hs.w3 = static_cast<int32_t>(kcp_conversation_);
  hs.w4 = options_.mode;
  hs.w5 = static_cast<int32_t>(options_.flags);
  hs.w6 = path_mtu_;
  hs.w7 = smoothed_rtt_;
  auto buffer = base::MakeRefCounted<PacketBuffer>(KcpHandShake::kSize);
  if (hs.Write(buffer.get()) != 0)
    return;
  MultiplexerPacket packet;
  packet.SetControl(kHandShake, conversation_, buffer);
  multiplexer_->SendToPacket(peer_, &packet);
}

void KcpConnectedSocket::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (state_) {
    case kProbing:
    case kFirstRequest:
    case kSecondRequest: {
      const uint32_t limit =
          state_ == kProbing ? kProbeLimitMs : kHandShakeLimitMs;
      // Time is derived from the retry count, not read from the clock. Probing gives up when the
      // count is 39, since 40 * 60 = 2400 ms. Both handshake steps share one count and one limit,
      // because moving to the second request does not reset it: 110 * 60 = 6600 ms.
      const uint32_t elapsed = static_cast<uint32_t>(retry_or_chunk_ + 1) *
                               static_cast<uint32_t>(kRetryPeriodMs);
      if (elapsed >= limit) {
        state_ = kIdle;
        Complete(std::move(connect_item_), kKcpConnectTimedOut);
        return;
      }
      ++retry_or_chunk_;
      if (state_ == kProbing)
        SendProbe();
      else
        SendHandShakeRequest();
      Arm(kRetryPeriodMs);
      return;
    }
    case kConnected:
      UpdateStep();
      return;
    default:
      return;
  }
}

void KcpConnectedSocket::OnProbeAnswer(const ProbeRecord& probe) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A late answer in the first-request state still refines the round trip and MTU, but it does not
  // restart the handshake.
  if (state_ != kProbing && state_ != kFirstRequest)
    return;
  // The answer copies our clock; a forged one cannot make the round trip
  // negative or absurd.
  const int32_t rtt = ClampRtt(static_cast<uint32_t>(Now32() - probe.w1));
  // Zero stands for no sample yet, so the first measurement is taken whole and later ones are
  // averaged in equally: 40 followed by 20 gives 30.
  smoothed_rtt_ = smoothed_rtt_ == 0 ? rtt : (smoothed_rtt_ + rtt) / 2;
  path_mtu_ = std::max(path_mtu_, ClampMtu(int64_t{probe.w3} + 60));
  if (state_ != kProbing)
    return;
  state_ = kFirstRequest;
  retry_or_chunk_ = 0;
  SendHandShakeRequest();
  Arm(kRetryPeriodMs);
}

void KcpConnectedSocket::DoConnectS(const KcpHandShake& hs) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ == kFirstRequest) {
    if (hs.w1 == KcpHandShake::kConnectVersionError) {
      state_ = kIdle;
      Complete(std::move(connect_item_), kKcpVersionRefused);
      return;
    }
    // This value is both the cookie to echo and the conversation number `CreateKcp` gives to KCP.
    // The accepting end takes it from the same handshake field, so both control blocks carry the
    // same number.
    kcp_conversation_ = static_cast<uint32_t>(hs.w3);
    // Set before sending, because the state selects the second kind of request. The retry timer
    // armed for the first request stays in place.
    state_ = kSecondRequest;
    SendHandShakeRequest();
    return;
  }
  if (state_ != kSecondRequest)
    return;
  switch (hs.w1) {
    case KcpHandShake::kConnectCookieError:
      state_ = kIdle;
      Complete(std::move(connect_item_), kKcpCookieRefused);
      return;
    case KcpHandShake::kConnectVersionError:
      state_ = kIdle;
      Complete(std::move(connect_item_), kKcpVersionRefused);
      return;
    case KcpHandShake::kConnectSecondResponse:
    case KcpHandShake::kConnectRepeatResponse:
      break;
    default:
      return;  // a late first response or something unknown
  }
  // Only an answer to the cookie we echoed, naming a real conversation.
  if (static_cast<uint32_t>(hs.w3) != kcp_conversation_ ||
      static_cast<uint32_t>(hs.w2) > 0x3FFFFFFFu)
    return;
  peer_conversation_ = static_cast<uint32_t>(hs.w2);
  // Must come before `CreateKcp`: its first `UpdateStep` returns at once in any other state, and
  // `Output` would refuse the datagrams.
  state_ = kConnected;
  TellPeer(true);
  if (!CreateKcp()) {
    state_ = kIdle;
    Complete(std::move(connect_item_), kKcpNotConnected);
    return;
  }
  Complete(std::move(connect_item_), kKcpOk);
}

// The outcome is reported under the listener's id to the listener's centre. This connection's own
// `centre_` is not touched, so `SetMessageCenter` has to supply one for the results of later
// requests.
void KcpConnectedSocket::AcceptEx(
    uint32_t listener,
    scoped_refptr<IoEMessageCenter> listener_centre,
    scoped_refptr<IoEContext> context,
    scoped_refptr<Multiplexer> multiplexer,
    const KcpHandShake& hs,
    scoped_refptr<SocketAddressRef> peer,
    const KcpSocketOptions& options) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kIdle || !context)
    return;
  options_ = options;
  state_ = kConnected;
  multiplexer_ = std::move(multiplexer);
  path_mtu_ = ClampMtu(hs.w6);
  kcp_conversation_ = static_cast<uint32_t>(hs.w3);
  smoothed_rtt_ = ClampRtt(hs.w7);
  peer_conversation_ = static_cast<uint32_t>(hs.w2);
  peer_ = std::move(peer);
  // The context is passed as a second reference, not moved, because its buffer is still filled in
  // below.
  auto item = NewItem(listener, context);
  if (!multiplexer_ || !CreateKcp()) {
    state_ = kIdle;
    CompleteItem(listener_centre.get(), std::move(item), listener,
                 kKcpNotConnected);
    return;
  }
  // The address block: local address in bytes 0-127, the peer's in 128-255.
  if (!context->buffer || context->buffer->HasStream() ||
      context->buffer->offset() != 0 ||
      context->buffer->capacity() < kAddressBlockSize) {
    // A missing, stream-backed, offset or too small buffer is replaced, since the addresses are
    // written at fixed positions from the start of one block.
    context->buffer = base::MakeRefCounted<PooledBlock>(512);
  }
  uint8_t* bytes = context->buffer->mutable_data();
  // Clearing first leaves zeros after a short address, and a whole slot of zeros when an address
  // is not available.
  std::memset(bytes, 0, kAddressBlockSize);
  net::SockaddrStorage local;
  if (multiplexer_->GetLocalEndPoint().ToSockAddr(local.addr, &local.addr_len))
    std::memcpy(bytes, local.addr,
                std::min<size_t>(local.addr_len, kAddressSlotSize));
  if (peer_)
    std::memcpy(bytes + kAddressSlotSize, peer_->addr(),
                std::min<size_t>(peer_->length(), kAddressSlotSize));
  context->buffer->SetLength(kAddressBlockSize);
  item->bytes = kAddressBlockSize;
  CompleteItem(listener_centre.get(), std::move(item), listener, kKcpOk);
}

bool KcpConnectedSocket::CreateKcp() {
  ReleaseKcp();
  kcp_ = ikcp_create(kcp_conversation_, this);
  if (!kcp_)
    return false;
  int nodelay, interval, resend, nc;
  ModeSettings(options_.mode, &nodelay, &interval, &resend, &nc);
  ikcp_nodelay(kcp_, nodelay, interval, resend, nc);
  ikcp_setoutput(kcp_, &KcpConnectedSocket::Output);
  path_mtu_ = ClampMtu(path_mtu_);
  // KCP's MTU covers only its own output, so the outer headers are taken off: a path of 1428
  // leaves 1384. This also settles `mss`, which `ApplyWindows` and the chunk size below depend on.
  ikcp_setmtu(kcp_, path_mtu_ - kKcpPathOverhead);
  ApplyWindows();
  kcp_->stream = (options_.flags & KcpSocketOptions::kStreamMode) ? 1 : 0;
  // Must follow `ikcp_nodelay`, which sets the minimum retransmission timeout itself and would
  // overwrite this value.
  kcp_->rx_minrto = 10;
  const int mss = static_cast<int>(kcp_->mss);
  // The chunk is a whole number of segments, so pieces fill their segments: an mss of 1360 gives 3
  // * 1360 = 4080. It has to be set before `UpdateStep`, because `FeedSends` advances by this
  // amount and would never finish with a chunk of 0.
  retry_or_chunk_ = std::max(mss, (kSendChunkTarget / mss) * mss);
  UpdateStep();
  return true;
}

// Clearing the pointer makes repeated calls harmless and lets the `kcp_` checks elsewhere turn
// requests away.
void KcpConnectedSocket::ReleaseKcp() {
  if (!kcp_)
    return;
  ikcp_release(kcp_);
  kcp_ = nullptr;
}

bool KcpConnectedSocket::WindowAdmitsQueued() const {
  if (kcp_->nsnd_que == 0)
    return false;
  // The limit is the smaller of the local and the peer's window, narrowed by the congestion window
  // when `nocwnd` is off.
  uint32_t window = std::min(kcp_->snd_wnd, kcp_->rmt_wnd);
  if (kcp_->nocwnd == 0)
    window = std::min(kcp_->cwnd, window);
  // The signed difference keeps the comparison right when sequence numbers wrap. With `snd_una`
  // 100 and a window of 32, a `snd_nxt` of 131 may go out and 132 may not.
  return static_cast<int32_t>(kcp_->snd_nxt - (kcp_->snd_una + window)) < 0;
}

// Decides whether the periodic timer may stop. Unsent or unacknowledged segments, pending
// acknowledgements and undelivered data each keep it running. So does a closed peer window,
// because KCP asks about its reopening from within a flush.
bool KcpConnectedSocket::KcpIdle() const {
  return ikcp_waitsnd(kcp_) == 0 && kcp_->ackcount == 0 &&
         kcp_->nrcv_buf == 0 && kcp_->nrcv_que == 0 && kcp_->rmt_wnd != 0;
}

void KcpConnectedSocket::UpdateStep() {
  if (state_ != kConnected || !kcp_)
    return;
  kcp_->current = Now32();
  ikcp_flush(kcp_);
  // Sends fed here leave with the next step, unless sends flush at once.
  if (FeedSends() && !(options_.flags & KcpSocketOptions::kFlushOnTimer))
    ikcp_flush(kcp_);
  // An idle connection leaves the timer stopped; `FlushAfterFeed` and `Input` arm it again when
  // there is work.
  if (KcpIdle())
    return;
  Arm(kcp_->interval);
}

bool KcpConnectedSocket::FeedSends() {
  if (state_ != kConnected || !kcp_)
    return false;
  bool fed = false;
  // Room is checked once per request, and an admitted request goes in whole. With a window of 64
  // and 63 segments waiting, a request of 30 segments is still taken and brings the count to 93;
  // the next one then waits.
  while (!send_queue_.empty() &&
         ikcp_waitsnd(kcp_) < static_cast<int>(kcp_->snd_wnd)) {
    std::unique_ptr<IoECompletionItem> item = std::move(send_queue_.front());
    send_queue_.pop_front();
    uint32_t length = 0;
    if (BufferData* buffer =
            item->context ? item->context->buffer.get() : nullptr) {
      // A stream buffer may have bytes consumed at its front, which are skipped. Capping the start
      // at the length keeps the subtraction below from wrapping.
      uint32_t start = 0;
      if (buffer->HasStream())
        start = std::min(static_cast<PacketBuffer*>(buffer)->consumed(),
                         buffer->length());
      const char* bytes = reinterpret_cast<const char*>(buffer->data()) + start;
      length = buffer->length() - start;
      // With a chunk of 4080, a 10000-byte request becomes pieces of 4080, 4080 and 1840. An empty
      // request skips the loop and completes with 0 bytes.
      for (uint32_t at = 0; at < length;) {
        const int piece =
            static_cast<int>(std::min<uint32_t>(length - at, retry_or_chunk_));
        ikcp_send(kcp_, bytes + at, piece);
        at += static_cast<uint32_t>(piece);
      }
    }
    item->bytes = length;
    // Success means that the bytes were handed to KCP, not that the peer has received them.
    Complete(std::move(item), kKcpOk);
    fed = true;
  }
  return fed;
}

void KcpConnectedSocket::FlushAfterFeed() {
  // Waiting for the timer is possible only if it is armed. On an idle connection no tick is
  // coming, so the flush happens now even with `kFlushOnTimer`, and the timer is then restarted.
  const bool armed = manager_->IsArmed(this);
  if (!((options_.flags & KcpSocketOptions::kFlushOnTimer) && armed)) {
    kcp_->current = Now32();
    ikcp_flush(kcp_);
  }
  if (!armed)
    Arm(kcp_->interval);
}

// Packs as many whole messages into the front receive as fit, and completes it when the next one
// does not fit or none is left. It never waits to fill a buffer, so receives still queued on
// return hold no data.
void KcpConnectedSocket::DeliverReceives() {
  int n;
  while (!receive_queue_.empty() && (n = ikcp_peeksize(kcp_)) > 0) {
    IoECompletionItem* item = receive_queue_.front().get();
    IoEContext* context = item->context.get();
    const uint32_t filled = item->bytes;
    // `item->bytes` serves as the write position. With 4080 of 4096 bytes filled, 16 remain, so a
    // 1360-byte message completes this receive and goes to the next one.
    uint32_t room = context->buffer ? context->buffer->capacity() - filled : 0;
    if (room < static_cast<uint32_t>(n)) {
      if (filled > 0) {
        Complete(std::move(receive_queue_.front()), kKcpOk);
        receive_queue_.pop_front();
        continue;
      }
      // Only an empty receive gets here, so no delivered bytes are lost with the old buffer. The
      // new block holds at least the whole message.
      context->buffer = base::MakeRefCounted<PooledBlock>(
          std::max<uint32_t>(static_cast<uint32_t>(n), kMinReceiveBuffer));
      room = context->buffer->capacity();
    }
    ikcp_recv(kcp_,
              reinterpret_cast<char*>(context->buffer->mutable_data()) + filled,
              n);
    item->bytes = filled + static_cast<uint32_t>(n);
    context->buffer->SetLength(item->bytes);
    context->result = 0;
    if (ikcp_peeksize(kcp_) <= 0) {
      Complete(std::move(receive_queue_.front()), kKcpOk);
      receive_queue_.pop_front();
    }
  }
}

void KcpConnectedSocket::RecvEx(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context)
    return;
  // When not connected, the new request is reported first and then everything still queued.
  // Without a centre there is nowhere to report, and the request is dropped.
  if (state_ != kConnected || !kcp_) {
    if (centre_) {
      Complete(NewItem(conversation_, std::move(context)), kKcpNotConnected);
      FailAll(kKcpNotConnected);
    }
    return;
  }
  // Receives write from the start of the buffer: one that has consumed
  // bytes in front is replaced.
  if (context->buffer && !context->buffer->HasStream() &&
      context->buffer->offset() != 0)
    context->buffer = nullptr;
  context->result = 0;
  receive_queue_.push_back(NewItem(conversation_, std::move(context)));
  // Messages may have arrived before this receive was posted, so delivery is tried at once.
  DeliverReceives();
}

void KcpConnectedSocket::SendEx(scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context)
    return;
  if (state_ != kConnected || !kcp_) {
    if (centre_) {
      Complete(NewItem(conversation_, std::move(context)), kKcpNotConnected);
      FailAll(kKcpNotConnected);
    }
    return;
  }
  // `FeedSends` reads one contiguous run of bytes from the buffer, so chained data has to be
  // joined before queueing.
  if (context->buffer)
    context->buffer = LinearizePacketBuffer(std::move(context->buffer));
  auto item = NewItem(conversation_, std::move(context));
  item->queued_time = base::NowMilliseconds();
  send_queue_.push_back(std::move(item));
  // If the window is full, the request stays queued behind older ones until `UpdateStep`, `Input`
  // or a changed send buffer size feeds it.
  if (FeedSends())
    FlushAfterFeed();
}

void KcpConnectedSocket::SetReceiveBufferSize(int32_t bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kConnected || !kcp_ || bytes == options_.receive_buffer_size)
    return;
  options_.receive_buffer_size = bytes;
  ApplyWindows();
}

void KcpConnectedSocket::SetSendBufferSize(int32_t bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kConnected || !kcp_ || bytes == options_.send_buffer_size)
    return;
  options_.send_buffer_size = bytes;
  ApplyWindows();
  // A larger window may admit sends that were already waiting, so they are fed now and not at the
  // next tick.
  if (FeedSends())
    FlushAfterFeed();
}

void KcpConnectedSocket::Input(const MultiplexerPacket& packet) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kConnected || !kcp_ ||
      packet.SourceConversation() != peer_conversation_ ||
      packet.PayloadSize() == 0)
    return;
  // KCP measures the round trip against this clock while it handles acknowledgements, so a stale
  // value would inflate or hide delay.
  kcp_->current = Now32();
  // Acknowledging at once answers the datagrams already waiting for this
  // thread with one acknowledgement datagram rather than one each: a burst
  // of a full window acknowledged datagram by datagram overflows the
  // sender's 64-KiB socket buffer, and every acknowledgement lost there
  // holds the sender's window shut. A closed peer window still acknowledges
  // at once inside the core.
  ikcp_input(kcp_, reinterpret_cast<const char*>(packet.PayloadData()),
             static_cast<long>(packet.PayloadSize()), 0);
  if ((options_.flags & KcpSocketOptions::kAckNoDelay) && kcp_->ackcount > 0 &&
      !ack_flush_posted_) {
    // The flag limits a burst to one posted flush; further datagrams only add to the
    // acknowledgements it will send.
    ack_flush_posted_ = true;
    manager_->PostAckFlush(this);
  }
  // When sends flush at once, the room that acknowledgements open takes the
  // sends waiting for it now rather than at the next update step, both the
  // requests waiting for the send window and the segments KCP queued behind
  // the peer's window: a full window would otherwise stand still for an
  // interval each time.
  if (!(options_.flags & KcpSocketOptions::kFlushOnTimer)) {
    const bool fed = !send_queue_.empty() && FeedSends();
    if (fed || WindowAdmitsQueued())
      FlushAfterFeed();
  }
  // The timer may have stopped while the connection was idle, and what just arrived can leave
  // acknowledgements or retransmissions to drive.
  if (!manager_->IsArmed(this))
    Arm(kcp_->interval);
  DeliverReceives();
}

void KcpConnectedSocket::FlushPendingAcks() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the early return. Otherwise a flush that finds nothing to do, for instance
  // because `FlushAfterFeed` already sent the acknowledgements, would stop `Input` from posting
  // again.
  ack_flush_posted_ = false;
  if (state_ != kConnected || !kcp_ || kcp_->ackcount == 0)
    return;
  kcp_->current = Now32();
  ikcp_flush_ack(kcp_);
}

// KCP calls this for each datagram it produces, with the pointer given to `ikcp_create`. The
// payload is passed next to the packet, which is why `SetData` gets a null buffer.
int KcpConnectedSocket::Output(const char* buf, int len, ikcpcb*, void* user) {
  auto* self = static_cast<KcpConnectedSocket*>(user);
  if (self->state_ != kConnected || !self->multiplexer_ || len <= 0)
    return -1;
  MultiplexerPacket packet;
  packet.SetSourceConversation(self->conversation_);
  packet.SetData(kKcpSegment, self->peer_conversation_, nullptr);
  self->multiplexer_->SendToPacketAndData(self->peer_, &packet,
                                          reinterpret_cast<const uint8_t*>(buf),
                                          static_cast<uint32_t>(len));
  return 0;
}

void KcpConnectedSocket::Close(bool force) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (centre_)
    FailAll(kKcpNotConnected);
  if (kcp_) {
    // One last flush for data KCP already holds. It runs while the state is still connected, since
    // `Output` drops everything after that, and nothing is retransmitted once the block is
    // released.
    kcp_->current = Now32();
    ikcp_flush(kcp_);
    ReleaseKcp();
  }
  manager_->UnlinkTimer(this);
  // An orderly close keeps the multiplexer so that close requests can be sent. A second `Close`
  // finds the closing state, fails this test and goes idle.
  if ((state_ == kConnected || state_ == kSecondRequest) &&
      peer_conversation_ != kNoConversation && !force) {
    state_ = kClosing;
    SendCloseRequest();
    return;
  }
  multiplexer_ = nullptr;
  state_ = kIdle;
}

// Sends a single request and arms no timer, and `OnTimer` does nothing while closing, so any
// repetition is up to the caller.
void KcpConnectedSocket::SendCloseRequest() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kClosing || !multiplexer_)
    return;
  CloseRecord record;
  record.w0 = CloseRecord::kRequest;
  record.w1 = kcp_conversation_;
  record.w2 = peer_conversation_;
  auto buffer = base::MakeRefCounted<PacketBuffer>(CloseRecord::kSize);
  if (record.Write(buffer.get()) != 0)
    return;
  MultiplexerPacket packet;
  packet.SetControl(kClose, conversation_, buffer);
  multiplexer_->SendToPacket(peer_, &packet);
}

void KcpConnectedSocket::PeerClose() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kConnected && state_ != kSecondRequest)
    return;
  // The table forgets the peer before anyone hears of the loss, so whoever
  // handles the event sees the conversation as already unpaired.
  if (multiplexer_)
    TellPeer(false);
  // Without a centre no completion can be posted, so the loss is recorded in the context itself.
  if (connect_item_ && !centre_ && connect_item_->context)
    connect_item_->context->result = kKcpConnectionLost;
  if (centre_)
    FailAll(kKcpConnectionLost);
  ReleaseKcp();
  manager_->UnlinkTimer(this);
  multiplexer_ = nullptr;
  state_ = kIdle;
}

void KcpConnectedSocket::OnMultiplexerError(Multiplexer* multiplexer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Errors of a socket this connection does not use, or has already let go, are ignored.
  if (!multiplexer || multiplexer != multiplexer_.get())
    return;
  multiplexer_ = nullptr;
  state_ = kIdle;
  if (connect_item_ && !centre_ && connect_item_->context)
    connect_item_->context->result = kKcpConnectionLost;
  if (centre_)
    FailAll(kKcpConnectionLost);
  ReleaseKcp();
  manager_->UnlinkTimer(this);
}

void KcpConnectedSocket::ExitMessageCenter(IoEMessageCenter* centre) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!centre || centre != centre_.get())
    return;
  // Runs while `centre_` is still set, because the completions are delivered through it; the
  // reference is dropped last.
  FailAll(kKcpMessageCenterDetached);
  state_ = kIdle;
  ReleaseKcp();
  manager_->UnlinkTimer(this);
  centre_ = nullptr;
}

void KcpConnectedSocket::SetMessageCenter(
    scoped_refptr<IoEMessageCenter> centre) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first centre stays until `ExitMessageCenter` clears it; later calls change nothing before
  // that.
  if (!centre_)
    centre_ = std::move(centre);
}

// Registers the current `peer_conversation_`, so that field must be assigned before a call with
// true. A host without a registry makes this a no-op.
void KcpConnectedSocket::TellPeer(bool known) {
  KcpPeerRegistry* registry = manager_->registry();
  if (!registry)
    return;
  if (known)
    registry->SetPeerConversation(conversation_, peer_conversation_);
  else
    registry->ClearPeerConversation(conversation_);
}

}  // namespace aio
