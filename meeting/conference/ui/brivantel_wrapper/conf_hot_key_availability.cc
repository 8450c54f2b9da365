#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_availability.h"

namespace conf {

void MarkUnavailableHotKeys(const ConfStartupOptions& options, HotKeySet* set) {
  bool unavailable[kHotkeyCount] = {};
  // No screen-share or recording window exists to start from a key.
  unavailable[HOTKEY_SCREEN_SHARE] = true;
  unavailable[HOTKEY_RECORD] = true;
  unavailable[HOTKEY_VIDEO_TOUR] = options.disable_video_rounds();
  unavailable[HOTKEY_SWITCH_WHITEBOARD] = options.disable_whiteboard();
  unavailable[HOTKEY_SWITCH_MEDIA_PLAYER] = options.disable_media_player();
  unavailable[HOTKEY_SWITCH_FILE_SHARE] = options.disable_file_share();
  for (int type = 0; type < kHotkeyCount; ++type)
    (*set)[type].unavailable = unavailable[type];
}

}  // namespace conf
