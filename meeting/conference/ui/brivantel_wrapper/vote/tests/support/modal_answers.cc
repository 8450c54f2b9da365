/*
 * Answers message boxes and file dialogs from a 10 ms timer while the caller's function runs: a
 * modal dialog holds that function up, but its nested event loop still fires the timer.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/tests/support/modal_answers.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {

std::vector<QString> AnswerBoxesDuring(bool yes,
                                       const std::function<void()>& call) {
  std::vector<QString> texts;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<MessageBoxWidget*>(widget);
      if (!box || !box->isVisible())
        continue;
      // Read before the box is answered; a box with no such label is still answered but adds no
      // text.
      if (auto* label = box->findChild<QLabel*>("text_label"))
        texts.push_back(label->text());
      // With `yes` set, a box of another kind than a question is still rejected.
      if (box->kind() == MessageBoxWidget::kQuestion && yes)
        box->slot_ButtonGroup(MessageBoxWidget::kYes);
      else
        box->reject();
    }
  });
  poll.start();
  call();
  // Boxes opened without blocking show once the loop runs.
  PumpUntil([] {
    // The timer is still running here and closes the boxes this waits for.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<MessageBoxWidget*>(widget) && widget->isVisible())
        return false;
    }
    return true;
  });
  return texts;
}

void ChooseFileDuring(const QString& path, const std::function<void()>& call) {
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      widgets_testing::ChooseInFileDialog(dialog, path);
      // The dialog's own accept checks the chosen name as a click does.
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
  poll.start();
  // No events are pumped after this returns, so a dialog is answered only while the call itself
  // runs an event loop.
  call();
}

}  // namespace conf
