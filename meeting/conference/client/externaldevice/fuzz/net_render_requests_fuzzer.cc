// The net-render module's discovery requests over arbitrary input, as any
// device on the local network may send them: the module runs on a real
// network engine with discovery on a loopback port, registers what hosts
// announce as an engine client would, and gets the input as framed
// datagrams from four hosts' sockets. Afterwards an honest host, whose
// device is registered, is still answered, and the registry stays within
// its limits.
//
// The input is a list of records: a byte choosing the sending host (low two
// bits), a command byte, two bytes of body length and the body.
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/pdu_header.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace {

constexpr uint8_t kModuleService = 30;
constexpr size_t kHosts = 4;
constexpr std::chrono::milliseconds kAnswerWait{10000};
constexpr conf::NetRenderLimits kLimits{/*peers=*/3, /*devices_per_peer=*/4};

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int BoundSocket() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in local = Loopback(0);
  if (fd < 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
    __builtin_trap();
  }
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in local{};
  socklen_t length = sizeof(local);
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  return ntohs(local.sin_port);
}

struct Rig {
  Rig() {
    // Nothing is connected: the module's checks run only when this clock
    // is advanced, which it never is.
    IoESharedData::SetServiceClockForTesting(&clock);
    if (!engine.Initialize(aio::test::NativeOnlyOptions()) || !ui.Start())
      __builtin_trap();
    // A port no one else uses: the one the system gave a socket just now.
    const int probe = BoundSocket();
    discovery_port = PortOf(probe);
    close(probe);
    module = std::make_unique<conf::ExternalDeviceModule>(
        nullptr, ui.task_runner(), &clock, base::BindRepeating([] {
          return std::vector<conf::DiscoveryInterface>{
              {net::IPAddress::IPv4Localhost(), 1}};
        }));
    module->SetOwnAccount("me");
    module->SetRegistryLimits(kLimits);
    conf::ExternalDeviceCallbacks callbacks;
    callbacks.device_announced = base::BindRepeating(
        [](Rig* rig, const conf::ExternalDeviceDescription& d) {
          rig->module->AddPeerDevice(conf::InfoFromDescription(d), 0, true,
                                     false);
        },
        this);
    module->SetDeviceCallbacks(callbacks);
    module->StartDiscovery("239.255.0.1", "ff31::8000:1234", discovery_port);
    if (!engine.RegisterHandler(module.get(), kModuleService, true, 64) ||
        module->GetDiscoverySocketCount() != 1) {
      __builtin_trap();
    }
    for (int& fd : hosts)
      fd = BoundSocket();
    honest = BoundSocket();
    // The honest host announces itself and a render, which is registered:
    // a registered peer is never evicted for a new one.
    Send(honest, conf::netrender::kProbe, kProbe, sizeof(kProbe));
    Send(honest, conf::netrender::kAddDeviceRequest, kRender, sizeof(kRender));
    if (Receive(honest, kAnswerWait) != conf::netrender::kProbeAnswer ||
        Receive(honest, kAnswerWait) != conf::netrender::kAddDeviceAnswer) {
      __builtin_trap();
    }
    base::WaitableEvent registered;
    ui.task_runner()->PostTask(FROM_HERE,
                               base::BindOnce(&base::WaitableEvent::Signal,
                                              base::Unretained(&registered)));
    registered.Wait();
  }

  // Video ports 1: nothing ever connects there.
  static constexpr uint8_t kProbe[8] = {0, 0, 0, 1, 0, 0, 0, 1};
  // A video render "tv" for the account "me".
  static constexpr uint8_t kRender[34] = {
      0, 0, 0, 2, 0, 0, 0, 1, 0,   0,   0, 0, 0, 0, 0, 0,   0,
      0, 0, 0, 0, 0, 0, 0, 2, 't', 'v', 0, 0, 0, 1, 2, 'm', 'e'};

  void Send(int fd, uint16_t command, const uint8_t* body, size_t length) {
    std::vector<uint8_t> datagram(aio::kPduHeaderSize + length);
    aio::WritePduHeader(
        datagram.data(),
        {command, static_cast<uint16_t>(length), 1,
         static_cast<uint8_t>(aio::kPduFlagFirst | aio::kPduFlagLast)});
    std::copy(body, body + length, datagram.begin() + aio::kPduHeaderSize);
    const sockaddr_in to = Loopback(discovery_port);
    sendto(fd, datagram.data(), datagram.size(), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }

  // The command of the next datagram `fd` receives within `wait`, or -1.
  // libFuzzer's timeout alarm may interrupt the wait, which then goes on.
  static int Receive(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready{fd, POLLIN, 0};
      const int n =
          poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
      if (n > 0)
        break;
      if (n == 0 || errno != EINTR)
        return -1;
    }
    uint8_t datagram[2048];
    const ssize_t n = recv(fd, datagram, sizeof(datagram), 0);
    aio::PduHeader header;
    if (n < static_cast<ssize_t>(aio::kPduHeaderSize) ||
        aio::ParsePduHeader(datagram, &header)) {
      return -1;
    }
    return header.cmd;
  }

  aio::ManualServiceClock clock;
  IoESharedData engine;
  base::Thread ui{"ui"};
  uint16_t discovery_port = 0;
  std::unique_ptr<conf::ExternalDeviceModule> module;
  int hosts[kHosts] = {};
  int honest = -1;
};

Rig* TheRig() {
  static Rig* rig = new Rig();
  return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig* rig = TheRig();
  size_t at = 0;
  while (size - at >= 4) {
    const int fd = rig->hosts[data[at] % kHosts];
    const uint16_t command = data[at + 1];
    size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
    at += 4;
    length = std::min(length, size - at);
    rig->Send(fd, command, data + at, length);
    at += length;
  }
  // The honest host announces itself after all of that, from the same
  // address: once its answer is back every datagram before it was read.
  rig->Send(rig->honest, conf::netrender::kProbe, Rig::kProbe,
            sizeof(Rig::kProbe));
  for (;;) {
    const int command = Rig::Receive(rig->honest, kAnswerWait);
    if (command == conf::netrender::kProbeAnswer)
      break;
    // Nothing else may reach the honest host but a good-bye; silence is a
    // module that stopped answering.
    if (command < 0)
      __builtin_trap();
  }
  if (rig->module->GetPeerStates().size() > kLimits.peers)
    __builtin_trap();
  // What the module answered the other hosts is read away.
  for (int fd : rig->hosts) {
    while (Rig::Receive(fd, std::chrono::milliseconds(0)) >= 0) {
    }
  }
  return 0;
}
