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
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_DIALOG_H_

#include <cstdint>
#include <string>

#include "base/sequence_checker.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_target.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;

namespace conf {

class ConfMoreVideoSettingDialog : public CustomDialog,
                                   public ConfMoreVideoSettingTarget {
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

  // ConfMoreVideoSettingTarget:
  void CloseDialog() override;

  void OnPageButtonClicked(int id);
  // The "Ptz control" tab: the device has camera control in the room and
  // the video is the own one or the user is privileged.
  bool HasPtzTab() const;

 private:
  void SetupContent(QWidget* workspace) override;

  QButtonGroup* page_group_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Makes CloseAllDialogs the window registry's closing of the dialogs when
// the conference ends (ConfControlCenter's exit), or takes it away
// (conf_device_factory.cc).
void InstallMoreVideoSettingCloser(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_DIALOG_H_
