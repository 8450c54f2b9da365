#include "widgets/custom_color_dialog.h"

#include "widgets/embedded_qt_dialog.h"
#include "widgets/heap_dialog.h"

CustomColorDialog::CustomColorDialog(const QColor& initial, QWidget* parent)
    : CustomDialog(parent), initial_(initial) {
  InitUI();
  // Its size before it shows, so that it is placed by it.
  adjustSize();
}

CustomColorDialog::~CustomColorDialog() = default;

void CustomColorDialog::SetupContent(QWidget* workspace) {
  colors_ = new QColorDialog(initial_, workspace);
  colors_->setOption(QColorDialog::DontUseNativeDialog, true);
  EmbedQtDialog(this, workspace, colors_);
  colors_->show();
}

QColor CustomColorDialog::GetColor(const QColor& initial,
                                   QWidget* parent,
                                   const QString& title,
                                   QColorDialog::ColorDialogOptions options) {
  auto* dialog = new CustomColorDialog(initial, parent);
  QColorDialog* colors = dialog->color_dialog();
  colors->setOptions(options | QColorDialog::DontUseNativeDialog);
  colors->setCurrentColor(initial);
  if (!title.isEmpty())
    colors->setWindowTitle(title);
  QColor chosen;
  ExecOnHeap<CustomColorDialog>(dialog, [&](CustomColorDialog* done) {
    chosen = done->color_dialog()->selectedColor();
  });
  return chosen;
}
