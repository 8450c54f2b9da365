/*
 * Lets tests answer a file dialog that blocks its caller. An application-wide event filter notices
 * the dialog's Show event, records its state and queues the reaction, which runs once the dialog's
 * own event loop turns. The other helpers find its buttons, type text and switch the working
 * folder for a scope.
 */
#include "meeting/whiteboard/views/qt/tests/support/file_dialog_test_support.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace wb {
namespace qttest {

FileDialogWatcher::FileDialogWatcher(std::function<void(QFileDialog*)> act)
    : act_(std::move(act)) {
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  qApp->installEventFilter(this);
}

FileDialogWatcher::~FileDialogWatcher() {
  qApp->removeEventFilter(this);
}

bool FileDialogWatcher::eventFilter(QObject* object, QEvent* event) {
  auto* dialog = qobject_cast<QFileDialog*>(object);
  if (event->type() != QEvent::Show || !dialog)
    return false;
  ++shown;
  directory = dialog->directory().absolutePath();
  // The client's frame around the dialog is the window that is modal
  // and has the parent (widgets/custom_file_dialog.h).
  QWidget* window = dialog->window();
  modal = window->isModal();
  parentless = window->parentWidget() == nullptr;
  // `act` may close or delete the dialog, so the guarded pointer is tested again before rejecting.
  QPointer<QFileDialog> guarded(dialog);
  QMetaObject::invokeMethod(
      dialog,
      [this, guarded] {
        if (guarded && act_)
          act_(guarded);
        if (guarded && guarded->isVisible())
          guarded->reject();
      },
      Qt::QueuedConnection);
  // The Show event is passed on, as the dialog still has to appear.
  return false;
}

QPushButton* DialogButton(QFileDialog* dialog,
                          QDialogButtonBox::StandardButton which) {
  auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  return box ? box->button(which) : nullptr;
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    // The character travels in the event's text, so no key code is needed.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch),
                        Qt::NoModifier);
  }
}

ScopedCurrentDir::ScopedCurrentDir(const QString& path)
    : previous_(QDir::currentPath()) {
  QDir::setCurrent(path);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  QDir::setCurrent(previous_);
}

}  // namespace qttest
}  // namespace wb
