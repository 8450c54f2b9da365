// WhiteboardSettingPage: the whiteboard's page of the conference settings
// dialog: four switches (the new-document dialog, the question before a
// document closes, minimising the conference for a screenshot, refusing
// the others' zoom), each stored and handed to the host at once when it
// really changes. It reads the values once, when it is built. Needs a
// started whiteboard. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_SETTING_PAGE_H_

#include <QWidget>

class WhiteboardSettingPage : public QWidget {
 public:
  enum Switch {
    kShowNewDialog = 0,
    kShowCloseTip = 1,
    kMinimizeForScreenshot = 2,
    kRefuseScaleSync = 3,
  };

  explicit WhiteboardSettingPage(QWidget* parent);
  WhiteboardSettingPage(const WhiteboardSettingPage&) = delete;
  WhiteboardSettingPage& operator=(const WhiteboardSettingPage&) = delete;
  ~WhiteboardSettingPage() override;

  void OnSettingToggled(int id, bool on);

 private:
  void InitUI();
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_SETTING_PAGE_H_
