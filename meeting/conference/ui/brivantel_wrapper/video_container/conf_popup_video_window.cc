/*
 * Shows one video in a dialog of its own and keeps its title and reported place up to date.
 * SetupContent puts a root container limited to one child into the frame's workspace and gives it
 * the cell that the other methods work on. ShowVideo closes the old video before it asks the
 * control center to attach the new one, and both the dialog's finished signal and the destructor
 * end in CloseVideo. Moves, resizes and window state changes share one single-shot timer, whose
 * timeout has the control center send the state. The data center and control center are looked up
 * at each use, because either may be gone before the window.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"

namespace conf {
namespace {

// Negative means kSizeReportMilliseconds applies; zero is a real delay. It is read when the timer
// starts, so a change leaves a running timer alone.
int g_popup_size_report_ms = -1;

}  // namespace

// static
void ConfPopupVideoWindow::SetSizeReportDelayForTesting(int milliseconds) {
  g_popup_size_report_ms = milliseconds;
}

ConfPopupVideoWindow::ConfPopupVideoWindow(int frame_index, int kind)
    : CustomDialog(nullptr), frame_index_(frame_index), kind_(kind) {
  // Closing frees the window, so whoever keeps a pointer to it must drop that pointer on
  // sig_Close.
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const QString style = data_center->theme().LoadStyleSheet("general.qss");
  if (!style.isEmpty())
    setStyleSheet(style);
  // The title bar says what the window's title does: the device's name.
  connect(this, &QWidget::windowTitleChanged, this, &CustomDialog::SetTitle);
  InitUI();
  // The frame made it a dialog; it stays a window of its own, above the
  // others, as it was under the window manager's frame.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint |
                 Qt::WindowStaysOnTopHint);
  // Read after InitUI, when the layout exists, and before any full screen: FitFrameToWindowState
  // zeroes the margins there and puts these back.
  frame_margins_ = layout()->contentsMargins();
  setMinimumSize(100, 100);
  // A 320x240 video under the title bar.
  resize(320, 240 + kTitleBarHeight);

  // QDialog emits finished when a visible dialog is closed, so the title bar's button, a double
  // click and CloseWidget all arrive in slot_finished.
  connect(this, &QDialog::finished, this, &ConfPopupVideoWindow::slot_finished);
  if (ConfControlCenter* center = VideoAreaControlCenter()) {
    connect(center, &ConfControlCenter::sig_ChangeVideoShowName, this,
            &ConfPopupVideoWindow::slot_ChangeVideoShowName);
  }
  if (ConfBusinessWrapper* business = data_center->business_wrapper())
    business->AddObserver(this);
}

ConfPopupVideoWindow::~ConfPopupVideoWindow() {
  // A window closed while hidden finished no dialog: its video goes here.
  CloseVideo();
  // Asks without creating: a window that outlives the data center must not bring up a new one just
  // to unregister.
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* business = data_center->business_wrapper())
      business->RemoveObserver(this);
  }
  // The container goes while root_window_, which it was built on, still exists; Qt deletes child
  // widgets later, in the base destructor.
  root_.reset();
}

void ConfPopupVideoWindow::SetupContent(QWidget* workspace) {
  auto* grid = new QGridLayout(workspace);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  root_window_ = new BaseNativeWindow(workspace, true);
  grid->addWidget(root_window_, 0, 0);
  // The frame has no border a window manager could resize it by: a grip
  // over the video's corner does, made after the video to lie above it.
  grip_ = new QSizeGrip(workspace);
  grip_->setObjectName(QStringLiteral("size_grip"));
  grid->addWidget(grip_, 0, 0, Qt::AlignRight | Qt::AlignBottom);

  root_ = std::make_unique<Container>(root_window_);
  root_->SetLayoutType(0);
  // With one child allowed, CanAddChild below holds just while the container is empty, so the
  // window cannot get a second cell.
  root_->set_max_children(1);
  root_->set_spacing(1);
  root_->set_owned_by_client();

  // The flag marks a cell as empty. An empty cell already in the container is taken over,
  // otherwise one is made; if neither works cell_ stays null, which is why the other methods test
  // it.
  cell_ = dynamic_cast<ConfVideoWindowContainer*>(root_->FirstFlaggedChild());
  if (cell_) {
    cell_->SetFlag(false);
  } else if (root_->CanAddChild()) {
    cell_ = CreateCell(root_.get());
    root_->LayoutIfVisible();
  }
  if (cell_)
    cell_->AttachRenderer(CreateCellRenderer(cell_));
}

// Builds the cell from three nested windows, the sound band and the display both being children of
// the cell window. The cell takes the window's kind, so CloseVideo can tell a tour slot by it, and
// its sound band stays hidden whatever the volume bar setting says.
ConfVideoWindowContainer* ConfPopupVideoWindow::CreateCell(
    Container* container) {
  auto* cell_window = new ConfVideoWindow(root_window_);
  auto* band_window = new ConfSoundbandWindow(cell_window);
  auto* display_window = new ConfVideoDisplayWindow(cell_window);
  auto* cell = new ConfVideoWindowContainer(cell_window, band_window,
                                            display_window, nullptr);
  cell->SetID(0);
  cell->SetFlag(false);
  cell->set_kind(kind_);
  if (const ConfSettingData* settings =
          ConfDataCenter::GetInstance(true)->settings()) {
    if (settings->video.fill_mode != cell->fill_mode())
      cell->SetFillMode(settings->video.fill_mode);
  }
  cell->SetSoundbandVisible(false);
  container->AddChildWidget(cell);
  return cell;
}

void ConfPopupVideoWindow::ShowVideo(const std::string& account,
                                     uint32_t device) {
  if (!cell_)
    return;
  // Asking again for the video on show must not close and reopen it, which would interrupt the
  // picture.
  if (!cell_->IsFlagged() && cell_->account() == account &&
      cell_->device() == device) {
    return;
  }
  // A copy: closing the video empties the cell's own strings.
  const std::string shown = account;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return;
  // The title is set before the permission check, so a window left empty still names the device it
  // was asked to show.
  setWindowTitle(
      QString::fromStdString(data_center->GetDeviceShowName(shown, device)));
  CloseVideo();
  // 0xFFFFFFFF is device -1 as an unsigned number. The old video is closed by now, so returning
  // here leaves the cell empty and not on its former video.
  if (device == 0xFFFFFFFFu || !data_center->CanOperateAccount(shown))
    return;
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->AttachVideoRender(shown, device, cell_);
}

void ConfPopupVideoWindow::CloseVideo() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!cell_ || !data_center)
    return;
  ConfVideoRoundTourQueue& queue = data_center->round_tour_queue();
  // The queue entry is released first, as it is found by the cell's account and device, which
  // closing the video empties.
  if (cell_->kind() == ConfVideoWindowContainer::kTourSlot &&
      queue.Count() > 0) {
    queue.Release(cell_->account(), cell_->device());
  }
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->CloseContainerVideo(cell_);
}

// Expects a cell: both callers test cell_ before they call.
void ConfPopupVideoWindow::RefreshTitle() {
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    setWindowTitle(QString::fromStdString(
        data_center->GetDeviceShowName(cell_->account(), cell_->device())));
  }
}

// The text passed in is ignored; the title is read again from the data center, so it has the same
// form as the one ShowVideo sets.
void ConfPopupVideoWindow::OnVideoDeviceShowTextChanged(
    const std::string& account,
    uint32_t device,
    const std::string& /*text*/) {
  if (cell_ && cell_->account() == account && cell_->device() == device)
    RefreshTitle();
}

// The signal names a device but no account, so it counts only when the cell shows the own user's
// video; another attendee's device may have the same number.
void ConfPopupVideoWindow::slot_ChangeVideoShowName(vv::DeviceIdentity dev_id,
                                                    std::string /*name*/) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (cell_ && data_center && data_center->IsSelfAccount(cell_->account()) &&
      dev_id.value == cell_->device()) {
    RefreshTitle();
  }
}

void ConfPopupVideoWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (close_on_double_click_) {
    // The deletion that follows close() is deferred to the event loop, so the base handler below
    // still runs on a live object.
    close();
  } else if (isFullScreen()) {
    showNormal();
  } else {
    showFullScreen();
  }
  CustomDialog::mouseDoubleClickEvent(event);
}

void ConfPopupVideoWindow::moveEvent(QMoveEvent* /*event*/) {
  StartSizeChangedTimer();
}

void ConfPopupVideoWindow::resizeEvent(QResizeEvent* /*event*/) {
  StartSizeChangedTimer();
}

void ConfPopupVideoWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    FitFrameToWindowState();
    StartSizeChangedTimer();
  }
  CustomDialog::changeEvent(event);
}

void ConfPopupVideoWindow::FitFrameToWindowState() {
  const bool full_screen = isFullScreen();
  SetTitleBarVisible(!full_screen);
  // Without its title bar the frame would drag by all of it.
  set_draggable(!full_screen);
  layout()->setContentsMargins(full_screen ? QMargins() : frame_margins_);
}

// The timer is not restarted while it runs. With 2000 ms, events at 0, 500 and 1900 ms give one
// report at 2000; an event at 2100 starts the next, due at 4100.
void ConfPopupVideoWindow::StartSizeChangedTimer() {
  if (!size_changed_timer_) {
    size_changed_timer_ = new QTimer(this);
    size_changed_timer_->setSingleShot(true);
    connect(size_changed_timer_, &QTimer::timeout, this,
            &ConfPopupVideoWindow::slot_SizeChangedTimer);
  }
  // A burst reports once, a while after its first event.
  if (size_changed_timer_->isActive())
    return;
  size_changed_timer_->start(g_popup_size_report_ms >= 0
                                 ? g_popup_size_report_ms
                                 : kSizeReportMilliseconds);
}

void ConfPopupVideoWindow::slot_SizeChangedTimer() {
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->SendSyncState();
}

// sig_Close goes out before the state is sent, so a directly connected listener has already
// dropped this window from its list by then.
void ConfPopupVideoWindow::slot_finished(int /*result*/) {
  CloseVideo();
  emit sig_Close(this);
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->SendSyncState();
}

void ConfPopupVideoWindow::CloseWidget() {
  close();
}

}  // namespace conf
