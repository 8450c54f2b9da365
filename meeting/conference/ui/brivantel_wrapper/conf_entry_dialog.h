// What the login and the waiting-room dialogs share as the two windows
// between the start-up and the main window: the toolkit's frame, a place
// among the business wrapper's observers from construction to destruction,
// the per-account records of every attendee they hear of (so that later
// windows find them), and the end on a lost connection: one modal error box,
// then rejection. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENTRY_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENTRY_DIALOG_H_

#include <cstdint>
#include <vector>

#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"

namespace conf {

class ConfEntryDialog : public CustomDialog,
                        public ConfBusinessWrapper::Observer {
 public:
  ConfEntryDialog();
  ~ConfEntryDialog() override;

  // ConfBusinessWrapper::Observer.
  void OnConnectionStateChanged(int32_t result) override;
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;

 protected:
  // The title in the title bar and as the window's title.
  void SetDialogTitle(const QString& title);
  // The theme's "general.qss", when it has one.
  void ApplyGeneralStyleSheet();
  // "Enter conference room failure! <text>(Error code <code>)".
  static QString EntryFailureText(int32_t code);
  // Asks the business module to leave the room (or give up the entry).
  static void LeaveConference();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENTRY_DIALOG_H_
