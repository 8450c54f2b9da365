// Which hot-key actions the conference offers: the room's start-up options
// switch some functions off (the recording when neither a screen nor a
// mixed recording is allowed), and the screen share has no window in this
// program yet. Their hot keys are marked unavailable in the current set,
// so that opening and closing the hot keys skips them.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_AVAILABILITY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_AVAILABILITY_H_

#include "meeting/conference/common/pb/conf_startup_options.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

namespace conf {

// Sets each entry's unavailable flag anew.
void MarkUnavailableHotKeys(const ConfStartupOptions& options, HotKeySet* set);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_AVAILABILITY_H_
