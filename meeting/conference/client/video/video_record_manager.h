// conf::VideoModuleRecordManager: the video side of the conference record.
// While a record runs, every local and remote video stream of an account
// that the record-user mode selects gets a session (kind 2) with the
// recorder, and each of its frames is written as one data object: the
// 4-byte word (frame tag << 16 | sequence), then the frame bundle, with
// the key flag; frames of the smaller layers are left out. Mode 0 selects
// everybody, 1 the speakers (those that speak
// or applied to), 2 the listed accounts (an empty list: everybody). Remote
// videos of selected accounts are kept subscribed at layer 0 while the
// record runs.
//
// The mixed recording needs a recorder this program does not have yet:
// starting it answers kRecordNotAvailable. Single-point recording has a
// manager of its own (video_singlepoint_record_manager.h).
//
// Threads: Start, Stop, Pause, Continue and the business events on the
// creating thread; frames on the local video manager's thread and the
// video service thread, called with those managers' locks held. Its own
// lock is the innermost: it never calls the managers while holding it.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_MANAGER_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

inline constexpr int kRecordNotAvailable = -1;

class ConfSharedDataInterface;

class VideoModuleRecordManager : public LocalFrameSink, public RemoteFrameSink {
 public:
  // The managers and `shared_data` (the attendees' speaking flags; may be
  // null) outlive this one; `own_account` names local streams.
  VideoModuleRecordManager(LocalVideoManager* local,
                           RemoteVideoManager* remote,
                           const ConfSharedDataInterface* shared_data,
                           std::string own_account);
  VideoModuleRecordManager(const VideoModuleRecordManager&) = delete;
  VideoModuleRecordManager& operator=(const VideoModuleRecordManager&) = delete;
  ~VideoModuleRecordManager() override;

  // 0, or kRecordNotAvailable without a recorder or when the media flags
  // (bit 1) leave video out. `recorder` is held until Stop.
  int Start(scoped_refptr<rec::IRecorder> recorder,
            int32_t mode,
            const std::vector<std::string>& accounts,
            uint32_t media_flags);
  void Stop();
  void Pause();
  void Continue();

  // Business events: an attendee's speaking flag changed (mode 1 follows
  // it) and the remote streams the room names.
  void OnSpeakingChanged();
  void OnVideoShowerAdded(const ConfVideoShower& shower);
  void OnVideoShowerRemoved(const std::string& account, uint32_t device_id);

  // Frames of the managers; only the full-size layer's are written, so a
  // stream's session never mixes layers.
  void OnLocalFrame(uint32_t device_id, const MediaStream& frame) override;
  void OnRemoteFrame(const std::string& account,
                     uint32_t device_id,
                     const MediaStream& frame) override;
  // While a record runs, is not paused and selects the own account, every
  // own camera is recorded, sent or not.
  bool WantsLocalFrames(uint32_t device_id) override;

  bool running() const;
  void set_own_account(const std::string& account);

 private:
  using StreamKey = std::pair<std::string, uint32_t>;

  bool SelectedLocked(const std::string& account) const;
  void RecordLocked(const std::string& account,
                    uint32_t device_id,
                    const MediaStream& frame);
  // Remote streams that should be recorded now and are not, and those
  // recorded that should not be.
  void ApplyRemoteSelection();

  LocalVideoManager* const local_;
  RemoteVideoManager* const remote_;
  mutable base::Lock lock_;
  std::string own_account_;  // lock_
  const ConfSharedDataInterface* const shared_data_;
  scoped_refptr<rec::IRecorder> recorder_;        // lock_
  RecordUserFilter filter_;                       // lock_
  bool paused_ = false;                           // lock_
  std::map<StreamKey, ConfVideoShower> showers_;  // lock_
  std::map<StreamKey, int32_t> sessions_;         // lock_
  // Creating thread only.
  std::set<StreamKey> subscribed_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_MANAGER_H_
