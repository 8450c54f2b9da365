// The speed test's echo replies over arbitrary datagrams: the engine's own
// speed test (service 251) measures one loopback address whose socket is
// the target's; each request it sends is answered first with the input,
// cut into datagrams, and then with the honest reply. The test must still
// report, with that round answered.
//
// The input is a list of datagrams, each led by one byte of length. An
// input that starts with 0xFE tests over framed TCP instead: the target
// accepts the test's connection, reads the framed request and sends the
// input's messages before the honest reply, each record a flag byte (its
// echo bit kept on echo records), the command (two bytes, low first), a
// length byte and that many body bytes.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/pdu_header.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"

namespace {

// Waits until `fd` is readable; false after `wait`. libFuzzer's timeout
// alarm may interrupt the wait, which then goes on.
bool WaitReadable(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready =
        poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (ready > 0)
      return true;
    if (ready == 0 || errno != EINTR)
      return false;
  }
}

struct Rig {
  Rig() {
    if (!shared.Initialize(aio::test::NativeOnlyOptions()) || !caller.Start())
      __builtin_trap();
    manager = shared.GetTestSpeedManager();
    peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(local);
    if (!manager || peer < 0 ||
        bind(peer, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        getsockname(peer, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
      __builtin_trap();
    }
    address.host = "127.0.0.1";
    address.port = ntohs(local.sin_port);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    local.sin_port = 0;
    length = sizeof(local);
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof(local)) !=
            0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length) !=
            0) {
      __builtin_trap();
    }
    stream_address.host = "127.0.0.1";
    stream_address.port = ntohs(local.sin_port);
  }

  // On the caller's thread: starts a one-round test of the peer.
  void Start(bool tcp = false) {
    base::WaitableEvent made;
    caller.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](Rig* rig, base::WaitableEvent* made, bool tcp) {
              rig->task = rig->manager->CreateTestTask(
                  base::BindRepeating(&Rig::OnReport, base::Unretained(rig)),
                  {tcp ? rig->stream_address : rig->address}, 1, 32,
                  tcp ? aio::kTestProtocolTcp : aio::kTestProtocolUdp, 0);
              made->Signal();
            },
            this, &made, tcp));
    made.Wait();
    if (!task)
      __builtin_trap();
  }

  void OnReport(aio::TestTask*,
                const std::vector<aio::TestResult>& results,
                int32_t,
                int32_t code) {
    std::lock_guard<std::mutex> hold(mutex);
    reported = true;
    answered = code == 0 && results.size() == 1 && results[0].sent == 1 &&
               results[0].lost == 0;
    changed.notify_all();
  }

  // Waits for the report, which must have the round answered, and drops
  // the task.
  void AwaitTheAnsweredRound() {
    {
      std::unique_lock<std::mutex> hold(mutex);
      if (!changed.wait_for(hold, std::chrono::seconds(10),
                            [this] { return reported; }) ||
          !answered) {
        __builtin_trap();
      }
    }
    base::WaitableEvent gone;
    caller.task_runner()->PostTask(FROM_HERE,
                                   base::BindOnce(
                                       [](Rig* rig, base::WaitableEvent* gone) {
                                         rig->task.reset();
                                         gone->Signal();
                                       },
                                       this, &gone));
    gone.Wait();
  }

  IoESharedData shared;
  base::Thread caller{"speed caller"};
  aio::TestSpeedManager* manager = nullptr;
  aio::TestAddress address;
  aio::TestAddress stream_address;
  int peer = -1;
  int listener = -1;
  int connection = -1;                  // the TCP test's
  std::unique_ptr<aio::TestTask> task;  // the caller's thread
  std::mutex mutex;
  std::condition_variable changed;
  bool reported = false;
  bool answered = false;
};

Rig* TheRig() {
  static Rig* rig = new Rig();
  return rig;
}

// Reads `length` bytes from `fd`; false on its end or after 10 s.
bool ReadAll(int fd, uint8_t* out, size_t length) {
  while (length > 0) {
    if (!WaitReadable(fd, std::chrono::seconds(10)))
      return false;
    const ssize_t n = recv(fd, out, length, 0);
    if (n == 0 || (n < 0 && errno != EINTR))
      return false;
    if (n > 0) {
      out += n;
      length -= static_cast<size_t>(n);
    }
  }
  return true;
}

void SendAll(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// One framed message of a single piece.
void SendFramed(int fd,
                uint16_t command,
                uint8_t flags,
                const uint8_t* body,
                size_t length) {
  std::vector<uint8_t> bytes(aio::kPduHeaderSize + length);
  aio::WritePduHeader(
      bytes.data(),
      {command, static_cast<uint16_t>(length), 1,
       static_cast<uint8_t>(flags | aio::kPduFlagFirst | aio::kPduFlagLast)});
  std::copy(body, body + length, bytes.begin() + aio::kPduHeaderSize);
  SendAll(fd, bytes.data(), bytes.size());
}

// The test's connection: its request, the input's messages, the reply.
void OverTcp(Rig* rig, const uint8_t* data, size_t size) {
  rig->Start(true);
  // The test keeps its connection to an address for the tests after it.
  if (rig->connection < 0) {
    if (!WaitReadable(rig->listener, std::chrono::seconds(10)))
      __builtin_trap();
    while (rig->connection < 0) {
      rig->connection = accept(rig->listener, nullptr, nullptr);
      if (rig->connection < 0 && errno != EINTR)
        __builtin_trap();
    }
  }
  const int connection = rig->connection;
  // The request (echo-flagged); what the engine answered to echo-flagged
  // messages of the inputs before goes by.
  aio::PduHeader header;
  std::vector<uint8_t> request;
  do {
    uint8_t head[aio::kPduHeaderSize];
    if (!ReadAll(connection, head, sizeof(head)) ||
        aio::ParsePduHeader(head, &header) != nullptr) {
      __builtin_trap();
    }
    request.assign(header.cmdlen, 0);
    if (!ReadAll(connection, request.data(), request.size()))
      __builtin_trap();
  } while (!(header.mask & aio::kPduFlagEcho) ||
           !IsSpeedTestEchoRequest(request.data(), request.size()));
  for (size_t at = 0; at + 4 <= size;) {
    const uint16_t command =
        static_cast<uint16_t>(data[at + 1] | (data[at + 2] << 8));
    const size_t length = std::min<size_t>(data[at + 3], size - at - 4);
    // An echo-flagged message that is not an echo record ends the session
    // by the engine's rule; the echo flag stays only on echo records.
    const uint8_t flags = IsSpeedTestEchoRequest(data + at + 4, length)
                              ? data[at] & aio::kPduFlagEcho
                              : 0;
    SendFramed(connection, command, flags, data + at + 4, length);
    at += 4 + length;
  }
  if (!MakeSpeedTestEchoReplyInPlace(request.data(), request.size()))
    __builtin_trap();
  SendFramed(connection, header.cmd, 0, request.data(), request.size());
  rig->AwaitTheAnsweredRound();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig* rig = TheRig();
  {
    std::lock_guard<std::mutex> hold(rig->mutex);
    rig->reported = false;
  }
  if (size > 0 && data[0] == 0xFE) {
    OverTcp(rig, data + 1, size - 1);
    return 0;
  }
  rig->Start();
  // The request, and where it came from. The engine answers the echo
  // requests among an input's datagrams, and those answers may still wait
  // on the socket from the input before: they go by.
  uint8_t request[2048];
  sockaddr_in from{};
  socklen_t from_length = sizeof(from);
  ssize_t n = -1;
  while (n < 0 || !IsSpeedTestEchoRequest(request, static_cast<size_t>(n))) {
    if (!WaitReadable(rig->peer, std::chrono::seconds(10)))
      __builtin_trap();
    from_length = sizeof(from);
    n = recvfrom(rig->peer, request, sizeof(request), 0,
                 reinterpret_cast<sockaddr*>(&from), &from_length);
  }
  const auto send = [&](const uint8_t* bytes, size_t length) {
    sendto(rig->peer, bytes, length, 0, reinterpret_cast<sockaddr*>(&from),
           from_length);
  };
  for (size_t at = 0; at < size;) {
    const size_t led = data[at];
    ++at;
    const size_t length = std::min(led, size - at);
    send(data + at, length);
    at += length;
  }
  if (!MakeSpeedTestEchoReplyInPlace(request, static_cast<size_t>(n)))
    __builtin_trap();
  send(request, static_cast<size_t>(n));
  rig->AwaitTheAnsweredRound();
  return 0;
}
