// The text of the message prompt on the screen, for the tests that wait
// for a window's notice.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_TESTS_SUPPORT_SHOWN_PROMPT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_TESTS_SUPPORT_SHOWN_PROMPT_H_

#include <QString>

namespace conf {

// The text of a visible MessagePromptWidget, empty when none is shown.
QString ShownPromptText();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_TESTS_SUPPORT_SHOWN_PROMPT_H_
