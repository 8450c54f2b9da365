// Which data modules (whiteboard, media player, file share) the frame's
// bars and the layout dialog offer: a module is offered while the room's
// start-up options do not switch it off and this program has its window.
// Without start-up options nothing is offered. A module without a window
// is treated as switched off, so its buttons and the layouts that show it
// are not made. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_DATA_MODULE_OFFERS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_DATA_MODULE_OFFERS_H_

#include <optional>

#include "meeting/conference/common/conf_records.h"

namespace conf {

struct DataModuleOffers {
  bool whiteboard = false;
  bool media_player = false;
  bool file_share = false;

  bool any() const { return whiteboard || media_player || file_share; }
};

// Null options: nothing offered.
DataModuleOffers GetDataModuleOffers(
    const std::optional<QConfStartupOptions>& options);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_DATA_MODULE_OFFERS_H_
