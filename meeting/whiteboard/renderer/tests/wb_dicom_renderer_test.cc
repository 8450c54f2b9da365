/*
 * Feeds a three-frame DICOM file to the renderer as page 0's data and checks both what is drawn
 * and what is left on disk. Frames are compared pixel by pixel with the pattern the test file was
 * built from, and a canvas that still holds its fill colour proves that nothing was drawn. The
 * disk checks list the scratch folder: one copy while a document is open, none after a refusal or
 * once the renderer is gone. The remaining tests cover the copy's extension, drawing from a second
 * thread and the grey-to-BGRA helper.
 */
#include "meeting/whiteboard/renderer/wb_dicom_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/dicom_frames.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace wb {
// Named: the folder's tests compile in batches.
namespace dicom_renderer_test {

namespace fs = std::filesystem;

// The three colour channels differ, so no grey frame pixel can be mistaken for this fill.
constexpr uint32_t kNotDrawn = 0xFF123456u;

scoped_refptr<base::WrappedMemory> Block(const std::vector<uint8_t>& bytes) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(bytes));
}

// Each text is cut to its field's size and no terminator is added, so a text as long as the field
// leaves no zero byte inside it.
WBDocAttributes Attributes(const std::string& version,
                           const std::string& extension) {
  WBDocAttributes attributes;
  std::memcpy(attributes.bytes + WBDocAttributes::kVersionOffset,
              version.data(),
              std::min(version.size(), WBDocAttributes::kVersionSize));
  std::memcpy(attributes.bytes + WBDocAttributes::kExtensionOffset,
              extension.data(),
              std::min(extension.size(), WBDocAttributes::kExtensionSize));
  return attributes;
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty set instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.insert(entry.path().filename());
  return names;
}

// The image buffer draws straight into the vector's storage, so the vector must not be resized
// while the canvas is in use. Rows are w * 4 bytes apart, without padding.
struct PageCanvas {
  PageCanvas(int w, int h)
      : pixels(static_cast<size_t>(w) * h, kNotDrawn),
        buffer(pixels.data(), w, h, w * 4) {}
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * buffer.width() + x];
  }
  // Must stay declared before the buffer: members are initialised in declaration order, and the
  // buffer takes this vector's data pointer.
  std::vector<uint32_t> pixels;
  base::ImageBuffer buffer;
};

class DicomRendererTest : public testing::RendererFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    three_frames_ = testing::ThreeFrameFile(dir_.GetPath().value());
    ASSERT_FALSE(three_frames_.empty());
    // The folder the renderer puts its copy in. The tests count its entries, so anything else
    // stored there would make them fail.
    scratch_ = GetRendererTempDir();
    ASSERT_FALSE(scratch_.empty());
  }
  base::ScopedTempDir dir_;
  std::vector<uint8_t> three_frames_;
  std::string scratch_;
};

TEST_F(DicomRendererTest, FramesShowTheirStoredPatterns) {
  const WBDocAttributes attributes = Attributes("2.0", ".dcm");
  auto renderer = std::make_unique<WBDicomRenderer>();
  renderer->Initialize(3, 64, 48, &attributes);
  ASSERT_TRUE(renderer->SetPageData(0, Block(three_frames_)));
  const base::FilePath copy = renderer->temporary_file();
  EXPECT_EQ(scratch_, copy.DirName().value());
  EXPECT_EQ(".dcm", copy.FinalExtension());
  // The whole file came with page 0; the other pages have no data of their own and are still
  // accepted.
  EXPECT_TRUE(renderer->SetPageData(1, nullptr));
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    // At the frame's own size the pixels are the stored values.
    PageCanvas same(64, 48);
    const gfx::Rect whole(0, 0, 64, 48);
    renderer->SynchronousRender(page, &whole, &same.buffer);
    for (int y = 0; y < 48; y += 7) {
      for (int x = 0; x < 64; x += 5) {
        const uint32_t g = testing::FramePattern(x, y, page);
        // One grey value fills all three channels under an opaque alpha: a stored 0x20 must read
        // back as 0xFF202020.
        ASSERT_EQ(0xFF000000u | g << 16 | g << 8 | g, same.at(x, y))
            << x << ", " << y;
      }
    }
    // Scaled to 128 x 96, each pixel lies within its source neighbours.
    PageCanvas doubled(128, 96);
    const gfx::Rect big(0, 0, 128, 96);
    renderer->SynchronousRender(page, &big, &doubled.buffer);
    // Both loops stay one pixel away from the frame's edge, because the 3 x 3 search below reads x
    // - 1 to x + 1 and y - 1 to y + 1.
    for (int y = 1; y < 47; y += 5) {
      for (int x = 1; x < 63; x += 4) {
        int low = 255;
        int high = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            low =
                std::min<int>(low, testing::FramePattern(x + dx, y + dy, page));
            high = std::max<int>(high,
                                 testing::FramePattern(x + dx, y + dy, page));
          }
        }
        // The centre of target pixel 2x lies at x - 0.25 in the source: for x = 5, pixel 10 falls
        // at 4.75, between columns 4 and 5. The 3 x 3 block around (x, y) therefore holds every
        // value a bilinear mix could use.
        const uint32_t pixel = doubled.at(2 * x, 2 * y);
        const int blue = pixel & 0xFF;
        // The scaler rounds opaque alpha a little.
        EXPECT_GE(pixel >> 24, 0xF8u);
        EXPECT_EQ(blue, static_cast<int>((pixel >> 16) & 0xFF));
        // One grey level of slack on either side leaves room for the scaler's rounding.
        EXPECT_GE(blue, low - 1) << x << ", " << y;
        EXPECT_LE(blue, high + 1) << x << ", " << y;
      }
    }
  }
  // Pages outside the document draw nothing.
  for (int page : {-1, 3, 1000}) {
    PageCanvas canvas(8, 8);
    const gfx::Rect whole(0, 0, 8, 8);
    renderer->SynchronousRender(page, &whole, &canvas.buffer);
    EXPECT_EQ(kNotDrawn, canvas.at(4, 4)) << page;
  }
  // Page 0's data again: the open file stays, nothing new is written.
  EXPECT_TRUE(renderer->SetPageData(0, Block(three_frames_)));
  EXPECT_EQ(copy, renderer->temporary_file());
  EXPECT_EQ(1u, Listing(scratch_).size());
  // Destroying the renderer is what removes the copy.
  renderer.reset();
  EXPECT_TRUE(Listing(scratch_).empty());
}

TEST_F(DicomRendererTest, RefusedDataLeavesNoCopy) {
  const std::vector<uint8_t> text = {'n', 'o', ' ', 'D', 'I', 'C', 'O', 'M'};
  // Each case has a single reason to fail: the first two pair a good file with a version other
  // than 2.0, the last two pair the right version with no data or with bytes that are not DICOM.
  const struct {
    const char* version;
    const std::vector<uint8_t>* bytes;
  } kCases[] = {
      {"1.0", &three_frames_},
      {"", &three_frames_},
      {"2.0", nullptr},
      {"2.0", &text},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.version);
    const WBDocAttributes attributes = Attributes(c.version, ".dcm");
    WBDicomRenderer renderer;
    renderer.Initialize(3, 64, 48, &attributes);
    EXPECT_FALSE(renderer.SetPageData(0, c.bytes ? Block(*c.bytes) : nullptr));
    EXPECT_TRUE(renderer.temporary_file().empty());
    // Checked while the renderer is still alive, so the destructor's clean-up cannot hide a copy
    // left by the refusal.
    EXPECT_TRUE(Listing(scratch_).empty());
    PageCanvas canvas(8, 8);
    const gfx::Rect whole(0, 0, 8, 8);
    renderer.SynchronousRender(0, &whole, &canvas.buffer);
    EXPECT_EQ(kNotDrawn, canvas.at(4, 4));
  }
}

// The extension comes from whoever opened the document: only a short run
// of ASCII letters and digits is taken, and the copy never leaves the
// scratch folder.
TEST_F(DicomRendererTest, TheCopysExtensionStaysInsideTheScratchFolder) {
  // An extension is taken with or without its dot and gets one in the result. Fifteen letters are
  // still accepted, an empty extension stays empty, and anything else that does not qualify is
  // replaced by .dcm as a whole rather than trimmed.
  const struct {
    std::string extension;
    std::string expected;
  } kCases[] = {
      {".dcm", ".dcm"},
      {"dcm", ".dcm"},
      {".DICOM2", ".DICOM2"},
      {"", ""},
      {".abcdefghijklmno", ".abcdefghijklmno"},
      // Sixteen letters fill the field: one too many.
      {"abcdefghijklmnop", ".dcm"},
      {".x/../../name", ".dcm"},
      {"/../x", ".dcm"},
      {"..", ".dcm"},
      {".", ".dcm"},
      {".d\xC3\xA9", ".dcm"},
      {".a b", ".dcm"},
  };
  const fs::path scratch(scratch_);
  // Taken before any copy is written. Comparing it again in each case shows up a file that a path
  // such as /../x would have put beside the scratch folder.
  const std::set<std::string> around = Listing(scratch.parent_path());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.extension);
    const WBDocAttributes attributes = Attributes("2.0", c.extension);
    EXPECT_EQ(c.expected, DicomCopyExtension(attributes));
    auto renderer = std::make_unique<WBDicomRenderer>();
    renderer->Initialize(3, 64, 48, &attributes);
    ASSERT_TRUE(renderer->SetPageData(0, Block(three_frames_)));
    const std::string copy = renderer->temporary_file().value();
    EXPECT_EQ(scratch, fs::path(copy).parent_path());
    // For the empty extension this takes substr at size(), which is valid and yields an empty
    // string.
    EXPECT_EQ(c.expected, copy.substr(copy.size() - c.expected.size()));
    EXPECT_EQ(1u, Listing(scratch).size());
    EXPECT_EQ(around, Listing(scratch.parent_path()));
    renderer.reset();
    EXPECT_TRUE(Listing(scratch).empty());
  }
}

TEST_F(DicomRendererTest, ExtensionsAreCutAtACharacterBoundary) {
  const std::string two_byte = "\xC3\xA9";
  // The limit counts bytes, not characters. Fourteen bytes plus a two-byte letter make 16, so the
  // letter goes entirely and 14 remain; thirteen plus two make exactly 15, so it stays and only
  // the x is lost. A dot and five three-byte characters also make 16, and the cut falls back to 1
  // + 4 * 3 = 13.
  const struct {
    std::string text;
    size_t bytes;
    std::string expected;
  } kCases[] = {
      {".dcm", 15, ".dcm"},
      {".abcdefghijklmnopq", 15, ".abcdefghijklmn"},
      {".abcdefghijklm" + two_byte, 15, ".abcdefghijklm"},
      {".abcdefghijklmn" + two_byte, 15, ".abcdefghijklmn"},
      {".abcdefghijkl" + two_byte + "x", 15, ".abcdefghijkl" + two_byte},
      {".\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 15,
       ".\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.expected, CutUtf8(c.text, c.bytes)) << c.text;
}

TEST_F(DicomRendererTest, DrawingFromAnotherThreadRunsOnTheUiThread) {
  const WBDocAttributes attributes = Attributes("2.0", ".dcm");
  WBDicomRenderer renderer;
  renderer.Initialize(3, 64, 48, &attributes);
  ASSERT_TRUE(renderer.SetPageData(0, Block(three_frames_)));
  PageCanvas canvas(64, 48);
  // Atomic because this thread polls it while the other one may be setting it.
  std::atomic<bool> done{false};
  std::thread other([&] {
    const gfx::Rect whole(0, 0, 64, 48);
    renderer.SynchronousRender(2, &whole, &canvas.buffer);
    done = true;
  });
  // This loop has to run before the join: the drawing is carried out on this thread, so joining
  // first would leave both threads waiting for each other.
  RunUntil([&] { return done.load(); });
  other.join();
  const uint32_t g = testing::FramePattern(10, 10, 2);
  EXPECT_EQ(0xFF000000u | g << 16 | g << 8 | g, canvas.at(10, 10));
}

TEST(DicomFramesTest, GreyBecomesOpaqueBgra) {
  const uint8_t grey[] = {0, 200};
  // Each grey byte becomes four bytes in the order blue, green, red, alpha: 200 is 0xC8, giving C8
  // C8 C8 FF.
  EXPECT_EQ(
      (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xFF, 0xC8, 0xC8, 0xC8, 0xFF}),
      ExpandGreyFrame(grey, 2, 1));
  EXPECT_TRUE(ExpandGreyFrame(grey, 0, 1).empty());
  EXPECT_TRUE(ExpandGreyFrame(nullptr, 2, 1).empty());
  // The array holds two bytes only, so the width has to be refused before any pixel is read.
  EXPECT_TRUE(ExpandGreyFrame(grey, 8193, 1).empty());
  EXPECT_TRUE(ExpandGreyFrame(grey, 1, -1).empty());
}

}  // namespace dicom_renderer_test
}  // namespace wb
