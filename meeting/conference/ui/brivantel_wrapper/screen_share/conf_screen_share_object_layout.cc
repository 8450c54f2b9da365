#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_layout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>

#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_button.h"

namespace conf {

ConfScreenShareObjectLayout::ConfScreenShareObjectLayout(QButtonGroup* group,
                                                         QWidget* parent)
    : QGridLayout(parent), group_(group) {
  for (int column = 0; column < kColumns; ++column)
    setColumnStretch(column, 1);
}

ConfScreenShareObjectLayout::~ConfScreenShareObjectLayout() = default;

ConfScreenShareObjectButton* ConfScreenShareObjectLayout::FindButton(
    int id) const {
  for (QAbstractButton* button : group_->buttons()) {
    auto* object = qobject_cast<ConfScreenShareObjectButton*>(button);
    if (object && object->id() == id)
      return object;
  }
  return nullptr;
}

void ConfScreenShareObjectLayout::OnSourcesCreated(
    const std::vector<vv::DesktopCapturePreprocessorInterface::SourceInfo>*
        sources) {
  if (!sources)
    return;
  int row = 0;
  int column = 0;
  for (const auto& source : *sources) {
    auto* button = new ConfScreenShareObjectButton(source.kind, source.id);
    button->setCheckable(true);
    button->setObjectName(QStringLiteral("object_button"));
    button->setFixedSize(ConfScreenShareObjectButton::kWidth,
                         ConfScreenShareObjectButton::kHeight);
    const QString text =
        source.kind == 0
            ? QCoreApplication::translate("ConfScreenShareObjectLayout",
                                          "Desktop %1")
                  .arg(source.id + 1)
            : QString::fromUtf8(source.title.data(),
                                static_cast<int>(source.title.size()));
    button->SetTitle(text);
    // Titles come from other programs: shown as typed, never as markup.
    button->setToolTip(Qt::convertFromPlainText(text));
    connect(button, &ConfScreenShareObjectButton::sig_Select, this,
            &ConfScreenShareObjectLayout::slot_Select);
    group_->addButton(button);
    addWidget(button, row, column);
    if (++column == kColumns) {
      column = 0;
      ++row;
    }
  }
  // The first screen stands chosen until the user picks another source, so
  // "Start share" shares what the dialog shows as chosen; a source the user
  // picked before the screens arrived stays chosen.
  if (group_->checkedButton())
    return;
  for (QAbstractButton* button : group_->buttons()) {
    auto* object = qobject_cast<ConfScreenShareObjectButton*>(button);
    if (object && object->type() == 0) {
      object->setChecked(true);
      return;
    }
  }
}

void ConfScreenShareObjectLayout::OnSourceLost(int id, int kind) {
  ConfScreenShareObjectButton* lost = FindButton(id);
  if (!lost)
    return;
  group_->removeButton(lost);
  removeWidget(lost);
  delete lost;
  while (QLayoutItem* item = takeAt(0))
    delete item;  // the item only; its button stays in the group
  int row = 0;
  int column = 0;
  for (QAbstractButton* button : group_->buttons()) {
    auto* object = qobject_cast<ConfScreenShareObjectButton*>(button);
    if (!object || object->type() != kind)
      continue;
    addWidget(object, row, column, Qt::AlignLeft);
    if (++column == kColumns) {
      column = 0;
      ++row;
    }
  }
}

void ConfScreenShareObjectLayout::OnSourceFrame(
    int id,
    int /*kind*/,
    std::shared_ptr<base::ImageBuffer> image) {
  ConfScreenShareObjectButton* button = FindButton(id);
  if (!button || !image || !image->pixels() || image->width() <= 0 ||
      image->height() <= 0) {
    return;
  }
  // Captured desktops carry no alpha (the X server leaves that byte 0):
  // read as ARGB the thumbnail would be transparent.
  const QImage wrapped(reinterpret_cast<const uchar*>(image->pixels()),
                       image->width(), image->height(), image->stride(),
                       QImage::Format_RGB32);
  // The pixmap holds its own copy; the frame goes with the last reference.
  button->SetThumbnail(QPixmap::fromImage(wrapped));
}

void ConfScreenShareObjectLayout::slot_Select(QAbstractButton* button) {
  emit sig_Select(button);
}

}  // namespace conf
