#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"

#include <type_traits>
#include <variant>

#include "base/logging.h"
#include "crypto/user_data_protection.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_fields.h"

namespace conf {

namespace {

// Point size (0: the toolkit's default size) and weight of each font.
struct FontDefault {
  int point_size;
  int weight;
};
const FontDefault kFontDefaults[kSettingFontCount] = {
    {9, 50},  {10, 50}, {20, 50}, {10, 50}, {9, 50},  {9, 50},
    {0, 50},  {10, 75}, {10, 75}, {10, 50}, {10, 50}, {14, 50},
    {11, 75}, {9, 75},  {10, 75}, {36, 50}, {16, 75}, {16, 75},
};
const char kFontFamily[] = "microsoft yahei";
// The font of the text drawn into videos.
constexpr int kVideoTextFont = 6;
// Above this weight a font counts as bold.
constexpr int kBoldWeight = 57;

void ApplyDefault(const SettingField& field) {
  std::visit(
      [&field](auto member) {
        using Member = decltype(member);
        if constexpr (std::is_same_v<Member, std::string*>) {
          if (const auto* text = std::get_if<const char*>(&field.built_in))
            *member = *text;
        } else if constexpr (std::is_same_v<Member, double*>) {
          *member = std::get<double>(field.built_in);
        } else if constexpr (std::is_same_v<Member, RgbMember>) {
          *member.rgb = static_cast<Rgb>(std::get<int64_t>(field.built_in));
        } else if constexpr (std::is_same_v<Member, FrameValues*>) {
          member->fill(static_cast<int32_t>(std::get<int64_t>(field.built_in)));
        } else {
          *member = static_cast<std::remove_pointer_t<Member>>(
              std::get<int64_t>(field.built_in));
        }
      },
      field.member);
}

}  // namespace

ConfSettingData::ConfSettingData(const std::string& config_version,
                                 ConfSettingDataDelegate* delegate)
    : config_version_(config_version),
      delegate_(delegate),
      password_protection_(std::make_unique<crypto::UserDataProtection>(
          crypto::UserDataProtection::DefaultKeyFile("brivantel"))) {
  DCHECK(delegate_);
  SetDefaults();
}

ConfSettingData::~ConfSettingData() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void ConfSettingData::SetDefaults() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SetDefaultFonts();
  ResetLayouts();
  ResetDataModules();
  ResetFunctionPanelModules();
  ResetCodecModes();
  for (const SettingField& field : ScalarSettingFields(this))
    ApplyDefault(field);
  subtitle = Subtitle{2, 0xFF00FF00u, 0xFFC0C0C0u, 0, 0};
  hot_keys.set_open(true);
  SetDefaultHotKeys();
}

void ConfSettingData::SetDefaultFonts() {
  for (int i = 0; i < kSettingFontCount; ++i) {
    QFont font;
    font.setFamily(kFontFamily);
    if (kFontDefaults[i].point_size > 0)
      font.setPointSize(kFontDefaults[i].point_size);
    font.setWeight(kFontDefaults[i].weight);
    fonts[i] = font;
  }
}

VideoTextConfig ConfSettingData::GetVideoTextConfig() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VideoTextConfig config;
  config.text_red = video.text.color >> 16 & 0xFF;
  config.text_green = video.text.color >> 8 & 0xFF;
  config.text_blue = video.text.color & 0xFF;
  config.frame_red = video.text.frame_color >> 16 & 0xFF;
  config.frame_green = video.text.frame_color >> 8 & 0xFF;
  config.frame_blue = video.text.frame_color & 0xFF;
  config.reserved = -1;
  const QFont& font = fonts[kVideoTextFont];
  config.bold = font.weight() > kBoldWeight;
  config.underline = font.underline();
  config.italic = font.italic();
  config.font_family = font.family().toStdString();
  return config;
}

int32_t ConfSettingData::GetRecordContentMask() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t mask = 0;
  if (record.module.audio)
    mask |= 1;
  if (record.module.video)
    mask |= 2;
  if (record.module.whiteboard)
    mask |= 4;
  if (record.module.screenshare)
    mask |= 8;
  // The record module keeps chat and layout together as business data.
  if (record.module.text_msg || record.module.layout)
    mask |= 16;
  return mask;
}

WhiteboardSettings ConfSettingData::GetWhiteboardSettings() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return {whiteboard.general.last_open_path,
          whiteboard.general.show_new_dialog,
          whiteboard.general.show_close_tip,
          whiteboard.general.screenshot_mini_window,
          whiteboard.general.refuse_sync_scale,
          whiteboard.document.size,
          whiteboard.document.page_number,
          whiteboard.analyse.mode,
          whiteboard.analyse.page_quality,
          whiteboard.analyse.page_y_resolution};
}

void ConfSettingData::SetWhiteboardSettings(
    const WhiteboardSettings& settings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  whiteboard.general.last_open_path = settings.last_open_path;
  whiteboard.general.show_new_dialog = settings.show_new_dialog;
  whiteboard.general.show_close_tip = settings.show_close_tip;
  whiteboard.general.screenshot_mini_window = settings.screenshot_mini_window;
  whiteboard.general.refuse_sync_scale = settings.refuse_sync_scale;
  whiteboard.document.size = settings.document_size;
  whiteboard.document.page_number = settings.document_page_number;
  whiteboard.analyse.mode = settings.analyse_mode;
  whiteboard.analyse.page_quality = settings.analyse_page_quality;
  whiteboard.analyse.page_y_resolution = settings.analyse_page_y_resolution;
}

void ConfSettingData::ResetLayouts() {
  layout_list = {1, 2, 20, 14, 15, 16, 17, 18, 19, 7,
                 8, 3, 4,  5,  6,  9,  10, 11, 12, 13};
  general.frame_layout.use_last = false;
  general.frame_layout.value.fill(1);
  general.video_layout.use_last = true;
  general.video_layout.value.fill(20);
}

void ConfSettingData::ResetDataModules() {
  data_module_list = {1, 2, 3};
  general.data_module.use_last = false;
  general.data_module.value.fill(1);
}

void ConfSettingData::ResetFunctionPanelModules() {
  function_panel_module_list = {0, 1, 2};
  general.function_panel_module.use_last = false;
  general.function_panel_module.value = 0;
}

void ConfSettingData::ResetCodecModes() {
  codec_mode_list = {0, 1, 2, 3};
  audio.advanced.codec_mode = 0;
}

}  // namespace conf
