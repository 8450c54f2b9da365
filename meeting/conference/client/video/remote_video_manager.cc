#include "meeting/conference/client/video/remote_video_manager.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/media_packet.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

namespace {

constexpr base::TimeDelta kLongestRenderWait =
    base::TimeDelta::FromMilliseconds(60);

}  // namespace

RemoteVideoManager::RemoteVideoManager(VideoModuleContext* context,
                                       vv::VideoEngineInterface* engine)
    : context_(context),
      engine_(engine),
      longest_render_wait_(kLongestRenderWait),
      render_thread_("RemoteRender") {
  render_thread_.Start();
  render_thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&RemoteVideoManager::RenderRound, base::Unretained(this),
                     render_generation_),
      kLongestRenderWait);
}

RemoteVideoManager::~RemoteVideoManager() {
  {
    // Under the lock, so that no wake is posted to the stopped thread.
    base::AutoLock lock(lock_);
    stopping_ = true;
  }
  render_thread_.Stop();
  ClearAll();
}

int RemoteVideoManager::AddRenderer(const std::string& account,
                                    uint32_t device_id,
                                    vv::VideoSinkInterface* sink,
                                    int32_t width,
                                    int32_t height,
                                    int32_t channel) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = GetOrMakeLocked(account, device_id, channel);
  const int index = video->AddPreview(sink, width, height);
  if (index < 0) {
    ReviewLocked(account, device_id);
    return -2000;
  }
  ReviewLocked(account, device_id);
  return index;
}

int RemoteVideoManager::RemoveRenderer(const std::string& account,
                                       uint32_t device_id,
                                       vv::VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  if (!video || !video->RemovePreview(sink))
    return -2000;
  ReviewLocked(account, device_id, /*preview_removed=*/true);
  return 0;
}

int RemoteVideoManager::SetRendererSize(const std::string& account,
                                        uint32_t device_id,
                                        vv::VideoSinkInterface* sink,
                                        int32_t width,
                                        int32_t height) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  if (!video || !video->SetPreviewSize(sink, width, height))
    return -2000;
  UpdateLayerLocked(video);
  return 0;
}

void RemoteVideoManager::SetLevelMode(int32_t mode) {
  base::AutoLock lock(lock_);
  level_mode_ = mode;
  for (auto& video : videos_)
    UpdateLayerLocked(video.get());
}

void RemoteVideoManager::SetPacedRender(bool paced) {
  base::AutoLock lock(lock_);
  if (paced_ == paced)
    return;
  paced_ = paced;
  if (!paced) {
    for (auto& video : videos_)
      video->FlushQueue();
  }
}

bool RemoteVideoManager::paced_render() {
  base::AutoLock lock(lock_);
  return paced_;
}

void RemoteVideoManager::SetLongestRenderWait(base::TimeDelta wait) {
  base::AutoLock lock(lock_);
  longest_render_wait_ = wait;
}

void RemoteVideoManager::StartRemoteShowVideo(const ConfVideoShower& shower) {
  if (shower.stream_id() == kNoStream)
    return;
  base::AutoLock lock(lock_);
  known_[{shower.account(), shower.device()}] = shower;
  RemoteVideo* video = FindLocked(shower.account(), shower.device());
  if (!video)
    return;  // made when a renderer or a recording wants it
  if (video->shower_id() != shower.stream_id()) {
    UnsubscribeLocked(video);
    QConfVideoShower record;
    *record.Mutable() = shower;
    video->SetVideoShower(record, context_->StreamKeySalt());
  }
  SubscribeLocked(video);
}

void RemoteVideoManager::UpdatePreviewProhibited(const std::string& account,
                                                 int64_t device_id) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->account() != account ||
        (device_id != -1 && video->device_id() != device_id)) {
      continue;
    }
    // An attendee the room no longer knows leaves the permission as it was.
    if (const std::optional<bool> allowed =
            context_->PreviewAllowed(account, video->device_id())) {
      video->set_preview_allowed(*allowed);
    }
  }
}

void RemoteVideoManager::StopRemoteShowVideo(const std::string& account,
                                             int64_t device_id) {
  base::AutoLock lock(lock_);
  for (auto it = known_.begin(); it != known_.end();) {
    if (it->first.first == account &&
        (device_id < 0 || it->first.second == device_id)) {
      it = known_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = videos_.begin(); it != videos_.end();) {
    RemoteVideo* video = it->get();
    if (video->account() != account ||
        (device_id >= 0 && video->device_id() != device_id)) {
      ++it;
      continue;
    }
    UnsubscribeLocked(video);
    QConfVideoShower unnamed;
    unnamed.Mutable()->set_account(account);
    unnamed.Mutable()->set_device(video->device_id());
    video->SetVideoShower(unnamed, {});
    if (!video->IsInUse())
      it = videos_.erase(it);
    else
      ++it;
  }
}

void RemoteVideoManager::OnTick() {
  base::AutoLock lock(lock_);
  const base::TimeTicks now = context_->clock()->NowTicks();
  ExpireIdleLocked(now);
  for (auto& video : videos_) {
    if (video->subscribe_pending() && !video->subscribed() &&
        now - video->last_subscribe() >=
            base::TimeDelta::FromMilliseconds(kSubscribeRetryMs)) {
      video->set_subscribe_pending(false);
      SubscribeLocked(video.get());
    }
  }
}

void RemoteVideoManager::ClearAll() {
  base::AutoLock lock(lock_);
  for (auto& video : videos_)
    UnsubscribeLocked(video.get());
  videos_.clear();
}

void RemoteVideoManager::OnChannelAuthCompleted(int32_t channel) {
  LOG(INFO) << "video_remote: OnChannelAuthCompleted channel=" << channel;
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->channel_index() == channel)
      SubscribeLocked(video.get());
  }
}

void RemoteVideoManager::OnChannelError(int32_t channel) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->channel_index() == channel)
      video->ResetReceive();
  }
}

void RemoteVideoManager::OnDataMessage(int32_t channel,
                                       uint16_t command,
                                       const uint8_t* body,
                                       size_t length) {
  switch (command) {
    case kRegPreviewerRespond:
    case kUnregPreviewerRespond:
      OnShowerAnswer(channel, command, body, length);
      return;
    case kVideoStream:
      OnVideoStream(channel, body, length);
      return;
  }
}

void RemoteVideoManager::SetModuleRecording(const std::string& account,
                                            uint32_t device_id,
                                            bool on) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = on ? GetOrMakeLocked(account, device_id, -1)
                          : FindLocked(account, device_id);
  if (!video || video->module_recording() == on)
    return;
  video->set_module_recording(on);
  ReviewLocked(account, device_id);
}

void RemoteVideoManager::SetSinglePointRecording(const std::string& account,
                                                 uint32_t device_id,
                                                 bool on) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = on ? GetOrMakeLocked(account, device_id, -1)
                          : FindLocked(account, device_id);
  if (!video || video->single_point_recording() == on)
    return;
  video->set_single_point_recording(on);
  ReviewLocked(account, device_id);
}

void RemoteVideoManager::AddFrameSink(RemoteFrameSink* sink) {
  base::AutoLock lock(lock_);
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void RemoteVideoManager::RemoveFrameSink(RemoteFrameSink* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

RemoteVideoManager::VideoState RemoteVideoManager::GetState(
    const std::string& account,
    uint32_t device_id) {
  base::AutoLock lock(lock_);
  VideoState state;
  RemoteVideo* video = FindLocked(account, device_id);
  if (!video)
    return state;
  state.exists = true;
  state.subscribed = video->subscribed();
  state.channel = video->channel_index();
  state.requested_level = video->requested_level();
  state.current_layer = video->current_layer().value_or(-1);
  state.module_recording = video->module_recording();
  state.frames = video->frames();
  state.queued = video->queued_frames();
  state.refused_with = video->refused_with();
  state.preview_allowed = video->preview_allowed();
  return state;
}

RemoteVideo* RemoteVideoManager::FindLocked(const std::string& account,
                                            uint32_t device_id) {
  for (auto& video : videos_) {
    if (video->account() == account && video->device_id() == device_id)
      return video.get();
  }
  return nullptr;
}

RemoteVideo* RemoteVideoManager::FindByShowerLocked(uint32_t shower_id) {
  if (shower_id == kNoStream)
    return nullptr;
  for (auto& video : videos_) {
    if (video->shower_id() == shower_id)
      return video.get();
  }
  return nullptr;
}

RemoteVideo* RemoteVideoManager::GetOrMakeLocked(const std::string& account,
                                                 uint32_t device_id,
                                                 int32_t channel) {
  if (RemoteVideo* video = FindLocked(account, device_id))
    return video;
  if (channel < 0 || channel >= kVideoChannelCount)
    channel = base::RandInt(0, 2147483647) % kVideoChannelCount;
  videos_.push_back(
      std::make_unique<RemoteVideo>(engine_, account, device_id, channel));
  RemoteVideo* video = videos_.back().get();
  if (const std::optional<bool> allowed =
          context_->PreviewAllowed(account, device_id)) {
    video->set_preview_allowed(*allowed);
  }
  auto known = known_.find({account, device_id});
  if (known != known_.end()) {
    QConfVideoShower record;
    *record.Mutable() = known->second;
    video->SetVideoShower(record, context_->StreamKeySalt());
  }
  return video;
}

void RemoteVideoManager::SubscribeLocked(RemoteVideo* video) {
  if (!video->IsInUse() || video->shower_id() == kNoStream ||
      video->subscribed() || video->subscribe_pending() ||
      !context_->IsChannelAuthenticated(video->channel_index())) {
    return;
  }
  if (!video->has_key()) {
    // The key may be derivable now (the vector set since the room named
    // the video).
    const QConfVideoShower shower = video->video_shower();
    video->SetVideoShower(shower, context_->StreamKeySalt());
  }
  if (!video->has_key()) {
    // Frames nobody can decipher would be dropped one by one in silence:
    // the stream is not asked for at all, and the log says why once.
    if (!video->key_refusal_logged()) {
      video->set_key_refusal_logged(true);
      const std::string why = StreamCipherSetupError();
      LOG(ERROR) << "video_remote: shower " << video->shower_id() << " of "
                 << video->account() << " device " << video->device_id()
                 << " not received: "
                 << (why.empty() ? std::string("its stream key cannot be made")
                                 : why);
    }
    return;
  }
  video->set_key_refusal_logged(false);
  video->ChooseLayer(level_mode_, context_->FullStreamForced());
  video->set_subscribe_pending(true);
  video->set_last_subscribe(context_->clock()->NowTicks());
  context_->SendShowerCommand(video->channel_index(), kRegPreviewer,
                              video->video_shower().Get(),
                              video->requested_level());
}

void RemoteVideoManager::UnsubscribeLocked(RemoteVideo* video) {
  if ((video->subscribed() || video->subscribe_pending()) &&
      context_->IsChannelAuthenticated(video->channel_index())) {
    context_->SendShowerCommand(video->channel_index(), kUnregPreviewer,
                                video->video_shower().Get(), 0);
  }
  video->ResetReceive();
}

void RemoteVideoManager::UpdateLayerLocked(RemoteVideo* video) {
  const int32_t before = video->requested_level();
  const int32_t after =
      video->ChooseLayer(level_mode_, context_->FullStreamForced());
  if (before != after && (video->subscribed() || video->subscribe_pending()) &&
      context_->IsChannelAuthenticated(video->channel_index())) {
    context_->SendLayerRequest(video->channel_index(), video->video_shower(),
                               after);
  }
}

void RemoteVideoManager::ReviewLocked(const std::string& account,
                                      uint32_t device_id,
                                      bool preview_removed) {
  auto it = std::find_if(videos_.begin(), videos_.end(),
                         [&](const std::unique_ptr<RemoteVideo>& video) {
                           return video->account() == account &&
                                  video->device_id() == device_id;
                         });
  if (it == videos_.end())
    return;
  RemoteVideo* video = it->get();
  if (!video->IsInUse()) {
    const base::TimeTicks now = context_->clock()->NowTicks();
    if (preview_removed && delayed_release_ &&
        video->shower_id() != kNoStream) {
      // Kept as it is, layer included, until the tick finds it expired; a
      // video the room has not named has nothing to keep and goes now.
      video->set_idle_deadline(
          now + base::TimeDelta::FromMilliseconds(kDelayedReleaseMs));
      return;
    }
    if (video->IsIdlePending(now))
      return;
    UnsubscribeLocked(video);
    videos_.erase(it);
    return;
  }
  video->set_idle_deadline(base::TimeTicks::Max());
  UpdateLayerLocked(video);
  SubscribeLocked(video);
}

void RemoteVideoManager::OnShowerAnswer(int32_t channel,
                                        uint16_t command,
                                        const uint8_t* body,
                                        size_t length) {
  ShowerAnswer answer;
  if (!ParseShowerAnswer(body, length, &answer)) {
    ++bad_drops_;
    LOG(WARNING) << "video_remote: answer " << command << " of " << length
                 << " bytes does not parse; dropped";
    return;
  }
  if (answer.result != 0) {
    if (command == kRegPreviewerRespond)
      ReportRefusedSubscription(channel, answer.result);
    return;
  }
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindByShowerLocked(answer.shower.stream_id());
  if (!video || video->account() != answer.shower.account())
    return;
  if (command == kRegPreviewerRespond) {
    if (video->subscribe_pending()) {
      video->set_subscribed(true);
      video->set_subscribe_pending(false);
    }
    video->set_refused_with(0);
  }
}

void RemoteVideoManager::ReportRefusedSubscription(int32_t channel,
                                                   int32_t result) {
  ++refused_subscriptions_;
  base::AutoLock lock(lock_);
  int waiting = 0;
  for (auto& video : videos_) {
    if (video->channel_index() != channel || !video->subscribe_pending() ||
        video->subscribed()) {
      continue;
    }
    ++waiting;
    video->set_refused_with(result);
    LOG(ERROR) << "video_remote: the video server refused the subscription "
               << "to " << video->account() << "'s device "
               << video->device_id() << " (shower " << video->shower_id()
               << ") on channel " << channel << " with " << result
               << "; asked again in 5 s";
  }
  if (waiting == 0) {
    LOG(ERROR) << "video_remote: the video server refused a subscription on "
               << "channel " << channel << " with " << result
               << ", and no video there waits for one";
  }
}

void RemoteVideoManager::OnVideoStream(int32_t channel,
                                       const uint8_t* body,
                                       size_t length) {
  VideoStreamBody stream;
  if (!ParseVideoStream(body, length, &stream)) {
    ++bad_drops_;
    LOG(WARNING) << "video_remote: VideoStream of " << length
                 << " bytes does not parse; dropped";
    return;
  }
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindByShowerLocked(stream.state.stream_id());
  if (!video)
    return;
  if (video->channel_index() != channel) {
    ++foreign_drops_;
    LOG(WARNING) << "video_remote: VideoStream of shower "
                 << stream.state.stream_id() << " on channel " << channel
                 << " instead of " << video->channel_index() << "; dropped";
    return;
  }
  std::string plain;
  if (!video->Decrypt(stream.payload, stream.payload_size, &plain)) {
    ++bad_drops_;
    LOG(WARNING) << "video_remote: VideoStream decrypt error";
    return;
  }
  video->CountFrame(static_cast<int64_t>(plain.size()));
  video->counters().AddFrame();
  video->counters().AddBytes(static_cast<int64_t>(length));
  auto payload = base::RefCountedString::TakeString(&plain);
  if (!sinks_.empty() || video->HasDataCallback()) {
    MediaStream frame;
    frame.frame_tag = stream.flags.frame_tag;
    frame.sequence = stream.flags.sequence;
    frame.key_frame = stream.flags.key_frame;
    frame.layer = stream.flags.layer;
    frame.payload = payload;
    for (RemoteFrameSink* sink : sinks_)
      sink->OnRemoteFrame(video->account(), video->device_id(), frame);
    video->DeliverToDataCallbacks(frame);
  }
  video->OnFrame(payload, static_cast<int32_t>(stream.state.send_time()),
                 stream.flags.frame_tag, stream.flags.layer,
                 stream.flags.sequence, stream.flags.key_frame, !paced_,
                 context_->clock()->NowTicks());
  if (paced_)
    WakeRenderLocked();
}

void RemoteVideoManager::WakeRenderLocked() {
  if (render_woken_ || stopping_)
    return;
  render_woken_ = true;
  ++render_generation_;
  render_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&RemoteVideoManager::RenderRound,
                                base::Unretained(this), render_generation_));
}

void RemoteVideoManager::RenderRound(uint64_t generation) {
  if (stopping_)
    return;
  base::TimeDelta wait;
  {
    base::AutoLock lock(lock_);
    if (generation != render_generation_)
      return;
    wait = longest_render_wait_;
    render_woken_ = false;
    const base::TimeTicks now = context_->clock()->NowTicks();
    for (auto& video : videos_)
      wait = std::min(wait, video->ReleaseDueFrames(now));
  }
  render_thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&RemoteVideoManager::RenderRound, base::Unretained(this),
                     generation),
      std::max(wait, base::TimeDelta::FromMilliseconds(1)));
}

}  // namespace conf
