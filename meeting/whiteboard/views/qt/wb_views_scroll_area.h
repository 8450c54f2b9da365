// The Qt scroll area a whiteboard page window sits in, as the window's
// scroll view: it tells its observers, in the order they were added, of
// resizes (Qt hands them to the area through its viewport, so the size told
// is the viewport's, already laid out), scrolling (before the content
// moves), mouse presses and moves (in viewport pixels), wheel turns, key
// presses and the scroll bars' sliders, and keeps most input from Qt's own
// handling.
// Presses and moves never reach QScrollArea's handlers; a wheel turn or key
// press goes to them only when no observer marked it handled (every
// observer still hears of it); key releases are swallowed. The content
// widget is the window's, which the area shows centred with scroll bars as
// needed. Observers are not owned and may remove themselves or others while
// being told. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_SCROLL_AREA_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_SCROLL_AREA_H_

#include <QScrollArea>
#include <cstdint>
#include <memory>

#include "base/observer_list.h"
#include "meeting/whiteboard/views/ui_base/wb_scroll_view.h"

namespace wb {

class WBViewsScrollArea : public QScrollArea, public uibase::WbScrollView {
  Q_OBJECT

 public:
  // `background_color` (ARGB) fills the viewport around the content.
  explicit WBViewsScrollArea(uint32_t background_color,
                             QWidget* parent = nullptr);
  WBViewsScrollArea(const WBViewsScrollArea&) = delete;
  WBViewsScrollArea& operator=(const WBViewsScrollArea&) = delete;
  // Deletes the content widget first, while the area can still be left by
  // it; observers are not told.
  ~WBViewsScrollArea() override;

  // uibase::WbScrollView. A second add of an observer is ignored.
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  uibase::WbScrollBar* GetHorizontalScrollBar() override;
  uibase::WbScrollBar* GetVerticalScrollBar() override;
  // Each side held at 0.
  gfx::Size GetViewportSize() const override;
  // Nothing without a content widget.
  void SetContentSize(const gfx::Size& size) override;

  // Moves the content widget to `point` of the viewport; nothing without
  // one.
  void MoveContent(const gfx::Point& point);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private Q_SLOTS:
  void OnSliderPressed();
  void OnSliderReleased();

 private:
  class QScrollBarWrapper;

  std::unique_ptr<QScrollBarWrapper> horizontal_;
  std::unique_ptr<QScrollBarWrapper> vertical_;
  base::ObserverList<Observer> observers_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_SCROLL_AREA_H_
