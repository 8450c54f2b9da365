// What a main frame needs of its video area, and the hook through which
// the frames get one. The video area itself (the panel of video cells)
// lives in its own library; whoever links both registers a factory here
// (SetVideoAreaFactory) that makes the panel and hands back this view of
// it. Without a factory a frame has no video area.
//
// The ConfFrameVideoArea object lives exactly as long as its widget (it is the
// widget itself, or an object the widget owns); Qt parentage decides when
// the widget goes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FRAME_VIDEO_AREA_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FRAME_VIDEO_AREA_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"

class QWidget;

namespace views {
class Widget;
}  // namespace views

namespace conf {

// One visible cell of a video area, in the area's order.
struct ConfVideoCell {
  bool free = true;  // shows no video
  std::string account;
  uint32_t device = 0;
  int32_t kind = 0;  // 1 for a cell of the video round tour
  int32_t tour_id = -1;
};

class ConfFrameVideoArea {
 public:
  virtual ~ConfFrameVideoArea() = default;

  virtual QWidget* widget() = 0;
  // Lays the area out for layout code 1 to 20; |flag| is set for the free
  // layout (13) only.
  virtual void SetScreenLayout(int32_t code, bool flag) = 0;
  virtual std::vector<ConfVideoCell> GetVisibleCells() = 0;
  // The frame's popped-out videos into the outgoing record.
  virtual void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>*
          popups) = 0;
  // Moves the cells in use to a syncer's positions; |cell_count| and the
  // positions come from another client.
  virtual void ApplySyncPositions(
      const google::protobuf::RepeatedPtrField<ConfSyncState_OpenVideoDevice>&
          open_videos,
      uint32_t cell_count) = 0;
  // The syncer's popped-out videos, placed by its `screens`.
  virtual void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>&
          popups,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
          screens) = 0;
  // The area moves into the popped-out container window (true) or back.
  virtual void SetPoppedOut(bool /*popped_out*/) {}
  // The tree of the area's cells, which the container window follows; null
  // for an area without one.
  virtual views::Widget* cell_tree() { return nullptr; }
};

using ConfFrameVideoAreaFactory =
    std::function<ConfFrameVideoArea*(int frame_index, QWidget* parent)>;

// Replaces the factory (an empty one removes it).
void SetVideoAreaFactory(ConfFrameVideoAreaFactory factory);
// A new video area for the frame, or null without a factory.
ConfFrameVideoArea* MakeVideoArea(int frame_index, QWidget* parent);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FRAME_VIDEO_AREA_H_
