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

  void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>*
          popups) override {
    panel_->FillSyncPopupVideos(popups);
  }
  void ApplySyncPositions(const google::protobuf::RepeatedPtrField<
                              ConfSyncState_OpenVideoDevice>& open_videos,
                          uint32_t cell_count) override {
    panel_->ApplySyncPositions(open_videos, cell_count);
  }
  void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>&
          popups,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
          screens) override {
    panel_->ApplySyncPopupVideos(popups, screens);
  }
  void SetPoppedOut(bool popped_out) override {
    panel_->SetPoppedOut(popped_out);
  }
  views::Widget* cell_tree() override { return panel_->root(); }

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
