// The facade's device operations: discovery settings and the registration
// and removal of devices.
#include "meeting/conference/client/externaldevice/external_device_module.h"

#include "base/bind.h"
#include "meeting/conference/client/externaldevice/external_source_registrar.h"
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
  return device ? device->device_id : -1;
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

void ExternalDeviceModule::StartDeviceMedia(ExternalDeviceEntry* device) {
  // Encoded video sources become cameras of the conference; the media
  // engine has no input for raw frames, and none for the sound of sources.
  if (device->info.kind != kExternalVideoSource ||
      device->info.format == kExternalRawFormat) {
    return;
  }
  device->video_stream_input = vv::CreateVideoStreamInputDevice(false, this);
  device->media_engine_id = device->video_stream_input->GetId();
  if (sources_)
    sources_->AddCamera(device->video_stream_input.get());
}

void ExternalDeviceModule::StopDeviceMedia(ExternalDeviceEntry* device) {
  if (!device->video_stream_input)
    return;
  if (sources_)
    sources_->RemoveCamera(device->video_stream_input.get());
  device->video_stream_input.reset();
}

bool ExternalDeviceModule::StartVideoCapture(
    uint16_t device_id,
    const vv::VideoFormat& /*format*/) {
  base::AutoLock hold(lock_b_);
  if (!service_runner_)
    return false;
  return service_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::SetCapturing,
                                service_weak_ptr_, device_id, true));
}

void ExternalDeviceModule::StopVideoCapture(uint16_t device_id) {
  base::AutoLock hold(lock_b_);
  if (!service_runner_)
    return;
  service_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::SetCapturing,
                                service_weak_ptr_, device_id, false));
}

void ExternalDeviceModule::SetCapturing(uint16_t device_id, bool capturing) {
  base::AutoLock hold(lock_a_);
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      if (device->info.kind != kExternalVideoSource ||
          device->media_engine_id != device_id ||
          device->capturing == capturing) {
        continue;
      }
      device->capturing = capturing;
      if (peer->video_state != kConnectionConnected)
        return;
      SendCommand(
          peer->video_key,
          capturing ? netrender::kVideoCaptureStarted
                    : netrender::kVideoCaptureStopped,
          netrender::kCommandCapacity, [this, &device](base::ByteStream& s) {
            netrender::WriteCaptureState(s, own_account_, device->info.name);
          });
      return;
    }
  }
}

}  // namespace conf
