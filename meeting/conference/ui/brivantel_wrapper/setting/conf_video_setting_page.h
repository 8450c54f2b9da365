// Page 2 of the "System setting" dialog: the text drawn into videos and its
// place, the volume bar, the fill mode, the snapshot folder and the
// advanced video switches. Changes go through the control center, which
// sets the video module, stores the setting and tells every listener; the
// page follows those signals, so a change made elsewhere shows here.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SETTING_PAGE_H_

#include <QWidget>

class QButtonGroup;

namespace conf {

class ConfVideoSettingPage : public QWidget {
  Q_OBJECT

 public:
  // Button ids of the page's group.
  enum ButtonId {
    kVolumeBar = 3,
    kSnapshotFolder = 4,
    kShowAdvanced = 5,
    kJitter = 6,
    kPreviewDetection = 7,
    kSvcSend = 8,
    kCaptureCard = 10,
    kDebugInfo = 11,
  };

  explicit ConfVideoSettingPage(QWidget* parent);
  ~ConfVideoSettingPage() override;

 private slots:
  void slot_ButtonClicked(int id);
  void slot_TextTypeActivated(int index);
  void slot_TextPositionActivated(int index);
  void slot_FillModeActivated(int index);
  void slot_SvcRecvTypeActivated(int index);
  void slot_EncodeRcModeActivated(int index);
  void slot_QualityScaleChanged(int value);

 private:
  void InitUI();
  void ConnectControlCenter();
  void UpdateQualityScaleLabel(int value);
  void SetBox(int id, bool on);
  void SelectValue(const char* combo_name, int value);

  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_VIDEO_SETTING_PAGE_H_
