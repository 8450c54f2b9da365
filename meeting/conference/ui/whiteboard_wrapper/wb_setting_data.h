// The whiteboard's settings as its windows read and change them: the
// fonts of the library's own widgets and the user's values that the host
// hands over at start and stores on every change. The library keeps no
// settings file of its own.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_SETTING_DATA_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_SETTING_DATA_H_

#include <QFont>
#include <QString>

#include <cstdint>

#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

// Indexes into WbSettingData::fonts.
inline constexpr int kWbTabBarFont = 0;
inline constexpr int kWbToastFont = 1;
inline constexpr int kWbHomeTitleFont = 2;
inline constexpr int kWbHomeButtonFont = 3;
inline constexpr int kWbFontCount = 4;

// Page sizes of a new document.
inline constexpr int kWbPageSizeA3 = 0;
inline constexpr int kWbPageSizeA4 = 1;

class WbSettingData {
 public:
  WbSettingData();
  virtual ~WbSettingData();

  // Every value but the fonts from the host's record, and back.
  void CopyFrom(const wb_launcher::WhiteboardSetting& setting);
  wb_launcher::WhiteboardSetting ToLauncherSetting() const;

  QFont fonts[kWbFontCount];
  QString last_open_path;
  bool show_new_dialog = true;
  bool show_close_tip = true;
  bool screenshot_mini_window = true;
  bool refuse_sync_scale = false;
  int page_size = kWbPageSizeA3;
  int page_number = 10;
  int analyse_mode = 0;
  int16_t print_resolution_x = 100;
  int16_t print_resolution_y = 100;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_SETTING_DATA_H_
