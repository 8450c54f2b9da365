/*
 * Checks how picture files become whiteboard pages, with files made in memory and run through the
 * analyser that the engine selects. Plain pictures give one page, a TIFF gives a page for each
 * frame through temporary files, and metafiles are drawn at the screen's resolution. Several tests
 * set bounds on memory and pixels and look at what is left in the folder after a failure. The
 * temporary files live as long as the pages that use them, so tests clear the observer's pages
 * before they expect the folder to be empty. The last test covers pictures handed over as memory
 * instead of a file.
 */
#include "meeting/whiteboard/analyser/wb_image_analyser.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ref_counted_memory.h"
#include "base/run_loop.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "core/jbase/qt_supports/screen_dpi.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/image_pages.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Copies the block while the object returned by data() is held, so the bytes stay usable after the
// page is gone.
std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  base::ReleasableMemory data = block->data();
  return std::vector<uint8_t>(data.data(), data.data() + block->size());
}

gfx::Size JpegSize(const scoped_refptr<base::WrappedMemory>& block) {
  const std::vector<uint8_t> bytes = BytesOf(block);
  return base::JpegCodec::GetImageSize(bytes.data(), bytes.size());
}

std::vector<std::string> TiffFramesIn(const base::FilePath& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.value())) {
    const std::string name = entry.path().filename();
    // rfind with a start of 0 can match at the beginning alone, so this keeps the names with that
    // prefix and leaves out the source picture in the same folder.
    if (name.rfind("tiff_frame_", 0) == 0)
      names.push_back(name);
  }
  return names;
}

// A small JPEG whose frame header claims `width` x `height`: its scan is
// far too short for that size, so it decodes to a warning.
std::vector<uint8_t> JpegClaiming(int width, int height) {
  std::vector<uint8_t> bytes = testing::MakeJpeg(64, 64);
  // The bound keeps i + 8, the last byte written below, inside the file.
  for (size_t i = 0; i + 9 < bytes.size(); ++i) {
    // 0xFF 0xC0 is the marker of a baseline frame header. Two bytes of length and one of precision
    // follow it, then the height and the width with the high byte first: 8192 is 0x2000 and is
    // stored as 0x20, 0x00.
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = static_cast<uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<uint8_t>(height);
      bytes[i + 7] = static_cast<uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<uint8_t>(width);
      // Stops at the first header, so the same two bytes further on are left alone.
      break;
    }
  }
  return bytes;
}

class ImageAnalyserTest : public AnalyserEngineFixture {
 protected:
  // Runs the file through the selected face and waits for its end.
  void Analyse(const std::string& name,
               const std::vector<uint8_t>& bytes,
               RecordingObserver* observer) {
    const base::FilePath file = WriteFile(name, AsText(bytes));
    int error = 0;
    IWBAnalyser* face = Select(file, &error);
    // Leaves this helper but not the test, so the callers check the number of notifications before
    // they use one.
    ASSERT_NE(nullptr, face);
    const int task = face->Analyse(observer, file, "", -1, -1, 0);
    EXPECT_GE(task, 0);
    // A task that was not taken sends no end, and waiting for one would never return.
    if (task >= 0)
      observer->WaitForTaskOver();
    // The engine's way after a task: the analyser takes the next one.
    face->CancelTask(task);
    face->Release();
  }
};

TEST_F(ImageAnalyserTest, PicturesBecomeOnePage) {
  // The page is at most 1920 wide: 4000 x 3000 is scaled by 1920 / 4000 = 0.48 to 1920 x 1440 and
  // encoded again. JPEG and PNG files that fit keep their bytes, while a BMP becomes a JPEG at its
  // own size. Format 1 is JPEG and 2 is PNG, as the decoding below shows.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height, format;
    bool sameBytes;
  } const kCases[] = {
      {"big.jpg", testing::MakeJpeg(4000, 3000, 80), 1920, 1440, 1, false},
      {"wide.png", testing::MakePng(1920, 1080), 1920, 1080, 2, true},
      {"small.jpeg", testing::MakeJpeg(300, 200), 300, 200, 1, true},
      {"picture.bmp", testing::MakeBmp(120, 80), 120, 80, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingObserver observer;
    Analyse(c.name, c.bytes, &observer);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(0, observer.begins[0].result);
    EXPECT_EQ(2, observer.begins[0].docKind);
    EXPECT_EQ(static_cast<int64_t>(c.bytes.size()),
              observer.begins[0].attributes.source_size());
    ASSERT_EQ(1u, observer.pages.size());
    const AnalysedPage& page = observer.pages[0];
    EXPECT_EQ(c.width, page.pixelWidth);
    EXPECT_EQ(c.height, page.pixelHeight);
    EXPECT_EQ(c.width, page.width);
    EXPECT_EQ(c.format, page.primaryFormat);
    const std::vector<uint8_t> data = BytesOf(page.primaryData);
    EXPECT_EQ(c.sameBytes, data == c.bytes);
    // Decodes the page's data as well, so the stated size is checked against the picture and not
    // just against the page's fields.
    std::vector<uint8_t> rows;
    int w = 0;
    int h = 0;
    const bool decoded = c.format == 1
                             ? base::JpegCodec::Decode(data.data(), data.size(),
                                                       2, &rows, &w, &h)
                             : base::PngCodec::Decode(data.data(), data.size(),
                                                      2, &rows, &w, &h);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(c.width, w);
    EXPECT_EQ(c.height, h);
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(0, observer.ends[0].result);
  }
}

// A picture larger than a page is decoded only as large as the page needs:
// a 2 KB file claiming 8192 x 8192 pixels once took 256 MiB of rows before
// its decoder found the scan short. It is refused, within a bounded peak.
TEST_F(ImageAnalyserTest, LargeJpegIsDecodedAtThePagesScale) {
  const base::FilePath file =
      WriteFile("claims.jpg", AsText(JpegClaiming(8192, 8192)));
  const int64_t growth =
      testing::ResidentGrowth([&] { EXPECT_EQ(nullptr, LoadImageFile(file)); });
  // The limit is 64 MiB, a quarter of the 8192 * 8192 * 4 bytes that the rows take at full size,
  // so decoding at full size cannot pass.
  EXPECT_LT(growth, int64_t{64} << 20);
}

TEST_F(ImageAnalyserTest, RefusedAndUnreadablePictures) {
  std::vector<uint8_t> zeroSize = testing::MakePng(10, 10);
  // In a PNG the width takes bytes 16 to 19, after 8 bytes of signature, 4 of chunk length and 4
  // of chunk type. Setting them to 0 leaves the signature intact and makes the width 0.
  std::fill(zeroSize.begin() + 16, zeroSize.begin() + 20, 0);
  const std::vector<uint8_t> garbage(200, 0x42);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } const kCases[] = {
      {"p.gif", {'G', 'I', 'F', '8', '9', 'a'}},
      {"zero.png", zeroSize},
      // Sizes where a PNG keeps them, but no PNG signature.
      {"fake.png",
       {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
        0x11, 0x11, 0x11, 0x11, 0x11, 0,    0,    0,    100,  0,    0,
        0,    50,   0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}},
      {"broken.bmp", garbage},
      {"broken.emf", garbage},
      {"broken.wmf", garbage},
      {"broken.tif", garbage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingObserver observer;
    Analyse(c.name, c.bytes, &observer);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(-1, observer.begins[0].result);
    // The failure is told by the begin alone: no page and no end follow it.
    EXPECT_TRUE(observer.pages.empty());
    EXPECT_TRUE(observer.ends.empty());
    // The loader for a single picture must refuse the same files as the analyser.
    EXPECT_EQ(nullptr, LoadImageFile(dir_.GetPath().Append(c.name)));
  }
}

TEST_F(ImageAnalyserTest, TiffGivesOnePagePerFrameThroughTemporaryFiles) {
  RecordingObserver observer;
  Analyse("three.tiff", testing::MakeTiff(64, 48, 3), &observer);
  ASSERT_EQ(1u, observer.counts.size());
  EXPECT_EQ(3, observer.counts[0].pageCount);
  ASSERT_EQ(3u, observer.pages.size());
  for (int i = 0; i < 3; ++i) {
    const AnalysedPage& page = observer.pages[i];
    EXPECT_EQ(i, page.pageIndex);
    EXPECT_EQ(1, page.primaryFormat);
    EXPECT_EQ(gfx::Size(64, 48), JpegSize(page.primaryData));
    const std::vector<uint8_t> data = BytesOf(page.primaryData);
    std::vector<uint8_t> rows;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(
        base::JpegCodec::Decode(data.data(), data.size(), 2, &rows, &w, &h));
    uint32_t pixel = 0;
    std::memcpy(&pixel, rows.data(), 4);
    // JPEG changes colours slightly, so the first pixel may be off by 8. The colour differs by
    // frame, which shows that page i really holds frame i.
    EXPECT_LE(testing::ColorDistance(testing::FrameColor(i), pixel), 8);
  }
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
  // The frames lie on disk while the observer still holds the pages.
  EXPECT_EQ(3u, TiffFramesIn(dir_.GetPath()).size());
  // Dropping the pages releases their data, and the files go with it.
  observer.pages.clear();
  EXPECT_TRUE(TiffFramesIn(dir_.GetPath()).empty());
  // The first frame alone for a picture inserted into a page.
  auto first = LoadImageFile(dir_.GetPath().Append("three.tiff"));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(64, first->pixelWidth);
}

// A frame that decodes beyond the decoders' bound (8192 x 8192 pixels),
// though its file is small, is refused: the task ends with an error after
// the frames before it, and nothing of the frame is left behind.
TEST_F(ImageAnalyserTest, TiffFrameAboveTheBoundEndsTheTask) {
  RecordingObserver observer;
  // Frame 1 claims 8193 x 8192 pixels, one column more than the bound: 67,117,056 against
  // 67,108,864.
  Analyse("large.tif", testing::MakeTiffClaiming(16, 16, 3, 1, 8193, 8192),
          &observer);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  ASSERT_EQ(1u, observer.counts.size());
  // The count still includes all three frames, because it is sent before the bad frame is decoded.
  EXPECT_EQ(3, observer.counts[0].pageCount);
  ASSERT_EQ(1u, observer.pages.size());
  EXPECT_EQ(0, observer.pages[0].pageIndex);
  EXPECT_EQ(gfx::Size(16, 16), JpegSize(observer.pages[0].primaryData));
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(-1, observer.ends[0].result);
  observer.pages.clear();
  // Neither the frame that was sent nor the refused one leaves a file once the page is released.
  EXPECT_TRUE(TiffFramesIn(dir_.GetPath()).empty());
}

// The pixels of all frames together are bounded, not only each frame's: a
// file of many frames that each pass the frame bound (thousands of
// 8192 x 8192 frames sharing one strip took hours) ends with an error at
// the frame that goes beyond the budget, and leaves no frame behind.
TEST_F(ImageAnalyserTest, TiffFramesBeyondThePixelBudgetEndTheTask) {
  // A frame has 64 * 48 = 3072 pixels. A budget of 9216 holds three frames exactly, and the fourth
  // would need 12288, so three pages come before the error. A budget for six frames lets all six
  // pass, as reaching it is allowed. With 3071 even the first frame is too much.
  struct Case {
    int frames;
    int64_t budget;
    size_t pages;
    int result;
  } const kCases[] = {
      {6, 3 * 64 * 48, 3, -1},
      {6, 6 * 64 * 48, 6, 0},
      {3, 64 * 48 - 1, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.budget);
    WBImageAnalyser::SetTiffPixelBudgetForTesting(c.budget);
    RecordingObserver observer;
    Analyse("frames.tiff", testing::MakeTiff(64, 48, c.frames), &observer);
    // The budget is static and would otherwise still hold for the tests that run after this one.
    WBImageAnalyser::SetTiffPixelBudgetForTesting(0);
    ASSERT_EQ(1u, observer.counts.size());
    // The budget has no effect on the count, which gives all frames of the file.
    EXPECT_EQ(c.frames, observer.counts[0].pageCount);
    EXPECT_EQ(c.pages, observer.pages.size());
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(c.result, observer.ends[0].result);
    observer.pages.clear();
    EXPECT_TRUE(TiffFramesIn(dir_.GetPath()).empty());
  }
}

TEST_F(ImageAnalyserTest, TiffTaskCancelledAfterAFrameSendsNothingMore) {
  const base::FilePath file =
      WriteFile("cancel.tif", AsText(testing::MakeTiff(32, 32, 3)));
  int error = 0;
  IWBAnalyser* face = Select(file, &error);
  ASSERT_NE(nullptr, face);
  RecordingObserver observer;
  int task = -1;
  // The callback reads `task` through its reference. It runs from this thread's loop, after
  // Analyse has returned and set the id, so it does not see the -1.
  observer.on_page = [&](const AnalysedPage& page) {
    if (page.pageIndex == 1)
      face->CancelTask(task);
  };
  task = face->Analyse(&observer, file, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  // A cancelled task sends no end, so the test waits for the thread itself and then empties the
  // loop, where a third page or an end would show up.
  WaitForAnalyserThread();
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(2u, observer.pages.size());
  EXPECT_EQ(1, observer.pages[1].pageIndex);
  EXPECT_TRUE(observer.ends.empty());
  face->Release();
}

TEST_F(ImageAnalyserTest, TiffFrameWithoutAScratchFolderEndsTheTask) {
  engine_->CancelAllTasks();
  // The engine starts again with a scratch folder that does not exist. The start itself succeeds;
  // the error comes when the first frame needs a temporary file, after a good begin.
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath().Append("missing")));
  RecordingObserver observer;
  Analyse("frames.tif", testing::MakeTiff(16, 16, 3), &observer);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  EXPECT_TRUE(observer.pages.empty());
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(-1, observer.ends[0].result);
}

TEST_F(ImageAnalyserTest, MetafileAtTheScreensResolution) {
  // 80 dots per inch: the page is the screen's resolution over 80 times
  // the metafile's pixel size.
  const std::vector<uint8_t> emf =
      testing::MakeEmf(160, 80, 80, gfx::Rect(0, 0, 80, 80));
  RecordingObserver observer;
  Analyse("drawing.emf", emf, &observer);
  ASSERT_EQ(1u, observer.pages.size());
  const AnalysedPage& page = observer.pages[0];
  // The metafile is 160 / 80 = 2 inches wide and 1 inch high, so a screen of 96 dots per inch
  // gives 192 x 96 pixels. The cast drops any fraction.
  const int width = static_cast<int>(160.0 / 80 * GetScreenDpiX());
  const int height = static_cast<int>(80.0 / 80 * GetScreenDpiY());
  EXPECT_EQ(width, page.pixelWidth);
  EXPECT_EQ(height, page.pixelHeight);
  EXPECT_EQ(5, page.primaryFormat);
  // The metafile goes out unchanged as the primary data, with a JPEG drawn from it at the page's
  // size as the secondary data.
  EXPECT_EQ(emf, BytesOf(page.primaryData));
  EXPECT_EQ(1, page.secondaryFormat);
  EXPECT_EQ(gfx::Size(width, height), JpegSize(page.secondaryData));
}

TEST_F(ImageAnalyserTest, WindowsMetafileIsAJpegPageAtTheScreensResolution) {
  // One inch wide and half an inch high at 1440 units an inch, its left
  // half red.
  const std::vector<uint8_t> wmf =
      testing::MakeWmf(1440, 720, 1440, gfx::Rect(0, 0, 720, 720));
  RecordingObserver observer;
  Analyse("drawing.wmf", wmf, &observer);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  ASSERT_EQ(1u, observer.pages.size());
  const AnalysedPage& page = observer.pages[0];
  // At 96 dots per inch the 1440 x 720 units become 96 x 48 pixels. Both sides use the horizontal
  // resolution, unlike the EMF page, which takes the vertical one for its height.
  const int width = static_cast<int>(1440 * (GetScreenDpiX() / 1440.0f));
  const int height = static_cast<int>(720 * (GetScreenDpiX() / 1440.0f));
  EXPECT_EQ(width, page.pixelWidth);
  EXPECT_EQ(height, page.pixelHeight);
  // A WMF page has the drawn JPEG as its primary data, where an EMF page has the metafile.
  EXPECT_EQ(1, page.primaryFormat);
  const std::vector<uint8_t> jpeg = BytesOf(page.primaryData);
  std::vector<uint8_t> rows;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(base::JpegCodec::Decode(
      jpeg.data(), jpeg.size(), base::JpegCodec::FORMAT_NATIVE, &rows, &w, &h));
  ASSERT_EQ(gfx::Size(width, height), gfx::Size(w, h));
  // Reads one pixel of four bytes and sets its alpha to 255, so that just the colours count in the
  // comparison.
  auto at = [&](int x, int y) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, rows.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
    return pixel | 0xFF000000u;
  };
  // The samples lie in the middle of the two halves, at x = 24 and x = 72 for a width of 96, away
  // from the edge where JPEG blends red into white.
  EXPECT_LE(testing::ColorDistance(0xFFFF0000u, at(w / 4, h / 2)), 8);
  EXPECT_LE(testing::ColorDistance(0xFFFFFFFFu, at(3 * w / 4, h / 2)), 8);
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
}

TEST_F(ImageAnalyserTest, PixelPagesAndInMemoryPictures) {
  std::vector<uint8_t> pixels = testing::PatternPixels(40, 30);
  auto block = base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(pixels));
  // The block holds rows of 40 * 4 = 160 bytes, 30 of them. Refused are a width of 0, a stride of
  // 100 that is shorter than a row, and 31 rows, which need 4960 bytes where the block has 4800.
  EXPECT_EQ(nullptr, MakePixelImagePage(block, 0, 30, 160));
  EXPECT_EQ(nullptr, MakePixelImagePage(block, 40, 30, 100));
  EXPECT_EQ(nullptr, MakePixelImagePage(block, 40, 31, 160));
  auto page = MakePixelImagePage(block, 40, 30, 160);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(gfx::Size(40, 30), JpegSize(page->primaryData));

  const std::vector<uint8_t> png = testing::MakePng(20, 10);
  int error = 0;
  // The second round selects the analyser with the same bytes but uses them up before the real
  // task starts.
  for (bool withBytes : {true, false}) {
    SCOPED_TRACE(withBytes);
    IWBAnalyser* face = engine_->SelectAnalyserWithData(
        engine_, png.data(), png.size(), 2, 20, 10, &error);
    ASSERT_NE(nullptr, face);
    // Get() returns the shared analyser that the selection gave the bytes to, so this direct call
    // consumes them and the task below finds none.
    if (!withBytes) {
      // A task without new bytes: the first task took them.
      WBImageAnalyserWithData::Get()->StartAnalyse(0, base::FilePath(), "", 0,
                                                   0, 0);
    }
    RecordingObserver observer;
    const int task = face->Analyse(&observer, base::FilePath(), "", 20, 10, 0);
    EXPECT_GE(task, 0);
    if (task >= 0)
      observer.WaitForTaskOver();
    face->CancelTask(task);
    face->Release();
    ASSERT_EQ(1u, observer.begins.size());
    if (withBytes) {
      EXPECT_EQ(0, observer.begins[0].result);
      ASSERT_EQ(1u, observer.pages.size());
      // The picture fits a page, so the PNG from memory arrives with its bytes unchanged.
      EXPECT_EQ(png, BytesOf(observer.pages[0].primaryData));
      EXPECT_EQ(20, observer.pages[0].pixelWidth);
    } else {
      // Without bytes the task is still accepted and gets its answer, a failed begin, so the wait
      // above returns in this round too.
      EXPECT_EQ(-1, observer.begins[0].result);
      EXPECT_TRUE(observer.pages.empty());
    }
  }
}

}  // namespace
}  // namespace wb::test
