// The participant settings menu, opened by the more icon of a participant
// row: everything the own user may do to that participant (the target) in
// one panel. By the own role and rights and the target's: the target's
// cameras with one check box per main frame, the speaking, keynote,
// data-operation, screen-share and temporary-administrator authorities,
// "Kickout", the remote setting and monitor buttons, and loudspeaker and
// microphone mute. On the own row it applies for speech and the keynote
// role and mutes the own devices.
//
// A menu despite its name: a click outside closes it and it deletes
// itself when closed. While open its boxes follow the target's flags;
// every change of a box (clicked or followed) passes through the
// matching control-center operation, which sends nothing when the target
// is in that state already. It closes when the target leaves or its video
// devices or video sharing change. A business and video observer for its
// lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MORE_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MORE_SETTING_DIALOG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "widgets/custom_menu.h"

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QPoint;
class QWidget;

namespace conf {

class ConfParticipantsMoreSettingDialog : public CustomMenu,
                                          public ConfBusinessWrapper::Observer,
                                          public ConfVideoWrapper::Observer {
 public:
  enum ActionId {
    kKickoutAction = 0,
    kRemoteSettingAction = 1,
    kRemoteMonitorAction = 2,
  };
  enum AuthorityId {
    kVideoDeviceBox = 0,
    kSpeakBox = 1,
    kKeynoteBox = 2,
    kDataOperationBox = 3,
    kScreenShareBox = 4,
    kTempAdministratorBox = 5,
    kLoudspeakerMuteBox = 7,
    kMicrophoneMuteBox = 8,
  };
  static constexpr int kMinimumWidth = 310;
  static constexpr int kMaximumHeight = 600;
  static constexpr int kToastMs = 3000;
  static constexpr int kPromptMs = 5000;

  // Runs a new menu of `account` with its top left at the screen point
  // `global` (moved onto the screen where it has no room) and returns when
  // it closes; the menu deletes itself. Nothing opens when the own rights
  // give the menu no entries.
  static void PopupFor(const std::string& account, const QPoint& global);

  explicit ConfParticipantsMoreSettingDialog(const std::string& account);
  ConfParticipantsMoreSettingDialog(const ConfParticipantsMoreSettingDialog&) =
      delete;
  ConfParticipantsMoreSettingDialog& operator=(
      const ConfParticipantsMoreSettingDialog&) = delete;
  ~ConfParticipantsMoreSettingDialog() override;

  const std::string& account() const { return account_; }
  // The texts of the entries' labels, top to bottom ("Video device" and
  // the device rows' names included); empty for a menu without entries.
  std::vector<QString> EntryTexts() const;
  QAbstractButton* authority_box(int id) const;
  QAbstractButton* action_button(int id) const;
  // The video box of (device, frame), or null.
  QAbstractButton* video_box(uint32_t device, int frame_index) const;
  QWidget* device_panel() const { return device_panel_; }

  void OnActionClicked(int id);
  void OnAuthorityToggled(int id, bool checked);
  void OnVideoCheckClicked(QAbstractButton* box);
  void OnOpenVideoDevice(std::string account,
                         vv::DeviceIdentity device,
                         int frame_index);
  void OnCloseVideoDevice(std::string account,
                          vv::DeviceIdentity device,
                          int frame_index);

  // ConfBusinessWrapper::Observer.
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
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
  void OnSetTempAdministratorResult(int32_t result,
                                    const std::string& account,
                                    uint32_t old_flags,
                                    uint32_t new_flags,
                                    bool grant) override;
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnVideoDevicesChanged(const std::string& account,
                             const std::vector<QVideoDeviceState>& old_devices,
                             const std::vector<QVideoDeviceState>& new_devices,
                             uint32_t old_main,
                             uint32_t new_main) override;
  void OnMuteAccountResult(int32_t result,
                           const std::string& target,
                           bool microphone,
                           bool mute) override;
  void OnMutedByAdministrator(const std::string& operator_account,
                              const std::string& own_account,
                              bool microphone,
                              bool mute) override;
  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

 private:
  void InitUI();
  bool IsSelf() const;
  void SetBox(int id, bool checked);
  // Adds a label and its control in the next row of `grid`.
  void AddEntry(const QString& label, QAbstractButton* control);
  void AddSeparator();
  QAbstractButton* AddBox(int id, const QString& label, bool checked);
  void AddAction(int id, const QString& label, bool available);
  void BuildDevicePanel(const class QConfAttendee& target, bool video_right);

  const std::string account_;
  QButtonGroup* actions_ = nullptr;
  QButtonGroup* authorities_ = nullptr;
  QButtonGroup* videos_ = nullptr;
  QWidget* content_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QWidget* device_panel_ = nullptr;
  int next_row_ = 0;
  bool closing_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_MORE_SETTING_DIALOG_H_
