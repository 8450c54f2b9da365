// Notifications a view sends about itself and its children.
#ifndef CORE_JVIEWS_VIEW_OBSERVER_H_
#define CORE_JVIEWS_VIEW_OBSERVER_H_

namespace views {

class View;

class ViewObserver {
 public:
  virtual void OnChildViewAdded(View* /*observed_view*/, View* /*child*/) {}
  virtual void OnChildViewRemoved(View* /*observed_view*/, View* /*child*/) {}
  virtual void OnViewVisibilityChanged(View* /*observed_view*/) {}
  // Kept for the interface's shape; views never send it.
  virtual void OnViewPreferredSizeChanged(View* /*observed_view*/) {}
  virtual void OnViewBoundsChanged(View* /*observed_view*/) {}
  virtual void OnChildViewReordered(View* /*observed_view*/, View* /*child*/) {}
  virtual void OnViewIsDeleting(View* /*observed_view*/) {}

 protected:
  virtual ~ViewObserver() = default;
};

}  // namespace views

#endif  // CORE_JVIEWS_VIEW_OBSERVER_H_
