// The video area's part of the host's synchronised layout: the popped-out
// windows it reports, and how it follows the host's cells and windows.
// What a received record holds comes from another client, so its counts,
// indexes and windows are bounded here.
#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_cell_views.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {
namespace {

using OpenVideoList =
    google::protobuf::RepeatedPtrField<ConfSyncState_OpenVideoDevice>;
using PopupVideoList =
    google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>;
using ScreenSizeList =
    google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>;

// One cell of the host's record, as the panel uses it.
struct SyncCellEntry {
  int index = 0;
  std::string account;
  uint32_t device = 0xFFFFFFFFu;
  int kind = ConfVideoWindowContainer::kOrdinary;
  int tour_id = -1;
};

// One popped-out window of the host's record.
struct SyncPopupEntry {
  std::string account;
  uint32_t device = 0xFFFFFFFFu;
  int kind = ConfVideoWindowContainer::kOrdinary;
  int tour_id = -1;
  ConfSyncState_Position position;
};

bool IsTourKind(uint32_t kind) {
  return kind == ConfVideoWindowContainer::kTourSlot;
}

// The host's popped-out windows that this client can show: windows of
// devices that the attendee's record lists, at most `bound` of them.
std::vector<SyncPopupEntry> PopupEntriesOf(const PopupVideoList& list,
                                           size_t bound) {
  std::vector<SyncPopupEntry> entries;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return entries;
  for (const ConfSyncState_PopupVideoDevice& popup : list) {
    if (entries.size() >= bound)
      break;
    const std::optional<QConfAttendee> attendee =
        data_center->FindAttendee(popup.account());
    if (!attendee || !attendee->HasVideoDevice(popup.device_id()))
      continue;
    entries.push_back({popup.account(), popup.device_id(),
                       IsTourKind(popup.cell_kind())
                           ? ConfVideoWindowContainer::kTourSlot
                           : ConfVideoWindowContainer::kOrdinary,
                       popup.tour_index(), popup.position()});
  }
  return entries;
}

// The first entry a popped-out window matches: an ordinary window by its
// video, a tour window by its slot.
std::vector<SyncPopupEntry>::iterator MatchPopup(
    std::vector<SyncPopupEntry>* entries,
    ConfPopupVideoWindow* window) {
  ConfVideoWindowContainer* cell = window->cell();
  return std::find_if(
      entries->begin(), entries->end(), [&](const SyncPopupEntry& entry) {
        if (!cell || entry.kind != window->kind())
          return false;
        if (entry.kind == ConfVideoWindowContainer::kTourSlot)
          return entry.tour_id == cell->tour_id();
        return !cell->IsFlagged() && entry.account == cell->account() &&
               entry.device == cell->device();
      });
}

}  // namespace

void ConfVideoContainerPanel::FillSyncPopupVideos(PopupVideoList* list) {
  for (ConfPopupVideoWindow* window : popups_) {
    ConfVideoWindowContainer* cell = window->cell();
    if (!cell)
      continue;
    ConfSyncState_PopupVideoDevice* entry = list->Add();
    entry->set_account(cell->account());
    entry->set_device_id(cell->device());
    entry->set_cell_kind(static_cast<uint32_t>(window->kind()));
    entry->set_tour_index(cell->tour_id());
    // Relative to the window's screen, as the followers place it.
    FillSyncPosition(entry->mutable_position(), window, true);
  }
}

void ConfVideoContainerPanel::ApplySyncPositions(const OpenVideoList& list,
                                                 uint32_t cell_count) {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  const int bound = MaxCellCount();
  const int count = static_cast<int>(
      std::min<uint32_t>(cell_count, static_cast<uint32_t>(bound)));
  // 1. The host's cells; an index beyond what the layout holds is ignored,
  // and so are entries beyond one per cell.
  waiting_.clear();
  std::vector<SyncCellEntry> working;
  for (const ConfSyncState_OpenVideoDevice& entry : list) {
    if (working.size() >= static_cast<size_t>(bound))
      break;
    if (entry.cell_index() >= static_cast<uint32_t>(bound))
      continue;
    working.push_back({static_cast<int>(entry.cell_index()), entry.account(),
                       entry.device_id(),
                       IsTourKind(entry.cell_kind())
                           ? ConfVideoWindowContainer::kTourSlot
                           : ConfVideoWindowContainer::kOrdinary,
                       entry.tour_index()});
  }
  // Moves by cell id: opening videos below may lay the root out.
  std::vector<std::pair<int, int>> moves;
  // 2. and 3. Each shown cell keeps, switches or loses its video.
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (cell->IsFlagged())
      continue;
    auto match = std::find_if(
        working.begin(), working.end(), [&](const SyncCellEntry& entry) {
          if (entry.kind != cell->kind())
            return false;
          if (entry.kind == ConfVideoWindowContainer::kTourSlot)
            return entry.tour_id == cell->tour_id();
          return entry.account == cell->account() &&
                 entry.device == cell->device();
        });
    if (match != working.end()) {
      if (match->kind == ConfVideoWindowContainer::kTourSlot &&
          (match->account != cell->account() ||
           match->device != cell->device())) {
        center->CloseContainerVideo(cell);
        center->AttachVideoRender(match->account, match->device, cell);
      }
      if (root_->IndexOfChild(cell) != match->index)
        moves.emplace_back(cell->GetID(), match->index);
      working.erase(match);
      continue;
    }
    if (cell->kind() == ConfVideoWindowContainer::kTourSlot) {
      center->CloseContainerVideo(cell);
      continue;
    }
    // The video is forgotten, the cell stays in its place, empty.
    center->CloseVideoInWindow(cell->account(), cell->device(), frame_index_,
                               1);
    ClearCellVideo(cell);
  }
  // 4. The host's videos not shown yet.
  for (const SyncCellEntry& entry : working) {
    if (entry.kind == ConfVideoWindowContainer::kOrdinary) {
      center->OpenAccountVideo(entry.account, entry.device, frame_index_,
                               ConfVideoWindowContainer::kOriginSync);
    } else if (ConfVideoWindowContainer* cell =
                   AcquireTourWindow(entry.tour_id)) {
      center->AttachVideoRender(entry.account, entry.device, cell);
    }
  }
  // 5. As many cells as the host's area has.
  std::vector<ConfVideoWindowContainer*> cells = VisibleCells();
  if (root_->layout_type() != 4) {
    for (int i = static_cast<int>(cells.size()); i < count; ++i)
      CreateVideoWindowContainer(true);
  }
  // 6. The newly opened videos to the host's places.
  for (const SyncCellEntry& entry : working) {
    if (entry.account.empty())
      continue;
    auto found = std::find_if(
        cells.begin(), cells.end(), [&](ConfVideoWindowContainer* cell) {
          return cell && !cell->IsFlagged() &&
                 cell->account() == entry.account &&
                 cell->device() == entry.device && cell->kind() == entry.kind;
        });
    if (found == cells.end())
      continue;
    if (root_->IndexOfChild(*found) != entry.index)
      moves.emplace_back((*found)->GetID(), entry.index);
    *found = nullptr;
  }
  // 7.
  if (moves.empty()) {
    root_->LayoutIfVisible();
    return;
  }
  std::vector<std::pair<views::Widget*, int>> pairs;
  for (const auto& [id, index] : moves) {
    if (ConfVideoWindowContainer* cell = FindVideoWindowById(id))
      pairs.emplace_back(cell, index);
  }
  root_->MoveChildren(pairs);
  if (root_->layout_type() == 4)
    RebuildThroughWaitingList(count);
}

void ConfVideoContainerPanel::ApplySyncPopupVideos(
    const PopupVideoList& list,
    const ScreenSizeList& screens) {
  // 1. and 2. The windows the host has keep (or switch) their video, the
  // others close.
  std::vector<SyncPopupEntry> working =
      PopupEntriesOf(list, kMaxSyncPopupWindows);
  const std::vector<ConfPopupVideoWindow*> windows(popups_.begin(),
                                                   popups_.end());
  // A hidden window stays listed until its deletion; it is placed no more.
  std::set<ConfPopupVideoWindow*> closed;
  for (ConfPopupVideoWindow* window : windows) {
    auto match = MatchPopup(&working, window);
    if (match == working.end()) {
      closed.insert(window);
      window->close();
      continue;
    }
    if (match->kind == ConfVideoWindowContainer::kTourSlot)
      window->ShowVideo(match->account, match->device);
    working.erase(match);
  }
  // 3. The host's windows that are missing here.
  for (const SyncPopupEntry& entry : working) {
    if (entry.kind == ConfVideoWindowContainer::kOrdinary)
      PopupVideo(entry.account, entry.device, false);
    else
      PopupTourVideo(entry.account, entry.device, entry.tour_id, false);
  }
  // 4. Every window to the host's place of it.
  working = PopupEntriesOf(list, kMaxSyncPopupWindows);
  const std::vector<ConfPopupVideoWindow*> shown(popups_.begin(),
                                                 popups_.end());
  for (ConfPopupVideoWindow* window : shown) {
    if (closed.count(window))
      continue;
    auto match = MatchPopup(&working, window);
    if (match == working.end())
      continue;
    const uint32_t screen = match->position.screen_index();
    auto size = std::find_if(screens.begin(), screens.end(),
                             [screen](const ConfSyncState_ScreenSize& s) {
                               return s.index() == screen;
                             });
    if (size != screens.end())
      ApplySyncPosition(match->position, *size, window);
    working.erase(match);
  }
}

}  // namespace conf
