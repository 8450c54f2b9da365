/*
 * Carries camera pictures into a mixed recording through one relay per stream, a sink towards the
 * capturer or renderer and a source towards the recorder. Add and Remove keep the stream list at
 * all times, while Start, Stop and OnApplySpeak decide which entries own a relay, working through
 * Join and Leave. An entry's feed pointer marks it as in the mix, so it is set only once both ends
 * are connected and cleared after both have let go.
 */
#include "meeting/conference/client/video/video_mixing_record_manager.h"

#include <algorithm>

#include "base/logging.h"
#include "core/vv/include/media_record_interface.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

VideoMixingRecordManager::Feed::Feed() = default;
VideoMixingRecordManager::Feed::~Feed() = default;

void VideoMixingRecordManager::Feed::AddOrUpdateVideoSink(
    vv::VideoSinkInterface* sink,
    const vv::VideoSinkWants& /*wants*/) {
  base::AutoLock hold(lock_);
  if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void VideoMixingRecordManager::Feed::RemoveVideoSink(
    vv::VideoSinkInterface* sink) {
  // OnFrame holds the same lock while it delivers, so once this returns no delivery to the sink is
  // still under way.
  base::AutoLock hold(lock_);
  std::erase(sinks_, sink);
}

// Sinks are called with the lock held, so a sink must not add or remove sinks of this feed from
// within its OnFrame.
void VideoMixingRecordManager::Feed::OnFrame(const vv::VideoFrame& frame) {
  base::AutoLock hold(lock_);
  for (vv::VideoSinkInterface* sink : sinks_)
    sink->OnFrame(frame);
}

VideoMixingRecordManager::VideoMixingRecordManager(
    LocalVideoManager* local,
    RemoteVideoManager* remote,
    const ConfSharedDataInterface* shared_data,
    std::string own_account)
    : local_(local),
      remote_(remote),
      shared_data_(shared_data),
      own_account_(std::move(own_account)) {}

VideoMixingRecordManager::~VideoMixingRecordManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Stop();
}

// Join and Leave both pick the manager by comparing with this value, so it must not change while a
// stream is joined.
void VideoMixingRecordManager::set_own_account(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  own_account_ = account;
}

void VideoMixingRecordManager::Add(const std::string& account,
                                   uint32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const Entry& entry : entries_) {
    if (entry.account == account && entry.device_id == device_id)
      return;
  }
  entries_.push_back({account, device_id, nullptr});
  // A stream that comes during a recording joins at once. Growing the vector may move the entries,
  // but the feeds live on the heap, so the pointers given out stay good.
  if (recorder_)
    Join(&entries_.back());
}

void VideoMixingRecordManager::Remove(const std::string& account,
                                      uint32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.account == account && entry.device_id == device_id;
      });
  if (it == entries_.end())
    return;
  // Erasing first would destroy a feed that the recorder and the video still point to.
  Leave(&*it);
  entries_.erase(it);
}

void VideoMixingRecordManager::Start(vv::MediaRecordInterface* recorder,
                                     int32_t mode,
                                     const std::vector<std::string>& accounts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second Start drops the old mix before the new filter is set; with a null recorder the call
  // amounts to Stop.
  Stop();
  if (!recorder)
    return;
  recorder_ = recorder;
  filter_.Set(mode, accounts);
  for (Entry& entry : entries_)
    Join(&entry);
}

void VideoMixingRecordManager::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recorder_)
    return;
  // recorder_ is cleared only after this loop because Leave needs it to take the sources out. The
  // entries stay for the next Start.
  for (Entry& entry : entries_)
    Leave(&entry);
  recorder_ = nullptr;
}

void VideoMixingRecordManager::OnApplySpeak(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recorder_)
    return;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.account == account; });
  if (it == entries_.end())
    return;
  // Acts only on a difference: a feed that is no longer wanted leaves, a wanted stream without one
  // joins, otherwise nothing moves.
  const bool wanted = filter_.ShouldRecord(shared_data_, account);
  if (it->feed && !wanted)
    Leave(&*it);
  else if (!it->feed && wanted)
    Join(&*it);
}

bool VideoMixingRecordManager::InMix(const std::string& account,
                                     uint32_t device_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const Entry& entry : entries_) {
    if (entry.account == account && entry.device_id == device_id)
      return entry.feed != nullptr;
  }
  return false;
}

void VideoMixingRecordManager::Join(Entry* entry) {
  if (entry->feed || !filter_.ShouldRecord(shared_data_, entry->account))
    return;
  auto feed = std::make_unique<Feed>();
  // The recorder takes the feed first, so no picture is lost.
  recorder_->AddVideoSource(feed.get());
  const bool own = entry->account == own_account_;
  const int attached =
      own ? local_->AddCaptureSink(entry->device_id, feed.get())
          : remote_->AddRenderer(entry->account, entry->device_id, feed.get(),
                                 kPictureWidth, kPictureHeight);
  // A negative result undoes the recorder's step; entry->feed stays null, so a later Start or
  // OnApplySpeak can try again.
  if (attached < 0) {
    LOG(INFO) << "video_mixing_record: no pictures of " << entry->account;
    recorder_->RemoveVideoSource(feed.get());
    return;
  }
  entry->feed = std::move(feed);
}

void VideoMixingRecordManager::Leave(Entry* entry) {
  if (!entry->feed)
    return;
  // The capturer or renderer goes first: no picture reaches the feed
  // afterwards.
  if (entry->account == own_account_)
    local_->RemoveCaptureSink(entry->device_id, entry->feed.get());
  else
    remote_->RemoveRenderer(entry->account, entry->device_id,
                            entry->feed.get());
  if (recorder_)
    recorder_->RemoveVideoSource(entry->feed.get());
  // Freed last, since the calls above still use the raw pointer.
  entry->feed.reset();
}

}  // namespace conf
