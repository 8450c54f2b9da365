// Test helpers for the vote windows' modal boxes and file choosers: a call
// that opens them is run while a poll answers each one as soon as it shows.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_TESTS_SUPPORT_MODAL_ANSWERS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_TESTS_SUPPORT_MODAL_ANSWERS_H_

#include <functional>
#include <vector>

#include <QString>

namespace conf {

// Runs `call`; every message box that shows meanwhile is answered: a
// question with Yes when `yes` (else No), any other box closed. Then waits
// until no box shows any more. The boxes' texts in the order they showed.
std::vector<QString> AnswerBoxesDuring(bool yes,
                                       const std::function<void()>& call);

// Runs `call`; the file dialog it opens takes `path` and is accepted.
void ChooseFileDuring(const QString& path, const std::function<void()>& call);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_TESTS_SUPPORT_MODAL_ANSWERS_H_
