// The control center's screen share: the request to share the own screen
// or one window, the arrangement of the windows around the own share and
// around another participant's watched share, and the annotation window.
// Listeners rely on the order of the signals each operation emits.
#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_screen_share_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "widgets/message_prompt_widget.h"

namespace conf {

namespace {

// The provider's capturer kinds.
constexpr int32_t kWindowCapturer = 0;
constexpr int32_t kScreenCapturer = 1;
// The request could not be sent: the room is not entered.
constexpr int kNotInRoom = -2008;
// How long the notice of another's share stays when it is not watched
// automatically.
constexpr int kViewNoticeMs = 15000;

ConfScreenShareWindows* g_windows = nullptr;

bool AutoViewOthersShare() {
  ConfSettingData* settings = DataCenter()->settings();
  return !settings || settings->screen_share.auto_view_others_share;
}

// Makes the tool bar for `account` when there is none.
void EnsureToolBar(const std::string& account) {
  if (g_windows && g_windows->ToolBarSharer().empty())
    g_windows->MakeToolBar(account);
}

void CloseToolBar() {
  if (g_windows && !g_windows->ToolBarSharer().empty())
    g_windows->CloseToolBar();
}

}  // namespace

void ConfControlCenter::SetScreenShareWindows(ConfScreenShareWindows* windows) {
  g_windows = windows;
}

int ConfControlCenter::RequestScreenShare(bool is_window, int32_t source) {
  DataCenter()->set_screen_share_source(static_cast<int64_t>(source));
  if (SSProvider* provider = EngineSSProvider())
    provider->SelectCapturer(is_window ? kWindowCapturer : kScreenCapturer);
  if (Base* base = EngineBase()) {
    if (is_window)
      base->SelectWindowSource(source);
    else
      base->SelectScreenSource(source);
  }
  Business* business = EngineBusiness();
  return business ? business->RequestScreenShare() : kNotInRoom;
}

bool ConfControlCenter::IsOwnScreenShareArranged() const {
  if (!g_windows)
    return false;
  const std::string sharer = g_windows->ToolBarSharer();
  return !sharer.empty() && DataCenter()->IsSelfAccount(sharer);
}

std::string ConfControlCenter::FirstViewedScreenSharer() {
  return g_windows && g_windows->HasViewer() ? g_windows->FirstViewedSharer()
                                             : std::string();
}

void ConfControlCenter::ScreenShare(bool start) {
  emit sig_VisibleFrame(0, !start);
  if (start) {
    EnsureToolBar(DataCenter()->GetSelfAccount());
    if (g_windows)
      g_windows->PlaceToolBar();
    emit sig_PopupVideoContainer(0, true);
    SSProvider* provider = EngineSSProvider();
    if (g_windows && provider && !provider->IsShareScreen())
      g_windows->RaiseSharedWindow();
  } else {
    emit sig_PopupVideoContainer(0, false);
    emit sig_PopupTextMessage(0, false);
    SendSyncState();
    if (Business* business = EngineBusiness())
      business->ClearLocalScreenShare();
    CloseToolBar();
    if (g_windows && g_windows->HasNotepads())
      g_windows->CloseNotepads();
    emit sig_ScreenShareNotepads(false);
    // A client that follows another's synchronisation returns to the
    // syncer's layout, which the share had set aside.
    LayoutSyncSession* sync = LayoutSync();
    if (sync && sync->another_syncs())
      ApplySyncState(sync->layout());
  }
  emit sig_ScreenShare(start);
}

void ConfControlCenter::ScreenShareView(const std::string& sharer, bool view) {
  if (view) {
    const bool automatic = AutoViewOthersShare();
    if (automatic)
      emit sig_VisibleFrame(0, false);
    EnsureToolBar(sharer);
    if (g_windows) {
      g_windows->PlaceToolBar();
      g_windows->UpdateViewerSharer(sharer, true);
    }
    if (automatic) {
      emit sig_PopupVideoContainer(0, true);
    } else {
      MessagePromptWidget::Prompt(
          QCoreApplication::translate("QObject", "Prompt"),
          QCoreApplication::translate(
              "QObject",
              "At present, the conference room is sharing the screen. Click "
              "the 'screen sharing' button to view it."),
          kViewNoticeMs, QString(), QString(), nullptr);
    }
  } else {
    emit sig_PopupVideoContainer(0, false);
    emit sig_PopupTextMessage(0, false);
    SendSyncState();
    CloseToolBar();
    if (g_windows && g_windows->HasViewer())
      g_windows->UpdateViewerSharer(sharer, false);
    emit sig_VisibleFrame(0, true);
  }
  emit sig_ScreenShareView(sharer, view);
}

void ConfControlCenter::ScreenShareHideView(const std::string& sharer,
                                            bool hide) {
  if (hide) {
    emit sig_PopupVideoContainer(0, false);
    emit sig_PopupTextMessage(0, false);
    SendSyncState();
    if (g_windows) {
      if (!g_windows->ToolBarSharer().empty())
        g_windows->SetToolBarVisible(false);
      if (g_windows->HasViewer())
        g_windows->SetViewerVisible(false);
    }
    emit sig_VisibleFrame(0, true);
  } else {
    emit sig_VisibleFrame(0, false);
    EnsureToolBar(sharer);
    if (g_windows) {
      g_windows->SetToolBarVisible(true);
      if (g_windows->HasViewer())
        g_windows->SetViewerVisible(true);
    }
    emit sig_PopupVideoContainer(0, true);
    emit sig_ScreenShareViewFullScreen(true);
  }
  emit sig_ScreenShareHideView(sharer, hide);
}

void ConfControlCenter::ShowScreenShareNotepads(bool show) {
  if (g_windows) {
    if (show)
      g_windows->OpenNotepads();
    else if (g_windows->HasNotepads())
      g_windows->CloseNotepads();
  }
  emit sig_ScreenShareNotepads(show);
}

void ConfControlCenter::ShowScreenSnapshotFolderTip() {
  ConfDataCenter* center = DataCenter();
  const ConfFolders* folders = center->folders();
  ConfSettingData* settings = center->settings();
  if (!folders || !settings)
    return;
  ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::GetInstance(
      ConfOpenFolderTipDialog::kScreenAnnotation);
  tip->folder = folders->GetScreenSnapshotDir(
      base::FilePath(settings->screen_share.snapshots_path.toStdString()));
  tip->PopUp();
}

}  // namespace conf
