// Qt's own font dialog (never the desktop's) inside the client's dialog
// frame: frameless, with the frame's title bar and close button, and the
// style sheet of the window it opens over.
//
// GetFont answers as QFontDialog::getFont does and takes the same
// arguments: it runs the dialog modally over `parent`; `*ok` says whether
// the user chose (OK), and the font returned is the chosen one or, when
// the user cancelled (the close button, Escape or Cancel), `initial`. The
// frame's title is `title`, or Qt's own ("Select Font") without one. UI
// thread only.
#ifndef WIDGETS_CUSTOM_FONT_DIALOG_H_
#define WIDGETS_CUSTOM_FONT_DIALOG_H_

#include <QFont>
#include <QFontDialog>
#include <QString>

#include "widgets/custom_dialog.h"

class QWidget;

class CustomFontDialog : public CustomDialog {
 public:
  CustomFontDialog(const QFont& initial, QWidget* parent);
  ~CustomFontDialog() override;

  // The embedded dialog: its options and, once accepted, the choice.
  QFontDialog* font_dialog() const { return fonts_; }

  static QFont GetFont(bool* ok,
                       const QFont& initial,
                       QWidget* parent = nullptr,
                       const QString& title = QString(),
                       QFontDialog::FontDialogOptions options =
                           QFontDialog::FontDialogOptions());

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  const QFont initial_;
  QFontDialog* fonts_ = nullptr;
};

#endif  // WIDGETS_CUSTOM_FONT_DIALOG_H_
