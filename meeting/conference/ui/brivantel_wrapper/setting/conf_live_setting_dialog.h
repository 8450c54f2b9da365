// The dialog that confirms a live broadcast's settings before it starts:
// the live settings page in its dialog form, "Don't prompt again" and the
// buttons "Live" and "Cancel". "Live" accepts only while a kind the room
// allows is chosen and its address is set; the opener then starts the
// broadcast with the stored settings. Built for one use and run with
// exec().
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_DIALOG_H_

#include <QString>

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

namespace conf {

class ConfLiveSettingDialog : public CustomDialog, public WidgetManager {
 public:
  explicit ConfLiveSettingDialog(QWidget* parent);
  ~ConfLiveSettingDialog() override;

  // Why the stored choice cannot start a broadcast ("Live address cannot
  // be empty." or "At least one live type needs to be selected."), empty
  // when it can.
  static QString StoredChoiceProblem();
  // Whether a broadcast must be confirmed here first: the settings ask for
  // it, or the stored choice is not complete.
  static bool ShouldOpen();

  // WidgetManager: rejects.
  void CloseWidget() override;

  // "Live": checks the choice, stores the box and accepts.
  void OnLiveClicked();

 protected:
  void SetupContent(QWidget* workspace) override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_DIALOG_H_
