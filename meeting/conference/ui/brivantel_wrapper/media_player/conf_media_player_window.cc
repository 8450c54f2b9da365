#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"

#include <QCoreApplication>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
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

constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
constexpr int kHomePage = 0;
constexpr int kPlaybackPage = 1;
constexpr int kPromptMs = 5000;

QWidget* MakeMediaPlayerWindow() {
  return new ConfMediaPlayerWindow();
}

}  // namespace

void InstallMediaPlayerWindowMaker(bool install) {
  ConfDataCenter::GetInstance(true)->SetMediaPlayerWindowMaker(
      install ? &MakeMediaPlayerWindow : nullptr);
}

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
    if (center->GetDockableWindow(ConfDockableKind::kMediaPlayer) == this)
      center->SetDockableWindow(ConfDockableKind::kMediaPlayer, nullptr);
    if (ConfVideoWrapper* video = center->video_wrapper())
      video->RemoveObserver(this);
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
  }
  CloseOwnMedia();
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
  strip_->setAttribute(Qt::WA_DeleteOnClose, false);
  strip_->adjustSize();
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  control->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
  connect(control, &ConfControlCenter::sig_MediaStop, this,
          [this] { pages_->setCurrentIndex(kHomePage); });
  connect(control, &ConfControlCenter::sig_ShowMediaPlayFullscreenControlWidget,
          this, &ConfMediaPlayerWindow::ShowFullscreenStrip);
  connect(control, &ConfControlCenter::sig_ChangeMediaPlayState, this,
          &ConfMediaPlayerWindow::OnPlayState);
}

void ConfMediaPlayerWindow::ShowFullscreenStrip(bool show) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!strip_)
    return;
  if (!show) {
    strip_->FadeOut(false);
    return;
  }
  QWidget* frame = QWidget::window();
  if (!isVisible() || !frame || !frame->isFullScreen())
    return;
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
  if (device == kNoDevice) {
    CloseOwnMedia();
    return;
  }
  pages_->setCurrentIndex(kPlaybackPage);
  if (own_cell_ && own_device_ == device)
    return;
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
  if (!added && device.value == own_device_) {
    CloseOwnMedia();
    return;
  }
  FollowOwnDevices();
}

}  // namespace conf
