/*
 * Keeps two owning lists, the peers with their devices and the local devices, and finds, adds and
 * unlinks entries in them. Adding a device runs its refusals first and then builds the entry
 * through MakeEntry, which draws the id from a counter shared by both lists. Bit 15 of that id
 * later tells FindDevice which list to search. The lists hold unique_ptr, so the raw pointers
 * handed out survive growth of a list and go stale once the entry is destroyed. Removal passes
 * ownership to the caller, who decides when the entry dies.
 */
#include "meeting/conference/client/externaldevice/net_render_registry.h"

#include <algorithm>
#include <utility>

namespace conf {

namespace {

// Numbers run from 0 to 4094, so the low twelve bits of an id are never 0xFFF.
constexpr uint16_t kDeviceNumberModulus = 4095;

// Moves the owner out before erasing, so the erase destroys only an empty pointer and the item
// lives on with the caller. The item is compared by address and not dereferenced; the others keep
// their order.
template <typename T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>* list, T* item) {
  auto it = std::find_if(
      list->begin(), list->end(),
      [item](const std::unique_ptr<T>& p) { return p.get() == item; });
  if (it == list->end())
    return nullptr;
  std::unique_ptr<T> taken = std::move(*it);
  list->erase(it);
  return taken;
}

}  // namespace

NetRenderVideoEntry::NetRenderVideoEntry() = default;
NetRenderVideoEntry::~NetRenderVideoEntry() = default;
NetRenderVoiceEntry::NetRenderVoiceEntry() = default;
NetRenderVoiceEntry::~NetRenderVoiceEntry() = default;
namespace netrender {
ExternalDeviceEntry::ExternalDeviceEntry() = default;
ExternalDeviceEntry::~ExternalDeviceEntry() = default;
}  // namespace netrender

NetRenderRegistry::NetRenderRegistry() = default;
NetRenderRegistry::~NetRenderRegistry() = default;

uint16_t NetRenderRegistry::NextDeviceId(const ExternalDeviceInfo& info,
                                         bool of_peer) {
  // The counter starts at 4095, so the first id gets 4096 % 4095 = 1. Being 16 bits wide it wraps
  // from 65535 (number 15) to 0, and numbering goes on from 0.
  ++counter_;
  uint16_t id = static_cast<uint16_t>(counter_ % kDeviceNumberModulus);
  // The kind must be 0 to 3: a larger one would spill into the raw and peer bits.
  id = static_cast<uint16_t>(id | (info.kind << kDeviceIdKindShift));
  if (info.format == kExternalRawFormat)
    id |= kDeviceIdRawBit;
  if (of_peer)
    id |= kDeviceIdPeerBit;
  return id;
}

NetRenderRegistry::Found NetRenderRegistry::FindDevice(uint16_t id) const {
  Found found;
  // Numbers repeat once the counter has gone round; of two equal ids the first in list order is
  // found.
  if (DeviceIdOfPeer(id)) {
    for (const auto& peer : peers_) {
      for (const auto& device : peer->devices) {
        if (device->device_id == id) {
          found.peer = peer.get();
          found.device = device.get();
          return found;
        }
      }
    }
    return found;
  }
  for (const auto& device : local_devices_) {
    if (device->device_id == id) {
      found.device = device.get();
      return found;
    }
  }
  return found;
}

NetRenderPeer* NetRenderRegistry::FindPeer(const std::string& address,
                                           int32_t port) const {
  for (const auto& peer : peers_) {
    // For a peer named by address, announce_port holds the port the caller gave, so one comparison
    // serves both sorts of peer.
    if (peer->address == address && peer->announce_port == port)
      return peer.get();
  }
  return nullptr;
}

NetRenderPeer* NetRenderRegistry::FindPeerBySession(uint64_t key) const {
  // Unconnected peers hold this value in their keys; without the check the first of them would
  // match.
  if (key == kNoSessionKey)
    return nullptr;
  for (const auto& peer : peers_) {
    if (peer->video_key == key || peer->audio_key == key)
      return peer.get();
  }
  return nullptr;
}

// static
ExternalDeviceEntry* NetRenderRegistry::FindPeerDeviceByInfo(
    const NetRenderPeer& peer,
    const ExternalDeviceInfo& info) {
  for (const auto& device : peer.devices) {
    if (device->info == info)
      return device.get();
  }
  return nullptr;
}

// static
ExternalDeviceEntry* NetRenderRegistry::FindPeerDeviceByName(
    const NetRenderPeer& peer,
    const std::string& name,
    int32_t kind) {
  for (const auto& device : peer.devices) {
    // Looser than FindPeerDeviceByInfo: address, port and format are not compared, but the kind
    // is.
    if (device->info.name == name && device->info.kind == kind)
      return device.get();
  }
  return nullptr;
}

ExternalDeviceEntry* NetRenderRegistry::FindLocalDeviceByName(
    const ExternalDeviceInfo& info) const {
  for (const auto& device : local_devices_) {
    if (device->info.name == info.name)
      return device.get();
  }
  return nullptr;
}

NetRenderPeer* NetRenderRegistry::OldestUnregisteredPeer() const {
  NetRenderPeer* oldest = nullptr;
  for (const auto& peer : peers_) {
    // Having any device protects a peer however long it has been silent, so a full registry may
    // yield null.
    if (peer->devices.empty() &&
        (!oldest || peer->last_heard < oldest->last_heard)) {
      oldest = peer.get();
    }
  }
  return oldest;
}

NetRenderPeer* NetRenderRegistry::AddDiscoveredPeer(const std::string& address,
                                                    int32_t announce_port,
                                                    int32_t video_port,
                                                    int32_t audio_port,
                                                    base::TimeTicks now) {
  // Only the limit is checked here. A second peer with the same address and port would be hidden
  // behind the first in FindPeer, so look there before adding.
  if (full())
    return nullptr;
  auto peer = std::make_unique<NetRenderPeer>();
  peer->address = address;
  peer->announce_port = announce_port;
  peer->video_port = video_port;
  peer->audio_port = audio_port;
  peer->discovered = true;
  peer->last_heard = now;
  peers_.push_back(std::move(peer));
  return peers_.back().get();
}

ExternalDeviceEntry* NetRenderRegistry::AddPeerDevice(
    const ExternalDeviceInfo& info,
    uint8_t caller_flag,
    bool discovered,
    bool datagram_audio,
    NetRenderPeer** peer_out) {
  NetRenderPeer* peer = FindPeer(info.address, info.port);
  if (peer) {
    if (peer->discovered != discovered || FindPeerDeviceByInfo(*peer, info) ||
        peer->devices.size() >= limits_.devices_per_peer) {
      return nullptr;
    }
  } else {
    // Discovered peers enter through AddDiscoveredPeer, so an unlisted one is refused. A limit of
    // zero devices is tested before the peer is made, or an empty peer would stay behind.
    if (discovered || full() || limits_.devices_per_peer == 0)
      return nullptr;
    // A peer named by address serves both connections on the one port.
    auto made = std::make_unique<NetRenderPeer>();
    made->address = info.address;
    made->announce_port = info.port;
    made->video_port = info.port;
    made->audio_port = info.port;
    made->datagram_audio = info.kind == kExternalAudioSource && datagram_audio;
    peers_.push_back(std::move(made));
    peer = peers_.back().get();
  }
  // Both kinds of a medium share one connection. The flags are only set here; taking a device away
  // leaves them as they are.
  if (info.kind == kExternalAudioSource || info.kind == kExternalAudioRender)
    peer->audio_wanted = true;
  else
    peer->video_wanted = true;
  peer->devices.push_back(MakeEntry(info, caller_flag, true));
  if (peer_out)
    *peer_out = peer;
  return peer->devices.back().get();
}

ExternalDeviceEntry* NetRenderRegistry::AddLocalDevice(
    const ExternalDeviceInfo& info,
    uint8_t caller_flag) {
  if (info.kind != kExternalVideoSource && info.kind != kExternalAudioSource)
    return nullptr;
  if (FindLocalDeviceByName(info))
    return nullptr;
  local_devices_.push_back(MakeEntry(info, caller_flag, false));
  return local_devices_.back().get();
}

std::unique_ptr<NetRenderPeer> NetRenderRegistry::TakePeer(
    NetRenderPeer* peer) {
  return TakeFrom(&peers_, peer);
}

std::unique_ptr<ExternalDeviceEntry> NetRenderRegistry::TakePeerDevice(
    NetRenderPeer* peer,
    ExternalDeviceEntry* device) {
  // The peer must not be null. It stays listed when its last device goes, and then counts for
  // OldestUnregisteredPeer.
  return TakeFrom(&peer->devices, device);
}

std::unique_ptr<ExternalDeviceEntry> NetRenderRegistry::TakeLocalDevice(
    ExternalDeviceEntry* device) {
  return TakeFrom(&local_devices_, device);
}

std::vector<std::unique_ptr<NetRenderPeer>> NetRenderRegistry::TakeAllPeers() {
  // Moving into the returned vector leaves the member empty. The counter is not reset, so later
  // ids continue the numbering.
  return std::move(peers_);
}

std::vector<std::unique_ptr<ExternalDeviceEntry>>
NetRenderRegistry::TakeAllLocalDevices() {
  return std::move(local_devices_);
}

std::unique_ptr<ExternalDeviceEntry> NetRenderRegistry::MakeEntry(
    const ExternalDeviceInfo& info,
    uint8_t caller_flag,
    bool of_peer) {
  auto entry = std::make_unique<ExternalDeviceEntry>();
  entry->caller_flag = caller_flag;
  // Reached only after the add's checks, so a refused device uses up no number.
  entry->device_id = NextDeviceId(info, of_peer);
  entry->info = info;
  return entry;
}

}  // namespace conf
