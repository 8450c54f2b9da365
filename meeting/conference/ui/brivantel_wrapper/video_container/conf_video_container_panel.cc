/*
 * Manages the cells of one frame's video area and decides which videos get one. A flagged cell is
 * empty: AcquireVideoWindow hands such a cell out or makes a new one, and ReleaseVideoWindow takes
 * a cell away and lets waiting videos use the room. A cell that leaves the root container reaches
 * OnChildWidgetRemoved, which closes its video and, unless the cell was marked as closing, parks
 * it in waiting_. ShowWaitingVideos later reopens parked videos, after a release, a layout change
 * or a report of missing cells. These callbacks run in the middle of other methods, so flags and
 * lists have to be set before a cell is removed or a video opened.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QImage>

#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_screen_layouts.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_area_services.h"

namespace conf {
namespace {

// The cells of the layouts whose count follows the videos: more than any
// screen shows, and never more than a host's record may ask for.
constexpr int kMaxFollowingCells = 25;

}  // namespace

// static
ConfVideoContainerPanel::LayoutSpec ConfVideoContainerPanel::LayoutOf(
    int code) {
  // Code 16 gives type 0 with 4 fixed cells; code 13 gives the same type with -1, its count
  // following the videos. The type alone therefore does not tell a layout.
  for (const ScreenLayoutRow& row : kScreenLayouts) {
    if (row.code == code)
      return LayoutSpec{row.type, row.fixed, row.follows};
  }
  // A code outside the table yields a default-made spec, not an error.
  return LayoutSpec();
}

// static
int ConfVideoContainerPanel::CellBound(const LayoutSpec& spec) {
  // The type's own places come first, because the table has -1 as the fixed count for types 6 to
  // 10: code 9 is bounded by 5 here, not by 25.
  if (const int places = FixedPlacesOfLayoutType(spec.type))
    return places;
  // Code 17 gives 9; code 13, with -1, gives kMaxFollowingCells.
  return spec.fixed > 0 ? spec.fixed : kMaxFollowingCells;
}

// InitUI comes first: once registered and observing, the panel can be called from outside, and
// nearly all its methods use root_.
ConfVideoContainerPanel::ConfVideoContainerPanel(int frame_index,
                                                 QWidget* parent)
    : QWidget(parent), frame_index_(frame_index) {
  InitUI();
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  data_center->RegisterVideoArea(this);
  if (ConfBusinessWrapper* business = data_center->business_wrapper())
    business->AddObserver(this);
}

// The order matters. The business observer goes first, then the popup windows, then the cells,
// whose removal still needs this panel as observer and as registered area; only then is the area
// unregistered.
ConfVideoContainerPanel::~ConfVideoContainerPanel() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (data_center) {
    if (ConfBusinessWrapper* business = data_center->business_wrapper())
      business->RemoveObserver(this);
  }
  // A window of an area that is gone could never be listed again.
  CloseAllPopupWindows();
  // Still observing and still the frame's area: the removed cells close
  // their videos at the control center.
  RemoveAllCells();
  if (data_center)
    data_center->UnregisterVideoArea(this);
  // Ends the observation before the container is destroyed, so its destruction cannot call back
  // into a panel that is half gone.
  root_->RemoveObserver(this);
  root_.reset();
}

void ConfVideoContainerPanel::InitUI() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const ConfTheme theme = data_center->theme();
  const base::FilePath skin = theme.GetThemeSkinDir();
  // The images belong to the class, not to a cell, so they also serve the display windows made by
  // popup windows.
  ConfVideoDisplayWindow::SetBackgroundImages(
      QImage(QString::fromStdString(skin.AppendASCII("video_bk.png").value())),
      QImage(QString::fromStdString(
          skin.AppendASCII("video_bk_icon.png").value())));
  // The panel's own sheet comes second, so its rules win over equally specific ones of the general
  // sheet.
  const QString style = theme.LoadStyleSheet("general.qss") +
                        theme.LoadStyleSheet("video_container_panel.qss");
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  root_window_ = new BaseNativeWindow(this, true);
  root_window_->setObjectName("video_root_window");
  root_ = std::make_unique<ConfVideoRootContainer>(root_window_);
  // root_ alone deletes the container; the unique_ptr would otherwise compete with its native
  // window for ownership.
  root_->set_owned_by_client();
  root_->set_spacing(1);
  // Without this the panel would neither close the videos of removed cells nor fill the places a
  // layout reports as missing.
  root_->AddObserver(this);
  layout->addWidget(root_window_);
  ConnectControlCenter();
}

// Runs once, from InitUI. A panel built while there is no control center gets none of these
// connections, nor those of ConnectPopupSignals. With this panel as context object, Qt drops them
// when it is destroyed.
void ConfVideoContainerPanel::ConnectControlCenter() {
  ConfControlCenter* center = VideoAreaControlCenter();
  if (!center)
    return;
  connect(center, &ConfControlCenter::sig_DisplayVideoVolumeBar, this,
          [this](bool show) {
            // Goes through hidden and empty cells too, so that a cell handed out later already has
            // the current setting.
            for (int i = 0; i < root_->child_count(); ++i) {
              if (ConfVideoWindowContainer* cell = AsCell(root_->child_at(i)))
                cell->SetSoundbandVisible(show);
            }
          });
  connect(center, &ConfControlCenter::sig_VideoFillWindowMode, this,
          [this](int mode) {
            for (int i = 0; i < root_->child_count(); ++i) {
              if (ConfVideoWindowContainer* cell = AsCell(root_->child_at(i)))
                cell->SetFillMode(mode);
            }
          });
  connect(center, &ConfControlCenter::sig_CloseAllFrameVideo, this,
          [this](int frame_index) {
            // The signal reaches the panels of all frames; each acts on its own index alone.
            if (frame_index != frame_index_)
              return;
            CloseAllVideoWindows();
            CloseAllPopupWindows();
          });
  connect(center, &ConfControlCenter::sig_RotateVideo, this,
          &ConfVideoContainerPanel::OnRotateVideo);
  connect(center, &ConfControlCenter::sig_MirrorVideo, this,
          &ConfVideoContainerPanel::OnMirrorVideo);
  connect(center, &ConfControlCenter::sig_VideoSnapshotToFile, this,
          &ConfVideoContainerPanel::OnVideoSnapshotToFile);
  connect(center, &ConfControlCenter::sig_VideoSnapshotToWhiteboard, this,
          &ConfVideoContainerPanel::OnVideoSnapshotToWhiteboard);
  connect(center, &ConfControlCenter::sig_VideoRoundTour, this,
          &ConfVideoContainerPanel::OnVideoRoundTour);
  ConnectPopupSignals();
}

// static
ConfVideoWindowContainer* ConfVideoContainerPanel::AsCell(
    views::Widget* widget) {
  // Null for a null widget as well, so AcquireVideoWindow can pass on the result of
  // FirstFlaggedChild unchecked.
  return dynamic_cast<ConfVideoWindowContainer*>(widget);
}

Container* ConfVideoContainerPanel::root_container() {
  return root_.get();
}

int ConfVideoContainerPanel::MaxCellCount() const {
  // Built from the container's present state, not from layout_code_. CellBound does not look at
  // the last member, so its value here has no effect.
  return CellBound({root_->layout_type(), root_->max_children(), true});
}

// The result is a snapshot in child order. Its pointers hold only until a cell is removed, so a
// caller that closes cells must not keep them.
std::vector<ConfVideoWindowContainer*> ConfVideoContainerPanel::VisibleCells()
    const {
  std::vector<ConfVideoWindowContainer*> cells;
  for (int i = 0; i < root_->child_count(); ++i) {
    ConfVideoWindowContainer* cell = AsCell(root_->child_at(i));
    if (cell && cell->IsVisible())
      cells.push_back(cell);
  }
  return cells;
}

// Makes a cell with its three windows and puts it at `index`, or at the end when that is negative.
// An empty one is flagged and so is open to the next AcquireVideoWindow.
ConfVideoWindowContainer* ConfVideoContainerPanel::MakeCell(bool empty,
                                                            int index) {
  auto* cell_window = new ConfVideoWindow(root_window_);
  auto* band_window = new ConfSoundbandWindow(cell_window);
  auto* display_window = new ConfVideoDisplayWindow(cell_window);
  auto* cell = new ConfVideoWindowContainer(cell_window, band_window,
                                            display_window, nullptr);
  // The number only rises, so the id of a removed cell is not given to a later one and a kept id
  // finds that cell or nothing.
  cell->SetID(next_cell_id_++);
  // Observed for its bounds: OnWidgetBoundsChanged passes a cell's new size on.
  cell->AddObserver(this);
  // Reads layout_code_, which SetScreenLayout therefore sets before it does anything that may add
  // cells.
  cell->SetShowsPlaceholder(!LayoutOf(layout_code_).follows);
  cell->SetFlag(empty);
  if (const ConfSettingData* settings = VideoAreaSettings()) {
    if (settings->video.fill_mode != cell->fill_mode())
      cell->SetFillMode(settings->video.fill_mode);
    cell->SetSoundbandVisible(settings->video.volume_bar);
  }
  if (index < 0)
    root_->AddChildWidget(cell);
  else
    root_->AddChildWidgetAt(cell, index);
  return cell;
}

ConfVideoWindowContainer* ConfVideoContainerPanel::CreateVideoWindowContainer(
    bool empty) {
  return MakeCell(empty, -1);
}

ConfVideoWindowContainer* ConfVideoContainerPanel::AcquireVideoWindow() {
  // Empty cells are used up before the container grows, so a fixed layout fills its placeholders
  // in order.
  ConfVideoWindowContainer* cell = AsCell(root_->FirstFlaggedChild());
  if (cell) {
    cell->SetOccupied(false);
    // An emptied tour slot comes back as an ordinary cell; a tour that
    // wants it makes it a slot again.
    cell->set_kind(ConfVideoWindowContainer::kOrdinary);
    cell->set_tour_id(-1);
    cell->SetFlag(false);
  } else {
    // An area that is popped out and not resumed gets no new cells, though an empty one already
    // there is still handed out above. Null tells the caller there is no room.
    if ((popped_out_ && !resumed_) || !root_->CanAddChild())
      return nullptr;
    cell = CreateVideoWindowContainer(false);
    root_->LayoutIfVisible();
  }
  // Both ways lead here, so a reused cell gets a renderer just as a new one does.
  cell->AttachRenderer(CreateCellRenderer(cell));
  return cell;
}

void ConfVideoContainerPanel::ReleaseVideoWindow(
    ConfVideoWindowContainer* cell) {
  if (!cell)
    return;
  // Must precede the removal: OnChildWidgetRemoved reads it and would otherwise park the video in
  // the waiting list, to be reopened right below.
  cell->set_closing(true);
  // The settings dialog of this device goes along with the cell that showed it.
  if (ConfMoreVideoSettingDialog* dialog = ConfMoreVideoSettingDialog::Find(
          frame_index_, cell->account(), vv::DeviceIdentity{cell->device()})) {
    dialog->close();
  }
  const int index = root_->IndexOfChild(cell);
  // A cell outside the container has no removal to notify of and is deleted directly.
  if (index < 0) {
    delete cell;
  } else if (cell->IsVisible()) {
    // Pinned cells after it keep their places.
    if (root_->NextShownChildIndex(index + 1) != -1)
      MakeCell(true, index);
    // An empty cell put in at `index` has pushed this one to index + 1. Releasing cell 2 while
    // cell 3 is shown: the empty cell becomes 2, the old one 3 and its neighbour 4; the removal
    // brings the neighbour back to 3.
    root_->RemoveChildWidget(cell);
    root_->LayoutIfVisible();
  } else {
    root_->RemoveChildWidget(cell);
  }
  // Layout type 4 gets one video back for the one released; the others try as many as they have
  // empty cells.
  ShowWaitingVideos(root_->layout_type() == 4 ? 1
                                              : root_->CountFlaggedChildren());
}

void ConfVideoContainerPanel::RemoveVideoRecord(const std::string& account,
                                                uint32_t device) {
  // Takes the first match out of each list. Records of tour slots stay, even for the same account
  // and device.
  for (std::list<VideoRecord>* list : {&waiting_, &saved_}) {
    auto it = std::find_if(
        list->begin(), list->end(), [&](const VideoRecord& record) {
          return record.account == account && record.device == device &&
                 record.kind == ConfVideoWindowContainer::kOrdinary;
        });
    if (it != list->end())
      list->erase(it);
  }
}

void ConfVideoContainerPanel::AddToWaitingList(ConfVideoWindowContainer* cell) {
  // The values are copied because the cell itself is on its way out. The origin is kept but not
  // compared below, so the same video from two origins is listed once.
  VideoRecord record{cell->account(), cell->device(), cell->kind(),
                     cell->tour_id(), cell->origin()};
  const bool listed =
      std::any_of(waiting_.begin(), waiting_.end(), [&](const VideoRecord& r) {
        return r.account == record.account && r.device == record.device &&
               r.tour_id == record.tour_id && r.kind == record.kind;
      });
  // The newest goes to the front and is tried first: parking A and then B leaves B, A.
  if (!listed)
    waiting_.push_front(std::move(record));
}

// Tries up to `count` records from the front and keeps those that did not open. With A, B, C, D
// and a count of 2, where A fails and B opens, the list ends as A, C, D; a video E parked
// meanwhile goes before them.
void ConfVideoContainerPanel::ShowWaitingVideos(int count) {
  std::list<VideoRecord> visiting;
  // Opening a video can park others in waiting_, so the walk has a list of its own. A nested call
  // sees just what was parked since.
  visiting.swap(waiting_);
  std::list<VideoRecord> kept;
  int visited = 0;
  ConfControlCenter* center = VideoAreaControlCenter();
  while (!visiting.empty() && visited < count) {
    VideoRecord record = std::move(visiting.front());
    visiting.pop_front();
    // A failed try counts as well, so a record that cannot open uses up a turn and the loop still
    // ends.
    ++visited;
    bool opened = false;
    if (record.kind == ConfVideoWindowContainer::kOrdinary) {
      // Zero is success. Without a control center nothing opens and the record is kept.
      opened = center && center->OpenAccountVideo(
                             record.account, record.device, frame_index_,
                             ConfVideoWindowContainer::kOriginWaiting) == 0;
    } else {
      opened = ReopenTourRecord(record);
    }
    if (!opened)
      kept.push_back(std::move(record));
  }
  // The records not reached follow the failed ones, which keeps the old order among them.
  kept.splice(kept.end(), visiting);
  // Videos parked while this ran stay in front.
  waiting_.splice(waiting_.end(), kept);
}

ConfVideoWindowContainer* ConfVideoContainerPanel::FindVideoWindowById(int id) {
  if (id == -1)
    return nullptr;
  // A hidden cell is not found, even if its id exists.
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (cell->GetID() == id)
      return cell;
  }
  return nullptr;
}

ConfVideoWindowContainer* ConfVideoContainerPanel::FindVideoWindow(
    const std::string& account,
    uint32_t device) {
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    // Tour slots and empty cells are passed over: a slot may show the same device, and an empty
    // cell shows none.
    if (cell->kind() == ConfVideoWindowContainer::kOrdinary &&
        !cell->IsFlagged() && cell->account() == account &&
        cell->device() == device) {
      return cell;
    }
  }
  return nullptr;
}

// Collects the ids of the cells in use, then looks each up again before closing it. Ordinary
// videos close through the control center and stay open when there is none; tour slots are
// released here.
void ConfVideoContainerPanel::CloseAllVideoWindows() {
  ConfControlCenter* center = VideoAreaControlCenter();
  // By id: closing one cell may trim or reuse others.
  std::vector<int> ids;
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (!cell->IsFlagged())
      ids.push_back(cell->GetID());
  }
  for (int id : ids) {
    ConfVideoWindowContainer* cell = FindVideoWindowById(id);
    // An earlier round may have removed this cell or emptied it.
    if (!cell || cell->IsFlagged())
      continue;
    if (cell->kind() == ConfVideoWindowContainer::kOrdinary) {
      if (center) {
        center->CloseVideoInWindow(cell->account(), cell->device(),
                                   frame_index_, 0);
      }
    } else {
      ReleaseVideoWindow(cell);
    }
  }
}

// Sets the account's ordinary cells back to silence. With the volume bar switched off it does
// nothing, and a level already at 0 is not set again.
void ConfVideoContainerPanel::ClearSoundbandLevel(const std::string& account) {
  const ConfSettingData* settings = VideoAreaSettings();
  if (!settings || !settings->video.volume_bar)
    return;
  for (ConfVideoWindowContainer* cell : VisibleCells()) {
    if (!cell->IsFlagged() &&
        cell->kind() == ConfVideoWindowContainer::kOrdinary &&
        cell->account() == account && cell->GetSoundbandLevel() != 0) {
      cell->SetSoundbandLevel(0);
    }
  }
}

// Does more than empty the container: while the panel observes it, the removed videos are closed
// and those not marked as closing are parked. SetScreenLayout relies on this to carry them into
// the next layout.
void ConfVideoContainerPanel::RemoveAllCells() {
  root_->RemoveAllChildWidgets(true);
}

void ConfVideoContainerPanel::SetScreenLayout(int code) {
  // Lifts the old layout's limit before the type changes; the new one is set after it.
  root_->set_max_children(-1);
  const LayoutSpec spec = LayoutOf(code);
  // Has to be read before SetLayoutType overwrites it, as the check below compares old and new.
  const int old_type = root_->layout_type();
  layout_code_ = code;
  // A layout whose cells follow the videos shows only the cells that have
  // one; the places of a fixed layout show as placeholders.
  for (int i = 0; i < root_->child_count(); ++i) {
    if (ConfVideoWindowContainer* cell = AsCell(root_->child_at(i)))
      cell->SetShowsPlaceholder(!spec.follows);
  }
  root_->SetLayoutType(spec.type);
  root_->set_max_children(spec.fixed);
  // Codes 2 and 6 are both type 4, so a change between them keeps its cells. Only entering or
  // leaving that type starts afresh.
  if (spec.type != old_type && (old_type == 4 || spec.type == 4)) {
    // Every cell goes, its video waiting; the new layout opens what fits.
    RemoveAllCells();
    // Type 4 has two fixed cells, hence two tries on entering it. On leaving it, a layout that
    // follows the videos tries the whole list, a fixed one only as many as it has empty cells.
    int count = 2;
    if (old_type == 4) {
      count = spec.follows ? static_cast<int>(waiting_.size())
                           : root_->CountFlaggedChildren();
    }
    ShowWaitingVideos(count);
    root_->LayoutIfVisible();
    return;
  }
  // Fixed layouts are not refilled here; OnWidgetEmptyCellsChanged does that when the container
  // reports missing cells.
  if (spec.follows)
    ShowWaitingVideos(static_cast<int>(waiting_.size()));
  root_->LayoutIfVisible();
}

void ConfVideoContainerPanel::MoveVideoWindow(ConfVideoWindowContainer* cell,
                                              int index) {
  if (!cell || index < 0)
    return;
  const LayoutSpec spec{root_->layout_type(), root_->max_children(), true};
  // Places 0 and 1 of type 4 are no targets, and the bound below refuses higher ones, so in that
  // layout nothing moves.
  if (spec.type == 4 && (index == 0 || index == 1))
    return;
  if (index >= CellBound(spec))
    return;
  // Fills up with empty cells until the target index exists: with 3 children and index 5, three
  // are added, making 6.
  while (root_->child_count() <= index)
    CreateVideoWindowContainer(true);
  root_->MoveChildren({{cell, index}});
}

void ConfVideoContainerPanel::MoveVideoWindowToCell(
    ConfVideoWindowContainer* target,
    ConfVideoWindowContainer* cell) {
  // `target` has to be in the container, since its present index is where `cell` goes.
  root_->MoveChildren({{cell, root_->IndexOfChild(target)}});
}

void ConfVideoContainerPanel::OnWidgetEmptyCellsChanged(
    views::Widget* widget,
    int /*previous_empty_cells*/) {
  // The panel observes its cells as well as the container; only the container's report counts.
  if (widget != root_.get())
    return;
  // Read once, before the loop, because adding cells changes what the container would answer. With
  // 5 missing, five empty cells are made and up to five waiting videos tried.
  const int missing = root_->GetEmptyCellCount();
  if (missing <= 0)
    return;
  for (int i = 0; i < missing; ++i)
    CreateVideoWindowContainer(true);
  root_->LayoutIfVisible();
  ShowWaitingVideos(missing);
}

void ConfVideoContainerPanel::OnChildWidgetRemoved(views::Widget* widget,
                                                   views::Widget* child) {
  if (widget != root_.get())
    return;
  ConfVideoWindowContainer* cell = AsCell(child);
  // An empty cell has no video to close or park.
  if (!cell || cell->IsFlagged())
    return;
  ConfControlCenter* center = VideoAreaControlCenter();
  if (cell->kind() == ConfVideoWindowContainer::kOrdinary) {
    const int closed =
        center ? center->CloseVideoInWindow(cell->account(), cell->device(),
                                            frame_index_, 1)
               : 0;
    // Result 2 keeps the video off the waiting list, as does a cell marked by ReleaseVideoWindow.
    // Without a control center the result counts as 0, so the video is parked.
    if (closed != 2 && !cell->closing())
      AddToWaitingList(cell);
    return;
  }
  // A tour slot's video is shown once less.
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  // Done while the cell still has its account and device; a slot without an account has no entry
  // to give back.
  if (data_center && !cell->account().empty())
    data_center->round_tour_queue().Release(cell->account(), cell->device());
  // Parked before the video is closed, since closing empties the strings the record is copied
  // from.
  if (!cell->closing())
    AddToWaitingList(cell);
  if (center)
    center->CloseContainerVideo(cell);
}

// Passes a remote video's new cell size to the video service. Empty cells, cells without a source
// and the own user's video have nothing to request.
void ConfVideoContainerPanel::OnWidgetBoundsChanged(views::Widget* widget) {
  ConfVideoWindowContainer* cell = AsCell(widget);
  if (!cell || cell->IsFlagged() || !cell->video_source())
    return;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  ConfVideoWrapper* wrapper =
      data_center ? data_center->video_wrapper() : nullptr;
  // The data center needs no test of its own: without one the wrapper is null and the condition
  // ends there.
  if (!wrapper || !wrapper->video() ||
      data_center->IsSelfAccount(cell->account())) {
    return;
  }
  wrapper->video()->SetRemoteVideoSize(cell->account(), cell->device(),
                                       cell->video_source(), cell->width(),
                                       cell->height());
}

void ConfVideoContainerPanel::OnApplySpeakResult(int32_t result,
                                                 const std::string& account,
                                                 uint32_t /*old_flags*/,
                                                 uint32_t new_flags,
                                                 bool apply) {
  // Clears the level only after a successful request to stop that leaves bit 1 unset: flags 5
  // (binary 101) clear it, flags 2 or 3 do not.
  if (result == 0 && !apply && (new_flags & (1u << 1)) == 0)
    ClearSoundbandLevel(account);
}

void ConfVideoContainerPanel::OnAuthorizeSpeakResult(int32_t result,
                                                     const std::string& account,
                                                     uint32_t /*old_flags*/,
                                                     uint32_t new_flags,
                                                     bool grant) {
  if (result == 0 && !grant && (new_flags & (1u << 1)) == 0)
    ClearSoundbandLevel(account);
}

void ConfVideoContainerPanel::OnSpeakStateChanged(const std::string& account,
                                                  uint32_t /*old_flags*/,
                                                  uint32_t new_flags,
                                                  bool on) {
  // A state change has no result to check; the same bit decides.
  if (!on && (new_flags & (1u << 1)) == 0)
    ClearSoundbandLevel(account);
}

void ConfVideoContainerPanel::OnRotateVideo(int frame_index,
                                            const std::string& account,
                                            vv::DeviceIdentity device,
                                            vv::VideoRotation rotation) {
  if (frame_index != frame_index_)
    return;
  // Only an ordinary cell of this area is turned. Tour slots do not match, and popup windows are
  // not among its cells.
  if (ConfVideoWindowContainer* cell = FindVideoWindow(account, device.value))
    cell->SetRotation(rotation);
}

void ConfVideoContainerPanel::OnMirrorVideo(int frame_index,
                                            const std::string& account,
                                            vv::DeviceIdentity device,
                                            vv::MirrorState mirror) {
  if (frame_index != frame_index_)
    return;
  if (ConfVideoWindowContainer* cell = FindVideoWindow(account, device.value))
    cell->SetMirror(mirror);
}

}  // namespace conf
