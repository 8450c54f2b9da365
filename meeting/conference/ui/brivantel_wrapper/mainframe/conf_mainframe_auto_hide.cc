// The primary frame's bars in full screen: pinned in the layout, or
// floating over the workspace, sliding out a second after the pointer
// leaves the hot zones along the screen's top and bottom edges and back in
// when it enters one.
#include <QCursor>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_timings.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"

namespace conf {
namespace {

// What the hot zones leave out for an unfolded video strip (left) and
// function panel (right).
constexpr int kLeftPanelWidth = 180;
constexpr int kRightPanelWidth = 280;
// A pointer that moved no more than this since the last check rests.
constexpr int kRestingDistance = 10;

}  // namespace

void ConfMainframe::slot_PinningBar(int frame_index, bool pinned) {
  if (frame_index != frame_index_)
    return;
  if (tool_bar_) {
    if (!pinned) {
      main_layout_->removeWidget(tool_bar_);
      tool_bar_->raise();
    } else {
      tool_bar_->StopAnimations();
      tool_bar_->show();
      if (main_layout_->indexOf(tool_bar_) < 0)
        main_layout_->insertWidget(0, tool_bar_, 0);
    }
  }
  if (control_bar_) {
    if (!pinned) {
      main_layout_->removeWidget(control_bar_);
      control_bar_->raise();
    } else {
      control_bar_->StopAnimations();
      control_bar_->show();
      if (main_layout_->indexOf(control_bar_) < 0)
        main_layout_->addWidget(control_bar_, 0);
    }
  }
  if (hide_bar_timer_)
    hide_bar_timer_->stop();
  if (pinned) {
    if (mouse_check_timer_)
      mouse_check_timer_->stop();
    return;
  }
  if (!mouse_check_timer_) {
    mouse_check_timer_ = new QTimer(this);
    connect(mouse_check_timer_, &QTimer::timeout, this,
            &ConfMainframe::slot_CheckMouseTimer);
  }
  if (!mouse_check_timer_->isActive())
    mouse_check_timer_->start(GetBarTimings().mouse_check_ms);
}

void ConfMainframe::slot_CheckMouseTimer() {
  if (!tool_bar_ || !control_bar_)
    return;
  QScreen* screen = this->screen();
  const QRect s = screen ? screen->geometry() : QRect();
  const QPoint previous = last_cursor_pos_;
  last_cursor_pos_ = QCursor::pos();
  const QPoint p = last_cursor_pos_;
  if (s.contains(p)) {
    int left = s.left();
    int width = s.width();
    if (!left_folded_) {
      left += kLeftPanelWidth;
      width -= kLeftPanelWidth;
    }
    if (!right_folded_)
      width -= kRightPanelWidth;
    const QRect top_zone(left, s.top(), width, tool_bar_->height());
    const QRect bottom_zone(left, s.bottom() - control_bar_->height() + 1,
                            width, control_bar_->height());
    if (top_zone.contains(p) || bottom_zone.contains(p)) {
      if (hide_bar_timer_)
        hide_bar_timer_->stop();
      if (ConfControlCenter* cc =
              ConfDataCenter::GetInstance(true)->control_center())
        cc->ShowBar();
      return;
    }
    if (qAbs(p.x() - previous.x()) <= kRestingDistance &&
        qAbs(p.y() - previous.y()) <= kRestingDistance) {
      return;
    }
  }
  if (!hide_bar_timer_) {
    hide_bar_timer_ = new QTimer(this);
    hide_bar_timer_->setSingleShot(true);
    if (ConfControlCenter* cc =
            ConfDataCenter::GetInstance(true)->control_center()) {
      connect(hide_bar_timer_, &QTimer::timeout, cc,
              &ConfControlCenter::sig_HideBar);
    }
  }
  if (!hide_bar_timer_->isActive())
    hide_bar_timer_->start(GetBarTimings().hide_delay_ms);
}

void ConfMainframe::slot_ShowBar() {
  if (tool_bar_)
    tool_bar_->ShowAnimated();
  if (control_bar_)
    control_bar_->ShowAnimation();
}

void ConfMainframe::slot_HideBar() {
  if (tool_bar_)
    tool_bar_->HideAnimated();
  if (control_bar_)
    control_bar_->HideAnimation();
}

}  // namespace conf
