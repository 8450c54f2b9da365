// The prompts and toasts the program shows at the moment, as a test reads
// them: a prompt's title and text, a toast's text, duration and place.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_NOTICES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_NOTICES_H_

#include <QRect>
#include <QString>

#include <cstddef>
#include <vector>

class QWidget;

namespace conf {

struct ShownPrompt {
  QString title;
  QString text;
  // The close timer's interval once the prompt has slid in, else 0.
  int auto_close_ms = 0;
};

struct ShownToast {
  QString text;
  int duration_ms = 0;
  QRect geometry;
  // The object parent: a toast parented to the desktop has no parent
  // widget.
  QObject* parent = nullptr;
};

std::vector<ShownPrompt> ShownPrompts();
std::vector<ShownToast> ShownToasts();
// Closes every prompt and deletes every toast at once.
void CloseNotices();
// How many shown prompts have this text; whether a shown toast has it.
size_t PromptCount(const QString& text);
bool ToastShows(const QString& text);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_SHOWN_NOTICES_H_
