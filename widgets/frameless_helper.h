// Moving and resizing frameless top-level windows with the mouse. Installed
// as an event filter on each window it is activated on, the helper shows a
// resize cursor over a band along the window's border, resizes the window
// while the left button drags an edge or a corner (never below the window's
// minimum size), and moves it while the button drags inside a title strip at
// the top. Optionally a rubber band shows the new geometry during the drag
// and the window takes it on release. The window's own mouse presses,
// releases, moves, hover moves and leaves are consumed by the helper.
//
// The border width and the title height are process-wide: setting them
// through any helper changes them for all. UI thread only.
#ifndef WIDGETS_FRAMELESS_HELPER_H_
#define WIDGETS_FRAMELESS_HELPER_H_

#include <QHash>
#include <QObject>

#include <memory>

class QWidget;
class FramelessWidgetData;

class FramelessHelper : public QObject {
 public:
  explicit FramelessHelper(QObject* parent = nullptr);
  ~FramelessHelper() override;

  // Starts handling `top_level`; one handled already keeps its state.
  void ActivateOn(QWidget* top_level);
  // Stops handling it and gives it back its window flags, mouse tracking
  // and hover state.
  void RemoveFrom(QWidget* top_level);
  // A disabled window's mouse events are still consumed, without effect
  // (the main frame disables its helper while it is in full screen).
  void SetWidgetEnabled(QWidget* top_level, bool enabled);

  void SetWidgetMovable(bool movable);
  void SetWidgetResizable(bool resizable);
  void SetRubberBandOnMove(bool on);
  void SetRubberBandOnResize(bool on);
  // 0 is ignored.
  void SetBorderWidth(unsigned width);
  // 0 makes the whole window a title strip.
  void SetTitleHeight(unsigned height);

  bool WidgetMovable() const { return movable_; }
  bool WidgetResizable() const { return resizable_; }
  bool RubberBandOnMove() const { return rubber_band_on_move_; }
  bool RubberBandOnResize() const { return rubber_band_on_resize_; }
  int BorderWidth() const;
  int TitleHeight() const;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  friend class FramelessWidgetData;

  void UpdateRubberBands();

  QHash<QWidget*, FramelessWidgetData*> windows_;
  bool movable_ = true;
  bool resizable_ = true;
  bool rubber_band_on_resize_ = false;
  bool rubber_band_on_move_ = false;
};

#endif  // WIDGETS_FRAMELESS_HELPER_H_
