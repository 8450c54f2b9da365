// Choosing a file in Qt's own (non-native) file dialog as its user does, for
// any test that answers one. Header only, so that a test needs no library
// for it.
#ifndef WIDGETS_TESTS_SUPPORT_FILE_DIALOG_CHOICE_H_
#define WIDGETS_TESTS_SUPPORT_FILE_DIALOG_CHOICE_H_

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace widgets_testing {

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
