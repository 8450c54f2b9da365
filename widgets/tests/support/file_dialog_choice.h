// Finding Qt's own (non-native) file, font and colour dialogs and choosing a
// file in one as its user does, for any test that answers one. Header only, so
// that a test needs no library for it.
#ifndef WIDGETS_TESTS_SUPPORT_FILE_DIALOG_CHOICE_H_
#define WIDGETS_TESTS_SUPPORT_FILE_DIALOG_CHOICE_H_

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace widgets_testing {

// The Qt dialog of that class (QFileDialog, QFontDialog, QColorDialog) that the
// window `window` shows: the client shows Qt's dialogs inside its own dialog
// frame (widgets/custom_file_dialog.h, custom_font_dialog.h,
// custom_color_dialog.h), so the top-level window is the frame and the dialog a
// child whose window it is; a Qt dialog shown as a window of its own is that
// window. Null otherwise.
template <typename Dialog>
Dialog* QtDialogOf(QWidget* window) {
  if (!window)
    return nullptr;
  if (auto* dialog = qobject_cast<Dialog*>(window))
    return dialog;
  // The frame's own child, not a dialog framed over one of its children.
  for (auto* dialog : window->findChildren<Dialog*>()) {
    if (dialog->window() == window)
      return dialog;
  }
  return nullptr;
}

// The visible Qt dialog of that class, framed or a window of its own, or
// null.
template <typename Dialog>
Dialog* VisibleQtDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    Dialog* dialog = QtDialogOf<Dialog>(window);
    if (dialog && dialog->isVisible())
      return dialog;
  }
  return nullptr;
}

// Chooses `name` (a file of the dialog's folder, an absolute path, or
// several quoted names) in the shown `dialog`, ready for its accept().
// QFileDialog::selectFile leaves the name field alone while the field has
// the keyboard focus, so as not to overwrite what the user is typing; the
// field gets it when the window system's activation of the dialog arrives,
// before or after the answer as the machine's load has it. The name is
// typed into the field, which then selects it in the list as well.
inline void ChooseInFileDialog(QFileDialog* dialog, const QString& name) {
  // For an absolute path, selectFile also opens the path's folder.
  dialog->selectFile(name);
  if (auto* field =
          dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    field->setText(name);
}

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_FILE_DIALOG_CHOICE_H_
