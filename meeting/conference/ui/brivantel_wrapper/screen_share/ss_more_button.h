// SSMoreButton: the share tool bar's "more" menu: video, text chat,
// recording, and for the own share the shared sound, the own windows and
// (while the notes are open) saving the notes or sending them to the
// whiteboard, then monitoring, server switching, more functions, settings and
// exit. Built anew for every opening for the account whose share the bar
// serves; entries whose windows this version lacks stay visible, disabled, with
// their tool tip saying so.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_MORE_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_MORE_BUTTON_H_

#include <string>

#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;

namespace conf {

class SSMoreButton : public CustomMenu {
  Q_OBJECT

 public:
  enum Entry {
    kVideo = 0,
    kTextMessage = 1,
    kRecord = 2,
    kStopRecord = 3,
    kShareSound = 4,
    kForbidOwnInterface = 5,
    kSaveNotes = 6,
    kNotesToWhiteboard = 7,
    kMonitoring = 8,
    kSwitchServer = 9,
    kMoreFunctions = 10,
    kSystemSetting = 11,
    kExit = 12,
  };

  SSMoreButton(const std::string& account, QWidget* parent);
  ~SSMoreButton() override;

  QActionGroup* group() const { return group_; }

 public slots:
  void slot_ActionGroup(QAction* action);

 private:
  QAction* AddEntry(int data, const QString& text);

  const std::string account_;
  QActionGroup* group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_MORE_BUTTON_H_
