/*
 * Paints what a cell's windows show by themselves: the placeholder of the display window and the
 * level bar of the sound band. The placeholder pictures are one pair shared by the display
 * windows, while the band window stores no level and reads it from its event target at each paint.
 * Both fall back to QWidget's painting when what they need is missing.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"

#include <QPainter>

#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"

namespace conf {
namespace {

QImage& BackgroundImage() {
  // Never deleted, so a window painted late during exit still finds it.
  static QImage* image = new QImage();
  return *image;
}

QImage& IconImage() {
  static QImage* image = new QImage();
  return *image;
}

}  // namespace

ConfVideoWindow::ConfVideoWindow(QWidget* parent)
    : BaseNativeWindow(parent, false) {
  setMouseTracking(true);
}

ConfVideoWindow::~ConfVideoWindow() = default;

ConfVideoDisplayWindow::ConfVideoDisplayWindow(QWidget* parent)
    : BaseNativeWindow(parent, false) {
  // VideoContainer::SetFlag enables the window when its cell becomes empty and disables it again
  // afterwards.
  setEnabled(false);
  setMouseTracking(true);
}

ConfVideoDisplayWindow::~ConfVideoDisplayWindow() = default;

// static
void ConfVideoDisplayWindow::SetBackgroundImages(const QImage& background,
                                                 const QImage& icon) {
  // No repaint is asked for here; windows already on screen show the new pictures at their next
  // paint.
  BackgroundImage() = background;
  IconImage() = icon;
}

// static
const QImage& ConfVideoDisplayWindow::background_image() {
  return BackgroundImage();
}

// static
const QImage& ConfVideoDisplayWindow::icon_image() {
  return IconImage();
}

void ConfVideoDisplayWindow::paintEvent(QPaintEvent* event) {
  const QImage& background = BackgroundImage();
  if (background.isNull()) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.drawImage(rect(), background);
  const QImage& icon = IconImage();
  if (icon.isNull())
    return;
  // Centres the icon: 80 px wide in a 200 px window, it starts at (200 - 80) / 2 = 60. A larger
  // icon starts at 0 and is cut off at the right or bottom.
  const int x = icon.width() < width() ? (width() - icon.width()) / 2 : 0;
  const int y = icon.height() < height() ? (height() - icon.height()) / 2 : 0;
  painter.drawImage(QPoint(x, y), icon);
}

// The base version would report nothing either, since this window is not fixed.
void ConfVideoDisplayWindow::resizeEvent(QResizeEvent* /*event*/) {}

ConfSoundbandWindow::ConfSoundbandWindow(QWidget* parent)
    : BaseNativeWindow(parent, false) {}

ConfSoundbandWindow::~ConfSoundbandWindow() = default;

// static
int ConfSoundbandWindow::BarWidth(int level, int width) {
  const int minimum = SoundbandWidget::GetMinLevel();
  int range = SoundbandWidget::GetMaxLevel() - minimum;
  if (range < 1)
    range = 1;
  // The 64-bit product cannot overflow, and the division drops the remainder: in a 320 px window
  // level 5 gives 1600 / 9 = 177 and level 9 the full 320.
  return static_cast<int>(static_cast<int64_t>(level - minimum) * width /
                          range);
}

void ConfSoundbandWindow::paintEvent(QPaintEvent* event) {
  // Null too when the window has no node, as after ~Container has withdrawn the target.
  auto* band = dynamic_cast<SoundbandWidget*>(GetEventTarget());
  if (!band) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), SoundbandWidget::GetBackgroundColor());
  const int bar = BarWidth(band->level(), width());
  if (bar > 0) {
    painter.fillRect(QRect(0, 0, bar, height()),
                     SoundbandWidget::GetLevelColor());
  }
}

}  // namespace conf
