// Arbitrary bytes as a syncer's layout record, applied by the control
// center to an offscreen primary frame whose video area shows three
// videos: no crash, never more than eight frames, one per frame index.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"

namespace {

// A video area of three cells in use that keeps no history, so that the
// inputs leave nothing behind.
class ThreeVideos : public QWidget, public conf::ConfFrameVideoArea {
 public:
  explicit ThreeVideos(QWidget* parent) : QWidget(parent) {}
  QWidget* widget() override { return this; }
  void SetScreenLayout(int32_t, bool) override {}
  std::vector<conf::ConfVideoCell> GetVisibleCells() override {
    return {{false, "a", 0x10001, 0, -1},
            {false, "b", 0x20001, 0, -1},
            {false, "c", 0x30001, 0, -1}};
  }
  void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<conf::ConfSyncState_PopupVideoDevice>*)
      override {}
  void ApplySyncPositions(const google::protobuf::RepeatedPtrField<
                              conf::ConfSyncState_OpenVideoDevice>&,
                          uint32_t) override {}
  void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<
          conf::ConfSyncState_PopupVideoDevice>&,
      const google::protobuf::RepeatedPtrField<conf::ConfSyncState_ScreenSize>&)
      override {}
};

conf::ConfDataCenter* Setup() {
  static conf::MainframeTestEnv* env = [] {
    auto* made = new conf::MainframeTestEnv();
    conf::SetVideoAreaFactory(
        [](int, QWidget* parent) -> conf::ConfFrameVideoArea* {
          return new ThreeVideos(parent);
        });
    made->center()->CreateMainframe(0);
    return made;
  }();
  return env->center();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::ConfDataCenter* center = Setup();
  conf::ConfSyncState_Data record;
  if (!record.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  center->control_center()->ApplySyncState(record);
  const std::vector<int> keys = center->GetMainframeKeys();
  const std::set<int> distinct(keys.begin(), keys.end());
  if (keys.size() > 8 || distinct.size() != keys.size() ||
      (!keys.empty() && (*distinct.begin() < 0 || *distinct.rbegin() > 7))) {
    std::abort();
  }
  // The frames of further screens go again, so that one input's frames
  // are not taken for the next one's memory.
  center->CloseSecondaryMainframes();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
