/*
 * Checks how the stored settings become the parameters of a recording or a live push. Each test
 * writes plain values into a settings object owned by the fixture, calls the conversion functions
 * on it and compares the resulting fields. The cases cover the file format, the limit at which a
 * recording is split, the mixed and screen sources, and the address a live stream is pushed to.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_record_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace conf {
namespace {

class RecordParametersTest : public testing::Test {
 protected:
  RecordParametersTest() : settings_("7.1", &delegate_) {
    delegate_.Attach(&settings_);
  }

  // Declared before the settings, which receive its address in their constructor, so it is built
  // first and destroyed last. Attach then gives it the way back to the settings.
  SettingsTestDataCenter delegate_;
  ConfSettingData settings_;
};

TEST_F(RecordParametersTest, FormatsGiveExtensionsAndFileKinds) {
  struct Case {
    int32_t format;
    const char* extension;
    int32_t kept_format;
    int32_t kind;
  } const kCases[] = {
      {0, "mp4", 0, 0}, {1, "flv", 1, 1},  {2, "mkv", 2, 5},
      {7, "mp4", 0, 0}, {-1, "mp4", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    int32_t format = c.format;
    // The argument is read and written: formats 7 and -1 give mp4 and are replaced by 0. The kind
    // below is therefore asked for the corrected format, and it need not equal the format, as mkv
    // has format 2 but kind 5.
    EXPECT_EQ(c.extension, TakeRecordExtension(&format));
    EXPECT_EQ(c.kept_format, format);
    EXPECT_EQ(c.kind, RecordFileKind(format));
  }
}

// The limit's unit depends on the type. Type 0 turns a size of 5000 into 5000 * 1048576 =
// 5242880000 bytes, which needs 64 bits, and type 1 passes the time of 60 unchanged. A disabled
// split or type 2 gives -1.
TEST_F(RecordParametersTest, SplitLimitByTheSplitSettings) {
  struct Case {
    bool enable;
    int32_t type;
    int32_t size;
    int32_t time;
    int64_t limit;
  } const kCases[] = {
      {false, 0, 5000, 60, -1},
      {false, 1, 5000, 60, -1},
      {true, 0, 5000, 60, 5000ll * 1048576},
      {true, 1, 5000, 60, 60},
      {true, 2, 5000, 60, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.enable << " " << c.type);
    settings_.record.split_file.enable = c.enable;
    settings_.record.split_file.type = c.type;
    settings_.record.split_file.size = c.size;
    settings_.record.split_file.time = c.time;
    EXPECT_EQ(c.limit, RecordSplitLimit(settings_));
    // Every split recording hands the type on as stored.
    EXPECT_EQ(c.limit, MixRecordParameters(settings_, {}).split_limit);
    EXPECT_EQ(c.type, MixRecordParameters(settings_, {}).split_type);
    EXPECT_EQ(c.type, ScreenRecordParameters(settings_).split_type);
    EXPECT_EQ(c.limit, SinglePointRecordParameters(settings_, {}).split_limit);
  }
}

TEST_F(RecordParametersTest, SourcesComeFromTheVideoSourceSettings) {
  auto& mix = settings_.video_source.mix;
  // Width and height share one integer, the width in the upper 16 bits and the height in the lower
  // 16, and must come out again as 1280 and 720.
  mix.resolution = (1280 << 16) | 720;
  mix.fps = 25;
  mix.quality = 70;
  mix.video_layout = 3;
  mix.video_fill_mode = 1;
  mix.user_mode = 2;
  mix.audio_format = {44100, 2};
  settings_.record.mix.format = 1;
  auto& screen = settings_.video_source.screen;
  screen.zoom = 50;
  screen.quality = 60;
  screen.audio_format = {48000, 1};
  settings_.record.screen.format = 2;

  const std::vector<std::string> accounts = {"bob", "chair"};
  const RecordParameters record = MixRecordParameters(settings_, accounts);
  EXPECT_EQ(1, record.kind);
  EXPECT_EQ(1280, record.width);
  EXPECT_EQ(720, record.height);
  EXPECT_EQ(25, record.frame_rate);
  EXPECT_EQ(70, record.quality);
  EXPECT_EQ(3, record.layout);
  EXPECT_EQ(1, record.fill_mode);
  EXPECT_EQ(2, record.mode);
  EXPECT_EQ(accounts, record.accounts);
  EXPECT_EQ(44100, record.sample_rate);
  EXPECT_EQ(2, record.channels);

  // Live parameters share the size and accounts of the mix settings, but their frame rate is the
  // constant and not the stored 25.
  const RecordParameters live = MixLiveParameters(settings_, accounts);
  EXPECT_EQ(kLiveFrameRate, live.frame_rate);
  EXPECT_EQ(1280, live.width);
  EXPECT_EQ(accounts, live.accounts);

  struct Case {
    const char* name;
    RecordParameters parameters;
    int32_t frame_rate;
  } const kScreens[] = {
      {"record", ScreenRecordParameters(settings_), kScreenRecordFrameRate},
      {"live", ScreenLiveParameters(settings_), kLiveFrameRate},
  };
  // Recording and live push read the same screen settings, so only the frame rate differs between
  // the rows.
  for (const Case& c : kScreens) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(50, c.parameters.scale);
    EXPECT_EQ(c.frame_rate, c.parameters.frame_rate);
    EXPECT_EQ(60, c.parameters.quality);
    EXPECT_EQ(kScreenAudioSources, c.parameters.source_flags);
    EXPECT_EQ(48000, c.parameters.sample_rate);
    EXPECT_EQ(1, c.parameters.channels);
  }
  EXPECT_EQ(5, ScreenRecordParameters(settings_).kind);
}

// Address and code are joined by exactly one slash, whether or not the address already ends in
// one. An empty code adds nothing, not even the slash.
TEST_F(RecordParametersTest, LiveTargetAppendsThePushCode) {
  struct Case {
    const char* address;
    const char* code;
    const char* target;
  } const kCases[] = {
      {"rtmp://127.0.0.1:1935/live", "x", "rtmp://127.0.0.1:1935/live/x"},
      {"rtmp://127.0.0.1:1935/live/", "x", "rtmp://127.0.0.1:1935/live/x"},
      {"rtmp://127.0.0.1:1935/live/x", "", "rtmp://127.0.0.1:1935/live/x"},
      {"", "", ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.target, LiveTarget(c.address, c.code)) << c.address;
}

}  // namespace
}  // namespace conf
