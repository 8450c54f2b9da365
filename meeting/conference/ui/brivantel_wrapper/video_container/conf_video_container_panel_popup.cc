// The video area's popped-out videos, and the area itself popped out into
// the container window: laid out as a grid there, suspended and resumed.
#include <algorithm>
#include <vector>

#include <QWindow>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {

// Passing the panel as the receiver ends the connections when it is destroyed, so the lambdas
// never run on a dead panel. Without a control center nothing is connected.
void ConfVideoContainerPanel::ConnectPopupSignals() {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  connect(center, &ConfControlCenter::sig_PopupVideoDevice, this,
          [this](std::string account, vv::DeviceIdentity device,
                 int frame_index, bool full_screen) {
            // The signal names its frame, and only the panel of that frame pops the video out.
            if (frame_index == frame_index_)
              PopupVideo(account, device.value, full_screen);
          });
  connect(center, &ConfControlCenter::sig_CloseAccountPopupVideoDevice, this,
          &ConfVideoContainerPanel::OnCloseAccountPopupVideoDevice);
  connect(center, &ConfControlCenter::sig_SwitchMainVideo, this,
          [this](vv::DeviceIdentity old_device, vv::DeviceIdentity new_device) {
            ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
            if (!data_center)
              return;
            // The signal carries no account; the change is taken as one of the user's own main
            // video.
            SwitchSavedMainVideo(data_center->GetSelfAccount(),
                                 old_device.value, new_device.value);
          });
}

// Makes the window and puts it on the list, but neither fills nor shows it; the callers do both.
ConfPopupVideoWindow* ConfVideoContainerPanel::MakePopupWindow(int kind,
                                                               int tour_id) {
  auto* window = new ConfPopupVideoWindow(frame_index_, kind);
  // The slot is set before the caller shows a video, and its id is what FindPopupTourWindow later
  // matches.
  if (kind == ConfVideoWindowContainer::kTourSlot && window->cell())
    window->cell()->SetTourSlot(tour_id, tour_slots());
  connect(window, &ConfPopupVideoWindow::sig_Close, this,
          &ConfVideoContainerPanel::OnPopupVideoWindowClosed);
  // A window closed while hidden finishes no dialog; it still leaves.
  connect(window, &QObject::destroyed, this,
          [this, window] { popups_.remove(window); });
  popups_.push_back(window);
  return window;
}

void ConfVideoContainerPanel::ShowPopupWindow(ConfPopupVideoWindow* window,
                                              bool full_screen) {
  // Set on each call, so a window that is reused follows the latest request: opened full screen it
  // closes on a double click, otherwise it does not.
  window->set_close_on_double_click(full_screen);
  if (!window->isVisible()) {
    // On the area's screen, where the video was.
    window->winId();
    if (QWindow* handle = window->windowHandle())
      handle->setScreen(screen());
  }
  window->show();
  if (full_screen)
    window->showFullScreen();
}

void ConfVideoContainerPanel::PopupVideo(const std::string& account,
                                         uint32_t device,
                                         bool full_screen) {
  if (account.empty())
    return;
  // One window per account and device: a second request only brings up the one found, without
  // calling ShowVideo again.
  ConfPopupVideoWindow* window = FindPopupVideoWindow(account, device);
  if (!window) {
    window = MakePopupWindow(ConfVideoWindowContainer::kOrdinary, -1);
    window->ShowVideo(account, device);
  }
  ShowPopupWindow(window, full_screen);
}

void ConfVideoContainerPanel::PopupTourVideo(const std::string& account,
                                             uint32_t device,
                                             int tour_id,
                                             bool full_screen) {
  if (account.empty())
    return;
  // The slot alone decides. A window found for tour_id keeps the video it has now; account and
  // device only fill a new one.
  ConfPopupVideoWindow* window = FindPopupTourWindow(tour_id);
  if (!window) {
    window = MakePopupWindow(ConfVideoWindowContainer::kTourSlot, tour_id);
    window->ShowVideo(account, device);
  }
  ShowPopupWindow(window, full_screen);
}

ConfPopupVideoWindow* ConfVideoContainerPanel::FindPopupVideoWindow(
    const std::string& account,
    uint32_t device) {
  for (ConfPopupVideoWindow* window : popups_) {
    ConfVideoWindowContainer* cell = window->cell();
    // Tour windows are passed over, so a slot that happens to show the same device does not count
    // as this video's own window.
    if (cell && cell->kind() == ConfVideoWindowContainer::kOrdinary &&
        !cell->IsFlagged() && cell->account() == account &&
        cell->device() == device) {
      return window;
    }
  }
  return nullptr;
}

ConfPopupVideoWindow* ConfVideoContainerPanel::FindPopupTourWindow(
    int tour_id) {
  for (ConfPopupVideoWindow* window : popups_) {
    ConfVideoWindowContainer* cell = window->cell();
    if (cell && cell->kind() == ConfVideoWindowContainer::kTourSlot &&
        cell->tour_id() == tour_id) {
      return window;
    }
  }
  return nullptr;
}

void ConfVideoContainerPanel::OnPopupVideoWindowClosed(
    ConfPopupVideoWindow* window) {
  // Only takes the window off the list; it is not deleted here.
  popups_.remove(window);
}

void ConfVideoContainerPanel::OnCloseAccountPopupVideoDevice(
    const std::string& account,
    vv::DeviceIdentity device) {
  // Collected first, because closing a window takes it off popups_, which would break a loop
  // running over that list.
  std::vector<ConfPopupVideoWindow*> closing;
  // The device value 0xFFFFFFFF selects all the account's ordinary windows; any other value
  // selects the one window of that device. Tour windows stay open either way.
  if (device.value == 0xFFFFFFFFu) {
    for (ConfPopupVideoWindow* window : popups_) {
      ConfVideoWindowContainer* cell = window->cell();
      if (cell && cell->kind() == ConfVideoWindowContainer::kOrdinary &&
          cell->account() == account) {
        closing.push_back(window);
      }
    }
  } else if (ConfPopupVideoWindow* window =
                 FindPopupVideoWindow(account, device.value)) {
    closing.push_back(window);
  }
  for (ConfPopupVideoWindow* window : closing)
    window->close();
}

void ConfVideoContainerPanel::CloseAllPopupWindows() {
  // A copy: each close takes the window off the list.
  const std::vector<ConfPopupVideoWindow*> windows(popups_.begin(),
                                                   popups_.end());
  for (ConfPopupVideoWindow* window : windows)
    window->close();
}

void ConfVideoContainerPanel::SetPoppedOut(bool popped_out) {
  popped_out_ = popped_out;
  if (popped_out) {
    // Set on the root directly, so layout_code_ keeps the frame's own code while the area is
    // popped out.
    root_->set_max_children(-1);
    root_->SetLayoutType(LayoutOf(1).type);
  } else {
    // The videos are reopened before the frame's layout returns, so SetScreenLayout then arranges
    // an area that is already running. The code is read from the data center, or is 0 without one.
    SetVideosResumed(true);
    if (ConfControlCenter* center = VideoAreaControlCenter())
      center->RefreshAccountVideo();
    ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
    SetScreenLayout(
        data_center
            ? data_center->screen_tables().GetFrameMainLayout(frame_index_)
            : 0);
  }
  root_->LayoutIfVisible();
}

// Suspending moves the videos into saved_; resuming empties that list and asks for each video
// again through the control center or the tour.
void ConfVideoContainerPanel::SetVideosResumed(bool resumed) {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!resumed) {
    std::list<VideoRecord> saved;
    for (ConfVideoWindowContainer* cell : VisibleCells()) {
      if (!cell->IsFlagged()) {
        saved.push_back({cell->account(), cell->device(), cell->kind(),
                         cell->tour_id(), cell->origin()});
      }
    }
    // Waiting videos follow the shown ones: with A and B shown and C waiting, the saved order is
    // A, B, C. This also empties waiting_ before the cells are closed, so no waiting video can
    // take a cell that becomes free.
    saved.splice(saved.end(), waiting_);
    CloseAllVideoWindows();
    root_->RemoveFlaggedChildren();
    saved_.swap(saved);
    resumed_ = false;
    return;
  }
  // Set before the reopening, so from here on SwitchSavedMainVideo no longer edits the saved list.
  resumed_ = true;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  const std::string sharer =
      data_center ? data_center->GetScreenShareOperator() : std::string();
  uint32_t sharer_main = 0xFFFFFFFFu;
  // A sharer's name can only come from the data center, so the pointer is not null inside this
  // block.
  if (!sharer.empty()) {
    if (std::optional<QConfAttendee> attendee =
            data_center->FindAttendee(sharer)) {
      sharer_main = attendee->Get().main_video_device();
    }
  }
  std::list<VideoRecord> saved;
  // The loop runs over a local list, so calls made while reopening cannot disturb it by changing
  // saved_.
  saved.swap(saved_);
  for (const VideoRecord& record : saved) {
    if (record.kind != ConfVideoWindowContainer::kOrdinary) {
      ReopenTourRecord(record);
      continue;
    }
    // The container window shows the sharer's main video itself.
    if (!sharer.empty() && record.account == sharer &&
        record.device == sharer_main &&
        record.origin != ConfVideoWindowContainer::kOriginUser) {
      continue;
    }
    if (center) {
      center->OpenAccountVideo(record.account, record.device, frame_index_,
                               record.origin);
    }
  }
  saved_.clear();
  if (center)
    center->RefreshAccountVideo();
}

void ConfVideoContainerPanel::SwitchSavedMainVideo(const std::string& account,
                                                   uint32_t old_device,
                                                   uint32_t new_device) {
  // In any other state there is no suspended list to keep up to date: only frame 0's area, popped
  // out and suspended, goes on.
  if (frame_index_ != 0 || !popped_out_ || resumed_)
    return;
  auto it =
      std::find_if(saved_.begin(), saved_.end(), [&](const VideoRecord& r) {
        return r.kind == ConfVideoWindowContainer::kOrdinary &&
               r.account == account && r.device == old_device &&
               r.origin != ConfVideoWindowContainer::kOriginUser;
      });
  if (it != saved_.end()) {
    // Changed in place, so the video keeps its turn: a saved device 1 becomes device 2 at the same
    // position. Records the user opened are not matched and keep their device.
    it->device = new_device;
    return;
  }
  // With no record to change, the new main video goes to the front and is the first to be
  // reopened.
  saved_.push_front({account, new_device, ConfVideoWindowContainer::kOrdinary,
                     -1, ConfVideoWindowContainer::kOriginSuspended});
}

void ConfVideoContainerPanel::OnMainVideoDeviceChanged(
    const std::string& account,
    uint32_t old_device,
    uint32_t new_device) {
  // Passes on a change of any account, whereas the sig_SwitchMainVideo handler speaks for the
  // user's own account only.
  SwitchSavedMainVideo(account, old_device, new_device);
}

}  // namespace conf
