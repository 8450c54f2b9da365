// Page 3 of the "System setting" dialog: the frame of the whiteboard's own
// settings page, which reads and stores its options itself. Built only
// while the whiteboard UI runs.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_WHITEBOARD_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_WHITEBOARD_SETTING_PAGE_H_

#include <QWidget>

namespace conf {

class ConfWhiteboardSettingPage : public QWidget {
  Q_OBJECT

 public:
  explicit ConfWhiteboardSettingPage(QWidget* parent);
  ~ConfWhiteboardSettingPage() override;

 private:
  void InitUI();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_WHITEBOARD_SETTING_PAGE_H_
