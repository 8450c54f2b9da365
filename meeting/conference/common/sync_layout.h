// Helpers over the host-synchronised layout that every receiver needs: the
// bounded number of video cells to hold, and a host window position scaled
// onto the receiver's screen.
#ifndef MEETING_CONFERENCE_COMMON_SYNC_LAYOUT_H_
#define MEETING_CONFERENCE_COMMON_SYNC_LAYOUT_H_

#include <cstdint>
#include <optional>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"

namespace conf {

// The most video cells a receiver adds for one main window. The value comes
// from the peer, so it is bounded before anything is allocated for it.
inline constexpr uint32_t kMaxSyncVideoCells = 64;

// Cells the receiver should have for |frame|: the host's `cell_count`, at
// least the number of listed cells in use, never above kMaxSyncVideoCells.
uint32_t BoundedCellCount(const ConfSyncState_MainframeLayout& frame);

struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct PlacedRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Scales |position| from the host's screen (entry `screen_index` of
// data.screens) onto |receiver_screen|; a host dimension that is not positive
// (or a missing screens entry) leaves that axis unscaled.
PlacedRect ScaleSyncPosition(const ConfSyncState_Data& data,
                             const ConfSyncState_Position& position,
                             const ScreenRect& receiver_screen);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_SYNC_LAYOUT_H_
