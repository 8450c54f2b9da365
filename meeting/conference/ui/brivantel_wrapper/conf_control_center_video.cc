// The control center's operations on accounts' videos in the frames' video
// areas: opening a device in a cell, moving, swapping and closing videos,
// with the accounts' records (which cell shows which device in which frame,
// and how many views each remote device has) kept in step.
#include <algorithm>
#include <vector>

#include "core/vv/video/video_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_cell_views.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"

namespace conf {
namespace {

Video* VideoModule() {
  ConfVideoWrapper* wrapper = DataCenter()->video_wrapper();
  return wrapper ? wrapper->video() : nullptr;
}

// Gives null both for a missing entry and for one whose view is null, so callers test one pointer.
// The cast is unchecked: an entry's view may hold nothing but a ConfVideoWindowContainer.
ConfVideoWindowContainer* CellOf(const ConfAccountInfo::WindowEntry* entry) {
  return entry ? static_cast<ConfVideoWindowContainer*>(entry->view) : nullptr;
}

// Device kinds that are cameras of some sort: local, virtual desktop, web
// camera, network stream, virtual file camera.
bool IsCameraKind(uint32_t device) {
  // The kind sits in bits 16 to 19 and the bits above it are masked off: 0x00120005 shifted gives
  // 0x12, masked 2, a web camera.
  const uint32_t kind = (device >> 16) & 0xFu;
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 9;
}

// Holds the layout records of single changes back while several videos
// change at once; at its end one record goes out when any was asked for.
class SyncBatch {
 public:
  // The counter's value is kept and then raised, and each send asked for meanwhile raises it by
  // one more. From 0 the batch sets 1; two held-back sends leave 3, which is above 0 + 1, so one
  // record goes out at the end.
  explicit SyncBatch(ConfControlCenter* control_center)
      : control_center_(control_center),
        deferral_(DataCenter()->sync_deferral()),
        outer_(deferral_) {
    deferral_ = std::max(deferral_, 0) + 1;
  }
  SyncBatch(const SyncBatch&) = delete;
  SyncBatch& operator=(const SyncBatch&) = delete;
  ~SyncBatch() {
    const bool held_back = deferral_ > outer_ + 1;
    // The old value comes back before the send, which would otherwise hold itself back. Nested
    // batches rely on the same step: with the outer batch at 1, the inner one sets 2 and a send
    // makes 3; back at 1, the inner batch's own send is held back and leaves 2, which tells the
    // outer batch to send.
    deferral_ = outer_;
    if (held_back)
      control_center_->SendSyncState();
  }

 private:
  ConfControlCenter* const control_center_;
  // A reference to the data center's counter, so nested batches share it. It has to be declared
  // before outer_, which is initialised from it.
  int& deferral_;
  const int outer_;
};

}  // namespace

// Own videos get a local source and are not counted. A remote one gets a source asked for at the
// cell's present size and is counted with OpenVideo, so each start of a remote video needs one
// CountViewOff when it ends.
void StartVideoInCell(const std::string& account,
                      uint32_t device,
                      ConfVideoWindowContainer* cell) {
  cell->set_account(account);
  cell->set_device(device);
  Video* video = VideoModule();
  ConfDataCenter* data_center = DataCenter();
  if (data_center->IsSelfAccount(account)) {
    cell->SetVideoSource(video ? video->GetLocalVideoSource(device) : nullptr);
    return;
  }
  cell->SetVideoSource(video
                           ? video->GetRemoteVideoSource(
                                 account, device, cell->width(), cell->height())
                           : nullptr);
  data_center->GetAccountInfo(account)->OpenVideo(device);
}

// The counterpart of OpenVideo in StartVideoInCell: the own account is left out on both sides.
// FindAccountInfo is used so that closing makes no new record for an account that has none.
void CountViewOff(const std::string& account, uint32_t device) {
  ConfDataCenter* data_center = DataCenter();
  if (data_center->IsSelfAccount(account))
    return;
  if (ConfAccountInfo* info = data_center->FindAccountInfo(account))
    info->CloseVideo(device);
}

// The flag marks a cell whose video has been taken down: a second call skips the detaching and
// only resets what the cell says about itself. AttachVideoRender clears the flag again.
void ClearCellVideo(ConfVideoWindowContainer* cell) {
  if (!cell->IsFlagged()) {
    cell->AttachRenderer(nullptr);
    cell->SetVideoSource(nullptr);
    cell->SetFlag(true);
  }
  cell->set_account(std::string());
  cell->set_device(0xFFFFFFFFu);
  if (cell->GetSoundbandLevel() != 0)
    cell->SetSoundbandLevel(0);
}

// Answers 0 when opened, 1 when the attendee, device, record or video area is missing, 3 when the
// frame already shows the device and 4 when the area has no cell to give. The view is written to
// the entry only once a cell has been had, so after a failure the entry still reads as not shown.
int ConfControlCenter::OpenAccountVideo(const std::string& account,
                                        uint32_t device,
                                        int frame_index,
                                        int origin) {
  ConfDataCenter* data_center = DataCenter();
  std::optional<QConfAttendee> attendee = data_center->FindAttendee(account);
  if (!attendee || !attendee->HasVideoDevice(device))
    return 1;
  ConfAccountInfo* info = data_center->GetAccountInfo(account);
  if (!info)
    return 1;
  ConfAccountInfo::WindowEntry* entry =
      info->FindDeviceWindow(device, frame_index, true);
  if (!entry)
    return 1;
  if (entry->view)
    return 3;
  ConfVideoArea* area = data_center->FindVideoArea(frame_index);
  if (!area)
    return 1;
  ConfVideoWindowContainer* cell = area->AcquireVideoWindow();
  if (!cell)
    return 4;
  cell->set_origin(origin);
  StartVideoInCell(account, device, cell);
  // CloseAccountVideo reads the origin from the entry, not from the cell, so both must be set
  // alike.
  entry->kind = origin;
  entry->view = cell;
  // The records are complete before the signal, so a directly connected slot already finds the
  // cell in the entry.
  emit sig_OpenVideoDevice(account, vv::DeviceIdentity{device}, frame_index);
  SendSyncState();
  return 0;
}

void ConfControlCenter::AttachVideoRender(const std::string& account,
                                          uint32_t device,
                                          ConfVideoWindowContainer* cell) {
  if (!cell)
    return;
  // Without this CloseContainerVideo would take a flagged cell for an empty one: it would not
  // count the view off, and ClearCellVideo would leave the renderer and source attached.
  cell->SetFlag(false);
  if (!cell->renderer())
    cell->AttachRenderer(CreateCellRenderer(cell));
  StartVideoInCell(account, device, cell);
  SendSyncState();
}

// The results of the single openings are dropped: a device already shown (3) or an area without a
// cell to give (4) does not stop the loop, and the answer is 0 once the attendee and its record
// are found.
int ConfControlCenter::OpenAccountAllVideo(const std::string& account,
                                           int frame_index) {
  ConfDataCenter* data_center = DataCenter();
  std::optional<QConfAttendee> attendee = data_center->FindAttendee(account);
  if (!attendee || !data_center->GetAccountInfo(account))
    return 1;
  SyncBatch batch(this);
  for (const QVideoDeviceState& state : attendee->ListVideoDevices()) {
    const uint32_t device = state->device_id();
    if (device == 0xFFFFFFFFu || !IsCameraKind(device))
      continue;
    OpenAccountVideo(account, device, frame_index,
                     ConfVideoWindowContainer::kOriginAutomatic);
  }
  return 0;
}

// The cell's account and device name the view to count off, so the counting comes before
// ClearCellVideo resets both. The accounts' window entries are not touched here.
void ConfControlCenter::CloseContainerVideo(ConfVideoWindowContainer* cell) {
  if (!cell)
    return;
  if (!cell->IsFlagged())
    CountViewOff(cell->account(), cell->device());
  ClearCellVideo(cell);
}

void ConfControlCenter::ShowDeviceNameInCell(const std::string& account,
                                             uint32_t device,
                                             ConfVideoWindowContainer* cell) {
  Video* video = VideoModule();
  if (!cell || !video)
    return;
  std::string name;
  if (DataCenter()->IsSelfAccount(account))
    video->GetLocalVideoShowName(&name, device);
  else
    video->GetRemoteVideoShowName(&name, account, device);
  cell->SetSubtitleText(name);
}

int ConfControlCenter::CloseVideoInWindow(const std::string& account_ref,
                                          uint32_t device,
                                          int frame_index,
                                          int mode) {
  // A copy: the account may be the cell's own, which closing deletes.
  const std::string account = account_ref;
  ConfDataCenter* data_center = DataCenter();
  ConfAccountInfo* info = data_center->FindAccountInfo(account);
  ConfVideoArea* area = data_center->FindVideoArea(frame_index);
  if (!info || !area)
    return 1;
  // Comes before the check for a cell, so a video that is not on screen also loses its record in
  // the area.
  area->RemoveVideoRecord(account, device);
  ConfAccountInfo::WindowEntry* entry =
      info->FindDeviceWindow(device, frame_index, false);
  ConfVideoWindowContainer* cell = CellOf(entry);
  if (!cell)
    return 2;
  // The entry lets go of the cell before the release, because releasing may reach the records
  // again and must not find a cell that is going away.
  entry->view = nullptr;
  CountViewOff(account, device);
  // Mode 1 leaves the cell in the area for the caller; any other value gives it back.
  if (mode != 1)
    area->ReleaseVideoWindow(cell);
  emit sig_CloseVideoDevice(account, vv::DeviceIdentity{device}, frame_index);
  SendSyncState();
  return 0;
}

// An answer of 0 does not mean that the cell is gone: a video of user or sync origin stays in
// place and only loses its record in the area.
int ConfControlCenter::CloseAccountVideo(const std::string& account_ref,
                                         uint32_t device,
                                         int frame_index,
                                         int mode) {
  // A copy: the account may be the cell's own, which closing deletes.
  const std::string account = account_ref;
  ConfDataCenter* data_center = DataCenter();
  ConfAccountInfo* info = data_center->FindAccountInfo(account);
  const ConfAccountInfo::WindowEntry* entry =
      info ? info->FindDeviceWindow(device, frame_index, false) : nullptr;
  const bool kept =
      CellOf(entry) && (entry->kind == ConfVideoWindowContainer::kOriginUser ||
                        entry->kind == ConfVideoWindowContainer::kOriginSync);
  if (!kept)
    return CloseVideoInWindow(account, device, frame_index, mode);
  // Opened by hand or by the host: it stays, but is not reopened later.
  ConfVideoArea* area = data_center->FindVideoArea(frame_index);
  if (!area)
    return 1;
  area->RemoveVideoRecord(account, device);
  return 0;
}

// Closes the device in each frame that shows it. Only a missing device record gives 1; a device
// shown nowhere gives 0.
int ConfControlCenter::CloseAccountDeviceVideo(const std::string& account_ref,
                                               uint32_t device) {
  // A copy: the account may be the cell's own, which closing deletes.
  const std::string account = account_ref;
  ConfDataCenter* data_center = DataCenter();
  ConfAccountInfo* info = data_center->FindAccountInfo(account);
  ConfAccountInfo::DeviceEntry* device_entry =
      info ? info->FindDevice(device, false) : nullptr;
  if (!device_entry)
    return 1;
  SyncBatch batch(this);
  // A copy: releasing a cell may reach the records again.
  std::vector<std::pair<int32_t, ConfAccountInfo::WindowEntry*>> windows;
  for (const auto& [frame, window] : device_entry->windows)
    windows.emplace_back(frame, window.get());
  for (const auto& [frame, window] : windows) {
    ConfVideoWindowContainer* cell = CellOf(window);
    ConfVideoArea* area = data_center->FindVideoArea(frame);
    if (!cell || !area)
      continue;
    area->RemoveVideoRecord(account, device);
    window->view = nullptr;
    CountViewOff(account, device);
    area->ReleaseVideoWindow(cell);
    emit sig_CloseVideoDevice(account, vv::DeviceIdentity{device}, frame);
    SendSyncState();
  }
  return 0;
}

int ConfControlCenter::CloseAccountVideos(const std::string& account) {
  ConfAccountInfo* info = DataCenter()->FindAccountInfo(account);
  if (!info)
    return 1;
  std::vector<uint32_t> devices;
  for (const ConfAccountInfo::DeviceEntry* entry : info->GetDevices())
    devices.push_back(entry->device_id);
  SyncBatch batch(this);
  for (uint32_t device : devices)
    CloseAccountDeviceVideo(account, device);
  return 0;
}

// Goes through CloseAccountVideo, so besides `keep` the videos of user or sync origin stay on
// screen. Mode 2 gives the cells of the others back.
int ConfControlCenter::CloseAccountAllVideo(const std::string& account,
                                            uint32_t keep,
                                            int frame_index) {
  ConfAccountInfo* info = DataCenter()->FindAccountInfo(account);
  if (!info)
    return 1;
  std::vector<uint32_t> devices;
  for (const ConfAccountInfo::DeviceEntry* entry : info->GetDevices()) {
    if (entry->device_id != keep)
      devices.push_back(entry->device_id);
  }
  SyncBatch batch(this);
  for (uint32_t device : devices)
    CloseAccountVideo(account, device, frame_index, 2);
  return 0;
}

// The new video takes over the same cell, so its place in the layout does not change. Answers 1
// for missing records, 2 when the old video is not shown and 3 when the new one already is, which
// includes a move onto itself. Nothing here asks for a layout record.
int ConfControlCenter::MoveVideo(const std::string& account,
                                 uint32_t device,
                                 const std::string& new_account,
                                 uint32_t new_device,
                                 int frame_index,
                                 int origin) {
  ConfDataCenter* data_center = DataCenter();
  ConfAccountInfo* info = data_center->FindAccountInfo(account);
  ConfAccountInfo::WindowEntry* old_entry =
      info ? info->FindDeviceWindow(device, frame_index, false) : nullptr;
  if (!old_entry)
    return 1;
  ConfVideoWindowContainer* cell = CellOf(old_entry);
  if (!cell)
    return 2;
  ConfAccountInfo* new_info = data_center->GetAccountInfo(new_account);
  ConfAccountInfo::WindowEntry* new_entry =
      new_info ? new_info->FindDeviceWindow(new_device, frame_index, true)
               : nullptr;
  if (!new_entry)
    return 1;
  if (new_entry->view)
    return 3;
  // The new view opens before the old one closes, so a device that stays
  // on screen never loses its subscription in between.
  StartVideoInCell(new_account, new_device, cell);
  cell->set_origin(origin);
  new_entry->view = cell;
  new_entry->kind = origin;
  emit sig_OpenVideoDevice(new_account, vv::DeviceIdentity{new_device},
                           frame_index);
  CountViewOff(account, device);
  old_entry->view = nullptr;
  emit sig_CloseVideoDevice(account, vv::DeviceIdentity{device}, frame_index);
  return 0;
}

// Each cell keeps its video and the entries are untouched: what changes is the order of the area's
// children, with the other cell moved to the index of the first. Answers 1 for a missing entry or
// area and 2 when either video is not shown.
int ConfControlCenter::SwapVideo(const std::string& account,
                                 uint32_t device,
                                 const std::string& other_account,
                                 uint32_t other_device,
                                 int frame_index) {
  ConfDataCenter* data_center = DataCenter();
  ConfAccountInfo* info = data_center->FindAccountInfo(account);
  ConfAccountInfo* other_info = data_center->FindAccountInfo(other_account);
  ConfAccountInfo::WindowEntry* entry =
      info ? info->FindDeviceWindow(device, frame_index, false) : nullptr;
  ConfAccountInfo::WindowEntry* other_entry =
      other_info
          ? other_info->FindDeviceWindow(other_device, frame_index, false)
          : nullptr;
  if (!entry || !other_entry)
    return 1;
  if (!entry->view || !other_entry->view)
    return 2;
  ConfVideoArea* area = data_center->FindVideoArea(frame_index);
  if (!area)
    return 1;
  Container* root = area->root_container();
  const int index = root->IndexOfChild(CellOf(entry));
  root->MoveChildren({{CellOf(other_entry), index}});
  SendSyncState();
  return 0;
}

// Only tells the signal's listeners; no record changes and no layout record is asked for.
void ConfControlCenter::MirrorVideo(int frame_index,
                                    std::string account,
                                    vv::DeviceIdentity dev_id,
                                    vv::MirrorState mirror) {
  emit sig_MirrorVideo(frame_index, account, dev_id, mirror);
}

}  // namespace conf
