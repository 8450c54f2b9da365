// ConfMoreVideoSettingDialog: "More video setting", the settings of one
// video as one main frame's video area shows it, bound for its whole life
// to the key (frame index, account, device identity). Its tab row switches
// between the video page (window actions, rotation and mirror, video text,
// fill mode, remote preview, device switch, snapshots), the operation
// page (speaking rights, administrator, kick out, muting) and, for a camera
// with control, the "Ptz control" page (presets, direction pad, zoom,
// speeds). Every action
// takes effect at once; there is no OK button.
//
// At most one dialog exists per key: every open dialog is in one
// process-wide list, in the order they were added, which the video area
// uses to reuse a key's dialog and the main frames to close the dialogs of
// a frame or all of them. A dialog deletes itself when it closes and
// leaves the list in its destructor.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_VIDEO_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_VIDEO_SETTING_DIALOG_H_

#include <cstdint>
#include <string>

#include "base/sequence_checker.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;

namespace conf {

class ConfMoreVideoSettingDialog : public CustomDialog {
 public:
  enum PageId { kVideoPage = 0, kOperationPage = 1, kPtzPage = 2 };

  ConfMoreVideoSettingDialog(int frame_index,
                             const std::string& account,
                             vv::DeviceIdentity device,
                             vv::VideoRotation rotation,
                             vv::MirrorState mirror,
                             QWidget* parent);
  ConfMoreVideoSettingDialog(const ConfMoreVideoSettingDialog&) = delete;
  ConfMoreVideoSettingDialog& operator=(const ConfMoreVideoSettingDialog&) =
      delete;
  ~ConfMoreVideoSettingDialog() override;

  // The first listed dialog of the key; null when there is none. The
  // account is compared byte for byte.
  static ConfMoreVideoSettingDialog* Find(int frame_index,
                                          const std::string& account,
                                          vv::DeviceIdentity device);
  static void AddToList(ConfMoreVideoSettingDialog* dialog);
  // Closes the dialogs of the frame, in list order, and takes them off the
  // list at once; the others stay.
  static void CloseFrameDialogs(int frame_index);
  // Closes every listed dialog once; each leaves the list when it goes.
  static void CloseAllDialogs();
  static int Count();

  int GetFrameIndex() const { return frame_index_; }
  const std::string& GetAccount() const { return account_; }
  vv::DeviceIdentity GetDeviceId() const { return device_; }

  // The video's state as the pages change it.
  int rotation() const { return rotation_; }
  void set_rotation(int rotation) { rotation_ = rotation; }
  bool mirror_x() const { return mirror_x_; }
  bool mirror_y() const { return mirror_y_; }
  void set_mirror_x(bool on) { mirror_x_ = on; }
  void set_mirror_y(bool on) { mirror_y_ = on; }
  // X in the low byte, Y in the high byte.
  vv::MirrorState mirror_state() const;

  void OnPageButtonClicked(int id);
  // The "Ptz control" tab: the device has camera control in the room and
  // the video is the own one or the user is privileged.
  bool HasPtzTab() const;

 private:
  void SetupContent(QWidget* workspace) override;

  QButtonGroup* page_group_ = nullptr;
  const int frame_index_;
  const std::string account_;
  const vv::DeviceIdentity device_;
  int rotation_ = 0;
  bool mirror_x_ = false;
  bool mirror_y_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Privileged: a role other than 0, 1 and 6, or the keynote speaker flag
// (bit 20).
bool IsPrivilegedAttendee(uint32_t role, uint32_t flags);

// The pages' separator row: a plain "h_split_bar" whose look the style
// sheets give.
QWidget* MakeSplitBar(QWidget* parent);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_VIDEO_SETTING_DIALOG_H_
