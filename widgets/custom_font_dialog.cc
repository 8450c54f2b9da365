#include "widgets/custom_font_dialog.h"

#include "widgets/embedded_qt_dialog.h"
#include "widgets/heap_dialog.h"

CustomFontDialog::CustomFontDialog(const QFont& initial, QWidget* parent)
    : CustomDialog(parent), initial_(initial) {
  InitUI();
  // Its size before it shows, so that it is placed by it.
  adjustSize();
}

CustomFontDialog::~CustomFontDialog() = default;

void CustomFontDialog::SetupContent(QWidget* workspace) {
  fonts_ = new QFontDialog(initial_, workspace);
  fonts_->setOption(QFontDialog::DontUseNativeDialog, true);
  EmbedQtDialog(this, workspace, fonts_);
  fonts_->show();
}

QFont CustomFontDialog::GetFont(bool* ok,
                                const QFont& initial,
                                QWidget* parent,
                                const QString& title,
                                QFontDialog::FontDialogOptions options) {
  auto* dialog = new CustomFontDialog(initial, parent);
  QFontDialog* fonts = dialog->font_dialog();
  fonts->setOptions(options | QFontDialog::DontUseNativeDialog);
  fonts->setCurrentFont(initial);
  if (!title.isEmpty())
    fonts->setWindowTitle(title);
  QFont chosen = initial;
  const bool accepted =
      ExecOnHeap<CustomFontDialog>(dialog, [&](CustomFontDialog* done) {
        chosen = done->font_dialog()->selectedFont();
      });
  if (ok)
    *ok = accepted;
  return chosen;
}
