/*
 * Places the visible children of a host in one row or column and works out how large that host
 * wants to be. Layout goes over the children twice: the first pass adds up main axis sizes and
 * weights, the second moves a running position along the axis, adds each weighted child's share of
 * the free space and sets the bounds. The preferred size methods take a separate path that ignores
 * weights and adds the host's insets and the border at the end. Both paths read margins through
 * ViewWrapper, which counts main axis margins as part of a child's size unless the layout
 * collapses them.
 */
#include "core/jviews/box_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/jviews/view.h"
#include "core/jviews/view_properties.h"
#include "gfx/safe_integer_conversions.h"

namespace views {
namespace {

enum Axis { kHorizontalAxis, kVerticalAxis };

// Insets along one axis only: the larger of the two leading and of the two
// trailing sides.
gfx::Insets MaxAxisInsets(Axis axis,
                          const gfx::Insets& leading1,
                          const gfx::Insets& leading2,
                          const gfx::Insets& trailing1,
                          const gfx::Insets& trailing2) {
  // The arguments of gfx::Insets run top, left, bottom, right. Leading sides of 4 and 7 with
  // trailing sides of 3 and 1 give left 7 and right 3.
  if (axis == kHorizontalAxis) {
    return gfx::Insets(0, std::max(leading1.left(), leading2.left()), 0,
                       std::max(trailing1.right(), trailing2.right()));
  }
  return gfx::Insets(std::max(leading1.top(), leading2.top()), 0,
                     std::max(trailing1.bottom(), trailing2.bottom()), 0);
}

// The part [start, end) of [area_start, area_end); when nothing is left, an
// empty range at the nearest point of the area.
void ClipRange(int start,
               int end,
               int area_start,
               int area_end,
               int* out_start,
               int* out_end) {
  int low = std::max(start, area_start);
  int high = std::min(end, area_end);
  // With the area [0, 100), the range [120, 150) gives low 120 and high 100, so it becomes an
  // empty range at 100.
  if (high <= low) {
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    low = std::clamp(low, area_start, std::max(area_start, area_end));
    high = low;
  }
  *out_start = low;
  *out_end = high;
}

// The kit's rectangle intersection, except that a child left with nothing
// keeps an empty rectangle at its place inside |area| instead of moving to
// the origin: a child of size 0 stays where the layout put it.
gfx::Rect ClipToArea(const gfx::Rect& bounds, const gfx::Rect& area) {
  int left, right, top, bottom;
  // The axes are clipped apart, so a child can lose its width and still keep its height.
  ClipRange(bounds.x(), bounds.right(), area.x(), area.right(), &left, &right);
  ClipRange(bounds.y(), bounds.bottom(), area.y(), area.bottom(), &top,
            &bottom);
  gfx::Rect result;
  result.SetByBounds(left, top, right, bottom);
  return result;
}

}  // namespace

// A short-lived view of one child with a copy of its margins.
class BoxLayout::ViewWrapper {
 public:
  ViewWrapper() = default;
  // |view| may be null, as when NextVisibleView finds no further child. The margins then stay
  // zero, and only view() and margins() may be called, because the other methods dereference the
  // view.
  ViewWrapper(const BoxLayout* layout, View* view)
      : view_(view), layout_(layout) {
    if (view_) {
      if (const gfx::Insets* margins = view_->GetProperty(kMarginsKey))
        margins_ = *margins;
    }
  }

  // With collapsing on, margins stay out of the result because the layout merges them with the
  // spacing itself.
  int GetHeightForWidth(int width) const {
    if (layout_->collapse_margins_spacing_)
      return view_->GetHeightForWidth(width);
    if (layout_->orientation_ == kHorizontal) {
      return gfx::SaturatedAdd(
          view_->GetHeightForWidth(
              std::max(0, gfx::SaturatedSub(width, margins_.width()))),
          margins_.height());
    }
    return gfx::SaturatedAdd(view_->GetHeightForWidth(width),
                             margins_.height());
  }

  // A 40 wide child with left and right margins of 5 reports 50 unless margins collapse, so a sum
  // over the children already holds their margins.
  gfx::Size GetPreferredSize() const {
    gfx::Size size = view_->GetPreferredSize();
    if (!layout_->collapse_margins_spacing_)
      size.Enlarge(margins_.width(), margins_.height());
    return size;
  }

  // Takes back the main axis margins that the measured size included. In a row, x 10 and width 50
  // with margins of 3 left and 2 right become x 13 and width 45. Cross axis margins are not
  // touched, because Layout has already cut them off through |min_child_area|.
  void SetBoundsRect(const gfx::Rect& bounds) {
    gfx::Rect new_bounds = bounds;
    if (!layout_->collapse_margins_spacing_) {
      if (layout_->orientation_ == kHorizontal) {
        new_bounds.set_x(gfx::SaturatedAdd(bounds.x(), margins_.left()));
        new_bounds.set_width(
            std::max(0, gfx::SaturatedSub(bounds.width(), margins_.width())));
      } else {
        new_bounds.set_y(gfx::SaturatedAdd(bounds.y(), margins_.top()));
        new_bounds.set_height(
            std::max(0, gfx::SaturatedSub(bounds.height(), margins_.height())));
      }
    }
    view_->SetBoundsRect(new_bounds);
  }

  View* view() const { return view_; }
  const gfx::Insets& margins() const { return margins_; }
  bool visible() const { return view_->visible(); }

 private:
  // Borrowed, like the layout pointer below: a wrapper lives for one loop step or one call and
  // frees neither.
  View* view_ = nullptr;
  const BoxLayout* layout_ = nullptr;
  gfx::Insets margins_;
};

BoxLayout::BoxLayout(Orientation orientation,
                     const gfx::Insets& inside_border_insets,
                     int between_child_spacing,
                     bool collapse_margins_spacing)
    : orientation_(orientation),
      inside_border_insets_(inside_border_insets),
      between_child_spacing_(between_child_spacing),
      collapse_margins_spacing_(collapse_margins_spacing) {}

BoxLayout::~BoxLayout() = default;

// Replaces an earlier weight. Nothing moves until the next Layout call reads it.
void BoxLayout::SetFlexForView(const View* view, int flex) {
  flex_map_[view] = flex;
}

void BoxLayout::ClearFlexForView(const View* view) {
  flex_map_.erase(view);
}

// Looked up on each query and not copied, so it reaches children added earlier too. An explicit
// weight of 0 is still an entry and keeps a child from taking this default.
void BoxLayout::SetDefaultFlex(int default_flex) {
  default_flex_ = default_flex;
}

int BoxLayout::GetFlexForView(const View* view) const {
  auto it = flex_map_.find(view);
  // Weights below 0 are outside the contract; they count as 0 so that the
  // shares still add up to the free space.
  return std::max(0, it == flex_map_.end() ? default_flex_ : it->second);
}

void BoxLayout::Installed(View* host) {
  host_ = host;
}

// Weights are keyed by address, so an entry left behind could pass to a new view allocated at the
// same place.
void BoxLayout::ViewRemoved(View* /*host*/, View* view) {
  ClearFlexForView(view);
}

// Two passes are needed because a share depends on the total size and total weight. Both must
// agree on which children take up room, or the running position drifts away from the free space
// computed first.
void BoxLayout::Layout(View* host) {
  gfx::Rect child_area(host->GetContentsBounds());
  child_area.Inset(MainAxisOuterMargin(host));
  // When collapsing, the cross axis border is applied later, child by child, because it has to be
  // compared with that child's own margins.
  if (!collapse_margins_spacing_) {
    if (orientation_ == kHorizontal) {
      child_area.Inset(0, inside_border_insets_.top(), 0,
                       inside_border_insets_.bottom());
    } else {
      child_area.Inset(inside_border_insets_.left(), 0,
                       inside_border_insets_.right(), 0);
    }
  }
  // With no room left, the children keep the bounds they had.
  if (child_area.IsEmpty())
    return;

  int64_t total_main_axis_size = 0;
  int num_visible = 0;
  int64_t flex_sum = 0;
  for (int i = 0; i < host->child_count(); ++i) {
    ViewWrapper child(this, host->child_at(i));
    if (!child.visible())
      continue;
    int flex = GetFlexForView(child.view());
    int child_main_axis_size = MainAxisSizeForView(child, child_area.width());
    // A child with neither size nor weight gets no spacing either; the second pass makes the
    // matching test before it moves the position.
    if (child_main_axis_size == 0 && flex == 0)
      continue;
    total_main_axis_size +=
        static_cast<int64_t>(child_main_axis_size) +
        MainAxisMarginBetweenViews(child,
                                   ViewWrapper(this, NextVisibleView(host, i)));
    ++num_visible;
    flex_sum += flex;
  }
  if (!num_visible)
    return;

  // The loop also counted a spacing after the last child. Three children of 20 with spacing 5 add
  // up to 75, and 70 is the real total.
  total_main_axis_size -= between_child_spacing_;
  // Negative when the children do not fit; the shares below are then negative and shrink the
  // children that have a weight.
  int main_free_space = gfx::ClampToInt(
      static_cast<int64_t>(MainAxisSize(child_area)) - total_main_axis_size);
  int main_position = MainAxisPosition(child_area);
  int64_t total_padding = 0;
  int64_t current_flex = 0;
  for (int i = 0; i < host->child_count(); ++i) {
    ViewWrapper child(this, host->child_at(i));
    if (!child.visible())
      continue;

    gfx::Insets child_margins =
        collapse_margins_spacing_
            ? MaxAxisInsets(
                  orientation_ == kHorizontal ? kVerticalAxis : kHorizontalAxis,
                  child.margins(), inside_border_insets_, child.margins(),
                  inside_border_insets_)
            : child.margins();
    gfx::Rect min_child_area(child_area);
    if (orientation_ == kHorizontal)
      min_child_area.Inset(0, child_margins.top(), 0, child_margins.bottom());
    else
      min_child_area.Inset(child_margins.left(), 0, child_margins.right(), 0);

    gfx::Rect bounds(child_area);
    SetMainAxisPosition(main_position, &bounds);

    int flex = GetFlexForView(child.view());
    int64_t padding = 0;
    if (flex > 0) {
      current_flex += flex;
      // Each share is the rounded running target minus what earlier children received, so rounding
      // errors do not pile up. Free space 10 over three weights of 1 has the targets 3, 7 and 10,
      // which gives 3, 4 and 3. The product can exceed 64 bits, and |flex_sum| is not 0 here
      // because the first pass counted this child's weight.
      __int128 share = static_cast<__int128>(main_free_space) * current_flex;
      int64_t quot = static_cast<int64_t>(share / flex_sum);
      int64_t rem = static_cast<int64_t>(share % flex_sum);
      padding = quot - total_padding;
      // Rounds halves away from zero. The division truncates toward zero, so the correction takes
      // the sign of the free space.
      if (std::llabs(rem) * 2 >= flex_sum)
        padding += main_free_space > 0 ? 1 : -1;
      total_padding += padding;
    }

    int child_main_axis_size = MainAxisSizeForView(child, child_area.width());
    // A negative share can be larger than the child's size, which then stops at 0.
    SetMainAxisSize(
        gfx::ClampToInt(std::max<int64_t>(0, child_main_axis_size + padding)),
        &bounds);
    // A weighted child keeps its spacing even when it has shrunk to nothing, just as it was
    // counted above.
    if (MainAxisSize(bounds) > 0 || flex > 0) {
      main_position = gfx::ClampToInt(
          static_cast<int64_t>(main_position) + MainAxisSize(bounds) +
          MainAxisMarginBetweenViews(
              child, ViewWrapper(this, NextVisibleView(host, i))));
    }

    // Children that run past the end of the area are cut off there, and the cross axis margins
    // take effect here.
    child.SetBoundsRect(ClipToArea(bounds, min_child_area));
  }
}

// Only a column needs the width first, since its children's heights may depend on it; a row passes
// on 0, which goes unused.
gfx::Size BoxLayout::GetPreferredSize(const View* host) const {
  int width = 0;
  if (orientation_ == kVertical) {
    gfx::Rect child_view_area;
    for (int i = 0; i < host->child_count(); ++i) {
      const View* view = host->child_at(i);
      ViewWrapper child(this, const_cast<View*>(view));
      if (!child.visible())
        continue;
      gfx::Size child_size = view->GetPreferredSize();
      // Centring each child on x = 0 lets a margin on one side overlap the extra width of a wider
      // child. Widths of 10 and 20, with a left margin of 5 on the first, give [-10, 5) and [-10,
      // 10), so the union is 20 wide and not 25.
      gfx::Rect child_bounds(-(child_size.width() / 2), 0, child_size.width(),
                             child_size.height());
      child_bounds.Inset(-child.margins().left(), 0, -child.margins().right(),
                         0);
      child_view_area.Union(child_bounds);
    }
    width = child_view_area.width();
  }
  return GetPreferredSizeForChildWidth(host, width);
}

int BoxLayout::GetPreferredHeightForWidth(const View* host, int width) const {
  int child_width = gfx::SaturatedSub(width, NonChildSize(host).width());
  return GetPreferredSizeForChildWidth(host, child_width).height();
}

// A row ignores |child_area_width| and uses preferred sizes; a column keeps that width and adds up
// the heights its children need at it.
gfx::Size BoxLayout::GetPreferredSizeForChildWidth(const View* host,
                                                   int child_area_width) const {
  gfx::Size child_area_size;
  if (orientation_ == kHorizontal) {
    gfx::Rect child_area_bounds;
    int position = 0;
    for (int i = 0; i < host->child_count(); ++i) {
      ViewWrapper child(this, const_cast<View*>(host->child_at(i)));
      if (!child.visible())
        continue;
      gfx::Size size = child.view()->GetPreferredSize();
      // A size with either side 0 is empty, so such a child adds neither width nor spacing.
      if (size.IsEmpty())
        continue;
      int width =
          collapse_margins_spacing_
              ? size.width()
              : gfx::SaturatedAdd(size.width(), child.margins().width());
      gfx::Rect child_bounds(position, -(size.height() / 2), width,
                             size.height());
      gfx::Insets child_margins =
          collapse_margins_spacing_
              ? MaxAxisInsets(kVerticalAxis, child.margins(),
                              inside_border_insets_, child.margins(),
                              inside_border_insets_)
              : child.margins();
      child_bounds.Inset(0, -child_margins.top(), 0, -child_margins.bottom());
      child_area_bounds.Union(child_bounds);
      position = gfx::ClampToInt(
          static_cast<int64_t>(position) + child_bounds.width() +
          MainAxisMarginBetweenViews(
              child, ViewWrapper(this, NextVisibleView(host, i))));
    }
    child_area_size = child_area_bounds.size();
  } else {
    int64_t height = 0;
    for (int i = 0; i < host->child_count(); ++i) {
      ViewWrapper child(this, const_cast<View*>(host->child_at(i)));
      if (!child.visible())
        continue;
      int child_height = MainAxisSizeForView(child, child_area_width);
      ViewWrapper next(this, NextVisibleView(host, i));
      // Spacing goes only between a child with some height and a visible follower, so none trails
      // the last child.
      if (next.view() && child_height > 0)
        height += MainAxisMarginBetweenViews(child, next);
      height += child_height;
    }
    child_area_size.SetSize(child_area_width, gfx::ClampToInt(height));
  }

  gfx::Size non_child_size = NonChildSize(host);
  return gfx::Size(
      gfx::SaturatedAdd(child_area_size.width(), non_child_size.width()),
      gfx::SaturatedAdd(child_area_size.height(), non_child_size.height()));
}

gfx::Size BoxLayout::NonChildSize(const View* host) const {
  const gfx::Insets& insets = host->GetInsets();
  if (!collapse_margins_spacing_) {
    return gfx::Size(
        gfx::SaturatedAdd(insets.width(), inside_border_insets_.width()),
        gfx::SaturatedAdd(insets.height(), inside_border_insets_.height()));
  }
  gfx::Insets margin = MainAxisOuterMargin(host);
  return gfx::Size(
      gfx::SaturatedAdd(gfx::SaturatedAdd(insets.width(), margin.width()),
                        inside_border_insets_.width()),
      gfx::SaturatedAdd(gfx::SaturatedAdd(insets.height(), margin.height()),
                        inside_border_insets_.height()));
}

int BoxLayout::MainAxisSize(const gfx::Rect& rect) const {
  return orientation_ == kHorizontal ? rect.width() : rect.height();
}

int BoxLayout::MainAxisPosition(const gfx::Rect& rect) const {
  return orientation_ == kHorizontal ? rect.x() : rect.y();
}

void BoxLayout::SetMainAxisSize(int size, gfx::Rect* rect) const {
  if (orientation_ == kHorizontal)
    rect->set_width(size);
  else
    rect->set_height(size);
}

void BoxLayout::SetMainAxisPosition(int position, gfx::Rect* rect) const {
  if (orientation_ == kHorizontal)
    rect->set_x(position);
  else
    rect->set_y(position);
}

int BoxLayout::MainAxisLeadingInset(const gfx::Insets& insets) const {
  return orientation_ == kHorizontal ? insets.left() : insets.top();
}

int BoxLayout::MainAxisTrailingInset(const gfx::Insets& insets) const {
  return orientation_ == kHorizontal ? insets.right() : insets.bottom();
}

// When collapsing, a border of 8 and a first child's margin of 12 leave 12 and not 20. With no
// visible child the null wrappers have zero margins and the border remains.
gfx::Insets BoxLayout::MainAxisOuterMargin(const View* host) const {
  Axis axis = orientation_ == kHorizontal ? kHorizontalAxis : kVerticalAxis;
  if (collapse_margins_spacing_) {
    ViewWrapper first(this, FirstVisibleView(host));
    ViewWrapper last(this, LastVisibleView(host));
    return MaxAxisInsets(axis, inside_border_insets_, first.margins(),
                         inside_border_insets_, last.margins());
  }
  return MaxAxisInsets(axis, inside_border_insets_, gfx::Insets(),
                       inside_border_insets_, gfx::Insets());
}

// Spacing 6, trailing margin 10 and leading margin 4 collapse to a gap of 10. A null neighbour
// yields the plain spacing, which Layout relies on when it takes one spacing off its total.
int BoxLayout::MainAxisMarginBetweenViews(const ViewWrapper& leading,
                                          const ViewWrapper& trailing) const {
  if (!collapse_margins_spacing_ || !leading.view() || !trailing.view())
    return between_child_spacing_;
  return std::max(between_child_spacing_,
                  std::max(MainAxisTrailingInset(leading.margins()),
                           MainAxisLeadingInset(trailing.margins())));
}

int BoxLayout::MainAxisSizeForView(const ViewWrapper& view,
                                   int child_area_width) const {
  return orientation_ == kHorizontal ? view.GetPreferredSize().width()
                                     : view.GetHeightForWidth(child_area_width);
}

// An |index| of -1 searches from the first child. The const_cast is there because ViewWrapper
// holds a mutable view even for a const host.
View* BoxLayout::NextVisibleView(const View* host, int index) const {
  for (int i = index + 1; i < host->child_count(); ++i) {
    const View* view = host->child_at(i);
    if (view->visible())
      return const_cast<View*>(view);
  }
  return nullptr;
}

View* BoxLayout::FirstVisibleView(const View* host) const {
  return NextVisibleView(host, -1);
}

View* BoxLayout::LastVisibleView(const View* host) const {
  for (int i = host->child_count() - 1; i >= 0; --i) {
    const View* view = host->child_at(i);
    if (view->visible())
      return const_cast<View*>(view);
  }
  return nullptr;
}

}  // namespace views
