// The net-render module's requests over arbitrary input, as any device on
// the local network may send them: the module runs on a real network
// engine with discovery on a loopback port, registers what hosts announce
// as an engine client would, and gets the input as framed datagrams from
// four hosts' sockets; and, as a host it is connected to may send them, as
// commands on that host's video connection (TCP) and audio connection
// (reliable UDP), and as raw audio datagrams of a second host whose audio
// is datagrams. The connected hosts' cameras and microphones capture, so
// source data reaches the sources. Afterwards an honest host, whose device
// is registered, is still answered, the connected hosts stay connected, the
// registry stays within its limits and the heap within a bound.
//
// The input is a list of records: a byte whose low two bits choose the
// sending discovery host and whose next two bits the way in (discovery
// datagram, video connection, audio connection, audio datagram), a command
// byte, two bytes of body length and the body.
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sanitizer/allocator_interface.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"

namespace {

constexpr uint8_t kModuleService = 30;
constexpr uint8_t kHostService = 31;
// What the module and the engine may hold after any input beyond what they
// held once the hosts were connected (about 25 MB in all): inputs are a few
// kilobytes, so only staging without bound across inputs comes near it.
constexpr size_t kHeapGrowthBound = size_t{64} << 20;
constexpr size_t kHosts = 4;
constexpr std::chrono::milliseconds kAnswerWait{10000};
// Room for the three registered hosts and three discovered ones.
constexpr conf::NetRenderLimits kLimits{/*peers=*/6, /*devices_per_peer=*/4};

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
    aio::EngineOptions options = aio::test::NativeOnlyOptions();
    options.rudp_drives = 1;
    options.rudp_table_size = 256;
    if (!engine.Initialize(options) || !ui.Start())
      __builtin_trap();
    // A port no one else uses: the one the system gave a socket just now.
    const int probe = BoundSocket();
    discovery_port = PortOf(probe);
    close(probe);
    module = std::make_unique<conf::ExternalDeviceModule>(
        nullptr, ui.task_runner(), &clock, base::BindRepeating([] {
          return std::vector<conf::DiscoveryInterface>{
              {net::IPAddress::IPv4Localhost(), 1}};
        }),
        &media);
    media.SetOwn("me", "Me");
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
    ConnectHosts();
    heap_at_start = __sanitizer_get_current_allocated_bytes();
  }

  // The connected hosts: `stream` with a video and an audio connection,
  // `datagrams` with its audio as raw datagrams. The stream host has a
  // camera and a microphone that capture and a screen; the datagram host a
  // microphone that captures.
  void ConnectHosts() {
    if (!engine.RegisterHandler(&stream, kHostService, true, 64) ||
        !engine.RegisterHandler(&datagrams, kHostService + 1, true, 64) ||
        !stream.Open(net::IPAddress::IPv4Localhost(), 0) ||
        !datagrams.OpenWithDatagramAudio(net::IPAddress::IPv4Localhost())) {
      __builtin_trap();
    }
    if (AddDevice(stream, conf::kExternalVideoSource, "cam", false) < 0 ||
        AddDevice(stream, conf::kExternalVideoRender, "tv", false) < 0 ||
        AddDevice(stream, conf::kExternalAudioSource, "mic", false) < 0 ||
        AddDevice(datagrams, conf::kExternalAudioSource, "mic", true) < 0) {
      __builtin_trap();
    }
    // One check opens the connections.
    clock.Advance(base::TimeDelta::FromSeconds(1));
    if (!WaitFor([&] {
          return HostsConnected() && media.camera_count() == 1 &&
                 media.microphone_count() == 2;
        })) {
      __builtin_trap();
    }
    for (vv::ExternalVideoDeviceInterface* camera : media.cameras()) {
      if (!camera->GetCaptureRunner()->StartVideoCapture(camera->GetId(), {}))
        __builtin_trap();
    }
    for (vv::ExternalAudioDeviceInterface* microphone : media.microphones())
      microphone->GetUsageObserver()->OnDeviceUsageStarted(microphone->GetId());
    // The microphone's control datagram tells the datagram host where the
    // module's audio socket is.
    if (!datagrams.WaitForAudioDatagrams(1) ||
        !stream.WaitForMessages(conf::netrender::kVideoCaptureStarted, 1) ||
        !stream.WaitForMessages(conf::netrender::kAudioCaptureStarted, 1)) {
      __builtin_trap();
    }
  }

  static bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kAnswerWait;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  int32_t AddDevice(const conf::test::NetRenderTestHost& host,
                    int32_t kind,
                    const std::string& name,
                    bool datagram_audio) {
    conf::ExternalDeviceInfo info;
    info.kind = kind;
    info.format = conf::kExternalRawFormat;
    info.name = name;
    info.sample_rate = 16000;
    info.channels = 1;
    info.address = "127.0.0.1";
    info.port = host.video_port();
    return module->AddPeerDevice(info, 0, false, datagram_audio);
  }

  // Whether the connected hosts are still connected: the stream host's
  // video and audio, the datagram host's audio.
  bool HostsConnected() {
    bool stream_up = false;
    bool datagrams_up = false;
    for (const auto& peer : module->GetPeerStates()) {
      if (peer.announce_port == stream.video_port()) {
        stream_up = peer.video_state == conf::kConnectionConnected &&
                    peer.audio_state == conf::kConnectionConnected;
      } else if (peer.announce_port == datagrams.video_port()) {
        datagrams_up = peer.audio_state == conf::kConnectionConnected;
      }
    }
    return stream_up && datagrams_up;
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
  conf::test::FakeConferenceMedia media;
  IoESharedData engine;
  base::Thread ui{"ui"};
  uint16_t discovery_port = 0;
  std::unique_ptr<conf::ExternalDeviceModule> module;
  int hosts[kHosts] = {};
  int honest = -1;
  conf::test::NetRenderTestHost stream;
  conf::test::NetRenderTestHost datagrams;
  size_t heap_at_start = 0;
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
    const int way = (data[at] >> 2) & 3;
    const uint16_t command = data[at + 1];
    size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
    at += 4;
    length = std::min(length, size - at);
    const std::string body(reinterpret_cast<const char*>(data + at), length);
    if (way == 0)
      rig->Send(fd, command, data + at, length);
    else if (way == 1)
      rig->stream.SendOnConnection(command, body);
    else if (way == 2)
      rig->stream.SendOnAudioConnection(command, body);
    else
      rig->datagrams.SendAudioDatagram(body);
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
  if (rig->module->GetPeerStates().size() > kLimits.peers ||
      !rig->HostsConnected() ||
      __sanitizer_get_current_allocated_bytes() >
          rig->heap_at_start + kHeapGrowthBound) {
    __builtin_trap();
  }
  // What the module answered the other hosts is read away.
  for (int fd : rig->hosts) {
    while (Rig::Receive(fd, std::chrono::milliseconds(0)) >= 0) {
    }
  }
  return 0;
}
