// The "System setting" dialog: a list of page names on the left and the
// pages the room allows on the right. It only hosts the pages, which read
// the settings when built and store every change at once, so it has no OK
// or Cancel and keeps no setting; closing it (its close button or Escape)
// deletes it with its pages. Made anew by ConfControlCenter::
// ShowSettingDialog for every opening, through the maker this library
// registers (InstallSettingDialogMaker).
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_DIALOG_H_

#include <array>

#include "widgets/custom_dialog.h"

class QListWidgetItem;

namespace conf {

class ConfSettingDialog : public CustomDialog {
  Q_OBJECT

 public:
  enum PageId {
    kGeneral = 0,
    kAudio = 1,
    kVideo = 2,
    kWhiteboard = 3,
    kScreenShare = 4,
    kRecord = 5,
    kLive = 6,
    kHotKey = 7,
  };
  static constexpr int kPageCount = 8;

  explicit ConfSettingDialog(QWidget* parent);
  ~ConfSettingDialog() override;

  // Null for a page that is not offered or an id outside 0 to 7.
  QWidget* GetPage(int page) const;
  // Shows an offered page and selects its list entry; nothing for another.
  void SetCurrentPage(int page);

 protected:
  void SetupContent(QWidget* workspace) override;

 private slots:
  void slot_ItemClicked(QListWidgetItem* item);

 private:
  std::array<QWidget*, kPageCount> pages_{};
};

// Registers in the window registry the maker of this dialog for
// ConfControlCenter::ShowSettingDialog; false takes it away again
// (conf_setting_factory.cc).
void InstallSettingDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SETTING_DIALOG_H_
