// A node of the widget tree: a rectangle with ordered child widgets, a few
// marks and layout parameters, and observers. Nothing is painted and no input
// is handled; clients follow the widgets' rectangles through the
// notifications.
//
// Every widget owns one root view that stores its bounds (relative to the
// parent widget), visibility and id. A widget arranges its children with one
// of fourteen built-in layouts chosen by its layout type; the pass is run by
// the root view's Layout(). A tree is used from one thread.
#ifndef CORE_JVIEWS_WIDGET_WIDGET_H_
#define CORE_JVIEWS_WIDGET_WIDGET_H_

#include <memory>
#include <vector>

#include "core/jviews/observer_set.h"
#include "core/jviews/view.h"
#include "core/jviews/widget/widget_observer.h"
#include "gfx/insets.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "gfx/size.h"

namespace views {

class GridLayout;

class Widget {
 public:
  // The root view: holds the widget's geometry and runs its layout pass.
  class WidgetView : public View {
   public:
    explicit WidgetView(Widget* widget);
    ~WidgetView() override;

    Widget* widget() const { return widget_; }

    // The layout pass: builds the cells, lays them out, tells the observers
    // and takes the cells down again.
    void Layout() override;

   protected:
    void OnBoundsChanged(const gfx::Rect& previous_bounds) override;

   private:
    Widget* const widget_;
  };

  // The most cells one layout pass builds. Cell counts come from the child
  // count, the client's maximum or the area; beyond this (far more than any
  // screen shows) the count is cut, so that a pass never allocates without
  // bound.
  static constexpr int kMaxCellCount = 4096;

  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  // Overridable behaviour (in this order).
  virtual void SetFlag(bool flag);
  virtual void SetVisible(bool visible);
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds);
  // Arranges the children by layout type.
  virtual void Layout();

  // Children ---------------------------------------------------------------

  // Appends |child| unless it already is a child of this widget.
  void AddChildWidget(Widget* child);
  // Inserts |child| at |index| (0..child_count()); a child of this widget is
  // reordered instead, a child of another widget moved here. Adding a widget
  // to itself ends the process.
  void AddChildWidgetAt(Widget* child, int index);
  // Removes |child| and deletes it unless it is client-owned.
  void RemoveChildWidget(Widget* child);
  // Removes all children, the last first; deletes them (unless client-owned)
  // when |delete_children| is true.
  void RemoveAllChildWidgets(bool delete_children);
  // Removes (and deletes unless client-owned) every flagged child.
  void RemoveFlaggedChildren();
  // Puts |child| in the place of the first flagged child (removing that
  // child) when |child| is not flagged itself; otherwise appends it.
  void AddChildWidgetReplacingFlagged(Widget* child);
  // Moves |child| to |index| (negative: the last position) by exchanging it
  // with the child there; an index past the end is ignored.
  void ReorderChildWidget(Widget* child, int index);
  void SwapChildWidgets(Widget* a, Widget* b);

  int child_count() const { return static_cast<int>(children_.size()); }
  Widget* child_at(int index) { return children_[index]; }
  const Widget* child_at(int index) const { return children_[index]; }
  int IndexOfChild(const Widget* child) const;
  // True for this widget and its descendants.
  bool Contains(const Widget* widget) const;
  Widget* parent() { return parent_; }
  const Widget* parent() const { return parent_; }
  // This widget or the first descendant (depth first, pre-order) with |id|.
  Widget* GetWidgetByID(int id);
  Widget* FirstFlaggedChild();
  // The first index >= |start| of a visible occupied child, or -1.
  int NextShownChildIndex(int start) const;
  // Whether the client may add one more unflagged child.
  bool CanAddChild() const;
  int VisibleChildCount() const;
  int CountFlaggedChildren() const;
  int CountUnflaggedChildren() const;
  int CountOccupiedChildren() const;
  int CountTrailingFlaggedChildren() const;

  // A null observer ends the process; an observer is added once.
  void AddObserver(WidgetObserver* observer);
  void RemoveObserver(WidgetObserver* observer);
  bool HasObserver(const WidgetObserver* observer) const;

  // Geometry and state -----------------------------------------------------

  void SetBounds(int x, int y, int width, int height);
  void SetBoundsRect(const gfx::Rect& bounds);
  void SetSize(const gfx::Size& size);
  void SetPosition(const gfx::Point& position);
  void SetX(int x);
  void SetY(int y);
  gfx::Rect GetBounds() const { return root_view_->bounds(); }
  int x() const { return root_view_->x(); }
  int y() const { return root_view_->y(); }
  int width() const { return root_view_->width(); }
  int height() const { return root_view_->height(); }
  gfx::Size size() const { return root_view_->size(); }
  gfx::Rect GetLocalBounds() const { return root_view_->GetLocalBounds(); }
  const gfx::Insets& GetInsets() const { return root_view_->GetInsets(); }
  void SetInsets(const gfx::Insets& insets) { root_view_->SetInsets(insets); }
  gfx::Rect ConvertRectToParent(const gfx::Rect& rect) const {
    return root_view_->ConvertRectToParent(rect);
  }
  gfx::Rect ConvertRectToWidget(const gfx::Rect& rect) const {
    return root_view_->ConvertRectToWidget(rect);
  }
  bool IsVisible() const { return root_view_->visible(); }
  int GetID() const { return root_view_->id(); }
  void SetID(int id) { root_view_->set_id(id); }
  WidgetView* GetRootView() { return root_view_.get(); }
  const WidgetView* GetRootView() const { return root_view_.get(); }

  // Runs the layout pass when the widget is visible.
  void LayoutIfVisible();
  void InvalidateLayout() { root_view_->InvalidateLayout(); }
  int GetEmptyCellCount() const { return empty_cell_count_; }

  bool owned_by_client() const { return owned_by_client_; }
  void set_owned_by_client() { owned_by_client_ = true; }
  void SetOccupied(bool occupied) { occupied_ = occupied; }
  bool IsOccupied() const { return occupied_; }
  bool IsFlagged() const { return flagged_; }
  void SetLayoutType(int layout_type) { layout_type_ = layout_type; }
  int layout_type() const { return layout_type_; }
  void set_spacing(int spacing) { spacing_ = spacing; }
  int spacing() const { return spacing_; }
  void set_max_children(int max_children) { max_children_ = max_children; }
  int max_children() const { return max_children_; }
  float aspect_width() const { return aspect_width_; }
  float aspect_height() const { return aspect_height_; }

  // Trimming surplus children (removed children are deleted unless
  // client-owned) ----------------------------------------------------------

  // Removes up to |count| visible children: spare ones from the end first,
  // then spare ones from the start, then unoccupied and at last occupied
  // ones from the end.
  void TrimChildren(int count);
  // Removes up to |count| visible flagged children from the run of flagged
  // children at the end of the list.
  void RemoveTrailingFlaggedChildren(int count);
  // Removes up to |count| visible flagged children, searched from the start.
  void RemoveLeadingFlaggedChildren(int count);

  // The thumbnail size of the picture-in-picture layout.
  gfx::Size ComputeThumbnailSize() const;

 protected:
  void DoRemoveChildWidget(Widget* child, bool delete_child);

  // The root views of the visible children in child order, then new
  // placeholders, until there are |count|; all are attached to the root view
  // in that order (the root view owns the placeholders).
  std::vector<View*> CollectCellViews(int count);

  // The built-in layout types.
  void LayoutSquareGrid();
  void LayoutBigTopRight();
  void LayoutBigTopLeft();
  void LayoutRing();
  void LayoutPictureInPicture();
  void LayoutAspectGrid();
  void LayoutSideBySide();
  void LayoutOneOverTwo();
  void LayoutTwoOverOne();
  void LayoutBigLeft();
  void LayoutBigRight();
  void LayoutBigTopStrip();
  void LayoutTwoTopStrip();
  void LayoutAuto();

 private:
  // Runs the layout function of |type| (0..13; others do nothing).
  void RunLayoutType(int type);
  // The cell count c of the layouts that honour max_children.
  int RequestedCellCount() const;
  // Installs a grid on the root view with |columns| columns splitting the
  // width (column set 0) and returns it; |row_heights| receives the split of
  // the height into |rows| rows, the weights to start the rows with.
  GridLayout* InstallCellGrid(int columns,
                              int rows,
                              std::vector<int>* row_heights);
  // Adds |cell| to |grid| at the next column of the current row, with
  // margins by the lead and trail rule for the rows and columns it spans.
  void AddGridCell(GridLayout* grid,
                   View* cell,
                   int row,
                   int row_span,
                   int rows,
                   int column,
                   int column_span,
                   int columns) const;
  // Types 0 and 5: a grid of |columns| x |rows| cells, row by row.
  void LayoutEvenGrid(const std::vector<View*>& cells, int columns, int rows);
  void LayoutBigCorner(bool big_on_left);
  void LayoutThreeCells(bool one_on_top);
  void LayoutBigAndFour(bool big_on_left);
  void LayoutStrip(int top_cells);
  int DoRemoveTrailingFlagged(int count);
  int DoRemoveLeadingFlagged(int count);
  int lead() const;
  int trail() const;

  bool owned_by_client_ = false;
  bool occupied_ = false;
  bool flagged_ = false;
  int layout_type_ = -1;
  float aspect_width_ = 4.0f;
  float aspect_height_ = 3.0f;
  int spacing_ = 0;
  int max_children_ = -1;
  int empty_cell_count_ = 0;
  Widget* parent_ = nullptr;
  std::unique_ptr<WidgetView> root_view_;
  std::vector<Widget*> children_;
  ObserverSet<WidgetObserver> observers_;
};

}  // namespace views

#endif  // CORE_JVIEWS_WIDGET_WIDGET_H_
