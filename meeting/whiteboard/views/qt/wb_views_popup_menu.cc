#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"

#include <QRect>
#include <QTimer>

namespace wb {

namespace {

// No edge of `inner` on or outside an edge of `outer`.
bool StrictlyInside(const QRect& inner, const gfx::Rect& outer) {
  return inner.x() > outer.x() && inner.y() > outer.y() &&
         inner.x() + inner.width() < outer.x() + outer.width() &&
         inner.y() + inner.height() < outer.y() + outer.height();
}

}  // namespace

WbViewsPopupMenu::WbViewsPopupMenu() = default;

WbViewsPopupMenu::~WbViewsPopupMenu() {
  delete toolbar_.data();
}

void WbViewsPopupMenu::SetTarget(Target* target) {
  target_ = target;
}

IWBPopupMenu::Target* WbViewsPopupMenu::GetTarget() const {
  return target_;
}

void WbViewsPopupMenu::Show(void* parent,
                            const gfx::Rect& bounds,
                            const gfx::Point& anchor,
                            int32_t mask,
                            const WBItemDrawConfig& config,
                            base::TimeDelta delay) {
  if (toolbar_ || !parent)
    return;
  auto* toolbar = new WBViewsOptionsToolbar(static_cast<QWidget*>(parent), mask,
                                            shrink_, config);
  const QRect candidate(QPoint(anchor.x(), anchor.y()),
                        toolbar->GetPreferredSize());
  if (!StrictlyInside(candidate, bounds)) {
    delete toolbar;
    return;
  }
  toolbar_ = toolbar;
  toolbar->setGeometry(candidate);
  connect(toolbar, &WBViewsOptionsToolbar::itemDrawConfigChanged, this,
          &WbViewsPopupMenu::OnOptionsToolbarItemDrawConfigChanged);
  connect(toolbar, &WBViewsOptionsToolbar::itemOrderChanged, this,
          &WbViewsPopupMenu::OnOptionsToolbarItemOrderTypeChanged);
  connect(toolbar, &WBViewsOptionsToolbar::shrinkStateChanged, this,
          &WbViewsPopupMenu::OnOptionsToolbarShrinkStateChanged);
  if (delay <= base::TimeDelta()) {
    toolbar->show();
    return;
  }
  // Hidden on purpose: a child of a window not yet shown would appear with
  // it.
  toolbar->hide();
  show_timer_ = new QTimer(this);
  show_timer_->setSingleShot(true);
  connect(show_timer_, &QTimer::timeout, this,
          &WbViewsPopupMenu::OnTimeWithShowOptionsToolbar);
  show_timer_->start(
      static_cast<int>(std::min<int64_t>(delay.InMilliseconds(), INT32_MAX)));
}

void WbViewsPopupMenu::Hide() {
  if (toolbar_) {
    toolbar_->hide();
    // Later: the bar may be hidden from inside one of its own menus.
    toolbar_->deleteLater();
    toolbar_ = nullptr;
  }
  DeleteShowTimer();
}

bool WbViewsPopupMenu::IsShown() const {
  return !toolbar_.isNull();
}

void WbViewsPopupMenu::OnTimeWithShowOptionsToolbar() {
  if (toolbar_)
    toolbar_->show();
  DeleteShowTimer();
}

void WbViewsPopupMenu::OnOptionsToolbarItemDrawConfigChanged(
    int32_t update_flags,
    const WBItemDrawConfig& config) {
  if (target_)
    target_->OnItemDrawConfigChanged(update_flags, config);
}

void WbViewsPopupMenu::OnOptionsToolbarItemOrderTypeChanged(int32_t type) {
  if (target_)
    target_->OnItemOrderChanged(type);
}

void WbViewsPopupMenu::OnOptionsToolbarShrinkStateChanged(bool shrink) {
  if (shrink == shrink_)
    return;
  shrink_ = shrink;
  // The bounds are not asked again: a bar grown near the edge may pass it.
  if (toolbar_)
    toolbar_->resize(toolbar_->GetPreferredSize());
}

void WbViewsPopupMenu::DeleteShowTimer() {
  if (!show_timer_)
    return;
  show_timer_->stop();
  // Later: this may run inside the timer's own timeout.
  show_timer_->deleteLater();
  show_timer_ = nullptr;
}

}  // namespace wb
