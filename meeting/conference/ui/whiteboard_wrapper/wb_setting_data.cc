/*
 * Sets up the widget fonts and copies the user's values between the launcher's record and the
 * whiteboard's own fields.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"

namespace {

constexpr char kFontFamily[] = "microsoft yahei";
// Indexed by the kWb...Font constants, so the 20 points belong to the home title at index 2.
constexpr int kFontPointSizes[kWbFontCount] = {9, 10, 20, 10};

}  // namespace

WbSettingData::WbSettingData() {
  for (int i = 0; i < kWbFontCount; ++i) {
    fonts[i].setFamily(kFontFamily);
    fonts[i].setPointSize(kFontPointSizes[i]);
    fonts[i].setWeight(QFont::Normal);
  }
}

WbSettingData::~WbSettingData() = default;

// A new setting must be added both here and in ToLauncherSetting. That method starts from a
// default record, so a field it misses would go back to the launcher as its default and replace
// the user's value.
void WbSettingData::CopyFrom(const wb_launcher::WhiteboardSetting& setting) {
  last_open_path = setting.last_open_path;
  show_new_dialog = setting.show_new_dialog;
  show_close_tip = setting.show_close_tip;
  screenshot_mini_window = setting.screenshot_mini_window;
  refuse_sync_scale = setting.refuse_sync_scale;
  page_size = setting.document_size;
  page_number = setting.document_page_number;
  analyse_mode = setting.analyse_mode;
  // The launcher's fields are unsigned and these are signed. A value above 32767 reads as negative
  // here, 40000 as -25536, but the cast back restores it.
  print_resolution_x = static_cast<int16_t>(setting.analyse_page_quality);
  print_resolution_y = static_cast<int16_t>(setting.analyse_page_y_resolution);
}

wb_launcher::WhiteboardSetting WbSettingData::ToLauncherSetting() const {
  wb_launcher::WhiteboardSetting setting;
  setting.last_open_path = last_open_path;
  setting.show_new_dialog = show_new_dialog;
  setting.show_close_tip = show_close_tip;
  setting.screenshot_mini_window = screenshot_mini_window;
  setting.refuse_sync_scale = refuse_sync_scale;
  setting.document_size = page_size;
  setting.document_page_number = page_number;
  setting.analyse_mode = analyse_mode;
  setting.analyse_page_quality = static_cast<uint16_t>(print_resolution_x);
  setting.analyse_page_y_resolution = static_cast<uint16_t>(print_resolution_y);
  return setting;
}
