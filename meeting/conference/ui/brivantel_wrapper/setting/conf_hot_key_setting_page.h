// Page 7 of the "System setting" dialog: hot keys on or off as a whole and,
// per conference action, its key and whether it is not used, works while
// the program has the focus or works system-wide. The page registers
// nothing itself: each change goes through ConfControlCenter::SetHotKey,
// whose listener in the primary main frame registers and stores the key;
// the page then reads its rows back from the settings and marks with "X"
// every used key that could not be registered.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_HOT_KEY_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_HOT_KEY_SETTING_PAGE_H_

#include <QWidget>
#include <array>

#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

class CustomComboBox;
class CustomKeySequenceEdit;
class QGridLayout;
class QLabel;

namespace conf {

class ConfHotKeySettingPage : public QWidget {
  Q_OBJECT

 public:
  explicit ConfHotKeySettingPage(QWidget* parent);
  ~ConfHotKeySettingPage() override;

  void RefreshHotKeyRows();

 private slots:
  void slot_OpenHotKeyClicked(bool open);
  void slot_KeyEditFinished();
  void slot_StateChanged(int index);
  void slot_Reset();

 private:
  struct Row {
    QLabel* label = nullptr;
    CustomKeySequenceEdit* edit = nullptr;
    CustomComboBox* state = nullptr;
    QLabel* conflict = nullptr;
  };

  void InitUI();
  void AddHotKeyRow(QGridLayout* grid, int type, int grid_row);
  void UpdateConflictLabel(int type, int state);
  // The row of the sender's "type" property; null for another sender.
  const Row* SenderRow(int* type) const;

  std::array<Row, kHotkeyCount> rows_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_HOT_KEY_SETTING_PAGE_H_
