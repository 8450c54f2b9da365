/*
 * Reads notices out of the live Qt widgets into plain structs, so a test can compare values
 * without touching the widgets. Prompts come from the top-level widgets and count only while
 * visible; toasts are found among all widgets, with no check of visibility. The text queries take
 * a fresh snapshot on each call.
 */
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "widgets/message_prompt_widget.h"
#include "widgets/toast_widget.h"

namespace conf {

namespace {

// Searches beyond the top-level widgets because a toast can be the child of a frame.
std::vector<ToastWidget*> Toasts() {
  std::vector<ToastWidget*> toasts;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* toast = dynamic_cast<ToastWidget*>(widget))
      toasts.push_back(toast);
  }
  return toasts;
}

}  // namespace

std::vector<ShownPrompt> ShownPrompts() {
  std::vector<ShownPrompt> prompts;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* prompt = dynamic_cast<MessagePromptWidget*>(widget);
    if (!prompt || !prompt->isVisible())
      continue;
    ShownPrompt shown;
    if (auto* title = prompt->findChild<QLabel*>("title_label"))
      shown.title = title->text();
    if (auto* text = prompt->findChild<QTextEdit*>("text_edit"))
      shown.text = text->toPlainText();
    for (QTimer* timer : prompt->findChildren<QTimer*>()) {
      // Other timers of the prompt are passed over: one that is stopped, repeats or runs no longer
      // than kSlideMs leaves auto_close_ms at 0.
      if (timer->isSingleShot() && timer->isActive() &&
          timer->interval() > MessagePromptWidget::kSlideMs)
        shown.auto_close_ms = timer->interval();
    }
    prompts.push_back(shown);
  }
  return prompts;
}

std::vector<ShownToast> ShownToasts() {
  std::vector<ShownToast> shown;
  for (ToastWidget* toast : Toasts()) {
    ShownToast entry;
    if (auto* label = toast->findChild<QLabel*>("message_label"))
      entry.text = label->text();
    entry.duration_ms = toast->GetDuration();
    entry.geometry = toast->geometry();
    entry.parent = toast->parent();
    shown.push_back(entry);
  }
  return shown;
}

void CloseNotices() {
  MessagePromptWidget::CloseAll();
  // The pointers are gathered before the first delete, so the loop never walks a list that the
  // deletes change.
  for (ToastWidget* toast : Toasts())
    delete toast;
}

size_t PromptCount(const QString& text) {
  size_t count = 0;
  for (const ShownPrompt& prompt : ShownPrompts())
    count += prompt.text == text ? 1 : 0;
  return count;
}

bool ToastShows(const QString& text) {
  for (const ShownToast& toast : ShownToasts()) {
    if (toast.text == text)
      return true;
  }
  return false;
}

}  // namespace conf
