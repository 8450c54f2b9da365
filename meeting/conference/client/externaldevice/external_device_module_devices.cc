// The facade's device operations: discovery settings and the registration
// and removal of devices.
#include "meeting/conference/client/externaldevice/external_device_module.h"

#include "base/bind.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {

int32_t ExternalDeviceModule::StartDiscovery(const std::string& ipv4_group,
                                             const std::string& ipv6_group,
                                             int32_t port) {
  base::AutoLock hold(lock_a_);
  if (discovery_enabled_)
    return 0;
  discovery_port_ = static_cast<uint16_t>(port);
  ipv4_group_ = ipv4_group;
  ipv6_group_ = ipv6_group;
  discovery_enabled_ = true;
  return 0;
}

int32_t ExternalDeviceModule::AddPeerDevice(const ExternalDeviceInfo& info,
                                            uint8_t caller_flag,
                                            bool discovered,
                                            bool datagram_audio) {
  base::AutoLock hold(lock_a_);
  ExternalDeviceInfo cut = info;
  cut.CutTexts();
  if (!discovered && !registry_.FindPeer(cut.address, cut.port) &&
      !MakeRoomForPeer()) {
    return -1;
  }
  ExternalDeviceEntry* device = registry_.AddPeerDevice(
      cut, caller_flag, discovered, datagram_audio, nullptr);
  if (!device)
    return -1;
  StartDeviceMedia(device);
  // The wanted connection opens with the next check.
  return device->device_id;
}

int32_t ExternalDeviceModule::AddLocalDevice(const ExternalDeviceInfo& info,
                                             uint8_t caller_flag) {
  base::AutoLock hold(lock_a_);
  ExternalDeviceInfo cut = info;
  cut.CutTexts();
  ExternalDeviceEntry* device = registry_.AddLocalDevice(cut, caller_flag);
  if (!device)
    return -1;
  StartDeviceMedia(device);
  return device->device_id;
}

int32_t ExternalDeviceModule::RemoveDevice(uint16_t id) {
  base::AutoLock hold(lock_a_);
  NetRenderRegistry::Found found = registry_.FindDevice(id);
  if (!found.device)
    return -1;
  if (!found.peer) {
    StopDeviceMedia(found.device);
    registry_.TakeLocalDevice(found.device);
    return 0;
  }
  NetRenderPeer* peer = found.peer;
  AnnounceMediaStop(peer, found.device);
  StopDeviceMedia(found.device);
  registry_.TakePeerDevice(peer, found.device);
  // A peer named by address lives as long as its devices; a discovered one
  // until it leaves or falls silent.
  if (!peer->discovered && peer->devices.empty()) {
    ThreadSafeCloseSession(&peer->video_key);
    ThreadSafeCloseSession(&peer->audio_key);
    registry_.TakePeer(peer);
  }
  return 0;
}

}  // namespace conf
