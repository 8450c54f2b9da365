// conf::VideoModuleRecordManager: the video side of the conference record.
// While a record runs, every local and remote video stream of an account
// that the record-user mode selects gets a session (kind 2) with the
// recorder, and each of its frames is written as one data object: the
// 4-byte word (frame tag << 16 | sequence), then the frame bundle, with
// the key flag. Mode 0 selects everybody, 1 the speakers (those that speak
// or applied to), 2 the listed accounts (an empty list: everybody). Remote
// videos of selected accounts are kept subscribed at layer 0 while the
// record runs.
//
// The mixed and single-point recordings need recorders this program does
// not have yet: starting them answers kRecordNotAvailable.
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
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

inline constexpr int kRecordNotAvailable = -1;
inline constexpr int32_t kVideoRecordSessionKind = 2;

enum RecordUserMode : int32_t {
  kRecordAllUsers = 0,
  kRecordAllSpeakers = 1,
  kRecordCustomSelection = 2,
};

// The conference recorder as the video side uses it. Calls return at once
// and never call back.
class VideoRecorder {
 public:
  virtual int32_t AddSession(int32_t kind,
                             int32_t sub_kind,
                             const std::string& first_name,
                             const std::string& second_name) = 0;
  virtual void RemoveSession(int32_t session_id) = 0;
  virtual void RecordData(
      int32_t session_id,
      std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
      bool key_frame) = 0;

 protected:
  virtual ~VideoRecorder() = default;
};

class VideoModuleRecordManager : public LocalFrameSink, public RemoteFrameSink {
 public:
  // The managers outlive this one; `own_account` names local streams.
  VideoModuleRecordManager(LocalVideoManager* local,
                           RemoteVideoManager* remote,
                           std::string own_account);
  VideoModuleRecordManager(const VideoModuleRecordManager&) = delete;
  VideoModuleRecordManager& operator=(const VideoModuleRecordManager&) = delete;
  ~VideoModuleRecordManager() override;

  // 0, or kRecordNotAvailable without a recorder or when the media flags
  // (bit 1) leave video out. `recorder` is kept until Stop.
  int Start(VideoRecorder* recorder,
            int32_t mode,
            const std::vector<std::string>& accounts,
            uint32_t media_flags);
  void Stop();
  void Pause();
  void Continue();
  static int StartMixingRecord();
  static int StartSinglePointRecord();

  // Business events: a speaker (mode 1 selects it from now on) and the
  // remote streams the room names.
  void OnApplySpeak(const std::string& account);
  void OnVideoShowerAdded(const ConfVideoShower& shower);
  void OnVideoShowerRemoved(const std::string& account, uint32_t device_id);

  // Frames of the managers.
  void OnLocalFrame(uint32_t device_id, const MediaStream& frame) override;
  void OnRemoteFrame(const std::string& account,
                     uint32_t device_id,
                     const MediaStream& frame) override;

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
  std::string own_account_;                       // lock_
  VideoRecorder* recorder_ = nullptr;             // lock_
  int32_t mode_ = kRecordAllUsers;                // lock_
  std::set<std::string> accounts_;                // lock_
  std::set<std::string> speakers_;                // lock_
  bool paused_ = false;                           // lock_
  std::map<StreamKey, ConfVideoShower> showers_;  // lock_
  std::map<StreamKey, int32_t> sessions_;         // lock_
  // Creating thread only.
  std::set<StreamKey> subscribed_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_RECORD_MANAGER_H_
