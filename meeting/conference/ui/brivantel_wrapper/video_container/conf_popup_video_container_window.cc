/*
 * Runs the one floating window that shows the screen sharer's video, with room below it for a
 * video area lent by other code. Signals of the control center and callbacks of the business,
 * audio and video wrappers end in ShowVideo() or CloseVideo(), which fill and empty a single cell;
 * a flagged cell is an empty one. SetSharerVideoOnly() folds the lent area away or brings it back
 * and sets the window's height, which FitHeight() keeps in step as cells come and go. A close by
 * the user only asks the control center to hide the window. It really closes, and then deletes
 * itself, once closing_allowed_ is set.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {
namespace {

// Does not own the window, which deletes itself on closing. Null before the first creation and
// again once SetShown(false) or the destructor has cleared it.
ConfPopupVideoContainerWindow* g_container_window = nullptr;

// Stands for no device: ShowVideo() given this value just leaves the cell empty.
constexpr uint32_t kNoContainerDevice = 0xFFFFFFFFu;
// The bit, value 2, that the speak callbacks test: new flags of 5 have lost it and clear the
// level, while 7 still has it and leaves the level alone.
constexpr uint32_t kSpeakingFlag = 1u << 1;

// Gives null both for no widget and for one of another type, so callers need a single check.
ConfVideoContainerPanel* AsPanel(QWidget* widget) {
  return dynamic_cast<ConfVideoContainerPanel*>(widget);
}

// Without any screen this is an empty rectangle of height 0, for which PanelVideoHeight() still
// allows one row.
QRect AvailableArea(QWidget* window) {
  QScreen* screen =
      window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

// static
ConfPopupVideoContainerWindow* ConfPopupVideoContainerWindow::GetInstance(
    bool create) {
  if (!g_container_window && create)
    g_container_window = new ConfPopupVideoContainerWindow();
  return g_container_window;
}

ConfPopupVideoContainerWindow::ConfPopupVideoContainerWindow()
    : CustomDialog(nullptr) {
  // Closing deletes the object, so no owner may delete it, and nothing may use it after the event
  // loop has run on from an accepted close.
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const QString style = data_center->theme().LoadStyleSheet("general.qss");
  if (!style.isEmpty())
    setStyleSheet(style);
  InitUI();
  // The frame set the window's flags; the window stays above the shared
  // screen.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  const QString title = QObject::tr("Video");
  setWindowTitle(title);
  SetTitle(title);
  adjustSize();
  // Measured while the area's holder is hidden, so it is the window's height without the area.
  // SetSharerVideoOnly() and FitHeight() add the area's rows to it.
  base_height_ = height();
  // Comes after InitUI(), because the connected lambdas use cell_ without checking it.
  ConnectControlCenter();
  // Each wrapper may be absent. One that is added here must be removed in the destructor, or it
  // would go on calling a deleted window.
  if (ConfBusinessWrapper* business = data_center->business_wrapper())
    business->AddObserver(this);
  if (ConfAudioWrapper* audio = data_center->audio_wrapper())
    audio->AddObserver(this);
  if (ConfVideoWrapper* video = data_center->video_wrapper())
    video->AddObserver(this);
}

ConfPopupVideoContainerWindow::~ConfPopupVideoContainerWindow() {
  // Asks with false, so that shutting down does not bring a new data center to life.
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfVideoWrapper* video = data_center->video_wrapper())
      video->RemoveObserver(this);
    if (ConfAudioWrapper* audio = data_center->audio_wrapper())
      audio->RemoveObserver(this);
    if (ConfBusinessWrapper* business = data_center->business_wrapper())
      business->RemoveObserver(this);
  }
  // An area still held (at shut-down) goes with the window; its cells must
  // not tell a destroyed window about it.
  if (ConfVideoContainerPanel* panel = AsPanel(video_panel_))
    panel->root()->RemoveObserver(this);
  // The pointer may already name a newer window, made after SetShown(false) cleared it and before
  // this one was deleted; that one must stay registered.
  if (g_container_window == this)
    g_container_window = nullptr;
  // Releases the stream while the cell still exists; the cell then goes before Qt's base
  // destructor deletes the child windows.
  CloseVideo();
  cell_.reset();
}

// Stacks the sharer's cell, the hidden holder for the area, and a row with the check box and the
// grip.
void ConfPopupVideoContainerWindow::SetupContent(QWidget* workspace) {
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(1);
  column->setContentsMargins(0, 0, 0, 0);

  // The layout sizes this window and the window reports its size to the cell, which in turn places
  // the band and the display inside it.
  auto* cell_window = new BaseNativeWindow(workspace, true);
  auto* band_window = new ConfSoundbandWindow(cell_window);
  auto* display_window = new ConfVideoDisplayWindow(cell_window);
  cell_ = std::make_unique<VideoContainer>(cell_window, band_window,
                                           display_window, nullptr);
  // The cell starts empty, showing the background picture until ShowVideo() clears the flag.
  cell_->SetFlag(true);
  if (const ConfSettingData* settings =
          ConfDataCenter::GetInstance(true)->settings()) {
    if (settings->video.fill_mode != cell_->fill_mode())
      cell_->SetFillMode(settings->video.fill_mode);
    cell_->SetSoundbandVisible(settings->video.volume_bar);
  }
  // The sharer's cell takes the room the grip gives the window, but what
  // the area's rows need while they show (their holder stretches, the
  // cell does not).
  cell_window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  cell_window->setMinimumSize(kCellWidth, kCellHeight);
  cell_window->resize(kCellWidth, kCellHeight);
  column->addWidget(cell_window, 0);

  panel_holder_ = new QWidget(workspace);
  panel_holder_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* holder_column = new QVBoxLayout(panel_holder_);
  holder_column->setSpacing(0);
  holder_column->setContentsMargins(0, 0, 0, 0);
  // A hidden widget takes no room in a layout, so the window begins at the height of the cell and
  // the row alone.
  panel_holder_->hide();
  column->addWidget(panel_holder_, 1);

  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->setContentsMargins(2, 0, 0, 0);
  auto* check = new QCheckBox(QObject::tr("Show sharer video only"), workspace);
  // sharer_check() finds the box by this name, so the two strings must stay equal.
  check->setObjectName(QStringLiteral("show_sharer_check"));
  check->setChecked(sharer_only_);
  // Bound to clicked, which setChecked() does not emit. So sharer_only_ holds the user's own
  // choice, and SetSharerVideoOnly() can set the box without changing that choice or calling
  // itself again.
  connect(check, &QCheckBox::clicked, this, [this](bool checked) {
    sharer_only_ = checked;
    SetSharerVideoOnly(checked);
  });
  row->addWidget(check, 1);
  // The frame has no border a window manager could resize it by.
  auto* grip = new QSizeGrip(workspace);
  grip->setObjectName(QStringLiteral("size_grip"));
  row->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
  column->addLayout(row);
}

// The connections name this window as their context, so Qt drops them with it and the destructor
// has nothing to disconnect.
void ConfPopupVideoContainerWindow::ConnectControlCenter() {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  connect(center, &ConfControlCenter::sig_ShowPopupVideoContainer, this,
          &ConfPopupVideoContainerWindow::OnShowPopupVideoContainer);
  connect(center, &ConfControlCenter::sig_DisplayVideoVolumeBar, this,
          [this](bool show) { cell_->SetSoundbandVisible(show); });
  connect(center, &ConfControlCenter::sig_VideoFillWindowMode, this,
          [this](int mode) {
            if (mode != cell_->fill_mode())
              cell_->SetFillMode(mode);
          });
  // Covers the case where this user is the sharer; for other accounts OnShareVideoChanged() does
  // the same work.
  connect(center, &ConfControlCenter::sig_ShareVideo, this, [this](bool share) {
    if (!SharerIsSelf())
      return;
    const std::string sharer = Sharer();
    if (share)
      ShowVideo(sharer, SharerMainDevice(sharer));
    else
      CloseVideo();
  });
  connect(center, &ConfControlCenter::sig_SwitchMainVideo, this,
          [this](vv::DeviceIdentity, vv::DeviceIdentity new_device) {
            if (SharerIsSelf())
              ShowVideo(Sharer(), new_device.value);
          });
}

QCheckBox* ConfPopupVideoContainerWindow::sharer_check() const {
  return findChild<QCheckBox*>(QStringLiteral("show_sharer_check"));
}

// Empty without a data center; the callers take an empty name to mean that there is no sharer.
std::string ConfPopupVideoContainerWindow::Sharer() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  return data_center ? data_center->GetScreenShareOperator() : std::string();
}

// An unknown attendee gives the no-device value, so passing the result straight to ShowVideo()
// empties the cell.
uint32_t ConfPopupVideoContainerWindow::SharerMainDevice(
    const std::string& sharer) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center || sharer.empty())
    return kNoContainerDevice;
  const std::optional<QConfAttendee> attendee =
      data_center->FindAttendee(sharer);
  return attendee ? attendee->Get().main_video_device() : kNoContainerDevice;
}

bool ConfPopupVideoContainerWindow::SharerIsSelf() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  const std::string sharer = Sharer();
  return data_center && !sharer.empty() && data_center->IsSelfAccount(sharer);
}

void ConfPopupVideoContainerWindow::SetShown(bool show) {
  if (show) {
    const std::string sharer = Sharer();
    ShowVideo(sharer, SharerMainDevice(sharer));
    // Only the area's width counts, as the design placed it.
    move(AvailableArea(this).width() - width() - kScreenMargin, kScreenMargin);
    this->show();
    // Each showing through here starts folded. The box is ticked, but sharer_only_ keeps the
    // user's last choice.
    SetSharerVideoOnly(true);
    return;
  }
  CloseVideo();
  // Dropped before closing, because Qt deletes a window closed this way only later. A
  // GetInstance(true) in between must make a new window and not return the dying one.
  if (g_container_window == this)
    g_container_window = nullptr;
  // Without this closeEvent() would turn the close into a mere hide.
  closing_allowed_ = true;
  close();
}

// Switches the cell to one device of an account. The old video is closed before the new one is
// checked, so a missing device or an account that may not be operated leaves an empty cell, not a
// stale picture.
void ConfPopupVideoContainerWindow::ShowVideo(const std::string& account,
                                              uint32_t device) {
  // The same video is already showing; starting over would tear down a running stream. Callers can
  // thus repeat a request freely.
  if (!cell_->IsFlagged() && cell_->account() == account &&
      cell_->device() == device) {
    return;
  }
  // A copy: closing the video empties the cell's own strings.
  const std::string shown = account;
  CloseVideo();
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (device == kNoContainerDevice || !data_center ||
      !data_center->CanOperateAccount(shown)) {
    return;
  }
  // From here the cell counts as in use, even if no source is found below. CloseVideo() releases
  // things only for an unflagged cell.
  cell_->SetFlag(false);
  // CloseVideo() has dropped the last renderer, so each video gets a new one, drawing into the
  // display window.
  if (!cell_->renderer()) {
    cell_->SetRenderer(
        std::unique_ptr<vv::VideoRenderInterface>(CreateWindowRenderer(
            dynamic_cast<QWidget*>(cell_->video()->native_window()))));
  }
  cell_->set_account(shown);
  cell_->set_device(device);
  ConfVideoWrapper* wrapper = data_center->video_wrapper();
  Video* video = wrapper ? wrapper->video() : nullptr;
  // The user's own video comes straight from the local device. There is no OpenVideo() for it, and
  // CloseVideo() accordingly skips the account call.
  if (data_center->IsSelfAccount(shown)) {
    cell_->SetVideoSource(video ? video->GetLocalVideoSource(device) : nullptr);
    return;
  }
  // The cell's size at this moment goes into the request; nothing in this class asks again when
  // the grip changes it.
  cell_->SetVideoSource(video ? video->GetRemoteVideoSource(shown, device,
                                                            cell_->width(),
                                                            cell_->height())
                              : nullptr);
  // Paired with the account's CloseVideo(), which needs the same account and device; that is why
  // both are kept on the cell.
  data_center->GetAccountInfo(shown)->OpenVideo(device);
}

void ConfPopupVideoContainerWindow::CloseVideo() {
  // The cell is null before the content is built, and closing is then a no-op.
  if (!cell_)
    return;
  if (!cell_->IsFlagged()) {
    // The source goes first, so that nothing feeds the renderer when the next line drops it.
    cell_->TakeVideoSource();
    cell_->SetRenderer(nullptr);
    // Otherwise the next video would start with the last speaker's bar.
    if (cell_->GetSoundbandLevel() != 0)
      cell_->SetSoundbandLevel(0);
    ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
    if (data_center && !data_center->IsSelfAccount(cell_->account())) {
      // Looked up with a null check, since the account may be gone by the time its video is
      // closed.
      if (ConfAccountInfo* info =
              data_center->FindAccountInfo(cell_->account()))
        info->CloseVideo(cell_->device());
    }
  }
  // Cleared only after the lookup above, which still needs both values. An already empty cell
  // passes through here too, with no harm.
  cell_->set_account(std::string());
  cell_->set_device(kNoContainerDevice);
  cell_->SetFlag(true);
}

// Folds the lent area away or unfolds it. Without an area only the box changes. It leaves
// sharer_only_ alone, so code can fold the area for a while and restore the user's choice later.
void ConfPopupVideoContainerWindow::SetSharerVideoOnly(bool on) {
  if (QCheckBox* check = sharer_check())
    check->setChecked(on);
  ConfVideoContainerPanel* panel = AsPanel(video_panel_);
  if (!panel)
    return;
  int wanted = base_height_;
  if (on) {
    panel->SetVideosResumed(false);
    panel_holder_->hide();
  } else {
    // Showing and resuming come before the measuring, because PanelVideoHeight() counts the cells
    // as they stand at that moment.
    panel_holder_->show();
    panel->SetVideosResumed(true);
    wanted += PanelVideoHeight();
  }
  if (wanted != height())
    setFixedHeight(wanted);
}

// One row for each visible cell with a video, up to what the screen allows; 0 without an area or
// without videos, so the window falls back to its base height.
int ConfPopupVideoContainerWindow::PanelVideoHeight() {
  ConfVideoContainerPanel* panel = AsPanel(video_panel_);
  if (!panel)
    return 0;
  int shown = 0;
  for (ConfVideoWindowContainer* cell : panel->VisibleCells())
    shown += cell->IsFlagged() ? 0 : 1;
  if (shown == 0)
    return 0;
  const int available = AvailableArea(this).height();
  // Leaves three rows' worth of the screen free, within 1 to 4 rows: a screen 5 rows high allows
  // 2, one 8 rows high would allow 5 and is held to 4, and a very low one still gets 1.
  const int max_rows = std::clamp(available / kRowHeight - 3, 1, 4);
  const int rows = std::min(shown, max_rows);
  if (rows == 1)
    return kRowHeight + 1;
  // Spacing lies only between rows: three rows take 3 * kRowHeight plus twice the spacing, plus 1.
  return rows * kRowHeight + (rows - 1) * panel->root()->spacing() + 1;
}

void ConfPopupVideoContainerWindow::FitHeight() {
  // Does nothing while the area is folded, when the base height applies. isHidden() looks at the
  // holder's own state, so fitting also works while the whole window is hidden.
  if (!video_panel_ || panel_holder_->isHidden())
    return;
  const int wanted = base_height_ + PanelVideoHeight();
  if (wanted != height())
    setFixedHeight(wanted);
}

void ConfPopupVideoContainerWindow::ClearSoundLevel(
    const std::string& account) {
  // Calls come for every account; only the one in the cell has a level to clear here.
  if (!cell_->IsFlagged() && cell_->account() == account &&
      cell_->GetSoundbandLevel() != 0) {
    cell_->SetSoundbandLevel(0);
  }
}

void ConfPopupVideoContainerWindow::AddVideoPanel(QWidget* panel) {
  auto* column = qobject_cast<QVBoxLayout*>(panel_holder_->layout());
  // Takes one area at a time: a null, a panel already held or a second one is ignored without
  // notice.
  if (!panel || !column || column->indexOf(panel) >= 0 || video_panel_)
    return;
  // The layout makes the holder the panel's Qt parent, so a panel not taken back would be deleted
  // with this window.
  column->addWidget(panel, 0);
  video_panel_ = panel;
}

bool ConfPopupVideoContainerWindow::RemoveVideoPanel(QWidget* panel) {
  QLayout* column = panel_holder_->layout();
  if (!panel || !column || column->indexOf(panel) < 0)
    return false;
  column->removeWidget(panel);
  // Leaving the layout does not change the parent. Clearing it hands the panel back, hidden and no
  // longer deleted with this window, so the caller must keep or delete it.
  panel->setParent(nullptr);
  if (video_panel_ == panel)
    video_panel_ = nullptr;
  return true;
}

void ConfPopupVideoContainerWindow::OnChildWidgetAdded(
    views::Widget* widget,
    views::Widget* /*child*/) {
  ConfVideoContainerPanel* panel = AsPanel(video_panel_);
  if (panel && widget == panel->root())
    FitHeight();
}

void ConfPopupVideoContainerWindow::OnChildWidgetRemoved(
    views::Widget* widget,
    views::Widget* /*child*/) {
  ConfVideoContainerPanel* panel = AsPanel(video_panel_);
  if (!panel || widget != panel->root())
    return;
  FitHeight();
  // The height is fitted at once for the cell that left; empty cells still in the area are cleared
  // later.
  ScheduleTidy();
}

void ConfPopupVideoContainerWindow::ScheduleTidy() {
  // Many removals in one go lead to a single pass.
  if (tidy_scheduled_)
    return;
  tidy_scheduled_ = true;
  // Not inside the removal: the root may be removing a list of cells.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the pass, so that removals made by it can schedule another.
    tidy_scheduled_ = false;
    // The area is looked up again, since it may have been taken back before the timer fired. The
    // timer itself dies with this window.
    if (ConfVideoContainerPanel* panel = AsPanel(video_panel_)) {
      panel->root()->RemoveFlaggedChildren();
      FitHeight();
    }
  });
}

void ConfPopupVideoContainerWindow::OnApplySpeakResult(
    int32_t result,
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool apply) {
  // Clears the bar only if the request worked, was a withdrawal and the speaking bit is really
  // gone; a failed one leaves the speaker as they were.
  if (result == 0 && !apply && (new_flags & kSpeakingFlag) == 0)
    ClearSoundLevel(account);
}

void ConfPopupVideoContainerWindow::OnAuthorizeSpeakResult(
    int32_t result,
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool grant) {
  if (result == 0 && !grant && (new_flags & kSpeakingFlag) == 0)
    ClearSoundLevel(account);
}

void ConfPopupVideoContainerWindow::OnSpeakStateChanged(
    const std::string& account,
    uint32_t /*old_flags*/,
    uint32_t new_flags,
    bool on) {
  // There is no result to check here: this reports a change that has already taken place.
  if (!on && (new_flags & kSpeakingFlag) == 0)
    ClearSoundLevel(account);
}

void ConfPopupVideoContainerWindow::OnMainVideoDeviceChanged(
    const std::string& account,
    uint32_t /*old_device*/,
    uint32_t new_device) {
  const std::string sharer = Sharer();
  // A new main device equal to the one shown is ignored by ShowVideo(), and the no-device value
  // empties the cell.
  if (!sharer.empty() && account == sharer)
    ShowVideo(sharer, new_device);
}

void ConfPopupVideoContainerWindow::OnShareVideoChanged(
    const std::string& account,
    bool shared) {
  const std::string sharer = Sharer();
  if (sharer.empty() || account != sharer)
    return;
  if (shared)
    ShowVideo(sharer, SharerMainDevice(sharer));
  else
    CloseVideo();
}

void ConfPopupVideoContainerWindow::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>& /*old_devices*/,
    const std::vector<QVideoDeviceState>& /*new_devices*/,
    uint32_t old_main,
    uint32_t new_main) {
  const std::string sharer = Sharer();
  // Devices may come and go without touching the main one, and then the shown video stays as it
  // is.
  if (old_main != new_main && !sharer.empty() && account == sharer)
    ShowVideo(sharer, new_main);
}

void ConfPopupVideoContainerWindow::OnVoiceSignalLevel(
    const std::string& /*speaker*/,
    const ConfAudioWrapper::Levels& levels) {
  // Levels are skipped while there is no video or the band is hidden.
  if (cell_->IsFlagged() || !cell_->band()->IsVisible())
    return;
  for (const auto& [account, level] : levels) {
    // Takes the first entry for the shown account. If the list does not name it, the bar keeps its
    // last level.
    if (account == cell_->account()) {
      cell_->SetSoundbandLevel(static_cast<int>(level));
      return;
    }
  }
}

void ConfPopupVideoContainerWindow::OnVideoDeviceChanged(
    vv::DeviceIdentity /*device*/,
    bool /*added*/,
    int /*count*/,
    vv::DeviceIdentity /*previous_main*/,
    vv::DeviceIdentity main) {
  // This user's own cameras changed, which matters only while they are the sharer; otherwise the
  // cell shows someone else.
  if (SharerIsSelf())
    ShowVideo(Sharer(), main.value);
}

void ConfPopupVideoContainerWindow::OnShowPopupVideoContainer(int frame_index,
                                                              bool show) {
  // The signal carries a frame index, and a window answers only to its own.
  if (frame_index != frame_index_)
    return;
  ConfVideoContainerPanel* panel = AsPanel(video_panel_);
  if (show) {
    this->show();
    // The box and the area disagree about what should be visible.
    if (panel && sharer_only_ == panel->resumed())
      SetSharerVideoOnly(sharer_only_);
    return;
  }
  hide();
  // Pauses the area's videos while nobody can see them. The user's choice survives in
  // sharer_only_, and the show branch above restores it.
  if (panel && panel->resumed())
    SetSharerVideoOnly(true);
}

void ConfPopupVideoContainerWindow::closeEvent(QCloseEvent* event) {
  if (closing_allowed_) {
    event->accept();
    return;
  }
  // A close by the user must not delete the window, so the event is refused and turned into a
  // request to hide.
  event->ignore();
  HideByUser();
}

// Returning false keeps the dialog from closing on Escape; the hide request has been made by then.
bool ConfPopupVideoContainerWindow::AllowEscapeClose() {
  HideByUser();
  return false;
}

void ConfPopupVideoContainerWindow::HideByUser() {
  // The window does not hide itself here but leaves it to the control center, whose signal reaches
  // OnShowPopupVideoContainer(). Without a center it stays open.
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->ShowPopupVideoContainer(frame_index_, false);
}

// Closes for good like SetShown(false), but leaves closing the video and clearing the global
// pointer to the destructor.
void ConfPopupVideoContainerWindow::CloseWidget() {
  closing_allowed_ = true;
  close();
}

}  // namespace conf
