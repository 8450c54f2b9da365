// What the main-window tests share: a data center initialised over a
// program folder of the test's own (engine, wrappers, control center), the
// main-frame factory installed, video areas that are plain widgets
// recording what the frames ask of them, and dockable windows that stand
// for the side and data-module windows.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_MAINFRAME_TEST_ENV_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_MAINFRAME_TEST_ENV_H_

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"

namespace conf {

class ConfControlCenter;
class ConfDataCenter;

// A video area without videos: it keeps the layouts it was given and
// shows the cells a test sets.
class TestVideoArea : public QWidget, public ConfFrameVideoArea {
 public:
  TestVideoArea(int frame_index, QWidget* parent);
  ~TestVideoArea() override;

  QWidget* widget() override { return this; }
  void SetScreenLayout(int32_t code, bool flag) override;
  std::vector<ConfVideoCell> GetVisibleCells() override { return cells; }
  void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>*)
      override {}
  void ApplySyncPositions(const google::protobuf::RepeatedPtrField<
                              ConfSyncState_OpenVideoDevice>& open_videos,
                          uint32_t cell_count) override;
  void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>&,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&)
      override {}

  const int frame_index;
  struct Layout {
    int32_t code;
    bool flag;
    int sync_deferral;  // the data center's count during the call
  };
  std::vector<Layout> layouts;
  std::vector<ConfVideoCell> cells;
  int applied_positions = 0;
};

// The video area last made for each frame index (null once deleted).
TestVideoArea* LastVideoArea(int frame_index);

// A side or data-module window.
class TestDockableWindow : public QWidget, public ConfDockableWindow {
 public:
  TestDockableWindow();
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }
  void SetPopup(bool popup) override;
  int unread_count() const override { return unread; }
  void ClearUnreadCount() override { unread = 0; }

  int unread = 0;

 private:
  int frame_index_ = -1;
};

class MainframeTestEnv {
 public:
  // Makes the UI thread and the data center, initialises it (for the
  // start-up room |room_id|) and installs the frame factory and the test
  // video areas.
  explicit MainframeTestEnv(uint32_t room_id = 0);
  // Closes every frame, takes the factories away and destroys the data
  // center, unless the test ended the conference (which destroyed it).
  ~MainframeTestEnv();

  // Valid until the conference ends.
  ConfDataCenter* center() const { return center_; }
  ConfControlCenter* control() const;

 private:
  base::ScopedTempDir dir_;
  ConfDataCenter* center_ = nullptr;
};

// Runs the Qt loop until the deferred deletions of closed windows are done.
void FlushDeferredDeletes();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_MAINFRAME_TEST_ENV_H_
