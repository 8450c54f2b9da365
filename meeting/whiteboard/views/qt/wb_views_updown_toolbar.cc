/*
 * Paints the page bar and turns presses into page commands. Presses are tested against the full
 * button rectangles, while painting uses the slightly smaller discs, both taken from the tables
 * below by the same index. A press on a toggle flips the stored state before the signal goes out;
 * the setters change the same state silently, so the owner can follow the document without sending
 * a command back.
 */
#include "meeting/whiteboard/views/qt/wb_views_updown_toolbar.h"

#include <QMouseEvent>
#include <QPainter>

#include "meeting/whiteboard/views/qt/wb_views_toolbar_button.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace wb {

namespace {

// The tops of the slide-show, marker, previous-page and next-page buttons.
constexpr int kPageButtonTops[] = {0, 48, 106, 154};
// The discs' first and last rows.
constexpr int kDiscRows[][2] = {{1, 36}, {49, 84}, {107, 142}, {155, 190}};

}  // namespace

WBViewsUpDownToolbar::WBViewsUpDownToolbar(QWidget* parent) : QWidget(parent) {
  // Only a top-level window has an opacity: as a child the bar shows.
  setWindowOpacity(0.0);
}

WBViewsUpDownToolbar::~WBViewsUpDownToolbar() = default;

void WBViewsUpDownToolbar::SetFirstToggle(bool on) {
  if (first_toggle_ == on)
    return;
  first_toggle_ = on;
  update();
}

void WBViewsUpDownToolbar::SetSecondToggle(bool on) {
  if (second_toggle_ == on)
    return;
  second_toggle_ = on;
  update();
}

// Button 2 covers rows 106 to 143 over the bar's whole width. The rows between buttons, such as 38
// to 47, belong to none.
QRect WBViewsUpDownToolbar::ButtonRect(int index) const {
  return QRect(0, kPageButtonTops[index], width(), kToolbarButtonHeight);
}

// Both corners are inclusive: at a width of 38 the disc spans columns 1 to 36, and disc 0 spans
// rows 1 to 36, which makes it 36 pixels each way.
QRect WBViewsUpDownToolbar::DiscRect(int index) const {
  return QRect(QPoint(1, kDiscRows[index][0]),
               QPoint(width() - 2, kDiscRows[index][1]));
}

// The base handler is not called, so the event stays accepted and a press between the buttons does
// not pass on to the parent widget either.
void WBViewsUpDownToolbar::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->pos();
  if (ButtonRect(0).contains(point)) {
    // The flip comes first because the command is chosen from the new state: from off, the press
    // turns the toggle on and sends kPageCommandStartShow.
    first_toggle_ = !first_toggle_;
    update();
    emit updownTypeChanged(first_toggle_ ? kPageCommandStartShow
                                         : kPageCommandStopShow);
  } else if (ButtonRect(1).contains(point)) {
    second_toggle_ = !second_toggle_;
    update();
    emit updownTypeChanged(second_toggle_ ? kPageCommandMarkerOn
                                          : kPageCommandMarkerOff);
  } else if (ButtonRect(2).contains(point)) {
    emit updownTypeChanged(kPageCommandPrevious);
  } else if (ButtonRect(3).contains(point)) {
    emit updownTypeChanged(kPageCommandNext);
  }
}

void WBViewsUpDownToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintToolbarButton(&painter, DiscRect(0),
                     first_toggle_ ? QStringLiteral("slide-show-btn-on.png")
                                   : QStringLiteral("slide-show-btn.png"));
  PaintToolbarButton(&painter, DiscRect(1),
                     second_toggle_ ? QStringLiteral("marker-btn-on.png")
                                    : QStringLiteral("marker-btn.png"));
  PaintToolbarButton(&painter, DiscRect(2), QStringLiteral("page-up-btn.png"));
  PaintToolbarButton(&painter, DiscRect(3),
                     QStringLiteral("page-down-btn.png"));
}

}  // namespace wb
