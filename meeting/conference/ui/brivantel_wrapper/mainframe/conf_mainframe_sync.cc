// A main frame's part of the synchronised layout: what it writes into the
// syncer's record and how it follows a received one; the primary frame
// does both when the conference session's layout synchronisation says.
#include <QGuiApplication>
#include <QScreen>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"

namespace conf {
void ConfMainframe::FillSyncState(ConfSyncState::MainframeLayout* record) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  record->set_frame_index(static_cast<uint32_t>(frame_index_));
  ConfSyncState_Position* position = record->mutable_position();
  const int screen_number = QGuiApplication::screens().indexOf(screen());
  position->set_screen_index(
      static_cast<uint32_t>(screen_number < 0 ? 0 : screen_number));
  position->set_full_screen(fullscreen_.IsFullscreen());
  const ConfScreenTables& tables = center->screen_tables();
  record->set_layout(
      static_cast<uint32_t>(tables.GetFrameMainLayout(frame_index_)));
  record->set_data_module(
      static_cast<uint32_t>(tables.GetFrameDataModule(frame_index_)));
  record->set_function_panel_module(
      static_cast<uint32_t>(function_panel_module_));
  record->set_fold_left_panel(left_folded_);
  record->set_fold_right_panel(right_folded_);
  const ConfSettingData* settings = center->settings();
  if (settings)
    record->set_video_fill_mode(
        static_cast<uint32_t>(settings->video.fill_mode));
  if (ConfFrameVideoArea* area = workspace_->video_area()) {
    const std::vector<ConfVideoCell> cells = area->GetVisibleCells();
    for (size_t i = 0; i < cells.size(); ++i) {
      const ConfVideoCell& cell = cells[i];
      if (cell.free)
        continue;
      ConfSyncState_OpenVideoDevice* entry = record->add_open_videos();
      entry->set_cell_index(static_cast<uint32_t>(i));
      entry->set_account(cell.account);
      entry->set_device_id(cell.device);
      entry->set_cell_kind(static_cast<uint32_t>(cell.kind));
      entry->set_tour_index(cell.tour_id);
    }
    record->set_cell_count(static_cast<uint32_t>(cells.size()));
    area->FillSyncPopupVideos(record->mutable_popup_videos());
  }
  if (settings)
    record->set_pinning_bar_when_fullscreen(
        settings->general.pinning_bar_when_fullscreen);
}

bool ConfMainframe::ApplySyncState(
    const ConfSyncState::MainframeLayout& record,
    const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
        syncer_screens) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const ConfSyncState_Position& position = record.position();
  if (record.frame_index() != 0 &&
      position.screen_index() >= static_cast<uint32_t>(screens.size())) {
    return false;
  }
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return true;
  const ConfScreenTables& tables = center->screen_tables();
  if (static_cast<int32_t>(record.data_module()) !=
      tables.GetFrameDataModule(frame_index_)) {
    cc->SetCurrentModule(frame_index_, static_cast<PvConferenceDataModule>(
                                           record.data_module()));
  }
  // A layout code outside those the frames know is another client's
  // mistake; the frame keeps its own.
  if (record.layout() >= PV_CONFERENCE_LAYOUT_FIRST &&
      record.layout() <= PV_CONFERENCE_LAYOUT_LAST) {
    const PvConferenceLayout layout = ConfControlCenter::OfferedLayout(
        frame_index_, static_cast<PvConferenceLayout>(record.layout()));
    if (layout != tables.GetFrameMainLayout(frame_index_))
      cc->ChangeLayout(frame_index_, layout);
  }
  if (record.fold_left_panel() != left_folded_)
    cc->FoldLeftPanel(frame_index_, record.fold_left_panel());
  if (record.fold_right_panel() != right_folded_)
    cc->FoldRightPanel(frame_index_, record.fold_right_panel());
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  ConfFrameVideoArea* area = workspace_->video_area();
  if (options && !options->Get().ignore_layout_sync() && area) {
    area->ApplySyncPositions(record.open_videos(), record.cell_count());
    area->ApplySyncPopupVideos(record.popup_videos(), syncer_screens);
  }
  if (position.full_screen() && !fullscreen_.IsFullscreen()) {
    if (isMinimized())
      cc->Restore(frame_index_);
    cc->FullScreen(frame_index_, true);
  } else if (!position.full_screen() && fullscreen_.IsFullscreen()) {
    cc->FullScreen(frame_index_, false);
  }
  return true;
}

void ConfMainframe::OnSyncStateChanged(const QConfSyncState& previous,
                                       const QConfSyncState& current) {
  if (!session_ || !session_->layout_sync()->WantsLayout(previous, current))
    return;
  if (ConfControlCenter* cc =
          ConfDataCenter::GetInstance(true)->control_center())
    cc->SendSyncState();
}

void ConfMainframe::FollowLayoutSync() {
  if (!session_)
    return;
  // Only the room's syncer arranges the others' frames: the session takes
  // no layout from anybody else.
  connect(session_->layout_sync(), &LayoutSyncSession::layoutReceived, this,
          [](const QConfSyncData& data) {
            if (ConfControlCenter* cc =
                    ConfDataCenter::GetInstance(true)->control_center())
              cc->ApplySyncState(data.Get());
          });
}

}  // namespace conf
