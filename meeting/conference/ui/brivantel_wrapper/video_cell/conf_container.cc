/*
 * Keeps a node and its window in step: visibility, bounds and enabled state go from the node to
 * the window, and a size the window reports goes into the node through SetSize. The constructor
 * makes the node the window's event target, and the destructor withdraws it before deleting the
 * window.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"

#include <algorithm>
#include <set>

namespace conf {

Container::Container(NativeWindow* window)
    : window_(window),
      window_object_(dynamic_cast<QObject*>(window)),
      window_is_qt_(window_object_ != nullptr) {
  if (window_)
    window_->SetEventTarget(this);
}

Container::~Container() {
  // Children first: their windows are Qt children of this one.
  RemoveAllChildWidgets(true);
  // QPointer turns null once Qt has deleted the window, and window_ then dangles. A window without
  // a QObject side has no such tracking and is deleted here.
  if (window_ && (!window_is_qt_ || window_object_)) {
    window_->SetEventTarget(nullptr);
    delete window_;
  }
  window_ = nullptr;
}

void Container::SetVisible(bool visible) {
  views::Widget::SetVisible(visible);
  if (window_)
    window_->SetVisible(visible);
}

void Container::OnBoundsChanged(const gfx::Rect& /*previous_bounds*/) {
  if (window_)
    window_->SetBounds(GetBounds());
}

void Container::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (window_)
    window_->SetEnabled(enabled);
}

void Container::OnSizeChanged(const gfx::Size& size) {
  SetSize(size);
}

bool Container::IsAvailable() const {
  return enabled_ && IsVisible() && width() != 0 && height() != 0;
}

void Container::MoveChildren(
    const std::vector<std::pair<views::Widget*, int>>& moves) {
  std::set<views::Widget*> seen_children;
  std::set<int> seen_indices;
  for (const auto& [child, index] : moves) {
    // Recorded before the range check, so a rejected pair still uses up its child: with three
    // children, {A, 5} followed by {A, 0} moves nothing.
    const bool repeated = !seen_children.insert(child).second ||
                          !seen_indices.insert(index).second;
    if (repeated || index < 0 || index >= child_count() ||
        IndexOfChild(child) < 0) {
      continue;
    }
    ReorderChildWidget(child, index);
  }
  LayoutIfVisible();
}

}  // namespace conf
