#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"

namespace wb {
namespace {

// Between the icon, the title and the close icon.
constexpr int kGap = 5;
// The close icon of a style's own set, when the bundle has none.
constexpr int kFallbackCloseSize = 16;

}  // namespace

WBViewsTabBarButton::WBViewsTabBarButton(int32_t kind,
                                         const QPixmap& icon,
                                         const QString& title,
                                         QWidget* parent)
    : QWidget(parent), kind_(kind), icon_(icon), title_(title) {
  if (kind_ != kTabHome) {
    closeIcon_ =
        WbImageResourceCache::PixmapOf(QStringLiteral("tab-close.png"));
    // Without the bundle the tab can still be closed: the style's own
    // close picture stands in.
    if (closeIcon_.isNull()) {
      closeIcon_ = style()
                       ->standardIcon(QStyle::SP_TitleBarCloseButton)
                       .pixmap(kFallbackCloseSize, kFallbackCloseSize);
    }
  }
  setMouseTracking(true);
  setToolTip(TitleToolTip(title_));
}

WBViewsTabBarButton::~WBViewsTabBarButton() = default;

QString WBViewsTabBarButton::TitleToolTip(const QString& title) {
  // A tool tip is shown as rich text when it looks like markup; wrapped
  // and escaped, the title always reads as it is.
  return QStringLiteral("<p style='white-space:pre'>%1</p>")
      .arg(title.toHtmlEscaped());
}

void WBViewsTabBarButton::SetActive(bool active) {
  if (active == active_)
    return;
  active_ = active;
  repaint();
}

QImage WBViewsTabBarButton::SkinPiece(const char* part) const {
  return WbImageResourceCache::ImageOf(
      QStringLiteral("tab_%1_%2.png")
          .arg(active_ ? QStringLiteral("active") : QStringLiteral("inactive"),
               QLatin1String(part)));
}

QRect WBViewsTabBarButton::CloseRect() const {
  if (closeIcon_.isNull())
    return QRect();
  const QSize size = closeIcon_.size();
  return QRect(width() - SkinPiece("right").width() - size.width(),
               (height() - size.height() + 1) / 2, size.width(), size.height());
}

QRect WBViewsTabBarButton::TextRect() const {
  QRect text = rect();
  if (!icon_.isNull())
    text.setLeft(SkinPiece("left").width() + icon_.width() - 1 + kGap);
  const QRect close = CloseRect();
  if (!close.isEmpty())
    text.setRight(close.left() - kGap);
  return text;
}

void WBViewsTabBarButton::mousePressEvent(QMouseEvent* event) {
  if (CloseRect().contains(event->pos()))
    emit onClose(this);
  else if (!active_)
    emit onActive(this);
}

void WBViewsTabBarButton::mouseMoveEvent(QMouseEvent* event) {
  const QString wanted =
      CloseRect().contains(event->pos())
          ? QCoreApplication::translate("WBViewsTabBar", "Close")
          : TitleToolTip(title_);
  if (toolTip() != wanted)
    setToolTip(wanted);
}

void WBViewsTabBarButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage left = SkinPiece("left");
  const QImage centre = SkinPiece("center");
  const QImage right = SkinPiece("right");
  if (!left.isNull())
    painter.drawImage(0, 0, left);
  const int right_x = width() - right.width();
  if (!right.isNull())
    painter.drawImage(right_x, 0, right);
  if (!centre.isNull() && right_x > left.width()) {
    painter.drawImage(
        QRect(left.width(), 0, right_x - left.width(), centre.height()),
        centre);
  }
  if (!icon_.isNull()) {
    painter.drawPixmap(left.width(), (height() - icon_.height() + 1) / 2,
                       icon_);
  }
  const QRect close = CloseRect();
  if (!close.isEmpty())
    painter.drawPixmap(close.topLeft(), closeIcon_);
  const QRect text = TextRect();
  if (text.width() > 0) {
    const QString shown =
        fontMetrics().elidedText(title_, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, shown);
  }
}

}  // namespace wb
