// The room's conference subtitle on this client's screen: a frameless,
// always-on-top strip as wide as one screen, at its top edge unless the
// user drags it elsewhere (below the main window's title and tool bars
// where they stand there), holding one line of text in the subtitle's
// font, colours and style, standing still (centred, left or right) or
// scrolling in from the right. The record comes from a peer: its font size
// level and speed are bounded before they are used.
//
// One per process (GetInstance), shown, updated and closed by the control
// center through the hooks that InstallSubtitleWindowMaker installs. UI
// thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_WINDOW_H_

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "meeting/conference/common/conf_records.h"
#include "widgets/widget_manager.h"

class QScreen;
class QTimer;

namespace conf {

class ConfSubtitleWindow : public QWidget, public WidgetManager {
  Q_OBJECT

 public:
  static constexpr int kMinPointSize = 24;
  static constexpr int kMaxPointSize = 80;

  ~ConfSubtitleWindow() override;

  static ConfSubtitleWindow* GetInstance(bool create);
  static void ResetInstance();

  void SetSubtitle(const QConfSubtitle& subtitle);
  void SetScreen(int index);
  void UpdateLayout();

  // The layout's values for a record, bounded first: the point size, the
  // scroll period in milliseconds.
  static int PointSizeOf(uint32_t level);
  static int PeriodOf(int32_t speed);

  const QString& text() const { return text_; }
  const QFont& text_font() const { return font_; }
  const QRect& text_rect() const { return text_rect_; }
  QTimer* scroll_timer() const { return timer_; }
  QScreen* current_screen() const { return screen_; }
  bool hovered() const { return hovered_; }

  // WidgetManager.
  void CloseWidget() override;

 public slots:
  void OnScrollTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  ConfSubtitleWindow();

  void OnScreenGeometryChanged(const QRect& geometry);
  void OnScreenRemoved(QScreen* screen);
  int ScreenIndexHoldingWindow() const;
  // Moves the strip to `where` and keeps it there (moveEvent).
  void Place(const QPoint& where);
  // The top of `screen`, or just below the primary frame's title and tool
  // bars where the strip would cover them (and their buttons).
  QPoint TopOf(const QRect& screen) const;
  void PlaceAtTop(const QRect& screen);

  QScreen* screen_ = nullptr;
  QMetaObject::Connection geometry_connection_;
  QPoint drag_offset_;
  QPoint placed_;
  // Placed by the program at its screen's top, not dropped by the user.
  bool at_top_ = true;
  int replacements_ = 0;
  bool hovered_ = false;
  QString text_;
  QFont font_;
  QColor text_colour_;
  QColor background_colour_;
  uint32_t style_ = 0;
  int32_t speed_ = 0;
  QRect text_rect_;
  QTimer* timer_ = nullptr;
};

// Registers (or with false removes) the window registry's entries that
// show, update and close the subtitle window (conf_subtitle_factory.cc).
void InstallSubtitleWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_WINDOW_H_
