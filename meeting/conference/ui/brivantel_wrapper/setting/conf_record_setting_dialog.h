// The dialog that confirms a recording's settings before it starts: the
// recording settings page in its dialog form, "Don't prompt again" and the
// buttons "Recording" and "Cancel". "Recording" accepts only while a kind
// the room allows is chosen; the opener then starts the recording with the
// stored settings. Built for one use and run with exec().
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_DIALOG_H_

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

namespace conf {

class ConfRecordSettingDialog : public CustomDialog, public WidgetManager {
 public:
  explicit ConfRecordSettingDialog(QWidget* parent);
  ~ConfRecordSettingDialog() override;

  // Whether the stored kind is one the room's start-up options allow
  // (false without them).
  static bool IsStoredTypeAllowed();
  // Whether a recording must be confirmed here first: the settings ask for
  // it, or the stored kind is not allowed.
  static bool ShouldOpen();

  // WidgetManager: rejects.
  void CloseWidget() override;

  // "Recording": checks the kind, stores the box and accepts.
  void OnRecordClicked();

 protected:
  void SetupContent(QWidget* workspace) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_DIALOG_H_
