// The participants window's main tree. Besides the rows of every attendee
// it keeps their videos in the primary frame in step with the user's
// preview settings and the room's preview rule: it opens the own user's
// and the speakers' videos, closes those of attendees who stop speaking,
// follows main-camera switches, closes the videos of devices and
// attendees that go away, keeps the round tour's queue in step with the
// attendee list while a tour runs, and stops the own tour when the room's
// preview rule changes under a restricted user.
//
// Videos are opened with origin 2 (automatic); the automatic closing
// leaves those opened by hand (0) or by the host's synchronisation (4).
// Every operation acts in the data center's current frame, the primary
// one. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_base_tree.h"

namespace conf {

class ConfParticipantsTree : public ConfParticipantsBaseTree {
 public:
  explicit ConfParticipantsTree(QWidget* parent);
  ~ConfParticipantsTree() override;

  // An attendee left: its popped-out and shown videos close, its row goes,
  // the remote-control peer is forgotten when it was this account, and it
  // leaves the round tour.
  void RemoveAttendee(const std::string& account);
  // Every row's video icon and automatic video, in account order.
  void RefreshAllVideo();
  // The preview settings applied to one attendee.
  void ApplyVideoPreview(const std::string& account);
  // `account`'s main camera changed from `old_device` to `new_device`;
  // `from_own_signal` for the own user's explicit switch.
  void SwitchMainVideo(const std::string& account,
                       uint32_t old_device,
                       uint32_t new_device,
                       bool from_own_signal);
  // Stops the own round tour when the room's preview mode is no longer
  // the one it started with and the own user is restricted.
  void CheckRoundTourOnRoomChange();
  // Round tour queue upkeep; each does nothing while no tour runs unless
  // said otherwise.
  void UpdateRoundTourQueue(const std::string& account, bool add);
  void UpdateRoundTourDevice(const std::string& account,
                             uint32_t device,
                             bool add);
  void AddRoundTourDevices(const QConfAttendee& attendee, int type);
  // The control center's entry signal (named apart from the business
  // observer's entry result): every known attendee's row, the speakers'
  // and then the own automatic video.
  void OnConferenceEntered(bool is_first_enter);

  // ConfBusinessWrapper::Observer.
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnAuthorizeKeynoteSpeakerResult(int32_t result,
                                       const std::string& account,
                                       uint32_t old_flags,
                                       uint32_t new_flags,
                                       bool grant) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnApplyTempAdministratorResult(int32_t result,
                                      const std::string& own_account) override;
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;
  void OnMainVideoDeviceChanged(const std::string& account,
                                uint32_t old_device,
                                uint32_t new_device) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;

  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

 private:
  void OnOwnShareVideo(bool share);
  void OnOwnSwitchMainVideo(vv::DeviceIdentity old_device,
                            vv::DeviceIdentity new_device);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_H_
