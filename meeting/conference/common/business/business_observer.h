// Notifications of the business module to the engine's other modules, and
// the list that delivers them (safe against changes during a walk).
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/run_state_wrapper.h"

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
  // `state` is 1 when the attendee now speaks, else 0.
  virtual void OnSpeakStateChanged(const std::string& /*account*/,
                                   int32_t /*state*/) {}
  // Whether the own attendee may speak now.
  virtual void OnRightsChanged(bool /*speech_allowed*/) {}
  virtual void OnScreenShareStopped(const std::string& /*account*/) {}
  // A video device of an attendee is no longer watched.
  virtual void OnAttendeeValueChanged(const std::string& /*account*/,
                                      uint32_t /*device_id*/) {}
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

  // The room's cluster view was replaced.
  virtual void OnClusterGroupChanged(
      const QAccessServerRunState& /*access_server_state*/) {}
  virtual void OnConfAttributeChanged(const QConfAttribute& /*old_attribute*/,
                                      const QConfAttribute& /*attribute*/,
                                      const QConfRunState& /*old_run_state*/,
                                      const QConfRunState& /*run_state*/) {}
  // An attendee's voice is (no longer) being sent.
  virtual void OnVoiceSpeakerActive(const std::string& /*account*/,
                                    const QConfVoiceSpeaker& /*speaker*/) {}
  virtual void OnVoiceSpeakerInactive(const std::string& /*account*/,
                                      const QConfVoiceSpeaker& /*speaker*/) {}
  // Another attendee's video was opened for this client, or could not be.
  virtual void OnVideoShowerAdded(const QConfVideoShower& /*shower*/) {}
  virtual void OnVideoShowerFailed(const std::string& /*account*/,
                                   uint32_t /*device*/) {}
  // Changes of an attendee's video devices.
  virtual void OnVideoShareChanged(const std::string& /*account*/,
                                   bool /*shared*/) {}
  virtual void OnRemotePreviewPermissionChanged(const std::string& /*account*/,
                                                uint32_t /*device_id*/,
                                                bool /*prohibited*/) {}
  virtual void OnVideoDeviceStateChanged(const std::string& /*account*/,
                                         uint32_t /*device_id*/,
                                         int32_t /*rotation*/,
                                         bool /*flag_a*/,
                                         bool /*flag_b*/) {}
  virtual void OnVideoDevicePreviewChanged(const std::string& /*account*/,
                                           uint32_t /*device_id*/,
                                           bool /*previewing*/) {}
  virtual void OnVideoDeviceShowNameChanged(const std::string& /*account*/,
                                            uint32_t /*device_id*/,
                                            const std::string& /*text*/) {}
  virtual void OnMainVideoChanged(const std::string& /*account*/,
                                  uint32_t /*device_id*/) {}
  virtual void OnVideoDeviceListChanged(const std::string& /*account*/) {}
  virtual void OnVideoShowerList(
      const std::string& /*text*/,
      const std::vector<QConfVideoShower>& /*showers*/) {}
  virtual void OnVideoShowerRequest(const std::string& /*text_a*/,
                                    const std::string& /*text_b*/,
                                    uint32_t /*value*/,
                                    bool /*flag*/) {}
  virtual void OnNicknameChanged(const std::string& /*account*/,
                                 const std::string& /*name*/) {}
  virtual void OnScreenShareStarted(const QConfScreenSharer& /*sharer*/) {}
  // The own desktop is (no longer) controlled by `controller`.
  virtual void OnBeingControlled(const std::string& /*controller*/,
                                 bool /*on*/) {}
  // This client (no longer) controls the desktop of `sharer`.
  virtual void OnControlling(const std::string& /*sharer*/, bool /*on*/) {}
  // A data server came online or changed, went offline, or reports a new
  // attendee count.
  virtual void OnDataServerOnline(const ConfDataServerRunState& /*server*/) {}
  virtual void OnDataServerOffline(const ConfDataServerRunState& /*server*/) {}
  virtual void OnDateServerAttendeeChanged(uint32_t /*server_id*/,
                                           int32_t /*server_kind*/,
                                           int32_t /*attendee_count*/) {}
  // The own attendee holds (true) or lost the layout sync right.
  virtual void OnSyncRightChanged(bool /*holds*/) {}

 protected:
  virtual ~BusinessObserver() = default;
};

// Lives on the handler's thread. An observer added during a walk is reached
// by it; one removed during a walk is skipped and compacted away when the
// outermost walk ends (the kit's list does the bookkeeping). Adding an
// observer twice, or a null one, is ignored.
class BusinessObserverList {
 public:
  void Add(BusinessObserver* observer);
  void Remove(BusinessObserver* observer);
  void Notify(const std::function<void(BusinessObserver*)>& call);
  size_t size() const;

 private:
  base::ObserverList<BusinessObserver> observers_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
