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
#include <QPoint>
#include <QRect>

#include "base/clock.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/fullscreen_wrapper.h"
#include "widgets/window_activation.h"

class FramelessHelper;
class QScreen;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

namespace conf {

class ConfMainframeControlBar;
class ConfMainframeTitleBar;
class ConfMainframeToolBar;
class ConfMainframeWorkspace;
class ConferenceSession;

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

  // `session` (the data center's, which outlives its frames) may be null
  // outside a conference.
  ConfMainframe(int frame_index, ConferenceSession* session, QWidget* parent);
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
  // syncer's part (as the layout synchronisation session decides) sends
  // the arrangement at once.
  void OnSyncStateChanged(const QConfSyncState& previous,
                          const QConfSyncState& current) override;

  // ConfBusinessWrapper::Observer: the conference's events turned into
  // prompts, toasts and control-center calls, once per process on the
  // primary frame.
  void OnEnterConference(int32_t result) override;
  void OnAttributeChanged(const QConfAttribute& previous,
                          const QConfAttribute& current) override;
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnConferenceDeleted(uint32_t conference_id) override;
  void OnConferenceEndTimeChanged(uint32_t conference_id,
                                  int32_t value) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnAuthorizeDataOperationResult(int32_t result,
                                      const std::string& account,
                                      uint32_t old_flags,
                                      uint32_t new_flags,
                                      bool grant) override;
  void OnApplyTempAdministratorResult(int32_t result,
                                      const std::string& own_account) override;
  void OnRoomOperationResult(int32_t result,
                             const std::string& account,
                             int32_t operation) override;
  void OnKickedOut(const std::string& operator_account,
                   const std::string& own_account,
                   int32_t reason) override;
  void OnSigninStateChanged(const std::string& account,
                            bool start,
                            const base::Time& time) override;
  void OnSigninResult(int32_t result) override;
  void OnStartServerRecordResult(int32_t result, bool room) override;
  void OnStopServerRecordResult(int32_t result, bool room) override;
  void OnRecordServerState(uint32_t value, bool valid) override;
  void OnSubtitleChanged(const std::string& account,
                         const std::string& text) override;
  void OnMutedByAdministrator(const std::string& operator_account,
                              const std::string& own_account,
                              bool microphone,
                              bool mute) override;
  void OnDeleteVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteDeleted(const std::string& account, uint64_t vote_id) override;
  void OnVoteStarted(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& start_time) override;
  void OnVoteStopped(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& end_time) override;
  void OnGroupDiscussionStarted(const std::string& account,
                                const QConfGroup& group) override;
  void OnStopGroupDiscussionResult(int32_t result) override;
  void OnGroupDiscussionStopped(const std::string& account) override;
  void OnGetGroupDiscussionResult(int32_t result,
                                  const QConfGroup& group) override;
  void OnAccountMovedToGroup(const std::string& account,
                             uint32_t group_id) override;

  // Entering and leaving (primary frame): what runs after each entry, the
  // question before the frame closes (true: the close goes on), the
  // end-of-meeting check and its delayed leave, the subtitle refresh.
  void OnConferenceEntered(bool is_first_enter);
  bool ConfirmExit();
  void CheckEndConferenceCountDown();
  void OnEndConferenceCountDown();
  void RefreshSubtitle();
  // A running vote without the own answer is announced; the voting prompt
  // stays until the vote stops, and "View now" opens the vote window.
  void CheckVoting();
  void PromptVoting();
  void OnVotingPromptButton(int button);
  // The room's sign-in notice, one at a time; "Sign in" sends the own
  // sign-in, and a request that cannot be sent is reported over the frame.
  void PromptSignin();
  void OnSigninAnswer(int button);
  // The moves between the main venue and the discussion groups (primary
  // frame): the join question and the group-discussion prompt, each open
  // at most once; the prompt shows when members choose their own group and
  // the own account is in none; the return when the discussion ends.
  void CloseJoinGroupPrompt();
  void PromptGroupDiscussion();
  void CloseGroupDiscussionPrompt();
  void CheckGroupDiscussion();
  void OnGroupDiscussionEnded();
  void OnJoinGroupAnswer(uint32_t group_id, int button);
  void OnGroupPromptButton(int button);
  int join_group_box_id() const { return join_group_box_id_; }
  int group_prompt_id() const { return group_prompt_id_; }
  // Tests run the end-of-meeting check on a clock and a task runner of
  // their own; null restores the program's.
  static void SetCountDownClockForTesting(
      const base::Clock* clock,
      scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  // Starts the one-shot timer that opens the audio/video test after the
  // first entry.
  void StartAVTestTimer();

  QScreen* frame_screen() const { return screen_; }
  ConfMainframeWorkspace* workspace() const { return workspace_; }
  // The title bar and the control bar exist on the primary frame only.
  ConfMainframeTitleBar* title_bar() const { return title_bar_; }
  ConfMainframeToolBar* tool_bar() const { return tool_bar_; }
  ConfMainframeControlBar* control_bar() const { return control_bar_; }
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
  // Queued to the frame's own slot, so that no modal box opens inside a
  // business notification.
  void sig_ShowEntryFailure(QString text);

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
  // Full screen's floating bars: pinned into the layout, or over the
  // workspace sliding away and back with the pointer.
  void slot_PinningBar(int frame_index, bool pinned);
  void slot_ShowBar();
  void slot_HideBar();
  void slot_CheckMouseTimer();
  void slot_ShowLeaveWait(QString msg);
  void slot_ShowEntryFailure(QString text);
  void slot_EnterConference(bool is_first_enter);
  void slot_ExitConference();
  void slot_EndConferenceCountDown(int remaining_seconds);
  void slot_Exit();
  void slot_UpdateNickname(std::string old_name, std::string new_name);
  void slot_KickoutAccount(std::string account);
  void slot_CheckNeedJoinGroupDiscussion(uint32_t current_group_id,
                                         uint32_t join_group_id,
                                         bool is_first_enter,
                                         bool is_from_admin);
  void slot_PromptJoinGroupDiscussion(uint32_t group_id);
  void slot_PromptJoinGroupProgress(uint32_t group_id);
  void slot_PrepareJoinGroupDiscussion(uint32_t group_id);
  void slot_EnterGroupDiscussion();
  void slot_OpenHotKey(bool open);
  void slot_SetHotKey(HotkeyType type, HotkeyState state, QKeySequence key);
  void slot_ProgramHotKey();
  void slot_GlobalHotKey();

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
  // The connections of the entering and leaving slots (primary frame).
  void ConnectConferenceFlow();
  // The primary frame makes the frames follow each layout that the
  // session's layout synchronisation takes from the room's syncer.
  void FollowLayoutSync();
  // The window title and the title bar follow the room's title.
  void RefreshTitle();
  // The hot keys' registration (primary frame): one type as a program
  // shortcut or a global hot key unless another type holds its key;
  // false, with a warning (for a conflict only when asked), when it stays
  // unregistered.
  void ConnectHotKeys();
  bool RegisterHotKey(int type,
                      int state,
                      const QKeySequence& key,
                      bool warn_conflict);
  bool RegisterProgramHotKey(int type, const QKeySequence& key);
  void UnregisterProgramHotKey(int type);
  bool RegisterGlobalHotKey(int type, const QKeySequence& key);
  void UnregisterGlobalHotKey(int type);
  void RunHotKeyOf(QObject* source);

  QScreen* screen_ = nullptr;
  const int frame_index_;
  ConferenceSession* const session_;
  FunctionPanelModule function_panel_module_ = FUNCTION_PANEL_PARTICIPANTS;
  // The open join question box and group-discussion prompt (-1: none).
  int join_group_box_id_ = -1;
  int group_prompt_id_ = -1;
  bool signin_notice_shown_ = false;
  bool left_folded_ = false;
  bool right_folded_ = false;
  FullscreenWrapper fullscreen_;
  // Activations asked for while the frame is off the screen wait for it to
  // be shown, and a minimise meanwhile drops them.
  WindowActivation activation_{this};
  QTimer* av_test_timer_ = nullptr;
  // The pointer's place at the previous auto-hide check.
  QPoint last_cursor_pos_;
  QTimer* mouse_check_timer_ = nullptr;
  QTimer* hide_bar_timer_ = nullptr;
  FramelessHelper* frameless_helper_ = nullptr;
  QVBoxLayout* central_layout_ = nullptr;
  QStackedLayout* page_stack_ = nullptr;
  QWidget* main_widget_ = nullptr;
  QVBoxLayout* main_layout_ = nullptr;
  ConfMainframeTitleBar* title_bar_ = nullptr;
  ConfMainframeToolBar* tool_bar_ = nullptr;
  ConfMainframeWorkspace* workspace_ = nullptr;
  ConfMainframeControlBar* control_bar_ = nullptr;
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
  base::WeakPtrFactory<ConfMainframe> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_H_
