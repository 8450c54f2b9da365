// A rectangle in a tree of views, without any native window.
//
// A view has bounds in its parent's coordinates, a visibility flag, an id,
// ordered children (owned unless client-owned), an optional layout manager
// that positions the children, insets, margins and observers. Layout is the
// only active behaviour: setting a view's bounds lays it out again when its
// size changed, and laying out a view lays out its children. A view tree is
// used from one thread only.
#ifndef CORE_JVIEWS_VIEW_H_
#define CORE_JVIEWS_VIEW_H_

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/jviews/class_property.h"
#include "core/jviews/layout_manager.h"
#include "core/jviews/observer_set.h"
#include "gfx/insets.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "gfx/size.h"

namespace views {

class View;
class ViewObserver;

struct ViewHierarchyChangedDetails {
  ViewHierarchyChangedDetails() = default;
  ViewHierarchyChangedDetails(bool is_add,
                              View* parent,
                              View* child,
                              View* move_view)
      : is_add(is_add), parent(parent), child(child), move_view(move_view) {}

  bool is_add = false;
  // The view the child was added to or removed from.
  View* parent = nullptr;
  // The view the notice is about.
  View* child = nullptr;
  // The other parent when the child moves between parents.
  View* move_view = nullptr;
};

// |rect| inset by |insets|, the size clamped at 0 and the origin kept inside
// |rect| when the insets are larger than it.
gfx::Rect InsetRectInside(const gfx::Rect& rect, const gfx::Insets& insets);

class View : public ui::PropertyHandler {
 public:
  using Views = std::vector<View*>;

  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  ~View() override;

  // Tree ---------------------------------------------------------------------

  // Appends |view| unless it already is a child of this view.
  void AddChildView(View* view);
  // Inserts |view| at |index| (0..child_count()); a child of this view is
  // moved there instead. Adding a view to itself ends the process.
  void AddChildViewAt(View* view, int index);
  // Moves a child to |index| (negative: the last position); the children in
  // between shift by one. An index past the end is ignored.
  void ReorderChildView(View* view, int index);
  // Takes |view| out of the children without deleting it.
  void RemoveChildView(View* view);
  // Removes the first child until none is left, deleting those that are not
  // client-owned when |delete_children| is true.
  void RemoveAllChildViews(bool delete_children);

  int child_count() const { return static_cast<int>(children_.size()); }
  bool has_children() const { return !children_.empty(); }
  View* child_at(int index) { return children_[index]; }
  const View* child_at(int index) const { return children_[index]; }
  int GetIndexOf(const View* view) const;
  // True for this view and its descendants.
  bool Contains(const View* view) const;
  View* parent() { return parent_; }
  const View* parent() const { return parent_; }

  // A null observer ends the process; adding one twice keeps one entry.
  void AddObserver(ViewObserver* observer);
  void RemoveObserver(ViewObserver* observer);
  bool HasObserver(const ViewObserver* observer) const;

  // Geometry -----------------------------------------------------------------

  // Stores |bounds| less the margins; see the .cc for when it lays out.
  void SetBoundsRect(const gfx::Rect& bounds);
  void SetBounds(int x, int y, int width, int height);
  void SetPosition(const gfx::Point& position);
  void SetSize(const gfx::Size& size);
  void SetX(int x);
  void SetY(int y);

  const gfx::Rect& bounds() const { return bounds_; }
  int x() const { return bounds_.x(); }
  int y() const { return bounds_.y(); }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  const gfx::Size& size() const { return bounds_.size(); }
  const gfx::Point& origin() const { return bounds_.origin(); }

  // 0, 0, width, height.
  gfx::Rect GetLocalBounds() const;
  // The same as GetLocalBounds(): layout managers read the insets themselves.
  gfx::Rect GetContentsBounds() const;

  const gfx::Insets& GetInsets() const { return insets_; }
  void SetInsets(const gfx::Insets& insets) { insets_ = insets; }

  // Subtracted from every rectangle given to SetBoundsRect from now on.
  void SetMargins(const gfx::Insets& margins) { margins_ = margins; }
  const gfx::Insets& margins() const { return margins_; }

  // The preferred size set from outside, else CalculatePreferredSize().
  gfx::Size GetPreferredSize() const;
  void SetPreferredSize(const gfx::Size& size);
  void SizeToPreferredSize();

  int GetMirroredX() const;
  int GetMirroredXForRect(const gfx::Rect& rect) const;
  int GetMirroredXInView(int x) const;
  int GetMirroredXWithWidthInView(int x, int width) const;
  gfx::Rect GetMirroredBounds() const;
  gfx::Point GetMirroredPosition() const;

  // |rect| in this view's coordinates moved into the parent's (the smallest
  // enclosing integer rectangle).
  gfx::Rect ConvertRectToParent(const gfx::Rect& rect) const;
  // ConvertRectToParent for this view and every ancestor in turn.
  gfx::Rect ConvertRectToWidget(const gfx::Rect& rect) const;

  // Layout and state ---------------------------------------------------------

  // Marks this view and every ancestor as needing layout.
  void InvalidateLayout();
  bool needs_layout() const { return needs_layout_; }

  // Takes ownership. Installing the installed manager does nothing;
  // otherwise the old one is destroyed and the new one told Installed().
  void SetLayoutManager(LayoutManager* layout_manager);
  template <typename T>
  T* SetLayoutManager(std::unique_ptr<T> layout_manager) {
    T* result = layout_manager.get();
    SetLayoutManager(static_cast<LayoutManager*>(layout_manager.release()));
    return result;
  }
  LayoutManager* GetLayoutManager() const { return layout_manager_.get(); }

  bool visible() const { return visible_; }

  int id() const { return id_; }
  void set_id(int id) { id_ = id; }

  bool owned_by_client() const { return owned_by_client_; }
  void set_owned_by_client() { owned_by_client_ = true; }

  // Adds this view to (removes it from) the lists of descendants to notify of
  // every ancestor. Repeated calls change nothing.
  void RegisterForVisibleBoundsNotification();
  void UnregisterForVisibleBoundsNotification();

  // Overridable behaviour ----------------------------------------------------

  // -1: no baseline.
  virtual int GetBaseline() const;
  virtual gfx::Size GetMinimumSize() const;
  virtual gfx::Size GetMaximumSize() const;
  virtual int GetHeightForWidth(int width) const;
  virtual void SetVisible(bool visible);
  // Visible and the parent is drawn; a view without parent is never drawn.
  virtual bool IsDrawn() const;
  virtual Views GetChildrenInZOrder();
  virtual void Layout();
  // This view when the id matches, else the first match among the
  // descendants in depth-first pre-order.
  virtual View* GetViewByID(int id);
  virtual const View* GetViewByID(int id) const;

 protected:
  virtual gfx::Size CalculatePreferredSize() const;
  virtual void OnBoundsChanged(const gfx::Rect& previous_bounds);
  virtual void ChildPreferredSizeChanged(View* child);
  virtual void ChildVisibilityChanged(View* child);
  virtual void PreferredSizeChanged();
  virtual bool GetNeedsNotificationWhenVisibleBoundsChange() const;
  virtual void OnVisibleBoundsChanged();
  virtual void ViewHierarchyChanged(const ViewHierarchyChangedDetails& details);
  virtual void VisibilityChanged(View* starting_from, bool is_visible);

 private:
  void DoRemoveChildView(View* view,
                         bool delete_removed_view,
                         View* new_parent);
  void ViewHierarchyChangedImpl(const ViewHierarchyChangedDetails& details);
  void PropagateAddNotifications(const ViewHierarchyChangedDetails& details);
  void PropagateRemoveNotifications(View* old_parent, View* new_parent);
  void PropagateVisibilityNotifications(View* start, bool is_visible);

  // Keeps the ancestors' lists of descendants to notify in step with the
  // tree: registered views of |subtree| join or leave the lists of this view
  // and its ancestors.
  void AddRegisteredDescendants(View* subtree);
  void RemoveRegisteredDescendants(View* subtree);
  void AddDescendantToNotify(View* view);
  void RemoveDescendantToNotify(View* view);

  bool owned_by_client_ = false;
  int id_ = 0;
  View* parent_ = nullptr;
  // A deque: removing every child from the front stays linear.
  std::deque<View*> children_;
  gfx::Insets insets_;
  std::optional<gfx::Size> preferred_size_;
  gfx::Rect bounds_;
  bool visible_ = true;
  bool registered_for_visible_bounds_notification_ = false;
  std::unique_ptr<Views> descendants_to_notify_;
  bool needs_layout_ = true;
  std::unique_ptr<LayoutManager> layout_manager_;
  gfx::Insets margins_;
  ObserverSet<ViewObserver> observers_;
};

}  // namespace views

#endif  // CORE_JVIEWS_VIEW_H_
