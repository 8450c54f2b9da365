/*
 * Keeps the tree of widgets and passes geometry and visibility on to a root view that each Widget
 * owns. A bounds change goes to the root view, which calls back into the widget and then tells the
 * observers. Children are held as raw pointers in display order; the parent deletes them unless
 * they are marked as owned by the client. The child list and parent pointers are updated before
 * observers are told, so a callback sees the new state.
 */
#include "core/jviews/widget/widget.h"

#include <algorithm>

#include "base/logging.h"

namespace views {

// WidgetView
// -------------------------------------------------------------------

Widget::WidgetView::WidgetView(Widget* widget) : widget_(widget) {
  // The widget holds this view in a unique_ptr. A parent view that shows it as a cell must not
  // delete it as well.
  set_owned_by_client();
}

Widget::WidgetView::~WidgetView() = default;

// The widget's own hook runs before the observers are told, so they see whatever it has changed.
void Widget::WidgetView::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  widget_->OnBoundsChanged(previous_bounds);
  widget_->observers_.Notify([this](WidgetObserver* observer) {
    observer->OnWidgetBoundsChanged(widget_);
  });
}

// Widget
// -----------------------------------------------------------------------

Widget::Widget() : root_view_(std::make_unique<WidgetView>(this)) {}

// Detaches from the parent without deletion, since this object is already being destroyed and a
// second delete would be fatal.
Widget::~Widget() {
  if (parent_)
    parent_->DoRemoveChildWidget(this, false);

  // The children move to a local list and lose their parent pointer before any is deleted.
  // Otherwise each child's destructor would call back into DoRemoveChildWidget and change the list
  // during the loop.
  std::vector<Widget*> children;
  children.swap(children_);
  for (Widget* child : children) {
    child->parent_ = nullptr;
    if (!child->owned_by_client_)
      delete child;
  }

  // Observers are told while the root view still exists, so they can read the bounds; the child
  // list is empty by now.
  observers_.Notify(
      [this](WidgetObserver* observer) { observer->OnWidgetDestroying(this); });
  root_view_.reset();
}

void Widget::SetFlag(bool flag) {
  flagged_ = flag;
}

void Widget::SetVisible(bool visible) {
  root_view_->SetVisible(visible);
}

void Widget::OnBoundsChanged(const gfx::Rect& /*previous_bounds*/) {}

// Children
// ---------------------------------------------------------------------

void Widget::AddChildWidget(Widget* child) {
  // A widget that is already a child keeps its place. Null goes on to AddChildWidgetAt, which
  // ignores it.
  if (child && child->parent_ == this)
    return;
  AddChildWidgetAt(child, child_count());
}

void Widget::AddChildWidgetAt(Widget* child, int index) {
  CHECK(child != this) << "You cannot add a widget as its own child";
  if (!child)
    return;
  if (child->parent_ == this) {
    ReorderChildWidget(child, index);
    return;
  }
  // Leaves the old parent first and is not deleted, so a widget is never in two child lists.
  if (child->parent_)
    child->parent_->DoRemoveChildWidget(child, false);

  // Out-of-range positions move to the nearest end: with two children, 7 becomes 2 and -1 becomes
  // 0. This differs from a reorder, where a negative index means the last place.
  index = std::clamp(index, 0, child_count());
  child->parent_ = this;
  children_.insert(children_.begin() + index, child);
  observers_.Notify([this, child](WidgetObserver* observer) {
    observer->OnChildWidgetAdded(this, child);
  });
}

void Widget::RemoveChildWidget(Widget* child) {
  DoRemoveChildWidget(child, true);
}

void Widget::RemoveAllChildWidgets(bool delete_children) {
  // Each call erases the child before it notifies, so the loop moves on even if the child is not
  // deleted.
  while (!children_.empty())
    DoRemoveChildWidget(children_.back(), delete_children);
}

void Widget::RemoveFlaggedChildren() {
  // Collected first, because each removal erases from children_ and would upset a loop over it.
  // The walk goes backwards, so the last flagged child is removed first.
  std::vector<Widget*> flagged;
  for (int i = child_count() - 1; i >= 0; --i) {
    if (children_[i]->flagged_)
      flagged.push_back(children_[i]);
  }
  for (Widget* child : flagged)
    DoRemoveChildWidget(child, true);
}

void Widget::AddChildWidgetReplacingFlagged(Widget* child) {
  if (child && !child->flagged_) {
    Widget* flagged = FirstFlaggedChild();
    if (flagged && flagged != child) {
      // The index must be read before the removal, after which the flagged child can no longer be
      // found.
      int index = IndexOfChild(flagged);
      DoRemoveChildWidget(flagged, true);
      AddChildWidgetAt(child, index);
      return;
    }
  }
  AddChildWidget(child);
}

void Widget::ReorderChildWidget(Widget* child, int index) {
  // A negative index means the last place. With no children it stays at -1 and is caught by the
  // check below.
  if (index < 0)
    index = child_count() - 1;
  else if (index >= child_count())
    return;
  int current = IndexOfChild(child);
  // Widgets that are not children are ignored.
  if (index < 0 || current < 0 || current == index)
    return;
  // An exchange, not a shift: moving 3 to index 0 in 1, 2, 3, 4 gives 3, 2, 1, 4. Observers hear
  // of the moved child but not of the one it displaced.
  std::swap(children_[current], children_[index]);
  observers_.Notify([this, child](WidgetObserver* observer) {
    observer->OnChildWidgetReordered(this, child);
  });
}

void Widget::SwapChildWidgets(Widget* a, Widget* b) {
  if (a == b)
    return;
  int index_a = IndexOfChild(a);
  int index_b = IndexOfChild(b);
  // Both must be children of this widget, or nothing is changed.
  if (index_a < 0 || index_b < 0)
    return;
  std::swap(children_[index_a], children_[index_b]);
  observers_.Notify([this, a, b](WidgetObserver* observer) {
    observer->OnChildWidgetReordered(this, a);
    observer->OnChildWidgetReordered(this, b);
  });
}

// Each removal of a single child comes through here. When ~Widget calls it, the subclass part of
// the child is already destroyed, so observers can rely on the Widget part alone.
void Widget::DoRemoveChildWidget(Widget* child, bool delete_child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end())
    return;
  // Must be cleared before the delete below, or the child's destructor would call back into this
  // method.
  child->parent_ = nullptr;
  // Decided before the observers run, so a child that is to be kept is not touched again after the
  // notification.
  bool should_delete = delete_child && !child->owned_by_client_;
  children_.erase(it);
  observers_.Notify([this, child](WidgetObserver* observer) {
    observer->OnChildWidgetRemoved(this, child);
  });
  if (should_delete)
    delete child;
}

int Widget::IndexOfChild(const Widget* child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// Walks up from the given widget along the parent pointers. A widget contains itself, and null
// gives false.
bool Widget::Contains(const Widget* widget) const {
  for (const Widget* w = widget; w; w = w->parent_) {
    if (w == this)
      return true;
  }
  return false;
}

// Searches itself first and then each child's whole subtree in list order. If an id occurs twice,
// the first match in that order wins.
Widget* Widget::GetWidgetByID(int id) {
  if (GetID() == id)
    return this;
  for (Widget* child : children_) {
    if (Widget* found = child->GetWidgetByID(id))
      return found;
  }
  return nullptr;
}

// Hidden children are considered too, unlike in the counting methods below.
Widget* Widget::FirstFlaggedChild() {
  for (Widget* child : children_) {
    if (child->flagged_)
      return child;
  }
  return nullptr;
}

// The start index is included, and a negative one counts as 0. A child must be both occupied and
// visible.
int Widget::NextShownChildIndex(int start) const {
  for (int i = std::max(start, 0); i < child_count(); ++i) {
    if (children_[i]->occupied_ && children_[i]->IsVisible())
      return i;
  }
  return -1;
}

// Hidden and flagged children take no room. Where the type has no capacity of its own,
// max_children_ decides: -1 means no limit, while 0 or any other negative value refuses each
// child.
bool Widget::CanAddChild() const {
  switch (layout_type_) {
    case 6:
      return CountUnflaggedChildren() < 2;
    case 7:
    case 8:
      return CountUnflaggedChildren() < 3;
    case 9:
    case 10:
      return CountUnflaggedChildren() < 5;
    default:
      return max_children_ == -1 || CountUnflaggedChildren() < max_children_;
  }
}

int Widget::VisibleChildCount() const {
  return static_cast<int>(
      std::count_if(children_.begin(), children_.end(),
                    [](const Widget* child) { return child->IsVisible(); }));
}

int Widget::CountFlaggedChildren() const {
  return static_cast<int>(std::count_if(
      children_.begin(), children_.end(), [](const Widget* child) {
        return child->IsVisible() && child->flagged_;
      }));
}

// A hidden child is counted neither here nor among the flagged ones, so the two counts add up to
// VisibleChildCount.
int Widget::CountUnflaggedChildren() const {
  return static_cast<int>(std::count_if(
      children_.begin(), children_.end(), [](const Widget* child) {
        return child->IsVisible() && !child->flagged_;
      }));
}

int Widget::CountOccupiedChildren() const {
  return static_cast<int>(std::count_if(
      children_.begin(), children_.end(), [](const Widget* child) {
        return child->IsVisible() && child->occupied_;
      }));
}

int Widget::CountTrailingFlaggedChildren() const {
  int count = 0;
  // An unflagged child ends the run even if it is hidden; a hidden flagged one is passed over
  // without being counted.
  for (int i = child_count() - 1; i >= 0 && children_[i]->flagged_; --i) {
    if (children_[i]->IsVisible())
      ++count;
  }
  return count;
}

void Widget::AddObserver(WidgetObserver* observer) {
  CHECK(observer);
  observers_.Add(observer);
}

void Widget::RemoveObserver(WidgetObserver* observer) {
  observers_.Remove(observer);
}

bool Widget::HasObserver(const WidgetObserver* observer) const {
  return observers_.Has(observer);
}

// Geometry and state
// -----------------------------------------------------------

void Widget::SetBounds(int x, int y, int width, int height) {
  // Negative sizes become 0, while the position may be negative. SetSize, SetPosition, SetX and
  // SetY come through here too.
  SetBoundsRect(gfx::Rect(x, y, std::max(0, width), std::max(0, height)));
}

void Widget::SetBoundsRect(const gfx::Rect& bounds) {
  // No observer is told here; the root view reports the change through its OnBoundsChanged.
  root_view_->SetBoundsRect(bounds);
}

void Widget::SetSize(const gfx::Size& size) {
  SetBounds(x(), y(), size.width(), size.height());
}

void Widget::SetPosition(const gfx::Point& position) {
  SetBounds(position.x(), position.y(), width(), height());
}

void Widget::SetX(int x) {
  SetBounds(x, y(), width(), height());
}

void Widget::SetY(int y) {
  SetBounds(x(), y, width(), height());
}

// Runs a pass without a size change, for example after the layout type has changed.
void Widget::LayoutIfVisible() {
  if (IsVisible())
    root_view_->Layout();
}

}  // namespace views
