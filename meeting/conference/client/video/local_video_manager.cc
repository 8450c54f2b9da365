/*
 * Runs the local videos from device to data channel. Packets from the send streams enter at
 * SendPacket, move to thread_ and are assembled by their layer; finished frames are encrypted and
 * sent by DrainLocked, or go to local consumers alone while the video is not being sent.
 * Registration is a cycle: RegisterLocked marks a request pending, OnShowerRespond completes it,
 * OnTick repeats it and a closed channel resets it. lock_ guards the videos, previews and sinks,
 * but capturers and streams are opened and released without it.
 */
#include "meeting/conference/client/video/local_video_manager.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

namespace {

// The pause between two runs of DrainTick, and so about how long a frame held back by a full
// channel waits for its next chance.
constexpr base::TimeDelta kDrainInterval =
    base::TimeDelta::FromMilliseconds(10);

}  // namespace

LocalVideoManager::LocalVideoManager(VideoModuleContext* context,
                                     vv::VideoEngineInterface* engine)
    : context_(context), engine_(engine), thread_("LocalVideoManager") {
  // The thread must run before the first task is posted. That task carries a bare pointer to the
  // manager, which is why the destructor stops the thread before any member goes.
  thread_.Start();
  engine_->GetVideoDeviceModule()->AddDeviceChangeListener(this);
  thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&LocalVideoManager::DrainTick, base::Unretained(this)),
      kDrainInterval);
}

LocalVideoManager::~LocalVideoManager() {
  engine_->GetVideoDeviceModule()->RemoveDeviceChangeListener(this);
  // While the videos still exist, so that each one sent can be unregistered on its channel.
  StopAll();
  {
    // The send streams stop with their videos; no packet comes after.
    std::vector<std::unique_ptr<LocalVideo>> videos;
    {
      base::AutoLock lock(lock_);
      // Moved out under the lock and destroyed after its release, because streams that are
      // stopping may still deliver packets whose handling takes lock_.
      videos.swap(videos_);
    }
    videos.clear();
  }
  // From here SendPacket refuses packets and DrainTick no longer posts itself again.
  stopping_ = true;
  thread_.Stop();
}

std::vector<vv::VideoDeviceInfo> LocalVideoManager::GetDevices() {
  return engine_->GetVideoDeviceModule()->GetDevices();
}

int LocalVideoManager::OpenLocalVideo(uint32_t device_id,
                                      const LocalVideoParam& param,
                                      const std::string& payload_name,
                                      int32_t channel) {
  const std::vector<vv::VideoDeviceInfo> devices = GetDevices();
  auto device = std::find_if(devices.begin(), devices.end(),
                             [&](const vv::VideoDeviceInfo& info) {
                               return info.identity.value == device_id;
                             });
  if (device == devices.end())
    return -2000;
  {
    base::AutoLock lock(lock_);
    // A device that is already open counts as success and keeps its present parameters, codec and
    // channel.
    if (FindLocked(device_id))
      return 0;
  }
  // A channel out of range, such as -1, asks for a random one: with four channels, a draw of 10
  // gives channel 2.
  if (channel < 0 || channel >= kVideoChannelCount)
    channel = base::RandInt(0, 2147483647) % kVideoChannelCount;
  auto video = std::make_unique<LocalVideo>(engine_, *device, channel, this,
                                            context_->clock());
  // Set before Open, which builds the first layers from it.
  video->set_tuning(EffectiveTuning());
  // The capturer and streams are made outside the lock: their first
  // packets may already want it.
  if (!video->Open(param, payload_name))
    return -2000;
  base::AutoLock lock(lock_);
  videos_.push_back(std::move(video));
  return 0;
}

int LocalVideoManager::CloseLocalVideo(uint32_t device_id) {
  std::unique_ptr<LocalVideo> closed;
  {
    base::AutoLock lock(lock_);
    auto it = std::find_if(videos_.begin(), videos_.end(),
                           [&](const std::unique_ptr<LocalVideo>& video) {
                             return video->device_id() == device_id;
                           });
    if (it == videos_.end())
      return -2000;
    // While the video still counts as sent; the object leaves the list right after.
    UnregisterLocked(it->get());
    closed = std::move(*it);
    videos_.erase(it);
  }
  // Destroyed without the lock, for its last packets, and before its previews are erased, because
  // the capturer holds plain pointers to them.
  closed.reset();
  // The capturer is gone: its previews receive nothing more.
  base::AutoLock lock(lock_);
  std::erase_if(previews_, [&](const std::unique_ptr<LocalPreviewSink>& each) {
    return each->device_id() == device_id;
  });
  return 0;
}

// A preview is identified by device and target together, so adding the same pair again reuses its
// sink, and one target may serve several devices. Fails with -2000 for a null sink or a device
// without an open capturer.
int LocalVideoManager::AddPreview(uint32_t device_id,
                                  vv::VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->capturer() || !sink)
    return -2000;
  auto preview = std::find_if(
      previews_.begin(), previews_.end(),
      [&](const std::unique_ptr<LocalPreviewSink>& each) {
        return each->device_id() == device_id && each->target() == sink;
      });
  if (preview == previews_.end()) {
    previews_.push_back(std::make_unique<LocalPreviewSink>(
        device_id, sink, &preview_black_, context_->clock()));
    // push_back may have moved the vector's storage, so the iterator is taken anew.
    preview = previews_.end() - 1;
    // Before the sink is attached, so the first picture already has the look. A preview that
    // exists keeps the one it has.
    ApplyPreviewLookLocked(preview->get());
  }
  video->capturer()->AddOrUpdateVideoSink(preview->get(), vv::VideoSinkWants());
  return 0;
}

// A sink that was never added is no error; only a device without an open capturer gives -2000.
int LocalVideoManager::RemovePreview(uint32_t device_id,
                                     vv::VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->capturer())
    return -2000;
  auto preview = std::find_if(
      previews_.begin(), previews_.end(),
      [&](const std::unique_ptr<LocalPreviewSink>& each) {
        return each->device_id() == device_id && each->target() == sink;
      });
  if (preview != previews_.end()) {
    // Once removed the capturer delivers to it no more.
    video->capturer()->RemoveVideoSink(preview->get());
    previews_.erase(preview);
  }
  return 0;
}

// The sink is attached directly, without a LocalPreviewSink between, so it gets the camera's own
// pictures even while previews are black, and no overlay.
int LocalVideoManager::AddCaptureSink(uint32_t device_id,
                                      vv::VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  if (!video || !video->capturer() || !sink)
    return -2000;
  video->capturer()->AddOrUpdateVideoSink(sink, vv::VideoSinkWants());
  return 0;
}

void LocalVideoManager::RemoveCaptureSink(uint32_t device_id,
                                          vv::VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  // Once removed the capturer delivers to it no more.
  if (video && video->capturer())
    video->capturer()->RemoveVideoSink(sink);
}

void LocalVideoManager::SetPermission(bool allowed) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    // The second test skips videos already in the wanted state: with `allowed` true and paused
    // false both sides are false. Repeating a permission therefore flushes nothing and forces no
    // key frame.
    if (video->device().identity.GetKind() == 6 ||
        video->paused() == !allowed) {
      continue;
    }
    video->set_paused(!allowed);
    for (int32_t i = 0; i < kVideoLayerCount; ++i) {
      VideoSendLayer* layer = video->layer(i);
      if (!layer)
        continue;
      // Done when pausing and when resuming, so frames queued before the change do not go out
      // after it.
      layer->Flush();
      // Receivers missed pictures: they start again with a whole one.
      if (allowed)
        layer->RequestKeyFrame();
    }
  }
}

void LocalVideoManager::OnVideoShowerAdded(const ConfVideoShower& shower) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(shower.device());
  if (!video)
    return;
  // StartSend also refuses a record already in use, so a repeated notice causes no second
  // registration. If the channel is not authenticated yet, RegisterLocked does nothing and
  // OnChannelAuthCompleted registers the video later.
  if (video->StartSend(shower, context_->StreamKeySalt()))
    RegisterLocked(video);
}

void LocalVideoManager::OnVideoShowerRemoved(uint32_t device_id) {
  base::AutoLock lock(lock_);
  if (LocalVideo* video = FindLocked(device_id)) {
    // The order matters: after StopSend the video no longer counts as sent and the server would
    // not be told.
    UnregisterLocked(video);
    video->StopSend();
  }
}

// Stops the videos whose record is absent from the list; it starts none. Device, account and
// stream id must all match, so a record given again under a new stream id ends the old sending.
void LocalVideoManager::OnVideoShowerList(
    const std::vector<ConfVideoShower>& showers) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (!video->sent())
      continue;
    const ConfVideoShower& own = video->shower();
    const bool listed = std::any_of(
        showers.begin(), showers.end(), [&](const ConfVideoShower& shower) {
          return shower.device() == own.device() &&
                 shower.account() == own.account() &&
                 shower.stream_id() == own.stream_id();
        });
    if (!listed) {
      UnregisterLocked(video.get());
      video->StopSend();
    }
  }
}

void LocalVideoManager::OnTick() {
  base::AutoLock lock(lock_);
  const base::TimeTicks now = context_->clock()->NowTicks();
  for (auto& video : videos_) {
    if (video->sent() && !video->registered() && video->register_pending() &&
        now - video->last_register() >=
            base::TimeDelta::FromMilliseconds(kRegisterRetryMs)) {
      // Cleared first, because RegisterLocked turns away a video with a pending request. If the
      // channel has lost its authentication meanwhile, the flag stays clear and the next attempt
      // comes from OnChannelAuthCompleted.
      video->set_register_pending(false);
      RegisterLocked(video.get());
    }
  }
}

// Ends the sending only: cameras stay open, and previews and local consumers go on.
void LocalVideoManager::StopAll() {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    UnregisterLocked(video.get());
    video->StopSend();
  }
}

void LocalVideoManager::OnChannelAuthCompleted(int32_t channel) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    // No check of the video's state is needed here, since RegisterLocked passes over those not
    // sent, already registered or still waiting.
    if (video->channel() == channel)
      RegisterLocked(video.get());
  }
}

// The videos keep their record and stay marked as sent, so they register again with it once the
// channel is authenticated anew.
void LocalVideoManager::OnChannelClosed(int32_t channel) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->channel() == channel)
      video->ClearRegistered();
  }
}

void LocalVideoManager::OnShowerRespond(uint16_t command,
                                        const ShowerAnswer& answer) {
  // A refused registration stays pending, so OnTick sends it again after kRegisterRetryMs.
  if (answer.result != 0) {
    LOG(INFO) << "video_local: answer " << command << " result "
              << answer.result;
    return;
  }
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(answer.shower.device());
  // An answer to an earlier record may arrive after a new one was assigned; its stream id differs
  // and it is ignored.
  if (!video || !video->sent() ||
      video->shower().stream_id() != answer.shower.stream_id()) {
    return;
  }
  if (command == kRegShowerRespond) {
    video->set_registered(true);
    video->set_register_pending(false);
    // Subscribers start with a whole picture; asked again until a frame
    // comes.
    for (int32_t i = 0; i < kVideoLayerCount; ++i) {
      if (VideoSendLayer* layer = video->layer(i)) {
        layer->SetKeyFrameWanted(true);
        layer->RequestKeyFrame();
      }
    }
  } else if (command == kUnregShowerRespond) {
    video->ClearRegistered();
  }
}

void LocalVideoManager::OnChannelNotice(int32_t channel, int32_t value) {
  if (!context_->IsChannelAuthenticated(channel))
    return;
  // The flag is set on the layers before KeyFrameTick runs, which passes over layers of a sent
  // video that want nothing: a value of 4 lets them ask in this pass, 5 keeps them quiet.
  const bool wanted = value < 5;
  const uint32_t room_max_frame_rate =
      context_->StartupOptions().video_max_fps();
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->channel() != channel)
      continue;
    if (video->sent() && video->registered() && !video->paused()) {
      // A notice of a full channel ends the requests still repeating.
      for (int32_t i = 0; i < kVideoLayerCount; ++i) {
        if (VideoSendLayer* layer = video->layer(i))
          layer->SetKeyFrameWanted(wanted);
      }
    }
    // Each layer asks once its frame interval has passed, and forces a key
    // frame only where one is owed (a new registration, a flushed layer):
    // notices come with every send, key frames must not.
    video->KeyFrameTick(RecordedLocked(video.get()), room_max_frame_rate);
  }
}

void LocalVideoManager::AddFrameSink(LocalFrameSink* sink) {
  base::AutoLock lock(lock_);
  // A sink added twice is kept once, so it gets each frame once.
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

// Frames are delivered with lock_ held, so when this returns no other thread is still inside a
// delivery to the sink and none follows.
void LocalVideoManager::RemoveFrameSink(LocalFrameSink* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

// The send streams call this as their transport. It only posts, taking no lock, so an encoder does
// not wait for encryption or the network, and the single thread keeps packets in order. Returns -1
// once the manager is stopping.
int32_t LocalVideoManager::SendPacket(int32_t stream_id,
                                      int32_t /*sub_stream_id*/,
                                      vv::MediaPacket packet) {
  if (stopping_)
    return -1;
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&LocalVideoManager::OnPacket, base::Unretained(this),
                     stream_id, std::move(packet)));
  return 0;
}

// Everything is read under one lock and so fits together. An unknown device gives the default
// state, with `exists` not set.
LocalVideoManager::VideoState LocalVideoManager::GetState(uint32_t device_id) {
  base::AutoLock lock(lock_);
  VideoState state;
  LocalVideo* video = FindLocked(device_id);
  if (!video)
    return state;
  state.exists = true;
  state.sent = video->sent();
  state.registered = video->registered();
  state.channel = video->channel();
  state.layer_mask = video->layer_mask();
  state.frames_sent = video->frames_sent();
  state.register_attempts = video->register_attempts();
  state.paused = video->paused();
  state.layer_builds = video->layer_builds();
  state.param = video->param();
  for (int32_t i = 0; i < kVideoLayerCount; ++i) {
    if (VideoSendLayer* layer = video->layer(i)) {
      state.layer_bitrate[i] = layer->bitrate();
      state.layer_queued[i] = layer->queued_frames();
      state.key_frame_requests[i] = layer->key_frame_requests();
      state.key_frame_wanted[i] = layer->key_frame_wanted();
    }
  }
  return state;
}

std::vector<uint32_t> LocalVideoManager::DeviceIds() {
  base::AutoLock lock(lock_);
  std::vector<uint32_t> ids;
  for (auto& video : videos_)
    ids.push_back(video->device_id());
  return ids;
}

LocalVideo* LocalVideoManager::FindLocked(uint32_t device_id) {
  for (auto& video : videos_) {
    if (video->device_id() == device_id)
      return video.get();
  }
  return nullptr;
}

// The one place a registration is sent. The pending flag and the time stop a second request until
// an answer comes or OnTick finds the retry time over. The mask tells the server which layers
// exist.
void LocalVideoManager::RegisterLocked(LocalVideo* video) {
  if (!video->sent() || video->registered() || video->register_pending() ||
      !context_->IsChannelAuthenticated(video->channel())) {
    return;
  }
  video->set_register_pending(true);
  video->set_last_register(context_->clock()->NowTicks());
  video->CountRegisterAttempt();
  context_->SendShowerCommand(video->channel(), kRegShower, video->shower(),
                              video->layer_mask());
}

// Sends the command but leaves the video's flags alone; callers follow with StopSend or release
// the video. Nothing is sent on a channel without authentication.
void LocalVideoManager::UnregisterLocked(LocalVideo* video) {
  if ((video->sent() || video->registered()) &&
      context_->IsChannelAuthenticated(video->channel())) {
    context_->SendShowerCommand(video->channel(), kUnregShower, video->shower(),
                                0);
  }
}

// Runs on thread_. The stream id finds the layer; a packet still queued when its layer was
// released finds none and is dropped.
void LocalVideoManager::OnPacket(int32_t stream_id, vv::MediaPacket packet) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    VideoSendLayer* layer = video->LayerOfStream(stream_id);
    if (!layer)
      continue;
    // While the video is not being sent, packets matter only on layer 0 and only if someone here
    // takes the frames; the rest are dropped.
    if (!video->sent() || !video->registered() || video->paused()) {
      if (layer->layer() == 0 &&
          (video->HasDataCallback() || RecordedLocked(video.get()))) {
        DeliverUnsentLocked(video.get(), layer, std::move(packet));
      }
      return;
    }
    // A finished frame goes out at once instead of waiting for the next DrainTick.
    if (layer->AddPacket(std::move(packet)))
      DrainLocked(video.get());
    return;
  }
}

void LocalVideoManager::DrainLocked(LocalVideo* video) {
  if (!video->registered())
    return;
  for (int32_t i = 0; i < kVideoLayerCount; ++i) {
    VideoSendLayer* layer = video->layer(i);
    // The queue is measured again before each frame, as every send may fill it. Layer 0 comes
    // first, so on a crowded channel the smaller layers wait, and what remains is taken up by the
    // next DrainTick.
    while (layer && layer->HasFrame() &&
           context_->QueuedSends(video->channel()) < kMaxQueuedSends) {
      std::unique_ptr<MediaStream> frame = layer->TakeFrame();
      std::string encrypted;
      // A frame that cannot be encrypted is lost to local consumers too, as it has already left
      // the layer's queue.
      if (!video->Encrypt(*frame, &encrypted))
        continue;
      scoped_refptr<aio::PacketBuffer> packet = BuildVideoStreamPacket(
          video->StateOf(*frame, context_->ConferenceId()), encrypted);
      if (!packet)
        continue;
      if (context_->SendVideoPacket(video->channel(), kVideoStream,
                                    std::move(packet))) {
        // Counted only when the packet was accepted. A picture sent in three layers counts as
        // three frames sent but one frame of the period; the bytes are those of every layer before
        // encryption.
        video->CountSent();
        if (frame->layer == 0)
          video->counters().AddFrame();
        video->counters().AddBytes(frame->payload->size());
      }
      // Consumers take the full-size pictures only: one record stream
      // holds one layer.
      if (frame->layer != 0)
        continue;
      // The unencrypted frame, delivered even when the channel refused the packet, so a recording
      // does not depend on the network.
      video->DeliverToDataCallbacks(*frame);
      for (LocalFrameSink* sink : sinks_)
        sink->OnLocalFrame(video->device_id(), *frame);
    }
  }
}

// One interested sink is enough; with no sinks the answer is false.
bool LocalVideoManager::RecordedLocked(const LocalVideo* video) const {
  return std::any_of(sinks_.begin(), sinks_.end(), [&](LocalFrameSink* sink) {
    return sink->WantsLocalFrames(video->device_id());
  });
}

void LocalVideoManager::KeyFrameTick() {
  const uint32_t room_max_frame_rate =
      context_->StartupOptions().video_max_fps();
  base::AutoLock lock(lock_);
  KeyFrameTickLocked(room_max_frame_rate);
}

void LocalVideoManager::KeyFrameTickLocked(uint32_t room_max_frame_rate) {
  for (auto& video : videos_)
    video->KeyFrameTick(RecordedLocked(video.get()), room_max_frame_rate);
}

void LocalVideoManager::DrainTick() {
  // Ends the chain: without another post below, no further run follows.
  if (stopping_)
    return;
  const uint32_t room_max_frame_rate =
      context_->StartupOptions().video_max_fps();
  {
    base::AutoLock lock(lock_);
    for (auto& video : videos_)
      DrainLocked(video.get());
    KeyFrameTickLocked(room_max_frame_rate);
  }
  // Posted after the work, so runs do not pile up when one is slow; the gap is the interval plus
  // the time the work took.
  thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&LocalVideoManager::DrainTick, base::Unretained(this)),
      kDrainInterval);
}

}  // namespace conf
