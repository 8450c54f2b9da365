// The KCP core's wire layout, its interface contracts, its timers (RTO,
// fast retransmission, dead link, window probing) and its handling of
// hostile datagrams.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/aio/drive/faketcp/kcp/ikcp.h"
#include "core/aio/drive/faketcp/kcp/tests/support/kcp_link.h"
#include "gtest/gtest.h"

namespace kcp_test {
namespace {

// A control block whose output datagrams are collected.
class Captured {
 public:
  explicit Captured(IUINT32 conv) : kcp_(ikcp_create(conv, this)) {
    ikcp_setoutput(kcp_, [](const char* buf, int len, ikcpcb*, void* user) {
      static_cast<Captured*>(user)->out_.emplace_back(buf, len);
      return 0;
    });
  }
  ~Captured() { ikcp_release(kcp_); }
  ikcpcb* operator->() { return kcp_; }
  ikcpcb* get() { return kcp_; }
  std::vector<std::string>& out() { return out_; }

 private:
  ikcpcb* kcp_;
  std::vector<std::string> out_;
};

std::string Le32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Segment(uint32_t conv,
                    uint8_t cmd,
                    uint8_t frg,
                    uint16_t wnd,
                    uint32_t ts,
                    uint32_t sn,
                    uint32_t una,
                    const std::string& payload,
                    uint32_t claimed_len) {
  return Le32(conv) + char(cmd) + char(frg) + char(wnd & 0xFF) +
         char(wnd >> 8) + Le32(ts) + Le32(sn) + Le32(una) + Le32(claimed_len) +
         payload;
}

std::string Push(uint32_t sn, const std::string& payload, uint8_t frg = 0) {
  return Segment(0x11223344, 81, frg, 128, 1000, sn, 0, payload,
                 static_cast<uint32_t>(payload.size()));
}

int Input(ikcpcb* kcp, const std::string& d, int ack_nodelay = 0) {
  return ikcp_input(kcp, d.data(), static_cast<long>(d.size()), ack_nodelay);
}

TEST(KcpCoreTest, SegmentHeaderLayout) {
  Captured a(0x11223344);
  a->current = 0x0A0B0C0D;
  ASSERT_EQ(ikcp_send(a.get(), "abc", 3), 0);
  // The congestion window starts at 0 and opens to 1 at the end of the
  // first flush.
  ikcp_flush(a.get());  // no ikcp_update before: a full flush all the same
  EXPECT_TRUE(a.out().empty());
  EXPECT_EQ(a->cwnd, 1u);
  ikcp_flush(a.get());
  ASSERT_EQ(a.out().size(), 1u);
  const unsigned char expected_push[] = {0x44, 0x33, 0x22, 0x11,  // conv
                                         0x51,                    // cmd push
                                         0x00,                    // frg
                                         0x80, 0x00,              // wnd 128
                                         0x0D, 0x0C, 0x0B, 0x0A,  // ts
                                         0x00, 0x00, 0x00, 0x00,  // sn
                                         0x00, 0x00, 0x00, 0x00,  // una
                                         0x03, 0x00, 0x00, 0x00,  // len
                                         'a',  'b',  'c'};
  EXPECT_EQ(a.out()[0],
            std::string(reinterpret_cast<const char*>(expected_push),
                        sizeof(expected_push)));

  // The receiver acknowledges at once when asked to: ack of sn 0 echoing
  // the timestamp, una 1, window 127 (one message waits to be read).
  Captured b(0x11223344);
  b->current = 0x0A0B0C20;
  EXPECT_EQ(Input(b.get(), a.out()[0], 1), 0);
  ASSERT_EQ(b.out().size(), 1u);
  const unsigned char expected_ack[] = {
      0x44, 0x33, 0x22, 0x11, 0x52, 0x00, 0x7F, 0x00, 0x0D, 0x0C, 0x0B, 0x0A,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(b.out()[0], std::string(reinterpret_cast<const char*>(expected_ack),
                                    sizeof(expected_ack)));
  char buf[8];
  EXPECT_EQ(ikcp_recv(b.get(), buf, sizeof(buf)), 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST(KcpCoreTest, MessageFragmentsCountDown) {
  Captured a(7);
  const std::string message = PatternBytes(2 * a->mss + 1, 3);
  ASSERT_EQ(ikcp_send(a.get(), message.data(), int(message.size())), 0);
  EXPECT_EQ(a->nsnd_que, 3u);
  ikcp_nodelay(a.get(), 0, 10, 0, 1);  // no congestion window: all at once
  ikcp_flush(a.get());
  std::vector<int> frg;
  std::vector<uint32_t> sn;
  for (const std::string& d : a.out()) {
    for (size_t at = 0; at + 24 <= d.size();) {
      frg.push_back(static_cast<unsigned char>(d[at + 5]));
      sn.push_back(static_cast<unsigned char>(d[at + 12]));
      uint32_t len;
      std::memcpy(&len, d.data() + at + 20, 4);
      at += 24 + len;
    }
  }
  EXPECT_EQ(frg, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(sn, (std::vector<uint32_t>{0, 1, 2}));
  for (const std::string& d : a.out())
    EXPECT_LE(d.size(), a->mtu);

  // Reassembled only once the last fragment is there.
  Captured b(7);
  EXPECT_EQ(Input(b.get(), a.out()[0]), 0);
  EXPECT_EQ(ikcp_peeksize(b.get()), -1);
  char small[8];
  EXPECT_EQ(ikcp_recv(b.get(), small, sizeof(small)), -2);
  for (size_t i = 1; i < a.out().size(); ++i)
    EXPECT_EQ(Input(b.get(), a.out()[i]), 0);
  ASSERT_EQ(ikcp_peeksize(b.get()), int(message.size()));
  EXPECT_EQ(ikcp_recv(b.get(), small, sizeof(small)), -3);
  std::string got(message.size(), '\0');
  // A peek leaves the message in place.
  EXPECT_EQ(ikcp_recv(b.get(), got.data(), -int(got.size())),
            int(message.size()));
  EXPECT_EQ(got, message);
  got.assign(message.size(), '\0');
  EXPECT_EQ(ikcp_recv(b.get(), got.data(), int(got.size())),
            int(message.size()));
  EXPECT_EQ(got, message);
  EXPECT_EQ(ikcp_recv(b.get(), got.data(), int(got.size())), -1);
}

TEST(KcpCoreTest, SendLimitsAndStreamCoalescing) {
  Captured a(1);
  EXPECT_EQ(ikcp_send(a.get(), "x", -1), -1);
  EXPECT_EQ(ikcp_send(a.get(), nullptr, 5), -1);
  std::string big(127 * a->mss, 'z');
  EXPECT_EQ(ikcp_send(a.get(), big.data(), int(big.size())), 0);
  EXPECT_EQ(a->nsnd_que, 127u);
  big.push_back('z');  // 128 fragments: more than a receiver can take
  EXPECT_EQ(ikcp_send(a.get(), big.data(), int(big.size())), -2);
  EXPECT_EQ(a->nsnd_que, 127u);
  EXPECT_EQ(ikcp_waitsnd(a.get()), 127);

  Captured s(2);
  s->stream = 1;
  EXPECT_EQ(ikcp_send(s.get(), "ab", 2), 0);
  EXPECT_EQ(ikcp_send(s.get(), "cd", 2), 0);
  ASSERT_EQ(s->snd_queue.size(), 1u);
  EXPECT_EQ(std::string(s->snd_queue.front().data.begin(),
                        s->snd_queue.front().data.end()),
            "abcd");
  // A stream write fills the last segment up to mss, then opens new ones.
  const std::string rest(s->mss, 'q');
  EXPECT_EQ(ikcp_send(s.get(), rest.data(), int(rest.size())), 0);
  ASSERT_EQ(s->snd_queue.size(), 2u);
  EXPECT_EQ(s->snd_queue.front().len(), s->mss);
  EXPECT_EQ(s->snd_queue.back().len(), 4u);
  EXPECT_EQ(s->snd_queue.back().frg, 0u);
}

TEST(KcpCoreTest, SettingsAndTheirBounds) {
  Captured a(1);
  EXPECT_EQ(a->snd_wnd, 32u);
  EXPECT_EQ(a->rcv_wnd, 128u);
  EXPECT_EQ(a->mtu, 1400u);
  EXPECT_EQ(a->mss, 1376u);
  EXPECT_EQ(a->rx_rto, 200);
  EXPECT_EQ(a->rx_minrto, 100);
  EXPECT_EQ(a->interval, 100u);
  EXPECT_EQ(a->dead_link, 20u);

  ikcp_wndsize(a.get(), 0, 0);
  EXPECT_EQ(a->snd_wnd, 32u);
  EXPECT_EQ(a->rcv_wnd, 128u);
  ikcp_wndsize(a.get(), 512, 16);  // never below the fragment limit
  EXPECT_EQ(a->snd_wnd, 512u);
  EXPECT_EQ(a->rcv_wnd, 128u);
  ikcp_wndsize(a.get(), 0, 300);
  EXPECT_EQ(a->rcv_wnd, 300u);

  EXPECT_EQ(ikcp_setmtu(a.get(), 49), -1);
  EXPECT_EQ(a->mtu, 1400u);
  EXPECT_EQ(ikcp_setmtu(a.get(), 1384), 0);
  EXPECT_EQ(a->mss, 1360u);

  struct {
    int nodelay, interval, resend, nc;
    IUINT32 want_nodelay, want_interval;
    IINT32 want_minrto;
    int want_resend, want_nc;
  } const cases[] = {
      {0, 40, 2, 1, 0, 40, 100, 2, 1},      {1, 20, 2, 1, 1, 20, 30, 2, 1},
      {2, 1, 0, 0, 2, 10, 30, 0, 0},        {0, 9999, 5, 0, 0, 5000, 100, 5, 0},
      {-1, -1, -1, -1, 0, 5000, 100, 5, 0},
  };
  for (const auto& c : cases) {
    ikcp_nodelay(a.get(), c.nodelay, c.interval, c.resend, c.nc);
    EXPECT_EQ(a->nodelay, c.want_nodelay);
    EXPECT_EQ(a->interval, c.want_interval);
    EXPECT_EQ(a->rx_minrto, c.want_minrto);
    EXPECT_EQ(a->fastresend, c.want_resend);
    EXPECT_EQ(a->nocwnd, c.want_nc);
  }
  const char conv[] = {0x44, 0x33, 0x22, 0x11};
  EXPECT_EQ(ikcp_getconv(conv), 0x11223344u);
  EXPECT_EQ(ikcp_getconv(conv, 3), 0u);
}

TEST(KcpCoreTest, RoundTripEstimate) {
  struct {
    int nodelay, interval;
    uint32_t rtt;
    IINT32 srtt, rttval, rto;
  } const cases[] = {
      {0, 100, 100, 100, 50, 300},           // srtt + max(interval, 4 * rttval)
      {1, 10, 1, 1, 0, 30},                  // raised to the no-delay minimum
      {0, 100, 0, 0, 0, 100},                // an instant ack: the minimum
      {0, 100, 60000, 60000, 30000, 60000},  // the longest sample taken
      {0, 100, 60001, 0, 0, 200},            // longer: ignored
      {0, 100, 0x7FFFFFFF, 0, 0, 200},       // a hostile echo: ignored
  };
  for (const auto& c : cases) {
    Captured a(0x11223344);
    ikcp_nodelay(a.get(), c.nodelay, c.interval, 0, 1);
    a->current = 5000;
    ASSERT_EQ(ikcp_send(a.get(), "m", 1), 0);
    ikcp_flush(a.get());
    a->current = 5000 + c.rtt;
    EXPECT_EQ(
        Input(a.get(), Segment(0x11223344, 82, 0, 128, 5000, 0, 1, "", 0)), 0);
    EXPECT_EQ(a->rx_srtt, c.srtt);
    EXPECT_EQ(a->rx_rttval, c.rttval);
    EXPECT_EQ(a->rx_rto, c.rto);
    EXPECT_EQ(ikcp_waitsnd(a.get()), 0);
    EXPECT_EQ(a->snd_una, 1u);
  }
  // A second sample is smoothed: srtt 100 -> (7 * 100 + 20) / 8 = 90.
  Captured a(0x11223344);
  for (uint32_t sn = 0; sn < 2; ++sn) {
    a->current = 1000 * (sn + 1);
    ASSERT_EQ(ikcp_send(a.get(), "m", 1), 0);
    ikcp_flush(a.get());
    a->current += sn == 0 ? 100 : 20;
    Input(a.get(),
          Segment(0x11223344, 82, 0, 128, 1000 * (sn + 1), sn, sn + 1, "", 0));
  }
  EXPECT_EQ(a->rx_srtt, 90);
  EXPECT_EQ(a->rx_rttval, (3 * 50 + 80) / 4);
}

TEST(KcpCoreTest, HostileInputsAreRefused) {
  const uint32_t conv = 0x11223344;
  struct {
    const char* name;
    std::string datagram;
    int result;
  } const cases[] = {
      {"empty", "", -1},
      {"shorter than a header", Push(0, "abc").substr(0, 23), -1},
      {"other conversation", Segment(0x99, 81, 0, 128, 1, 0, 0, "abc", 3), -1},
      {"length beyond the datagram",
       Segment(conv, 81, 0, 128, 1, 0, 0, "abc", 100), -2},
      {"length near 2^32",
       Segment(conv, 81, 0, 128, 1, 0, 0, "abc", 0xFFFFFFF0u), -2},
      {"command 80", Segment(conv, 80, 0, 128, 1, 0, 0, "", 0), -3},
      {"command 85", Segment(conv, 85, 0, 128, 1, 0, 0, "", 0), -3},
      {"command 0", Segment(conv, 0, 0, 128, 1, 0, 0, "", 0), -3},
      {"command 255", Segment(conv, 255, 0, 128, 1, 0, 0, "", 0), -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Captured b(conv);
    EXPECT_EQ(Input(b.get(), c.datagram, 1), c.result);
    // Nothing of a refused segment is taken over.
    EXPECT_EQ(b->rcv_nxt, 0u);
    EXPECT_EQ(b->nrcv_buf + b->nrcv_que, 0u);
    EXPECT_EQ(b->ackcount, 0u);
    EXPECT_EQ(b->rmt_wnd, 128u);
    EXPECT_TRUE(b.out().empty());
  }
  Captured b(conv);
  EXPECT_EQ(ikcp_input(b.get(), nullptr, 100), -1);

  // Segments before a faulty one count; the rest of the datagram does not.
  EXPECT_EQ(Input(b.get(),
                  Push(0, "ok") + Segment(0x99, 81, 0, 128, 1, 1, 0, "no", 2)),
            -1);
  EXPECT_EQ(b->rcv_nxt, 1u);
  EXPECT_EQ(b->ackcount, 1u);
  // Trailing bytes shorter than a header are ignored.
  EXPECT_EQ(Input(b.get(), Push(1, "ok2") + std::string(10, '\x7F')), 0);
  EXPECT_EQ(b->rcv_nxt, 2u);
  // Data outside the receive window is neither kept nor acknowledged.
  EXPECT_EQ(Input(b.get(), Push(2 + 128, "far")), 0);
  EXPECT_EQ(b->nrcv_buf, 0u);
  EXPECT_EQ(b->ackcount, 2u);
  // An old duplicate is acknowledged again but not delivered twice.
  EXPECT_EQ(Input(b.get(), Push(0, "ok")), 0);
  EXPECT_EQ(b->ackcount, 3u);
  EXPECT_EQ(b->nrcv_que, 2u);
  // Acks for data never sent change nothing.
  EXPECT_EQ(Input(b.get(), Segment(conv, 82, 0, 128, 1, 77, 0, "", 0)), 0);
  EXPECT_EQ(b->snd_una, 0u);
  EXPECT_EQ(b->rx_srtt, 0);
}

// Three ways a peer could wedge a conversation for good, each refused: a
// message of more fragments than a small receive window, a segment whose
// fragment count no window can hold, and an acknowledgement that would pin
// the retransmission time-out at its maximum.
TEST(KcpCoreTest, ConversationsCannotBeWedged) {
  {
    // A 40-fragment message into a window asked to be 32.
    KcpLink link(5, LinkOptions());
    ikcpcb* a = link.kcp(0);
    ikcpcb* b = link.kcp(1);
    ikcp_wndsize(a, 128, 0);
    ikcp_wndsize(b, 32, 32);
    const std::string message(40 * a->mss, 'm');
    ASSERT_EQ(ikcp_send(a, message.data(), static_cast<int>(message.size())),
              0);
    std::string got(message.size() + 1, '\0');
    int n = -1;
    ASSERT_TRUE(link.RunUntil(
        [&] {
          if (n < 0)
            n = ikcp_recv(b, got.data(), static_cast<int>(got.size()));
          return n >= 0;
        },
        20000));
    EXPECT_EQ(static_cast<size_t>(n), message.size());
    EXPECT_EQ(got.substr(0, message.size()), message);
  }
  {
    // Fragment counts at or above the receive window are dropped unheard.
    for (uint8_t frg : {uint8_t{128}, uint8_t{200}, uint8_t{255}}) {
      SCOPED_TRACE(frg);
      Captured b(0x11223344);
      EXPECT_EQ(Input(b.get(), Push(0, "x", frg)), 0);
      EXPECT_EQ(b->nrcv_buf + b->nrcv_que, 0u);
      EXPECT_EQ(b->ackcount, 0u);
      EXPECT_EQ(b->rcv_nxt, 0u);
    }
    Captured b(0x11223344);
    EXPECT_EQ(Input(b.get(), Push(0, "x", 127)), 0);
    EXPECT_EQ(b->nrcv_buf + b->nrcv_que, 1u);
    EXPECT_EQ(b->ackcount, 1u);
  }
  {
    // One acknowledgement echoing a timestamp from long ago leaves the
    // time-out where the honest samples put it.
    Captured a(0x11223344);
    ikcp_nodelay(a.get(), 0, 100, 0, 1);
    a->current = 100000;
    ASSERT_EQ(ikcp_send(a.get(), "m", 1), 0);
    ASSERT_EQ(ikcp_send(a.get(), "n", 1), 0);
    ikcp_flush(a.get());
    a->current = 100050;
    Input(a.get(), Segment(0x11223344, 82, 0, 128, 100000, 0, 0, "", 0));
    const IINT32 honest = a->rx_rto;
    Input(a.get(), Segment(0x11223344, 82, 0, 128, 1, 1, 0, "", 0));
    EXPECT_EQ(a->rx_rto, honest);
    EXPECT_LT(a->rx_rto, 1000);
    EXPECT_EQ(ikcp_waitsnd(a.get()), 0);
  }
}

// Counts the core's allocations.
size_t g_allocated_bytes = 0;
size_t g_live_blocks = 0;
void* CountingMalloc(size_t n) {
  g_allocated_bytes += n;
  ++g_live_blocks;
  return std::malloc(n);
}
void CountingFree(void* p) {
  --g_live_blocks;
  std::free(p);
}

TEST(KcpCoreTest, AllocatorAndBoundedAllocation) {
  g_allocated_bytes = 0;
  g_live_blocks = 0;
  ikcp_allocator(&CountingMalloc, &CountingFree);
  {
    Captured b(0x11223344);
    EXPECT_GT(g_live_blocks, 0u);
    // A header claiming 4 GB allocates nothing.
    const size_t before = g_allocated_bytes;
    const std::string lie =
        Segment(0x11223344, 81, 0, 128, 1, 0, 0, "abc", 0xFFFFFFF0u);
    EXPECT_EQ(Input(b.get(), lie), -2);
    EXPECT_EQ(g_allocated_bytes, before);
    // A real datagram costs about its own size.
    const std::string d = Push(0, std::string(1000, 'p'));
    EXPECT_EQ(Input(b.get(), d), 0);
    EXPECT_LE(g_allocated_bytes - before, 4 * d.size());
  }
  EXPECT_EQ(g_live_blocks, 0u);
  ikcp_allocator(nullptr, nullptr);
}

// Fails the n-th allocation from now on.
int g_fail_countdown = 0;
void* FailingMalloc(size_t n) {
  if (--g_fail_countdown == 0)
    return nullptr;
  return CountingMalloc(n);
}

TEST(KcpCoreTest, CreateReportsMemoryExhaustion) {
  g_live_blocks = 0;
  ikcp_allocator(&FailingMalloc, &CountingFree);
  int created = 0;
  for (int fail_at = 1; fail_at <= 12; ++fail_at) {
    g_fail_countdown = fail_at;
    ikcpcb* kcp = ikcp_create(1, nullptr);
    if (kcp) {
      ++created;
      ikcp_release(kcp);
    }
    EXPECT_EQ(g_live_blocks, 0u) << "fail at " << fail_at;
  }
  ikcp_allocator(nullptr, nullptr);
  EXPECT_GT(created, 0);   // late failures do not hit creation
  EXPECT_LT(created, 12);  // early ones give null
}

TEST(KcpCoreTest, AcknowledgementFlushes) {
  Captured b(0x11223344);
  ASSERT_EQ(ikcp_send(b.get(), "pending data", 12), 0);
  EXPECT_EQ(Input(b.get(), Push(0, "x")), 0);
  EXPECT_TRUE(b.out().empty());
  EXPECT_EQ(b->ackcount, 1u);
  ikcp_flush_ack(b.get());
  ASSERT_EQ(b.out().size(), 1u);
  EXPECT_EQ(b.out()[0].size(), 24u);
  EXPECT_EQ(b.out()[0][4], char(82));
  EXPECT_EQ(b->ackcount, 0u);
  EXPECT_EQ(b->nsnd_que, 1u);  // data stays queued
  ikcp_flush_ack(b.get());
  EXPECT_EQ(b.out().size(), 1u);

  // With the flag, input sends the acknowledgements itself.
  EXPECT_EQ(Input(b.get(), Push(1, "y"), 1), 0);
  EXPECT_EQ(b.out().size(), 2u);
  // So it does when the peer's window is closed.
  EXPECT_EQ(Input(b.get(), Segment(0x11223344, 81, 0, 0, 1, 2, 0, "z", 1)), 0);
  EXPECT_EQ(b.out().size(), 3u);
  EXPECT_EQ(b->rmt_wnd, 0u);

  // Many acknowledgements are split into datagrams of at most mtu bytes.
  ikcp_setmtu(b.get(), 100);
  for (uint32_t sn = 3; sn < 13; ++sn)
    EXPECT_EQ(Input(b.get(), Push(sn, "w")), 0);
  b.out().clear();
  ikcp_flush_ack(b.get());
  EXPECT_EQ(b.out().size(), 3u);  // 10 acks of 24 bytes, 4 per 100 bytes
  for (const std::string& d : b.out())
    EXPECT_LE(d.size(), 100u);
}

TEST(KcpCoreTest, SegmentLargerThanANewMtuGoesOutAlone) {
  Captured a(5);
  a->nocwnd = 1;
  const std::string big(a->mss, 'b');
  ASSERT_EQ(ikcp_send(a.get(), big.data(), int(big.size())), 0);
  ASSERT_EQ(ikcp_setmtu(a.get(), 60), 0);
  ikcp_flush(a.get());
  ASSERT_EQ(a.out().size(), 1u);
  EXPECT_EQ(a.out()[0].size(), 24u + big.size());
}

TEST(KcpCoreTest, CheckTellsWhenToUpdate) {
  Captured a(5);
  EXPECT_EQ(ikcp_check(a.get(), 1000), 1000u);  // never updated
  ikcp_nodelay(a.get(), 0, 50, 0, 0);
  ikcp_update(a.get(), 1000);
  EXPECT_EQ(ikcp_check(a.get(), 1000), 1050u);
  EXPECT_EQ(ikcp_check(a.get(), 1049), 1050u);
  EXPECT_EQ(ikcp_check(a.get(), 1050), 1050u);
  ASSERT_EQ(ikcp_send(a.get(), "m", 1), 0);
  ikcp_update(a.get(), 1050);  // sends; retransmission due at 1050 + rto
  const IUINT32 resend = a->snd_buf.front().resendts;
  EXPECT_GT(resend, 1050u);
  ikcp_update(a.get(), resend - 1);
  EXPECT_LE(ikcp_check(a.get(), resend - 1), resend);
  EXPECT_EQ(ikcp_check(a.get(), resend), resend);
}

size_t PushCount(const std::vector<std::string>& out) {
  return CountSegments(out, IKCP_CMD_PUSH);
}

TEST(KcpCoreTest, CongestionWindow) {
  const uint32_t conv = 0x11223344;
  Captured a(conv);
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(ikcp_send(a.get(), "m", 1), 0);
  ikcp_flush(a.get());
  EXPECT_EQ(PushCount(a.out()), 0u);  // window 0 until the first flush ends
  ikcp_flush(a.get());
  EXPECT_EQ(PushCount(a.out()), 1u);

  // Slow start: each acknowledgement that advances una adds one segment.
  Input(a.get(), Segment(conv, 82, 0, 128, 0, 0, 1, "", 0));
  EXPECT_EQ(a->cwnd, 2u);
  EXPECT_EQ(a->incr, 2 * a->mss);
  a.out().clear();
  ikcp_flush(a.get());
  EXPECT_EQ(PushCount(a.out()), 2u);

  // At ssthresh (2) the window grows by about one segment per window.
  Input(a.get(), Segment(conv, 82, 0, 128, 0, 2, 3, "", 0));
  EXPECT_EQ(a->snd_una, 3u);
  EXPECT_EQ(a->cwnd, 2u);
  EXPECT_EQ(a->incr, 2 * a->mss + a->mss * a->mss / (2 * a->mss) + a->mss / 16);

  // A timeout collapses it to one segment.
  a.out().clear();
  ikcp_flush(a.get());
  EXPECT_EQ(PushCount(a.out()), 2u);
  a->current += 10000;
  ikcp_flush(a.get());
  EXPECT_EQ(a->cwnd, 1u);
  EXPECT_EQ(a->ssthresh, 2u);
  EXPECT_EQ(a->xmit, 2u);

  // The peer's advertised window bounds what is in flight.
  Captured b(conv);
  b->nocwnd = 1;
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(ikcp_send(b.get(), "m", 1), 0);
  Input(b.get(), Segment(conv, 84, 0, 3, 0, 0, 0, "", 0));
  EXPECT_EQ(b->rmt_wnd, 3u);
  ikcp_flush(b.get());
  EXPECT_EQ(PushCount(b.out()), 3u);
  EXPECT_EQ(b->nsnd_buf, 3u);
  EXPECT_EQ(b->nsnd_que, 7u);
}

// Fast retransmission repairs a lost segment before its RTO; without it the
// RTO does.
TEST(KcpCoreTest, FastRetransmission) {
  for (int fastresend : {2, 0}) {
    SCOPED_TRACE(fastresend);
    // Each acknowledgement in a datagram of its own: skipped segments are
    // counted once per datagram.
    LinkOptions options;
    options.ack_nodelay = true;
    KcpLink link(9, options);
    for (int side = 0; side < 2; ++side)
      ikcp_nodelay(link.kcp(side), 1, 10, fastresend, 1);
    bool dropped = false;
    link.set_filter([&](int from, const std::string& d) {
      // The first datagram carrying sn 0.
      if (from == 0 && !dropped && d[4] == 81 && d[12] == 0) {
        dropped = true;
        return true;
      }
      return false;
    });
    // Six full segments, one datagram each.
    const std::string data = PatternBytes(6 * link.kcp(0)->mss, 4);
    for (int i = 0; i < 6; ++i) {
      ASSERT_EQ(ikcp_send(link.kcp(0), data.data() + i * link.kcp(0)->mss,
                          int(link.kcp(0)->mss)),
                0);
    }
    std::string received;
    const uint32_t rto = static_cast<uint32_t>(link.kcp(0)->rx_rto);
    const bool ok = link.RunUntil(
        [&] {
          char buf[2000];
          for (int n; (n = ikcp_recv(link.kcp(1), buf, sizeof(buf))) > 0;)
            received.append(buf, n);
          return received.size() == data.size();
        },
        10000);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(received == data);
    if (fastresend) {
      EXPECT_EQ(link.kcp(0)->xmit, 0u) << "repaired without a timeout";
      EXPECT_LT(link.now(), rto);
    } else {
      EXPECT_GE(link.kcp(0)->xmit, 1u);
    }
  }
}

TEST(KcpCoreTest, DeadLink) {
  KcpLink link(3, LinkOptions());
  ikcpcb* a = link.kcp(0);
  ikcp_nodelay(a, 1, 10, 0, 1);
  a->dead_link = 5;
  link.set_filter([](int from, const std::string&) { return from == 0; });
  ASSERT_EQ(ikcp_send(a, "hello", 5), 0);
  ASSERT_TRUE(link.RunUntil([&] { return a->state != 0; }, 120000));
  EXPECT_EQ(a->state, static_cast<IUINT32>(-1));
  // The fifth transmission marked it dead, not an earlier one.
  EXPECT_EQ(CountSegments(link.sent(0), IKCP_CMD_PUSH), 5u);
  EXPECT_EQ(a->snd_buf.front().xmit, 5u);
  EXPECT_EQ(link.kcp(1)->state, 0u);
}

// A receiver that stops reading closes its window; the sender probes it
// (first after 7 s) and resumes once the receiver reads and tells.
TEST(KcpCoreTest, WindowProbing) {
  KcpLink link(4, LinkOptions());
  ikcpcb* a = link.kcp(0);
  ikcpcb* b = link.kcp(1);
  ikcp_wndsize(b, 32, 4);
  ASSERT_EQ(b->rcv_wnd, IKCP_WND_RCV);
  uint32_t closed_at = 0;
  std::vector<uint32_t> probes;  // when a sent window asks
  size_t tells = 0;
  link.set_filter([&](int from, const std::string& d) {
    for (size_t at = 0; at + 24 <= d.size();) {
      uint32_t len;
      std::memcpy(&len, d.data() + at + 20, 4);
      if (from == 0 && d[at + 4] == char(IKCP_CMD_WASK))
        probes.push_back(link.now());
      if (from == 1 && d[at + 4] == char(IKCP_CMD_WINS))
        ++tells;
      at += 24 + len;
    }
    return false;
  });
  const int kMessages = IKCP_WND_RCV + 10;
  ikcp_wndsize(a, IKCP_WND_RCV, 0);
  for (int i = 0; i < kMessages; ++i)
    ASSERT_EQ(ikcp_send(a, "0123456789", 10), 0);
  ASSERT_TRUE(link.RunUntil([&] { return a->rmt_wnd == 0; }, 20000));
  closed_at = link.now();
  EXPECT_EQ(b->nrcv_que, IKCP_WND_RCV);

  link.RunUntil([] { return false; }, 12000);
  ASSERT_FALSE(probes.empty());
  EXPECT_GE(probes.front(), closed_at + IKCP_PROBE_INIT - a->interval);
  EXPECT_LE(probes.front(), closed_at + IKCP_PROBE_INIT + 2 * a->interval);
  EXPECT_GE(tells, 1u);  // every ask is answered
  EXPECT_EQ(a->rmt_wnd, 0u);
  EXPECT_EQ(a->state, 0u);

  // Reading reopens the window; all messages arrive, in order.
  int received = 0;
  ASSERT_TRUE(link.RunUntil(
      [&] {
        char buf[16];
        while (ikcp_recv(b, buf, sizeof(buf)) == 10) {
          EXPECT_EQ(std::string(buf, 10), "0123456789");
          ++received;
        }
        return received == kMessages;
      },
      20000));
  EXPECT_GT(a->rmt_wnd, 0u);
}

}  // namespace
}  // namespace kcp_test
