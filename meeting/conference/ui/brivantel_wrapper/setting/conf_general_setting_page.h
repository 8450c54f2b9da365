// Page 0 of the "System setting" dialog: the start-up defaults of the
// conference window (main layout, data module, video screen, folds, right
// panel module, window state) and what the client does by itself on
// entering. The page only stores the choices and saves them at once; it
// changes nothing in the running conference.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_GENERAL_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_GENERAL_SETTING_PAGE_H_

#include <QWidget>

namespace conf {

class ConfGeneralSettingPage : public QWidget {
  Q_OBJECT

 public:
  explicit ConfGeneralSettingPage(QWidget* parent);
  ~ConfGeneralSettingPage() override;

 private slots:
  void slot_DefaultLayoutChanged(int index);
  void slot_DefaultModuleChanged(int index);
  void slot_DefaultVideoLayoutChanged(int index);
  void slot_VideoContainerChanged(int index);
  void slot_RightPanelChanged(int index);
  void slot_RightPanelModuleChanged(int index);
  void slot_WindowStateChanged(int index);
  void slot_PreviewOwnerVideoChanged(int index);
  void slot_PreviewSpeakerVideoChanged(int index);
  void slot_CloseSpeakerVideoChanged(int index);
  void slot_OperateToggled(int id, bool on);

 private:
  void InitUI();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_GENERAL_SETTING_PAGE_H_
