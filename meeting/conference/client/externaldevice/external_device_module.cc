#include "meeting/conference/client/externaldevice/external_device_module.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

namespace {

constexpr int32_t kCheckTimerId = 0;
constexpr base::TimeDelta kCheckPeriod = base::TimeDelta::FromSeconds(1);
// The good-bye goes out twice to each peer: the whole list once, then
// again, with a pause of this length after each send, or after each batch
// of sends when the list is long, so that at most kGoodbyePauses pauses
// are made however many peers there are.
constexpr base::TimeDelta kGoodbyeGap = base::TimeDelta::FromMilliseconds(10);
constexpr size_t kGoodbyePauses = 50;
// Whatever is left unsent after this stays unsent: the module's end must
// not wait on the network's size.
constexpr base::TimeDelta kGoodbyeBudget = base::TimeDelta::FromSeconds(1);

void SleepFor(base::TimeDelta delta) {
  base::PlatformThread::Sleep(delta);
}

}  // namespace

ExternalDeviceModule::ExternalDeviceModule(
    BusinessHandler* business,
    scoped_refptr<base::SingleThreadTaskRunner> ui_runner,
    const base::TickClock* clock,
    DiscoveryInterfaceSource interfaces,
    ConferenceMedia* media)
    : business_(business),
      ui_runner_(std::move(ui_runner)),
      clock_(clock),
      interfaces_(std::move(interfaces)),
      media_(media),
      goodbye_pause_(base::BindRepeating(&SleepFor)) {
  if (business_)
    business_->AddObserver(this);
  ui_weak_ptr_ = ui_weak_.GetWeakPtr();
}

ExternalDeviceModule::~ExternalDeviceModule() {
  if (business_)
    business_->RemoveObserver(this);
  // Sessions were closed by the service's end; nothing is sent from here.
  base::AutoLock hold(lock_a_);
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices)
      StopDeviceMedia(device.get());
  }
  for (const auto& device : registry_.local_devices())
    StopDeviceMedia(device.get());
  registry_.TakeAllPeers();
  registry_.TakeAllLocalDevices();
  for (const auto& tap : video_taps_)
    WithdrawTap(tap.get(), true);
  for (const auto& tap : voice_taps_)
    WithdrawTap(tap.get(), false);
  video_taps_.clear();
  voice_taps_.clear();
}

void ExternalDeviceModule::SetOwnAccount(const std::string& account) {
  base::AutoLock hold(lock_a_);
  own_account_ = account;
}

void ExternalDeviceModule::SetDeviceCallbacks(
    const ExternalDeviceCallbacks& callbacks) {
  base::AutoLock hold(lock_a_);
  callbacks_ = callbacks;
  base::AutoLock hold_c(lock_c_);
  media_callbacks_ = callbacks;
}

void ExternalDeviceModule::SetVideoQueueLimits(const VideoQueueLimits& limits) {
  base::AutoLock hold(lock_a_);
  queue_limits_ = limits;
}

void ExternalDeviceModule::SetRegistryLimits(const NetRenderLimits& limits) {
  base::AutoLock hold(lock_a_);
  registry_.set_limits(limits);
}

ExternalDeviceModule::RegistryStatistics
ExternalDeviceModule::GetRegistryStatistics() {
  base::AutoLock hold(lock_a_);
  return registry_statistics_;
}

void ExternalDeviceModule::SetGoodbyePauseForTesting(PauseCallback pause) {
  base::AutoLock hold(lock_a_);
  goodbye_pause_ = std::move(pause);
}

void ExternalDeviceModule::OnStopwork() {
  base::AutoLock hold(lock_a_);
  // Only what a mode made goes; the modes stay, so the entries come back
  // with the next previews and speakers.
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      NetRenderPeer* p = peer.get();
      ExternalDeviceEntry* d = device.get();
      if (d->info.kind == kExternalVideoRender) {
        const uint32_t mode = d->video_forwarding_mode;
        std::vector<std::pair<bool, std::pair<std::string, uint32_t>>> gone;
        for (const auto& entry : d->video_entries) {
          const bool follows =
              entry->is_local ? (mode & 2) != 0 : (mode & 1) != 0;
          if (follows) {
            gone.push_back(
                {entry->is_local,
                 {entry->account, static_cast<uint32_t>(entry->video_id)}});
          }
        }
        for (const auto& [local, video] : gone) {
          if (local)
            RemoveLocalVideoEntry(p, d, video.second);
          else
            RemoveRemoteVideoEntry(p, d, video.first, video.second);
        }
      } else if (d->info.kind == kExternalAudioRender) {
        const uint32_t mode = d->voice_forwarding_mode;
        if (mode & 2)
          RemoveLocalVoiceEntry(p, d);
        if (mode & 1) {
          std::vector<std::string> accounts;
          for (const auto& entry : d->voice_entries) {
            if (!entry->is_local)
              accounts.push_back(entry->account);
          }
          for (const std::string& account : accounts)
            RemoveRemoteVoiceEntry(p, d, account);
        }
      }
    }
  }
}

vv::ExternalAudioDeviceInterface* ExternalDeviceModule::GetMicrophoneForTesting(
    uint16_t id) {
  base::AutoLock hold(lock_a_);
  ExternalDeviceEntry* device = registry_.FindDevice(id).device;
  if (!device)
    return nullptr;
  if (device->audio_frame_input)
    return device->audio_frame_input.get();
  return device->audio_stream_input.get();
}

ExternalDeviceModule::RenderState ExternalDeviceModule::GetRenderState(
    uint16_t id) {
  base::AutoLock hold(lock_a_);
  RenderState state;
  ExternalDeviceEntry* device = registry_.FindDevice(id).device;
  if (!device)
    return state;
  state.video_mode = device->video_forwarding_mode;
  state.voice_mode = device->voice_forwarding_mode;
  state.video_entries = device->video_entries.size();
  state.voice_entries = device->voice_entries.size();
  for (const auto& entry : device->video_entries) {
    state.ready_entries += entry->ready ? 1 : 0;
    state.queued_frames += entry->queue.size();
    state.queued_bytes += entry->queued_bytes;
  }
  return state;
}

void ExternalDeviceModule::OnInitialize(aio::IoEService* service,
                                        aio::ServiceCallbacks* callbacks) {
  InitHandler(service, callbacks);
}

void ExternalDeviceModule::OnUninitialize() {
  UninitHandler();
}

void ExternalDeviceModule::InitHandler(aio::IoEService* service,
                                       aio::ServiceCallbacks* callbacks) {
  // The service ends before the module does, so its callbacks may hold the
  // module without a reference.
  auto self = base::Unretained(this);
  callbacks->on_timer =
      base::BindRepeating(&ExternalDeviceModule::OnCheckTimer, self);
  callbacks->on_stream_pdu =
      base::BindRepeating(&ExternalDeviceModule::OnStreamCommand, self);
  callbacks->on_datagram_pdu =
      base::BindRepeating(&ExternalDeviceModule::OnDatagramCommand, self);
  callbacks->on_send_done =
      base::BindRepeating(&ExternalDeviceModule::OnSendCompleted, self);
  callbacks->on_receive_timeout =
      base::BindRepeating(&ExternalDeviceModule::OnReceiveTimeout, self);
  callbacks->on_send_idle =
      base::BindRepeating(&ExternalDeviceModule::OnSendIdle, self);
  callbacks->on_connected =
      base::BindRepeating(&ExternalDeviceModule::OnSessionConnected, self);
  callbacks->on_session_error =
      base::BindRepeating(&ExternalDeviceModule::OnSessionError, self);
  service->SetTimer(kCheckTimerId, kCheckPeriod, 0, false, false);

  base::AutoLock hold_a(lock_a_);
  service_weak_ =
      std::make_unique<base::WeakPtrFactory<ExternalDeviceModule>>(this);
  {
    base::AutoLock hold_b(lock_b_);
    service_ = std::make_unique<aio::ServiceFacets>(service);
    service_runner_ = service->GetTaskRunner();
    service_weak_ptr_ = service_weak_->GetWeakPtr();
  }
  OpenDiscoverySockets();
}

void ExternalDeviceModule::UninitHandler() {
  std::vector<GoodbyeTarget> targets;
  std::string own_account;
  {
    base::AutoLock hold_a(lock_a_);
    if (!service_)
      return;
    service_->service()->KillTimer(kCheckTimerId);
    targets = GoodbyeTargets();
    own_account = own_account_;
  }
  // The service record stays until below, and only this thread drops it.
  SayGoodbye(targets, own_account);
  base::AutoLock hold_a(lock_a_);
  CloseAllSessions();
  service_weak_.reset();
  base::AutoLock hold_b(lock_b_);
  service_weak_ptr_ = nullptr;
  service_runner_ = nullptr;
  service_.reset();
}

std::vector<ExternalDeviceModule::GoodbyeTarget>
ExternalDeviceModule::GoodbyeTargets() {
  std::vector<GoodbyeTarget> targets;
  for (const auto& peer : registry_.peers()) {
    net::IPAddress address;
    if (!peer->discovered || !address.AssignFromIPLiteral(peer->address))
      continue;
    const net::IPEndPoint to(address,
                             static_cast<uint16_t>(peer->announce_port));
    for (uint64_t key : discovery_sockets_) {
      SessionRef socket = service_->service()->FindSession(key);
      std::unique_ptr<net::IPEndPoint> local;
      if (socket)
        socket->GetLocalAddress(&local);
      if (!local || local->GetFamily() != to.GetFamily())
        continue;
      targets.push_back({std::move(socket), to});
    }
  }
  return targets;
}

void ExternalDeviceModule::SayGoodbye(const std::vector<GoodbyeTarget>& targets,
                                      const std::string& own_account) {
  PauseCallback pause;
  {
    base::AutoLock hold(lock_a_);
    pause = goodbye_pause_;
  }
  const size_t sends = 2 * targets.size();
  const size_t batch =
      std::max<size_t>(1, (sends + kGoodbyePauses - 1) / kGoodbyePauses);
  const base::TimeTicks deadline = clock_->NowTicks() + kGoodbyeBudget;
  const auto write = [&own_account](base::ByteStream& s) {
    netrender::WriteGoodbye(s, own_account);
  };
  size_t sent = 0;
  while (sent < sends) {
    if (clock_->NowTicks() > deadline)
      break;
    const GoodbyeTarget& target = targets[sent % targets.size()];
    SendDiscoveryAnswer(target.socket, target.to, netrender::kGoodbye, write);
    ++sent;
    if (sent % batch == 0 && sent < sends)
      pause.Run(kGoodbyeGap);
  }
  if (sent < sends) {
    LOG(WARNING) << "net-render good-bye: " << sends - sent << " of " << sends
                 << " datagrams left unsent at the module's end";
    base::AutoLock hold(lock_a_);
    registry_statistics_.goodbyes_unsent += static_cast<int64_t>(sends - sent);
  }
}

bool ExternalDeviceModule::MakeRoomForPeer() {
  // More than one goes when the limit was lowered meanwhile.
  while (registry_.full()) {
    NetRenderPeer* oldest = registry_.OldestUnregisteredPeer();
    if (!oldest) {
      ++registry_statistics_.refused_peers;
      return false;
    }
    ++registry_statistics_.evicted_peers;
    RemovePeer(oldest, "MakeRoomForPeer");
  }
  return true;
}

void ExternalDeviceModule::CloseAllSessions() {
  for (const auto& peer : registry_.peers()) {
    ThreadSafeCloseSession(&peer->video_key);
    ThreadSafeCloseSession(&peer->audio_key);
    peer->video_state = kConnectionNone;
    peer->audio_state = kConnectionNone;
  }
  for (uint64_t& key : discovery_sockets_)
    ThreadSafeCloseSessionEx(&key);
  discovery_sockets_.clear();
}

void ExternalDeviceModule::OnCheckTimer(int32_t /*id*/,
                                        const uint64_t& /*data*/) {
  base::AutoLock hold(lock_a_);
  OpenDiscoverySockets();
  CheckPeerTimeouts();
}

void ExternalDeviceModule::CheckPeerTimeouts() {
  const base::TimeTicks now = clock_->NowTicks();
  std::vector<NetRenderPeer*> silent;
  for (const auto& peer : registry_.peers()) {
    // Exactly ten seconds of silence still counts as alive.
    if (peer->discovered &&
        now - peer->last_heard > base::TimeDelta::FromSeconds(10)) {
      silent.push_back(peer.get());
    }
  }
  for (NetRenderPeer* peer : silent)
    RemovePeer(peer, "OnCheckTimer");
}

void ExternalDeviceModule::RemovePeer(NetRenderPeer* peer,
                                      const char* from_here) {
  for (const auto& device : peer->devices)
    AnnounceMediaStop(peer, device.get());
  std::unique_ptr<NetRenderPeer> gone = registry_.TakePeer(peer);
  ThreadSafeCloseSession(&gone->video_key);
  ThreadSafeCloseSession(&gone->audio_key);
  gone->video_state = kConnectionNone;
  gone->audio_state = kConnectionNone;
  VLOG(1) << "net-render peer " << gone->address << " gone (" << from_here
          << ")";
  ui_runner_->PostTask(FROM_HERE,
                       base::BindOnce(&ExternalDeviceModule::NotifyPeerGone,
                                      ui_weak_ptr_, std::move(gone)));
}

bool ExternalDeviceModule::OnServiceThread() {
  base::AutoLock hold(lock_b_);
  return service_runner_ && service_runner_->BelongsToCurrentThread();
}

void ExternalDeviceModule::ThreadSafeSendData(
    uint64_t key,
    uint16_t command,
    scoped_refptr<aio::PacketBuffer> packet) {
  SendOnService(key, command, false, std::move(packet));
}

void ExternalDeviceModule::ThreadSafeSendDataTo(
    uint64_t key,
    scoped_refptr<aio::PacketBuffer> packet) {
  SendOnService(key, 0, true, std::move(packet));
}

void ExternalDeviceModule::SendOnService(
    uint64_t key,
    uint16_t command,
    bool raw,
    scoped_refptr<aio::PacketBuffer> packet) {
  if (key == kNoSessionKey)
    return;
  if (OnServiceThread()) {
    SendNow(key, command, raw, std::move(packet));
    return;
  }
  base::AutoLock hold(lock_b_);
  if (!service_runner_)
    return;
  service_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&ExternalDeviceModule::SendNow, service_weak_ptr_, key,
                     command, raw, std::move(packet)));
}

void ExternalDeviceModule::SendNow(uint64_t key,
                                   uint16_t command,
                                   bool raw,
                                   scoped_refptr<aio::PacketBuffer> packet) {
  if (!service_)
    return;
  SessionRef session = service_->service()->FindSession(key);
  if (!session)
    return;
  if (!raw) {
    session->Send(command, packet.get(), 0);
    return;
  }
  // Raw datagrams go on the datagram channel to the connected address.
  std::unique_ptr<net::IPEndPoint> remote;
  session->GetRemoteAddress(&remote);
  if (remote)
    session->SendTo(*remote, packet.get());
}

void ExternalDeviceModule::ThreadSafeCloseSession(uint64_t* key) {
  CloseOnService(key, false);
}

void ExternalDeviceModule::ThreadSafeCloseSessionEx(uint64_t* key) {
  CloseOnService(key, true);
}

void ExternalDeviceModule::CloseOnService(uint64_t* key, bool leave_group) {
  const uint64_t closing = *key;
  *key = kNoSessionKey;
  if (closing == kNoSessionKey)
    return;
  // On the service thread a discovery socket is closed at once, without
  // leaving its group first.
  if (OnServiceThread()) {
    CloseNow(closing, false);
    return;
  }
  base::AutoLock hold(lock_b_);
  if (service_runner_) {
    service_runner_->PostTask(
        FROM_HERE, base::BindOnce(&ExternalDeviceModule::CloseNow,
                                  service_weak_ptr_, closing, leave_group));
  }
}

void ExternalDeviceModule::CloseNow(uint64_t key, bool leave_group) {
  if (!service_)
    return;
  if (!leave_group) {
    service_->service()->CloseSessionById(key);
    return;
  }
  SessionRef session = service_->service()->FindSession(key);
  if (!session)
    return;
  std::unique_ptr<net::IPEndPoint> local;
  session->GetLocalAddress(&local);
  net::IPAddress group;
  std::string text;
  {
    base::AutoLock hold(lock_a_);
    if (local)
      text = local->address().IsIPv4() ? ipv4_group_ : ipv6_group_;
  }
  if (group.AssignFromIPLiteral(text))
    session->LeaveGroup(group);
  session->Close();
}

void ExternalDeviceModule::SendCommand(
    uint64_t key,
    uint16_t command,
    uint32_t capacity,
    const std::function<void(base::ByteStream&)>& write) {
  if (key == kNoSessionKey)
    return;
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(capacity));
  try {
    base::ByteStream* stream = packet->GetStream();
    stream->Skip(8);
    write(*stream);
  } catch (base::ByteStream::Exception* e) {
    LOG(WARNING) << "net-render command " << command
                 << " does not fit: " << e->ToString();
    delete e;
    return;
  }
  ThreadSafeSendData(key, command, std::move(packet));
}

void ExternalDeviceModule::SendControlDatagram(
    const NetRenderPeer& peer,
    const ExternalDeviceEntry& device) {
  const std::array<uint8_t, 2> datagram =
      netrender::ControlDatagram(device.capturing);
  ThreadSafeSendDataTo(peer.audio_key,
                       aio::AdoptPacketBuffer(aio::CreatePacketBuffer(
                           datagram.data(), datagram.size())));
}

void ExternalDeviceModule::SendDiscoveryAnswer(
    const SessionRef& session,
    const net::IPEndPoint& to,
    uint16_t command,
    const std::function<void(base::ByteStream&)>& write) {
  scoped_refptr<aio::PacketBuffer> packet = aio::AdoptPacketBuffer(
      aio::CreatePacketBuffer(netrender::kCommandCapacity));
  try {
    base::ByteStream* stream = packet->GetStream();
    stream->Skip(8);
    write(*stream);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return;
  }
  session->SendTo(to, command, packet.get(), 0);
}

void ExternalDeviceModule::AnnounceMediaStop(NetRenderPeer* peer,
                                             ExternalDeviceEntry* device) {
  const auto capture_state = [this, device](base::ByteStream& s) {
    netrender::WriteCaptureState(s, own_account_, device->info.name);
  };
  switch (device->info.kind) {
    case kExternalVideoSource:
      device->capturing = false;
      if (peer->video_state == kConnectionConnected) {
        SendCommand(peer->video_key, netrender::kVideoCaptureStopped,
                    netrender::kCommandCapacity, capture_state);
      }
      break;
    case kExternalAudioSource:
      device->capturing = false;
      if (peer->audio_state != kConnectionConnected)
        break;
      if (peer->datagram_audio) {
        if (device->resend_control)
          SendControlDatagram(*peer, *device);
      } else {
        SendCommand(peer->audio_key, netrender::kAudioCaptureStopped,
                    netrender::kCommandCapacity, capture_state);
      }
      break;
    case kExternalVideoRender:
      // The entries stay until the device goes.
      if (peer->video_state == kConnectionConnected) {
        for (const auto& entry : device->video_entries)
          SendRemoveVideo(*peer, *device, *entry);
      }
      break;
    case kExternalAudioRender:
      if (peer->audio_state == kConnectionConnected) {
        for (const auto& entry : device->voice_entries) {
          SendCommand(peer->audio_key, netrender::kRemoveVoice,
                      netrender::kCommandCapacity, [&](base::ByteStream& s) {
                        netrender::WriteRemoveVoice(
                            s, own_account_, device->info.name, entry->account);
                      });
        }
      }
      break;
    default:
      break;
  }
}

void ExternalDeviceModule::NotifyDevice(bool announced,
                                        const ExternalDeviceInfo& info) {
  ExternalDeviceCallbacks::DeviceCallback callback;
  {
    base::AutoLock hold(lock_a_);
    callback =
        announced ? callbacks_.device_announced : callbacks_.device_withdrawn;
  }
  if (callback)
    callback.Run(DescriptionFromInfo(info));
}

void ExternalDeviceModule::NotifyPeerGone(std::unique_ptr<NetRenderPeer> peer) {
  ExternalDeviceCallbacks::DeviceCallback callback;
  {
    base::AutoLock hold(lock_a_);
    // Its cameras and microphones leave the conference, its renders'
    // records the video and voice modules.
    for (const auto& device : peer->devices)
      StopDeviceMedia(device.get());
    callback = callbacks_.device_withdrawn;
  }
  // Outside the lock, so that the engine client may call the facade.
  if (!callback)
    return;
  for (const ExternalDeviceInfo& info : peer->announced)
    callback.Run(DescriptionFromInfo(info));
}

void ExternalDeviceModule::PostToUi(const char* from_here,
                                    base::OnceClosure task) {
  VLOG(2) << "net-render notice from " << from_here;
  ui_runner_->PostTask(FROM_HERE, std::move(task));
}

std::vector<ExternalDeviceModule::PeerState>
ExternalDeviceModule::GetPeerStates() {
  base::AutoLock hold(lock_a_);
  std::vector<PeerState> states;
  for (const auto& peer : registry_.peers()) {
    states.push_back({peer->address, peer->announce_port, peer->video_state,
                      peer->audio_state});
  }
  return states;
}

void ExternalDeviceModule::SetConnectResultCallbackForTesting(
    ConnectResultCallback callback) {
  base::AutoLock hold(lock_a_);
  connect_result_for_testing_ = std::move(callback);
}

size_t ExternalDeviceModule::GetDiscoverySocketCount() {
  base::AutoLock hold(lock_a_);
  return discovery_sockets_.size();
}

}  // namespace conf
