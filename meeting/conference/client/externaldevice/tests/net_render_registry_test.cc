// The registry of hosts and devices without any network: device ids, the
// refusals of the two add operations, the lookups and removal.
#include "meeting/conference/client/externaldevice/net_render_registry.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace conf {
namespace {

ExternalDeviceInfo Info(int32_t kind,
                        int32_t format,
                        const std::string& name,
                        const std::string& address = "10.0.0.5",
                        int32_t port = 7600) {
  ExternalDeviceInfo info;
  info.kind = kind;
  info.format = format;
  info.name = name;
  info.address = address;
  info.port = port;
  return info;
}

// One registry serves all the cases, so their order matters: the low digits 1, 2, 3, 4 are the
// running counter. Above it lie 0x8000 for a peer's device, 0x4000 for the odd (audio) kinds,
// 0x2000 for kinds 2 and 3 (renders) and 0x1000 for raw format 4. So kind 2 of a peer gives 0x8000
// + 0x2000 + 1 = 0xA001, and a local kind 1 in format 4 gives 0x4000 + 0x1000 + 2 = 0x5002.
TEST(NetRenderRegistryTest, IdsCarryTheCounterKindRawAndPeerBits) {
  struct Case {
    int32_t kind;
    int32_t format;
    bool of_peer;
    uint16_t expected;
  } kCases[] = {
      {2, 1, true, 0xA001},   // a peer's encoded video render
      {1, 4, false, 0x5002},  // a local raw audio source
      {0, 0, false, 0x0003},
      {3, 4, true, 0xF004},
  };
  NetRenderRegistry registry;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(registry.NextDeviceId(Info(c.kind, c.format, "x"), c.of_peer),
              c.expected);
  }
}

TEST(NetRenderRegistryTest, TheCounterRunsModulo4095AndWraps) {
  NetRenderRegistry registry;
  // Kind 0, format 0 and no peer set none of the high bits, so the id is the counter's part alone
  // and can be compared with small numbers.
  const ExternalDeviceInfo info = Info(0, 0, "x");
  EXPECT_EQ(registry.NextDeviceId(info, false), 1);
  for (int i = 2; i < 4095; ++i)
    registry.NextDeviceId(info, false);
  // The 4095th id: 4095 + 4095 = 2 x 4095.
  EXPECT_EQ(registry.NextDeviceId(info, false), 0);
  // From here the counter runs 4095 ahead of the number of calls: this is call 4096, and 8191 %
  // 4095 = 1.
  EXPECT_EQ(registry.NextDeviceId(info, false), 1);
  // Past 65535 the counter goes on from 0 (65536 % 4095 would be 16).
  for (int i = 4097; i < 65535 - 4095; ++i)
    registry.NextDeviceId(info, false);
  // The loop above ended with call 61439, so this call brings the counter to 65535 = 16 x 4095 +
  // 15 and the id is 15. A bound of 65535 calls would overshoot by the 4095 gained earlier.
  EXPECT_EQ(registry.NextDeviceId(info, false), 65535 % 4095);
  EXPECT_EQ(registry.NextDeviceId(info, false), 0);
  EXPECT_EQ(registry.NextDeviceId(info, false), 1);
}

TEST(NetRenderRegistryTest, AddPeerDeviceRefusals) {
  NetRenderRegistry registry;
  NetRenderPeer* discovered = registry.AddDiscoveredPeer(
      "10.0.0.9", 5000, 6000, 6001, base::TimeTicks::Now());
  NetRenderPeer* peer = nullptr;
  // No peer has this address yet, so the add makes one and hands it back through the last
  // argument. The cases below pass null there, which is allowed.
  ASSERT_TRUE(registry.AddPeerDevice(Info(2, 1, "tv"), 0, false, false, &peer));
  struct Case {
    const char* what;
    ExternalDeviceInfo info;
    bool discovered;
    bool accepted;
  } kCases[] = {
      {"discovered device without peer", Info(2, 1, "tv", "10.0.0.1"), true,
       false},
      {"discovered flag differs from the peer's", Info(3, 1, "spk"), true,
       false},
      {"equal info registered", Info(2, 9, "tv"), false, false},
      {"same name, other kind", Info(3, 1, "tv"), false, true},
      {"discovered peer's device", Info(0, 1, "cam", "10.0.0.9", 5000), true,
       true},
      {"discovered peer named as by address",
       Info(0, 1, "cam2", "10.0.0.9", 5000), false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(registry.AddPeerDevice(c.info, 0, c.discovered, false, nullptr) !=
                  nullptr,
              c.accepted);
  }
  // Still the two peers of the start: accepted devices joined the peer at their address and port,
  // and a refused add left no empty peer behind.
  ASSERT_EQ(registry.peers().size(), 2u);
  // A peer named by address has a single known port, which serves video and audio alike; a
  // discovered one keeps the ports it announced.
  EXPECT_EQ(peer->video_port, 7600);
  EXPECT_EQ(peer->audio_port, 7600);
  // Which media a peer is wanted for follows from its accepted devices: kinds 2 and 3 named "tv"
  // set both flags here, while the discovered peer has only "cam" of kind 0. The refused "spk" and
  // "cam2" leave no trace.
  EXPECT_TRUE(peer->video_wanted);
  EXPECT_TRUE(peer->audio_wanted);
  EXPECT_TRUE(discovered->video_wanted);
  EXPECT_FALSE(discovered->audio_wanted);
  EXPECT_EQ(discovered->video_port, 6000);
}

TEST(NetRenderRegistryTest, DatagramAudioOnlyForAnAudioSourcesNewPeer) {
  struct Case {
    int32_t kind;
    bool datagram_audio;
  } kCases[] = {{1, true}, {3, false}, {0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // A fresh registry for each case makes the peer a new one, created by this very add. Datagram
    // audio is asked for every time, but only kind 1 gets it.
    NetRenderRegistry registry;
    NetRenderPeer* peer = nullptr;
    ASSERT_TRUE(
        registry.AddPeerDevice(Info(c.kind, 1, "d"), 0, false, true, &peer));
    EXPECT_EQ(peer->datagram_audio, c.datagram_audio);
  }
}

// Local devices are sources only, and a name is unique among them whatever the kind, address or
// port. That is stricter than for a peer's devices, where two kinds may share a name.
TEST(NetRenderRegistryTest, AddLocalDeviceRefusals) {
  NetRenderRegistry registry;
  ASSERT_TRUE(registry.AddLocalDevice(Info(0, 4, "cam"), 1));
  struct Case {
    const char* what;
    ExternalDeviceInfo info;
    bool accepted;
  } kCases[] = {
      {"video render", Info(2, 1, "tv"), false},
      {"audio render", Info(3, 1, "spk"), false},
      {"name taken by another kind", Info(1, 4, "cam", "other", 1), false},
      {"audio source", Info(1, 4, "mic"), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(registry.AddLocalDevice(c.info, 0) != nullptr, c.accepted);
  }
  EXPECT_EQ(registry.local_devices().size(), 2u);
  // The second argument of AddLocalDevice is kept as the entry's caller_flag; devices stay in the
  // order they were added, so "cam" is first.
  EXPECT_EQ(registry.local_devices()[0]->caller_flag, 1);
}

TEST(NetRenderRegistryTest, Lookups) {
  NetRenderRegistry registry;
  NetRenderPeer* peer = nullptr;
  ExternalDeviceEntry* tv =
      registry.AddPeerDevice(Info(2, 1, "tv"), 0, false, false, &peer);
  ExternalDeviceEntry* cam = registry.AddLocalDevice(Info(0, 1, "cam"), 0);
  ASSERT_TRUE(tv && cam);
  // Set by hand, as no session exists here; FindPeerBySession has to find the peer by this key.
  peer->video_key = 42;
  EXPECT_EQ(registry.FindDevice(tv->device_id).device, tv);
  EXPECT_EQ(registry.FindDevice(tv->device_id).peer, peer);
  EXPECT_EQ(registry.FindDevice(cam->device_id).device, cam);
  // A null peer in the result is how a caller tells a local device from a peer's.
  EXPECT_EQ(registry.FindDevice(cam->device_id).peer, nullptr);
  // The peer bit decides where to look.
  EXPECT_EQ(registry.FindDevice(cam->device_id | kDeviceIdPeerBit).device,
            nullptr);
  EXPECT_EQ(registry.FindPeer("10.0.0.5", 7600), peer);
  // Port and address together name a peer, so another port on the same host finds nothing.
  EXPECT_EQ(registry.FindPeer("10.0.0.5", 7601), nullptr);
  EXPECT_EQ(registry.FindPeerBySession(42), peer);
  // The value for "no session" must match no peer, or one without a session would be taken for the
  // owner of some other session.
  EXPECT_EQ(registry.FindPeerBySession(kNoSessionKey), nullptr);
  EXPECT_EQ(NetRenderRegistry::FindPeerDeviceByName(*peer, "tv", 2), tv);
  // The kind is part of this search, since a peer may hold one name under two kinds.
  EXPECT_EQ(NetRenderRegistry::FindPeerDeviceByName(*peer, "tv", 3), nullptr);
  // Infos are equal by kind, port, address and name only.
  ExternalDeviceInfo other_format = Info(2, 7, "tv");
  other_format.sample_rate = 1;
  EXPECT_EQ(NetRenderRegistry::FindPeerDeviceByInfo(*peer, other_format), tv);
  // The local search ignores the kind: asking with kind 1 finds "cam" of kind 0, in line with
  // names being unique among local devices.
  EXPECT_EQ(registry.FindLocalDeviceByName(Info(1, 1, "cam")), cam);
  // The id is copied before the removal, because the registry no longer holds the entry afterwards
  // and tv is not to be read again.
  const uint16_t tv_id = tv->device_id;
  EXPECT_TRUE(registry.TakePeerDevice(peer, tv));
  EXPECT_EQ(registry.FindDevice(tv_id).device, nullptr);
  EXPECT_TRUE(registry.TakeLocalDevice(cam));
  EXPECT_TRUE(registry.local_devices().empty());
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

TEST(NetRenderRegistryTest, PeersAndDevicesPerPeerAreBounded) {
  NetRenderRegistry registry;
  // The limits are set before the first peer, so the counts below start from an empty registry.
  registry.set_limits({/*peers=*/3, /*devices_per_peer=*/2});
  const base::TimeTicks start;
  // One address with ports 7000, 7001 and 7002 counts as three peers.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(nullptr, registry.AddDiscoveredPeer(
                           "10.0.0.9", 7000 + i, 1, 1,
                           start + base::TimeDelta::FromSeconds(i)));
  }
  EXPECT_TRUE(registry.full());
  // Neither a fourth discovered peer nor one named by address.
  EXPECT_EQ(nullptr, registry.AddDiscoveredPeer("10.0.0.9", 7003, 1, 1, start));
  EXPECT_EQ(nullptr, registry.AddPeerDevice(Info(2, 1, "tv", "10.0.0.8", 1), 0,
                                            false, false, nullptr));
  EXPECT_EQ(registry.peers().size(), 3u);

  // A peer takes its limit of devices, and no more.
  NetRenderPeer* peer = nullptr;
  // The full registry still takes devices for a peer it already has: the peer limit bars new
  // peers, not additions to the one at port 7001.
  for (const char* name : {"a", "b"}) {
    EXPECT_NE(nullptr,
              registry.AddPeerDevice(Info(2, 1, name, "10.0.0.9", 7001), 0,
                                     true, false, &peer));
  }
  EXPECT_EQ(nullptr, registry.AddPeerDevice(Info(2, 1, "c", "10.0.0.9", 7001),
                                            0, true, false, nullptr));
  EXPECT_EQ(peer->devices.size(), 2u);
}

// The peer to drop for a newcomer is the one heard longest ago among those without a device. In
// the second case the peers heard at 1 and 3 seconds have devices, so the one heard at 4 is
// chosen.
TEST(NetRenderRegistryTest, TheOldestUnregisteredPeerGivesWay) {
  struct Case {
    const char* what;
    // Seconds of each peer's last hearing, and whether it has a device.
    std::vector<std::pair<int, bool>> peers;
    int expected;  // index, or -1 for none
  } kCases[] = {
      {"heard longest ago", {{5, false}, {2, false}, {9, false}}, 1},
      {"registered peers stay", {{1, true}, {4, false}, {3, true}}, 1},
      {"the first among equals", {{2, false}, {2, false}}, 0},
      {"every peer registered", {{1, true}, {2, true}}, -1},
      {"no peers", {}, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    NetRenderRegistry registry;
    std::vector<NetRenderPeer*> made;
    for (size_t i = 0; i < c.peers.size(); ++i) {
      // A port of its own keeps each entry a separate peer, so made[i] matches the i-th pair of
      // the case.
      const int32_t port = 7000 + static_cast<int32_t>(i);
      made.push_back(registry.AddDiscoveredPeer(
          "10.0.0.9", port, 1, 1,
          base::TimeTicks() + base::TimeDelta::FromSeconds(c.peers[i].first)));
      // Having a device is what makes a peer registered and keeps it from being chosen.
      if (c.peers[i].second) {
        ASSERT_NE(nullptr,
                  registry.AddPeerDevice(Info(2, 1, "tv", "10.0.0.9", port), 0,
                                         true, false, nullptr));
      }
    }
    // The sign is tested before indexing, as made is empty in the last case.
    EXPECT_EQ(registry.OldestUnregisteredPeer(),
              c.expected < 0 ? nullptr : made[c.expected]);
  }
}

}  // namespace
}  // namespace conf
