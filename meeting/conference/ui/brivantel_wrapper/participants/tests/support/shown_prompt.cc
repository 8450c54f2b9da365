/*
 * Walks the application's top-level widgets and returns the plain text of the first visible
 * MessagePromptWidget that has a QTextEdit named "text_edit", or an empty string.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/tests/support/shown_prompt.h"

#include <QApplication>
#include <QTextEdit>
#include <QWidget>

#include "widgets/message_prompt_widget.h"

namespace conf {

QString ShownPromptText() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* prompt = dynamic_cast<MessagePromptWidget*>(widget);
    if (!prompt || !prompt->isVisible())
      continue;
    if (auto* text = prompt->findChild<QTextEdit*>("text_edit"))
      return text->toPlainText();
  }
  return QString();
}

}  // namespace conf
