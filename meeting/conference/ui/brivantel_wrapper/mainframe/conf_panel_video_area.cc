#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"

#include <QObject>

#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {

namespace {

// Owned by its panel (a child object), so it lives exactly as long.
class PanelVideoArea : public QObject, public ConfFrameVideoArea {
 public:
  explicit PanelVideoArea(ConfVideoContainerPanel* panel)
      : QObject(panel), panel_(panel) {}

  QWidget* widget() override { return panel_; }

  void SetScreenLayout(int32_t code, bool /*flag*/) override {
    panel_->SetScreenLayout(code);
  }

  std::vector<ConfVideoCell> GetVisibleCells() override {
    std::vector<ConfVideoCell> cells;
    for (ConfVideoWindowContainer* cell : panel_->VisibleCells()) {
      ConfVideoCell entry;
      entry.free = cell->IsFlagged();
      if (!entry.free) {
        entry.account = cell->account();
        entry.device = cell->device();
      }
      entry.kind = cell->kind();
      entry.tour_id = cell->tour_id();
      cells.push_back(entry);
    }
    return cells;
  }

  // Popped-out videos and the host's cell positions come with the windows
  // that pop videos out and follow the host's cells; until then a frame
  // reports none and keeps its own arrangement of cells.
  void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>*)
      override {}
  void ApplySyncPositions(
      const google::protobuf::RepeatedPtrField<ConfSyncState_OpenVideoDevice>&,
      uint32_t) override {}
  void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>&,
      ConfSyncPopupList*) override {}

 private:
  ConfVideoContainerPanel* const panel_;
};

}  // namespace

void InstallPanelVideoArea(bool install) {
  if (!install) {
    SetVideoAreaFactory(ConfFrameVideoAreaFactory());
    return;
  }
  SetVideoAreaFactory(
      [](int frame_index, QWidget* parent) -> ConfFrameVideoArea* {
        auto* panel = new ConfVideoContainerPanel(frame_index, parent);
        return new PanelVideoArea(panel);
      });
}

}  // namespace conf
