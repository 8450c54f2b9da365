// Notifications a widget sends about itself and its children.
#ifndef CORE_JVIEWS_WIDGET_WIDGET_OBSERVER_H_
#define CORE_JVIEWS_WIDGET_WIDGET_OBSERVER_H_

namespace views {

class Widget;

class WidgetObserver {
 public:
  // At the end of a layout pass when the number of empty cells changed.
  virtual void OnWidgetEmptyCellsChanged(Widget* /*widget*/,
                                         int /*previous_empty_cells*/) {}
  // During a layout pass, once the cells have their bounds; the root view's
  // child views are then the cell views in cell order.
  virtual void OnWidgetLayout(Widget* /*widget*/) {}
  virtual void OnChildWidgetAdded(Widget* /*widget*/, Widget* /*child*/) {}
  // After the child left the list, before it is deleted.
  virtual void OnChildWidgetRemoved(Widget* /*widget*/, Widget* /*child*/) {}
  virtual void OnWidgetBoundsChanged(Widget* /*widget*/) {}
  virtual void OnChildWidgetReordered(Widget* /*widget*/, Widget* /*child*/) {}
  // From the destructor, after the children were released.
  virtual void OnWidgetDestroying(Widget* /*widget*/) {}

  virtual ~WidgetObserver() = default;
};

}  // namespace views

#endif  // CORE_JVIEWS_WIDGET_WIDGET_OBSERVER_H_
