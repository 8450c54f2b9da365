// The module on a real network engine inside a private network: a host of
// the tests' own announces itself on the discovery groups, is answered,
// asks for a device to be added and is connected; silence, the module's
// end and malformed requests. The service clock is a manual one, so the
// one-second checks and the peer time-out pass without waiting.
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/thread.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/pdu_header.h"
#include "core/aio/shared_data.h"
#include "core/jbase/memory_stream.h"
#include "core/vv/video/media_stream_interface.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"
#include "meeting/conference/client/externaldevice/tests/support/private_network.h"
#include "meeting/conference/client/externaldevice/tests/support/stream_packet_log.h"

namespace conf {
namespace {

using aio::test::Event;

constexpr uint8_t kModuleService = 30;
constexpr uint8_t kHostService = 31;
constexpr char kIPv4Group[] = "239.255.0.1";
constexpr char kIPv6Group[] = "ff31::8000:1234";
constexpr uint16_t kDiscoveryPort = 7500;

// Hosts that only announce themselves, each from a plain datagram socket
// of its own on 127.0.0.1, as many as a flood of sources makes.
class AnnouncingHosts {
 public:
  explicit AnnouncingHosts(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const int fd = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in local = Loopback(0);
      bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
      // A bound on every wait, so that a lost datagram fails the test.
      timeval wait{10, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
      sockets_.push_back(fd);
    }
  }
  ~AnnouncingHosts() {
    for (int fd : sockets_)
      close(fd);
  }
  // Host `i` announces itself; the command of the answer, or -1 for none.
  int Announce(size_t i) {
    Send(i);
    return Receive(i, 0);
  }
  void Send(size_t i) {
    uint8_t datagram[aio::kPduHeaderSize + 8] = {};
    aio::WritePduHeader(datagram, {netrender::kProbe, 8, 1,
                                   aio::kPduFlagFirst | aio::kPduFlagLast});
    datagram[aio::kPduHeaderSize + 3] = 1;  // the video port
    datagram[aio::kPduHeaderSize + 7] = 1;  // the audio port
    const sockaddr_in to = Loopback(kDiscoveryPort);
    sendto(sockets_[i], datagram, sizeof(datagram), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }
  // The command of the next datagram host `i` receives, or -1 when none
  // comes within `flags`' wait.
  int Receive(size_t i, int flags) {
    uint8_t datagram[512];
    const ssize_t n = recv(sockets_[i], datagram, sizeof(datagram), flags);
    aio::PduHeader header;
    if (n < static_cast<ssize_t>(aio::kPduHeaderSize) ||
        aio::ParsePduHeader(datagram, &header)) {
      return -1;
    }
    return header.cmd;
  }
  size_t size() const { return sockets_.size(); }

 private:
  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  std::vector<int> sockets_;
};

class ExternalDeviceDiscoveryTest : public ::testing::Test {
 protected:
  void Start() {
    IoESharedData::SetServiceClockForTesting(&clock_);
    engine_ = std::make_unique<IoESharedData>();
    aio::EngineOptions options = aio::test::NativeOnlyOptions();
    options.rudp_drives = 1;
    options.rudp_table_size = 256;
    ASSERT_TRUE(engine_->Initialize(options));
    ASSERT_TRUE(ui_.Start());
    module_ = std::make_unique<ExternalDeviceModule>(
        nullptr, ui_.task_runner(), &clock_,
        base::BindRepeating(&MachineDiscoveryInterfaces), &media_);
    module_->SetOwnAccount("abc");
    ExternalDeviceCallbacks callbacks;
    callbacks.device_announced = base::BindRepeating(
        &ExternalDeviceDiscoveryTest::OnDevice, base::Unretained(this), true);
    callbacks.device_withdrawn = base::BindRepeating(
        &ExternalDeviceDiscoveryTest::OnDevice, base::Unretained(this), false);
    module_->SetDeviceCallbacks(callbacks);
    module_->StartDiscovery(kIPv4Group, kIPv6Group, kDiscoveryPort);
    module_->SetConnectResultCallbackForTesting(base::BindRepeating(
        &ExternalDeviceDiscoveryTest::OnConnectResult, base::Unretained(this)));
    ASSERT_TRUE(engine_->RegisterHandler(host_.get(), kHostService, true, 64));
    ASSERT_TRUE(
        engine_->RegisterHandler(module_.get(), kModuleService, true, 64));
    registered_service_ = true;
  }

  void TearDown() override {
    if (engine_) {
      if (registered_service_)
        engine_->DeRegisterHandler(kModuleService);
      engine_->DeRegisterHandler(kHostService);
      engine_->Uninitialize();
    }
    ui_.Stop();
    module_.reset();
    IoESharedData::SetServiceClockForTesting(nullptr);
  }

  // Registers the device a host announced, as an engine client would.
  void OnDevice(bool announced, const ExternalDeviceDescription& d) {
    // The module's lock is taken outside the test's, which the module's
    // connect notices take under its own.
    int32_t id = -1;
    if (announced && register_announced_)
      id = module_->AddPeerDevice(InfoFromDescription(d), 0, true, false);
    std::lock_guard<std::mutex> hold(mutex_);
    if (announced) {
      announced_.push_back(d);
      if (register_announced_)
        registered_.push_back(id);
    } else {
      withdrawn_.push_back(d);
    }
    changed_.notify_all();
  }
  struct ConnectResult {
    ExternalDeviceModule::PeerState peer;
    bool video = false;
    int32_t result = 0;
  };
  void OnConnectResult(const ExternalDeviceModule::PeerState& peer,
                       bool video,
                       int32_t result) {
    std::lock_guard<std::mutex> hold(mutex_);
    results_.push_back({peer, video, result});
    if (video && result == 0)
      connected_.push_back(peer);
    changed_.notify_all();
  }
  // Waits, on the callbacks' notices, until `done` holds (under mutex_).
  template <typename Done>
  bool WaitUntil(Done done) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(30), done);
  }
  bool WaitForConnected(size_t n) {
    return WaitUntil([&] { return connected_.size() >= n; });
  }
  bool WaitForResults(size_t n) {
    return WaitUntil([&] { return results_.size() >= n; });
  }
  bool WaitForAnnounced(size_t n) {
    return WaitUntil([&] { return announced_.size() >= n; });
  }
  bool WaitForWithdrawn(size_t n) {
    return WaitUntil([&] { return withdrawn_.size() >= n; });
  }
  // Every task posted to the user-interface thread so far has run.
  void FlushUi() {
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    ui_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }
  std::vector<ExternalDeviceDescription> Announced() {
    std::lock_guard<std::mutex> hold(mutex_);
    return announced_;
  }
  std::vector<ExternalDeviceDescription> Withdrawn() {
    std::lock_guard<std::mutex> hold(mutex_);
    return withdrawn_;
  }
  std::vector<ExternalDeviceModule::PeerState> Connected() {
    std::lock_guard<std::mutex> hold(mutex_);
    return connected_;
  }
  std::vector<ConnectResult> Results() {
    std::lock_guard<std::mutex> hold(mutex_);
    return results_;
  }
  size_t withdrawn_count() {
    std::lock_guard<std::mutex> hold(mutex_);
    return withdrawn_.size();
  }

  // The host announces until the client's answer 1 comes back; the
  // client's address as the host saw it.
  net::IPEndPoint Discover(const std::string& group) {
    host_->Announce(group, kDiscoveryPort);
    EXPECT_TRUE(host_->WaitForCount(Event::kDatagram, 1));
    std::vector<Event> answers = host_->Datagrams(netrender::kProbeAnswer);
    EXPECT_FALSE(answers.empty());
    return answers.empty() ? net::IPEndPoint() : answers[0].from;
  }

  ExternalDeviceInfo RenderInfo() {
    ExternalDeviceInfo info;
    info.kind = kExternalVideoRender;
    info.format = 1;
    info.name = "tv";
    return info;
  }

  aio::ManualServiceClock clock_;
  test::FakeConferenceMedia media_;
  std::unique_ptr<IoESharedData> engine_;
  base::Thread ui_{"ui"};
  std::unique_ptr<test::NetRenderTestHost> host_ =
      std::make_unique<test::NetRenderTestHost>();
  std::unique_ptr<ExternalDeviceModule> module_;
  bool registered_service_ = false;
  bool register_announced_ = true;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ExternalDeviceDescription> announced_;
  std::vector<ExternalDeviceDescription> withdrawn_;
  std::vector<ExternalDeviceModule::PeerState> connected_;
  std::vector<ConnectResult> results_;
  std::vector<int32_t> registered_;
};

TEST_F(ExternalDeviceDiscoveryTest, AHostIsFoundAnsweredAndConnected) {
  if (!test::InPrivateNetwork())
    return;
  struct Case {
    const char* address;
    const char* group;
    const char* interface_name;
  } kCases[] = {
      {"127.0.0.1", kIPv4Group, "lo"},
      {"fd00::1", kIPv6Group, "brvtap0"},
  };
  Start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.address);
    engine_->DeRegisterHandler(kHostService);
    host_ = std::make_unique<test::NetRenderTestHost>();
    ASSERT_TRUE(engine_->RegisterHandler(host_.get(), kHostService, true, 64));
    net::IPAddress address;
    ASSERT_TRUE(address.AssignFromIPLiteral(c.address));
    ASSERT_TRUE(host_->Open(address, if_nametoindex(c.interface_name)));
    const net::IPEndPoint client = Discover(c.group);
    // The answer to 0 is the own account and an empty string.
    const std::vector<Event> answers =
        host_->Datagrams(netrender::kProbeAnswer);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].bytes, std::string("\x03"
                                            "abc\x00",
                                            5));
    EXPECT_EQ(client.port(), kDiscoveryPort);

    // A request for the own account is answered with 5 and announced.
    const size_t before = Announced().size();
    host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                             test::DeviceRequestBody(RenderInfo(), {"abc"}));
    ASSERT_TRUE(WaitForAnnounced(before + 1));
    EXPECT_EQ(Announced().back().address, address.ToString());
    EXPECT_EQ(Announced().back().port, host_->announce_port());
    EXPECT_TRUE(host_->WaitForDatagrams(netrender::kAddDeviceAnswer, 1));

    // The next check connects the registered render's video connection.
    const size_t connected_before = Connected().size();
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    ASSERT_TRUE(WaitForConnected(connected_before + 1));
    EXPECT_EQ(Connected().back().address, address.ToString());
    EXPECT_EQ(Connected().back().announce_port, host_->announce_port());
    EXPECT_EQ(Connected().back().video_state, kConnectionConnected);
    ASSERT_TRUE(host_->WaitForCount(Event::kAccepted, 1));
    // Five silent seconds later the connection carries its keep-alive.
    clock_.Advance(base::TimeDelta::FromSeconds(5));
    ASSERT_TRUE(host_->WaitForCount(Event::kMessage, 1));
    EXPECT_EQ(host_->Of(Event::kMessage)[0].cmd, netrender::kVideoKeepAlive);
  }
}

TEST_F(ExternalDeviceDiscoveryTest,
       RequestsOnlyFromTheAnnouncerForTheOwnAccount) {
  if (!test::InPrivateNetwork())
    return;
  register_announced_ = false;
  Start();
  net::IPAddress loopback = net::IPAddress::IPv4Localhost();
  ASSERT_TRUE(host_->Open(loopback, 0));
  const net::IPEndPoint client = Discover(kIPv4Group);

  // From a socket that never announced: dropped without answer.
  test::NetRenderTestHost stranger;
  ASSERT_TRUE(engine_->RegisterHandler(&stranger, 32, true, 64));
  ASSERT_TRUE(stranger.Open(loopback, 0));
  ExternalDeviceInfo info = RenderInfo();
  stranger.SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                             test::DeviceRequestBody(info, {"abc"}));
  struct Case {
    const char* what;
    std::string body;
  } kCases[] = {
      {"another account", test::DeviceRequestBody(info, {"bob"})},
      {"cut short", test::DeviceRequestBody(info, {"abc"}).substr(0, 20)},
      {"count beyond the body",
       test::DeviceRequestBody(info, {}).substr(0, 24) +
           std::string("\x7f\xff\xff\xff\x03"
                       "abc",
                       8)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest, c.body);
  }
  // The next request is handled: the malformed ones did not disturb it,
  // and it is the only one answered.
  info.name = "second";
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"bob", "abc"}));
  ASSERT_TRUE(WaitForAnnounced(1));
  ASSERT_TRUE(host_->WaitForDatagrams(netrender::kAddDeviceAnswer, 1));
  const std::vector<Event> answers =
      host_->Datagrams(netrender::kAddDeviceAnswer);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(Announced().size(), 1u);
  EXPECT_EQ(announced_[0].name, "second");
  EXPECT_TRUE(stranger.Datagrams(netrender::kAddDeviceAnswer).empty());
  // Repeated, it is answered again but announced once.
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  ASSERT_TRUE(host_->WaitForDatagrams(netrender::kAddDeviceAnswer, 2));
  FlushUi();
  EXPECT_EQ(Announced().size(), 1u);
  engine_->DeRegisterHandler(32);
}

TEST_F(ExternalDeviceDiscoveryTest, ASilentHostIsRemovedAfterTenSeconds) {
  if (!test::InPrivateNetwork())
    return;
  register_announced_ = false;
  Start();
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  const net::IPEndPoint client = Discover(kIPv4Group);
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(RenderInfo(), {"abc"}));
  ASSERT_TRUE(WaitForAnnounced(1));
  // Heard exactly ten seconds ago: still there.
  for (int i = 0; i < 10; ++i)
    clock_.Advance(base::TimeDelta::FromSeconds(1));
  FlushUi();
  EXPECT_EQ(module_->GetPeerStates().size(), 1u);
  EXPECT_EQ(withdrawn_count(), 0u);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(WaitForWithdrawn(1));
  EXPECT_TRUE(module_->GetPeerStates().empty());
  EXPECT_EQ(Withdrawn()[0].name, "tv");
}

TEST_F(ExternalDeviceDiscoveryTest, TheModulesEndSaysGoodbyeTwice) {
  if (!test::InPrivateNetwork())
    return;
  register_announced_ = false;
  Start();
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  Discover(kIPv4Group);
  EXPECT_GE(module_->GetDiscoverySocketCount(), 2u);
  engine_->DeRegisterHandler(kModuleService);
  registered_service_ = false;
  // Only through the IPv4 socket, the peer's family.
  ASSERT_TRUE(host_->WaitForDatagrams(netrender::kGoodbye, 2));
  const std::vector<Event> goodbyes = host_->Datagrams(netrender::kGoodbye);
  ASSERT_EQ(goodbyes.size(), 2u);
  EXPECT_EQ(goodbyes[0].bytes, std::string("\x03"
                                           "abc"));
  EXPECT_EQ(module_->GetDiscoverySocketCount(), 0u);
}

TEST_F(ExternalDeviceDiscoveryTest, AFloodOfHostsAndDevicesIsBounded) {
  if (!test::InPrivateNetwork())
    return;
  Start();
  module_->SetRegistryLimits({/*peers=*/4, /*devices_per_peer=*/3});
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  const net::IPEndPoint client = Discover(kIPv4Group);
  ExternalDeviceInfo info = RenderInfo();
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  ASSERT_TRUE(WaitForAnnounced(1));

  // Three more fill the registry; each later one takes the place of the
  // unregistered peer heard longest ago, never the registered host's.
  AnnouncingHosts flood(6);
  for (size_t i = 0; i < flood.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(flood.Announce(i), netrender::kProbeAnswer);
  }
  std::vector<ExternalDeviceModule::PeerState> peers = module_->GetPeerStates();
  EXPECT_EQ(peers.size(), 4u);
  EXPECT_EQ(peers[0].announce_port, host_->announce_port());
  EXPECT_EQ(module_->GetRegistryStatistics().evicted_peers, 3);

  // The host's devices: three are taken, further ones are neither answered
  // nor announced; a repeated one is still answered.
  for (const char* name : {"d1", "d2", "d3", "d4"}) {
    info.name = name;
    host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                             test::DeviceRequestBody(info, {"abc"}));
  }
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(RenderInfo(), {"abc"}));
  ASSERT_TRUE(host_->WaitForDatagrams(netrender::kAddDeviceAnswer, 4));
  FlushUi();
  EXPECT_EQ(host_->Datagrams(netrender::kAddDeviceAnswer).size(), 4u);
  EXPECT_EQ(Announced().size(), 3u);
  EXPECT_EQ(module_->GetRegistryStatistics().refused_devices, 2);

  // With room for one peer only, the registered host stays and a new one
  // is not answered.
  module_->SetRegistryLimits({/*peers=*/1, /*devices_per_peer=*/3});
  AnnouncingHosts late(1);
  late.Send(0);
  // Once the host's next request is answered, the announcement was read.
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(RenderInfo(), {"abc"}));
  ASSERT_TRUE(host_->WaitForDatagrams(netrender::kAddDeviceAnswer, 5));
  EXPECT_EQ(late.Receive(0, MSG_DONTWAIT), -1);
  peers = module_->GetPeerStates();
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0].announce_port, host_->announce_port());
  EXPECT_EQ(module_->GetRegistryStatistics().refused_peers, 1);
  EXPECT_EQ(module_->GetRegistryStatistics().evicted_peers, 6);
}

TEST_F(ExternalDeviceDiscoveryTest, TheEndSaysGoodbyeToManyHostsWithinASecond) {
  if (!test::InPrivateNetwork())
    return;
  register_announced_ = false;
  Start();
  AnnouncingHosts hosts(200);
  for (size_t i = 0; i < hosts.size(); ++i)
    ASSERT_EQ(hosts.Announce(i), netrender::kProbeAnswer);
  ASSERT_EQ(module_->GetPeerStates().size(), hosts.size());

  std::vector<base::TimeDelta> pauses;
  bool lock_free_in_pauses = true;
  module_->SetGoodbyePauseForTesting(
      base::BindRepeating([&](base::TimeDelta pause) {
        pauses.push_back(pause);
        // Another thread gets the module's lock meanwhile.
        auto asked = std::async(std::launch::async, [&] {
          return module_->GetDiscoverySocketCount();
        });
        if (asked.wait_for(std::chrono::seconds(10)) !=
            std::future_status::ready) {
          lock_free_in_pauses = false;
        }
        asked.wait();
      }));
  engine_->DeRegisterHandler(kModuleService);
  registered_service_ = false;

  base::TimeDelta paused;
  for (base::TimeDelta pause : pauses)
    paused += pause;
  EXPECT_LE(paused, base::TimeDelta::FromSeconds(1));
  EXPECT_FALSE(pauses.empty());
  EXPECT_TRUE(lock_free_in_pauses);
  EXPECT_EQ(module_->GetRegistryStatistics().goodbyes_unsent, 0);
  // Every host hears it twice, through the one IPv4 socket.
  for (size_t i = 0; i < hosts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hosts.Receive(i, 0), netrender::kGoodbye);
    EXPECT_EQ(hosts.Receive(i, 0), netrender::kGoodbye);
    EXPECT_EQ(hosts.Receive(i, MSG_DONTWAIT), -1);
  }
}

TEST_F(ExternalDeviceDiscoveryTest, AHostNamedByAddressGetsBothConnections) {
  if (!test::InPrivateNetwork())
    return;
  Start();
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  struct Case {
    int32_t kind;
    bool video;
  } kCases[] = {
      {kExternalVideoRender, true},   // TCP
      {kExternalAudioRender, false},  // reliable UDP
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    ExternalDeviceInfo info;
    info.kind = c.kind;
    info.format = 1;
    info.name = "render";
    info.address = "127.0.0.1";
    // One port for both connections.
    info.port = host_->video_port();
    ASSERT_NE(-1, module_->AddPeerDevice(info, 0, false, false));
    const size_t before = Results().size();
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    ASSERT_TRUE(WaitForResults(before + 1));
    const ConnectResult r = Results()[before];
    EXPECT_EQ(r.video, c.video);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(c.video ? r.peer.video_state : r.peer.audio_state,
              kConnectionConnected);
  }
  // Each connection carries its own keep-alive.
  clock_.Advance(base::TimeDelta::FromSeconds(5));
  ASSERT_TRUE(host_->WaitForCount(Event::kMessage, 2));
  std::vector<uint16_t> commands;
  for (const Event& e : host_->Of(Event::kMessage))
    commands.push_back(e.cmd);
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(commands, (std::vector<uint16_t>{netrender::kVideoKeepAlive,
                                             netrender::kAudioKeepAlive}));
}

TEST_F(ExternalDeviceDiscoveryTest, ARefusedConnectIsRetriedEverySecond) {
  if (!test::InPrivateNetwork())
    return;
  Start();
  // A port that nothing listens on yet.
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  const uint16_t port = host_->video_port();
  engine_->DeRegisterHandler(kHostService);
  host_ = std::make_unique<test::NetRenderTestHost>();
  ExternalDeviceInfo info;
  info.kind = kExternalVideoRender;
  info.name = "tv";
  info.address = "127.0.0.1";
  info.port = port;
  ASSERT_NE(-1, module_->AddPeerDevice(info, 0, false, false));
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    ASSERT_TRUE(WaitForResults(attempt));
    EXPECT_NE(Results()[attempt - 1].result, 0);
    EXPECT_EQ(Results()[attempt - 1].peer.video_state, kConnectionNone);
  }
  // Once the host listens, the next check connects.
  ASSERT_TRUE(engine_->RegisterHandler(host_.get(), kHostService, true, 64));
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0, port));
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(WaitForConnected(1));
  EXPECT_EQ(Connected()[0].video_state, kConnectionConnected);
}

TEST_F(ExternalDeviceDiscoveryTest,
       ALeavingHostIsForgottenAndItsDevicesWithdrawn) {
  if (!test::InPrivateNetwork())
    return;
  register_announced_ = false;
  Start();
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  const net::IPEndPoint client = Discover(kIPv4Group);
  ExternalDeviceInfo info = RenderInfo();
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  info.name = "tv2";
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  ASSERT_TRUE(WaitForAnnounced(2));
  // A remove request of one device withdraws it at once.
  host_->SendFromAnnouncer(client, netrender::kRemoveDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  ASSERT_TRUE(WaitForWithdrawn(1));
  EXPECT_EQ(Withdrawn()[0].name, "tv2");
  EXPECT_TRUE(host_->WaitForDatagrams(netrender::kRemoveDeviceAnswer, 1));
  // Leaving withdraws the rest.
  host_->SendFromAnnouncer(client, netrender::kLeaveNotify, std::string());
  ASSERT_TRUE(WaitForWithdrawn(2));
  EXPECT_EQ(Withdrawn()[1].name, "tv");
  EXPECT_TRUE(module_->GetPeerStates().empty());
}

// The body of a 71: device name, key-frame flag, then per frame a length,
// a tag and the bytes behind a frame count.
std::string VideoSourceBody(const std::string& device,
                            bool key,
                            const std::vector<std::string>& frames,
                            uint16_t first_tag) {
  base::MemoryStream body;
  body.WriteString(device);
  body.WriteInt32(key ? 1 : 0);
  body.WriteUInt16(static_cast<uint16_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    body.WriteUInt16(static_cast<uint16_t>(frames[i].size()));
    body.WriteUInt16(static_cast<uint16_t>(first_tag + i));
    body.WriteBytes(frames[i].data(), frames[i].size());
  }
  return std::string(reinterpret_cast<const char*>(body.buffer()), body.size());
}

TEST_F(ExternalDeviceDiscoveryTest,
       AHostsCameraFeedsTheConferenceWhileCaptured) {
  if (!test::InPrivateNetwork())
    return;
  Start();
  ASSERT_TRUE(host_->Open(net::IPAddress::IPv4Localhost(), 0));
  const net::IPEndPoint client = Discover(kIPv4Group);
  ExternalDeviceInfo info;
  info.kind = kExternalVideoSource;
  info.format = 1;
  info.name = "cam";
  host_->SendFromAnnouncer(client, netrender::kAddDeviceRequest,
                           test::DeviceRequestBody(info, {"abc"}));
  // Registered from the announcement, the device is a camera of the video
  // module.
  vv::ExternalVideoDeviceInterface* camera = media_.WaitForCamera();
  ASSERT_NE(nullptr, camera);
  EXPECT_EQ(camera->GetKind(), 5);
  test::StreamPacketLog log;
  camera->GetMediaStream()->AddSink(&log);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(WaitForConnected(1));
  ASSERT_TRUE(host_->WaitForCount(Event::kAccepted, 1));

  // The conference captures: the host hears 69 with the own account and
  // the device.
  ASSERT_TRUE(
      camera->GetCaptureRunner()->StartVideoCapture(camera->GetId(), {}));
  ASSERT_TRUE(host_->WaitForCount(Event::kMessage, 1));
  EXPECT_EQ(host_->Of(Event::kMessage)[0].cmd, netrender::kVideoCaptureStarted);
  EXPECT_EQ(host_->Of(Event::kMessage)[0].bytes, std::string("\x03"
                                                             "abc\x03"
                                                             "cam"));

  const std::string good = VideoSourceBody("cam", true, {"ab", "cde"}, 7);
  struct Case {
    const char* what;
    std::string body;
  } kCases[] = {
      {"no key-frame flag", std::string("\x03"
                                        "cam")},
      {"count beyond the payload",
       VideoSourceBody("cam", true, {"ab"}, 1).substr(0, 11)},
      {"another device", VideoSourceBody("mic", true, {"zz"}, 1)},
      {"two frames, a key frame", good},
      {"cut inside the length", good.substr(0, 9)},
      {"one frame", VideoSourceBody("cam", false, {"f"}, 9)},
  };
  for (const Case& c : kCases)
    host_->SendOnConnection(netrender::kVideoSourceData, c.body);
  // Only the two well-formed ones arrive, in order, and nothing broke
  // between them.
  const std::vector<test::StreamPacketLog::Packet> packets = log.WaitFor(3);
  ASSERT_EQ(packets.size(), 3u);
  struct Expected {
    bool key;
    bool last;
    int16_t tag;
    const char* bytes;
  } kExpected[] = {
      {true, false, 7, "ab"}, {true, true, 8, "cde"}, {false, true, 9, "f"}};
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(packets[i].key, kExpected[i].key);
    EXPECT_EQ(packets[i].last, kExpected[i].last);
    EXPECT_EQ(packets[i].tag, kExpected[i].tag);
    EXPECT_EQ(packets[i].bytes, kExpected[i].bytes);
  }

  camera->GetCaptureRunner()->StopVideoCapture(camera->GetId());
  ASSERT_TRUE(host_->WaitForCount(Event::kMessage, 2));
  EXPECT_EQ(host_->Of(Event::kMessage)[1].cmd, netrender::kVideoCaptureStopped);
  camera->GetMediaStream()->RemoveSink(&log);

  // Removing the device takes the camera out of the video module.
  int32_t id = -1;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    ASSERT_EQ(registered_.size(), 1u);
    id = registered_[0];
  }
  EXPECT_EQ(id, 0x8001);
  ASSERT_EQ(0, module_->RemoveDevice(static_cast<uint16_t>(id)));
  EXPECT_EQ(media_.camera_count(), 0u);
  // ... and tells the connected host that its media stopped.
  ASSERT_TRUE(host_->WaitForCount(Event::kMessage, 3));
  EXPECT_EQ(host_->Of(Event::kMessage)[2].cmd, netrender::kVideoCaptureStopped);
  // The discovered host stays without devices.
  EXPECT_EQ(module_->GetPeerStates().size(), 1u);
}

TEST_F(ExternalDeviceDiscoveryTest, NoSocketsWithoutAUsablePort) {
  if (!test::InPrivateNetwork())
    return;
  struct Case {
    int32_t port;
    size_t sockets;
  } kCases[] = {{0, 0}, {65535, 0}, {kDiscoveryPort, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.port);
    IoESharedData::SetServiceClockForTesting(&clock_);
    auto engine = std::make_unique<IoESharedData>();
    ASSERT_TRUE(engine->Initialize(aio::test::NativeOnlyOptions()));
    ExternalDeviceModule module(
        nullptr, ui_.task_runner(), &clock_,
        base::BindRepeating(&MachineDiscoveryInterfaces));
    module.StartDiscovery(kIPv4Group, kIPv6Group, c.port);
    // Later calls change nothing.
    module.StartDiscovery(kIPv4Group, kIPv6Group, kDiscoveryPort);
    ASSERT_TRUE(engine->RegisterHandler(&module, kModuleService, true, 64));
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    // lo's two addresses and fd00::1.
    EXPECT_EQ(module.GetDiscoverySocketCount(), c.sockets);
    engine->DeRegisterHandler(kModuleService);
    engine->Uninitialize();
  }
}

}  // namespace
}  // namespace conf
