// The speed test's echo replies over arbitrary datagrams: the engine's own
// speed test (service 251) measures one loopback address whose socket is
// the target's; each request it sends is answered first with the input,
// cut into datagrams, and then with the honest reply. The test must still
// report, with that round answered.
//
// The input is a list of datagrams, each led by one byte of length.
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
  }

  // On the caller's thread: starts a one-round test of the peer.
  void Start() {
    base::WaitableEvent made;
    caller.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](Rig* rig, base::WaitableEvent* made) {
              rig->task = rig->manager->CreateTestTask(
                  base::BindRepeating(&Rig::OnReport, base::Unretained(rig)),
                  {rig->address}, 1, 32, aio::kTestProtocolUdp, 0);
              made->Signal();
            },
            this, &made));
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

  IoESharedData shared;
  base::Thread caller{"speed caller"};
  aio::TestSpeedManager* manager = nullptr;
  aio::TestAddress address;
  int peer = -1;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig* rig = TheRig();
  {
    std::lock_guard<std::mutex> hold(rig->mutex);
    rig->reported = false;
  }
  rig->Start();
  // The request, and where it came from.
  uint8_t request[2048];
  sockaddr_in from{};
  socklen_t from_length = sizeof(from);
  ssize_t n = -1;
  while (n < 0) {
    if (!WaitReadable(rig->peer, std::chrono::seconds(10)))
      __builtin_trap();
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
  {
    std::unique_lock<std::mutex> hold(rig->mutex);
    if (!rig->changed.wait_for(hold, std::chrono::seconds(10),
                               [rig] { return rig->reported; }) ||
        !rig->answered) {
      __builtin_trap();
    }
  }
  base::WaitableEvent gone;
  rig->caller.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](Rig* rig, base::WaitableEvent* gone) {
                       rig->task.reset();
                       gone->Signal();
                     },
                     rig, &gone));
  gone.Wait();
  return 0;
}
