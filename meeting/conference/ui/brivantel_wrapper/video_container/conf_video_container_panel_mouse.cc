// The video area's mouse: a click shows a video's tool strip, a drag swaps
// two cells, a double click pops a video out, a right click opens the
// participant's settings menu.
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_tool_window.h"

namespace conf {
namespace {

// A negative value means not overridden: at -1 a click waits kClickDelayMilliseconds (200 ms),
// while 0 is a real setting and posts the click without delay. g_tool_strip_ms works the same way.
int g_click_delay_ms = -1;
int g_tool_strip_ms = -1;

}  // namespace

// static
void ConfVideoContainerPanel::SetClickDelayForTesting(int milliseconds) {
  g_click_delay_ms = milliseconds;
}

// static
void ConfVideoContainerPanel::SetToolStripTimeForTesting(int milliseconds) {
  g_tool_strip_ms = milliseconds;
}

// Walks up from the deepest widget under the point to the panel and returns the first visible cell
// whose window is met on the way. A point outside every visible cell gives null.
ConfVideoWindowContainer* ConfVideoContainerPanel::CellAt(const QPoint& pos) {
  // The display and band windows are the cell window's children; a point
  // on the cell window itself names it too.
  for (QWidget* hit = childAt(pos); hit && hit != this;
       hit = hit->parentWidget()) {
    for (ConfVideoWindowContainer* cell : VisibleCells()) {
      // The cast gives null for a window that is no QWidget; hit is never null here, so such a
      // cell simply does not match.
      if (dynamic_cast<QWidget*>(cell->native_window()) == hit)
        return cell;
    }
  }
  return nullptr;
}

void ConfVideoContainerPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    // The id is kept rather than the pointer, because the cell may be removed before the button is
    // released.
    if (ConfVideoWindowContainer* cell = CellAt(event->pos()))
      pressed_cell_id_ = cell->GetID();
  }
  QWidget::mousePressEvent(event);
}

void ConfVideoContainerPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    ConfVideoWindowContainer* target = CellAt(event->pos());
    // Looked up anew by id; a cell that went during the drag gives null, and no swap is made.
    ConfVideoWindowContainer* source = FindVideoWindowById(pressed_cell_id_);
    pressed_cell_id_ = -1;
    // The release that ends a double click is no click of its own.
    const bool ends_double_click = releasing_double_click_;
    // Cleared by the first left release that follows, so that one double click holds back one
    // click only.
    releasing_double_click_ = false;
    if (target && source && source != target) {
      root_->SwapChildWidgets(source, target);
      root_->LayoutIfVisible();
      // Layout type 4 does not keep the swapped cells: all are removed and at most two videos
      // reopened from the waiting list. Neither source nor target may be used after this.
      if (root_->layout_type() == 4)
        RebuildThroughWaitingList(2);
      if (ConfControlCenter* center = VideoAreaControlCenter())
        center->SendSyncState();
    } else if (target && !target->IsFlagged() && !ends_double_click) {
      const int delay =
          g_click_delay_ms >= 0 ? g_click_delay_ms : kClickDelayMilliseconds;
      // The weak pointer drops the task if the panel is destroyed during the wait, and the cell
      // goes by id because it may be removed in the meantime.
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE,
          base::BindOnce(&ConfVideoContainerPanel::ShowVideoToolWindow,
                         weak_factory_.GetWeakPtr(), target->GetID()),
          base::TimeDelta::FromMilliseconds(delay));
    }
  }
  QWidget::mouseReleaseEvent(event);
}

void ConfVideoContainerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    ConfVideoWindowContainer* cell = CellAt(event->pos());
    if (cell && !cell->IsFlagged()) {
      // The first release has already posted a click; when that task runs after this point, it
      // finds the flag and shows no strip. The second flag keeps the coming release from posting
      // another.
      double_clicked_ = true;
      releasing_double_click_ = true;
      // Copies: popping out may reach the cell again.
      const std::string account = cell->account();
      const uint32_t device = cell->device();
      // An ordinary popped-out window is found by account and device, a tour window by its slot,
      // as the slot's video changes.
      if (cell->kind() == ConfVideoWindowContainer::kOrdinary)
        PopupVideo(account, device, true);
      else
        PopupTourVideo(account, device, cell->tour_id(), true);
    }
  }
  // Qt sends the double click in place of the second press. Without this call pressed_ would stay
  // false, the release would be skipped and releasing_double_click_ would swallow a later click.
  mousePressEvent(event);
}

void ConfVideoContainerPanel::contextMenuEvent(QContextMenuEvent* event) {
  ConfVideoWindowContainer* cell = CellAt(event->pos());
  if (!cell || cell->IsFlagged() || cell->account().empty()) {
    QWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  // A copy: the menu runs an event loop in which the cell may go.
  const std::string account = cell->account();
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false))
    center->ShowParticipantMenu(account, event->globalPos());
}

void ConfVideoContainerPanel::ShowVideoToolWindow(int cell_id) {
  // The flag is used up here, so it silences one posted click.
  if (double_clicked_) {
    double_clicked_ = false;
    return;
  }
  ConfVideoWindowContainer* cell = FindVideoWindowById(cell_id);
  if (!cell)
    return;
  // With false this only looks for a strip. One that exists is left alone, so its signals are not
  // connected twice and its timer is not restarted here.
  if (ConfVideoToolWindow::FindOrCreate(cell_id, cell->kind(), cell->account(),
                                        cell->device(), false)) {
    return;
  }
  ConfVideoToolWindow* strip = ConfVideoToolWindow::FindOrCreate(
      cell_id, cell->kind(), cell->account(), cell->device(), true);
  connect(strip, &ConfVideoToolWindow::sig_CloseVideo, this,
          &ConfVideoContainerPanel::OnToolCloseVideo);
  connect(strip, &ConfVideoToolWindow::sig_More, this,
          &ConfVideoContainerPanel::OnToolMore);
  auto* cell_window = dynamic_cast<QWidget*>(cell->native_window());
  if (cell_window) {
    strip->setFixedWidth(cell_window->width());
    strip->move(cell_window->mapToGlobal(QPoint(0, 0)));
  }
  strip->show();
  strip->close_timer()->start(g_tool_strip_ms >= 0 ? g_tool_strip_ms
                                                   : kToolStripMilliseconds);
}

void ConfVideoContainerPanel::OnToolCloseVideo(int cell_id,
                                               const std::string& account,
                                               vv::DeviceIdentity device) {
  ConfVideoWindowContainer* cell = FindVideoWindowById(cell_id);
  if (!cell)
    return;
  // The control center keeps which device is shown in which cell, so an ordinary video is closed
  // through it. A tour slot's cell is given back directly.
  if (cell->kind() == ConfVideoWindowContainer::kOrdinary) {
    if (ConfControlCenter* center = VideoAreaControlCenter())
      center->CloseVideoInWindow(account, device.value, frame_index_, 0);
  } else {
    ReleaseVideoWindow(cell);
  }
}

void ConfVideoContainerPanel::OnToolMore(int cell_id,
                                         const std::string& account,
                                         vv::DeviceIdentity device) {
  ConfVideoWindowContainer* cell = FindVideoWindowById(cell_id);
  if (!cell)
    return;
  ConfMoreVideoSettingDialog* dialog =
      ConfMoreVideoSettingDialog::Find(frame_index_, account, device);
  // The cell's rotation and mirror state only seed a new dialog; one found in the list is run as
  // it stands.
  if (!dialog) {
    dialog = new ConfMoreVideoSettingDialog(
        frame_index_, account, device, cell->rotation(), cell->mirror(), this);
    ConfMoreVideoSettingDialog::AddToList(dialog);
  }
  // Runs an event loop in which the cell may go, so the cell must not be used after it.
  dialog->exec();
}

// Removing comes first, since it puts the cells' videos on the waiting list from which they are
// then reopened. With three videos waiting and a count of 2, at least one goes on waiting.
void ConfVideoContainerPanel::RebuildThroughWaitingList(int count) {
  RemoveAllCells();
  ShowWaitingVideos(count);
  root_->LayoutIfVisible();
}

}  // namespace conf
