// conf::ConfVideoArea: what the control center needs of a main frame's
// video area to show accounts' videos in it: cells to fill, cells given
// back, videos to forget, and the cells' order. The video area panel
// implements it and registers itself with the data center under its frame
// index for its lifetime.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_AREA_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_AREA_H_

#include <cstdint>
#include <string>

namespace conf {

class Container;
class ConfVideoWindowContainer;

class ConfVideoArea {
 public:
  virtual int frame_index() const = 0;
  // A cell with a fresh renderer, ready for a video; null when the layout
  // takes no further video.
  virtual ConfVideoWindowContainer* AcquireVideoWindow() = 0;
  // Takes a cell back and deletes it.
  virtual void ReleaseVideoWindow(ConfVideoWindowContainer* cell) = 0;
  // The video is not to be reopened later.
  virtual void RemoveVideoRecord(const std::string& account,
                                 uint32_t device) = 0;
  // The container whose children are the cells.
  virtual Container* root_container() = 0;
  // A new cell appended to the container, empty or not.
  virtual ConfVideoWindowContainer* CreateVideoWindowContainer(bool empty) = 0;
  // The most cells the current layout takes.
  virtual int MaxCellCount() const = 0;

 protected:
  virtual ~ConfVideoArea() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_AREA_H_
