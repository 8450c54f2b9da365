#include "core/jviews/view.h"

#include <algorithm>
#include <cstdint>

#include "base/logging.h"
#include "core/jviews/rtl.h"
#include "core/jviews/view_observer.h"
#include "gfx/rect_conversions.h"
#include "gfx/rect_f.h"

namespace views {

gfx::Rect InsetRectInside(const gfx::Rect& rect, const gfx::Insets& insets) {
  // A leading inset larger than the rectangle would move an empty result out
  // of it; such an inset is cut down to the rectangle's size.
  int left = std::min(insets.left(), rect.width());
  int top = std::min(insets.top(), rect.height());
  gfx::Rect result = rect;
  result.Inset(left, top, insets.right(), insets.bottom());
  int64_t width =
      static_cast<int64_t>(rect.width()) - insets.left() - insets.right();
  int64_t height =
      static_cast<int64_t>(rect.height()) - insets.top() - insets.bottom();
  result.set_width(gfx::ClampToInt(std::max<int64_t>(width, 0)));
  result.set_height(gfx::ClampToInt(std::max<int64_t>(height, 0)));
  return result;
}

View::View() = default;

View::~View() {
  if (parent_)
    parent_->DoRemoveChildView(this, false, nullptr);

  std::deque<View*> children;
  children.swap(children_);
  for (View* child : children) {
    child->parent_ = nullptr;
    if (!child->owned_by_client_)
      delete child;
  }

  observers_.Notify(
      [this](ViewObserver* observer) { observer->OnViewIsDeleting(this); });

  layout_manager_.reset();
  descendants_to_notify_.reset();
  ClearProperties();
}

// Tree -----------------------------------------------------------------------

void View::AddChildView(View* view) {
  if (view && view->parent_ == this)
    return;
  AddChildViewAt(view, child_count());
}

void View::AddChildViewAt(View* view, int index) {
  CHECK(view != this) << "You cannot add a view as its own child";
  if (!view)
    return;

  View* old_parent = view->parent_;
  if (old_parent == this) {
    ReorderChildView(view, index);
    return;
  }
  if (old_parent)
    old_parent->DoRemoveChildView(view, false, this);

  index = std::clamp(index, 0, child_count());
  view->parent_ = this;
  children_.insert(children_.begin() + index, view);

  ViewHierarchyChangedDetails details(true, this, view, old_parent);
  for (View* v = this; v; v = v->parent_)
    v->ViewHierarchyChangedImpl(details);
  view->PropagateAddNotifications(details);
  AddRegisteredDescendants(view);

  if (layout_manager_)
    layout_manager_->ViewAdded(this, view);
  observers_.Notify([this, view](ViewObserver* observer) {
    observer->OnChildViewAdded(this, view);
  });
}

void View::ReorderChildView(View* view, int index) {
  if (index < 0)
    index = child_count() - 1;
  else if (index >= child_count())
    return;
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end() || it == children_.begin() + index)
    return;
  children_.erase(it);
  children_.insert(children_.begin() + index, view);
  observers_.Notify([this, view](ViewObserver* observer) {
    observer->OnChildViewReordered(this, view);
  });
}

void View::RemoveChildView(View* view) {
  DoRemoveChildView(view, false, nullptr);
}

void View::RemoveAllChildViews(bool delete_children) {
  while (!children_.empty())
    DoRemoveChildView(children_.front(), delete_children, nullptr);
}

int View::GetIndexOf(const View* view) const {
  auto it = std::find(children_.begin(), children_.end(), view);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

bool View::Contains(const View* view) const {
  for (const View* v = view; v; v = v->parent_) {
    if (v == this)
      return true;
  }
  return false;
}

void View::AddObserver(ViewObserver* observer) {
  CHECK(observer);
  observers_.Add(observer);
}

void View::RemoveObserver(ViewObserver* observer) {
  observers_.Remove(observer);
}

bool View::HasObserver(const ViewObserver* observer) const {
  return observers_.Has(observer);
}

void View::DoRemoveChildView(View* view,
                             bool delete_removed_view,
                             View* new_parent) {
  if (!view || GetIndexOf(view) < 0)
    return;

  view->PropagateRemoveNotifications(this, new_parent);
  RemoveRegisteredDescendants(view);
  view->parent_ = nullptr;
  bool should_delete = delete_removed_view && !view->owned_by_client_;
  // The notices may have changed the children; look the view up again.
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it != children_.end())
    children_.erase(it);

  if (layout_manager_)
    layout_manager_->ViewRemoved(this, view);
  observers_.Notify([this, view](ViewObserver* observer) {
    observer->OnChildViewRemoved(this, view);
  });
  if (should_delete)
    delete view;
}

void View::ViewHierarchyChangedImpl(
    const ViewHierarchyChangedDetails& details) {
  ViewHierarchyChanged(details);
  details.parent->needs_layout_ = true;
}

void View::PropagateAddNotifications(
    const ViewHierarchyChangedDetails& details) {
  for (int i = 0; i < child_count(); ++i)
    child_at(i)->PropagateAddNotifications(details);
  ViewHierarchyChangedImpl(details);
}

void View::PropagateRemoveNotifications(View* old_parent, View* new_parent) {
  for (int i = 0; i < child_count(); ++i)
    child_at(i)->PropagateRemoveNotifications(old_parent, new_parent);
  ViewHierarchyChangedDetails details(false, old_parent, this, new_parent);
  for (View* v = this; v; v = v->parent_)
    v->ViewHierarchyChangedImpl(details);
}

void View::PropagateVisibilityNotifications(View* start, bool is_visible) {
  for (int i = 0; i < child_count(); ++i)
    child_at(i)->PropagateVisibilityNotifications(start, is_visible);
  VisibilityChanged(start, is_visible);
}

// Visible-bounds notices -----------------------------------------------------

void View::RegisterForVisibleBoundsNotification() {
  if (registered_for_visible_bounds_notification_)
    return;
  registered_for_visible_bounds_notification_ = true;
  for (View* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
    ancestor->AddDescendantToNotify(this);
}

void View::UnregisterForVisibleBoundsNotification() {
  if (!registered_for_visible_bounds_notification_)
    return;
  registered_for_visible_bounds_notification_ = false;
  for (View* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
    ancestor->RemoveDescendantToNotify(this);
}

void View::AddRegisteredDescendants(View* subtree) {
  if (subtree->registered_for_visible_bounds_notification_) {
    for (View* ancestor = this; ancestor; ancestor = ancestor->parent_)
      ancestor->AddDescendantToNotify(subtree);
  }
  for (View* child : subtree->children_)
    AddRegisteredDescendants(child);
}

void View::RemoveRegisteredDescendants(View* subtree) {
  if (subtree->registered_for_visible_bounds_notification_) {
    for (View* ancestor = this; ancestor; ancestor = ancestor->parent_)
      ancestor->RemoveDescendantToNotify(subtree);
  }
  for (View* child : subtree->children_)
    RemoveRegisteredDescendants(child);
}

void View::AddDescendantToNotify(View* view) {
  if (!descendants_to_notify_)
    descendants_to_notify_ = std::make_unique<Views>();
  if (std::find(descendants_to_notify_->begin(), descendants_to_notify_->end(),
                view) == descendants_to_notify_->end()) {
    descendants_to_notify_->push_back(view);
  }
}

void View::RemoveDescendantToNotify(View* view) {
  if (!descendants_to_notify_)
    return;
  auto it = std::find(descendants_to_notify_->begin(),
                      descendants_to_notify_->end(), view);
  if (it != descendants_to_notify_->end())
    descendants_to_notify_->erase(it);
  if (descendants_to_notify_->empty())
    descendants_to_notify_.reset();
}

// Geometry -------------------------------------------------------------------

void View::SetBoundsRect(const gfx::Rect& bounds) {
  gfx::Rect inset_bounds = InsetRectInside(bounds, margins_);
  if (inset_bounds == bounds_) {
    if (needs_layout_) {
      needs_layout_ = false;
      Layout();
    }
    return;
  }

  gfx::Rect previous_bounds = bounds_;
  bounds_ = inset_bounds;

  OnBoundsChanged(previous_bounds);
  if (needs_layout_ || previous_bounds.size() != size()) {
    needs_layout_ = false;
    Layout();
  }
  if (GetNeedsNotificationWhenVisibleBoundsChange())
    OnVisibleBoundsChanged();
  if (descendants_to_notify_) {
    Views descendants = *descendants_to_notify_;
    for (View* descendant : descendants)
      descendant->OnVisibleBoundsChanged();
  }

  observers_.Notify(
      [this](ViewObserver* observer) { observer->OnViewBoundsChanged(this); });
}

void View::SetBounds(int x, int y, int width, int height) {
  SetBoundsRect(gfx::Rect(x, y, std::max(0, width), std::max(0, height)));
}

void View::SetPosition(const gfx::Point& position) {
  SetBounds(position.x(), position.y(), width(), height());
}

void View::SetSize(const gfx::Size& size) {
  SetBounds(x(), y(), size.width(), size.height());
}

void View::SetX(int x) {
  SetBounds(x, y(), width(), height());
}

void View::SetY(int y) {
  SetBounds(x(), y, width(), height());
}

gfx::Rect View::GetLocalBounds() const {
  return gfx::Rect(size());
}

gfx::Rect View::GetContentsBounds() const {
  return GetLocalBounds();
}

gfx::Size View::GetPreferredSize() const {
  if (preferred_size_)
    return *preferred_size_;
  return CalculatePreferredSize();
}

void View::SetPreferredSize(const gfx::Size& size) {
  if (preferred_size_ && *preferred_size_ == size)
    return;
  preferred_size_ = size;
  PreferredSizeChanged();
}

void View::SizeToPreferredSize() {
  gfx::Size preferred = GetPreferredSize();
  if (preferred != size())
    SetBounds(x(), y(), preferred.width(), preferred.height());
}

int View::GetMirroredX() const {
  return parent_ ? parent_->GetMirroredXForRect(bounds_) : x();
}

int View::GetMirroredXForRect(const gfx::Rect& rect) const {
  if (!IsRTL())
    return rect.x();
  return gfx::ClampToInt(static_cast<int64_t>(width()) - rect.x() -
                         rect.width());
}

int View::GetMirroredXInView(int x) const {
  if (!IsRTL())
    return x;
  return gfx::ClampToInt(static_cast<int64_t>(width()) - x);
}

int View::GetMirroredXWithWidthInView(int x, int width) const {
  if (!IsRTL())
    return x;
  return gfx::ClampToInt(static_cast<int64_t>(this->width()) - x - width);
}

gfx::Rect View::GetMirroredBounds() const {
  return gfx::Rect(GetMirroredX(), y(), width(), height());
}

gfx::Point View::GetMirroredPosition() const {
  return gfx::Point(GetMirroredX(), y());
}

gfx::Rect View::ConvertRectToParent(const gfx::Rect& rect) const {
  gfx::RectF moved(rect);
  gfx::Point position = GetMirroredPosition();
  moved.Offset(static_cast<float>(position.x()),
               static_cast<float>(position.y()));
  return gfx::ToEnclosingRect(moved);
}

gfx::Rect View::ConvertRectToWidget(const gfx::Rect& rect) const {
  gfx::Rect result = rect;
  for (const View* v = this; v; v = v->parent_)
    result = v->ConvertRectToParent(result);
  return result;
}

// Layout and state -----------------------------------------------------------

void View::InvalidateLayout() {
  for (View* v = this; v; v = v->parent_)
    v->needs_layout_ = true;
}

void View::SetLayoutManager(LayoutManager* layout_manager) {
  if (layout_manager == layout_manager_.get())
    return;
  layout_manager_.reset(layout_manager);
  if (layout_manager_)
    layout_manager_->Installed(this);
}

// Overridable behaviour ------------------------------------------------------

int View::GetBaseline() const {
  return -1;
}

gfx::Size View::GetMinimumSize() const {
  return GetPreferredSize();
}

gfx::Size View::GetMaximumSize() const {
  return gfx::Size();
}

int View::GetHeightForWidth(int width) const {
  if (layout_manager_)
    return layout_manager_->GetPreferredHeightForWidth(this, width);
  return GetPreferredSize().height();
}

void View::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  visible_ = visible;
  if (parent_)
    parent_->ChildVisibilityChanged(this);
  observers_.Notify([this](ViewObserver* observer) {
    observer->OnViewVisibilityChanged(this);
  });
  PropagateVisibilityNotifications(this, visible);
}

bool View::IsDrawn() const {
  return visible_ && parent_ && parent_->IsDrawn();
}

View::Views View::GetChildrenInZOrder() {
  return Views(children_.begin(), children_.end());
}

void View::Layout() {
  needs_layout_ = false;
  if (layout_manager_)
    layout_manager_->Layout(this);
  // Index loop: a child's layout may not touch this list, but a bounds check
  // per step keeps a misbehaving one from reading past its end.
  for (int i = 0; i < child_count(); ++i) {
    View* child = children_[i];
    if (child->needs_layout_ || !layout_manager_) {
      child->needs_layout_ = false;
      child->Layout();
    }
  }
}

View* View::GetViewByID(int id) {
  return const_cast<View*>(static_cast<const View*>(this)->GetViewByID(id));
}

const View* View::GetViewByID(int id) const {
  if (id == id_)
    return this;
  for (const View* child : children_) {
    const View* found = child->GetViewByID(id);
    if (found)
      return found;
  }
  return nullptr;
}

gfx::Size View::CalculatePreferredSize() const {
  if (layout_manager_)
    return layout_manager_->GetPreferredSize(this);
  return gfx::Size();
}

void View::OnBoundsChanged(const gfx::Rect& /*previous_bounds*/) {}

void View::ChildPreferredSizeChanged(View* /*child*/) {}

void View::ChildVisibilityChanged(View* /*child*/) {}

void View::PreferredSizeChanged() {
  InvalidateLayout();
  if (parent_)
    parent_->ChildPreferredSizeChanged(this);
}

bool View::GetNeedsNotificationWhenVisibleBoundsChange() const {
  return false;
}

void View::OnVisibleBoundsChanged() {}

void View::ViewHierarchyChanged(
    const ViewHierarchyChangedDetails& /*details*/) {}

void View::VisibilityChanged(View* /*starting_from*/, bool /*is_visible*/) {}

}  // namespace views
