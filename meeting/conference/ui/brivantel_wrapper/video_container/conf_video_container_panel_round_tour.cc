// The video round tour in the area: its slots, the timer of its steps, and
// the waiting or saved tour records that come back into slots.
#include <algorithm>
#include <vector>

#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_cell_views.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {
namespace {

int g_round_tour_interval_ms = -1;
// A stored interval of 0 would step the tour on every turn of the loop.
constexpr int kMinRoundTourSeconds = 1;

}  // namespace

// static
void ConfVideoContainerPanel::SetRoundTourIntervalForTesting(int milliseconds) {
  g_round_tour_interval_ms = milliseconds;
}

void ConfVideoContainerPanel::TourSlots::ConnectTourSlot(
    ConfVideoWindowContainer* cell) {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  QObject::connect(center, &ConfControlCenter::sig_RoundTourNext, cell,
                   [cell](int id, const std::string& account,
                          vv::DeviceIdentity device, int& open_count) {
                     cell->OnRoundTourNext(id, account, device.value,
                                           open_count);
                   });
}

void ConfVideoContainerPanel::TourSlots::ReleaseTourEntry(
    const std::string& account,
    uint32_t device) {
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false))
    data_center->round_tour_queue().Release(account, device);
}

void ConfVideoContainerPanel::TourSlots::ShowTourVideo(
    const std::string& account,
    uint32_t device,
    ConfVideoWindowContainer* cell) {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  const std::string old_account = cell->IsFlagged() ? "" : cell->account();
  const uint32_t old_device = cell->device();
  center->AttachVideoRender(account, device, cell);
  // The slot's last video is not shown here any more: its view is counted
  // off once the new one is open, so a video that stays on screen keeps
  // its subscription.
  if (!old_account.empty())
    CountViewOff(old_account, old_device);
}

// static
ConfVideoContainerPanel::TourSlots* ConfVideoContainerPanel::tour_slots() {
  static TourSlots host;
  return &host;
}

ConfVideoWindowContainer* ConfVideoContainerPanel::AcquireTourWindow(
    int tour_id) {
  ConfVideoWindowContainer* cell = AcquireVideoWindow();
  if (!cell)
    return nullptr;
  cell->set_kind(ConfVideoWindowContainer::kTourSlot);
  cell->SetTourSlot(tour_id, tour_slots());
  cell->SetOccupied(true);
  return cell;
}

bool ConfVideoContainerPanel::ReopenTourRecord(const VideoRecord& record) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!data_center || !center)
    return false;
  std::string account = record.account;
  uint32_t device = record.device;
  ConfVideoRoundTourQueue::Entry* entry = nullptr;
  ConfPopupVideoWindow* window = FindPopupTourWindow(record.tour_id);
  if (window && window->cell() && !window->cell()->account().empty()) {
    account = window->cell()->account();
    device = window->cell()->device();
  } else if (data_center->round_tour_queue().Count() > 0) {
    entry = data_center->round_tour_queue().Next();
    if (!entry)
      return false;
    account = entry->account;
    device = entry->device_id;
  }
  ConfVideoWindowContainer* cell = AcquireTourWindow(record.tour_id);
  if (!cell)
    return false;
  center->AttachVideoRender(account, device, cell);
  if (entry)
    ++entry->open_count;
  return true;
}

void ConfVideoContainerPanel::CloseTourVideos() {
  std::vector<ConfPopupVideoWindow*> windows;
  for (ConfPopupVideoWindow* window : popups_) {
    if (window->kind() == ConfVideoWindowContainer::kTourSlot)
      windows.push_back(window);
  }
  for (ConfPopupVideoWindow* window : windows)
    window->close();
  // By id, the last first: each release may add an empty cell in its place.
  std::vector<int> ids;
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (!cell->IsFlagged() &&
        cell->kind() == ConfVideoWindowContainer::kTourSlot) {
      ids.push_back(cell->GetID());
    }
  }
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    if (ConfVideoWindowContainer* cell = FindVideoWindowById(*id))
      ReleaseVideoWindow(cell);
  }
  int empty = 0;
  for (ConfVideoWindowContainer* cell : VisibleCells())
    empty += cell->IsFlagged() ? 1 : 0;
  ShowWaitingVideos(empty);
}

void ConfVideoContainerPanel::OnVideoRoundTour(int frame_index, bool start) {
  if (frame_index != frame_index_)
    return;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return;
  if (!start) {
    if (round_tour_timer_)
      round_tour_timer_->stop();
    data_center->round_tour_queue().Clear();
    CloseTourVideos();
    ReopenSetAsideVideos();
    return;
  }
  if (!round_tour_timer_) {
    round_tour_timer_ = new QTimer(this);
    connect(round_tour_timer_, &QTimer::timeout, this,
            &ConfVideoContainerPanel::OnRoundTourTimer);
  }
  const ConfSettingData* settings = VideoAreaSettings();
  // The tour shows the cameras in turn: one still open beside its slot
  // would show twice.
  if (settings && settings->round_tour.close_open_vidwo)
    SetAsideOpenVideos();
  const int seconds = std::max<int>(
      kMinRoundTourSeconds, settings ? settings->round_tour.time_interval : 0);
  round_tour_timer_->start(g_round_tour_interval_ms >= 0
                               ? g_round_tour_interval_ms
                               : seconds * 1000);
  // No more slots than the layout takes, whatever the settings ask.
  const int wanted = settings ? settings->round_tour.window_count : 0;
  const int slot_count = std::min(wanted, MaxCellCount());
  for (int id = 0; id < slot_count; ++id) {
    if (!AcquireTourWindow(id))
      break;
  }
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->RoundTourNext();
}

void ConfVideoContainerPanel::SetAsideOpenVideos() {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  // By id: closing one cell may trim or reuse others.
  std::vector<int> ids;
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (!cell->IsFlagged() &&
        cell->kind() == ConfVideoWindowContainer::kOrdinary) {
      ids.push_back(cell->GetID());
    }
  }
  for (int id : ids) {
    ConfVideoWindowContainer* cell = FindVideoWindowById(id);
    if (!cell || cell->IsFlagged() ||
        cell->kind() != ConfVideoWindowContainer::kOrdinary) {
      continue;
    }
    VideoRecord record{cell->account(), cell->device(),
                       ConfVideoWindowContainer::kOrdinary, -1, cell->origin()};
    if (center->CloseVideoInWindow(record.account, record.device, frame_index_,
                                   0) == 0 &&
        std::find(set_aside_.begin(), set_aside_.end(), record) ==
            set_aside_.end()) {
      set_aside_.push_back(std::move(record));
    }
  }
}

void ConfVideoContainerPanel::ReopenSetAsideVideos() {
  if (set_aside_.empty())
    return;
  // In front of the waiting videos, in the order they were shown; what
  // finds no cell waits as any video does.
  const int count = static_cast<int>(set_aside_.size());
  waiting_.splice(waiting_.begin(), set_aside_);
  ShowWaitingVideos(count);
}

void ConfVideoContainerPanel::OnRoundTourTimer() {
  if (ConfControlCenter* center = VideoAreaControlCenter())
    center->RoundTourNext();
}

}  // namespace conf
