// WbViewsPopupMenu: the view set's own item pop-up. Asked by the main
// drawing window while items are selected, it puts the item options bar
// (WBViewsOptionsToolbar) on the window at the given point, at once or
// after a delay, but only when the bar lies strictly inside the given
// bounds; it passes the bar's changes to its target. The bar's shrink
// state is kept from one show to the next. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_POPUP_MENU_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_POPUP_MENU_H_

#include <QObject>
#include <QPointer>
#include <cstdint>

#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"
#include "meeting/whiteboard/views/ui_base/wb_popup_menu_interface.h"

class QTimer;

namespace wb {

class WbViewsPopupMenu : public QObject, public IWBPopupMenu {
  Q_OBJECT

 public:
  WbViewsPopupMenu();
  WbViewsPopupMenu(const WbViewsPopupMenu&) = delete;
  WbViewsPopupMenu& operator=(const WbViewsPopupMenu&) = delete;
  // Deletes a bar still shown.
  ~WbViewsPopupMenu() override;

  // IWBPopupMenu. `parent` is the QWidget the bar goes on; `bounds` and
  // `anchor` are in its coordinates. Nothing without a parent.
  void SetTarget(Target* target) override;
  Target* GetTarget() const override;
  void Show(void* parent,
            const gfx::Rect& bounds,
            const gfx::Point& anchor,
            int32_t mask,
            const WBItemDrawConfig& config,
            base::TimeDelta delay) override;
  void Hide() override;
  bool IsShown() const override;

  // The bar while one is shown or waiting to appear, else null.
  WBViewsOptionsToolbar* options_toolbar() const { return toolbar_; }
  // The timer while the bar waits to appear, else null.
  QTimer* show_timer() const { return show_timer_; }
  bool shrink() const { return shrink_; }

 public slots:
  void OnTimeWithShowOptionsToolbar();
  void OnOptionsToolbarItemDrawConfigChanged(
      int32_t update_flags,
      const wb::WBItemDrawConfig& config);
  void OnOptionsToolbarItemOrderTypeChanged(int32_t type);
  void OnOptionsToolbarShrinkStateChanged(bool shrink);

 private:
  void DeleteShowTimer();

  Target* target_ = nullptr;
  // A child of the window it shows on, which may delete it first.
  QPointer<WBViewsOptionsToolbar> toolbar_;
  QTimer* show_timer_ = nullptr;
  bool shrink_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_POPUP_MENU_H_
