/*
 * Keeps in memory what the module under test registers and what the test wants it to see, all
 * under one mutex, so that test and module may run on different threads. Observer calls append raw
 * record pointers to lists; a delivery copies the matching pointers under the lock and runs their
 * callbacks after releasing it. Cameras and microphones are kept in lists too, and their arrival
 * wakes the waiting calls. The setters replace state that the module reads back through the
 * getters, which return copies.
 */
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"

#include <algorithm>
#include <chrono>

namespace conf {
namespace test {

namespace {

// Removes at most one entry, the earliest equal one, and does nothing if there is none. A record
// registered twice therefore needs two removals. The callers hold mutex_ while it works on their
// lists.
template <typename List, typename Item>
void EraseFirst(List* list, const Item& item) {
  auto it = std::find(list->begin(), list->end(), item);
  if (it != list->end())
    list->erase(it);
}

}  // namespace

FakeConferenceMedia::FakeConferenceMedia() = default;
// Deletes no camera, microphone or record: the lists hold plain pointers that belong to whoever
// registered them.
FakeConferenceMedia::~FakeConferenceMedia() = default;

void FakeConferenceMedia::SetOwn(const std::string& account,
                                 const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  own_ = {account, name};
}

// Adding an account again replaces its name.
void FakeConferenceMedia::AddAttendee(const std::string& account,
                                      const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  attendees_[account] = name;
}

// The whole list is replaced, not merged, and nobody is notified: the module sees the change when
// it next calls GetPreviewingLocalVideos.
void FakeConferenceMedia::SetPreviewing(std::vector<uint32_t> ids) {
  std::lock_guard<std::mutex> hold(mutex_);
  previewing_ = std::move(ids);
}

void FakeConferenceMedia::SetShown(
    std::vector<std::pair<std::string, uint32_t>> videos) {
  std::lock_guard<std::mutex> hold(mutex_);
  shown_ = std::move(videos);
}

void FakeConferenceMedia::SetLocalSpeaking(bool speaking) {
  std::lock_guard<std::mutex> hold(mutex_);
  local_speaking_ = speaking;
}

void FakeConferenceMedia::SetSpeakers(std::vector<std::string> accounts) {
  std::lock_guard<std::mutex> hold(mutex_);
  speakers_ = std::move(accounts);
}

// The modules call their records under locks of their own, not the
// registration lock; so does this fake, with a copy of the list.
void FakeConferenceMedia::DeliverLocalFrame(uint32_t video_id,
                                            const MediaStream& frame) {
  // Copied so that mutex_ is free while the callbacks run. A callback may call back into this
  // object, for instance RequestLocalKeyFrame, and would deadlock on the non-recursive mutex
  // otherwise. A record removed after the copy is still called, so it has to stay alive until a
  // delivery under way has ended.
  std::vector<VideoDataCallback*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [id, record] : local_video_) {
      if (id == video_id)
        records.push_back(record);
    }
  }
  for (VideoDataCallback* record : records) {
    // One record type carries a local and a remote callback; the one that was left unset is
    // skipped.
    if (record->local)
      record->local.Run(video_id, frame);
  }
}

// Account and video id must both match, as two attendees may use the same id: a frame of video 3
// from one account does not reach a record for video 3 of another.
void FakeConferenceMedia::DeliverRemoteFrame(const std::string& account,
                                             uint32_t video_id,
                                             const MediaStream& frame) {
  std::vector<VideoDataCallback*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [video, record] : remote_video_) {
      if (video.first == account && video.second == video_id)
        records.push_back(record);
    }
  }
  for (VideoDataCallback* record : records) {
    if (record->remote)
      record->remote.Run(account, video_id, frame);
  }
}

// Local and remote records share voice_, and the key tells them apart. Only encoded packets go
// this way; PCM has its own list.
void FakeConferenceMedia::DeliverLocalVoice(const VoiceEncodedPacket& packet) {
  std::vector<VoiceEncodedCallbacks*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [key, record] : voice_) {
      if (key == "local")
        records.push_back(record);
    }
  }
  for (VoiceEncodedCallbacks* record : records) {
    if (record->local)
      record->local.Run(packet);
  }
}

void FakeConferenceMedia::DeliverRemoteVoice(const std::string& account,
                                             const VoiceEncodedPacket& packet) {
  std::vector<VoiceEncodedCallbacks*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [key, record] : voice_) {
      // The prefix keeps accounts clear of the local key: an account called "local" is stored as
      // "remote local".
      if (key == "remote " + account)
        records.push_back(record);
    }
  }
  for (VoiceEncodedCallbacks* record : records) {
    if (record->remote)
      record->remote.Run(account, packet);
  }
}

// Same steps as for encoded voice, but over pcm_, so a module that registered only for encoded
// packets hears nothing from here.
void FakeConferenceMedia::DeliverLocalPcm(const VoiceAudioFrame& frame) {
  std::vector<VoiceAudioCallbacks*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [key, record] : pcm_) {
      if (key == "local")
        records.push_back(record);
    }
  }
  for (VoiceAudioCallbacks* record : records) {
    if (record->local)
      record->local.Run(frame);
  }
}

void FakeConferenceMedia::DeliverRemotePcm(const std::string& account,
                                           const VoiceAudioFrame& frame) {
  std::vector<VoiceAudioCallbacks*> records;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const auto& [key, record] : pcm_) {
      if (key == "remote " + account)
        records.push_back(record);
    }
  }
  for (VoiceAudioCallbacks* record : records) {
    if (record->remote)
      record->remote.Run(account, frame);
  }
}

size_t FakeConferenceMedia::camera_count() {
  std::lock_guard<std::mutex> hold(mutex_);
  return cameras_.size();
}

size_t FakeConferenceMedia::microphone_count() {
  std::lock_guard<std::mutex> hold(mutex_);
  return microphones_.size();
}

// Returns a copy that can be walked without the lock, though cameras may come and go meanwhile and
// the pointers are still not owned.
std::vector<vv::ExternalVideoDeviceInterface*> FakeConferenceMedia::cameras() {
  std::lock_guard<std::mutex> hold(mutex_);
  return cameras_;
}

std::vector<vv::ExternalAudioDeviceInterface*>
FakeConferenceMedia::microphones() {
  std::lock_guard<std::mutex> hold(mutex_);
  return microphones_;
}

// Blocks up to 30 seconds for a camera and returns at once if one is already there. On timeout the
// result is null, so the test should check it before use.
vv::ExternalVideoDeviceInterface* FakeConferenceMedia::WaitForCamera() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait_for(hold, std::chrono::seconds(30),
                    [&] { return !cameras_.empty(); });
  // The lock is held again after the wait, so the list cannot change between this test and the
  // read. The first entry is the earliest added of those not removed.
  return cameras_.empty() ? nullptr : cameras_[0];
}

vv::ExternalAudioDeviceInterface* FakeConferenceMedia::WaitForMicrophone() {
  std::unique_lock<std::mutex> hold(mutex_);
  // Cameras and microphones share changed_, so a new camera wakes this wait as well; the predicate
  // sends it back to sleep until a microphone exists.
  changed_.wait_for(hold, std::chrono::seconds(30),
                    [&] { return !microphones_.empty(); });
  return microphones_.empty() ? nullptr : microphones_[0];
}

// Counts registrations, not distinct records: the same record added twice for an id counts as 2,
// which lets a test notice doubled or leftover observers.
size_t FakeConferenceMedia::local_video_records(uint32_t video_id) {
  std::lock_guard<std::mutex> hold(mutex_);
  return std::count_if(local_video_.begin(), local_video_.end(),
                       [&](const auto& e) { return e.first == video_id; });
}

size_t FakeConferenceMedia::remote_video_records(const std::string& account,
                                                 uint32_t video_id) {
  std::lock_guard<std::mutex> hold(mutex_);
  return std::count_if(
      remote_video_.begin(), remote_video_.end(), [&](const auto& e) {
        return e.first.first == account && e.first.second == video_id;
      });
}

// The key must be spelled as it is stored, "local" or "remote " and the account; any other
// spelling counts 0 rather than failing.
size_t FakeConferenceMedia::voice_records(bool pcm, const std::string& key) {
  std::lock_guard<std::mutex> hold(mutex_);
  size_t n = 0;
  if (pcm) {
    for (const auto& e : pcm_)
      n += e.first == key;
  } else {
    for (const auto& e : voice_)
      n += e.first == key;
  }
  return n;
}

int FakeConferenceMedia::key_frame_requests(uint32_t video_id) {
  std::lock_guard<std::mutex> hold(mutex_);
  // An id that was never asked for is inserted with 0 and returned as such, so this read also
  // writes to the map and needs the lock for that too.
  return key_frame_requests_[video_id];
}

void FakeConferenceMedia::AddCamera(vv::ExternalVideoDeviceInterface* camera) {
  std::lock_guard<std::mutex> hold(mutex_);
  cameras_.push_back(camera);
  // Wakes all waiters because the condition is shared: a single wake-up could go to a thread
  // waiting for a microphone and leave the one waiting for a camera asleep.
  changed_.notify_all();
}

// No notification here, since the waits are for arrivals only.
void FakeConferenceMedia::RemoveCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&cameras_, camera);
}

void FakeConferenceMedia::AddMicrophone(
    vv::ExternalAudioDeviceInterface* microphone) {
  std::lock_guard<std::mutex> hold(mutex_);
  microphones_.push_back(microphone);
  changed_.notify_all();
}

void FakeConferenceMedia::RemoveMicrophone(
    vv::ExternalAudioDeviceInterface* microphone) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&microphones_, microphone);
}

// Does not look for duplicates: a record added twice for one id gets each frame twice.
void FakeConferenceMedia::AddLocalVideoObserver(uint32_t video_id,
                                                VideoDataCallback* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  local_video_.push_back({video_id, record});
}

void FakeConferenceMedia::RemoveLocalVideoObserver(uint32_t video_id,
                                                   VideoDataCallback* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Id and record must both match. A record registered for videos 1 and 2 stays registered for 2
  // when it is removed for 1.
  EraseFirst(&local_video_, std::make_pair(video_id, record));
}

void FakeConferenceMedia::AddRemoteVideoObserver(const std::string& account,
                                                 uint32_t video_id,
                                                 VideoDataCallback* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  remote_video_.push_back({{account, video_id}, record});
}

void FakeConferenceMedia::RemoveRemoteVideoObserver(const std::string& account,
                                                    uint32_t video_id,
                                                    VideoDataCallback* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&remote_video_,
             std::make_pair(std::make_pair(account, video_id), record));
}

// Only counts the request. No key frame follows by itself; a test that wants one delivers it with
// DeliverLocalFrame.
void FakeConferenceMedia::RequestLocalKeyFrame(uint32_t video_id) {
  std::lock_guard<std::mutex> hold(mutex_);
  ++key_frame_requests_[video_id];
}

std::vector<uint32_t> FakeConferenceMedia::GetPreviewingLocalVideos() {
  std::lock_guard<std::mutex> hold(mutex_);
  return previewing_;
}

std::vector<std::pair<std::string, uint32_t>>
FakeConferenceMedia::GetShownRemoteVideos() {
  std::lock_guard<std::mutex> hold(mutex_);
  return shown_;
}

void FakeConferenceMedia::AddLocalVoiceObserver(VoiceEncodedCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  voice_.push_back({"local", record});
}

void FakeConferenceMedia::RemoveLocalVoiceObserver(
    VoiceEncodedCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  // The explicit std::string gives the pair the element type of voice_; a bare literal would make
  // a pair with const char*, which is another type.
  EraseFirst(&voice_, std::make_pair(std::string("local"), record));
}

void FakeConferenceMedia::AddLocalPcmObserver(VoiceAudioCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  pcm_.push_back({"local", record});
}

void FakeConferenceMedia::RemoveLocalPcmObserver(VoiceAudioCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&pcm_, std::make_pair(std::string("local"), record));
}

// Goes into the same list as the local records, with the account in the key, so one record may
// listen to several accounts through several entries.
void FakeConferenceMedia::AddRemoteVoiceObserver(
    const std::string& account,
    VoiceEncodedCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  voice_.push_back({"remote " + account, record});
}

void FakeConferenceMedia::RemoveRemoteVoiceObserver(
    const std::string& account,
    VoiceEncodedCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&voice_, std::make_pair("remote " + account, record));
}

void FakeConferenceMedia::AddRemotePcmObserver(const std::string& account,
                                               VoiceAudioCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  pcm_.push_back({"remote " + account, record});
}

// Takes out the entry of this account only; the record's entries for other accounts, and its local
// one, remain.
void FakeConferenceMedia::RemoveRemotePcmObserver(const std::string& account,
                                                  VoiceAudioCallbacks* record) {
  std::lock_guard<std::mutex> hold(mutex_);
  EraseFirst(&pcm_, std::make_pair("remote " + account, record));
}

bool FakeConferenceMedia::IsLocalSpeaking() {
  std::lock_guard<std::mutex> hold(mutex_);
  return local_speaking_;
}

std::vector<std::string> FakeConferenceMedia::GetRemoteSpeakers() {
  std::lock_guard<std::mutex> hold(mutex_);
  return speakers_;
}

// Until SetOwn is called this is a default-constructed attendee.
MediaAttendee FakeConferenceMedia::GetOwnAttendee() {
  std::lock_guard<std::mutex> hold(mutex_);
  return own_;
}

// Looks only among those given to AddAttendee. The own account set with SetOwn is not found here
// unless it was added as well, and an unknown account gives nullopt.
std::optional<MediaAttendee> FakeConferenceMedia::FindAttendee(
    const std::string& account) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = attendees_.find(account);
  if (it == attendees_.end())
    return std::nullopt;
  return MediaAttendee{it->first, it->second};
}

}  // namespace test
}  // namespace conf
