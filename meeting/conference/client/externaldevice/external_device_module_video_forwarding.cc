// The conference's encoded video forwarded to the hosts' video renders: the
// entries and the forwarding modes, the frames hopped from the video
// module's threads to the service thread, the queue from the last key
// frame on and the back-pressure on the host's video connection.
#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/client/externaldevice/conference_media.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {

namespace {

// Sends queued on a host's video session up to which a frame may follow.
constexpr int32_t kFrameBacklog = 4;
constexpr int kFrameChannel = 0;
// Video modes: bit 0 follows the shown remote videos, bit 1 the previewed
// own cameras.
constexpr uint32_t kFollowRemoteVideos = 1;
constexpr uint32_t kFollowLocalVideos = 2;
constexpr uint32_t kRemoteVideosMode = 1;
constexpr uint32_t kPreviewVideosMode = 3;

}  // namespace

NetRenderRegistry::Found ExternalDeviceModule::FindRender(uint16_t id,
                                                          int32_t kind) {
  // Only a host's render, not of the raw format.
  if (!DeviceIdOfPeer(id) || DeviceIdKind(id) != kind || DeviceIdIsRaw(id))
    return {};
  NetRenderRegistry::Found found = registry_.FindDevice(id);
  if (!found.peer)
    return {};
  return found;
}

void ExternalDeviceModule::SendAddVideo(const NetRenderPeer& peer,
                                        const ExternalDeviceEntry& device,
                                        const NetRenderVideoEntry& entry) {
  if (peer.video_state != kConnectionConnected)
    return;
  LOG(INFO) << "YxConfExternalMediaDeviceManager::"
               "SendAddVideoToNetRenderRequest.";
  netrender::AddVideoFields fields;
  fields.own_account = own_account_;
  fields.device_name = device.info.name;
  fields.entry_account = entry.account;
  fields.video_id = static_cast<uint32_t>(entry.video_id);
  fields.display_name = entry.display_name;
  fields.is_local = entry.is_local;
  fields.format = device.info.format;
  SendCommand(
      peer.video_key, netrender::kAddVideo, netrender::kCommandCapacity,
      [&fields](base::ByteStream& s) { netrender::WriteAddVideo(s, fields); });
}

void ExternalDeviceModule::SendRemoveVideo(const NetRenderPeer& peer,
                                           const ExternalDeviceEntry& device,
                                           const NetRenderVideoEntry& entry) {
  if (peer.video_state != kConnectionConnected)
    return;
  LOG(INFO) << "YxConfExternalMediaDeviceManager::"
               "SendRemoveVideoToNetRenderRequest.";
  SendCommand(peer.video_key, netrender::kRemoveVideo,
              netrender::kCommandCapacity, [&](base::ByteStream& s) {
                netrender::WriteRemoveVideo(
                    s, own_account_, device.info.name, entry.account,
                    static_cast<uint32_t>(entry.video_id));
              });
}

int32_t ExternalDeviceModule::AddLocalVideoEntry(NetRenderPeer* peer,
                                                 ExternalDeviceEntry* device,
                                                 uint32_t video_id) {
  for (const auto& entry : device->video_entries) {
    if (entry->is_local && static_cast<uint32_t>(entry->video_id) == video_id)
      return -1;
  }
  auto entry = std::make_unique<NetRenderVideoEntry>();
  MediaAttendee own = media_ ? media_->GetOwnAttendee() : MediaAttendee();
  entry->account = own.account.empty() ? own_account_ : own.account;
  entry->display_name =
      own.display_name.empty() ? entry->account : own.display_name;
  entry->video_id = static_cast<int32_t>(video_id);
  entry->is_local = true;
  entry->callbacks.local = base::BindRepeating(
      &ExternalDeviceModule::OnLocalVideoEncodedFrameWithNet,
      base::Unretained(this), device->device_id);
  if (media_) {
    media_->AddLocalVideoObserver(video_id, &entry->callbacks);
    entry->registered = true;
  }
  SendAddVideo(*peer, *device, *entry);
  device->video_entries.push_back(std::move(entry));
  return 0;
}

int32_t ExternalDeviceModule::AddRemoteVideoEntry(NetRenderPeer* peer,
                                                  ExternalDeviceEntry* device,
                                                  const std::string& account,
                                                  uint32_t video_id) {
  std::optional<MediaAttendee> attendee =
      media_ ? media_->FindAttendee(account) : std::nullopt;
  if (!attendee)
    return -1;
  for (const auto& entry : device->video_entries) {
    if (!entry->is_local && entry->account == attendee->account &&
        static_cast<uint32_t>(entry->video_id) == video_id) {
      return -1;
    }
  }
  auto entry = std::make_unique<NetRenderVideoEntry>();
  entry->account = attendee->account;
  entry->display_name = attendee->display_name;
  entry->video_id = static_cast<int32_t>(video_id);
  entry->callbacks.remote = base::BindRepeating(
      &ExternalDeviceModule::OnRemoteVideoEncodedFrameWithNet,
      base::Unretained(this), device->device_id);
  // Registering makes the video module receive the video even when it is
  // not shown here.
  media_->AddRemoteVideoObserver(account, video_id, &entry->callbacks);
  entry->registered = true;
  SendAddVideo(*peer, *device, *entry);
  device->video_entries.push_back(std::move(entry));
  return 0;
}

void ExternalDeviceModule::WithdrawVideoEntry(NetRenderVideoEntry* entry) {
  if (!entry->registered || !media_)
    return;
  entry->registered = false;
  if (entry->is_local) {
    media_->RemoveLocalVideoObserver(static_cast<uint32_t>(entry->video_id),
                                     &entry->callbacks);
  } else {
    media_->RemoveRemoteVideoObserver(entry->account,
                                      static_cast<uint32_t>(entry->video_id),
                                      &entry->callbacks);
  }
}

int32_t ExternalDeviceModule::RemoveLocalVideoEntry(NetRenderPeer* peer,
                                                    ExternalDeviceEntry* device,
                                                    uint32_t video_id) {
  auto& entries = device->video_entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
    return e->is_local && static_cast<uint32_t>(e->video_id) == video_id;
  });
  if (it == entries.end())
    return -1;
  WithdrawVideoEntry(it->get());
  SendRemoveVideo(*peer, *device, **it);
  entries.erase(it);
  return 0;
}

int32_t ExternalDeviceModule::RemoveRemoteVideoEntry(
    NetRenderPeer* peer,
    ExternalDeviceEntry* device,
    const std::string& account,
    uint32_t video_id) {
  auto& entries = device->video_entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
    return !e->is_local && e->account == account &&
           static_cast<uint32_t>(e->video_id) == video_id;
  });
  if (it == entries.end())
    return -1;
  WithdrawVideoEntry(it->get());
  SendRemoveVideo(*peer, *device, **it);
  entries.erase(it);
  return 0;
}

void ExternalDeviceModule::RemoveAllVideoEntries(NetRenderPeer* peer,
                                                 ExternalDeviceEntry* device) {
  for (const auto& entry : device->video_entries) {
    WithdrawVideoEntry(entry.get());
    SendRemoveVideo(*peer, *device, *entry);
  }
  device->video_entries.clear();
}

int32_t ExternalDeviceModule::WithRender(uint16_t id,
                                         int32_t kind,
                                         uint32_t mode,
                                         bool without_entries,
                                         const RenderAction& act) {
  base::AutoLock hold(lock_a_);
  NetRenderRegistry::Found found = FindRender(id, kind);
  if (!found.device)
    return -1;
  const bool video = kind == kExternalVideoRender;
  const uint32_t current = video ? found.device->video_forwarding_mode
                                 : found.device->voice_forwarding_mode;
  const bool empty = video ? found.device->video_entries.empty()
                           : found.device->voice_entries.empty();
  if (current != mode || (without_entries && !empty))
    return -1;
  return act(found.peer, found.device);
}

void ExternalDeviceModule::FillVideoEntries(NetRenderPeer* peer,
                                            ExternalDeviceEntry* device) {
  if (!media_)
    return;
  if (device->video_forwarding_mode & kFollowLocalVideos) {
    for (uint32_t video_id : media_->GetPreviewingLocalVideos())
      AddLocalVideoEntry(peer, device, video_id);
  }
  for (const auto& [account, video_id] : media_->GetShownRemoteVideos())
    AddRemoteVideoEntry(peer, device, account, video_id);
}

int32_t ExternalDeviceModule::SwitchVideoMode(uint16_t id,
                                              uint32_t from,
                                              uint32_t to) {
  // Into a mode only without entries; out of it, every entry goes. The
  // Allow operations answer 0 whatever the single adds answer.
  return WithRender(
      id, kExternalVideoRender, from, from == 0,
      [this, to](NetRenderPeer* peer, ExternalDeviceEntry* device) {
        device->video_forwarding_mode = to;
        if (to == 0)
          RemoveAllVideoEntries(peer, device);
        else
          FillVideoEntries(peer, device);
        return 0;
      });
}

int32_t ExternalDeviceModule::AddLocalVideoEncodedFrameToNetRender(
    uint16_t id,
    uint32_t video_id) {
  LOG(INFO) << "ExternalDeviceModule::AddLocalVideoEncodedFrameToNetRender "
               "identity="
            << id << " id_device=" << video_id;
  return WithRender(id, kExternalVideoRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return AddLocalVideoEntry(peer, device, video_id);
                    });
}

int32_t ExternalDeviceModule::RemoveLocalVideoEncodedFrameToNetRender(
    uint16_t id,
    uint32_t video_id) {
  LOG(INFO) << "ExternalDeviceModule::RemoveLocalVideoEncodedFrameToNetRender "
               "identity="
            << id << " id_device=" << video_id;
  return WithRender(id, kExternalVideoRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return RemoveLocalVideoEntry(peer, device, video_id);
                    });
}

int32_t ExternalDeviceModule::AddRemoteVideoToNetRender(
    uint16_t id,
    const std::string& account,
    uint32_t video_id) {
  LOG(INFO) << "ExternalDeviceModule::AddRemoteVideoToNetRender identity=" << id
            << " account=" << account << " id_device=" << video_id;
  return WithRender(id, kExternalVideoRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return AddRemoteVideoEntry(peer, device, account,
                                                 video_id);
                    });
}

int32_t ExternalDeviceModule::RemoveRemoteVideoToNetRender(
    uint16_t id,
    const std::string& account,
    uint32_t video_id) {
  LOG(INFO) << "ExternalDeviceModule::RemoveRemoteVideoToNetRender identity="
            << id << " account=" << account << " id_device=" << video_id;
  return WithRender(id, kExternalVideoRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return RemoveRemoteVideoEntry(peer, device, account,
                                                    video_id);
                    });
}

int32_t ExternalDeviceModule::AllowPreviewVideosToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::AllowPreviewVideosToNetRender identity="
            << id;
  return SwitchVideoMode(id, 0, kPreviewVideosMode);
}

int32_t ExternalDeviceModule::DisableVideosToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::DisableVideosToNetRender identity=" << id;
  return SwitchVideoMode(id, kPreviewVideosMode, 0);
}

int32_t ExternalDeviceModule::AllowRemoteVideosToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::AllowRemoteVideosToNetRender identity="
            << id;
  return SwitchVideoMode(id, 0, kRemoteVideosMode);
}

int32_t ExternalDeviceModule::DisableRemoteVideosToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::DisableRemoteVideosToNetRender identity="
            << id;
  return SwitchVideoMode(id, kRemoteVideosMode, 0);
}

void ExternalDeviceModule::OnLocalPreviewStateChanged(uint32_t video_id,
                                                      bool previewing) {
  // Bound to the user-interface weak pointer: a task that runs after the
  // module is gone does nothing.
  ui_runner_->PostTask(FROM_HERE,
                       base::BindOnce(&ExternalDeviceModule::FollowLocalPreview,
                                      ui_weak_ptr_, video_id, previewing));
}

void ExternalDeviceModule::OnRemotePreviewStateChanged(
    const std::string& account,
    uint32_t video_id,
    bool shown) {
  ui_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::FollowRemotePreview,
                                ui_weak_ptr_, account, video_id, shown));
}

void ExternalDeviceModule::FollowLocalPreview(uint32_t video_id,
                                              bool previewing) {
  base::AutoLock hold(lock_a_);
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      if (device->info.kind != kExternalVideoRender ||
          !(device->video_forwarding_mode & kFollowLocalVideos)) {
        continue;
      }
      if (previewing)
        AddLocalVideoEntry(peer.get(), device.get(), video_id);
      else
        RemoveLocalVideoEntry(peer.get(), device.get(), video_id);
    }
  }
}

void ExternalDeviceModule::FollowRemotePreview(const std::string& account,
                                               uint32_t video_id,
                                               bool shown) {
  base::AutoLock hold(lock_a_);
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      if (device->info.kind != kExternalVideoRender ||
          !(device->video_forwarding_mode & kFollowRemoteVideos)) {
        continue;
      }
      if (shown)
        AddRemoteVideoEntry(peer.get(), device.get(), account, video_id);
      else
        RemoveRemoteVideoEntry(peer.get(), device.get(), account, video_id);
    }
  }
}

void ExternalDeviceModule::OnLocalVideoEncodedFrameWithNet(
    uint16_t device_id,
    uint32_t video_id,
    const MediaStream& frame) {
  base::AutoLock hold(lock_b_);
  if (!service_runner_)
    return;
  // The copy shares the payload.
  service_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::ForwardVideoFrame,
                                service_weak_ptr_, device_id, true,
                                std::string(), video_id, frame));
}

void ExternalDeviceModule::OnRemoteVideoEncodedFrameWithNet(
    uint16_t device_id,
    const std::string& account,
    uint32_t video_id,
    const MediaStream& frame) {
  base::AutoLock hold(lock_b_);
  if (!service_runner_)
    return;
  service_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::ForwardVideoFrame,
                                service_weak_ptr_, device_id, false, account,
                                video_id, frame));
}

void ExternalDeviceModule::ForwardVideoFrame(uint16_t device_id,
                                             bool local,
                                             const std::string& account,
                                             uint32_t video_id,
                                             const MediaStream& frame) {
  base::AutoLock hold(lock_a_);
  ++frames_handled_;
  NetRenderRegistry::Found found = registry_.FindDevice(device_id);
  if (!found.device || !found.peer || !frame.payload)
    return;
  NetRenderVideoEntry* entry = nullptr;
  for (const auto& each : found.device->video_entries) {
    if (static_cast<uint32_t>(each->video_id) == video_id &&
        each->is_local == local && (local || each->account == account)) {
      entry = each.get();
      break;
    }
  }
  if (!entry)
    return;
  if (entry->waiting_for_key_frame && !frame.key_frame)
    return;
  if (frame.key_frame) {
    // The newest group of pictures replaces what waited.
    entry->waiting_for_key_frame = false;
    entry->queue.clear();
    entry->queued_bytes = 0;
  }
  entry->queue.push_back(frame);
  entry->queued_bytes += frame.payload->size();
  if (entry->queue.size() > queue_limits_.frames ||
      entry->queued_bytes > queue_limits_.bytes) {
    // A stalled host cannot grow the queue without end: start again at the
    // next key frame, which is asked for now.
    entry->queue.clear();
    entry->queued_bytes = 0;
    entry->waiting_for_key_frame = true;
    ++queue_overflows_;
    if (local && media_)
      media_->RequestLocalKeyFrame(video_id);
    return;
  }
  if (entry->ready)
    SendQueuedFrame(found.peer, entry);
}

void ExternalDeviceModule::SendQueuedFrame(NetRenderPeer* peer,
                                           NetRenderVideoEntry* entry) {
  if (entry->queue.empty() || !service_ ||
      peer->video_state != kConnectionConnected) {
    return;
  }
  SessionRef session = service_->service()->FindSession(peer->video_key);
  if (!session)
    return;
  const int32_t pending = session->GetPendingCount(kFrameChannel);
  if (pending > kFrameBacklog)
    return;
  if (pending > max_pending_at_send_)
    max_pending_at_send_ = pending;
  MediaStream frame = std::move(entry->queue.front());
  entry->queue.pop_front();
  entry->queued_bytes -= frame.payload->size();
  const uint8_t* bytes = frame.payload->front();
  const size_t size = frame.payload->size();
  scoped_refptr<aio::PacketBuffer> packet = aio::AdoptPacketBuffer(
      aio::CreatePacketBuffer(netrender::VideoFrameCapacity(size)));
  try {
    base::ByteStream* stream = packet->GetStream();
    stream->Skip(8);
    netrender::WriteVideoFrame(*stream, entry->account,
                               static_cast<uint32_t>(entry->video_id),
                               frame.key_frame, bytes, size);
  } catch (base::ByteStream::Exception* e) {
    LOG(WARNING) << "net-render frame does not fit: " << e->ToString();
    delete e;
    return;
  }
  session->Send(netrender::kVideoFrame, packet.get(), 0);
}

void ExternalDeviceModule::DrainVideoQueues(NetRenderPeer* peer) {
  for (const auto& device : peer->devices) {
    for (const auto& entry : device->video_entries) {
      if (entry->ready)
        SendQueuedFrame(peer, entry.get());
    }
  }
}

}  // namespace conf
