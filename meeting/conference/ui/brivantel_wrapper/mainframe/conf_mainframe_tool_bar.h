// ConfMainframeToolBar: the strip at the top of every main frame's main
// widget: the layout switch, the network signal and room-locked
// indicators, the count-down to the end of the meeting (middle), the
// meeting time and four check boxes (auto hide, full screen, fold the
// video panel, fold the right panel). Clicks become control-center calls
// and signals; the check boxes follow the control center's signals for
// this bar's frame only. The meeting time, the count-down and the
// connection state run on the primary frame's bar alone. The network
// signal shows the connection's state; its details window comes with the
// diagnostics windows. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TOOL_BAR_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TOOL_BAR_H_

#include <cstdint>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_slider.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace conf {

class ConfCountDownTimer;
class ConfTimer;

class ConfMainframeToolBar : public BaseWidget,
                             public ConfBusinessWrapper::Observer {
 public:
  // Ids in the button group.
  enum Button {
    kSwitchLayout = 0,
    kNetworkSignal = 1,
    kPinning = 2,
    kFullScreen = 3,
    kLeftPanel = 4,
    kRightPanel = 5,
  };
  static constexpr int kClockIntervalMs = 1000;

  ConfMainframeToolBar(int frame_index, QWidget* parent);
  ConfMainframeToolBar(const ConfMainframeToolBar&) = delete;
  ConfMainframeToolBar& operator=(const ConfMainframeToolBar&) = delete;
  ~ConfMainframeToolBar() override;

  QButtonGroup* button_group() const { return buttons_; }

  // The slides of the full-screen auto-hide: in to (0, 0), out to
  // (0, -height) and then hidden. Each animation is made once and reused.
  void ShowAnimated();
  void HideAnimated();
  void StopAnimations();

  void StartMeetingTime();
  void StopCountDown();
  // The clocks' steps (the timers' timeouts).
  void UpdateMeetingTime();
  void UpdateCountDown();
  void SetNetworkSignal(bool has_signal);

  void OnButtonClicked(int id);

  // ConfBusinessWrapper::Observer.
  void OnConnectionStateChanged(int32_t result) override;
  void OnEnterConference(int32_t result) override;
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;

 protected:
  // The network signal indicator's hover shows its pop-up.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitUI();
  void OnConferenceEntered(bool is_first_enter);
  void OnEndConferenceCountDown(int remaining_seconds);
  void OnPrepareJoinGroupDiscussion(uint32_t group_id);
  void OnFullScreenState(int frame_index, bool full);
  void OnPinningBar(int frame_index, bool pinned);
  void OnFoldLeftPanel(int frame_index, bool fold);
  void OnFoldRightPanel(int frame_index, bool fold);
  void OnChangeLayout(int frame_index, PvConferenceLayout layout);

  const int frame_index_;
  QButtonGroup* buttons_ = nullptr;
  QPushButton* lock_button_ = nullptr;
  QPushButton* network_signal_button_ = nullptr;
  ConfCountDownTimer* count_down_timer_ = nullptr;
  QLabel* count_down_label_ = nullptr;
  ConfTimer* meeting_timer_ = nullptr;
  QLabel* meeting_time_label_ = nullptr;
  QLabel* round_tour_label_ = nullptr;
  QLabel* live_label_ = nullptr;
  ConfBarSlider slider_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_TOOL_BAR_H_
