#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_availability.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"

namespace conf {

void MarkUnavailableHotKeys(const ConfStartupOptions& options, HotKeySet* set) {
  bool unavailable[kHotkeyCount] = {};
  // No screen-share window exists to start from a key.
  unavailable[HOTKEY_SCREEN_SHARE] = true;
  // The record key starts a screen or a mixed recording.
  unavailable[HOTKEY_RECORD] =
      !IsWindowAvailable(ConfWindow::kRecordSetting) ||
      (options.disable_mix_record() && options.disable_screen_record());
  unavailable[HOTKEY_VIDEO_TOUR] = options.disable_video_rounds();
  unavailable[HOTKEY_SWITCH_WHITEBOARD] = options.disable_whiteboard();
  unavailable[HOTKEY_SWITCH_MEDIA_PLAYER] = options.disable_media_player();
  unavailable[HOTKEY_SWITCH_FILE_SHARE] = options.disable_file_share();
  for (int type = 0; type < kHotkeyCount; ++type)
    (*set)[type].unavailable = unavailable[type];
}

}  // namespace conf
