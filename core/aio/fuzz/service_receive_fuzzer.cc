// Drives a service's own receive code with arbitrary bytes from a real peer on
// loopback: a framed stream session (gathering, bytes-needed bookkeeping, echo
// answers, protocol failures) or, when the first byte is odd, a framed
// datagram session fed one datagram per length-led record. Checks that echo
// answers are never larger than what was sent, and that once a stream
// session has ended the pools hold no more than before it.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/aio/asyncsocket/native_socket_base.h"
#include "core/aio/buffer_pools.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"

namespace {

// One engine for the whole run: a listening stream session and a bound
// datagram session of a handler that takes every message and asks for the
// next header.
struct ReceiveRig {
  ReceiveRig() {
    if (!shared.Initialize(aio::test::NativeOnlyOptions()))
      __builtin_trap();
    handler.message_hook = [](const scoped_refptr<aio::Session>& s, uint16_t,
                              const uint8_t*, uint32_t) {
      s->NeedMoreData(aio::kPduHeaderSize, 0);
      return true;
    };
    if (!registry.RegisterHandler(&handler, 30, true, 64))
      __builtin_trap();
    stream_port = Listen(aio::kSocketTcp);
    datagram_port = Listen(aio::kSocketUdp);
    if (stream_port == 0 || datagram_port == 0)
      __builtin_trap();
  }

  uint16_t Listen(int type) {
    return static_cast<uint16_t>(handler.Call<int>([this, type]() -> int {
      scoped_refptr<aio::Session> s =
          handler.impl()->CreateSession(aio::kDriveNative, true, type, 0);
      const int listened = s ? s->ListenOnPort(0, 16) : -2;
      if (listened != 0 && listened != -1)
        return 0;
      handler.Keep(s);
      if (type == aio::kSocketUdp) {
        datagram_session = s;
        s->NeedMoreData(aio::kPduHeaderSize, 1);
      }
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  // Waits (for at most five seconds) until the datagram session is at
  // rest: no message body being inflated away from the service thread (the
  // session reads its next datagram, and takes a receive block for it, only
  // once such a body is delivered), its receive posted and no datagram left
  // in its socket; seen so twice, a moment apart, so that a datagram already
  // on its way to the service thread is taken into account.
  void Quiesce() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int settled = 0;
    while (settled < 2 && std::chrono::steady_clock::now() < deadline) {
      const bool at_rest = handler.Call<int>([this]() -> int {
        if (handler.impl()->pending_inflations() != 0)
          return 0;
        IoESocket* socket = datagram_session->socket();
        if (!socket || socket->IsReceiveIdle(1))
          return 0;
        auto* native = dynamic_cast<NativeSocketBase*>(socket);
        int waiting = 0;
        if (native &&
            ioctl(static_cast<int>(native->handle()), FIONREAD, &waiting) ==
                0 &&
            waiting > 0) {
          return 0;
        }
        return 1;
      }) != 0;
      settled = at_rest ? settled + 1 : 0;
      if (settled < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  size_t PoolBytesInUse() {
    return pools.packet_pool()->in_use_bytes() +
           pools.block_pool()->in_use_bytes() +
           pools.large_pool()->in_use_bytes();
  }

  IoESharedData shared;
  aio::test::RecordingHandler handler;
  aio::ServiceFactory registry{&shared};
  aio::ScopedBufferPools pools;
  uint16_t stream_port = 0;
  uint16_t datagram_port = 0;
  // Service thread only.
  scoped_refptr<aio::Session> datagram_session;
};

ReceiveRig* Rig() {
  static ReceiveRig* rig = new ReceiveRig();
  return rig;
}

// libFuzzer's timeout alarm interrupts this thread's system calls now and
// then; an interrupted call says nothing about the service, so each is
// carried on.

// Waits until `fd` has `events` (or is closed): true, or false after `wait`.
bool WaitFor(int fd, short events, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, events, 0};
    const int ready =
        poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (ready > 0)
      return true;
    if (ready == 0 || errno != EINTR)
      return false;
  }
}

bool WaitReadable(int fd, std::chrono::milliseconds wait) {
  return WaitFor(fd, POLLIN, wait);
}

// A connection to the loopback port, or -1.
int ConnectTo(const sockaddr_in& to) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
    return fd;
  // Interrupted, the connect goes on by itself.
  int error = errno;
  if (error == EINTR && WaitFor(fd, POLLOUT, std::chrono::seconds(10))) {
    socklen_t length = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
      error = errno;
  }
  if (error == 0 || error == EISCONN)
    return fd;
  close(fd);
  return -1;
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

void FuzzStream(ReceiveRig* rig, const uint8_t* data, size_t size) {
  rig->Quiesce();
  const size_t before = rig->PoolBytesInUse();
  const int fd = ConnectTo(Loopback(rig->stream_port));
  if (fd < 0)
    __builtin_trap();
  // The peer's end of input ends the session; everything it was answered
  // comes before the close.
  for (size_t at = 0; at < size;) {
    const ssize_t n = send(fd, data + at, size - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    at += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  size_t replies = 0;
  char buf[65536];
  for (;;) {
    // The service closes the session on the end of input; no close within
    // this time is a hang.
    if (!WaitReadable(fd, std::chrono::seconds(10)))
      __builtin_trap();
    const ssize_t got = recv(fd, buf, sizeof(buf), 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    replies += static_cast<size_t>(got);
  }
  close(fd);
  // An echo answer is the request turned round: never more than was sent.
  if (replies > size)
    __builtin_trap();
  // Once the session is gone its socket, queue and reassembly state are
  // too. The service and drive threads let go of them after the close, so
  // the check waits for them; memory still held after five seconds is kept.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (rig->PoolBytesInUse() > before) {
    if (std::chrono::steady_clock::now() > deadline)
      __builtin_trap();
    rig->handler.Do([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void FuzzDatagrams(ReceiveRig* rig, const uint8_t* data, size_t size) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
    return;
  const sockaddr_in to = Loopback(rig->datagram_port);
  size_t largest = 0;
  size_t at = 0;
  while (at < size) {
    // Each datagram is led by two bytes of length.
    size_t n = data[at++];
    if (at < size)
      n = n << 8 | data[at++];
    n = std::min(n, size - at);
    largest = std::max(largest, n);
    sendto(fd, data + at, n, 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof(to));
    at += n;
  }
  // Whatever comes back before the service went quiet for a moment: no
  // answer is larger than the largest request.
  rig->handler.Do([] {});
  rig->Quiesce();
  char buf[65536];
  for (;;) {
    if (!WaitReadable(fd, std::chrono::milliseconds(20)))
      break;
    const ssize_t got = recv(fd, buf, sizeof(buf), 0);
    if (got < 0)
      break;
    if (static_cast<size_t>(got) > largest)
      __builtin_trap();
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  ReceiveRig* rig = Rig();
  if (data[0] & 1)
    FuzzDatagrams(rig, data + 1, size - 1);
  else
    FuzzStream(rig, data + 1, size - 1);
  return 0;
}
