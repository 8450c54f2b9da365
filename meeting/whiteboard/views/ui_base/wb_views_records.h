// The records the view controller builds for the bars: what a tab shows,
// what a tab action and a tab's close button pass, the settings of new
// documents, and the zoom record the tool bar reads.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_RECORDS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_RECORDS_H_

#include <cstdint>
#include <string>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

// Mode 0 an explicit zoom in per mille, 1 fit the page, 2 fit the width.
using WbZoomState = WBZoom;

// Tab kinds.
inline constexpr int32_t kTabHome = 0;
inline constexpr int32_t kTabDocument = 1;
inline constexpr int32_t kTabTask = 2;

struct WbTabInfo {
  // The document's name.
  std::string name;
  // The source file's extension with its dot, ASCII letters lowered; empty
  // when it has none.
  std::string fileType;
  // The document's or the task's; number -1 when empty.
  WBID id;

  friend bool operator==(const WbTabInfo& a, const WbTabInfo& b) {
    return a.name == b.name && a.fileType == b.fileType && a.id == b.id;
  }
  friend bool operator!=(const WbTabInfo& a, const WbTabInfo& b) {
    return !(a == b);
  }
};

struct WbTabEntry {
  int32_t kind = kTabHome;
  WbTabInfo info;
};

struct WbTabClose {
  int32_t kind = kTabHome;
  WbTabInfo closed;
  // The tab to show next; its id may match nothing.
  WbTabInfo next;
};

struct WbNewDocSettings {
  friend bool operator==(const WbNewDocSettings&,
                         const WbNewDocSettings&) = default;

  // Passed to the engine when a file is opened.
  uint8_t importOption = 0;
  // How many pages a blank document gets.
  int32_t pageCountHint = 10;
  // A3 at 96 dpi.
  int32_t pageWidth = 1122;
  int32_t pageHeight = 1587;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_RECORDS_H_
