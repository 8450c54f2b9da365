// The small modal window between the start-up parameters and the main
// window: it may check for an upgrade first, asks for what the parameters
// lack (the room password, a nickname), sends the room entry request and
// waits for the servers. It ends accepted when the room was entered or the
// room sent the user to its waiting room (enter_waiting_room()), rejected
// in every other case, each failure after one modal error box.
//
// The conference start runs it with exec(); its work starts from the
// dialog's own event loop. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOGIN_PROGRESS_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOGIN_PROGRESS_DIALOG_H_

#include <cstdint>
#include <string>
#include <vector>

#include <QPointer>

#include "meeting/conference/ui/brivantel_wrapper/conf_check_upgrade_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_entry_dialog.h"

class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;

namespace conf {

class ConfLoginProgressDialog : public ConfEntryDialog {
  Q_OBJECT

 public:
  // `upgrade_check` is handed to the check-upgrade dialog when the
  // parameters name an upgrade server.
  explicit ConfLoginProgressDialog(
      ConfCheckUpgradeDialog::Options upgrade_check = {});
  ~ConfLoginProgressDialog() override;

  bool enter_waiting_room() const { return enter_waiting_room_; }

  // Shows the waiting animation and locks the inputs, or the reverse.
  void SetWaiting(bool waiting);
  // Asks for what is missing, or starts the login at once.
  void ShowLoginForm();

  // ConfBusinessWrapper::Observer.
  void OnEnterConference(int32_t result) override;

 signals:
  void sig_Upgrade();
  void sig_Login();

 public slots:
  void slot_Upgrade();
  void slot_Login();
  void slot_Cancel();
  void slot_CheckUpgrade(bool start_upgrade, bool need_upgrade);

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void ShowEntryError(int32_t code);

  const ConfCheckUpgradeDialog::Options upgrade_check_;
  bool enter_waiting_room_ = false;
  QLabel* wait_label_ = nullptr;
  QMovie* wait_movie_ = nullptr;
  QLineEdit* nickname_edit_ = nullptr;
  QLineEdit* password_edit_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPointer<ConfCheckUpgradeDialog> check_dialog_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOGIN_PROGRESS_DIALOG_H_
