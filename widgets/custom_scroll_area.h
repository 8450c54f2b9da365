// A scroll area whose content can be scrolled vertically by dragging it with
// the left mouse button, as on a touch screen. A press inside the frame
// (but not on the strip along the right edge that a vertical scroll bar
// would take) arms a drag and is consumed; the drag starts once the mouse
// has moved 10 pixels up or down, and from then on every move scrolls by its
// own difference, so the content follows the cursor. Smaller moves before
// that reach the content as usual. Works through the event filter that
// setWidget() installs on the content; other widgets may install the area as
// their filter too. Only while the area is enabled. UI thread only.
#ifndef WIDGETS_CUSTOM_SCROLL_AREA_H_
#define WIDGETS_CUSTOM_SCROLL_AREA_H_

#include <QPoint>
#include <QScrollArea>

#include <optional>

class QEvent;
class QObject;
class QWidget;

class CustomScrollArea : public QScrollArea {
 public:
  // Vertical distance below which an armed press does not yet drag.
  static constexpr int kDragThreshold = 10;

  explicit CustomScrollArea(QWidget* parent);
  ~CustomScrollArea() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool dragging_ = false;
  // Global position of the last press or scrolling move; empty while no
  // drag is armed.
  std::optional<QPoint> last_pos_;
};

#endif  // WIDGETS_CUSTOM_SCROLL_AREA_H_
