// Arbitrary datagrams into a live KCP control block that has data in flight
// and data received, then the timers, flushes and receives.
//
// Input: byte 0 picks the settings (stream mode, no-delay, small windows,
// acknowledge at once); then records of a 2-byte little-endian length and
// that many bytes, each fed as one datagram.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/aio/drive/faketcp/kcp/ikcp.h"

namespace {

constexpr IUINT32 kConv = 0x11223344;

int Discard(const char* buf, int len, ikcpcb*, void*) {
  volatile char sink = 0;
  for (int i = 0; i < len; i += 64)
    sink = sink ^ buf[i];
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const uint8_t flags = data[0];
  ++data;
  --size;

  ikcpcb* kcp = ikcp_create(kConv, nullptr);
  ikcp_setoutput(kcp, &Discard);
  kcp->stream = flags & 1;
  if (flags & 2)
    ikcp_nodelay(kcp, 1, 10, 2, 1);
  if (flags & 4)
    ikcp_wndsize(kcp, 4, 2);
  if (flags & 8)
    ikcp_setmtu(kcp, 50 + (flags >> 4) * 10);
  const int ack_nodelay = (flags >> 4) & 1;

  // Something in flight, so that acknowledgements have a target.
  IUINT32 now = 1000;
  ikcp_update(kcp, now);
  const std::string payload(3 * kcp->mss + 7, 'p');
  ikcp_send(kcp, payload.data(), static_cast<int>(payload.size()));
  ikcp_update(kcp, now += 100);

  std::vector<char> out(64 * 1024);
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t len = data[at] | (data[at + 1] << 8);
    at += 2;
    const size_t n = len < size - at ? len : size - at;
    // A copy of exactly the datagram, so reads past it are caught.
    std::vector<char> datagram(data + at, data + at + n);
    ikcp_input(kcp, datagram.data(), static_cast<long>(datagram.size()),
               ack_nodelay);
    at += n;
    now += 7;
    ikcp_update(kcp, now);
    ikcp_check(kcp, now);
    for (int got; (got = ikcp_recv(kcp, out.data(),
                                   -static_cast<int>(out.size()))) >= 0;) {
      if (ikcp_recv(kcp, out.data(), static_cast<int>(out.size())) != got)
        __builtin_trap();
    }
  }
  ikcp_flush_ack(kcp);
  kcp->current = now + 60000;
  ikcp_flush(kcp);
  ikcp_peeksize(kcp);
  if (ikcp_waitsnd(kcp) < 0 || kcp->nrcv_que != kcp->rcv_queue.size() ||
      kcp->nrcv_buf != kcp->rcv_buf.size() ||
      kcp->nsnd_buf != kcp->snd_buf.size() ||
      kcp->nsnd_que != kcp->snd_queue.size() || kcp->nrcv_buf > kcp->rcv_wnd ||
      kcp->nrcv_que > kcp->rcv_wnd)
    __builtin_trap();
  ikcp_release(kcp);
  return 0;
}
