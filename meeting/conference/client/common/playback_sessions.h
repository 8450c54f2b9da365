// conf::PlaybackSessions<Device>: what every track manager of a client
// module keeps while a recorded conference plays: the playback engine's
// controller, the accounts to play and one device per played session,
// registered with the module when the session begins and withdrawn when it
// ends, at Reset and, at the latest, when the sessions go, so a module
// never keeps a device that died. Without a controller every session
// operation does nothing.
//
// Threads: Begin, End, Reset and the destructor on the module's thread
// (they register and withdraw devices); the controller, the filter and
// Feed on any thread. One lock guards everything; the module's calls and
// the feeding run under it.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_PLAYBACK_SESSIONS_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_PLAYBACK_SESSIONS_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

template <typename Device>
class PlaybackSessions {
 public:
  // `add` registers a device with the module (false when it is refused),
  // `remove` withdraws it; both outlive the sessions.
  PlaybackSessions(std::function<bool(Device*)> add,
                   std::function<void(Device*)> remove)
      : add_(std::move(add)), remove_(std::move(remove)) {}
  PlaybackSessions(const PlaybackSessions&) = delete;
  PlaybackSessions& operator=(const PlaybackSessions&) = delete;
  ~PlaybackSessions() {
    base::AutoLock lock(lock_);
    WithdrawAllLocked();
  }

  void SetController(play::IPlayController* controller) {
    base::AutoLock lock(lock_);
    controller_ = controller;
  }
  // Devices stay.
  void ResetController() {
    base::AutoLock lock(lock_);
    controller_ = nullptr;
  }
  // Empty: every account. Checked only when a session begins.
  void SetFilter(const std::vector<std::string>& accounts) {
    base::AutoLock lock(lock_);
    accounts_ = accounts;
  }

  // Asks for the session's data (`data_kind`), then gives the session a
  // device of `make` when the filter admits `account` and it has none: 0
  // when it got one, -1 when not.
  int32_t Begin(int32_t session_id,
                int32_t data_kind,
                const std::string& account,
                const std::function<std::unique_ptr<Device>()>& make) {
    base::AutoLock lock(lock_);
    if (!controller_)
      return -1;
    controller_->NeedMoreData(session_id, data_kind, 0);
    if (!accounts_.empty() && std::find(accounts_.begin(), accounts_.end(),
                                        account) == accounts_.end()) {
      return -1;
    }
    if (sessions_.count(session_id))
      return -1;
    std::unique_ptr<Device> device = make();
    if (!device || !add_(device.get()))
      return -1;
    sessions_[session_id] = std::move(device);
    return 0;
  }

  void End(int32_t session_id) {
    base::AutoLock lock(lock_);
    if (!controller_)
      return;
    auto it = sessions_.find(session_id);
    if (it == sessions_.end())
      return;
    remove_(it->second.get());
    sessions_.erase(it);
  }

  void Reset() {
    base::AutoLock lock(lock_);
    if (controller_)
      WithdrawAllLocked();
  }

  // Asks for the session's next data (`data_kind`), then runs `feed` with
  // its device, when it has one.
  void Feed(int32_t session_id,
            int32_t data_kind,
            const std::function<void(Device*)>& feed) {
    base::AutoLock lock(lock_);
    if (!controller_)
      return;
    controller_->NeedMoreData(session_id, data_kind, 0);
    auto it = sessions_.find(session_id);
    if (it != sessions_.end())
      feed(it->second.get());
  }

  // Null without one.
  Device* DeviceOf(int32_t session_id) {
    base::AutoLock lock(lock_);
    auto it = sessions_.find(session_id);
    return it == sessions_.end() ? nullptr : it->second.get();
  }

 private:
  void WithdrawAllLocked() {
    for (auto& [id, device] : sessions_)
      remove_(device.get());
    sessions_.clear();
  }

  const std::function<bool(Device*)> add_;
  const std::function<void(Device*)> remove_;
  base::Lock lock_;
  play::IPlayController* controller_ = nullptr;          // lock_
  std::vector<std::string> accounts_;                    // lock_
  std::map<int32_t, std::unique_ptr<Device>> sessions_;  // lock_
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_PLAYBACK_SESSIONS_H_
