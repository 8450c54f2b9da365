// The small frameless pop-up beside the tool bar's network signal
// indicator: the delay to the conference's access server and the current
// upload and download traffic, refreshed every two seconds. While a pop-up
// exists the engine keeps probing the delay; there is at most one in the
// process. It closes one second after the pointer has left both the
// indicator and the pop-up, and is deleted when closed.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_NETWORK_SIGNAL_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_NETWORK_SIGNAL_WINDOW_H_

#include <QWidget>

class QEvent;
class QLabel;
class QTimer;

namespace conf {

class ConfNetworkSignalWindow : public QWidget {
 public:
  // How often the values are read again, and how long the pop-up stays
  // after the pointer has left.
  static constexpr int kRefreshMilliseconds = 2000;
  static constexpr int kHideMilliseconds = 1000;

  // The existing pop-up; without one, a new one under `parent` when
  // `create`, else null.
  static ConfNetworkSignalWindow* GetInstance(QWidget* parent, bool create);

  ~ConfNetworkSignalWindow() override;

  // Stops a pending hide, fits the pop-up to its texts and shows it with
  // its top-left corner at `global_position`.
  void ShowAt(const QPoint& global_position);
  // Closes the pop-up after kHideMilliseconds unless stopped before.
  void StartHideTimer();

  // Read the engine's delay and traffic into the labels; the refresh
  // timers call them.
  void RefreshDelay();
  void RefreshFlow();

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  explicit ConfNetworkSignalWindow(QWidget* parent);
  void InitUI();

  QLabel* delay_label_ = nullptr;
  QLabel* upload_label_ = nullptr;
  QLabel* download_label_ = nullptr;
  QTimer* delay_timer_ = nullptr;
  QTimer* flow_timer_ = nullptr;
  QTimer* hide_timer_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_NETWORK_SIGNAL_WINDOW_H_
