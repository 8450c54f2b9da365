// Notifications of the business module to the engine's other modules, and
// the list that delivers them (safe against changes during a walk).
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// What the data modules need to start their work in a room, built fresh
// for each call and lent for its duration; the records share the store's
// messages until one side changes them.
struct StartworkInfo {
  StartworkInfo();
  StartworkInfo(const StartworkInfo&);
  ~StartworkInfo();

  // The data-server selection mode: the start-up options' mode when it is
  // 1 or 2 at the start of work, else (and after a re-entry) 0.
  int32_t data_server_select_type = 0;
  std::string password_digest;
  QConfAttendee own;
  QConfAttribute attribute;
  QAccessServerRunState access_server_state;
};

class BusinessObserver {
 public:
  virtual void OnTimer(int32_t /*tick_count*/) {}
  // The first entry of the room was accepted.
  virtual void OnStartwork(const StartworkInfo& /*info*/) {}
  // The room is left.
  virtual void OnStopwork() {}
  // Every accepted entry, after the attendee lists were reconciled.
  virtual void OnConferenceEntered() {}
  virtual void OnConnectionLost() {}
  // An entry accepted again after a lost connection.
  virtual void OnStartOptionsChanged(const StartworkInfo& /*info*/) {}
  virtual void OnAttendeeEntered(const std::string& /*account*/) {}
  virtual void OnAttendeeLeft(const std::string& /*account*/) {}
  virtual void OnVoiceSpeakers(
      const std::vector<QConfVoiceSpeaker>& /*speakers*/) {}
  virtual void OnVideoShowers(
      const std::vector<QConfVideoShower>& /*showers*/) {}
  virtual void OnScreenSharer(const QConfScreenSharer& /*sharer*/) {}
  // `state` is the attendee's new flag word.
  virtual void OnSpeakStateChanged(const std::string& /*account*/,
                                   int32_t /*state*/) {}
  // Whether the own attendee may speak now.
  virtual void OnRightsChanged(bool /*speech_allowed*/) {}
  virtual void OnScreenShareStopped(const std::string& /*account*/) {}
  // A video device of an attendee is no longer watched.
  virtual void OnAttendeeValueChanged(const std::string& /*account*/,
                                      uint32_t /*device_id*/) {}
  // The own video devices as the own requests change them.
  virtual void OnVideoShareChanged(const std::string& /*account*/,
                                   bool /*shared*/) {}
  virtual void OnRemotePreviewPermissionChanged(const std::string& /*account*/,
                                                uint32_t /*device_id*/,
                                                bool /*prohibited*/) {}
  virtual void OnVideoDeviceStateChanged(const std::string& /*account*/,
                                         uint32_t /*device_id*/,
                                         int32_t /*rotation*/,
                                         bool /*first*/,
                                         bool /*second*/) {}
  virtual void OnVideoDevicePreviewChanged(const std::string& /*account*/,
                                           uint32_t /*device_id*/,
                                           bool /*previewing*/) {}
  virtual void OnVideoDeviceShowNameChanged(const std::string& /*account*/,
                                            uint32_t /*device_id*/,
                                            const std::string& /*text*/) {}
  virtual void OnMainVideoChanged(const std::string& /*account*/,
                                  uint32_t /*device_id*/) {}
  virtual void OnNicknameChanged(const std::string& /*account*/,
                                 const std::string& /*name*/) {}
  // The own desktop is (no longer) controlled by `controller`.
  virtual void OnBeingControlled(const std::string& /*controller*/,
                                 bool /*on*/) {}
  // The own user (no longer) controls the desktop of `sharer`.
  virtual void OnControlling(const std::string& /*sharer*/, bool /*on*/) {}
  // An attendee's media play paused (false) or went on (true).
  virtual void OnMediaPlayStateChanged(const std::string& /*account*/,
                                       bool /*state*/) {}
  // Somebody applied to download a file the own user shares.
  virtual void OnFileDownloadApplied(const FileStore& /*file*/) {}
  // The room's server recording started (1) or stopped (0); `result` is the
  // server's code for the own request, 0 for another attendee's change.
  virtual void OnServerRecordStateChanged(int32_t /*result*/,
                                          const std::string& /*previous*/,
                                          const std::string& /*account*/,
                                          int32_t /*started*/) {}

 protected:
  virtual ~BusinessObserver() = default;
};

// Lives on the handler's thread. An observer added during a walk is reached
// by it; one removed during a walk is cleared and compacted away when the
// outermost walk ends.
class BusinessObserverList {
 public:
  void Add(BusinessObserver* observer);
  void Remove(BusinessObserver* observer);
  void Notify(const std::function<void(BusinessObserver*)>& call);
  size_t size() const;

 private:
  std::vector<BusinessObserver*> observers_;
  int depth_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
