// WBViewsZoomToolbar: the column of three round buttons the workspace
// slides in near the bottom-right corner of the main drawing window: fit
// the width (a toggle), zoom out, zoom in. A press on a button emits
// zoomTypeChanged with the zoom command of the tool-bar target
// (wb_tool_bar_interface.h): the toggle sends kZoomCommandFitWidth when it
// turns on and kZoomCommandFitPage when it turns off, the others
// kZoomCommandOut and kZoomCommandIn. The buttons' pictures come from the
// whiteboard's picture bundle; the toggle shows its state. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ZOOM_TOOLBAR_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ZOOM_TOOLBAR_H_

#include <QRect>
#include <QWidget>

namespace wb {

class WBViewsZoomToolbar : public QWidget {
  Q_OBJECT

 public:
  // The bar's size as the workspace lays it out.
  static constexpr int kWidth = 38;
  static constexpr int kHeight = 144;

  explicit WBViewsZoomToolbar(QWidget* parent);
  WBViewsZoomToolbar(const WBViewsZoomToolbar&) = delete;
  WBViewsZoomToolbar& operator=(const WBViewsZoomToolbar&) = delete;
  ~WBViewsZoomToolbar() override;

  // Takes the toggle's state (the document's zoom) without a request.
  void SetToggle(bool on);
  bool toggle() const { return toggle_; }

 signals:
  // A zoom command of the tool-bar target.
  void zoomTypeChanged(int command);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect ButtonRect(int index) const;

  bool toggle_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ZOOM_TOOLBAR_H_
