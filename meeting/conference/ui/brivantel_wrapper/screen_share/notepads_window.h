// NotepadsWindow: the sharer's notes over what is shared. A borderless,
// almost transparent window laid exactly over the share target (the whole
// shared screen, or the shared window, which it keeps above), with a pen
// cursor: dragging with the left button draws green lines, a right click
// or Esc closes it and tells the control center that the notes are off.
// The window system's close does nothing; the program closes it through
// its closing flag.
//
// One window per process: GetInstance makes it, closing deletes it, so
// every opening starts with no strokes. Translucency needs a compositing
// desktop; without one X would show the window opaque, so the notes then
// lie on a picture of the target taken as they open.
//
// The notes never take the focus: a focused undecorated window as large
// as its screen counts as full screen to the window manager, which would
// stack it over the share tool bar. Esc reaches them through a keyboard
// grab while they are shown.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_WINDOW_H_

#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <memory>

#include "widgets/widget_manager.h"

class QGraphicsScene;

namespace conf {

class ShareTargetWatch;

class NotepadsWindow : public QWidget, public WidgetManager {
 public:
  // The window, made (parentless, built, not shown) when missing.
  static NotepadsWindow* GetInstance();
  // The open window, or null; a window the program is closing counts as
  // gone.
  static NotepadsWindow* Find();

  NotepadsWindow(const NotepadsWindow&) = delete;
  NotepadsWindow& operator=(const NotepadsWindow&) = delete;

  // Lays the window over the share target and shows it; false (nothing
  // shown) when there is no target. Over a shared window it then follows
  // the window's moves and resizes.
  bool UpdateGeometry();
  // Sets the closing flag and closes (and so deletes) the window.
  void CloseNotepads();

  // The drawn strokes.
  QGraphicsScene* scene() const { return scene_; }

  // WidgetManager.
  void CloseWidget() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  NotepadsWindow();
  ~NotepadsWindow() override;

  void InitUI();
  // Takes `target` as the window's geometry and the scene's extent.
  void PlaceOver(const QRect& target);
  // The user's own end (right click, Esc): closes and tells the tool bar.
  void EndByUser();

  // What lay under the notes as they opened, drawn beneath the strokes
  // where no compositing manager blends the window; null otherwise.
  QPixmap background_;

  bool closing_ = false;
  bool drawing_ = false;
  QPoint last_point_;
  QGraphicsScene* scene_ = nullptr;
  QPen pen_;
  // Keeps the notes over a shared window that the window manager moves.
  std::unique_ptr<ShareTargetWatch> watch_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_WINDOW_H_
