// How an account's video gets into a cell and out of it again, shared by
// the control center's operations that fill cells and the windows that
// switch a cell from one video to another: the own camera's preview, or a
// view of another participant's video, which the account's record counts.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_CELL_VIEWS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_CELL_VIEWS_H_

#include <cstdint>
#include <string>

namespace conf {

class ConfVideoWindowContainer;

// The account's device in the cell: the own camera's preview, or a view of
// another participant's video at the cell's size, counted as one view.
void StartVideoInCell(const std::string& account,
                      uint32_t device,
                      ConfVideoWindowContainer* cell);
// One view of another participant's device less; nothing for the own
// account.
void CountViewOff(const std::string& account, uint32_t device);
// The cell shows nothing any more: renderer and source go, it is empty,
// names no video and its band is down. Views are not counted here.
void ClearCellVideo(ConfVideoWindowContainer* cell);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_CELL_VIEWS_H_
