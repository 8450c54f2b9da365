// ConfChangeVideoNameDialog: "Input video display name", the text shown
// with a device's video. Applied through ConfControlCenter::
// ChangeVideoShowName, or handed back in return-only mode
// (ConfVideoNameDialogBase). UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_NAME_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_NAME_DIALOG_H_

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_name_dialog_base.h"

namespace conf {

class ConfChangeVideoNameDialog : public ConfVideoNameDialogBase {
 public:
  ConfChangeVideoNameDialog(vv::DeviceIdentity device,
                            bool return_only,
                            QWidget* parent);
  ConfChangeVideoNameDialog(const ConfChangeVideoNameDialog&) = delete;
  ConfChangeVideoNameDialog& operator=(const ConfChangeVideoNameDialog&) =
      delete;
  ~ConfChangeVideoNameDialog() override;

 private:
  int ApplyName(const std::string& name) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_CHANGE_VIDEO_NAME_DIALOG_H_
