// ConfMainframe: the conference's main window, one per screen frame. Frame
// 0 is the primary frame: frameless (moved and resized by FramelessHelper),
// on the primary screen, holding the whole conference; its destruction
// ends the conference. Frames 1 to 7 show only a video area, full screen on
// further screens, as ordinary framed windows titled with their screen
// number. Every frame follows the control center's window, layout, module
// and panel signals for its own frame index and ignores the others.
//
// Only the data center makes frames (ConfDataCenter::CreateMainframe, with
// the factory of conf_mainframe_factory.h); a closed frame deletes itself.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_H_

#include <QMainWindow>
#include <QRect>

#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/fullscreen_wrapper.h"

class FramelessHelper;
class QScreen;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

namespace conf {

class ConfMainframeWorkspace;

class ConfMainframe : public QMainWindow,
                      public ConfBusinessWrapper::Observer,
                      public ConfMainframeHost {
  Q_OBJECT

 public:
  static constexpr int kPrimaryWidth = 1216;
  static constexpr int kPrimaryHeight = 714;
  static constexpr int kSecondaryWidth = 1200;
  static constexpr int kSecondaryHeight = 675;
  static constexpr int kTitleHeight = 35;
  static constexpr int kAVTestDelayMs = 1000;

  ConfMainframe(int frame_index, QWidget* parent);
  ConfMainframe(const ConfMainframe&) = delete;
  ConfMainframe& operator=(const ConfMainframe&) = delete;
  // The primary frame's destruction is the conference's shut-down: see
  // the .cc file for the order.
  ~ConfMainframe() override;

  // ConfMainframeHost.
  int frame_index() const override { return frame_index_; }
  QWidget* window() override { return this; }
  QWidget* video_area() override;
  bool IsFullScreen() const override { return fullscreen_.IsFullscreen(); }
  void KeepVideoAreaOnly() override;
  void FillSyncState(ConfSyncState::MainframeLayout* record) override;
  bool ApplySyncState(
      const ConfSyncState::MainframeLayout& record,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
          screens) override;

  // ConfBusinessWrapper::Observer: the room's synchronisation. Taking the
  // syncer's part sends the arrangement at once; a record from the room's
  // syncer is applied, one from anybody else is ignored.
  void OnSyncStateChanged(const QConfSyncState& previous,
                          const QConfSyncState& current) override;
  void OnSyncDataReceived(const std::string& sender,
                          const QConfSyncData& data) override;

  // Starts the one-shot timer that opens the audio/video test after the
  // first entry.
  void StartAVTestTimer();

  QScreen* frame_screen() const { return screen_; }
  ConfMainframeWorkspace* workspace() const { return workspace_; }
  QWidget* main_widget() const { return main_widget_; }
  QStackedLayout* page_stack() const { return page_stack_; }
  FramelessHelper* frameless_helper() const { return frameless_helper_; }
  FunctionPanelModule function_panel_module() const {
    return function_panel_module_;
  }
  bool left_panel_folded() const { return left_folded_; }
  bool right_panel_folded() const { return right_folded_; }

 signals:
  void sig_ShowLeaveWait(QString msg);
  void sig_PromptJoinGroupDiscussion(uint32_t group_id);
  void sig_PromptJoinGroupProgress(uint32_t group_id);

 public slots:
  void slot_ActivateWindow();

 private slots:
  void slot_SaveConfig();
  void slot_Minimization(int frame_index);
  void slot_Maximization(int frame_index);
  void slot_Restore(int frame_index);
  void slot_FullScreen();
  void slot_FullScreen(int frame_index, bool full);
  void slot_FullScreenState(int frame_index, bool full);
  void slot_VisibleFrame(int frame_index, bool visible);
  void slot_SizeChangedTimer();
  void slot_ChangeLayout(int frame_index, PvConferenceLayout layout);
  void slot_CurrentModule(int frame_index, PvConferenceDataModule module);
  void slot_SwitchFunctionPanelModule(int frame_index,
                                      FunctionPanelModule module);
  void slot_FoldLeftPanel(int frame_index, bool fold);
  void slot_FoldRightPanel(int frame_index, bool fold);
  void slot_ScreenRemoved(QScreen* screen);
  void slot_PrimaryScreenChanged(QScreen* screen);
  void slot_geometryChanged(QRect geometry);
  void slot_availableGeometryChanged(QRect geometry);
  void slot_ShowAVTestTimer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool is_primary() const { return frame_index_ == 0; }
  void InitUI();
  void Connect();
  // A new window state: remembered (primary frame), sent to the room and
  // reported with sig_FullScreenState.
  void ReportWindowState(Qt::WindowStates state);

  QScreen* screen_ = nullptr;
  const int frame_index_;
  FunctionPanelModule function_panel_module_ = FUNCTION_PANEL_PARTICIPANTS;
  bool left_folded_ = false;
  bool right_folded_ = false;
  FullscreenWrapper fullscreen_;
  QTimer* av_test_timer_ = nullptr;
  FramelessHelper* frameless_helper_ = nullptr;
  QVBoxLayout* central_layout_ = nullptr;
  QStackedLayout* page_stack_ = nullptr;
  QWidget* main_widget_ = nullptr;
  ConfMainframeWorkspace* workspace_ = nullptr;
  // The full-screen state the primary frame last acted on, so that a
  // window-state change that keeps full screen (minimising a full-screen
  // frame, say) neither folds the right panel again nor overwrites the
  // fold saved when full screen began.
  bool full_screen_state_ = false;
  // The full-screen state this frame last reported (sig_FullScreenState).
  // The full-screen handler's switch back is not always seen by Qt as a
  // window-state change (it clears the state on the native window), so the
  // switch reports what Qt leaves unsaid.
  bool reported_full_screen_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_H_
