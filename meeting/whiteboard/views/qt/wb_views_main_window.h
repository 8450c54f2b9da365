// The whiteboard's main drawing window as a Qt widget. All drawing and
// editing logic is its base's (`uibase::WbMainWindow`); the widget paints
// by handing a canvas over its QPainter to the base's renderer, passes
// mouse, key and input-method events to the base's event target (fetched
// from the native painter at every event), sets the cursor the base's hit
// tests choose, switches text input on and off, and shows the closed hand
// while a page is dragged. Its own observers hear of presses and moves
// while a document is shown, in viewport pixels, so that a workspace can
// show its hidden bars.
//
// The window is the content widget of its scroll view. Its destructor
// detaches it from its document and scroll view, so it must be destroyed
// before the scroll view and the view controller (take it out of the
// scroll area first). UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MAIN_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MAIN_WINDOW_H_

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "base/observer_list.h"
#include "gfx/point.h"
#include "meeting/whiteboard/views/ui_base/wb_main_window.h"

namespace wb {

class WBViewsMainWindow : public QWidget, public uibase::WbMainWindow {
  Q_OBJECT

 public:
  // Told of presses and moves while a document is shown; points are in
  // viewport pixels (the widget position less the scroll position).
  class Observer {
   public:
    virtual void OnMouseMove(const gfx::Point& point) = 0;
    virtual void OnMousePress(const gfx::Point& point) = 0;
    virtual ~Observer() = default;
  };

  // Shows the closed hand while a page is dragged; its destruction puts
  // back the cursor the widget had when the drag began. It must go before
  // the widget.
  class HandMovePageImpl : public uibase::WbMainWindow::HandMovePageEntry {
   public:
    explicit HandMovePageImpl(QWidget* widget);
    HandMovePageImpl(const HandMovePageImpl&) = delete;
    HandMovePageImpl& operator=(const HandMovePageImpl&) = delete;
    ~HandMovePageImpl() override;

   private:
    // Guarded: a widget already gone gets nothing back.
    const QPointer<QWidget> widget_;
    const QCursor saved_;
  };

  // `views` outlives the window.
  explicit WBViewsMainWindow(uibase::WbViews* views);
  WBViewsMainWindow(const WBViewsMainWindow&) = delete;
  WBViewsMainWindow& operator=(const WBViewsMainWindow&) = delete;
  ~WBViewsMainWindow() override;

  // A second add of an observer is ignored; an observer may remove itself
  // or others while being told.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // The base's run-state observers.
  using uibase::WbMainWindow::AddObserver;
  using uibase::WbMainWindow::RemoveObserver;

  // uibase::WbMainWindow.
  std::unique_ptr<HandMovePageEntry> CreateHandMove() override;
  // 0 the cursor of construction; 1 to 10 the handles' resize arrows, 11 the
  // I-beam, 12 the move cross; any other leaves the cursor.
  void SetCursorShape(int code) override;
  void EnableTextInput() override;
  void DisableTextInput() override;
  void* GetNativeWidget() override;
  gfx::Size GetViewSize() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // The event's widget position less the scroll position.
  gfx::Point ViewportPoint(const QMouseEvent* event) const;
  uibase::WbEventTarget* Target() const;

  const QCursor defaultCursor_;
  base::ObserverList<Observer> observers_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_MAIN_WINDOW_H_
