// ConfScreenShareViewContainer: the widget of the screen-share viewer
// window that holds the shared desktops: a root native window with a one-
// cell grid of the native view tree. A spare window container fills the
// cell while nobody is viewed; AcquireWindowContainer hands a window
// container out for a sharer (null while the cell is in use) and
// ReleaseWindowContainer takes it back. Display-mode changes of the control
// center reach every viewer in use at once.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_CONTAINER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_CONTAINER_H_

#include <QWidget>

#include <memory>

#include "core/jviews/widget/widget_observer.h"

namespace conf {

class BaseNativeWindow;
class Container;
class ConfScreenShareViewWindowContainer;

class ConfScreenShareViewContainer : public QWidget,
                                     public views::WidgetObserver {
 public:
  ConfScreenShareViewContainer();
  ConfScreenShareViewContainer(const ConfScreenShareViewContainer&) = delete;
  ConfScreenShareViewContainer& operator=(const ConfScreenShareViewContainer&) =
      delete;
  ~ConfScreenShareViewContainer() override;

  ConfScreenShareViewWindowContainer* AcquireWindowContainer();
  void ReleaseWindowContainer(ConfScreenShareViewWindowContainer* container);
  // Makes one window container, numbered in creation order, and appends it
  // to the root; the caller lays the root out.
  ConfScreenShareViewWindowContainer* CreateWindowContainer(bool spare);

  Container* root() const { return root_.get(); }

  // views::WidgetObserver:
  void OnWidgetEmptyCellsChanged(views::Widget* widget,
                                 int previous_empty_cells) override;
  void OnChildWidgetRemoved(views::Widget* widget,
                            views::Widget* child) override;

 private:
  void InitUI();
  void SetDisplayMode(int mode);

  int counter_ = 0;
  BaseNativeWindow* root_window_ = nullptr;
  std::unique_ptr<Container> root_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEW_CONTAINER_H_
