// The scroll area around a shared desktop's window: it centres a window
// smaller than its viewport, shows scroll bars for a larger one, and sizes
// the window anew on every resize of the viewport.
//
// UI thread only.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_SCROLL_AREA_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_SCROLL_AREA_H_

#include <QScrollArea>

class QResizeEvent;

namespace ss {

class ISSViewer;
class SSViewsWindow;

class SSViewsScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit SSViewsScrollArea(ISSViewer* viewer, QWidget* parent = nullptr);
  ~SSViewsScrollArea() override;

  void set_window(SSViewsWindow* window) { window_ = window; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ISSViewer* const viewer_;
  SSViewsWindow* window_ = nullptr;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_VIEWS_SCROLL_AREA_H_
