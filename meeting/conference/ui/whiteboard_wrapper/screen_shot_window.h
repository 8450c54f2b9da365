// ScreenShotWindow: cuts a rectangle out of a still picture of the primary
// screen. Start() grabs the screen and covers it with the picture, dimmed;
// the user drags a selection, moves it and resizes it with eight handles,
// then takes it (Return, Enter or a double click inside) or cancels it
// (Escape or the right button: the selection first, the window when
// nothing is selected). A hint at the top of the screen says so, at the
// bottom while the selection covers the top. Every close emits sig_Close;
// a taken selection emits sig_ScreenShot with its pixels first. Deletes
// itself when closed.
//
// The hit zones follow a telephone keypad over the selection: 1 top-left
// handle, 2 top edge, 3 top-right, 4 left edge, 5 inside, 6 right edge, 7
// bottom-left, 8 bottom edge, 9 bottom-right, 0 elsewhere. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_SCREEN_SHOT_WINDOW_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_SCREEN_SHOT_WINDOW_H_

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

class ScreenShotWindow : public QWidget {
  Q_OBJECT

 public:
  enum State { kIdle = 0, kDrawing = 1, kSelected = 2 };

  ScreenShotWindow();
  ~ScreenShotWindow() override;

  // Grabs the primary screen and shows the window over all of it.
  void Start();
  // Forgets the selection.
  void Reset();
  // Idle: closes. Selected: forgets the selection. Drawing: nothing.
  void Cancel();
  // Emits the selection's pixels and closes; a selection less than a
  // pixel wide or high is no picture and closes like a cancel.
  void Finish();

  // The zone of `point` around `selection`.
  static int HitTest(const QRectF& selection, const QPointF& point);
  // The 6 x 6 square of a handle zone (1 to 4, 6 to 9) of `selection`.
  static QRectF HandleRect(const QRectF& selection, int zone);

  // The hint's words, in the user's language.
  static QString HintText();
  // Where the hint is drawn: centred at the top of the screen, or at its
  // bottom while the selection reaches into that place.
  QRect HintRect() const;

  int state() const { return state_; }
  const QRectF& selection() const { return selection_; }
  const QPointF& begin_point() const { return begin_; }
  const QPointF& end_point() const { return end_; }
  int hit_zone() const { return hit_zone_; }
  const QPixmap& screen_image() const { return screen_image_; }
  // Stands in for the grabbed screen (sized as the screen).
  void SetScreenImageForTesting(const QPixmap& image) { screen_image_ = image; }

 signals:
  void sig_Close();
  void sig_ScreenShot(QPixmap pixmap);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void InitUI();
  void DrawHandles(QPainter* painter) const;
  void DrawHint(QPainter* painter) const;
  void UpdateSelection();
  void MoveSelection(const QPointF& pos);
  void SetCursorForZone(int zone);

  int screen_width_ = 0;
  int screen_height_ = 0;
  QPixmap screen_image_;
  int state_ = kIdle;
  QPointF begin_;
  QPointF end_;
  QPointF move_anchor_;
  QRectF selection_;
  int hit_zone_ = 0;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_SCREEN_SHOT_WINDOW_H_
