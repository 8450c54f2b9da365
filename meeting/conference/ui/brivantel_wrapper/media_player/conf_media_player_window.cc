/*
 * Drives the media player's pages, cells and control bar from two sides: the control center's
 * signals report the own player, and the observer calls report the room. A playing or paused own
 * player gets its device's video into a cell; a play by another participant goes through
 * ShowAccountMedia and SetWatching instead. Both kinds of video take their cells from the same
 * container, which can run out, so the old cell is given back before a new one is requested. The
 * handlers must run on the sequence that made the window.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"

#include <QCoreApplication>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_fullscreen_control_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_home_page.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_container.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "widgets/message_prompt_widget.h"

namespace conf {

namespace {

// Stands for "no device" in the lookups' answers and in own_device_, whose initial value in the
// class must stay the same number.
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
// The page numbers are positions in the stack and must match the insertWidget calls in InitUI.
constexpr int kHomePage = 0;
constexpr int kPlaybackPage = 1;
constexpr int kPromptMs = 5000;
// Run-state marks of a media play, of a playback, and a third mark read
// with both (its meaning is not known here).
constexpr uint32_t kMediaPlayMark = kRunStateMediaPlay;
constexpr uint32_t kPlaybackMark = 0x10;
constexpr uint32_t kOtherPlayMark = 0x400;

// True while the own player has nothing to stop. Watching counts as idle because the media belongs
// to someone else; ready, disabled, playing and paused do not, so a stop is still signalled in
// those states.
bool Idle(MediaPlayState state) {
  return state == MEDIA_PLAY_STATE_STOPPED ||
         state == MEDIA_PLAY_STATE_WATCHING;
}

}  // namespace

// The widgets are built before the window registers as an observer, so a callback finds the pages,
// the container and the control bar in place.
ConfMediaPlayerWindow::ConfMediaPlayerWindow() : BaseWidget(nullptr) {
  setObjectName(QStringLiteral("media_player_window"));
  InitUI();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->AddObserver(this);
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  center->SetDockableWindow(ConfDockableKind::kMediaPlayer, this);
}

ConfMediaPlayerWindow::~ConfMediaPlayerWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    // Cleared just when this window is still the registered one, so a window registered in its
    // place keeps its entry.
    if (center->GetDockableWindow(ConfDockableKind::kMediaPlayer) == this)
      center->SetDockableWindow(ConfDockableKind::kMediaPlayer, nullptr);
    // Observers are removed before the cells are closed, so a change that closing causes is not
    // reported to a half-destroyed window. The container is a child widget and is still alive
    // here, since Qt deletes children after this body.
    if (ConfVideoWrapper* video = center->video_wrapper())
      video->RemoveObserver(this);
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
  }
  CloseOwnMedia();
  while (!shown_cells_.empty())
    ClosePlayback(shown_cells_.begin()->first);
  if (strip_)
    delete strip_;
}

void ConfMediaPlayerWindow::InitUI() {
  ApplyMediaStyleSheet(this, {"media_player.qss"});
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedLayout();
  pages_->setContentsMargins(0, 0, 0, 0);
  home_page_ = new ConfMediaPlayerHomePage(this);
  container_ = new ConfMediaPlayerPlaybackContainer(this);
  pages_->insertWidget(kHomePage, home_page_);
  pages_->insertWidget(kPlaybackPage, container_);
  layout->addLayout(pages_, 1);
  control_bar_ = new ConfMediaPlayerPlaybackControlBar(this);
  control_bar_->setObjectName(QStringLiteral("media_player_control_bar"));
  layout->addWidget(control_bar_);
  ConfMediaPlayerPlaylistWidget::GetInstance();
  // A tool window of its own; the window deletes it.
  strip_ = new ConfMediaPlayerFullscreenControlWidget(this);
  // Closing the strip must not delete it: strip_ is a plain pointer that the destructor deletes
  // and the handlers go on using.
  strip_->setAttribute(Qt::WA_DeleteOnClose, false);
  strip_->adjustSize();
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  // Set before the connections below, so this first stop does not run the window's own handlers.
  control->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
  connect(control, &ConfControlCenter::sig_MediaStop, this,
          [this] { pages_->setCurrentIndex(kHomePage); });
  connect(control, &ConfControlCenter::sig_ShowMediaPlayFullscreenControlWidget,
          this, &ConfMediaPlayerWindow::ShowFullscreenStrip);
  connect(control, &ConfControlCenter::sig_ChangeMediaPlayState, this,
          &ConfMediaPlayerWindow::OnPlayState);
  connect(control, &ConfControlCenter::sig_EnterConference, this,
          [this](bool) { OnRoomEntered(); });
  connect(control, &ConfControlCenter::sig_CurrentModule, this,
          &ConfMediaPlayerWindow::OnCurrentModule);
  connect(control, &ConfControlCenter::sig_PinningBar, this,
          &ConfMediaPlayerWindow::OnPinningBar);
  connect(control, &ConfControlCenter::sig_PrepareJoinGroupDiscussion, this,
          [this](uint32_t) { OnPrepareJoinGroupDiscussion(); });
}

void ConfMediaPlayerWindow::ShowFullscreenStrip(bool show) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!strip_)
    return;
  if (!show) {
    strip_->FadeOut(false);
    return;
  }
  // The qualified call is needed: this class has its own window(), which returns the media player
  // itself, while QWidget::window() gives the top-level frame whose full-screen state counts here.
  // A fade-out is handled before this test, so the strip can still go after the frame has left
  // full screen.
  QWidget* frame = QWidget::window();
  if (!isVisible() || !frame || !frame->isFullScreen())
    return;
  // The strip is a separate window, so its corner is given in screen coordinates. With a 1024 x
  // 768 player at the screen's origin and a 400 x 60 strip, it lands at x = 1024 - 400 - 20 = 604
  // and y = 768 - 60 - 100 = 608.
  const QPoint corner =
      mapToGlobal(QPoint(width() - strip_->width() - kStripRightMargin,
                         height() - strip_->height() - kStripBottomMargin));
  strip_->move(corner);
  strip_->FadeIn();
}

void ConfMediaPlayerWindow::OnPlayState(MediaPlayState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (state) {
    case MEDIA_PLAY_STATE_PLAYING:
    case MEDIA_PLAY_STATE_PAUSED:
      ShowOwnMedia();
      return;
    case MEDIA_PLAY_STATE_STOPPED:
      CloseOwnMedia();
      // A stop of the own player must not cover the watched video with the home page. SetWatching
      // clears watched_account_ before it reports the stop, so the end of watching passes this
      // test.
      if (watched_account_.empty())
        pages_->setCurrentIndex(kHomePage);
      return;
    case MEDIA_PLAY_STATE_READY:
    case MEDIA_PLAY_STATE_DISABLED:
      CloseOwnMedia();
      pages_->setCurrentIndex(kHomePage);
      return;
    default:
      return;
  }
}

void ConfMediaPlayerWindow::ShowOwnMedia() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  const uint32_t device =
      center->FindMediaPlayerDevice(center->GetSelfAccount());
  // The state can say "playing" before the own record lists the device. Nothing is shown then, and
  // FollowOwnDevices tries again when the device lists change.
  if (device == kNoDevice) {
    CloseOwnMedia();
    return;
  }
  // Switched even when the cell is already right, because a stop signal or a start result may have
  // turned the page meanwhile.
  pages_->setCurrentIndex(kPlaybackPage);
  if (own_cell_ && own_device_ == device)
    return;
  // The old cell goes back first; otherwise a change of device could fail for want of a free cell
  // that this window itself holds.
  CloseOwnMedia();
  VideoContainer* cell = container_->AcquirePlaybackCell();
  if (!cell) {
    MessagePromptWidget::Prompt(
        QCoreApplication::translate("QObject", "Error"),
        QCoreApplication::translate("QObject", "Not enough playback window!"),
        kPromptMs, QString(), QString(), nullptr);
    return;
  }
  own_cell_ = cell;
  own_device_ = device;
  cell->set_account(center->GetSelfAccount());
  cell->set_device(device);
  center->ApplyVideoDeviceSetting(device);
  ConfVideoWrapper* wrapper = center->video_wrapper();
  Video* video = wrapper ? wrapper->video() : nullptr;
  cell->SetVideoSource(video ? video->GetLocalVideoSource(device) : nullptr);
}

// Can be called at any time: without an own cell it does nothing. The video source is taken out
// before the cell returns to the container, and both members are reset together so that
// ShowOwnMedia does not mistake a later device for one already shown.
void ConfMediaPlayerWindow::CloseOwnMedia() {
  if (!own_cell_)
    return;
  own_cell_->TakeVideoSource();
  container_->ReleasePlaybackCell(own_cell_);
  own_cell_ = nullptr;
  own_device_ = kNoDevice;
}

void ConfMediaPlayerWindow::FollowOwnDevices() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  const MediaPlayState state = center->media_play_state();
  if (state == MEDIA_PLAY_STATE_PLAYING || state == MEDIA_PLAY_STATE_PAUSED)
    ShowOwnMedia();
}

void ConfMediaPlayerWindow::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>& /*old_devices*/,
    const std::vector<QVideoDeviceState>& /*new_devices*/,
    uint32_t /*old_main*/,
    uint32_t /*new_main*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center && center->IsSelfAccount(account))
    FollowOwnDevices();
}

void ConfMediaPlayerWindow::OnVideoDeviceChanged(
    vv::DeviceIdentity device,
    bool added,
    int /*count*/,
    vv::DeviceIdentity /*previous_main*/,
    vv::DeviceIdentity /*main*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The removal of the shown device closes the cell at once. Returning here avoids another lookup
  // in the own record during the same call, which might bring the removed device back.
  if (!added && device.value == own_device_) {
    CloseOwnMedia();
    return;
  }
  FollowOwnDevices();
}

bool ConfMediaPlayerWindow::FullScreenUnpinned() const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center && center->primary_frame_full_screen() &&
         !center->settings()->general.pinning_bar_when_fullscreen;
}

bool ConfMediaPlayerWindow::OtherPlays() const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return false;
  std::optional<QConfRunState> state = center->GetRunState();
  return state && state->HasMode(kMediaPlayMark | kOtherPlayMark) &&
         !center->IsSelfAccount(state->Get().mediaplay_oper());
}

// Keeps at most one entry in shown_cells_, since a shown cell is closed before ShowPlayback runs.
// The media-player device is preferred, and the playback device serves as the fallback.
void ConfMediaPlayerWindow::ShowAccountMedia(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center || account.empty())
    return;
  // The own played video has its own cell while the own player works.
  if (center->IsSelfAccount(account)) {
    FollowOwnDevices();
    return;
  }
  uint32_t device = center->FindMediaPlayerDevice(account);
  const uint32_t playback = center->FindAccountDeviceOfClass6(account);
  bool closed = false;
  if (!shown_cells_.empty()) {
    // Copied because ClosePlayback erases the map entry that owns this key.
    const std::string shown = shown_cells_.begin()->first;
    const uint32_t shown_device = shown_cells_.begin()->second->device();
    if (shown == account && device != kNoDevice && shown_device == device)
      return;
    if (shown == account && device == kNoDevice && playback != kNoDevice &&
        shown_device == playback) {
      return;
    }
    // A participant with just a playback video does not displace someone else's cell. If A is
    // shown and B offers only playback device 9, A stays; if B offers media-player device 3, A's
    // cell is closed and B's device 3 is shown.
    if (shown != account && device == kNoDevice)
      return;
    closed = ClosePlayback(shown);
  }
  if (device == kNoDevice)
    device = playback;
  if (device != kNoDevice) {
    ShowPlayback(account, device);
    return;
  }
  // Reached with no device for the account. The room's run state is searched for a replacement
  // just when a cell was closed above, so an account without video does not start another
  // participant's picture by itself.
  if (!closed)
    return;
  // The account offers nothing now: whoever still plays in the room.
  std::optional<QConfRunState> state = center->GetRunState();
  if (!state)
    return;
  const bool media = state->HasMode(kMediaPlayMark);
  if (!media && !state->HasMode(kPlaybackMark))
    return;
  const std::string oper =
      media ? state->Get().mediaplay_oper() : state->Get().playback_oper();
  const uint32_t source = media ? center->FindMediaPlayerDevice(oper)
                                : center->FindAccountDeviceOfClass6(oper);
  // The own account is left out because its video belongs in own_cell_, not in shown_cells_.
  if (source != kNoDevice && !center->IsSelfAccount(oper))
    ShowPlayback(oper, source);
}

bool ConfMediaPlayerWindow::ShowPlayback(const std::string& account,
                                         uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shown_cells_.count(account))
    return true;
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return false;
  VideoContainer* cell = container_->AcquirePlaybackCell();
  // Failing here, before OpenVideo, leaves no open video behind and keeps watched_account_ as it
  // was.
  if (!cell) {
    MessagePromptWidget::Prompt(
        QCoreApplication::translate("QObject", "Error"),
        QCoreApplication::translate("QObject", "Not enough playback window!"),
        kPromptMs, QString(), QString(), nullptr);
    return false;
  }
  cell->set_account(account);
  cell->set_device(device);
  ConfVideoWrapper* wrapper = center->video_wrapper();
  Video* video = wrapper ? wrapper->video() : nullptr;
  cell->SetVideoSource(video
                           ? video->GetRemoteVideoSource(
                                 account, device, cell->width(), cell->height())
                           : nullptr);
  // Counterpart of the CloseVideo in ClosePlayback; the two must stay paired, or the account's
  // open count no longer matches the cells.
  center->GetAccountInfo(account)->OpenVideo(device);
  shown_cells_[account] = cell;
  watched_account_ = account;
  return true;
}

bool ConfMediaPlayerWindow::ClosePlayback(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto found = shown_cells_.find(account);
  if (found == shown_cells_.end())
    return false;
  VideoContainer* cell = found->second;
  shown_cells_.erase(found);
  cell->TakeVideoSource();
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfAccountInfo* info = center->FindAccountInfo(account))
      info->CloseVideo(cell->device());
  }
  container_->ReleasePlaybackCell(cell);
  return true;
}

// Turns watching on or off; the account is used just for turning it on. It moves no cells, so
// callers open or close those themselves before calling.
void ConfMediaPlayerWindow::SetWatching(const std::string& account, bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = MediaControl();
  if (on) {
    watched_account_ = account;
    pages_->setCurrentIndex(kPlaybackPage);
    control_bar_->hide();
    if (control)
      control->ChangeMediaPlayState(MEDIA_PLAY_STATE_WATCHING);
    return;
  }
  // Must precede the change to stopped below, because OnPlayState reads this name to decide
  // whether the home page may come back.
  watched_account_.clear();
  pages_->setCurrentIndex(kHomePage);
  if (control)
    control->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
  // In a full-screen frame with an unpinned bar the control bar stays hidden.
  if (!FullScreenUnpinned())
    control_bar_->show();
}

void ConfMediaPlayerWindow::OnRunStateChanged(const QConfRunState& /*previous*/,
                                              const QConfRunState& current) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = MediaControl();
  // Changes during a move between rooms are dropped, so a play reported then neither starts nor
  // ends watching.
  if (!center || !control || center->switching_room())
    return;
  if (current.HasMode(kMediaPlayMark)) {
    const std::string oper = current.Get().mediaplay_oper();
    if (center->IsSelfAccount(oper)) {
      // The room names the own account as player, so the play goes on unless the right to operate
      // data is gone.
      if (!control->CheckDataOperation() && !Idle(center->media_play_state())) {
        emit control->sig_MediaStop();
      }
      return;
    }
    // Another participant holds the play, so the own player stops first. The state is read again
    // below because that signal may have changed it.
    if (!Idle(center->media_play_state()))
      emit control->sig_MediaStop();
    // The same operator reported again keeps the present cell and viewer instead of reopening
    // them.
    if (center->media_play_state() == MEDIA_PLAY_STATE_WATCHING &&
        watched_account_ == oper) {
      return;
    }
    ShowAccountMedia(oper);
    // Watching starts even if no cell could be filled. The state and name set here let
    // OnAttendeesUpdated try again when the participant's record changes.
    SetWatching(oper, true);
    return;
  }
  switch (center->media_play_state()) {
    case MEDIA_PLAY_STATE_STOPPED:
      return;
    case MEDIA_PLAY_STATE_WATCHING: {
      // Copied since SetWatching takes the name by reference and clears watched_account_.
      const std::string watched = watched_account_;
      ClosePlayback(watched);
      SetWatching(watched, false);
      return;
    }
    default:
      emit control->sig_MediaStop();
      return;
  }
}

void ConfMediaPlayerWindow::OnDataOperationChanged(const std::string& account,
                                                   uint32_t /*old_flags*/,
                                                   uint32_t /*new_flags*/,
                                                   bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = MediaControl();
  if (on || !center || !control || !center->IsSelfAccount(account))
    return;
  // Losing one flag does not decide by itself; the right is checked again, and the player stops
  // just when it is really missing.
  if (!control->CheckDataOperation() && !Idle(center->media_play_state()))
    emit control->sig_MediaStop();
}

// The old records are not needed: ShowAccountMedia compares the current devices with the one in
// the cell, so an unchanged record leaves the picture alone.
void ConfMediaPlayerWindow::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  // Only the watched participant's records move the one cell: the own
  // player needs it free while nobody else plays.
  if (!center || center->media_play_state() != MEDIA_PLAY_STATE_WATCHING)
    return;
  for (const QConfAttendee& record : new_records) {
    const std::string& account = record.Get().base().account();
    if (account == watched_account_)
      ShowAccountMedia(account);
  }
}

void ConfMediaPlayerWindow::OnStartMediaPlayResult(
    int32_t result,
    const std::string& /*media_path*/,
    int32_t /*value*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Turns the page only. A granted request (0) opens the playback page, and the cell follows with
  // the play state; a refusal such as -2406 returns to the home page.
  pages_->setCurrentIndex(result == 0 ? kPlaybackPage : kHomePage);
}

// Catches up with a play that was already running at entry, using the current run state rather
// than waiting for a change. The media play is tested before the playback, so its operator is
// taken first.
void ConfMediaPlayerWindow::OnRoomEntered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  std::optional<QConfRunState> state = center->GetRunState();
  if (!state)
    return;
  std::string account;
  if (state->HasMode(kMediaPlayMark | kOtherPlayMark))
    account = state->Get().mediaplay_oper();
  else if (state->HasMode(kPlaybackMark | kOtherPlayMark))
    account = state->Get().playback_oper();
  // Nobody plays, or the own play of a run before this entry.
  if (account.empty() || center->IsSelfAccount(account))
    return;
  ShowAccountMedia(account);
  SetWatching(account, true);
}

void ConfMediaPlayerWindow::OnCurrentModule(int frame_index,
                                            PvConferenceDataModule module) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Other frames' module changes do not concern this window, and with a pinned bar or no full
  // screen the normal control bar stays as it is.
  if (frame_index != frame_index_ || !FullScreenUnpinned())
    return;
  if (module == PV_DATA_MODULE_MEDIA_PLAY) {
    control_bar_->hide();
    return;
  }
  // Another module came to the front, so the strip is hidden at once instead of fading over it.
  if (strip_)
    strip_->FadeOut(true);
}

void ConfMediaPlayerWindow::OnPinningBar(int frame_index, bool pinned) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // While another participant plays, the control bar must stay hidden, so pinning has no effect on
  // it.
  if (frame_index != frame_index_ || OtherPlays())
    return;
  control_bar_->setVisible(pinned);
  // The pinned bar takes over the controls, so the strip goes immediately.
  if (pinned && strip_)
    strip_->FadeOut(true);
}

void ConfMediaPlayerWindow::OnPrepareJoinGroupDiscussion() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = MediaControl();
  if (!center || !control)
    return;
  // Read once, before the calls below change it. A stopped player leaves early; watching is ended
  // here directly, while in the other states the stop signal ends the own play.
  const MediaPlayState state = center->media_play_state();
  if (state == MEDIA_PLAY_STATE_STOPPED)
    return;
  if (state == MEDIA_PLAY_STATE_WATCHING) {
    const std::string watched = watched_account_;
    ClosePlayback(watched);
    SetWatching(watched, false);
  } else {
    emit control->sig_MediaStop();
  }
  control->MediaStop();
}

}  // namespace conf
