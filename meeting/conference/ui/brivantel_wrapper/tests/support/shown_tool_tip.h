// What a tool tip shows its reader: Qt reads a tool tip that looks like
// markup as rich text, any other as plain text.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_TOOL_TIP_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_TOOL_TIP_H_

#include <string>

#include <QString>

namespace conf {

std::string ShownToolTip(const QString& tip);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_TOOL_TIP_H_
