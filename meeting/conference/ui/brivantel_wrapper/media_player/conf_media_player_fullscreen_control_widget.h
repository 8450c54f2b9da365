// ConfMediaPlayerFullscreenControlWidget: the small frameless strip of
// media buttons over a full-screen media player. It fades in (800 ms) when
// asked, starts a 2000 ms timer when the fade ends or the pointer leaves
// it, and that timer asks the window, through the control center, to fade
// it out (800 ms). Its buttons only emit the control center's media
// signals; their states follow the play state like the control bar's.
// Window opacity shows only under a compositing manager; without one the
// strip appears and disappears at full opacity while the animations run.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_FULLSCREEN_CONTROL_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_FULLSCREEN_CONTROL_WIDGET_H_

#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"

class QButtonGroup;
class QPropertyAnimation;
class QTimer;

namespace conf {

class ConfMediaPlayerFullscreenControlWidget : public QWidget {
 public:
  enum Button {
    kPrevious = 0,
    kPlay = 1,
    kPause = 2,
    kStop = 3,
    kNext = 4,
    kPlaylist = 5,
  };
  static constexpr int kFadeMs = 800;
  static constexpr int kHideDelayMs = 2000;

  explicit ConfMediaPlayerFullscreenControlWidget(QWidget* parent);
  ConfMediaPlayerFullscreenControlWidget(
      const ConfMediaPlayerFullscreenControlWidget&) = delete;
  ConfMediaPlayerFullscreenControlWidget& operator=(
      const ConfMediaPlayerFullscreenControlWidget&) = delete;
  ~ConfMediaPlayerFullscreenControlWidget() override;

  void FadeIn();
  void FadeOut(bool immediately);
  void StartHideTimer();
  void StopHideTimer();
  void ShowState(MediaPlayState state);

  QButtonGroup* buttons() const { return buttons_; }
  QPropertyAnimation* fade_in() const { return fade_in_; }
  QPropertyAnimation* fade_out() const { return fade_out_; }
  QTimer* hide_timer() const { return hide_timer_; }
  bool hovered() const { return hovered_; }

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void InitUI();
  void OnButtonClicked(int id);

  QButtonGroup* buttons_ = nullptr;
  bool hovered_ = false;
  QPropertyAnimation* fade_in_ = nullptr;
  QPropertyAnimation* fade_out_ = nullptr;
  QTimer* hide_timer_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_FULLSCREEN_CONTROL_WIDGET_H_
