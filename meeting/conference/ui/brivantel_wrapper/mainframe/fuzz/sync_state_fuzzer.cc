// Arbitrary bytes as a syncer's layout record, applied by the control
// center to an offscreen primary frame in a loopback room, whose video
// area is the panel of video cells showing the own camera: no crash, never
// more than eight frames, one per frame index, never more cells than a
// layout takes and never more than sixteen popped-out windows a frame.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"

namespace {

constexpr size_t kMaxCells = 25;

conf::ConfDataCenter* Setup() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    if (!made->Start(&error))
      std::abort();
    conf::InstallMainframeFactory(true);
    conf::InstallPanelVideoArea(true);
    made->center()->CreateMainframe(0);
    return made;
  }();
  return room->center();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfDataCenter* center = Setup();
  conf::ConfSyncState_Data record;
  if (!record.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  conf::ConfControlCenter* control = center->control_center();
  control->ApplySyncState(record);
  const std::vector<int> keys = center->GetMainframeKeys();
  const std::set<int> distinct(keys.begin(), keys.end());
  if (keys.size() > 8 || distinct.size() != keys.size() ||
      (!keys.empty() && (*distinct.begin() < 0 || *distinct.rbegin() > 7))) {
    std::abort();
  }
  for (int key : keys) {
    conf::ConfMainframeHost* frame = center->FindMainframe(key);
    auto* area = frame ? dynamic_cast<conf::ConfVideoContainerPanel*>(
                             frame->video_area())
                       : nullptr;
    if (!area)
      continue;
    if (area->VisibleCells().size() > kMaxCells ||
        area->popup_windows().size() >
            conf::ConfVideoContainerPanel::kMaxSyncPopupWindows) {
      std::abort();
    }
  }
  // The videos, popped-out windows and frames of further screens go again,
  // so that one input's windows are not taken for the next one's memory.
  control->NotifyCloseAllFrameVideo(0);
  center->CloseSecondaryMainframes();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
