// The screen-share module's playback manager as the play controller may
// call it: begins, ends and resets come on the dispatch thread (the UI
// thread, where the manager lives), but a waiting manager is handed its
// data on the play thread. Data from another thread are copied and posted
// to the manager's thread, behind what was posted to it before, so the
// manager sees every call on its own thread and in the controller's order.
#ifndef MEETING_CONFERENCE_CLIENT_PLAYBACK_DISPATCHED_DESKTOP_SHARED_PLAYBACK_H_
#define MEETING_CONFERENCE_CLIENT_PLAYBACK_DISPATCHED_DESKTOP_SHARED_PLAYBACK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/weak_ptr.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

class DispatchedDesktopSharedPlayback
    : public play::IDesktopSharedTrackManager {
 public:
  // Made on the thread `manager` lives on.
  explicit DispatchedDesktopSharedPlayback(
      std::unique_ptr<play::IDesktopSharedTrackManager> manager);
  DispatchedDesktopSharedPlayback(const DispatchedDesktopSharedPlayback&) =
      delete;
  DispatchedDesktopSharedPlayback& operator=(
      const DispatchedDesktopSharedPlayback&) = delete;
  ~DispatchedDesktopSharedPlayback() override;

  // play::ITrackManager:
  bool SetPlayController(play::IPlayController* controller) override;
  void ResetPlayController() override;
  int AddTrack(play::ITrackObserver* observer) override;
  int RemoveTrack(play::ITrackObserver* observer) override;
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  void ResetSession(int32_t session_id) override;
  void Reset() override;
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // play::IDesktopSharedTrack:
  bool Attach(int32_t value, ss::DecoderObserver* viewer) override;
  void Detach(int32_t value) override;

 private:
  void DeliverData(uint32_t session_id,
                   int32_t kind,
                   int32_t sub_flag,
                   std::vector<uint8_t> data,
                   uint8_t key);

  const std::unique_ptr<play::IDesktopSharedTrackManager> manager_;
  const scoped_refptr<base::SequencedTaskRunner> runner_;
  base::WeakPtrFactory<DispatchedDesktopSharedPlayback> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PLAYBACK_DISPATCHED_DESKTOP_SHARED_PLAYBACK_H_
