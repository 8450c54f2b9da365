// A layout manager that lines up the visible children of its host along a
// main axis, horizontal or vertical.
//
// Children are packed from the start of the main axis with a fixed spacing
// (or collapsed margins) between neighbours and stretched over the content
// area on the cross axis, less their own margins (the kMarginsKey property).
// Space left over or missing along the main axis is shared by the children
// with a flex weight, in proportion to their weights, rounded so that the
// shares add up exactly to the free space.
#ifndef CORE_JVIEWS_BOX_LAYOUT_H_
#define CORE_JVIEWS_BOX_LAYOUT_H_

#include <map>

#include "core/jviews/layout_manager.h"
#include "gfx/insets.h"
#include "gfx/rect.h"
#include "gfx/size.h"

namespace views {

class View;

class BoxLayout : public LayoutManager {
 public:
  enum Orientation {
    kHorizontal = 0,
    kVertical = 1,
  };

  // |inside_border_insets| is the space kept between the host's content
  // bounds and the children. With |collapse_margins_spacing| adjacent
  // margins, spacing and border insets merge to their maximum instead of
  // adding up.
  explicit BoxLayout(Orientation orientation,
                     const gfx::Insets& inside_border_insets = gfx::Insets(),
                     int between_child_spacing = 0,
                     bool collapse_margins_spacing = false);
  BoxLayout(const BoxLayout&) = delete;
  BoxLayout& operator=(const BoxLayout&) = delete;
  ~BoxLayout() override;

  // Weights are meant to be >= 0; a child without its own weight has the
  // default one (0 unless set).
  void SetFlexForView(const View* view, int flex);
  void ClearFlexForView(const View* view);
  void SetDefaultFlex(int default_flex);
  int GetFlexForView(const View* view) const;

  // LayoutManager:
  void Installed(View* host) override;
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;
  int GetPreferredHeightForWidth(const View* host, int width) const override;
  void ViewRemoved(View* host, View* view) override;

 private:
  class ViewWrapper;

  // Main and cross axis accessors of rectangles and sizes.
  int MainAxisSize(const gfx::Rect& rect) const;
  int MainAxisPosition(const gfx::Rect& rect) const;
  void SetMainAxisSize(int size, gfx::Rect* rect) const;
  void SetMainAxisPosition(int position, gfx::Rect* rect) const;

  int MainAxisLeadingInset(const gfx::Insets& insets) const;
  int MainAxisTrailingInset(const gfx::Insets& insets) const;

  gfx::Insets MainAxisOuterMargin(const View* host) const;
  int MainAxisMarginBetweenViews(const ViewWrapper& leading,
                                 const ViewWrapper& trailing) const;
  int MainAxisSizeForView(const ViewWrapper& view, int child_area_width) const;
  gfx::Size NonChildSize(const View* host) const;
  gfx::Size GetPreferredSizeForChildWidth(const View* host,
                                          int child_area_width) const;

  // The first visible child of |host| after |index|, or null.
  View* NextVisibleView(const View* host, int index) const;
  View* FirstVisibleView(const View* host) const;
  View* LastVisibleView(const View* host) const;

  const Orientation orientation_;
  const gfx::Insets inside_border_insets_;
  const int between_child_spacing_;
  std::map<const View*, int> flex_map_;
  int default_flex_ = 0;
  const bool collapse_margins_spacing_;
  View* host_ = nullptr;
};

}  // namespace views

#endif  // CORE_JVIEWS_BOX_LAYOUT_H_
