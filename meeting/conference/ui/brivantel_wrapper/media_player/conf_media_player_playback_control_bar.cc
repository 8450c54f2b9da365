/*
 * Drives the engine player from the media commands and shows its position and state.
 * ApplyStartMediaPlay asks the business module for the right to play, OnStartMediaPlayResult opens
 * the entry, OnOpened sets the volume and starts playback, and the player then reports duration,
 * position and end back to the bar. State changes go out through the control center's
 * ChangeMediaPlayState, and its sig_ChangeMediaPlayState leads to ShowState, which sets the
 * buttons, slider and labels. Playlist entries travel as ids and are looked up anew at each step,
 * because the list may change while an answer is awaited.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_control_bar.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_menu_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_play_time.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_mode_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_quality_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_volume_button.h"
#include "widgets/moving_label_slider.h"

namespace conf {

namespace {

// The engine player's states.
constexpr int kPlayerClosed = -1;
constexpr int kPlayerOpening = 0;
constexpr int kPlayerPlaying = 1;
constexpr int kPlayerPaused = 2;

// How often the player reports the position, and the spans of an address:
// buffering, position interval, open time-out.
constexpr base::TimeDelta kFilePositionInterval =
    base::TimeDelta::FromSeconds(1);
constexpr base::TimeDelta kUrlBuffering =
    base::TimeDelta::FromMilliseconds(300);
constexpr base::TimeDelta kUrlPositionInterval =
    base::TimeDelta::FromSeconds(1);
constexpr base::TimeDelta kUrlOpenTimeout = base::TimeDelta::FromSeconds(30);

// Encode qualities of the two send qualities.
constexpr int kNetworkSpeedQuality = 80;
// Used only as the value for MEDIA_PLAYBACK_QUALITY_IMAGE in ChangeRemoteQuality; a quality other
// than the two known ones changes nothing.
constexpr int kImageQuality = 100;

ConfDataCenter* Center() {
  return ConfDataCenter::GetInstance(false);
}

// Walks from the data center through the wrapper to the player and yields null if a link is
// missing. The pointer is fetched at each use and not kept, so the bar holds none that could go
// stale.
MediaPlayer* Player() {
  ConfDataCenter* center = Center();
  ConfMediaPlayerWrapper* wrapper =
      center ? center->media_player_wrapper() : nullptr;
  return wrapper ? wrapper->media_player() : nullptr;
}

Business* BusinessModule() {
  ConfDataCenter* center = Center();
  ConfBusinessWrapper* wrapper = center ? center->business_wrapper() : nullptr;
  return wrapper ? wrapper->business() : nullptr;
}

Video* VideoModule() {
  ConfDataCenter* center = Center();
  ConfVideoWrapper* wrapper = center ? center->video_wrapper() : nullptr;
  return wrapper ? wrapper->video() : nullptr;
}

// A missing player counts as closed. Turned round, any other state means that Player() is not
// null, which StartPlayback and OnMediaPause rely on when they call the player without a test.
int PlayerState() {
  MediaPlayer* player = Player();
  return player ? player->GetState() : kPlayerClosed;
}

// These values apply as long as the settings are not loaded. Both steps are in seconds, the unit
// of the slider.
struct PlaySettings {
  int volume = 80;
  int step_second = 10;
  int page_second = 20;
};

PlaySettings ReadPlaySettings() {
  PlaySettings read;
  if (ConfSettingData* settings = MediaSettings()) {
    read.volume = settings->media_player.play.volume;
    read.step_second = settings->media_player.play.step_second;
    read.page_second = settings->media_player.play.page_second;
  }
  return read;
}

// The last path component of a UTF-8 path.
std::string BaseName(const std::string& path) {
  // Looks for both kinds of separator, so D:\clips\a.mp4 and /clips/a.mp4 both give a.mp4.
  // Searching bytes is sound in UTF-8, where no part of a multi-byte character equals a slash or
  // backslash. A path ending in a separator gives an empty name.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

ConfMediaPlayerPlaybackControlBar::ConfMediaPlayerPlaybackControlBar(
    QWidget* parent)
    : BaseWidget(parent) {
  // The widgets come first: once the bar is registered as observer, a play result may arrive and
  // lead to ShowState, which uses buttons_ and progress_row_ without testing them.
  InitUI();
  if (ConfDataCenter* center = Center()) {
    if (ConfBusinessWrapper* wrapper = center->business_wrapper())
      wrapper->AddObserver(this);
  }
}

// Undoes both registrations: the observer from the constructor, and the listener role that
// OpenMedia gives the bar by passing this to the player. The data center is asked for again
// because it may be gone by now.
ConfMediaPlayerPlaybackControlBar::~ConfMediaPlayerPlaybackControlBar() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = Center()) {
    if (ConfBusinessWrapper* wrapper = center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
  // The player must not call a bar that is gone.
  if (MediaPlayer* player = Player()) {
    if (player->GetState() != kPlayerClosed)
      player->Close();
  }
}

// Builds two rows: the progress row, which ShowState hides while nothing plays, and the row of
// buttons. Several widgets are later found by their object names, so a name changed here must be
// changed in Slider(), Label() and their callers too.
void ConfMediaPlayerPlaybackControlBar::InitUI() {
  const PlaySettings play = ReadPlaySettings();
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(5);
  outer->setContentsMargins(20, 5, 20, 5);

  buttons_ = new QButtonGroup(this);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfMediaPlayerPlaybackControlBar::OnButtonClicked);

  progress_row_ = new QWidget(this);
  progress_row_->setObjectName(QStringLiteral("mp_progress_widget"));
  auto* progress = new QHBoxLayout(progress_row_);
  progress->setSpacing(5);
  progress->setContentsMargins(0, 0, 0, 0);
  auto* used = new QLabel(progress_row_);
  used->setObjectName(QStringLiteral("used_time_label"));
  // A fixed width for both time labels keeps the slider from shifting as the texts change.
  used->setFixedWidth(50);
  used->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* slider = new MovingLabelSlider(Qt::Horizontal, progress_row_);
  slider->setObjectName(QStringLiteral("playback_progress_slider"));
  slider->setMinimum(0);
  // The range stays 0 to 0 until OnDurationChanged brings the length of the medium.
  slider->setMaximum(0);
  slider->setSingleStep(play.step_second);
  slider->setPageStep(play.page_second);
  // Without tracking, value() keeps the old position while the handle is dragged and changes on
  // release, so a drag does not produce a stream of value changes.
  slider->setTracking(false);
  slider->keys_enabled = false;
  auto* total = new QLabel(progress_row_);
  total->setObjectName(QStringLiteral("total_time_label"));
  total->setFixedWidth(50);
  total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  progress->addWidget(used);
  progress->addWidget(slider);
  progress->addWidget(total);
  // The seek happens once, when the handle is let go, with the released position in seconds.
  connect(slider, &MovingClickedSlider::sig_SliderReleasedAt, this,
          [this](int value) { JumpPlay(value); });
  // The handler writes the label text through a reference, so it must run inside the emit; a
  // queued call would come after the sender has read the text. Position 75 is written as "01:15".
  connect(
      slider, &MovingLabelSlider::sig_ShowLabelString, this,
      [](int pos, QString& text) { text = FormatPlayTime(pos); },
      Qt::DirectConnection);
  outer->addWidget(progress_row_);

  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(0, 0, 0, 0);
  auto* left = new QHBoxLayout();
  left->setSpacing(10);
  left->setContentsMargins(0, 0, 0, 0);
  auto* menu = new ConfMediaPlayerMenuButton(this);
  menu->setObjectName(QStringLiteral("menu_button"));
  menu->setToolTip(QCoreApplication::translate("QObject", "Menu"));
  menu->anchor_code = kAnchorTopLeft;
  menu->popup_code = kAboveRight;
  left->addWidget(menu);
  left->addStretch();
  // The left and right parts get the same stretch and the middle none, which keeps the play
  // buttons centred while both sides fit into equal shares.
  row->addLayout(left, 1);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(20);
  middle->setContentsMargins(0, 0, 0, 0);
  auto add_plain = [&](const char* name, const char* tooltip, int id) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QCoreApplication::translate("QObject", tooltip));
    buttons_->addButton(button, id);
    middle->addWidget(button);
  };
  add_plain("back_button", QT_TRANSLATE_NOOP("QObject", "Back"), kBack);
  for (const MediaCommandButton& command : kMediaCommandButtons) {
    // The 1 added here has to equal kPrevious: ShowState adds kPrevious to find a command's
    // button, and OnButtonClicked subtracts it to get the command back.
    AddMediaCommandButton(command, static_cast<int>(command.command) + 1, this,
                          buttons_, middle);
  }
  add_plain("forward_button", QT_TRANSLATE_NOOP("QObject", "Forward"),
            kForward);
  row->addLayout(middle, 0);

  auto* right = new QHBoxLayout();
  right->setSpacing(10);
  right->setContentsMargins(0, 0, 0, 0);
  right->addStretch();
  auto* volume = new ConfMediaPlayerVolumeButton(this);
  volume->setObjectName(QStringLiteral("volume_button"));
  auto* quality = new ConfMediaPlayerQualityButton(this);
  quality->setObjectName(QStringLiteral("quality_button"));
  quality->setToolTip(
      QCoreApplication::translate("QObject", "Playback quality"));
  auto* mode = new ConfMediaPlayerPlaybackModeButton(this);
  mode->setObjectName(QStringLiteral("mode_button"));
  for (BaseMenuButton* button :
       std::initializer_list<BaseMenuButton*>{volume, quality, mode}) {
    button->anchor_code = kAnchorTopCentre;
    button->popup_code = kAboveCentred;
  }
  right->addWidget(volume);
  right->addWidget(quality);
  right->addWidget(mode);
  auto* playlist = new QPushButton(this);
  playlist->setObjectName(QStringLiteral("playlist_button"));
  playlist->setToolTip(QCoreApplication::translate("QObject", "Playlist"));
  buttons_->addButton(playlist, kPlaylist);
  right->addWidget(playlist);
  row->addLayout(right, 1);
  outer->addLayout(row);

  // Comes last so that a state signal finds all the widgets in place.
  ConnectControlCenter();
}

// Ties the handlers to the control center's signals, so the bar reacts alike whichever window
// sends a command. It runs once, from InitUI; without a control center at that time the bar gets
// no commands from there.
void ConfMediaPlayerPlaybackControlBar::ConnectControlCenter() {
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_MediaPrevious, this,
          &ConfMediaPlayerPlaybackControlBar::OnMediaPrevious);
  connect(control, &ConfControlCenter::sig_MediaPlay, this,
          &ConfMediaPlayerPlaybackControlBar::OnMediaPlay);
  connect(control, &ConfControlCenter::sig_MediaPause, this,
          &ConfMediaPlayerPlaybackControlBar::OnMediaPause);
  connect(control, &ConfControlCenter::sig_MediaStop, this,
          &ConfMediaPlayerPlaybackControlBar::CancelMediaPlay);
  connect(control, &ConfControlCenter::sig_MediaNext, this,
          &ConfMediaPlayerPlaybackControlBar::OnMediaNext);
  connect(control, &ConfControlCenter::sig_ChangeMediaPlayState, this,
          &ConfMediaPlayerPlaybackControlBar::ShowState);
  connect(control, &ConfControlCenter::sig_PopupMediaPlaylist, this,
          [this](bool) { ShowPlaylist(); });
  connect(control, &ConfControlCenter::sig_ChangeMediaPlayRemoteResolution,
          this, &ConfMediaPlayerPlaybackControlBar::ChangeRemoteResolution);
  connect(control, &ConfControlCenter::sig_ChangeMediaPlayRemoteQuality, this,
          &ConfMediaPlayerPlaybackControlBar::ChangeRemoteQuality);
  connect(control, &ConfControlCenter::sig_ApplyMediaPlay, this,
          [this](int index) {
            // The old medium is closed without reporting a stop, since the next one is to follow
            // at once.
            StopPlayer(false);
            ApplyStartMediaPlay(index);
          });
}

MovingLabelSlider* ConfMediaPlayerPlaybackControlBar::Slider() const {
  return findChild<MovingLabelSlider*>(
      QStringLiteral("playback_progress_slider"));
}

QLabel* ConfMediaPlayerPlaybackControlBar::Label(const char* name) const {
  return findChild<QLabel*>(QString::fromLatin1(name));
}

void ConfMediaPlayerPlaybackControlBar::Prompt(const char* format,
                                               int32_t code) {
  ShowToast(ErrorCodeText(format, code), this, kMediaToastMs);
}

// The index is compared with the entry's id, not with its place in the list. The entry is copied
// out, so the caller's data stays valid if the list changes later; when nothing matches, it is
// left untouched.
bool ConfMediaPlayerPlaybackControlBar::FindEntry(
    int index,
    tag_MediaPlaylistInfo* entry) const {
  ConfSettingData* settings = MediaSettings();
  if (!settings)
    return false;
  for (const tag_MediaPlaylistInfo& info : settings->media_playlist) {
    if (info.id == index) {
      *entry = info;
      return true;
    }
  }
  return false;
}

// Back, Forward and the playlist button are handled here. Ids from kPrevious to kNext become a
// MediaCommand and go through EmitMediaCommand instead of calling the handlers directly, so this
// bar's own buttons take the command route too.
void ConfMediaPlayerPlaybackControlBar::OnButtonClicked(int id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (id) {
    case kBack:
      StepBy(-1);
      return;
    case kForward:
      StepBy(1);
      return;
    case kPlaylist:
      ShowPlaylist();
      return;
    default:
      if (id >= kPrevious && id <= kNext)
        EmitMediaCommand(static_cast<MediaCommand>(id - kPrevious));
      return;
  }
}

void ConfMediaPlayerPlaybackControlBar::StepBy(int direction) {
  MovingLabelSlider* slider = Slider();
  if (!slider)
    return;
  const int step = ReadPlaySettings().step_second;
  // The target is held within the slider's range: with a step of 10, going back from 5 gives 0,
  // and going forward from 95 of 100 gives 100. The sum is made in 64 bits, so it cannot overflow
  // near the end of the int range.
  const int64_t target =
      direction < 0 ? std::max<int64_t>(int64_t{slider->value()} - step,
                                        slider->minimum())
                    : std::min<int64_t>(int64_t{slider->value()} + step,
                                        slider->maximum());
  // The handle moves only after the player has accepted the seek; after a failure it stays at the
  // real position.
  if (JumpPlay(target)) {
    slider->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                        : QAbstractSlider::SliderSingleStepAdd);
  }
}

// First step of playing an entry. Success here means only that the request was sent; playback goes
// on in OnStartMediaPlayResult. Without a run state or a business module it ends silently.
void ConfMediaPlayerPlaybackControlBar::ApplyStartMediaPlay(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tag_MediaPlaylistInfo entry;
  if (!FindEntry(index, &entry)) {
    ShowToast(QCoreApplication::translate("QObject", "Invalid playback path!"),
              this, kMediaToastMs);
    return;
  }
  ConfDataCenter* center = Center();
  const std::optional<QConfRunState> run_state =
      center ? center->GetRunState() : std::nullopt;
  if (!run_state)
    return;
  // The right to play is already taken. If the own account holds it, as when switching to another
  // entry, the medium is opened directly without asking again.
  if (run_state->IsMediaPlaying()) {
    // Somebody else plays: nothing to do.
    if (center->IsSelfAccount(run_state->Get().mediaplay_oper()))
      OpenMedia(index);
    return;
  }
  Business* business = BusinessModule();
  if (!business)
    return;
  // For a file only its last path component is sent, so the folder stays on this machine; for an
  // address the name is empty. The id goes along and is what OnStartMediaPlayResult looks up
  // again.
  const std::string name = entry.type == 1 ? BaseName(entry.path) : "";
  const int32_t result = business->ApplyMediaPlay(name, index);
  if (result != 0)
    Prompt(QT_TRANSLATE_NOOP("QObject",
                             "Apply start media play failure! %1(Error code "
                             "%2)"),
           result);
}

// Needs the right to play to be held already. A true result means that the player took the
// request; whether the medium really opened is told later by OnOpened.
bool ConfMediaPlayerPlaybackControlBar::OpenMedia(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tag_MediaPlaylistInfo entry;
  if (!FindEntry(index, &entry))
    return false;
  MediaPlayer* player = Player();
  // Stays -1 when there is no player, so that case takes the same failure path as a refused open.
  int32_t result = -1;
  if (player) {
    if (entry.type == 1) {
      result = player->OpenFile(entry.path, this, &kFilePositionInterval);
    } else {
      std::string address = entry.path;
      // Spaces are not allowed in a URI, so each becomes %20. The search goes on three characters
      // further, just past the inserted text: in "a b c" the first space is at 1, and the next
      // search starts at 4.
      for (size_t at = address.find(' '); at != std::string::npos;
           at = address.find(' ', at + 3)) {
        address.replace(at, 1, "%20");
      }
      result = player->OpenUri(address, std::string(), std::string(), this,
                               &kUrlBuffering, &kUrlPositionInterval,
                               &kUrlOpenTimeout);
    }
  }
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP("QObject",
                             "Open media play failure! %1(Error code %2)"),
           result);
    // The right to play was granted before the open, so a failure must give it back or the room
    // stays blocked.
    CancelMediaPlay();
    return false;
  }
  if (ConfControlCenter* control = MediaControl())
    emit control->sig_SetCurrentPlaybackMedia(index);
  return true;
}

// The full stop: closes the player, reports the stopped state and gives the right back, in that
// order, so that the own player is closed before others may start. It serves both the stop command
// and the failure paths.
void ConfMediaPlayerPlaybackControlBar::CancelMediaPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopPlayer(true);
  if (Business* business = BusinessModule())
    business->ReleaseMediaPlay();
}

// Resumes a paused medium or confirms one that is already playing; both end by reporting the
// playing state. While the player is still opening or is closed, it shows kNotAllowed instead.
void ConfMediaPlayerPlaybackControlBar::StartPlayback() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MediaPlayer* player = Player();
  const int state = PlayerState();
  if (state == kPlayerPaused) {
    // The business module is told before the player resumes. OnMediaPause uses the same order with
    // true.
    if (Business* business = BusinessModule())
      business->SetMediaPlayPaused(false);
    const int32_t result = player->Pause(false);
    if (result != 0) {
      Prompt(
          QT_TRANSLATE_NOOP("QObject", "Play media failure! %1(Error code %2)"),
          result);
      return;
    }
  } else if (state != kPlayerPlaying) {
    Prompt(
        QT_TRANSLATE_NOOP("QObject", "Play media failure! %1(Error code %2)"),
        kNotAllowed);
    return;
  }
  if (ConfControlCenter* control = MediaControl())
    control->ChangeMediaPlayState(MEDIA_PLAY_STATE_PLAYING);
}

// With report false the player closes but the shown state stays, which suits a switch to another
// entry: the bar does not fall back to "stopped" in between. With true the stop is final and is
// announced.
void ConfMediaPlayerPlaybackControlBar::StopPlayer(bool report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (MediaPlayer* player = Player())
    player->Close();
  if (!report)
    return;
  if (ConfControlCenter* control = MediaControl())
    control->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
}

bool ConfMediaPlayerPlaybackControlBar::JumpPlay(int64_t seconds) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MediaPlayer* player = Player();
  // The slider counts seconds and the player milliseconds, so 75 becomes 75000. The product is
  // made in 64 bits. A missing player counts as failure -1.
  const int32_t result = player ? player->Seek(seconds * 1000) : -1;
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP("QObject",
                             "Jump play failed failure! %1(Error code %2)"),
           result);
    return false;
  }
  // Shows the new time at once instead of waiting for the player's next position report.
  SetUsedTime(seconds);
  return true;
}

void ConfMediaPlayerPlaybackControlBar::SetUsedTime(int64_t seconds) {
  if (QLabel* label = Label("used_time_label"))
    label->setText(FormatPlayTime(ClampPlaySeconds(seconds)));
}

void ConfMediaPlayerPlaybackControlBar::SetTotalTime(int64_t seconds) {
  if (QLabel* label = Label("total_time_label"))
    label->setText(FormatPlayTime(ClampPlaySeconds(seconds)));
}

void ConfMediaPlayerPlaybackControlBar::ShowPlaylist() {
  QAbstractButton* button = buttons_->button(kPlaylist);
  if (!button)
    return;
  // Taken in screen coordinates, because the playlist is a window of its own and not a child of
  // this bar.
  const QRect rect(button->mapToGlobal(QPoint(0, 0)), button->size());
  ConfMediaPlayerPlaylistWidget::GetInstance()->PopupAt(rect);
}

// Brings all widgets in line with the given state. Paused counts as playing here: the progress row
// stays visible and seeking stays possible. Values outside the known range of states are ignored.
void ConfMediaPlayerPlaybackControlBar::ShowState(MediaPlayState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state < MEDIA_PLAY_STATE_DISABLED || state > MEDIA_PLAY_STATE_PAUSED)
    return;
  const bool playing =
      state == MEDIA_PLAY_STATE_PLAYING || state == MEDIA_PLAY_STATE_PAUSED;
  if (MovingLabelSlider* slider = Slider()) {
    slider->setEnabled(playing);
    slider->label_enabled = playing;
    // A stop puts the handle back to the start for the next medium; the disabled state leaves the
    // value as it is.
    if (!playing && state != MEDIA_PLAY_STATE_DISABLED)
      slider->setValue(0);
  }
  if (!playing) {
    for (const char* name : {"used_time_label", "total_time_label"}) {
      if (QLabel* label = Label(name))
        label->clear();
    }
  }
  for (const MediaCommandButton& command : kMediaCommandButtons) {
    ApplyMediaCommandState(
        command.command, state,
        buttons_->button(static_cast<int>(command.command) + kPrevious));
  }
  for (int id : {kBack, kForward}) {
    if (QAbstractButton* button = buttons_->button(id))
      button->setEnabled(playing);
  }
  progress_row_->setVisible(playing);
}

// Scales the size at which the own media device is encoded for the others. Nothing happens when a
// module, the device or the list of sizes is missing, or when the resolution is not one of the
// three cases.
void ConfMediaPlayerPlaybackControlBar::ChangeRemoteResolution(
    MediaPlaybackResolution resolution) {
  ConfDataCenter* center = Center();
  Video* video = VideoModule();
  ConfControlCenter* control = MediaControl();
  if (!center || !video || !control)
    return;
  const uint32_t device =
      center->FindMediaPlayerDevice(center->GetSelfAccount());
  if (device == 0xFFFFFFFFu)
    return;
  VideoCaptureSettings config;
  video->GetCaptureConfig(device, &config);
  std::vector<VideoResolution> sizes;
  video->GetDeviceResolutions(
      &sizes, device,
      VideoResolution{config.capture_width, config.capture_height});
  if (sizes.empty())
    return;
  double scale = 0;
  switch (resolution) {
    case MEDIA_PLAYBACK_RESOLUTION_ORDINARY:
      scale = 0.5;
      break;
    case MEDIA_PLAYBACK_RESOLUTION_CLEAR:
      scale = 0.75;
      break;
    case MEDIA_PLAYBACK_RESOLUTION_ORIGINAL:
      scale = 1;
      break;
    default:
      return;
  }
  // Cuts off the fraction and then drops an odd last pixel: 1366 * 0.5 gives 683 and so 682, and
  // 1366 * 0.75 gives 1024.5 and so 1024.
  auto even = [scale](int value) {
    const int scaled = static_cast<int>(value * scale);
    return scaled - scaled % 2;
  };
  // The last size in the list is the base for the scaling, so the result depends on the order in
  // which the device's sizes are listed. The original resolution is passed on without the rounding
  // to even numbers.
  const VideoResolution& largest = sizes.back();
  const int width = resolution == MEDIA_PLAYBACK_RESOLUTION_ORIGINAL
                        ? largest.width
                        : even(largest.width);
  const int height = resolution == MEDIA_PLAYBACK_RESOLUTION_ORIGINAL
                         ? largest.height
                         : even(largest.height);
  const int result = control->ChangeVideoEncodeResolution(
      vv::DeviceIdentity{device}, width, height);
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP(
               "QObject",
               "Change media play remote resolution failure! %1(Error code "
               "%2)"),
           result);
  }
}

void ConfMediaPlayerPlaybackControlBar::ChangeRemoteQuality(
    MediaPlaybackQuality quality) {
  ConfDataCenter* center = Center();
  ConfControlCenter* control = MediaControl();
  if (!center || !control)
    return;
  const uint32_t device =
      center->FindMediaPlayerDevice(center->GetSelfAccount());
  if (device == 0xFFFFFFFFu)
    return;
  int value = 0;
  if (quality == MEDIA_PLAYBACK_QUALITY_NETWORK_SPEED)
    value = kNetworkSpeedQuality;
  else if (quality == MEDIA_PLAYBACK_QUALITY_IMAGE)
    value = kImageQuality;
  else
    return;
  const int result =
      control->ChangeVideoEncodeQuality(vv::DeviceIdentity{device}, value);
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP(
               "QObject",
               "Change media play remote quality failure! %1(Error code %2)"),
           result);
  }
}

void ConfMediaPlayerPlaybackControlBar::OnMediaPrevious() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  int index = -1;
  // The signal serves as a question: the slot writes its answer into index by reference, so it has
  // to run within the emit. The first flag is false for the previous entry and true for the next;
  // an index still at -1 means there is none, and the current medium plays on.
  emit control->sig_GetNextPlaylistIndex(index, false, true);
  if (index == -1)
    return;
  StopPlayer(false);
  ApplyStartMediaPlay(index);
}

void ConfMediaPlayerPlaybackControlBar::OnMediaNext() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  int index = -1;
  emit control->sig_GetNextPlaylistIndex(index, true, true);
  if (index == -1)
    return;
  // Reached only with an entry to go to, so pressing "next" without a following entry does not
  // stop the playback.
  StopPlayer(false);
  ApplyStartMediaPlay(index);
}

// One command for two cases: with a medium open in the player it resumes through StartPlayback,
// otherwise it looks for an entry to start.
void ConfMediaPlayerPlaybackControlBar::OnMediaPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = MediaControl();
  if (!control || !control->CheckMediaPlayPermission())
    return;
  if (PlayerState() != kPlayerClosed) {
    StartPlayback();
    return;
  }
  int index = -1;
  emit control->sig_GetIdlePlaylistIndex(index);
  // With no entry to play, the user is asked for files instead: the home page answers this signal
  // with its file dialog.
  if (index == -1) {
    emit control->sig_OpenMediaFiles();
    return;
  }
  ApplyStartMediaPlay(index);
}

void ConfMediaPlayerPlaybackControlBar::OnMediaPause() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MediaPlayer* player = Player();
  // Only a playing medium can be paused. The test also proves that player is not null below,
  // because PlayerState() gives "closed" without one.
  if (PlayerState() != kPlayerPlaying) {
    Prompt(
        QT_TRANSLATE_NOOP("QObject", "Pause media failure! %1(Error code %2)"),
        kNotAllowed);
    return;
  }
  if (Business* business = BusinessModule())
    business->SetMediaPlayPaused(true);
  const int32_t result = player->Pause(true);
  if (result != 0) {
    Prompt(
        QT_TRANSLATE_NOOP("QObject", "Pause media failure! %1(Error code %2)"),
        result);
    return;
  }
  if (ConfControlCenter* control = MediaControl())
    control->ChangeMediaPlayState(MEDIA_PLAY_STATE_PAUSED);
}

void ConfMediaPlayerPlaybackControlBar::OnStartMediaPlayResult(
    int32_t result,
    const std::string& /*media_path*/,
    int32_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP("QObject",
                             "Start media play failure! %1(Error code %2)"),
           result);
    // The earlier medium may have been closed without a report, so the stop is announced here;
    // otherwise the bar would go on showing it as playing.
    if (ConfControlCenter* control = MediaControl())
      control->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
    return;
  }
  // The entry may have left the list while the room answered: the right
  // goes back at once, or nobody could play until the own client left.
  tag_MediaPlaylistInfo entry;
  if (!FindEntry(value, &entry)) {
    CancelMediaPlay();
    return;
  }
  OpenMedia(value);
}

// The player's answer to OpenMedia. Opening can still fail at this point, and then the right to
// play is given back as in OpenMedia.
void ConfMediaPlayerPlaybackControlBar::OnOpened(int32_t result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (result != 0) {
    Prompt(QT_TRANSLATE_NOOP("QObject",
                             "Open media play failure! %1(Error code %2)"),
           result);
    CancelMediaPlay();
    return;
  }
  // The stored volume is applied on each open, before the playing state is reported; without
  // settings it is 80.
  if (ConfControlCenter* control = MediaControl())
    control->SetMediaPlayerVolume(ReadPlaySettings().volume);
  StartPlayback();
}

void ConfMediaPlayerPlaybackControlBar::OnError(int32_t error) {
  Prompt(QT_TRANSLATE_NOOP("QObject", "Play media failure! %1(Error code %2)"),
         error);
}

// Sets the slider's range and the total time. Milliseconds are cut to whole seconds, so 125900
// becomes 125, and a length below one second counts as none. If the slider stands beyond a new,
// smaller maximum, Qt pulls it back to that maximum.
void ConfMediaPlayerPlaybackControlBar::OnDurationChanged(int64_t duration_ms) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int seconds = ClampPlaySeconds(duration_ms / 1000);
  MovingLabelSlider* slider = Slider();
  if (slider && slider->maximum() != seconds)
    slider->setMaximum(std::max(seconds, 0));
  // A stream without a duration shows no total.
  if (seconds > 0)
    SetTotalTime(seconds);
  else if (QLabel* label = Label("total_time_label"))
    label->clear();
  MediaPlayer* player = Player();
  SetUsedTime(player ? player->GetPosition() / 1000 : 0);
}

void ConfMediaPlayerPlaybackControlBar::OnPositionChanged(int64_t position_ms) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int seconds = ClampPlaySeconds(position_ms / 1000);
  MovingLabelSlider* slider = Slider();
  // While the user holds the handle, reports must not pull it away. The time label below still
  // follows the player during the drag.
  if (slider && !slider->pressed && slider->value() != seconds)
    slider->SetValue(seconds);
  SetUsedTime(seconds);
}

// Goes on with the next entry when a medium has run out. The last flag is false here and true in
// OnMediaNext, which lets the playlist tell an automatic change from the user's command.
void ConfMediaPlayerPlaybackControlBar::OnEnded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  int index = -1;
  emit control->sig_GetNextPlaylistIndex(index, true, false);
  if (index == -1) {
    // Sent as a signal instead of calling CancelMediaPlay directly. The bar's own connection runs
    // that method, which also gives the right back, and other listeners learn of the stop as well.
    emit control->sig_MediaStop();
    return;
  }
  StopPlayer(false);
  ApplyStartMediaPlay(index);
}

}  // namespace conf
