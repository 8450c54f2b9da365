// The "dcmtk" plug-in beside the test program, through DicomPlugin.
#include "meeting/whiteboard/renderer/dicom_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/jbase/component_registry.h"
#include "core/jbase/jpeg_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace wb {
// Named: the folder's tests compile in batches.
namespace dicom_plugin_test {

using testing::DicomImageLayout;
using testing::FramePattern;
using testing::RunDicomTool;
using testing::WriteDicom;

// The frames of an open file as the plug-in gives them, each released.
std::vector<std::vector<uint8_t>> Frames(DicomPlugin* plugin) {
  std::vector<std::vector<uint8_t>> frames;
  const size_t bytes =
      static_cast<size_t>(plugin->GetWidth()) * plugin->GetHeight();
  for (int i = 0; i < plugin->GetFrameCount(); ++i) {
    const uint8_t* frame = plugin->GetFrame(i);
    EXPECT_NE(nullptr, frame) << i;
    if (!frame)
      continue;
    frames.emplace_back(frame, frame + bytes);
    plugin->ReleaseFrame(frame, i);
  }
  return frames;
}

// The grey value expected of each pixel of frame f.
using Expected = int (*)(int x, int y, int f);

// DICOM's linear VOI function for a window of centre c and width w.
int Windowed(double value, double c, double w) {
  if (value <= c - 0.5 - (w - 1) / 2)
    return 0;
  if (value > c - 0.5 + (w - 1) / 2)
    return 255;
  return static_cast<int>(
      std::lround(((value - (c - 0.5)) / (w - 1) + 0.5) * 255));
}

class DicomPluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(base::RegisterComponent(base::COMPONENT_DCMTK, "dcmtk"))
        << "dcmtk.so is not beside the test program";
  }
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  std::string Path(const std::string& name) const {
    return dir_.GetPath().value() + "/" + name;
  }
  base::ScopedTempDir dir_;
};

TEST_F(DicomPluginTest, FilesGiveTheirFramesAsDisplayedGrey) {
  const std::string eight = Path("eight.dcm");
  ASSERT_TRUE(WriteDicom(eight, testing::ThreeFrameLayout()));
  ASSERT_TRUE(RunDicomTool("dcmcjpls", {eight, Path("jpls.dcm")}));
  ASSERT_TRUE(RunDicomTool("dcmcrle", {eight, Path("rle.dcm")}));

  DicomImageLayout sixteen;
  sixteen.bits = 16;
  sixteen.window_center = 2048;
  sixteen.window_width = 2048;
  for (int y = 0; y < sixteen.height; ++y) {
    for (int x = 0; x < sixteen.width; ++x)
      sixteen.values.push_back(static_cast<uint16_t>(x * 64 + y));
  }
  ASSERT_TRUE(WriteDicom(Path("sixteen.dcm"), sixteen));

  DicomImageLayout inverted;
  inverted.photometric = "MONOCHROME1";
  for (int y = 0; y < inverted.height; ++y) {
    for (int x = 0; x < inverted.width; ++x)
      inverted.values.push_back(FramePattern(x, y, 0));
  }
  ASSERT_TRUE(WriteDicom(Path("inverted.dcm"), inverted));

  DicomImageLayout colour;
  colour.samples = 3;
  colour.photometric = "RGB";
  for (int i = 0; i < colour.width * colour.height; ++i)
    colour.values.insert(colour.values.end(), {255, 0, 0});
  ASSERT_TRUE(WriteDicom(Path("red.dcm"), colour));

  // A grey ramp in a baseline JPEG, wrapped as it is.
  std::vector<uint8_t> ramp(64 * 48 * 4);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &ramp[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 4);
      p[3] = 255;
    }
  }
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(base::JpegCodec::Encode(ramp.data(), 64, 48, 64 * 4, 95, &jpeg));
  {
    FILE* out = fopen(Path("ramp.jpg").c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fwrite(jpeg.data(), 1, jpeg.size(), out);
    fclose(out);
  }
  ASSERT_TRUE(RunDicomTool("img2dcm", {Path("ramp.jpg"), Path("ramp.dcm")}));

  const struct Case {
    const char* name;
    int frames;
    Expected expected;
    int tolerance;
  } kCases[] = {
      {"eight.dcm", 3,
       [](int x, int y, int f) { return int{FramePattern(x, y, f)}; }, 0},
      {"jpls.dcm", 3,
       [](int x, int y, int f) { return int{FramePattern(x, y, f)}; }, 0},
      {"rle.dcm", 3,
       [](int x, int y, int f) { return int{FramePattern(x, y, f)}; }, 0},
      {"sixteen.dcm", 1,
       [](int x, int y, int) { return Windowed(x * 64 + y, 2048, 2048); }, 1},
      {"inverted.dcm", 1,
       [](int x, int y, int) { return 255 - FramePattern(x, y, 0); }, 1},
      {"red.dcm", 1, [](int, int, int) { return 76; }, 1},
      {"ramp.dcm", 1, [](int x, int, int) { return x * 4; }, 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DicomPluginHolder holder;
    DicomPlugin* plugin = holder.get();
    ASSERT_NE(nullptr, plugin);
    EXPECT_FALSE(plugin->IsOpen());
    ASSERT_TRUE(plugin->Open(Path(c.name).c_str()));
    EXPECT_TRUE(plugin->IsOpen());
    ASSERT_EQ(c.frames, plugin->GetFrameCount());
    ASSERT_EQ(64, plugin->GetWidth());
    ASSERT_EQ(48, plugin->GetHeight());
    const std::vector<std::vector<uint8_t>> frames = Frames(plugin);
    ASSERT_EQ(static_cast<size_t>(c.frames), frames.size());
    for (int f = 0; f < c.frames; ++f) {
      ASSERT_EQ(64u * 48u, frames[f].size());
      int worst = 0;
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
          worst = std::max(
              worst, std::abs(frames[f][y * 64 + x] - c.expected(x, y, f)));
      }
      EXPECT_LE(worst, c.tolerance) << "frame " << f;
    }
    // Indices outside the file give nothing.
    EXPECT_EQ(nullptr, plugin->GetFrame(-1));
    EXPECT_EQ(nullptr, plugin->GetFrame(c.frames));
    plugin->Close();
    EXPECT_FALSE(plugin->IsOpen());
    EXPECT_EQ(0, plugin->GetFrameCount());
  }
}

// A multi-frame file is decompressed a frame at a time as its frames are
// asked for, not whole when it opens (eight 8192 x 4096 RLE frames, 8 MB,
// held 1.37 GB): opening 32 frames of a megapixel each and reading the
// first and the last holds a few frames' worth, and each frame is its own.
TEST_F(DicomPluginTest, FramesAreDecompressedOneAtATime) {
  constexpr int kSide = 1024;
  constexpr int kFrames = 32;
  {
    DicomImageLayout layout;
    layout.width = kSide;
    layout.height = kSide;
    layout.frames = std::to_string(kFrames);
    layout.values.reserve(size_t{kSide} * kSide * kFrames);
    for (int f = 0; f < kFrames; ++f) {
      for (int i = 0; i < kSide * kSide; ++i)
        layout.values.push_back(static_cast<uint16_t>((i % kSide + f) % 256));
    }
    ASSERT_TRUE(WriteDicom(Path("many.dcm"), layout));
  }
  ASSERT_TRUE(RunDicomTool("dcmcrle", {Path("many.dcm"), Path("rle.dcm")}));
  DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  ASSERT_NE(nullptr, plugin);
  const int64_t growth = testing::ResidentGrowth([&] {
    ASSERT_TRUE(plugin->Open(Path("rle.dcm").c_str()));
    ASSERT_EQ(kFrames, plugin->GetFrameCount());
    for (int f : {0, kFrames - 1, 1}) {
      SCOPED_TRACE(f);
      const uint8_t* frame = plugin->GetFrame(f);
      ASSERT_NE(nullptr, frame);
      // Each frame's own values (0 to 255 in every frame, so its minimum-
      // maximum window shows them as they are).
      for (int x : {0, 100, 255 - f, kSide - 1})
        EXPECT_NEAR((x + f) % 256, frame[x], 1) << x;
      plugin->ReleaseFrame(frame, f);
    }
  });
  EXPECT_LT(growth, int64_t{24} << 20);
  plugin->Close();
}

// An RLE fragment's header names where its segments start; DCMTK's frame
// decoder reads wherever it points. A header that points outside its
// fragment, or names more segments than RLE has, is refused at the open.
TEST_F(DicomPluginTest, RleHeadersPointingOutsideTheirFragmentAreRefused) {
  DicomImageLayout layout;
  layout.width = 64;
  layout.height = 64;
  layout.frames = "2";
  for (int i = 0; i < 64 * 64 * 2; ++i)
    layout.values.push_back(static_cast<uint16_t>(i % 200));
  ASSERT_TRUE(WriteDicom(Path("plain.dcm"), layout));
  ASSERT_TRUE(RunDicomTool("dcmcrle", {Path("plain.dcm"), Path("rle.dcm")}));
  const std::vector<uint8_t> bytes = testing::ReadBytes(Path("rle.dcm"));
  // The first frame's header: one segment, right after the 64 header bytes.
  const uint8_t kHeader[] = {1, 0, 0, 0, 64, 0, 0, 0};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(kHeader),
                              std::end(kHeader));
  ASSERT_NE(bytes.end(), at);
  const size_t header = static_cast<size_t>(at - bytes.begin());
  struct Case {
    const char* name;
    size_t offset;  // in the header
    std::vector<uint8_t> value;
  } const kCases[] = {
      {"offset_far.dcm", 4, {0x40, 0x00, 0xFF, 0xFF}},
      {"offset_in_header.dcm", 4, {0x10, 0, 0, 0}},
      {"sixteen_segments.dcm", 0, {16, 0, 0, 0}},
      {"no_segment.dcm", 0, {0, 0, 0, 0}},
  };
  DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  ASSERT_NE(nullptr, plugin);
  ASSERT_TRUE(plugin->Open(Path("rle.dcm").c_str()));
  EXPECT_EQ(2u, Frames(plugin).size());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> changed = bytes;
    std::copy(c.value.begin(), c.value.end(),
              changed.begin() + static_cast<std::ptrdiff_t>(header + c.offset));
    FILE* out = fopen(Path(c.name).c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fwrite(changed.data(), 1, changed.size(), out);
    fclose(out);
    EXPECT_FALSE(plugin->Open(Path(c.name).c_str()));
    EXPECT_FALSE(plugin->IsOpen());
  }
}

TEST_F(DicomPluginTest, PathsWithOtherCharactersOpen) {
  const std::string path =
      Path("Aufnahme \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.dcm");
  ASSERT_TRUE(WriteDicom(path, testing::ThreeFrameLayout()));
  DicomPluginHolder holder;
  ASSERT_NE(nullptr, holder.get());
  ASSERT_TRUE(holder.get()->Open(path.c_str()));
  EXPECT_EQ(3, holder.get()->GetFrameCount());
  EXPECT_EQ(3u, Frames(holder.get()).size());
}

TEST_F(DicomPluginTest, UnusableFilesAreRefused) {
  const std::string good = Path("good.dcm");
  ASSERT_TRUE(WriteDicom(good, testing::ThreeFrameLayout()));
  const std::vector<uint8_t> bytes = testing::ReadBytes(good);
  ASSERT_GT(bytes.size(), 2000u);
  auto write = [&](const std::string& name, const void* data, size_t size) {
    FILE* out = fopen(Path(name).c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fwrite(data, 1, size, out);
    fclose(out);
  };
  write("text.dcm", "just some words\n", 16);
  write("cut.dcm", bytes.data(), bytes.size() / 2);
  write("empty.dcm", "", 0);
  // Sizes the plug-in refuses from the data set alone: the pixel data is
  // far too short for them, and never decoded.
  DicomImageLayout tall;
  tall.width = 1;
  tall.height = 9000;
  tall.values.assign(16, 7);
  ASSERT_TRUE(WriteDicom(Path("tall.dcm"), tall));
  DicomImageLayout many;
  many.width = 8192;
  many.height = 8192;
  many.frames = "5";
  many.values.assign(16, 7);
  ASSERT_TRUE(WriteDicom(Path("many.dcm"), many));
  // Uncompressed pixel data shorter than the frames it claims.
  DicomImageLayout short_data = testing::ThreeFrameLayout();
  short_data.values.resize(short_data.values.size() / 3);
  ASSERT_TRUE(WriteDicom(Path("short.dcm"), short_data));
  DicomImageLayout no_frames = testing::ThreeFrameLayout();
  no_frames.frames = "0";
  ASSERT_TRUE(WriteDicom(Path("zero.dcm"), no_frames));

  DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  ASSERT_NE(nullptr, plugin);
  for (const char* name :
       {"text.dcm", "cut.dcm", "empty.dcm", "tall.dcm", "many.dcm", "short.dcm",
        "zero.dcm", "missing.dcm"}) {
    SCOPED_TRACE(name);
    // An open file is closed by a failed open too.
    ASSERT_TRUE(plugin->Open(good.c_str()));
    EXPECT_FALSE(plugin->Open(Path(name).c_str()));
    EXPECT_FALSE(plugin->IsOpen());
    EXPECT_EQ(0, plugin->GetFrameCount());
    EXPECT_EQ(nullptr, plugin->GetFrame(0));
  }
  EXPECT_FALSE(plugin->Open(nullptr));
}

// Bytes of explicit little endian elements.
void PutTag(std::vector<uint8_t>* out, uint16_t group, uint16_t element) {
  for (uint16_t half : {group, element}) {
    out->push_back(static_cast<uint8_t>(half & 0xFF));
    out->push_back(static_cast<uint8_t>(half >> 8));
  }
}
void Put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out->push_back(static_cast<uint8_t>(value >> shift));
}

// Sequences |depth| deep, each of one item holding the next, as one
// element (0040,0275), in explicit or |implicit| VR little endian; with
// |defined| every length is stated, else each sequence and item ends with
// its delimiter.
std::vector<uint8_t> NestedSequences(int depth, bool defined, bool implicit) {
  // The lengths of each level's sequence and item values, innermost first:
  // an item holds the next sequence (12 bytes of header, 8 in implicit VR),
  // a sequence its item (8 bytes).
  std::vector<uint32_t> item_lengths(depth);
  uint32_t inner = 0;
  for (int level = 0; level < depth; ++level) {
    item_lengths[level] = inner;
    inner = (implicit ? 8 : 12) + 8 + item_lengths[level];
  }
  std::vector<uint8_t> out;
  for (int level = depth - 1; level >= 0; --level) {
    PutTag(&out, 0x0040, 0x0275);
    if (!implicit)
      out.insert(out.end(), {'S', 'Q', 0, 0});
    Put32(&out, defined ? 8 + item_lengths[level] : 0xFFFFFFFFu);
    PutTag(&out, 0xFFFE, 0xE000);
    Put32(&out, defined ? item_lengths[level] : 0xFFFFFFFFu);
  }
  for (int level = 0; level < depth && !defined; ++level) {
    PutTag(&out, 0xFFFE, 0xE00D);
    Put32(&out, 0);
    PutTag(&out, 0xFFFE, 0xE0DD);
    Put32(&out, 0);
  }
  return out;
}

// A file whose sequences nest thousands deep is refused before DCMTK's
// recursive reader would overflow the stack; a few levels still open.
TEST_F(DicomPluginTest, DeeplyNestedSequencesAreRefused) {
  const std::string good = Path("good.dcm");
  ASSERT_TRUE(WriteDicom(good, testing::ThreeFrameLayout()));
  const std::string good_implicit = Path("good_implicit.dcm");
  ASSERT_TRUE(RunDicomTool("dcmconv", {"+ti", good, good_implicit}));
  const struct {
    const char* name;
    int depth;
    bool defined;
    bool implicit;
    bool opens;
  } cases[] = {
      {"shallow_undefined.dcm", 6, false, false, true},
      {"shallow_defined.dcm", 6, true, false, true},
      {"shallow_implicit.dcm", 6, true, true, true},
      {"deep_undefined.dcm", 20000, false, false, false},
      {"deep_defined.dcm", 20000, true, false, false},
      {"deep_implicit_undefined.dcm", 20000, false, true, false},
      {"deep_implicit_defined.dcm", 20000, true, true, false},
  };
  DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  ASSERT_NE(nullptr, plugin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes =
        testing::ReadBytes(c.implicit ? good_implicit : good);
    // The nesting goes in before the pixel data, where its tag belongs.
    const uint8_t pixel_tag[] = {0xE0, 0x7F, 0x10, 0x00};
    const auto pixels = std::search(bytes.begin(), bytes.end(),
                                    std::begin(pixel_tag), std::end(pixel_tag));
    ASSERT_NE(bytes.end(), pixels);
    std::vector<uint8_t> file(bytes.begin(), pixels);
    const std::vector<uint8_t> nested =
        NestedSequences(c.depth, c.defined, c.implicit);
    file.insert(file.end(), nested.begin(), nested.end());
    file.insert(file.end(), pixels, bytes.end());
    FILE* out = fopen(Path(c.name).c_str(), "wb");
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(file.size(), fwrite(file.data(), 1, file.size(), out));
    fclose(out);
    EXPECT_EQ(c.opens, plugin->Open(Path(c.name).c_str()));
    EXPECT_EQ(c.opens ? 3 : 0, plugin->GetFrameCount());
  }
}

}  // namespace dicom_plugin_test
}  // namespace wb
