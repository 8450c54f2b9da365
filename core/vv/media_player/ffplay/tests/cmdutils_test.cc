/*
 * Drives the option parser and the per-stream option filter directly, without opening any media.
 * One fixture builds a fresh option record, context and row table for each test, so parsed text
 * can be checked in the fields and dictionaries it lands in. The other builds a bare two-stream
 * format context, so filtering by stream and reading rotation need no decoder. Failing input is
 * checked twice over: by the error returned, and by the state that must stay as it was.
 */
#include "core/vv/media_player/ffplay/cmdutils.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/vv/media_player/ffplay/ffplay_internal.h"
#include "gtest/gtest.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

namespace vv {
namespace {

// One playback's option records with its table, as FFPlayOpen makes them.
class OptionTableTest : public ::testing::Test {
 protected:
  // The context must point at the record before anything is parsed, and the rows are built for
  // that same record, so a value parsed through the table can be read back from options_.
  void SetUp() override {
    av_log_set_level(AV_LOG_QUIET);
    context_.options = options_;
    init_opts(&context_);
    rows_ = BuildPlaybackOptions(options_);
  }
  // The context is released while the record it points at is still alive. The log level is process
  // wide, so it is put back for whatever test runs next.
  void TearDown() override {
    uninit_opts(&context_);
    FreeOptions(options_);
    av_log_set_level(AV_LOG_INFO);
  }
  // Returns how many arguments the option used, 0 for a switch and 1 for an option with a value,
  // or a negative AVERROR code.
  int Parse(const char* name, const char* argument) {
    return parse_option(&context_, name, argument, rows_.data());
  }

  // Held by raw pointer and released through FreeOptions in TearDown, not by delete.
  FFPlayOptions* options_ = new FFPlayOptions;
  FFPlayOptionContext context_;
  std::vector<OptionEntry> rows_;
};

TEST_F(OptionTableTest, TableHasTheCommonThenThePlayerRows) {
  int count = 0;
  // The table carries no length; a row with a null name ends it.
  while (rows_[static_cast<size_t>(count)].name)
    count++;
  EXPECT_EQ(count, kCommonOptionCount + 46);
  EXPECT_STREQ(rows_[0].name, "L");
  EXPECT_STREQ(rows_[kCommonOptionCount - 1].name, "hide_banner");
  EXPECT_STREQ(rows_[kCommonOptionCount].name, "x");
  EXPECT_STREQ(rows_[static_cast<size_t>(count - 1)].name, "filter_threads");
  // The lookup ignores what follows the colon, so "codec:a" finds the "codec" row. A mere prefix
  // such as "cod" does not match, and the miss comes back as a row with a null name, not as a null
  // pointer.
  EXPECT_EQ(find_option(rows_.data(), "codec:a")->name, std::string("codec"));
  EXPECT_EQ(find_option(rows_.data(), "cod")->name, nullptr);
}

TEST_F(OptionTableTest, RowsWriteTheirKindsOfValue) {
  struct Case {
    const char* name;
    const char* argument;
    int consumed;
  } cases[] = {
      {"an", nullptr, 0},
      {"nofast", nullptr, 0},
      {"volume", "40", 1},
      {"bytes", "1", 1},
      {"seek_interval", "2.5", 1},
      {"ss", "1.5", 1},
      {"t", "00:00:03", 1},
      {"ast", "a:1", 1},
      {"codec:a", "mp3float", 1},
      {"vcodec", "h264", 1},
      {"sync", "ext", 1},
      {"showmode", "rdft", 1},
      {"x", "640", 1},
      {"f", "mpegts", 1},
      {"fast", nullptr, 0},
      {"noautorotate", nullptr, 0},
  };
  // 7 is neither value that the switch writes, so the 1 expected below can only come from parsing.
  // The cases run in order on one record, so a later row may overwrite an earlier one.
  options_->fast = 7;
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.name, c.argument), c.consumed) << c.name;
  EXPECT_EQ(options_->audio_disable, 1);
  EXPECT_EQ(options_->fast, 1);  // "nofast" wrote 0, then "fast" 1
  EXPECT_EQ(options_->autorotate, 0);
  EXPECT_EQ(options_->startup_volume, 40);
  EXPECT_EQ(options_->seek_by_bytes, 1);
  EXPECT_FLOAT_EQ(options_->seek_interval, 2.5f);
  // Times are kept in microseconds: "1.5" seconds becomes 1500000 and "00:00:03" becomes 3000000.
  EXPECT_EQ(options_->start_time, 1500000);
  EXPECT_EQ(options_->duration, 3000000);
  EXPECT_STREQ(options_->wanted_stream_spec[AVMEDIA_TYPE_AUDIO], "a:1");
  EXPECT_STREQ(options_->audio_codec_name, "mp3float");
  EXPECT_STREQ(options_->video_codec_name, "h264");
  EXPECT_EQ(options_->av_sync_type, kSyncExternal);
  EXPECT_EQ(options_->show_mode, 2);
  EXPECT_EQ(options_->screen_width, 640);
  // Asserted, not expected, because the next line dereferences it.
  ASSERT_TRUE(options_->file_iformat);
  EXPECT_STREQ(options_->file_iformat->name, "mpegts");
}

TEST_F(OptionTableTest, UnknownAndBadOptionsAreRefused) {
  // The codec row needs a stream type after the colon to know which name to set, so both a bare
  // "codec" and the unknown type "x" are refused.
  EXPECT_EQ(Parse("codec", "aac"), AVERROR(EINVAL));
  EXPECT_EQ(options_->audio_codec_name, nullptr);
  EXPECT_EQ(Parse("codec:x", "aac"), AVERROR(EINVAL));
  EXPECT_EQ(Parse("f", "no_such_format"), AVERROR(EINVAL));
  EXPECT_EQ(Parse("volume", nullptr), AVERROR(EINVAL));
  // An unknown name goes to the generic row, which finds no FFmpeg option.
  EXPECT_EQ(Parse("no_such_option", "1"), AVERROR_OPTION_NOT_FOUND);
  // A "no" name whose rest is no boolean row keeps its full name.
  EXPECT_EQ(Parse("novolume", "1"), AVERROR_OPTION_NOT_FOUND);
}

// Values that do not parse fail the one option, with its field untouched,
// and leave the process and the table usable: the next good value is
// written.
TEST_F(OptionTableTest, ValuesThatDoNotParseFailTheOptionOnly) {
  // The numeric cases probe the limits of each type: 3000000000 is above the largest 32-bit int,
  // 2147483647; 9223372036854775808 is one above the largest 64-bit one; 1e300 does not fit a
  // float. A width of 0 is a valid number but is still refused.
  struct Case {
    const char* name;
    const char* argument;
    int error;
  } cases[] = {
      {"volume", "loud", AVERROR(EINVAL)},
      {"volume", "", AVERROR(EINVAL)},
      {"volume", "1.5", AVERROR(EINVAL)},
      {"volume", "3000000000", AVERROR(EINVAL)},
      {"volume", "nan", AVERROR(EINVAL)},
      {"x", "0", AVERROR(EINVAL)},
      {"x", "9223372036854775808", AVERROR(EINVAL)},
      {"y", "12px", AVERROR(EINVAL)},
      {"seek_interval", "1e300", AVERROR(EINVAL)},
      {"ss", "soon", AVERROR(EINVAL)},
      {"t", "1:xx", AVERROR(EINVAL)},
      {"sync", "clock", AVERROR(EINVAL)},
      {"showmode", "3", AVERROR(EINVAL)},
      {"fast", nullptr, 0},
      // A listing ends a command-line player; here it ends the parse only.
      {"formats", nullptr, AVERROR_EXIT},
      {"version", nullptr, AVERROR_EXIT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.name, c.argument), c.error)
        << c.name << " " << c.argument;
  // These are the defaults of a new record, so a refused value that was partly written would show
  // here.
  EXPECT_EQ(options_->startup_volume, 100);
  EXPECT_EQ(options_->screen_width, 0);
  EXPECT_EQ(options_->screen_height, 0);
  EXPECT_FLOAT_EQ(options_->seek_interval, 10);
  EXPECT_EQ(options_->start_time, AV_NOPTS_VALUE);
  EXPECT_EQ(options_->duration, AV_NOPTS_VALUE);
  EXPECT_EQ(options_->av_sync_type, kSyncAudioMaster);
  EXPECT_EQ(options_->show_mode, -1);
  EXPECT_EQ(Parse("volume", "40"), 1);
  EXPECT_EQ(options_->startup_volume, 40);
}

// A vector stops at its first failing option and returns its error; a
// second location is refused the same way.
TEST_F(OptionTableTest, VectorsReturnTheirFirstError) {
  char program[] = "", volume[] = "-volume", loud[] = "loud", an[] = "-an",
       end[] = "--", first[] = "a.mp4", second[] = "b.mp4";
  // The first element stands for the program name and is skipped. Parsing stops at "loud", so
  // "-an" and the location behind it are never applied, as the two checks after the call confirm.
  char* bad_value[] = {program, volume, loud, an, end, first};
  EXPECT_EQ(ParseOptionVector(&context_, 6, bad_value), AVERROR(EINVAL));
  EXPECT_EQ(options_->audio_disable, 0);
  EXPECT_EQ(options_->input_filename, nullptr);
  char* two_locations[] = {program, end, first, second};
  EXPECT_EQ(ParseOptionVector(&context_, 4, two_locations), AVERROR(EINVAL));
  // The first location stays in place when the second is refused.
  EXPECT_STREQ(options_->input_filename, "a.mp4");
}

TEST_F(OptionTableTest, GenericOptionsAreRoutedToCodecAndFormat) {
  EXPECT_EQ(Parse("threads", "3"), 1);
  EXPECT_EQ(Parse("probesize", "4096"), 1);
  EXPECT_EQ(Parse("flags", "+low_delay"), 1);
  EXPECT_EQ(Parse("flags", "+gray"), 1);
  // Each name goes to the dictionary of the library that knows it: "threads" to the codec,
  // "probesize" to the format and not to the codec.
  EXPECT_STREQ(av_dict_get(context_.codec_opts, "threads", nullptr, 0)->value,
               "3");
  EXPECT_STREQ(
      av_dict_get(context_.format_opts, "probesize", nullptr, 0)->value,
      "4096");
  EXPECT_EQ(av_dict_get(context_.codec_opts, "probesize", nullptr, 0), nullptr);
  // A flags option given with "+" appends.
  EXPECT_STREQ(av_dict_get(context_.codec_opts, "flags", nullptr, 0)->value,
               "+low_delay+gray");
  // Nothing in this test sets this entry, and the codec's "flags" must not replace it.
  EXPECT_STREQ(av_dict_get(context_.sws_dict, "flags", nullptr, 0)->value,
               "bicubic");
}

TEST_F(OptionTableTest, LocationAfterTheEndOfOptionsIsAlwaysTheInput) {
  // Without the "--", "-an" would be read as the switch that disables audio.
  char program[] = "", end[] = "--", name[] = "-an";
  char* argv[] = {program, end, name};
  EXPECT_EQ(ParseOptionVector(&context_, 3, argv), 0);
  EXPECT_STREQ(options_->input_filename, "-an");
  EXPECT_EQ(options_->audio_disable, 0);
}

TEST_F(OptionTableTest, DashAloneIsThePipe) {
  EXPECT_EQ(ParsePlaybackLocation(&context_, "-"), 0);
  EXPECT_STREQ(options_->input_filename, "pipe:");
}

// A format context with one video and one audio stream, for filtering.
class StreamOptionsTest : public ::testing::Test {
 protected:
  // The order of creation fixes the indexes, video 0 and audio 1, which the per-stream array below
  // relies on. The codec types are what the ":v" and ":a" suffixes are matched against.
  void SetUp() override {
    format_ = avformat_alloc_context();
    video_ = avformat_new_stream(format_, nullptr);
    video_->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video_->codecpar->codec_id = AV_CODEC_ID_H264;
    audio_ = avformat_new_stream(format_, nullptr);
    audio_->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio_->codecpar->codec_id = AV_CODEC_ID_AAC;
  }
  void TearDown() override {
    av_dict_free(&options_);
    // This also frees both streams, so video_ and audio_ are borrowed pointers.
    avformat_free_context(format_);
  }
  AVFormatContext* format_ = nullptr;
  AVStream* video_ = nullptr;
  AVStream* audio_ = nullptr;
  AVDictionary* options_ = nullptr;
};

TEST_F(StreamOptionsTest, StreamSuffixesPickTheStreams) {
  av_dict_set(&options_, "threads:v", "2", 0);
  av_dict_set(&options_, "skip_frame:a", "nokey", 0);
  av_dict_set(&options_, "vthreads", "4", 0);
  AVDictionary* video = nullptr;
  AVDictionary* audio = nullptr;
  ASSERT_EQ(filter_codec_opts(options_, AV_CODEC_ID_H264, format_, video_,
                              nullptr, &video),
            0);
  ASSERT_EQ(filter_codec_opts(options_, AV_CODEC_ID_AAC, format_, audio_,
                              nullptr, &audio),
            0);
  ASSERT_TRUE(av_dict_get(video, "threads", nullptr, 0));
  // Both "threads:v" and "vthreads" come down to "threads" for video. The later entry, 4, replaces
  // the 2.
  EXPECT_STREQ(av_dict_get(video, "threads", nullptr, 0)->value, "4");
  EXPECT_EQ(av_dict_get(video, "skip_frame", nullptr, 0), nullptr);
  EXPECT_EQ(av_dict_get(audio, "threads", nullptr, 0), nullptr);
  // The names are given back their suffixes.
  EXPECT_TRUE(av_dict_get(options_, "threads:v", nullptr, 0));
  av_dict_free(&video);
  av_dict_free(&audio);

  // The result is an array with one dictionary per stream, in stream order. The caller frees each
  // dictionary first and then the array.
  AVDictionary** per_stream = nullptr;
  ASSERT_EQ(setup_find_stream_info_opts(format_, options_, &per_stream), 0);
  ASSERT_TRUE(per_stream);
  EXPECT_TRUE(av_dict_get(per_stream[0], "threads", nullptr, 0));
  EXPECT_EQ(av_dict_get(per_stream[1], "threads", nullptr, 0), nullptr);
  av_dict_free(&per_stream[0]);
  av_dict_free(&per_stream[1]);
  av_free(per_stream);
}

// A malformed stream specifier fails the filtering (and so the open that
// asked) and gives the option back its name.
TEST_F(StreamOptionsTest, MalformedSpecifiersAreErrors) {
  av_dict_set(&options_, "threads:zz", "2", 0);
  AVDictionary* video = nullptr;
  EXPECT_EQ(filter_codec_opts(options_, AV_CODEC_ID_H264, format_, video_,
                              nullptr, &video),
            AVERROR(EINVAL));
  // On failure the output stays null, so the caller has nothing to free.
  EXPECT_EQ(video, nullptr);
  EXPECT_TRUE(av_dict_get(options_, "threads:zz", nullptr, 0));
  AVDictionary** per_stream = nullptr;
  EXPECT_EQ(setup_find_stream_info_opts(format_, options_, &per_stream),
            AVERROR(EINVAL));
  EXPECT_EQ(per_stream, nullptr);
}

TEST_F(StreamOptionsTest, RotationFromTheDisplayMatrix) {
  // A stream without a display matrix counts as not rotated.
  EXPECT_EQ(get_rotation(video_), 0);
  struct Case {
    double ffmpeg_angle;
    double degrees;
  } cases[] = {{-90, 90}, {90, 270}, {-180, 180}, {45, 315}};
  // The result is the negated FFmpeg angle brought into 0 to 360: 90 becomes -90 and then 270, and
  // 45 becomes 315. Each pass attaches a new matrix of the same type, which takes the place of the
  // last one.
  for (const Case& c : cases) {
    auto* matrix = reinterpret_cast<int32_t*>(av_stream_new_side_data(
        video_, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    ASSERT_TRUE(matrix);
    // The setter turns the other way from the reader FFmpeg names rotation.
    av_display_rotation_set(matrix, -c.ffmpeg_angle);
    // Confirms that the matrix holds the intended angle first, so a failure on the next line
    // points at get_rotation and not at the setup.
    ASSERT_NEAR(av_display_rotation_get(matrix), c.ffmpeg_angle, 0.01);
    EXPECT_NEAR(get_rotation(video_), c.degrees, 0.01) << c.ffmpeg_angle;
  }
}

}  // namespace
}  // namespace vv
