// Start parameters of local videos: size scaling, normalising, the start
// parameters of a device and the capture sizes offered for a kind.
#include "meeting/conference/client/video/local_video_start_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conf {
namespace {

using Sizes = std::vector<VideoResolution>;
using Formats = std::vector<vv::VideoFormat>;

// The three StartParamsText overloads turn sizes, size lists and parameters into text, so a failed
// comparison prints something like "640x360" on both sides. The tests compare these texts and not
// the structs themselves.
std::string StartParamsText(const VideoResolution& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Joins the sizes in list order, so comparing two lists this way checks their order and length as
// well as their contents. An empty list gives an empty text.
std::string StartParamsText(const Sizes& sizes) {
  std::string text;
  for (const VideoResolution& size : sizes)
    text += StartParamsText(size) + " ";
  return text;
}

// The fields the start parameters set, in one comparable line.
std::string StartParamsText(const LocalVideoParam& p) {
  // Only the fields named here are compared. A field added to LocalVideoParam stays unchecked by
  // these tests until it is added both here and in StartParamsMake.
  return "capture " + std::to_string(p.capture_width) + "x" +
         std::to_string(p.capture_height) + "@" +
         std::to_string(p.capture_frame_rate) + " mode " +
         std::to_string(p.capture_mode) + " rotation " +
         std::to_string(p.rotation) + " encode " +
         std::to_string(p.encode_width) + "x" +
         std::to_string(p.encode_height) + "@" +
         std::to_string(p.encode_frame_rate) + " percent " +
         std::to_string(p.bitrate_percent);
}

// Builds inputs and expected results in the order capture, then encode. Most rows leave out the
// last two arguments and so expect rotation 0 and 80 percent. In the StartParamsOf rows those
// values have to match what a default LocalVideoParam carries.
LocalVideoParam StartParamsMake(int32_t cw,
                                int32_t ch,
                                float rate,
                                int32_t mode,
                                int32_t ew,
                                int32_t eh,
                                int32_t erate,
                                int32_t rotation = 0,
                                int32_t percent = 80) {
  // The nine fields set below are the nine that StartParamsText prints. Anything else in the
  // struct keeps its default and plays no part in the comparison.
  LocalVideoParam p;
  p.capture_width = cw;
  p.capture_height = ch;
  p.capture_frame_rate = rate;
  p.capture_mode = mode;
  p.encode_width = ew;
  p.encode_height = eh;
  p.encode_frame_rate = erate;
  p.rotation = rotation;
  p.bitrate_percent = percent;
  return p;
}

// The target works as a pixel budget and not as a box. 1366x768 with target 640x480 gives 682x384,
// which is wider than 640, but its 261888 pixels fit within 307200. For 1920x1080 the first step,
// 1280x720, has 921600 pixels and is too large, so scaling goes on to 640x360 with 230400.
TEST(LocalVideoScaleSizeTest, ScalesByFractionsAndRoundsToTheirSteps) {
  struct Case {
    VideoResolution input;
    VideoResolution target;
    // These are exact sizes, rounding included. For the 4K row, 2160 first drops to 2144, a
    // multiple of 32, and 3/16 of that is 402, where the plain fraction would give 405.
    VideoResolution expected;
  } kCases[] = {
      // 2/3, 6/12, then 2/6.
      {{1920, 1080}, {640, 480}, {640, 360}},
      // 3/4, then 1/2.
      {{1280, 720}, {640, 480}, {640, 360}},
      // The 4K input with a 921600-pixel target is the target itself.
      {{3840, 2160}, {1280, 720}, {1280, 720}},
      {{3840, 2160}, {720, 1280}, {720, 1280}},
      // Large enough targets keep the scale; widths round down to even.
      {{641, 480}, {1920, 1080}, {640, 480}},
      {{1920, 1080}, {1920, 1080}, {1920, 1080}},
      // 2/3 fits at once for full HD.
      {{1920, 1080}, {1280, 720}, {1280, 720}},
      // 6/12.
      {{1920, 1080}, {960, 540}, {960, 540}},
      // 2/6, 6/24, then 2/12.
      {{1920, 1080}, {320, 240}, {320, 180}},
      // 3/4 fits.
      {{1280, 720}, {960, 540}, {960, 540}},
      // 3/8 fits.
      {{1280, 720}, {480, 270}, {480, 270}},
      // 1/2 with 1366 rounded down to a multiple of 4.
      {{1366, 768}, {640, 480}, {682, 384}},
      // 4K: down to 3/16, the height rounded down to a multiple of 32.
      {{3840, 2160}, {640, 480}, {720, 402}},
      // Sizes that are none give nothing.
      {{1920, 1080}, {0, 0}, {0, 0}},
      {{0, 480}, {640, 480}, {0, 0}},
      {{-640, 480}, {640, 480}, {0, 0}},
      {{70000, 480}, {640, 480}, {0, 0}},
      {{640, 480}, {640, 70000}, {0, 0}},
  };
  for (const Case& c : kCases) {
    // These rows have no name, so the two sizes identify the failing one.
    SCOPED_TRACE(StartParamsText(c.input) + " to " + StartParamsText(c.target));
    EXPECT_EQ(StartParamsText(ScaleVideoSize(c.input, c.target)),
              StartParamsText(c.expected));
  }
}

// Targets of a few pixels push the scaling to its far end. The exact result is left open: it must
// not be negative and must not cover more pixels than the target, so a size with a zero side
// passes too. Reaching the checks at all also shows that the shrinking comes to an end.
TEST(LocalVideoScaleSizeTest, TinyTargetsEndWithinTheirArea) {
  struct Case {
    VideoResolution input;
    VideoResolution target;
  } kCases[] = {
      {{1920, 1080}, {1, 1}},
      {{65535, 65535}, {1, 1}},
      {{65535, 65535}, {2, 3}},
      {{3840, 2160}, {1, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(StartParamsText(c.input) + " to " + StartParamsText(c.target));
    const VideoResolution out = ScaleVideoSize(c.input, c.target);
    // The area check alone would let a negative side through: -2 x 8 is -16, which is below any
    // target area.
    EXPECT_GE(out.width, 0);
    EXPECT_GE(out.height, 0);
    // The product is taken in 64 bits because 65535 x 65535 is 4294836225, more than an int32_t
    // holds. Widening one factor is enough, as the other then follows.
    EXPECT_LE(static_cast<int64_t>(out.width) * out.height,
              static_cast<int64_t>(c.target.width) * c.target.height);
  }
}

// Width decides, and area only breaks a tie between equal widths. Two equal sizes are not larger
// than each other, so a format of exactly the maximum size counts as within it.
TEST(LocalVideoSizeOrderTest, WidthFirstThenArea) {
  struct Case {
    VideoResolution a;
    VideoResolution b;
    bool larger;
  } kCases[] = {
      {{1280, 720}, {640, 480}, true},
      {{640, 480}, {1280, 720}, false},
      {{1280, 1080}, {1280, 720}, true},
      {{1280, 720}, {1280, 720}, false},
      // A portrait size of more area is still the smaller by width.
      {{1080, 1920}, {1920, 1080}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(StartParamsText(c.a) + " vs " + StartParamsText(c.b));
    EXPECT_EQ(IsLargerVideoSize(c.a, c.b), c.larger);
  }
  EXPECT_EQ(StartParamsText(MaxFormatSize(true)), "3840x2160");
  EXPECT_EQ(StartParamsText(MaxFormatSize(false)), "1920x1080");
  // A side of zero or less makes the whole size count as no limit, and 4K takes its place. The
  // valid side is not kept: 1280 x -1 becomes 3840x2160.
  EXPECT_EQ(StartParamsText(EffectiveMaxVideoSize({0, 720})), "3840x2160");
  EXPECT_EQ(StartParamsText(EffectiveMaxVideoSize({1280, -1})), "3840x2160");
  EXPECT_EQ(StartParamsText(EffectiveMaxVideoSize({1280, 720})), "1280x720");
  // Runs past the highest listed kind to show that the kinds in between and above are not exempt.
  // The start parameter cases below depend on this split: kind 0 has its formats filtered, kind 9
  // does not.
  for (int32_t kind = 0; kind < 16; ++kind) {
    const bool expected =
        kind == 1 || kind == 5 || kind == 6 || kind == 7 || kind == 9;
    EXPECT_EQ(KindKeepsAllFormats(kind), expected) << kind;
  }
}

// Types 0, 1 and 6 get the attendee size, while types 2 and 7 get the privileged one. Flag
// 0x100000 lifts type 0 to the privileged size, but flags 0x3 leave type 1 where it is.
TEST(LocalVideoMaxSizeTest, PlainAttendeesTakeTheAttendeeSize) {
  // A size travels as one number, with the width in the upper 16 bits and the height in the lower
  // 16: 1280x720 is 0x050002D0.
  constexpr uint32_t kAttendee = (1280u << 16) | 720u;
  constexpr uint32_t kPrivileged = (1920u << 16) | 1080u;
  struct Case {
    uint32_t type;
    uint32_t flags;
    uint32_t attendee;
    // Only the size chosen for the type counts. In the last row the privileged value 720 has a
    // height but no width, and the result is 4K, not the valid attendee size.
    uint32_t privileged;
    VideoResolution expected;
  } kCases[] = {
      {0, 0, kAttendee, kPrivileged, {1280, 720}},
      {1, 0x3, kAttendee, kPrivileged, {1280, 720}},
      {6, 0, kAttendee, kPrivileged, {1280, 720}},
      {0, 0x100000, kAttendee, kPrivileged, {1920, 1080}},
      {2, 0, kAttendee, kPrivileged, {1920, 1080}},
      {7, 0, kAttendee, kPrivileged, {1920, 1080}},
      // No size, or half of one, stands for 4K.
      {0, 0, 0, kPrivileged, {3840, 2160}},
      {0, 0, 1280u << 16, kPrivileged, {3840, 2160}},
      {2, 0, kAttendee, 720u, {3840, 2160}},
  };
  for (const Case& c : kCases) {
    // The flags print in decimal, so 0x100000 shows up as 1048576.
    SCOPED_TRACE(std::to_string(c.type) + " flags " + std::to_string(c.flags));
    EXPECT_EQ(StartParamsText(
                  MaxVideoSizeOf(c.type, c.flags, c.attendee, c.privileged)),
              StartParamsText(c.expected));
  }
}

// Each row breaks one rule and expects the rest of the parameters back unchanged. The encode rate
// is held between 1 and the capture rate, and the lower bound wins: a capture rate of 0.5 still
// gives 1. The encode size is held to the capture first and the room's maximum as well.
TEST(LocalVideoNormaliseTest, KeepsParametersWithinDeviceAndRoom) {
  // The list is not in size order, and position matters. A capture of 800x600 takes 1280x720, the
  // first entry wide enough, and one 4000 wide takes the last entry, 1920x1080.
  const Formats kFormats = {
      {1280, 720, 30.0f, 1}, {640, 480, 25.0f, 2}, {1920, 1080, 30.0f, 1}};
  struct Case {
    const char* name;
    Formats formats;
    // Its orientation need not match the encode size: a maximum of 360x640 brings a 1280x720
    // encode down to 640x360, not to a portrait size. A maximum of 0x0 sets no bound.
    VideoResolution max;
    LocalVideoParam in;
    LocalVideoParam expected;
  } kCases[] = {
      {"rotation 45 becomes 0",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 45),
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0)},
      {"rotation 270 stays",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 270),
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 270)},
      {"rotation -90 becomes 0",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, -90),
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0)},
      {"encode rate 60 with capture 25 becomes 25",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 60),
       StartParamsMake(640, 480, 25, 2, 640, 480, 25)},
      {"encode rate 60 with capture 30 becomes 30",
       kFormats,
       {1920, 1080},
       StartParamsMake(1280, 720, 30, 1, 640, 360, 60),
       StartParamsMake(1280, 720, 30, 1, 640, 360, 30)},
      {"encode rate 0 becomes 1",
       kFormats,
       {1920, 1080},
       StartParamsMake(1280, 720, 30, 1, 640, 360, 0),
       StartParamsMake(1280, 720, 30, 1, 640, 360, 1)},
      {"percentage 150 becomes 100",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0, 150),
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0, 100)},
      {"percentage -5 becomes 0",
       kFormats,
       {1920, 1080},
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0, -5),
       StartParamsMake(640, 480, 25, 2, 640, 480, 20, 0, 0)},
      {"unlisted rate takes the format of the same size",
       kFormats,
       {1920, 1080},
       StartParamsMake(1280, 720, 15, 1, 640, 360, 20),
       StartParamsMake(1280, 720, 30, 1, 640, 360, 20)},
      {"unlisted size takes the first at least as wide",
       kFormats,
       {1920, 1080},
       StartParamsMake(800, 600, 30, 1, 640, 360, 20),
       StartParamsMake(1280, 720, 30, 1, 640, 360, 20)},
      {"wider than all takes the last",
       kFormats,
       {1920, 1080},
       StartParamsMake(4000, 3000, 30, 1, 640, 360, 20),
       StartParamsMake(1920, 1080, 30, 1, 640, 360, 20)},
      {"no formats keep the capture",
       {},
       {1920, 1080},
       StartParamsMake(800, 600, 30, 1, 640, 360, 20),
       StartParamsMake(800, 600, 30, 1, 640, 360, 20)},
      {"encode above the capture becomes the capture",
       kFormats,
       {1920, 1080},
       StartParamsMake(1280, 720, 30, 1, 1920, 1080, 20),
       StartParamsMake(1280, 720, 30, 1, 1280, 720, 20)},
      {"encode taller than the capture becomes the capture",
       kFormats,
       {1920, 1080},
       StartParamsMake(1280, 720, 30, 1, 640, 800, 20),
       StartParamsMake(1280, 720, 30, 1, 1280, 720, 20)},
      {"landscape encode above the maximum",
       kFormats,
       {360, 640},
       StartParamsMake(1280, 720, 30, 1, 1280, 720, 20),
       StartParamsMake(1280, 720, 30, 1, 640, 360, 20)},
      {"portrait encode above the maximum",
       {},
       {640, 360},
       StartParamsMake(720, 1280, 30, 1, 720, 1280, 20),
       StartParamsMake(720, 1280, 30, 1, 360, 640, 20)},
      {"no maximum bounds nothing",
       kFormats,
       {0, 0},
       StartParamsMake(1920, 1080, 30, 1, 1920, 1080, 20),
       StartParamsMake(1920, 1080, 30, 1, 1920, 1080, 20)},
      {"capture rate below 1 still sends a frame a second",
       {},
       {0, 0},
       StartParamsMake(640, 480, 0.5f, 1, 640, 480, 20),
       StartParamsMake(640, 480, 0.5f, 1, 640, 480, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The parameters are changed in place, so each row works on a copy of its constant input.
    LocalVideoParam param = c.in;
    NormaliseLocalVideoParam(c.formats, c.max, &param);
    EXPECT_EQ(StartParamsText(param), StartParamsText(c.expected));
  }
}

// The capture is the largest format left after filtering: by width, then area, then frame rate, so
// 1280x720 at 30 beats 1280x480 at 60. Kind 0 encodes at 20 frames, at its last capability size or
// else scaled towards 640x480. Kinds 1, 5 and 9 encode at the capture size and rate, with the rate
// cut to a whole number of at most 30: 15.5 becomes 15 and 60 becomes 30.
TEST(LocalVideoStartParamsTest, ChoosesCaptureAndEncodeForTheDevice) {
  // The 4K entry sits in the middle, so taking simply the first or the last format would fail the
  // row that allows 4K.
  const Formats kCamera = {
      {1280, 720, 30.0f, 1}, {3840, 2160, 30.0f, 1}, {1920, 1080, 30.0f, 1}};
  // Passed in as the starting point for every row. With no formats it comes back as it was, which
  // is why that row expects 0x0 sizes with rates 30 and 20.
  const LocalVideoParam kDefaults;
  struct Case {
    const char* name;
    int32_t kind;
    Formats formats;
    Sizes capabilities;
    // The two maxima act at different points: max_format decides which formats survive, max_video
    // bounds the encode size. The room's maximum row shows it, capturing at 1920x1080 while the
    // encode drops from 1280x720 to 640x360.
    VideoResolution max_format;
    VideoResolution max_video;
    size_t kept_formats;
    LocalVideoParam expected;
  } kCases[] = {
      {"camera drops 4K and scales to 640 x 480",
       0,
       kCamera,
       {},
       {1920, 1080},
       {1920, 1080},
       2,
       StartParamsMake(1920, 1080, 30, 1, 640, 360, 20)},
      {"camera keeps 4K when allowed",
       0,
       kCamera,
       {},
       {3840, 2160},
       {3840, 2160},
       3,
       StartParamsMake(3840, 2160, 30, 1, 720, 402, 20)},
      {"kind 9 keeps 4K and encodes at capture within the maximum",
       9,
       kCamera,
       {},
       {1920, 1080},
       {1920, 1080},
       3,
       StartParamsMake(3840, 2160, 30, 1, 1920, 1080, 30)},
      {"kind 5 encodes at the capture size and rate",
       5,
       {{1280, 720, 15.5f, 3}},
       {},
       {1920, 1080},
       {1920, 1080},
       1,
       StartParamsMake(1280, 720, 15.5f, 3, 1280, 720, 15)},
      {"kind 1 at 60 encodes at 30",
       1,
       {{1280, 720, 60.0f, 1}},
       {},
       {1920, 1080},
       {1920, 1080},
       1,
       StartParamsMake(1280, 720, 60, 1, 1280, 720, 30)},
      {"camera takes its last capability size",
       0,
       kCamera,
       {{320, 240}, {640, 480}},
       {1920, 1080},
       {1920, 1080},
       2,
       StartParamsMake(1920, 1080, 30, 1, 640, 480, 20)},
      {"portrait camera scales to 480 x 640",
       0,
       {{720, 1280, 30.0f, 1}},
       {},
       {1920, 1080},
       {1920, 1080},
       1,
       StartParamsMake(720, 1280, 30, 1, 360, 640, 20)},
      {"small camera encodes at capture",
       0,
       {{640, 480, 30.0f, 2}},
       {},
       {1920, 1080},
       {1920, 1080},
       1,
       StartParamsMake(640, 480, 30, 2, 640, 480, 20)},
      {"largest format by frame rate last",
       0,
       {{1280, 720, 15.0f, 1}, {1280, 720, 30.0f, 2}, {1280, 480, 60.0f, 1}},
       {},
       {1920, 1080},
       {1920, 1080},
       3,
       StartParamsMake(1280, 720, 30, 2, 640, 360, 20)},
      {"encode bounded by the room's maximum",
       0,
       kCamera,
       {{1280, 720}},
       {1920, 1080},
       {640, 360},
       2,
       StartParamsMake(1920, 1080, 30, 1, 640, 360, 20)},
      {"no formats keep the parameters",
       0,
       {},
       {},
       {1920, 1080},
       {1920, 1080},
       0,
       StartParamsMake(0, 0, 30, 1, 0, 0, 20)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LocalVideoStartParams start =
        StartParamsOf(c.kind, c.formats, c.capabilities, c.max_format,
                      c.max_video, kDefaults);
    EXPECT_EQ(start.formats.size(), c.kept_formats);
    for (const vv::VideoFormat& format : start.formats) {
      // Kinds that keep all formats are left out, since kind 9 rightly returns 3840x2160 under a
      // 1920x1080 format maximum.
      if (!KindKeepsAllFormats(c.kind)) {
        EXPECT_FALSE(
            IsLargerVideoSize({format.width, format.height}, c.max_format));
      }
    }
    EXPECT_EQ(StartParamsText(start.param), StartParamsText(c.expected));
  }
}

// The list starts at the wanted size, or at the maximum when that is smaller, and goes down from
// there. Entries keep the shape of the wanted size, so a portrait camera gets portrait sizes.
// Heights can fall a little short through rounding, as in 160x88, where 90 would be exact.
TEST(LocalVideoCaptureSizesTest, OffersTheStandardSizesBelowTheWanted) {
  // Two rows share this list for different reasons: kind 9 is not held to its 1280x720 maximum,
  // and for kind 0 a maximum of 0x0 counts as 4K.
  const Sizes k4kChain = {{3840, 2160}, {1920, 1080}, {1280, 720}, {960, 540},
                          {720, 402},   {360, 198},   {180, 96}};
  struct Case {
    const char* name;
    int32_t kind;
    VideoResolution wanted;
    VideoResolution max;
    Sizes expected;
  } kCases[] = {
      {"full HD camera",
       0,
       {1920, 1080},
       {1920, 1080},
       {{1920, 1080},
        {1280, 720},
        {960, 540},
        {640, 360},
        {320, 180},
        {160, 88}}},
      {"camera above the maximum keeps the maximum itself",
       0,
       {1920, 1080},
       {1280, 720},
       {{1280, 720}, {960, 540}, {640, 360}, {320, 180}, {160, 88}}},
      {"kind 9 ignores the maximum", 9, {3840, 2160}, {1280, 720}, k4kChain},
      {"no maximum stands for 4K", 0, {3840, 2160}, {0, 0}, k4kChain},
      {"portrait camera",
       0,
       {720, 1280},
       {1920, 1080},
       {{720, 1280}, {540, 960}, {360, 640}, {180, 320}, {90, 160}}},
      {"small camera", 0, {320, 240}, {1920, 1080}, {{320, 240}, {160, 120}}},
      {"repeats are left out", 0, {200, 100}, {1920, 1080}, {{200, 100}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Comparing the joined text also catches a repeated size or a wrong order, so 200x100 has to
    // come back exactly once.
    EXPECT_EQ(StartParamsText(CaptureSizesForKind(c.kind, c.wanted, c.max)),
              StartParamsText(c.expected));
  }
}

}  // namespace
}  // namespace conf
