/*
 * Draws one share source as a fixed 160 by 120 tile. The thumbnail is a child label placed by the
 * layout, while the title is the button's own text, which paintEvent draws itself into
 * CaptionRect. A double click goes through the base handler first and then hands the button to
 * sig_Select.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_button.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "widgets/desktop_helpers.h"

namespace conf {

ConfScreenShareObjectButton::ConfScreenShareObjectButton(int type,
                                                         int id,
                                                         QWidget* parent)
    : QPushButton(parent), type_(type), id_(id) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  layout->setContentsMargins(10, 10, 10, 10);
  thumbnail_ = new QLabel(this);
  thumbnail_->setObjectName(QStringLiteral("object_thumbnail"));
  thumbnail_->setFixedSize(kThumbnailWidth, kThumbnailHeight);
  thumbnail_->setAlignment(Qt::AlignCenter);
  layout->addWidget(thumbnail_, 0, Qt::AlignCenter);
  layout->addStretch(1);
}

ConfScreenShareObjectButton::~ConfScreenShareObjectButton() = default;

void ConfScreenShareObjectButton::SetThumbnail(const QPixmap& pixmap) {
  const QSize label = thumbnail_->size();
  // Both sides must fit. A pixmap of 1600 by 800 fails the test and becomes 140 by 70.
  if (pixmap.width() <= label.width() && pixmap.height() <= label.height()) {
    thumbnail_->setPixmap(pixmap);
    return;
  }
  thumbnail_->setPixmap(
      pixmap.scaled(label, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ConfScreenShareObjectButton::SetTitle(const QString& title) {
  // The cut uses the width at the time of the call and only the cut text is kept, so the final
  // size must be set first: 160 - 20 leaves 140 pixels, as wide as CaptionRect.
  setText(ElideText(font(), title, width() - 20));
}

QRect ConfScreenShareObjectButton::CaptionRect() const {
  // Below the thumbnail's place in the layout, within the margins.
  const int top = 10 + kThumbnailHeight + 4;
  // At full size top is 10 + 80 + 4 = 94, so the title gets 140 by 22 pixels at (10, 94).
  return QRect(10, top, width() - 20, height() - top - 4);
}

QSize ConfScreenShareObjectButton::sizeHint() const {
  return QSize(kWidth, kHeight);
}

QSize ConfScreenShareObjectButton::minimumSizeHint() const {
  return sizeHint();
}

bool ConfScreenShareObjectButton::event(QEvent* event) {
  // The base class must go first: its Polish handling applies the style's limits, which
  // setFixedSize then overrides.
  const bool handled = QPushButton::event(event);
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
    setFixedSize(kWidth, kHeight);
  return handled;
}

void ConfScreenShareObjectButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  painter.drawItemText(CaptionRect(), Qt::AlignHCenter | Qt::AlignVCenter,
                       option.palette, isEnabled(), caption,
                       QPalette::ButtonText);
}

void ConfScreenShareObjectButton::mouseDoubleClickEvent(QMouseEvent* event) {
  QPushButton::mouseDoubleClickEvent(event);
  // A disabled button gets no mouse events from Qt.
  emit sig_Select(this);
}

}  // namespace conf
