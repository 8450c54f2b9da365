// What hosts send: the discovery requests on the discovery sockets, the
// answers and datagrams on the connections, and the connections' own
// events (connected, idle, drained).
#include "meeting/conference/client/externaldevice/external_device_module.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "core/aio/input_warnings.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {

namespace {

constexpr base::TimeDelta kReceiveTimeout =
    base::TimeDelta::FromMilliseconds(30000);
constexpr base::TimeDelta kKeepAliveDelay =
    base::TimeDelta::FromMilliseconds(5000);
constexpr int kStreamChannel = 0;
constexpr int kDatagramChannel = 1;
constexpr int kUdpSocketType = 1;
// Sends still queued on a session below which its frames may flow.
constexpr int32_t kDrainBacklog = 4;

}  // namespace

void ExternalDeviceModule::OnDatagramCommand(const SessionRef& session,
                                             uint16_t command,
                                             const uint8_t* body,
                                             uint32_t length,
                                             const net::IPEndPoint& sender) {
  {
    base::AutoLock hold(lock_a_);
    if (session->GetUserData() == kDiscoverySocketTag) {
      switch (command) {
        case netrender::kProbe:
          HandleDeviceProbeRequest(session, body, length, sender);
          break;
        case netrender::kLeaveNotify:
          if (discovery_enabled_)
            HandleDeviceLeaveNotify(sender);
          break;
        case netrender::kAddDeviceRequest:
          HandleDeviceRequest(true, session, body, length, sender);
          break;
        case netrender::kRemoveDeviceRequest:
          HandleDeviceRequest(false, session, body, length, sender);
          break;
        default:
          break;
      }
    } else if (session->GetSocketType() == kUdpSocketType) {
      HandleAudioDatagram(session, body, length);
    } else if (command == netrender::kAudioSourceData) {
      HandleAudioSourceData(session, body, length);
    }
  }
  session->NeedMoreData(8, kDatagramChannel);
}

void ExternalDeviceModule::OnStreamCommand(const SessionRef& session,
                                           uint16_t command,
                                           const uint8_t* body,
                                           uint32_t* length) {
  {
    base::AutoLock hold(lock_a_);
    if (command == netrender::kAddVideoAnswer)
      HandleAddVideoAnswer(session, body, *length);
    else if (command == netrender::kVideoSourceData)
      HandleVideoSourceData(session, body, *length);
    else if (command == netrender::kAudioSourceData)
      HandleAudioSourceData(session, body, *length);
    // Other commands are not the client's.
  }
  session->NeedMoreData(8, kStreamChannel);
}

void ExternalDeviceModule::WarnMalformed(const SessionRef& session,
                                         uint16_t command) {
  uint64_t held_back = 0;
  if (session->input_warnings()->Allow("netrender", &held_back)) {
    LOG(WARNING) << "Command=" << command
                 << " Info: malformed body from a net-render host"
                 << aio::InputWarnings::HeldBackNote(held_back);
  }
}

void ExternalDeviceModule::HandleDeviceProbeRequest(
    const SessionRef& session,
    const uint8_t* body,
    uint32_t length,
    const net::IPEndPoint& sender) {
  if (!discovery_enabled_)
    return;
  const std::string address = sender.ToStringWithoutPort();
  NetRenderPeer* peer = registry_.FindPeer(address, sender.port());
  if (!peer) {
    netrender::ProbeBody probe;
    if (!netrender::ReadProbe(body, length, &probe)) {
      WarnMalformed(session, netrender::kProbe);
      return;
    }
    if (!MakeRoomForPeer())
      return;
    // A known peer keeps the ports of its first announcement.
    peer = registry_.AddDiscoveredPeer(address, sender.port(), probe.video_port,
                                       probe.audio_port, clock_->NowTicks());
  }
  peer->last_heard = clock_->NowTicks();
  SendDiscoveryAnswer(session, sender, netrender::kProbeAnswer,
                      [this](base::ByteStream& s) {
                        netrender::WriteProbeAnswer(s, own_account_);
                      });
}

void ExternalDeviceModule::HandleDeviceLeaveNotify(
    const net::IPEndPoint& sender) {
  LOG(INFO) << "HandleDeviceLeaveNotify address="
            << sender.ToStringWithoutPort() << " port=" << sender.port();
  NetRenderPeer* peer =
      registry_.FindPeer(sender.ToStringWithoutPort(), sender.port());
  if (peer)
    RemovePeer(peer, "HandleDeviceLeaveNotify");
}

void ExternalDeviceModule::HandleDeviceRequest(bool add,
                                               const SessionRef& session,
                                               const uint8_t* body,
                                               uint32_t length,
                                               const net::IPEndPoint& sender) {
  if (!discovery_enabled_)
    return;
  const std::string address = sender.ToStringWithoutPort();
  NetRenderPeer* peer = registry_.FindPeer(address, sender.port());
  // Only the announcing address and port may ask.
  if (!peer)
    return;
  peer->last_heard = clock_->NowTicks();
  netrender::DeviceRequestBody request;
  const uint16_t command =
      add ? netrender::kAddDeviceRequest : netrender::kRemoveDeviceRequest;
  if (!netrender::ReadDeviceRequest(body, length, &request)) {
    WarnMalformed(session, command);
    return;
  }
  if (!netrender::IsAddressedTo(request, own_account_))
    return;
  LOG(INFO) << (add ? "HandleDeviceAddDeviceRequest address="
                    : "HandleDeviceDeviceRemoveDeviceRequest address=")
            << address << " port=" << sender.port();
  ExternalDeviceInfo info = request.info;
  info.port = sender.port();
  info.address = address;
  info.CutTexts();
  auto known = std::find(peer->announced.begin(), peer->announced.end(), info);
  if (add && known == peer->announced.end() &&
      peer->announced.size() >= registry_.limits().devices_per_peer) {
    // Neither answered nor announced, as if it were lost.
    ++registry_statistics_.refused_devices;
    uint64_t held_back = 0;
    if (session->input_warnings()->Allow("netrender-devices", &held_back)) {
      LOG(WARNING) << "net-render host " << address << " announces more than "
                   << registry_.limits().devices_per_peer << " devices"
                   << aio::InputWarnings::HeldBackNote(held_back);
    }
    return;
  }
  SendDiscoveryAnswer(
      session, sender,
      add ? netrender::kAddDeviceAnswer : netrender::kRemoveDeviceAnswer,
      [this, &info](base::ByteStream& s) {
        netrender::WriteDeviceAnswer(s, own_account_, info);
      });
  if (add) {
    // A repeated request is answered but announced once.
    if (known != peer->announced.end())
      return;
    peer->announced.push_back(info);
  } else {
    if (known == peer->announced.end())
      return;
    peer->announced.erase(known);
  }
  PostToUi(
      add ? "HandleDeviceAddDeviceRequest" : "HandleDeviceRemoveDeviceRequest",
      base::BindOnce(&ExternalDeviceModule::NotifyDevice, ui_weak_ptr_, add,
                     info));
}

void ExternalDeviceModule::OnSessionConnected(int32_t result,
                                              const SessionRef& session) {
  base::AutoLock hold(lock_a_);
  const uint64_t key = session->GetKey();
  NetRenderPeer* peer = registry_.FindPeerBySession(key);
  if (!peer) {
    session->Close();
    return;
  }
  const bool audio = peer->audio_key == key;
  // -1 counts as connected.
  const bool failed = result != 0 && result != -1;
  if (failed) {
    // The next check tries again.
    if (audio) {
      ThreadSafeCloseSession(&peer->audio_key);
      peer->audio_state = kConnectionNone;
    } else {
      ThreadSafeCloseSession(&peer->video_key);
      peer->video_state = kConnectionNone;
    }
  } else if (audio) {
    peer->audio_state = kConnectionConnected;
  } else {
    peer->video_state = kConnectionConnected;
  }
  if (!failed)
    SetUpConnection(session, peer, audio);
  if (connect_result_for_testing_) {
    connect_result_for_testing_.Run({peer->address, peer->announce_port,
                                     peer->video_state, peer->audio_state},
                                    !audio, result);
  }
}

void ExternalDeviceModule::SetUpConnection(const SessionRef& session,
                                           NetRenderPeer* peer,
                                           bool audio) {
  session->SetReceiveTimeout(kReceiveTimeout);
  session->SetKeepAliveTimer(kKeepAliveDelay);
  session->NeedMoreData(8, kStreamChannel);
  session->NeedMoreData(8, kDatagramChannel);
  // A reconnected host is told again what was set up before.
  if (audio) {
    for (const auto& device : peer->devices) {
      if (device->info.kind == kExternalAudioRender && !peer->datagram_audio) {
        for (const auto& entry : device->voice_entries)
          SendAddVoice(*peer, *device, *entry);
        continue;
      }
      if (device->info.kind != kExternalAudioSource)
        continue;
      if (peer->datagram_audio) {
        if (device->resend_control)
          SendControlDatagram(*peer, *device);
      } else if (device->capturing) {
        SendCommand(
            peer->audio_key, netrender::kAudioCaptureStarted,
            netrender::kCommandCapacity, [this, &device](base::ByteStream& s) {
              netrender::WriteCaptureState(s, own_account_, device->info.name);
            });
      }
    }
    return;
  }
  for (const auto& device : peer->devices) {
    if (device->info.kind == kExternalVideoRender) {
      for (const auto& entry : device->video_entries)
        SendAddVideo(*peer, *device, *entry);
    }
    if (device->info.kind == kExternalVideoSource && device->capturing) {
      SendCommand(
          peer->video_key, netrender::kVideoCaptureStarted,
          netrender::kCommandCapacity, [this, &device](base::ByteStream& s) {
            netrender::WriteCaptureState(s, own_account_, device->info.name);
          });
    }
  }
}

void ExternalDeviceModule::OnSendIdle(const SessionRef& session) {
  base::AutoLock hold(lock_a_);
  const uint64_t key = session->GetKey();
  NetRenderPeer* peer = registry_.FindPeerBySession(key);
  if (!peer)
    return;
  if (!peer->datagram_audio) {
    SendCommand(key,
                key == peer->video_key ? netrender::kVideoKeepAlive
                                       : netrender::kAudioKeepAlive,
                netrender::kCommandCapacity, [](base::ByteStream&) {});
    return;
  }
  if (peer->video_state == kConnectionConnected) {
    for (const auto& device : peer->devices)
      SendControlDatagram(*peer, *device);
  }
}

void ExternalDeviceModule::OnSendCompleted(const SessionRef& session,
                                           int32_t pending,
                                           int32_t channel) {
  if (pending > kDrainBacklog || channel == kDatagramChannel)
    return;
  base::AutoLock hold(lock_a_);
  NetRenderPeer* peer = registry_.FindPeerBySession(session->GetKey());
  if (!peer) {
    session->Close();
    return;
  }
  if (session->GetKey() != peer->audio_key &&
      peer->video_state == kConnectionConnected) {
    DrainVideoQueues(peer);
  }
}

void ExternalDeviceModule::HandleAddVideoAnswer(const SessionRef& session,
                                                const uint8_t* body,
                                                uint32_t length) {
  NetRenderPeer* peer = registry_.FindPeerBySession(session->GetKey());
  if (!peer || peer->video_state != kConnectionConnected)
    return;
  netrender::AddVideoAnswerBody answer;
  if (!netrender::ReadAddVideoAnswer(body, length, &answer)) {
    WarnMalformed(session, netrender::kAddVideoAnswer);
    return;
  }
  if (answer.result != 0)
    return;
  ExternalDeviceEntry* device = NetRenderRegistry::FindPeerDeviceByName(
      *peer, answer.fields.device_name, kExternalVideoRender);
  if (!device)
    return;
  for (const auto& entry : device->video_entries) {
    if (entry->account == answer.fields.entry_account &&
        static_cast<uint32_t>(entry->video_id) == answer.fields.video_id &&
        entry->is_local == answer.fields.is_local) {
      entry->ready = true;
      SendQueuedFrame(peer, entry.get());
      return;
    }
  }
}

void ExternalDeviceModule::HandleVideoSourceData(const SessionRef& session,
                                                 const uint8_t* body,
                                                 uint32_t length) {
  NetRenderPeer* peer = registry_.FindPeerBySession(session->GetKey());
  if (!peer || peer->video_state != kConnectionConnected)
    return;
  netrender::VideoSourceBody video;
  if (!netrender::ReadVideoSourceData(body, length, &video)) {
    WarnMalformed(session, netrender::kVideoSourceData);
    return;
  }
  ExternalDeviceEntry* device = NetRenderRegistry::FindPeerDeviceByName(
      *peer, video.device_name, kExternalVideoSource);
  if (!device || !device->capturing)
    return;
  FeedVideoPayload(device, video.key_frame, video.payload, video.payload_size);
}

void ExternalDeviceModule::HandleAudioDatagram(const SessionRef& session,
                                               const uint8_t* datagram,
                                               uint32_t length) {
  NetRenderPeer* peer = registry_.FindPeerBySession(session->GetKey());
  if (!peer)
    return;
  peer->last_heard = clock_->NowTicks();
  if (peer->audio_state != kConnectionConnected || peer->devices.empty())
    return;
  // The datagram carries no device name: it is the first device's.
  ExternalDeviceEntry* device = peer->devices.front().get();
  const netrender::AudioDatagram read = netrender::ReadAudioDatagram(
      datagram, length, device->info.format == kExternalRawFormat);
  if (read.kind == netrender::AudioDatagramKind::kAcknowledgement) {
    device->resend_control = false;
    return;
  }
  if (read.kind != netrender::AudioDatagramKind::kAudio || !device->capturing)
    return;
  if (device->info.format == kExternalRawFormat)
    FeedAudioFrame(device, read.data, read.data_size);
  else
    FeedAudioFrameList(device, read.duration_count, read.data, read.data_size);
}

}  // namespace conf
