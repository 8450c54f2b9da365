// The notices the main frame shows for conference functions whose windows
// this program does not have yet, and the display names its texts use.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_NOTICES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_NOTICES_H_

#include <string>

#include <QString>
#include <QtGlobal>

namespace conf {

// The functions' names, translated where they are shown.
inline constexpr char kGroupDiscussionFunction[] =
    QT_TRANSLATE_NOOP("QObject", "Group discussion");
inline constexpr char kScreenSharingFunction[] =
    QT_TRANSLATE_NOOP("QObject", "Screen sharing");

// "%1 is not available in this version." for 5000 ms under "Prompt".
void ShowUnavailableNotice(const char* function);

// The attendee's name as the room shows it, inside a Unicode isolate for
// the sentences it goes into; empty for an account that is not in the room.
QString DisplayNameOf(const std::string& account);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_NOTICES_H_
