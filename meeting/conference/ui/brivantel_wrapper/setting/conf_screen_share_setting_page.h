// Page 4 of the "System setting" dialog: the frame rate the own desktop is
// captured at, the encode quality, the shared computer sound, whether the
// program's own windows are left out, automatic viewing of others' shares
// and the annotation folder. Every change takes effect and is saved at
// once; the own-window box follows changes made elsewhere.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_SHARE_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_SHARE_SETTING_PAGE_H_

#include <QWidget>

class QButtonGroup;

namespace conf {

class ConfScreenShareSettingPage : public QWidget {
  Q_OBJECT

 public:
  enum ButtonId {
    kShareAudio = 0,
    kForbidOwnUi = 1,
    kAutoView = 2,
    kAnnotationFolder = 4,
  };
  // The capture rate's ceiling when the room sets none.
  static constexpr int kDefaultMaxCaptureFps = 30;

  explicit ConfScreenShareSettingPage(QWidget* parent);
  ~ConfScreenShareSettingPage() override;

 private slots:
  void slot_ButtonClicked(int id);
  void slot_CaptureFpsChanged(int value);
  void slot_EncodeQualityChanged(int value);
  void slot_ShareOwnerUIWhenScreenShare(bool share);

 private:
  void InitUI();

  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_SHARE_SETTING_PAGE_H_
