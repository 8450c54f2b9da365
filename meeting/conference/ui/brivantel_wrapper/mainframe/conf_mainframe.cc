/*
 * Builds one conference window per screen and keeps its layout, folds and window state in step
 * with the control center. Frame 0 is the primary: it alone has the title bar, the control bar and
 * the frameless helper, and follows the conference-wide signals. Requests reach every frame as
 * control center signals carrying a frame index, and each slot ignores those meant for another
 * frame. State changes go back through ReportWindowState, while layouts are recorded in the data
 * center's screen tables. Because the destructor still uses the child widgets and the data center,
 * its steps have a fixed order.
 */
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_module_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "widgets/frameless_helper.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/screen_saver.h"
#include "widgets/widget_manager.h"

namespace conf {
namespace {

// Can be null, so each caller tests the result before using it.
ConfControlCenter* ControlCenter() {
  return ConfDataCenter::GetInstance(true)->control_center();
}

}  // namespace

ConfMainframe::ConfMainframe(int frame_index,
                             ConferenceSession* session,
                             QWidget* parent)
    : QMainWindow(parent), frame_index_(frame_index), session_(session) {
  // The widgets and signal connections must exist before the frame joins the business observers,
  // whose events may reach it from then on.
  InitUI();
  if (is_primary()) {
    if (ConfBusinessWrapper* business =
            ConfDataCenter::GetInstance(true)->business_wrapper())
      business->AddObserver(this);
    FollowLayoutSync();
  }
}

void ConfMainframe::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (is_primary())
    setWindowFlags(Qt::FramelessWindowHint);
  // Closing the window destroys it, so the clean-up in the destructor runs on an ordinary close
  // too.
  setAttribute(Qt::WA_DeleteOnClose);
  // The bars' buttons say what they do under the pointer also while
  // another window has the focus (a conference often runs beside others).
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // Further frames are numbered from one for the user: frame index 1 is titled "2 screen".
  setWindowTitle(is_primary() ? center->GetRoomTitle()
                              : QObject::tr("%1 screen").arg(frame_index_ + 1));
  fullscreen_.SetWindow(this);
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With fewer screens than frames screen_ stays null, and Connect then makes no geometry
  // connections for this frame.
  if (frame_index_ >= 0 && frame_index_ < screens.size())
    screen_ = screens[frame_index_];
  // Starting values only: later changes arrive through the fold and module slots, and
  // slot_SaveConfig writes the folds back.
  if (const ConfSettingData* settings = center->settings()) {
    function_panel_module_ = static_cast<FunctionPanelModule>(
        settings->general.function_panel_module.value);
    left_folded_ = settings->general.fold_video_container.value;
    right_folded_ = settings->general.fold_right_panel.value;
  }
  const ConfTheme theme = center->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral("mainframe.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* central = new QWidget(this);
  central->setObjectName(is_primary()
                             ? QStringLiteral("centralWidget_frameless")
                             : QStringLiteral("centralWidget"));
  central_layout_ = new QVBoxLayout(central);
  central_layout_->setSpacing(0);
  // One pixel is left free around the primary frame, which has no system border; slot_FullScreen
  // takes it away while the frame fills the screen.
  const int margin = is_primary() ? 1 : 0;
  central_layout_->setContentsMargins(margin, margin, margin, margin);
  if (is_primary()) {
    title_bar_ = new ConfMainframeTitleBar(frame_index_, central);
    title_bar_->setObjectName(QLatin1String(kMainframeTitleBarName));
    title_bar_->SetTitle(windowTitle());
    central_layout_->addWidget(title_bar_, 0);
  }
  page_stack_ = new QStackedLayout();
  main_widget_ = new QWidget(central);
  main_widget_->setObjectName(QStringLiteral("main_widget"));
  main_layout_ = new QVBoxLayout(main_widget_);
  main_layout_->setSpacing(1);
  if (is_primary())
    main_layout_->setContentsMargins(0, 0, 0, 0);
  else
    main_layout_->setContentsMargins(0, 1, 0, 0);
  tool_bar_ = new ConfMainframeToolBar(frame_index_, main_widget_);
  tool_bar_->setObjectName(QLatin1String(kMainframeToolBarName));
  main_layout_->addWidget(tool_bar_, 0);
  workspace_ = new ConfMainframeWorkspace(frame_index_, main_widget_);
  workspace_->setObjectName(QStringLiteral("mainframe_workspace"));
  main_layout_->addWidget(workspace_, 1);
  if (is_primary()) {
    // A frame made without a session gets a control bar without a recording object, so the bar is
    // handed null here.
    control_bar_ = new ConfMainframeControlBar(
        frame_index_, session_ ? session_->recording() : nullptr, main_widget_);
    control_bar_->setObjectName(QStringLiteral("mainframe_control_bar"));
    main_layout_->addWidget(control_bar_, 0);
  }
  auto* waiting = new QWidget(central);
  waiting->setObjectName(QStringLiteral("waiting_widget"));
  // The first page added to a stacked layout becomes the current one, so the frame opens on the
  // main widget and not on the waiting page.
  page_stack_->addWidget(main_widget_);
  page_stack_->addWidget(waiting);
  central_layout_->addLayout(page_stack_, 0);
  setCentralWidget(central);

  if (is_primary()) {
    // Primary only, so every later use of the helper tests it for null.
    frameless_helper_ = new FramelessHelper(this);
    frameless_helper_->ActivateOn(this);
    frameless_helper_->SetTitleHeight(kTitleHeight);
    frameless_helper_->SetWidgetMovable(true);
    frameless_helper_->SetWidgetResizable(true);
    frameless_helper_->SetRubberBandOnResize(false);
  }
  // Must follow the look-up of screen_ above, because Connect ties the geometry slots to that
  // screen.
  Connect();
  if (is_primary())
    resize(kPrimaryWidth, kPrimaryHeight);
  else
    resize(kSecondaryWidth, kSecondaryHeight);
}

void ConfMainframe::Connect() {
  ConfControlCenter* cc = ControlCenter();
  if (cc) {
    using CC = ConfControlCenter;
    // All frames listen to the same control center; the frame index in each signal decides which
    // frame acts.
    connect(cc, &CC::sig_Minimization, this, &ConfMainframe::slot_Minimization);
    connect(cc, &CC::sig_Maximization, this, &ConfMainframe::slot_Maximization);
    connect(cc, &CC::sig_Restore, this, &ConfMainframe::slot_Restore);
    connect(cc, QOverload<int, bool>::of(&CC::sig_FullScreen), this,
            QOverload<int, bool>::of(&ConfMainframe::slot_FullScreen));
    connect(cc, &CC::sig_FullScreenState, this,
            &ConfMainframe::slot_FullScreenState);
    connect(cc, &CC::sig_VisibleFrame, this, &ConfMainframe::slot_VisibleFrame);
    connect(cc, &CC::sig_ChangeLayout, this, &ConfMainframe::slot_ChangeLayout);
    connect(cc, &CC::sig_CurrentModule, this,
            &ConfMainframe::slot_CurrentModule);
    connect(cc, &CC::sig_SwitchFunctionPanelModule, this,
            &ConfMainframe::slot_SwitchFunctionPanelModule);
    connect(cc, &CC::sig_FoldLeftPanel, this,
            &ConfMainframe::slot_FoldLeftPanel);
    connect(cc, &CC::sig_FoldRightPanel, this,
            &ConfMainframe::slot_FoldRightPanel);
    if (is_primary()) {
      // The overload without arguments toggles full screen and names no frame, so only the primary
      // frame may follow it; otherwise one request would be handled once per frame.
      connect(cc, QOverload<>::of(&CC::sig_FullScreen), this,
              QOverload<>::of(&ConfMainframe::slot_FullScreen));
      // Queued: the bars change their place after the full-screen change
      // that asked for it has been laid out.
      connect(cc, &CC::sig_PinningBar, this, &ConfMainframe::slot_PinningBar,
              Qt::QueuedConnection);
      connect(cc, &CC::sig_ShowBar, this, &ConfMainframe::slot_ShowBar);
      connect(cc, &CC::sig_HideBar, this, &ConfMainframe::slot_HideBar);
      connect(cc, &CC::sig_SaveConfig, this, &ConfMainframe::slot_SaveConfig);
      ConnectConferenceFlow();
      ConnectHotKeys();
    }
  }
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Screen changes come from the application object and not from the control center, so they are
  // connected even when there is no control center.
  if (app) {
    connect(app, &QGuiApplication::screenRemoved, this,
            &ConfMainframe::slot_ScreenRemoved);
    connect(app, &QGuiApplication::primaryScreenChanged, this,
            &ConfMainframe::slot_PrimaryScreenChanged);
  }
  if (screen_) {
    connect(screen_, &QScreen::geometryChanged, this,
            &ConfMainframe::slot_geometryChanged);
    connect(screen_, &QScreen::availableGeometryChanged, this,
            &ConfMainframe::slot_availableGeometryChanged);
  }
}

// The order matters: the data-module windows outlive the frame, the
// business events stop before anything closes, then the videos, the
// managed windows and the prompts go, and last the conference is asked to
// quit.
ConfMainframe::~ConfMainframe() {
  // Taken out of the panel here, because widgets still in it would be destroyed as children when
  // the base class destructor runs after this body.
  if (ConfModulePanel* modules = workspace_->module_panel()) {
    for (int module : {PV_DATA_MODULE_WHITEBOARD, PV_DATA_MODULE_MEDIA_PLAY,
                       PV_DATA_MODULE_FILE_SHARE}) {
      modules->TakeModule(module);
    }
  }
  // Passes false and allows for null, since the data center may already be gone at shut-down; the
  // uses below test center or cc first.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* cc = center ? center->control_center() : nullptr;
  // The more video setting dialogs are children of the frame's video area:
  // they go before it.
  if (is_primary())
    ConfMoreVideoSettingDialog::CloseAllDialogs();
  else
    ConfMoreVideoSettingDialog::CloseFrameDialogs(frame_index_);
  if (is_primary()) {
    if (center && center->business_wrapper())
      center->business_wrapper()->RemoveObserver(this);
    if (cc)
      cc->NotifyCloseAllFrameVideo(0);
    WidgetManager::CloseAll(true);
    MessagePromptWidget::CloseAll();
    MessageBoxWidget::CloseAll();
    // Without a conference instance (a frame made outside a conference)
    // there is nothing to quit.
    if (ConferenceInstance* instance = FindConferenceInstance())
      instance->Quit();
    // Reached only for the primary frame, so closing the frame of a further screen leaves the
    // display setting alone.
    KeepDisplayOn(false);
  } else if (cc) {
    cc->NotifyCloseAllFrameVideo(frame_index_);
  }
  // Taken off the data center's list while the object is still whole, so that it is not looked up
  // there once it is destroyed.
  if (center)
    center->RemoveMainframe(frame_index_);
  // The helper was activated on this window, so it goes explicitly here, before the QMainWindow
  // part is torn down.
  delete frameless_helper_;
  frameless_helper_ = nullptr;
}

QWidget* ConfMainframe::video_area() {
  return workspace_->video_area_widget();
}

// Strips the frame down to its videos: the tool bar and both other panels are hidden, the video
// container is put into its panel, and the area is laid out with the main layout recorded for this
// frame. The tables themselves are not changed.
void ConfMainframe::KeepVideoAreaOnly() {
  tool_bar_->hide();
  workspace_->SetCenterPanelVisible(false);
  workspace_->SetRightPanelVisible(false);
  workspace_->GetVideoContainerPanel();
  if (ConfFrameVideoArea* area = workspace_->video_area()) {
    area->SetScreenLayout(
        ConfDataCenter::GetInstance(true)->screen_tables().GetFrameMainLayout(
            frame_index_),
        true);
  }
}

void ConfMainframe::StartAVTestTimer() {
  if (!is_primary())
    return;
  // Made on first use and kept until it fires; a second call before that restarts the wait instead
  // of adding another timer.
  if (!av_test_timer_) {
    av_test_timer_ = new QTimer(this);
    av_test_timer_->setSingleShot(true);
    connect(av_test_timer_, &QTimer::timeout, this,
            &ConfMainframe::slot_ShowAVTestTimer);
  }
  av_test_timer_->start(kAVTestDelayMs);
}

void ConfMainframe::slot_ShowAVTestTimer() {
  // Clearing the pointer lets a later StartAVTestTimer make a new timer.
  delete av_test_timer_;
  av_test_timer_ = nullptr;
  if (ConfControlCenter* cc = ControlCenter())
    cc->ShowAVTestDialog(0);
}

// Nothing starts a size-changed timer yet: whether moving or resizing a
// frame should send the synchronisation state is still open.
void ConfMainframe::slot_SizeChangedTimer() {
  if (ConfControlCenter* cc = ControlCenter())
    cc->SendSyncState();
}

void ConfMainframe::slot_ActivateWindow() {
  if (!is_primary() || isHidden())
    return;
  if (isMinimized()) {
    // A minimised window keeps its maximised flag, so both can be set at once. Such a frame goes
    // back through Maximization(0), which also keeps the helper's state right; showNormal() would
    // lose the maximised size.
    if (windowState() & Qt::WindowMaximized) {
      if (ConfControlCenter* cc = ControlCenter())
        cc->Maximization(0);
    } else {
      showNormal();
    }
  }
  raise();
  activation_.Request();
}

void ConfMainframe::slot_SaveConfig() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  if (!settings)
    return;
  // Only a setting marked use_last follows the frame; otherwise the configured value stays as it
  // was, whatever the user folded meanwhile.
  if (settings->general.fold_video_container.use_last)
    settings->general.fold_video_container.value = left_folded_;
  if (settings->general.fold_right_panel.use_last)
    settings->general.fold_right_panel.value = right_folded_;
}

void ConfMainframe::slot_Minimization(int frame_index) {
  if (frame_index != frame_index_)
    return;
  // An activation still waiting for the frame to come back would bring it
  // back after this.
  activation_.Cancel();
  showMinimized();
}

void ConfMainframe::slot_Maximization(int frame_index) {
  if (frame_index != frame_index_)
    return;
  showMaximized();
  // A maximised frame must not be dragged or resized by its edges, so the helper is switched off
  // until slot_Restore switches it on again.
  if (frameless_helper_)
    frameless_helper_->SetWidgetEnabled(this, false);
}

void ConfMainframe::slot_Restore(int frame_index) {
  if (frame_index != frame_index_)
    return;
  showNormal();
  if (frameless_helper_)
    frameless_helper_->SetWidgetEnabled(this, true);
}

void ConfMainframe::slot_FullScreen() {
  if (!is_primary() || isHidden())
    return;
  ConfControlCenter* cc = ControlCenter();
  if (!cc)
    return;
  // The wrapper's state decides the direction, and the change goes through the control center so
  // that it takes the same way as other full-screen requests.
  if (fullscreen_.IsFullscreen()) {
    cc->FullScreen(0, false);
    return;
  }
  // Brought back first, because a minimised frame would otherwise turn full screen without being
  // seen.
  if (isMinimized())
    cc->Restore(0);
  cc->FullScreen(0, true);
}

void ConfMainframe::slot_FullScreen(int frame_index, bool full) {
  if (frame_index != frame_index_)
    return;
  // Done before the comparison with reported_full_screen_ below, which needs the wrapper's new
  // state.
  fullscreen_.SetFullscreen(full);
  // A frame minimised while full screen (for a whiteboard screenshot, say)
  // is already full screen to the wrapper, which then changes nothing:
  // asked to be full screen, it comes back on the screen.
  if (full && isMinimized()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activation_.Request();
    fullscreen_.Reassert();
  }
  // Reports the change when no window state event has done so yet. If changeEvent already reported
  // it, the two flags agree and nothing is sent twice.
  if (reported_full_screen_ != fullscreen_.IsFullscreen()) {
    // windowState() may not show the change yet, so the full-screen bit is set or cleared by hand
    // and the other bits are kept.
    const Qt::WindowStates state = windowState();
    ReportWindowState(fullscreen_.IsFullscreen()
                          ? state | Qt::WindowFullScreen
                          : state & ~Qt::WindowFullScreen);
  }
  // Bars, margin and helper follow the requested state: full screen has no title bar, no border
  // and no moving or resizing by the mouse.
  if (title_bar_)
    title_bar_->setVisible(!full);
  const int margin = full ? 0 : 1;
  central_layout_->setContentsMargins(margin, margin, margin, margin);
  if (frameless_helper_)
    frameless_helper_->SetWidgetEnabled(this, !full);
}

void ConfMainframe::slot_FullScreenState(int frame_index, bool full) {
  if (frame_index != 0 || !is_primary())
    return;
  // The state is reported on every window state change, also on ones that do not touch full
  // screen; without this test a repeat would overwrite the remembered fold of the right panel.
  if (full == full_screen_state_)
    return;
  full_screen_state_ = full;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  const ConfSettingData* settings = center->settings();
  if (full) {
    // Without settings the bars are unpinned as well; they stay pinned only when the setting asks
    // for it.
    if (!settings || !settings->general.pinning_bar_when_fullscreen)
      cc->PinningBar(0, false);
    // Must be stored before the fold below. An open panel stores false, is folded, and is opened
    // again on leaving; a panel that was already folded stores true and stays folded.
    center->SetRightPanelFoldBeforeFullScreen(right_folded_);
    if (!right_folded_)
      cc->FoldRightPanel(0, true);
    return;
  }
  cc->PinningBar(0, true);
  // A panel the user opened during full screen has right_folded_ false and needs no further call.
  if (!center->right_panel_fold_before_full_screen() && right_folded_)
    cc->FoldRightPanel(0, false);
  raise();
}

void ConfMainframe::slot_VisibleFrame(int frame_index, bool visible) {
  if (frame_index != frame_index_)
    return;
  setVisible(visible);
  if (visible)
    raise();
}

void ConfMainframe::slot_ChangeLayout(int frame_index,
                                      PvConferenceLayout layout) {
  if (frame_index != frame_index_)
    return;
  // The layout asked for may be replaced by one this frame can offer; everything below, the tables
  // included, works with the result.
  layout = ConfControlCenter::OfferedLayout(frame_index, layout);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  ConfMainframeWorkspace* ws = workspace_;
  if (layout == kStandardLayout) {
    // An empty left holder means the video area stands elsewhere, as after the training layout,
    // and it has to come back before the left panel is shown.
    if (!ws->left_holder()->widget) {
      if (cc)
        cc->TransferVideoContainer(frame_index_, ws->video_area_widget(),
                                   false);
      ws->GetVideoContainerPanel();
    }
    // Only the standard layout honours the user's fold; the video-only layouts below always show
    // the left panel, since it holds their whole content.
    ws->SetLeftPanelVisible(!left_folded_);
    ws->SetCenterPanelVisible(true);
  } else if (layout == kTrainingLayout) {
    ws->SetCenterPanelVisible(true);
    ws->SetLeftPanelVisible(false);
    // True moves the videos out of the left panel, which this layout hides; the video-only branch
    // passes false to bring them back.
    ws->TransferVideoContainer(true);
  } else {
    ws->SetLeftPanelVisible(true);
    ws->SetCenterPanelVisible(false);
    ws->TransferVideoContainer(false);
  }
  if (ConfFrameVideoArea* area = ws->video_area()) {
    // Laying the area out sends nothing, and sends asked for meanwhile are
    // dropped; a batch that holds sends back around this change keeps its
    // count.
    int& deferral = center->sync_deferral();
    // The count is saved and written back instead of decremented, which also undoes changes made
    // to it in between: an outer 1 becomes 2 during the layout and is 1 again afterwards.
    const int outer = deferral;
    ++deferral;
    area->SetScreenLayout(layout, layout == kFreeScreenLayout);
    deferral = outer;
  }
  ConfScreenTables& tables = center->screen_tables();
  // Read before the main layout is overwritten below. Going from standard to a video layout stores
  // the new one as video layout and standard as module layout, so each kind remembers its last
  // choice and slot_CurrentModule can return to it.
  const int32_t old = tables.GetFrameMainLayout(frame_index_);
  if (IsModuleLayout(layout)) {
    tables.SetFrameModuleLayout(frame_index_, layout);
    if (!IsModuleLayout(old))
      tables.SetFrameVideoLayout(frame_index_, old);
  } else {
    tables.SetFrameVideoLayout(frame_index_, layout);
    if (IsModuleLayout(old))
      tables.SetFrameModuleLayout(frame_index_, old);
  }
  tables.SetFrameMainLayout(frame_index_, layout);
}

void ConfMainframe::slot_CurrentModule(int frame_index,
                                       PvConferenceDataModule module) {
  if (frame_index != frame_index_)
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfScreenTables& tables = center->screen_tables();
  // Recorded even before the conference is entered; only the change of layout waits for that.
  tables.SetFrameDataModule(frame_index_, module);
  if (!center->conference_entered())
    return;
  if (IsModuleLayout(tables.GetFrameMainLayout(frame_index_)))
    return;
  // Showing a data module leaves a video-only layout.
  if (ConfControlCenter* cc = center->control_center()) {
    // The layout is asked for through the control center and not set here, so that other listeners
    // learn of it too.
    cc->ChangeLayout(frame_index_,
                     static_cast<PvConferenceLayout>(
                         tables.GetFrameModuleLayout(frame_index_)));
  }
}

void ConfMainframe::slot_SwitchFunctionPanelModule(int frame_index,
                                                   FunctionPanelModule module) {
  if (frame_index == frame_index_)
    function_panel_module_ = module;
}

// Only notes the fold; slot_ChangeLayout reads it for the standard layout and slot_SaveConfig for
// the settings.
void ConfMainframe::slot_FoldLeftPanel(int frame_index, bool fold) {
  if (frame_index == frame_index_)
    left_folded_ = fold;
}

// Besides saving, this value tells slot_FullScreenState whether the panel must be folded or opened
// again.
void ConfMainframe::slot_FoldRightPanel(int frame_index, bool fold) {
  if (frame_index == frame_index_)
    right_folded_ = fold;
}

void ConfMainframe::slot_ScreenRemoved(QScreen* screen) {
  // The primary frame stays when its screen goes, as the conference runs in it; a further frame
  // has its videos closed.
  if (!screen_ || screen != screen_ || is_primary())
    return;
  if (ConfControlCenter* cc = ControlCenter())
    cc->CloseAllFrameVideo(frame_index_);
}

void ConfMainframe::slot_PrimaryScreenChanged(QScreen* /*screen*/) {}

void ConfMainframe::slot_geometryChanged(QRect /*geometry*/) {}

void ConfMainframe::slot_availableGeometryChanged(QRect /*geometry*/) {}

void ConfMainframe::keyPressEvent(QKeyEvent* event) {
  // Escape leaves full screen only in the primary frame; the key is passed on afterwards in either
  // case.
  if (is_primary() && fullscreen_.IsFullscreen() &&
      event->key() == Qt::Key_Escape) {
    if (ConfControlCenter* cc = ControlCenter())
      cc->FullScreen(0, false);
  }
  QWidget::keyPressEvent(event);
}

void ConfMainframe::changeEvent(QEvent* event) {
  if (event->type() != QEvent::WindowStateChange) {
    QMainWindow::changeEvent(event);
    return;
  }
  // A window manager may change the state without resizing the title bar
  // (a maximised window mapped again at the screen's size it had).
  if (title_bar_)
    title_bar_->UpdateMaximizeButton();
  // Covers changes made by the window manager or the system as well as those asked for through the
  // slots.
  ReportWindowState(windowState());
}

void ConfMainframe::ReportWindowState(Qt::WindowStates state) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (is_primary()) {
    ConfSettingData* settings = center->settings();
    if (settings && settings->general.frame_window_state.use_last) {
      // Tested from the strongest state down: full screen together with maximised counts as 2,
      // maximised alone as 1, and a plain window as 0. A window that is only minimised matches
      // none of them, so the last value is kept.
      if (state & Qt::WindowFullScreen)
        settings->general.frame_window_state.value = 2;
      else if (state & Qt::WindowMaximized)
        settings->general.frame_window_state.value = 1;
      else if (state == Qt::WindowNoState)
        settings->general.frame_window_state.value = 0;
    }
  }
  // Set before the control center is told, so a slot_FullScreen call that results from it compares
  // with the new value and does not report again.
  reported_full_screen_ = (state & Qt::WindowFullScreen) != 0;
  if (ConfControlCenter* cc = center->control_center()) {
    cc->SendSyncState();
    // Sent for further frames too; slot_FullScreenState acts on frame 0 alone.
    cc->FullScreenState(frame_index_, reported_full_screen_);
  }
}

}  // namespace conf
