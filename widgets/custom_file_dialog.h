// Qt's own file dialog (never the desktop's) inside the client's dialog
// frame, so that choosing a file looks like the client's other dialogs:
// frameless, with the frame's title bar, close button and a size grip
// ("size_grip"), and the style sheet of the window it opens over.
//
// The static functions answer as QFileDialog's do and take the same
// arguments: they run the dialog modally over `parent` and return the
// chosen path(s), or an empty result when the user cancels (the close
// button, Escape or the dialog's Cancel). The frame's title is `caption`,
// or Qt's own title for the mode ("Open", "Save As") without one. The
// embedded QFileDialog keeps its object names ("fileNameEdit",
// "buttonBox"). UI thread only.
#ifndef WIDGETS_CUSTOM_FILE_DIALOG_H_
#define WIDGETS_CUSTOM_FILE_DIALOG_H_

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "widgets/custom_dialog.h"

class QWidget;

class CustomFileDialog : public CustomDialog {
 public:
  CustomFileDialog(QWidget* parent,
                   const QString& caption,
                   const QString& directory,
                   const QString& filter);
  ~CustomFileDialog() override;

  // The embedded dialog: its mode, options and, once accepted, the choice.
  QFileDialog* file_dialog() const { return files_; }

  static QString GetOpenFileName(
      QWidget* parent = nullptr,
      const QString& caption = QString(),
      const QString& directory = QString(),
      const QString& filter = QString(),
      QString* selected_filter = nullptr,
      QFileDialog::Options options = QFileDialog::Options());
  static QStringList GetOpenFileNames(
      QWidget* parent = nullptr,
      const QString& caption = QString(),
      const QString& directory = QString(),
      const QString& filter = QString(),
      QString* selected_filter = nullptr,
      QFileDialog::Options options = QFileDialog::Options());
  static QString GetSaveFileName(
      QWidget* parent = nullptr,
      const QString& caption = QString(),
      const QString& directory = QString(),
      const QString& filter = QString(),
      QString* selected_filter = nullptr,
      QFileDialog::Options options = QFileDialog::Options());
  static QString GetExistingDirectory(
      QWidget* parent = nullptr,
      const QString& caption = QString(),
      const QString& directory = QString(),
      QFileDialog::Options options = QFileDialog::ShowDirsOnly);

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  // Runs a dialog of that mode; the chosen paths, empty when cancelled.
  static QStringList Choose(QWidget* parent,
                            const QString& caption,
                            const QString& directory,
                            const QString& filter,
                            QString* selected_filter,
                            QFileDialog::Options options,
                            QFileDialog::FileMode mode,
                            QFileDialog::AcceptMode accept);

  // The detail view's columns other than the name show their texts whole.
  void FitDetailColumns();

  const QString caption_;
  const QString directory_;
  const QString filter_;
  QFileDialog* files_ = nullptr;
};

#endif  // WIDGETS_CUSTOM_FILE_DIALOG_H_
