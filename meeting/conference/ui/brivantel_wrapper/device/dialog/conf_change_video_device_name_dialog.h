// ConfChangeVideoDeviceNameDialog: "Input device name", the name under
// which the conference shows one of the user's video devices. Applied
// through ConfControlCenter::ChangeVideoDeviceName, or handed back in
// return-only mode (ConfVideoNameDialogBase). UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_DEVICE_NAME_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_DEVICE_NAME_DIALOG_H_

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_name_dialog_base.h"

namespace conf {

class ConfChangeVideoDeviceNameDialog : public ConfVideoNameDialogBase {
 public:
  ConfChangeVideoDeviceNameDialog(vv::DeviceIdentity device,
                                  bool return_only,
                                  QWidget* parent);
  ConfChangeVideoDeviceNameDialog(const ConfChangeVideoDeviceNameDialog&) =
      delete;
  ConfChangeVideoDeviceNameDialog& operator=(
      const ConfChangeVideoDeviceNameDialog&) = delete;
  ~ConfChangeVideoDeviceNameDialog() override;

 private:
  int ApplyName(const std::string& name) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_DEVICE_NAME_DIALOG_H_
