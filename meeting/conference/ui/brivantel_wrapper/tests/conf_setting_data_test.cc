// The settings model without files: built-in defaults (as the saved file of
// a fresh object shows them, against a file written from the settings'
// tables), the derived values and the reset operations.
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"

#include <gtest/gtest.h>

#include <QFont>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/file_util.h"
#include "base/json_reader.h"
#include "base/values.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_files_fixture.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace conf {
namespace {

using ConfSettingDataTest = SettingsFilesTest;

// The expected user file of an object that only holds its defaults.
std::unique_ptr<base::Value> FreshUserFile() {
  std::string text;
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(getenv("BRV_TEST_DATA")).Append("fresh_user_config.json"),
      &text));
  // Font 6 keeps the toolkit's default size.
  const std::string placeholder = "\"FONT6\"";
  text.replace(text.find(placeholder), placeholder.size(),
               std::to_string(QFont().pointSize()));
  return base::JSONReader::Read(text);
}

TEST_F(ConfSettingDataTest, AFreshObjectHoldsEveryBuiltInDefault) {
  TestSettings fresh;
  Load(&fresh);
  EXPECT_FALSE(base::PathExists(UserFile()));
  ASSERT_TRUE(fresh.settings.Save());
  const std::unique_ptr<base::Value> saved = SavedUserFile();
  const std::unique_ptr<base::Value> expected = FreshUserFile();
  ASSERT_TRUE(saved && expected);
  EXPECT_EQ(*expected, *saved) << Contents(UserFile());

  // What the file does not show.
  const ConfSettingData& s = fresh.settings;
  EXPECT_EQ(0xFFFFFFu, s.video.text.color);
  EXPECT_EQ(0u, s.video.text.frame_color);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 20, 14, 15, 16, 17, 18, 19, 7,
                                  8, 3, 4,  5,  6,  9,  10, 11, 12, 13}),
            s.layout_list);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), s.data_module_list);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), s.function_panel_module_list);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), s.codec_mode_list);
  EXPECT_EQ(2, s.subtitle.font_size_step);
  EXPECT_EQ(0xFF00FF00u, s.subtitle.text_color);
  EXPECT_EQ(0xFFC0C0C0u, s.subtitle.background_color);
  EXPECT_EQ(0, s.subtitle.style);
  EXPECT_EQ(0, s.subtitle.roll_speed);
  EXPECT_EQ(0u, s.startup_restrictions);
  EXPECT_EQ(75, s.fonts[12].weight());
  EXPECT_EQ("microsoft yahei", s.fonts[6].family().toStdString());
}

TEST(ConfSettingDataModelTest, RecordContentMask) {
  struct Case {
    const char* name;
    bool audio, video, whiteboard, screenshare, text_msg, layout;
    int32_t mask;
  } const kCases[] = {
      {"only layout", false, false, false, false, false, true, 16},
      {"only chat", false, false, false, false, true, false, 16},
      {"nothing", false, false, false, false, false, false, 0},
      {"everything", true, true, true, true, true, true, 31},
      {"audio and screen share", true, false, false, true, false, false, 9},
      {"video and whiteboard", false, true, true, false, false, false, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestSettings t;
    auto& module = t.settings.record.module;
    module.audio = c.audio;
    module.video = c.video;
    module.whiteboard = c.whiteboard;
    module.screenshare = c.screenshare;
    module.text_msg = c.text_msg;
    module.layout = c.layout;
    EXPECT_EQ(c.mask, t.settings.GetRecordContentMask());
  }
}

TEST(ConfSettingDataModelTest, VideoTextConfigComesFromFontSixAndTheColours) {
  TestSettings t;
  VideoTextConfig fresh = t.settings.GetVideoTextConfig();
  EXPECT_EQ(255, fresh.text_red);
  EXPECT_EQ(255, fresh.text_blue);
  EXPECT_EQ(0, fresh.frame_green);
  EXPECT_EQ(-1, fresh.reserved);
  EXPECT_FALSE(fresh.bold);
  EXPECT_EQ("microsoft yahei", fresh.font_family);

  struct Case {
    int weight;
    bool bold;
  } const kCases[] = {{63, true}, {57, false}, {58, true}, {50, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.weight);
    t.settings.fonts[6].setWeight(c.weight);
    EXPECT_EQ(c.bold, t.settings.GetVideoTextConfig().bold);
  }
  t.settings.fonts[6].setUnderline(true);
  t.settings.fonts[6].setItalic(true);
  t.settings.fonts[6].setFamily("Noto Sans");
  t.settings.video.text.color = 0x123456;
  t.settings.video.text.frame_color = 0xFFABCDEF;
  const VideoTextConfig config = t.settings.GetVideoTextConfig();
  EXPECT_TRUE(config.underline);
  EXPECT_TRUE(config.italic);
  EXPECT_EQ("Noto Sans", config.font_family);
  EXPECT_EQ(0x12, config.text_red);
  EXPECT_EQ(0x34, config.text_green);
  EXPECT_EQ(0x56, config.text_blue);
  EXPECT_EQ(0xAB, config.frame_red);
  EXPECT_EQ(0xCD, config.frame_green);
  EXPECT_EQ(0xEF, config.frame_blue);
}

TEST(ConfSettingDataModelTest, SetDefaultsKeepsDevicesPathsAndTexts) {
  TestSettings t;
  ConfSettingData& s = t.settings;
  t.data_center.NewVirtualCamera()->path = "/media/clip.mp4";
  t.data_center.NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  s.video.config["cam"].capture_width = 640;
  s.video.ptz.serial_setting["cam"].protocol = 4;
  s.video.disable_video_list.insert("cam");
  s.audio.input_guid = "mic";
  s.audio.loopback_name = "System sound";
  s.live.mix.address = "rtmp://live";
  s.record.split_file.path = "/records";
  s.vote.save_path = "/votes";
  // Never cleared while the process runs.
  s.startup_restrictions = 0x51;
  // Scalars that the reset brings back.
  s.general.auto_apply_speak = false;
  s.general.video_layout.value[3] = 7;
  s.audio.input_volume_2 = 0.25;
  s.external_device.webcamera.scan.ip = "10.0.0.1";
  s.round_tour.window_count = 9;
  s.hot_keys.set_open(false);
  s.hot_keys.mutable_current_set()[0].key = QKeySequence("Ctrl+Q");
  s.layout_list.clear();
  s.fonts[1].setPointSize(30);

  s.SetDefaults();
  EXPECT_EQ(1u, s.virtual_camera.file_list.size());
  EXPECT_EQ(1u, s.external_device.device_list.size());
  EXPECT_EQ(640, s.video.config["cam"].capture_width);
  EXPECT_EQ(4, s.video.ptz.serial_setting["cam"].protocol);
  EXPECT_EQ(1u, s.video.disable_video_list.count("cam"));
  EXPECT_EQ("mic", s.audio.input_guid);
  EXPECT_EQ("System sound", s.audio.loopback_name);
  EXPECT_EQ("rtmp://live", s.live.mix.address);
  EXPECT_EQ("/records", s.record.split_file.path.toStdString());
  EXPECT_EQ("/votes", s.vote.save_path.toStdString());
  EXPECT_EQ(0x51u, s.startup_restrictions);

  EXPECT_TRUE(s.general.auto_apply_speak);
  EXPECT_EQ(20, s.general.video_layout.value[3]);
  EXPECT_EQ(1.0, s.audio.input_volume_2);
  EXPECT_EQ("239.255.255.250", s.external_device.webcamera.scan.ip);
  EXPECT_EQ(1, s.round_tour.window_count);
  EXPECT_TRUE(s.hot_keys.open());
  EXPECT_EQ(BuiltInHotKeys(), s.hot_keys.current_set());
  EXPECT_EQ(20u, s.layout_list.size());
  EXPECT_EQ(10, s.fonts[1].pointSize());
}

TEST(ConfSettingDataModelTest, EachResetRebuildsItsChoiceList) {
  struct Case {
    const char* name;
    void (ConfSettingData::*reset)();
    std::function<bool(const ConfSettingData&)> is_reset;
  } const kCases[] = {
      {"layouts", &ConfSettingData::ResetLayouts,
       [](const ConfSettingData& s) {
         return s.layout_list.size() == 20 && s.layout_list[2] == 20 &&
                !s.general.frame_layout.use_last &&
                s.general.video_layout.use_last &&
                s.general.frame_layout.value ==
                    FrameValues{1, 1, 1, 1, 1, 1, 1, 1} &&
                s.general.video_layout.value ==
                    FrameValues{20, 20, 20, 20, 20, 20, 20, 20};
       }},
      {"data modules", &ConfSettingData::ResetDataModules,
       [](const ConfSettingData& s) {
         return s.data_module_list == std::vector<int32_t>{1, 2, 3} &&
                !s.general.data_module.use_last &&
                s.general.data_module.value ==
                    FrameValues{1, 1, 1, 1, 1, 1, 1, 1};
       }},
      {"right panel tabs", &ConfSettingData::ResetFunctionPanelModules,
       [](const ConfSettingData& s) {
         return s.function_panel_module_list == std::vector<int32_t>{0, 1, 2} &&
                !s.general.function_panel_module.use_last &&
                s.general.function_panel_module.value == 0;
       }},
      {"codec modes", &ConfSettingData::ResetCodecModes,
       [](const ConfSettingData& s) {
         return s.codec_mode_list == std::vector<int32_t>{0, 1, 2, 3} &&
                s.audio.advanced.codec_mode == 0;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestSettings t;
    ConfSettingData& s = t.settings;
    s.layout_list = {5};
    s.data_module_list.clear();
    s.function_panel_module_list.clear();
    s.codec_mode_list = {9};
    s.general.frame_layout = {true, {2, 2, 2, 2, 2, 2, 2, 2}};
    s.general.video_layout = {false, {3, 3, 3, 3, 3, 3, 3, 3}};
    s.general.data_module = {true, {3, 3, 3, 3, 3, 3, 3, 3}};
    s.general.function_panel_module = {true, 2};
    s.audio.advanced.codec_mode = 3;
    EXPECT_FALSE(c.is_reset(s));
    (s.*c.reset)();
    EXPECT_TRUE(c.is_reset(s));
  }
}

TEST(ConfSettingDataModelTest, WhiteboardSettingsGoOutAndBack) {
  TestSettings t;
  const WhiteboardSettings fresh = t.settings.GetWhiteboardSettings();
  EXPECT_TRUE(fresh.show_new_dialog);
  EXPECT_TRUE(fresh.show_close_tip);
  EXPECT_TRUE(fresh.screenshot_mini_window);
  EXPECT_FALSE(fresh.refuse_sync_scale);
  EXPECT_EQ(10, fresh.document_page_number);
  EXPECT_EQ(100, fresh.analyse_page_quality);
  EXPECT_EQ(100, fresh.analyse_page_y_resolution);

  const WhiteboardSettings changed{"/docs", false, false, false, true,
                                   3,       25,    1,     80,    150};
  t.settings.SetWhiteboardSettings(changed);
  EXPECT_EQ(changed, t.settings.GetWhiteboardSettings());
  EXPECT_EQ("/docs",
            t.settings.whiteboard.general.last_open_path.toStdString());
  EXPECT_EQ(150, t.settings.whiteboard.analyse.page_y_resolution);
}

}  // namespace
}  // namespace conf
