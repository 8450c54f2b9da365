#include "widgets/embedded_qt_dialog.h"

#include <QBoxLayout>
#include <QDialog>

#include "widgets/custom_dialog.h"

QVBoxLayout* EmbedQtDialog(CustomDialog* frame,
                           QWidget* workspace,
                           QDialog* inner) {
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  // A child widget, not a window of its own: the frame is its window.
  inner->setWindowFlags(Qt::Widget);
  column->addWidget(inner, 1);
  QObject::connect(inner, &QDialog::finished, frame,
                   [frame](int result) { frame->done(result); });
  // Qt names some of its dialogs after their mode once the mode is set.
  const auto follow = [frame, inner] {
    frame->setWindowTitle(inner->windowTitle());
    frame->SetTitle(inner->windowTitle());
  };
  QObject::connect(inner, &QWidget::windowTitleChanged, frame, follow);
  follow();
  return column;
}
