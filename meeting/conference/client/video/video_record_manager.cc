/*
 * Writes the encoded frames of local and remote video streams to a recorder, one recorder session
 * per account and device. Start, Stop and the business events change the state under lock_,
 * release it, and then let ApplyRemoteSelection bring the remote subscriptions in line. Frames
 * come in separately through the sink callbacks and end in RecordLocked, which checks the pause
 * flag, the layer and the account filter frame by frame.
 */
#include "meeting/conference/client/video/video_record_manager.h"

#include "base/logging.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

namespace {

// Value 2: media flags 2 or 3 include video, 1 or 4 do not.
constexpr uint32_t kVideoMediaFlag = 1u << 1;

std::string DeviceText(uint32_t device_id) {
  return std::to_string(device_id);
}

}  // namespace

VideoModuleRecordManager::VideoModuleRecordManager(
    LocalVideoManager* local,
    RemoteVideoManager* remote,
    const ConfSharedDataInterface* shared_data,
    std::string own_account)
    : local_(local),
      remote_(remote),
      own_account_(std::move(own_account)),
      shared_data_(shared_data) {
  // Registration comes last because frames may arrive from here on and need the members
  // initialized.
  local_->AddFrameSink(this);
  remote_->AddFrameSink(this);
}

VideoModuleRecordManager::~VideoModuleRecordManager() {
  // Stop still calls into remote_ to drop the recording subscriptions, so it runs before the sinks
  // are taken out.
  Stop();
  local_->RemoveFrameSink(this);
  remote_->RemoveFrameSink(this);
}

int VideoModuleRecordManager::Start(scoped_refptr<rec::IRecorder> recorder,
                                    int32_t mode,
                                    const std::vector<std::string>& accounts,
                                    uint32_t media_flags) {
  // Tested before Stop, so a refused Start leaves a record that is already running untouched.
  if (!recorder || !(media_flags & kVideoMediaFlag)) {
    LOG(INFO) << "video_record: no video recorder; recording not available";
    return kRecordNotAvailable;
  }
  // Session ids belong to the recorder that issued them; ending the old record first keeps them
  // from reaching the new one.
  Stop();
  {
    base::AutoLock lock(lock_);
    recorder_ = std::move(recorder);
    filter_.Set(mode, accounts);
    // Stop leaves the pause flag as it was, so a pause from the previous record has to be cleared
    // here.
    paused_ = false;
  }
  ApplyRemoteSelection();
  return 0;
}

void VideoModuleRecordManager::Stop() {
  {
    base::AutoLock lock(lock_);
    if (recorder_) {
      for (const auto& session : sessions_)
        recorder_->RemoveSession(session.second);
    }
    sessions_.clear();
    recorder_ = nullptr;
    filter_.Set(kRecordAllUsers, {});
  }
  // With recorder_ null no account counts as selected, so this unsubscribes every stream still in
  // subscribed_. showers_ is kept, which lets a later Start pick up streams named before it.
  ApplyRemoteSelection();
}

void VideoModuleRecordManager::Pause() {
  // Sessions and remote subscriptions stay open during a pause; only frames are dropped, and
  // WantsLocalFrames turns false.
  base::AutoLock lock(lock_);
  paused_ = true;
}

void VideoModuleRecordManager::Continue() {
  base::AutoLock lock(lock_);
  paused_ = false;
}

void VideoModuleRecordManager::OnSpeakingChanged() {
  ApplyRemoteSelection();
}

void VideoModuleRecordManager::OnVideoShowerAdded(
    const ConfVideoShower& shower) {
  {
    base::AutoLock lock(lock_);
    showers_[{shower.account(), shower.device()}] = shower;
  }
  ApplyRemoteSelection();
}

void VideoModuleRecordManager::OnVideoShowerRemoved(const std::string& account,
                                                    uint32_t device_id) {
  {
    base::AutoLock lock(lock_);
    showers_.erase({account, device_id});
    // The session ends with its stream; if the stream returns, its next accepted frame opens a new
    // one.
    auto session = sessions_.find({account, device_id});
    if (session != sessions_.end()) {
      if (recorder_)
        recorder_->RemoveSession(session->second);
      sessions_.erase(session);
    }
  }
  ApplyRemoteSelection();
}

void VideoModuleRecordManager::OnLocalFrame(uint32_t device_id,
                                            const MediaStream& frame) {
  base::AutoLock lock(lock_);
  RecordLocked(own_account_, device_id, frame);
}

void VideoModuleRecordManager::OnRemoteFrame(const std::string& account,
                                             uint32_t device_id,
                                             const MediaStream& frame) {
  base::AutoLock lock(lock_);
  RecordLocked(account, device_id, frame);
}

bool VideoModuleRecordManager::WantsLocalFrames(uint32_t /*device_id*/) {
  base::AutoLock lock(lock_);
  return !paused_ && SelectedLocked(own_account_);
}

bool VideoModuleRecordManager::running() const {
  base::AutoLock lock(lock_);
  return recorder_ != nullptr;
}

void VideoModuleRecordManager::set_own_account(const std::string& account) {
  base::AutoLock lock(lock_);
  own_account_ = account;
}

bool VideoModuleRecordManager::SelectedLocked(
    const std::string& account) const {
  // False without a recorder, which is why RecordLocked may use recorder_ unchecked once this
  // returns true. Callers hold lock_.
  return recorder_ && filter_.ShouldRecord(shared_data_, account);
}

void VideoModuleRecordManager::RecordLocked(const std::string& account,
                                            uint32_t device_id,
                                            const MediaStream& frame) {
  if (paused_ || !frame.payload || frame.layer != 0 ||
      !SelectedLocked(account)) {
    return;
  }
  const StreamKey key{account, device_id};
  auto session = sessions_.find(key);
  // Opened on the first frame that passes the checks, so a selected stream that delivers nothing
  // gets no session.
  if (session == sessions_.end()) {
    int32_t session_id = -1;
    recorder_->AddSession(rec::kVideo, 0, account, DeviceText(device_id),
                          &session_id);
    session = sessions_.emplace(key, session_id).first;
  }
  uint8_t word[4];
  // Tag 3 with sequence 5 gives 0x00030005. The cast keeps the tag's low 16 bits: 0x10002 is
  // written as 2.
  WriteRecordWord(
      VideoRecordWord(static_cast<uint16_t>(frame.frame_tag), frame.sequence),
      word);
  std::vector<scoped_refptr<base::RefCountedMemory>> buffers;
  buffers.push_back(base::MakeRefCounted<base::RefCountedBytes>(word, 4));
  buffers.push_back(frame.payload);
  recorder_->RecordData(session->second, std::move(buffers), frame.key_frame);
}

// Builds the wanted set under lock_, then compares it with subscribed_ after releasing the lock.
// With A/1 and B/1 subscribed and B/1 and C/2 wanted, A/1 is switched off, B/1 is left alone and
// C/2 is switched on and started.
void VideoModuleRecordManager::ApplyRemoteSelection() {
  std::set<StreamKey> wanted;
  std::vector<ConfVideoShower> showers;
  {
    base::AutoLock lock(lock_);
    for (const auto& entry : showers_) {
      // Own streams are skipped because their frames come through OnLocalFrame and need no
      // subscription.
      if (entry.first.first != own_account_ &&
          SelectedLocked(entry.first.first)) {
        wanted.insert(entry.first);
        showers.push_back(entry.second);
      }
    }
  }
  for (auto it = subscribed_.begin(); it != subscribed_.end();) {
    if (!wanted.count(*it)) {
      remote_->SetModuleRecording(it->first, it->second, false);
      it = subscribed_.erase(it);
    } else {
      ++it;
    }
  }
  for (const ConfVideoShower& shower : showers) {
    const StreamKey key{shower.account(), shower.device()};
    if (subscribed_.insert(key).second) {
      remote_->SetModuleRecording(key.first, key.second, true);
      remote_->StartRemoteShowVideo(shower);
    }
  }
}

}  // namespace conf
