// The dialog in which the user picks whose video goes into a mixed
// recording or a mixed live stream: the participants the participant tree
// shows, the own one included, each with a check box. "OK" accepts once a
// shown list has a checked row; the opener then reads the chosen accounts.
// Besides the mix list it can show lists for single-point and module
// recordings, built and checked the same way. Built for one use and run
// with exec().
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SELECT_RECORD_USER_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SELECT_RECORD_USER_DIALOG_H_

#include <string>
#include <vector>

#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QTableWidget;
class QTableWidgetItem;

namespace conf {

class ConfSelectRecordUserDialog : public CustomDialog, public WidgetManager {
 public:
  ConfSelectRecordUserDialog(bool mix,
                             bool single_point,
                             bool module,
                             QWidget* parent);
  ~ConfSelectRecordUserDialog() override;

  // The checked accounts of each list in row order, filled by "OK".
  const std::vector<std::string>& mix_accounts() const { return mix_accounts_; }
  const std::vector<std::string>& single_point_accounts() const {
    return single_point_accounts_;
  }
  const std::vector<std::string>& module_accounts() const {
    return module_accounts_;
  }

  // WidgetManager: rejects.
  void CloseWidget() override;

  // "OK": collects every shown list's checked accounts; a list without one
  // keeps the dialog open with its message.
  void OnOkClicked();

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  // Lists the participant tree's accounts, unchecked.
  static void FillList(QTableWidget* table);
  static void ToggleItem(QTableWidgetItem* item);

  const bool mix_;
  const bool single_point_;
  const bool module_;
  std::vector<std::string> mix_accounts_;
  std::vector<std::string> single_point_accounts_;
  std::vector<std::string> module_accounts_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SELECT_RECORD_USER_DIALOG_H_
