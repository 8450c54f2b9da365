// The recording settings: whether the setting dialog pops up before a
// recording, the kind (mixed conference picture or own screen) with its
// format and source settings, whether the program's own windows are left
// out of a screen recording, file splitting and the record folder. Page 5
// of the "System setting" dialog (mode 0) and the body of the recording
// setting dialog (mode 1, without the pop-up box). Every change is stored
// and saved at once; the recording reads the settings when it starts.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_PAGE_H_

#include <QWidget>

class QButtonGroup;

namespace conf {

class ConfRecordSettingPage : public QWidget {
  Q_OBJECT

 public:
  enum ButtonId {
    kShowSetting = 0,
    kMixSource = 1,
    kScreenSource = 2,
    kForbidOwnUi = 3,
    kAutoSplit = 11,
    kRecordFolder = 12,
  };
  // Record kinds are bits of `record.record_type`; this page offers two.
  static constexpr int kMixRecord = 4;
  static constexpr int kScreenRecord = 2;

  ConfRecordSettingPage(int mode, QWidget* parent);
  ~ConfRecordSettingPage() override;

 private slots:
  void slot_ButtonClicked(int id);
  void slot_RecordTypeToggled(int id, bool checked);
  void slot_MixFormatActivated(int index);
  void slot_ScreenFormatActivated(int index);
  void slot_SplitTypeClicked(int id);
  void slot_SplitTimeChanged(int value);
  void slot_SplitSizeChanged(int value);
  void slot_ShareOwnerUIWhenScreenShare(bool share);

 private:
  void InitUI();
  void BuildStorageGroup(class QVBoxLayout* content);

  const int mode_;
  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_RECORD_SETTING_PAGE_H_
