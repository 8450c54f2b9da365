// Qt's own colour dialog (never the desktop's) inside the client's dialog
// frame: frameless, with the frame's title bar and close button, and the
// style sheet of the window it opens over.
//
// GetColor answers as QColorDialog::getColor does and takes the same
// arguments: it runs the dialog modally over `parent` and returns the
// chosen colour (OK), or an invalid colour when the user cancelled (the
// close button, Escape or Cancel). The frame's title is `title`, or Qt's
// own ("Select Color") without one. UI thread only.
#ifndef WIDGETS_CUSTOM_COLOR_DIALOG_H_
#define WIDGETS_CUSTOM_COLOR_DIALOG_H_

#include <QColor>
#include <QColorDialog>
#include <QString>

#include "widgets/custom_dialog.h"

class QWidget;

class CustomColorDialog : public CustomDialog {
 public:
  CustomColorDialog(const QColor& initial, QWidget* parent);
  ~CustomColorDialog() override;

  // The embedded dialog: its options and, once accepted, the choice.
  QColorDialog* color_dialog() const { return colors_; }

  static QColor GetColor(const QColor& initial = Qt::white,
                         QWidget* parent = nullptr,
                         const QString& title = QString(),
                         QColorDialog::ColorDialogOptions options =
                             QColorDialog::ColorDialogOptions());

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  const QColor initial_;
  QColorDialog* colors_ = nullptr;
};

#endif  // WIDGETS_CUSTOM_COLOR_DIALOG_H_
