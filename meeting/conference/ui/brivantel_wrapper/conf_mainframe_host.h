// What the data center and the control center reach of a main frame, and
// the factory that makes frames. The frames themselves live in the
// mainframe library, which depends on this one; it implements these
// interfaces and hands its factory to the data center
// (ConfDataCenter::SetMainframeFactory), so that this library needs no
// knowledge of the frame classes.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MAINFRAME_HOST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MAINFRAME_HOST_H_

#include <cstdint>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"

class QWidget;

namespace conf {

class ConfMainframeHost {
 public:
  // 0 the primary frame, 1 to 7 frames on further screens.
  virtual int frame_index() const = 0;
  // The frame's top-level window; closing it (WA_DeleteOnClose) destroys
  // the frame.
  virtual QWidget* window() = 0;
  // The frame's video area widget, or null when it has none.
  virtual QWidget* video_area() = 0;
  virtual bool IsFullScreen() const = 0;
  // Turns a new frame into a video-only frame of another screen: hides its
  // tool bar and the workspace's module and function panels, and lays out
  // its video area with the frame's current layout.
  virtual void KeepVideoAreaOnly() = 0;
  // Writes the frame's state into one outgoing record.
  virtual void FillSyncState(ConfSyncState::MainframeLayout* record) = 0;
  // Applies one received record; false when its screen does not exist
  // here. `screens` are the syncer's screens, by which its windows are
  // placed on the local ones.
  virtual bool ApplySyncState(
      const ConfSyncState::MainframeLayout& record,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
          screens) = 0;

 protected:
  virtual ~ConfMainframeHost() = default;
};

class ConfMainframeFactory {
 public:
  // A new top-level frame for |frame_index|, built and not shown; Qt owns
  // it (it deletes itself when closed).
  virtual ConfMainframeHost* MakeMainframe(int frame_index) = 0;

 protected:
  virtual ~ConfMainframeFactory() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MAINFRAME_HOST_H_
