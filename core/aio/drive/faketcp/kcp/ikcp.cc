#include "core/aio/drive/faketcp/kcp/ikcp.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Sequence numbers and timestamps wrap; order them by signed distance.
inline IINT32 TimeDiff(IUINT32 later, IUINT32 earlier) {
  return static_cast<IINT32>(later - earlier);
}

// Little-endian field access, independent of the host's byte order.
inline void Put16(char* p, IUINT16 v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
inline void Put32(char* p, IUINT32 v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline IUINT16 Get16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<IUINT16>(u[0] | (u[1] << 8));
}
inline IUINT32 Get32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<IUINT32>(u[0]) | (static_cast<IUINT32>(u[1]) << 8) |
         (static_cast<IUINT32>(u[2]) << 16) |
         (static_cast<IUINT32>(u[3]) << 24);
}

void EncodeHeader(char* p, const IKCPSEG& seg, IUINT32 len) {
  Put32(p, seg.conv);
  p[4] = static_cast<char>(seg.cmd);
  p[5] = static_cast<char>(seg.frg);
  Put16(p + 6, static_cast<IUINT16>(seg.wnd));
  Put32(p + 8, seg.ts);
  Put32(p + 12, seg.sn);
  Put32(p + 16, seg.una);
  Put32(p + 20, len);
}

// Collects segments into datagrams of at most mtu bytes.
class OutputAssembler {
 public:
  explicit OutputAssembler(ikcpcb* kcp) : kcp_(kcp) { kcp_->buffer.clear(); }
  ~OutputAssembler() { Flush(); }

  void Add(const IKCPSEG& seg, const char* data, IUINT32 len) {
    auto& out = kcp_->buffer;
    if (!out.empty() && out.size() + IKCP_OVERHEAD + len > kcp_->mtu)
      Flush();
    const size_t at = out.size();
    out.resize(at + IKCP_OVERHEAD + len);
    EncodeHeader(out.data() + at, seg, len);
    if (len)
      std::memcpy(out.data() + at + IKCP_OVERHEAD, data, len);
  }

  void Flush() {
    auto& out = kcp_->buffer;
    if (out.empty())
      return;
    if (kcp_->output)
      kcp_->output(out.data(), static_cast<int>(out.size()), kcp_, kcp_->user);
    out.clear();
  }

 private:
  ikcpcb* const kcp_;
};

IUINT32 WndUnused(const ikcpcb* kcp) {
  return kcp->nrcv_que < kcp->rcv_wnd ? kcp->rcv_wnd - kcp->nrcv_que : 0;
}

// Moves in-order segments from the receive buffer to the receive queue while
// the queue has room.
void MoveReceived(ikcpcb* kcp) {
  while (!kcp->rcv_buf.empty()) {
    IKCPSEG& seg = kcp->rcv_buf.front();
    if (seg.sn != kcp->rcv_nxt || kcp->nrcv_que >= kcp->rcv_wnd)
      break;
    kcp->rcv_queue.push_back(std::move(seg));
    kcp->rcv_buf.pop_front();
    --kcp->nrcv_buf;
    ++kcp->nrcv_que;
    ++kcp->rcv_nxt;
  }
}

// Round-trip estimate as in RFC 6298 (gains 1/8 and 1/4). Computed in 64
// bits: a hostile echo of an old timestamp gives an RTT near 2^31.
void UpdateAck(ikcpcb* kcp, IINT32 rtt) {
  int64_t srtt = kcp->rx_srtt;
  int64_t rttval = kcp->rx_rttval;
  if (srtt == 0) {
    srtt = rtt;
    rttval = rtt / 2;
  } else {
    const int64_t delta = rtt > srtt ? rtt - srtt : srtt - rtt;
    rttval = (3 * rttval + delta) / 4;
    srtt = (7 * srtt + rtt) / 8;
    if (srtt < 1)
      srtt = 1;
  }
  kcp->rx_srtt = static_cast<IINT32>(srtt);
  kcp->rx_rttval = static_cast<IINT32>(rttval);
  const int64_t rto = srtt + std::max<int64_t>(kcp->interval, 4 * rttval);
  kcp->rx_rto = static_cast<IINT32>(
      std::min<int64_t>(std::max<int64_t>(rto, kcp->rx_minrto), IKCP_RTO_MAX));
}

void ShrinkBuf(ikcpcb* kcp) {
  kcp->snd_una = kcp->snd_buf.empty() ? kcp->snd_nxt : kcp->snd_buf.front().sn;
}

void ParseAck(ikcpcb* kcp, IUINT32 sn) {
  if (TimeDiff(sn, kcp->snd_una) < 0 || TimeDiff(sn, kcp->snd_nxt) >= 0)
    return;
  for (auto it = kcp->snd_buf.begin(); it != kcp->snd_buf.end(); ++it) {
    if (it->sn == sn) {
      kcp->snd_buf.erase(it);
      --kcp->nsnd_buf;
      break;
    }
    if (TimeDiff(sn, it->sn) < 0)
      break;
  }
}

void ParseUna(ikcpcb* kcp, IUINT32 una) {
  while (!kcp->snd_buf.empty() && TimeDiff(una, kcp->snd_buf.front().sn) > 0) {
    kcp->snd_buf.pop_front();
    --kcp->nsnd_buf;
  }
}

void ParseFastack(ikcpcb* kcp, IUINT32 sn) {
  if (TimeDiff(sn, kcp->snd_una) < 0 || TimeDiff(sn, kcp->snd_nxt) >= 0)
    return;
  for (IKCPSEG& seg : kcp->snd_buf) {
    if (TimeDiff(sn, seg.sn) < 0)
      break;
    if (sn != seg.sn)
      ++seg.fastack;
  }
}

void ParseData(ikcpcb* kcp, IKCPSEG&& seg) {
  const IUINT32 sn = seg.sn;
  if (TimeDiff(sn, kcp->rcv_nxt + kcp->rcv_wnd) >= 0 ||
      TimeDiff(sn, kcp->rcv_nxt) < 0)
    return;
  // Most segments arrive in order: search from the back.
  auto it = kcp->rcv_buf.end();
  bool repeat = false;
  while (it != kcp->rcv_buf.begin()) {
    auto prev = std::prev(it);
    if (prev->sn == sn) {
      repeat = true;
      break;
    }
    if (TimeDiff(sn, prev->sn) > 0)
      break;
    it = prev;
  }
  if (!repeat) {
    kcp->rcv_buf.insert(it, std::move(seg));
    ++kcp->nrcv_buf;
  }
  MoveReceived(kcp);
}

void FlushAcks(ikcpcb* kcp, OutputAssembler& out, const IKCPSEG& base) {
  IKCPSEG seg = base;
  seg.cmd = IKCP_CMD_ACK;
  for (IUINT32 i = 0; i < kcp->ackcount; ++i) {
    seg.sn = kcp->acklist[2 * i];
    seg.ts = kcp->acklist[2 * i + 1];
    out.Add(seg, nullptr, 0);
  }
  kcp->ackcount = 0;
  kcp->acklist.clear();
}

IKCPSEG ControlBase(const ikcpcb* kcp) {
  IKCPSEG seg;
  seg.conv = kcp->conv;
  seg.wnd = WndUnused(kcp);
  seg.una = kcp->rcv_nxt;
  return seg;
}

}  // namespace

ikcpcb* ikcp_create(IUINT32 conv, void* user) {
  void* mem = nullptr;
  try {
    mem = kcp::Allocate(sizeof(IKCPCB));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  ikcpcb* kcp = nullptr;
  try {
    kcp = new (mem) IKCPCB();
  } catch (const std::bad_alloc&) {
    kcp::Free(mem);
    return nullptr;
  }
  kcp->conv = conv;
  kcp->user = user;
  try {
    kcp->buffer.reserve((kcp->mtu + IKCP_OVERHEAD) * 3);
  } catch (const std::bad_alloc&) {
    ikcp_release(kcp);
    return nullptr;
  }
  return kcp;
}

void ikcp_release(ikcpcb* kcp) {
  if (!kcp)
    return;
  kcp->~IKCPCB();
  kcp::Free(kcp);
}

void ikcp_setoutput(
    ikcpcb* kcp,
    int (*output)(const char* buf, int len, ikcpcb* kcp, void* user)) {
  kcp->output = output;
}

int ikcp_peeksize(const ikcpcb* kcp) {
  if (kcp->rcv_queue.empty())
    return -1;
  const IKCPSEG& first = kcp->rcv_queue.front();
  if (first.frg == 0)
    return static_cast<int>(first.len());
  if (kcp->nrcv_que < first.frg + 1)
    return -1;
  size_t length = 0;
  for (const IKCPSEG& seg : kcp->rcv_queue) {
    length += seg.len();
    if (seg.frg == 0)
      return length > static_cast<size_t>(INT32_MAX) ? -1
                                                     : static_cast<int>(length);
  }
  return -1;
}

int ikcp_recv(ikcpcb* kcp, char* buffer, int len) {
  const bool peek = len < 0;
  if (kcp->rcv_queue.empty())
    return -1;
  if (len == INT32_MIN)
    return -3;
  if (len < 0)
    len = -len;
  const int size = ikcp_peeksize(kcp);
  if (size < 0)
    return -2;
  if (size > len)
    return -3;

  const bool recover = kcp->nrcv_que >= kcp->rcv_wnd;
  int copied = 0;
  if (peek) {
    for (const IKCPSEG& seg : kcp->rcv_queue) {
      if (buffer && seg.len())
        std::memcpy(buffer + copied, seg.data.data(), seg.len());
      copied += static_cast<int>(seg.len());
      if (seg.frg == 0)
        break;
    }
    return copied;
  }
  while (!kcp->rcv_queue.empty()) {
    IKCPSEG& seg = kcp->rcv_queue.front();
    if (buffer && seg.len())
      std::memcpy(buffer + copied, seg.data.data(), seg.len());
    copied += static_cast<int>(seg.len());
    const IUINT32 fragment = seg.frg;
    kcp->rcv_queue.pop_front();
    --kcp->nrcv_que;
    if (fragment == 0)
      break;
  }

  MoveReceived(kcp);
  // The queue was full, so the peer saw a closed window: tell it that the
  // window is open again.
  if (kcp->nrcv_que < kcp->rcv_wnd && recover)
    kcp->probe |= IKCP_ASK_TELL;
  return copied;
}

int ikcp_send(ikcpcb* kcp, const char* buffer, int len) {
  if (kcp->mss == 0 || len < 0 || (!buffer && len > 0))
    return -1;

  if (kcp->stream && !kcp->snd_queue.empty()) {
    IKCPSEG& last = kcp->snd_queue.back();
    if (last.len() < kcp->mss) {
      const IUINT32 extend =
          std::min(static_cast<IUINT32>(len), kcp->mss - last.len());
      last.data.insert(last.data.end(), buffer, buffer + extend);
      last.frg = 0;
      buffer += extend;
      len -= static_cast<int>(extend);
    }
    if (len <= 0)
      return 0;
  }

  IUINT32 count = static_cast<IUINT32>(len) <= kcp->mss
                      ? 1
                      : (static_cast<IUINT32>(len) + kcp->mss - 1) / kcp->mss;
  if (count >= IKCP_WND_RCV)
    return -2;
  if (count == 0)
    count = 1;

  for (IUINT32 i = 0; i < count; ++i) {
    const IUINT32 size = std::min(static_cast<IUINT32>(len), kcp->mss);
    IKCPSEG seg;
    if (size)
      seg.data.assign(buffer, buffer + size);
    seg.frg = kcp->stream ? 0 : count - i - 1;
    kcp->snd_queue.push_back(std::move(seg));
    ++kcp->nsnd_que;
    if (size)
      buffer += size;
    len -= static_cast<int>(size);
  }
  return 0;
}

int ikcp_input(ikcpcb* kcp, const char* data, long size, int ack_nodelay) {
  const IUINT32 prev_una = kcp->snd_una;
  IUINT32 maxack = 0;
  bool have_ack = false;
  int result = 0;

  if (!data || size < static_cast<long>(IKCP_OVERHEAD))
    return -1;

  while (size >= static_cast<long>(IKCP_OVERHEAD)) {
    IKCPSEG hdr;
    hdr.conv = Get32(data);
    if (hdr.conv != kcp->conv) {
      result = -1;
      break;
    }
    hdr.cmd = static_cast<unsigned char>(data[4]);
    hdr.frg = static_cast<unsigned char>(data[5]);
    hdr.wnd = Get16(data + 6);
    hdr.ts = Get32(data + 8);
    hdr.sn = Get32(data + 12);
    hdr.una = Get32(data + 16);
    const IUINT32 len = Get32(data + 20);
    data += IKCP_OVERHEAD;
    size -= IKCP_OVERHEAD;

    if (static_cast<unsigned long>(size) < len) {
      result = -2;
      break;
    }
    if (hdr.cmd < IKCP_CMD_PUSH || hdr.cmd > IKCP_CMD_WINS) {
      result = -3;
      break;
    }

    kcp->rmt_wnd = hdr.wnd;
    ParseUna(kcp, hdr.una);
    ShrinkBuf(kcp);

    if (hdr.cmd == IKCP_CMD_ACK) {
      // A sample from the future or older than the longest time-out is an
      // echo of a timestamp we never sent (or one long forgotten): taken in,
      // it would pin the retransmission time-out at its maximum.
      const IINT32 rtt = TimeDiff(kcp->current, hdr.ts);
      if (rtt >= 0 && rtt <= static_cast<IINT32>(IKCP_RTO_MAX))
        UpdateAck(kcp, rtt);
      ParseAck(kcp, hdr.sn);
      ShrinkBuf(kcp);
      if (!have_ack) {
        have_ack = true;
        maxack = hdr.sn;
      } else if (TimeDiff(hdr.sn, maxack) > 0) {
        maxack = hdr.sn;
      }
    } else if (hdr.cmd == IKCP_CMD_PUSH) {
      // A message of at least as many fragments as the receive window could
      // never be completed: its fragments would fill the receive queue and
      // wedge the conversation. Such a segment is dropped unacknowledged.
      if (hdr.frg < kcp->rcv_wnd &&
          TimeDiff(hdr.sn, kcp->rcv_nxt + kcp->rcv_wnd) < 0) {
        kcp->acklist.push_back(hdr.sn);
        kcp->acklist.push_back(hdr.ts);
        ++kcp->ackcount;
        if (TimeDiff(hdr.sn, kcp->rcv_nxt) >= 0) {
          if (len)
            hdr.data.assign(data, data + len);
          ParseData(kcp, std::move(hdr));
        }
      }
    } else if (hdr.cmd == IKCP_CMD_WASK) {
      kcp->probe |= IKCP_ASK_TELL;
    }
    // IKCP_CMD_WINS: the window was taken from the header above.

    data += len;
    size -= static_cast<long>(len);
  }

  if (have_ack)
    ParseFastack(kcp, maxack);

  // New data was acknowledged: open the congestion window.
  if (TimeDiff(kcp->snd_una, prev_una) > 0 && kcp->cwnd < kcp->rmt_wnd) {
    const IUINT32 mss = kcp->mss;
    if (kcp->cwnd < kcp->ssthresh) {
      ++kcp->cwnd;
      kcp->incr += mss;
    } else {
      if (kcp->incr < mss)
        kcp->incr = mss;
      kcp->incr += (mss * mss) / std::max(kcp->incr, 1u) + (mss / 16);
      if ((kcp->cwnd + 1) * mss <= kcp->incr)
        kcp->cwnd = (kcp->incr + mss - 1) / (mss > 0 ? mss : 1);
    }
    if (kcp->cwnd > kcp->rmt_wnd) {
      kcp->cwnd = kcp->rmt_wnd;
      kcp->incr = kcp->rmt_wnd * mss;
    }
  }

  if (kcp->ackcount > 0 && (ack_nodelay || kcp->rmt_wnd == 0))
    ikcp_flush_ack(kcp);
  return result;
}

void ikcp_flush_ack(ikcpcb* kcp) {
  if (kcp->ackcount == 0)
    return;
  OutputAssembler out(kcp);
  FlushAcks(kcp, out, ControlBase(kcp));
}

void ikcp_flush(ikcpcb* kcp) {
  const IUINT32 current = kcp->current;
  bool lost = false;
  IUINT32 change = 0;
  const IKCPSEG base = ControlBase(kcp);

  OutputAssembler out(kcp);
  FlushAcks(kcp, out, base);

  // Probe a closed remote window, backing off from 7 s up to 120 s.
  if (kcp->rmt_wnd == 0) {
    if (kcp->probe_wait == 0) {
      kcp->probe_wait = IKCP_PROBE_INIT;
      kcp->ts_probe = current + kcp->probe_wait;
    } else if (TimeDiff(current, kcp->ts_probe) >= 0) {
      if (kcp->probe_wait < IKCP_PROBE_INIT)
        kcp->probe_wait = IKCP_PROBE_INIT;
      kcp->probe_wait += kcp->probe_wait / 2;
      if (kcp->probe_wait > IKCP_PROBE_LIMIT)
        kcp->probe_wait = IKCP_PROBE_LIMIT;
      kcp->ts_probe = current + kcp->probe_wait;
      kcp->probe |= IKCP_ASK_SEND;
    }
  } else {
    kcp->ts_probe = 0;
    kcp->probe_wait = 0;
  }

  if (kcp->probe & IKCP_ASK_SEND) {
    IKCPSEG seg = base;
    seg.cmd = IKCP_CMD_WASK;
    out.Add(seg, nullptr, 0);
  }
  if (kcp->probe & IKCP_ASK_TELL) {
    IKCPSEG seg = base;
    seg.cmd = IKCP_CMD_WINS;
    out.Add(seg, nullptr, 0);
  }
  kcp->probe = 0;

  IUINT32 cwnd = std::min(kcp->snd_wnd, kcp->rmt_wnd);
  if (kcp->nocwnd == 0)
    cwnd = std::min(kcp->cwnd, cwnd);

  while (TimeDiff(kcp->snd_nxt, kcp->snd_una + cwnd) < 0 &&
         !kcp->snd_queue.empty()) {
    IKCPSEG seg = std::move(kcp->snd_queue.front());
    kcp->snd_queue.pop_front();
    --kcp->nsnd_que;
    seg.conv = kcp->conv;
    seg.cmd = IKCP_CMD_PUSH;
    seg.wnd = base.wnd;
    seg.ts = current;
    seg.sn = kcp->snd_nxt++;
    seg.una = kcp->rcv_nxt;
    seg.resendts = current;
    seg.rto = static_cast<IUINT32>(kcp->rx_rto);
    seg.fastack = 0;
    seg.xmit = 0;
    kcp->snd_buf.push_back(std::move(seg));
    ++kcp->nsnd_buf;
  }

  const IUINT32 resent =
      kcp->fastresend > 0 ? static_cast<IUINT32>(kcp->fastresend) : 0xFFFFFFFF;
  const IUINT32 rtomin =
      kcp->nodelay == 0 ? static_cast<IUINT32>(kcp->rx_rto) >> 3 : 0;

  for (IKCPSEG& seg : kcp->snd_buf) {
    bool needsend = false;
    if (seg.xmit == 0) {
      needsend = true;
      ++seg.xmit;
      seg.rto = static_cast<IUINT32>(kcp->rx_rto);
      seg.resendts = current + seg.rto + rtomin;
    } else if (TimeDiff(current, seg.resendts) >= 0) {
      needsend = true;
      ++seg.xmit;
      ++kcp->xmit;
      if (kcp->nodelay == 0) {
        seg.rto += std::max(seg.rto, static_cast<IUINT32>(kcp->rx_rto));
      } else {
        const IUINT32 step =
            kcp->nodelay < 2 ? seg.rto : static_cast<IUINT32>(kcp->rx_rto);
        seg.rto += step / 2;
      }
      seg.resendts = current + seg.rto;
      lost = true;
    } else if (seg.fastack >= resent) {
      if (seg.xmit <= static_cast<IUINT32>(kcp->fastlimit) ||
          kcp->fastlimit <= 0) {
        needsend = true;
        ++seg.xmit;
        seg.fastack = 0;
        seg.resendts = current + seg.rto;
        ++change;
      }
    }

    if (needsend) {
      seg.ts = current;
      seg.wnd = base.wnd;
      seg.una = kcp->rcv_nxt;
      out.Add(seg, seg.data.data(), seg.len());
      if (seg.xmit >= kcp->dead_link)
        kcp->state = static_cast<IUINT32>(-1);
    }
  }
  out.Flush();

  if (change) {
    const IUINT32 inflight = kcp->snd_nxt - kcp->snd_una;
    kcp->ssthresh = std::max(inflight / 2, IKCP_THRESH_MIN);
    kcp->cwnd = kcp->ssthresh + resent;
    kcp->incr = kcp->cwnd * kcp->mss;
  }
  if (lost) {
    kcp->ssthresh = std::max(cwnd / 2, IKCP_THRESH_MIN);
    kcp->cwnd = 1;
    kcp->incr = kcp->mss;
  }
  if (kcp->cwnd < 1) {
    kcp->cwnd = 1;
    kcp->incr = kcp->mss;
  }
}

void ikcp_update(ikcpcb* kcp, IUINT32 current) {
  kcp->current = current;
  if (kcp->updated == 0) {
    kcp->updated = 1;
    kcp->ts_flush = current;
  }
  IINT32 slap = TimeDiff(current, kcp->ts_flush);
  if (slap >= 10000 || slap < -10000) {
    kcp->ts_flush = current;
    slap = 0;
  }
  if (slap >= 0) {
    kcp->ts_flush += kcp->interval;
    if (TimeDiff(current, kcp->ts_flush) >= 0)
      kcp->ts_flush = current + kcp->interval;
    ikcp_flush(kcp);
  }
}

IUINT32 ikcp_check(const ikcpcb* kcp, IUINT32 current) {
  if (kcp->updated == 0)
    return current;
  IUINT32 ts_flush = kcp->ts_flush;
  if (TimeDiff(current, ts_flush) >= 10000 ||
      TimeDiff(current, ts_flush) < -10000)
    ts_flush = current;
  if (TimeDiff(current, ts_flush) >= 0)
    return current;

  const IINT32 tm_flush = TimeDiff(ts_flush, current);
  IINT32 tm_packet = 0x7FFFFFFF;
  for (const IKCPSEG& seg : kcp->snd_buf) {
    const IINT32 diff = TimeDiff(seg.resendts, current);
    if (diff <= 0)
      return current;
    tm_packet = std::min(tm_packet, diff);
  }
  IUINT32 minimal = static_cast<IUINT32>(std::min(tm_packet, tm_flush));
  if (minimal >= kcp->interval)
    minimal = kcp->interval;
  return current + minimal;
}

int ikcp_setmtu(ikcpcb* kcp, int mtu) {
  if (mtu < 50)
    return -1;
  kcp->mtu = static_cast<IUINT32>(mtu);
  kcp->mss = kcp->mtu - IKCP_OVERHEAD;
  kcp->buffer.clear();
  kcp->buffer.shrink_to_fit();
  kcp->buffer.reserve((static_cast<size_t>(kcp->mtu) + IKCP_OVERHEAD) * 3);
  return 0;
}

int ikcp_interval(ikcpcb* kcp, int interval) {
  kcp->interval = static_cast<IUINT32>(std::clamp(interval, 10, 5000));
  return 0;
}

int ikcp_wndsize(ikcpcb* kcp, int sndwnd, int rcvwnd) {
  if (sndwnd > 0)
    kcp->snd_wnd = static_cast<IUINT32>(sndwnd);
  // Never below the fragment limit: a peer may send messages of up to 127
  // fragments, and the whole of one must fit the receive queue.
  if (rcvwnd > 0)
    kcp->rcv_wnd = std::max(static_cast<IUINT32>(rcvwnd), IKCP_WND_RCV);
  return 0;
}

int ikcp_waitsnd(const ikcpcb* kcp) {
  return static_cast<int>(kcp->nsnd_buf + kcp->nsnd_que);
}

int ikcp_nodelay(ikcpcb* kcp, int nodelay, int interval, int resend, int nc) {
  if (nodelay >= 0) {
    kcp->nodelay = static_cast<IUINT32>(nodelay);
    kcp->rx_minrto = static_cast<IINT32>(nodelay ? IKCP_RTO_NDL : IKCP_RTO_MIN);
  }
  if (interval >= 0)
    ikcp_interval(kcp, interval);
  if (resend >= 0)
    kcp->fastresend = resend;
  if (nc >= 0)
    kcp->nocwnd = nc;
  return 0;
}

void ikcp_allocator(void* (*new_malloc)(size_t), void (*new_free)(void*)) {
  kcp::SetAllocator(new_malloc, new_free);
}

IUINT32 ikcp_getconv(const void* ptr, long size) {
  if (!ptr || size < 4)
    return 0;
  return Get32(static_cast<const char*>(ptr));
}
