// Helpers of the tests that answer Qt's own file dialog as a user would:
// a watcher that acts on every file dialog once it shows, the dialog's
// buttons, typing any text into a widget, and a working folder set for a
// scope (the dialogs start there).
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_FILE_DIALOG_TEST_SUPPORT_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_FILE_DIALOG_TEST_SUPPORT_H_

#include <QDialogButtonBox>
#include <QObject>
#include <QString>
#include <functional>

class QFileDialog;
class QPushButton;
class QWidget;

namespace wb {
namespace qttest {

// While it exists, file dialogs are Qt's own widgets, and `act` is called
// with each one that shows, once the dialog's own loop runs. A dialog
// still open after `act` (or without one) is cancelled, so that a dialog
// that should not have come ends the wait and is counted.
class FileDialogWatcher : public QObject {
 public:
  explicit FileDialogWatcher(std::function<void(QFileDialog*)> act = nullptr);
  ~FileDialogWatcher() override;

  // Of the dialogs that showed: how many, and the last one's folder and
  // its window's (the client's frame around it, or the dialog itself)
  // modality and whether that had no parent.
  int shown = 0;
  QString directory;
  bool modal = false;
  bool parentless = false;

  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  std::function<void(QFileDialog*)> act_;
};

// Null when the dialog has no such button.
QPushButton* DialogButton(QFileDialog* dialog,
                          QDialogButtonBox::StandardButton which);

// Types the text into the widget one character at a time, each key with
// its text as a keyboard layout delivers it (QTest::keyClicks passes
// Latin-1 only).
void TypeText(QWidget* widget, const QString& text);

class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const QString& path);
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir();

 private:
  QString previous_;
};

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_FILE_DIALOG_TEST_SUPPORT_H_
