/*
 * Writes small DICOM files, runs them through WBDicomAnalyser and checks the begin, the count, the
 * pages and the end that a recording observer collects. The first test goes through the engine's
 * selection of an analyser, the others call the analyser directly through a helper that also frees
 * it for the next file. One test puts its own encoder in place of the JPEG one to see the raw
 * pixels, and the teardown takes it out again because it is shared by all tests. The last two
 * cover the stored extension and files that fail before a page is sent.
 */
#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/jbase/jpeg_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace wb::test {
// Named: the folder's tests compile in batches.
namespace dicom_analyser_test {

// Copies the block while the memory object returned by data() is still held, so the result does
// not depend on the mapping afterwards.
std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  base::ReleasableMemory data = block->data();
  return std::vector<uint8_t>(data.data(), data.data() + block->size());
}

// Reads a text field up to its first zero byte or its full size, so a field filled to the last
// byte without a terminator is still read within its bounds.
std::string Field(const WBDocAttributes& attributes,
                  size_t offset,
                  size_t size) {
  const char* begin = reinterpret_cast<const char*>(attributes.bytes) + offset;
  return std::string(begin, strnlen(begin, size));
}

bool AllZero(const WBDocAttributes& attributes) {
  for (uint8_t byte : attributes.bytes) {
    if (byte != 0)
      return false;
  }
  return true;
}

class DicomAnalyserTest : public AnalyserEngineFixture {
 protected:
  void TearDown() override {
    AnalyserEngineFixture::TearDown();
    // The encoder is static, and a test's lambda may refer to that test's local variables, so it
    // must not stay in place for the next test. It goes after the fixture's teardown.
    WBDicomAnalyser::SetEncoderForTesting(nullptr);
  }
  // Runs `file` through the DICOM analyser itself and waits for the end.
  void Analyse(const base::FilePath& file, RecordingObserver* observer) {
    WBDicomAnalyser* analyser = WBDicomAnalyser::Get();
    ASSERT_NE(nullptr, analyser);
    const int task = analyser->Analyse(observer, file, "", -1, -1, 0);
    ASSERT_GE(task, 0);
    observer->WaitForTaskOver();
    // The end notice can arrive while the analyser thread is still returning from the task, so the
    // thread is waited for as well before the analyser is used again.
    WaitForAnalyserThread();
    analyser->CancelTask(task);
  }
  std::string Path(const std::string& name) const {
    return dir_.GetPath().Append(name).value();
  }
};

TEST_F(DicomAnalyserTest, EveryFrameBecomesAPageWithItsPicture) {
  ASSERT_TRUE(WBDicomAnalyser::Get()->Initialize());
  const std::vector<uint8_t> file =
      testing::ThreeFrameFile(dir_.GetPath().value());
  ASSERT_FALSE(file.empty());
  const base::FilePath path(Path("three_frames.dcm"));
  int error = 0;
  IWBAnalyser* face = Select(path, &error);
  ASSERT_NE(nullptr, face);
  EXPECT_EQ(6, face->GetKind());
  RecordingObserver observer;
  const int task = face->Analyse(&observer, path, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  observer.WaitForTaskOver();
  face->CancelTask(task);
  face->Release();

  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "page",
                                      "end"}),
            observer.order);
  // The comparison above does not stop the test when it fails; at() then throws on an empty list
  // where an index would read past it.
  const AnalyseTaskBegin& begin = observer.begins.at(0);
  EXPECT_EQ(0, begin.result);
  EXPECT_EQ(5, begin.docKind);
  EXPECT_EQ(2, begin.docKindExtra);
  EXPECT_EQ("2.0", Field(begin.attributes, WBDocAttributes::kVersionOffset,
                         WBDocAttributes::kVersionSize));
  EXPECT_EQ(".dcm", Field(begin.attributes, WBDocAttributes::kExtensionOffset,
                          WBDocAttributes::kExtensionSize));
  EXPECT_EQ("", Field(begin.attributes, WBDocAttributes::kPasswordOffset,
                      WBDocAttributes::kPasswordSize));
  EXPECT_EQ(static_cast<int64_t>(file.size()), begin.attributes.source_size());
  EXPECT_EQ(3, observer.counts.at(0).pageCount);
  ASSERT_EQ(3u, observer.pages.size());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AnalysedPage& page = observer.pages[i];
    EXPECT_EQ(i, page.pageIndex);
    EXPECT_EQ(64, page.width);
    EXPECT_EQ(48, page.height);
    EXPECT_EQ(64, page.pixelWidth);
    EXPECT_EQ(48, page.pixelHeight);
    EXPECT_EQ(1, page.stepCount);
    EXPECT_EQ(-1, page.primaryFormat);
    EXPECT_EQ(1, page.secondaryFormat);
    // The first page alone carries the source file, which is compared byte for byte after the
    // loop; the pages after it hold just their JPEG.
    EXPECT_EQ(i == 0, page.primaryData != nullptr);
    ASSERT_NE(nullptr, page.secondaryData);
    const std::vector<uint8_t> jpeg = BytesOf(page.secondaryData);
    std::vector<uint8_t> rows;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(
        base::JpegCodec::Decode(jpeg.data(), jpeg.size(), 2, &rows, &w, &h));
    ASSERT_EQ(64, w);
    ASSERT_EQ(48, h);
    // Away from the black and white pixels of the first row the picture
    // keeps the stored values closely.
    int worst = 0;
    for (int y = 2; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Rows are 64 pixels of 4 bytes without padding, so pixel (3, 2) starts at (2 * 64 + 3) *
        // 4 = 524. The picture is grey, so its first colour byte is enough to compare.
        worst = std::max(worst, std::abs(rows[(y * 64 + x) * 4] -
                                         testing::FramePattern(x, y, i)));
      }
    }
    // JPEG is lossy, so the largest difference over the frame is bounded instead of asking for
    // equal values. The frame number goes into the pattern, which also catches frames sent in the
    // wrong order.
    EXPECT_LE(worst, 12);
  }
  EXPECT_EQ(file, BytesOf(observer.pages[0].primaryData));
  EXPECT_EQ(0, observer.ends.at(0).result);
}

TEST_F(DicomAnalyserTest, GreyReachesTheEncoderAsOpaqueBgra) {
  std::vector<std::vector<uint8_t>> handed;
  std::vector<int> strides;
  WBDicomAnalyser::SetEncoderForTesting([&](const uint8_t* pixels, int width,
                                            int height, int stride,
                                            std::vector<uint8_t>* out) {
    // Copies the rows, since the pointer is not relied on after the call: 16 bytes a row times 2
    // rows gives 32 bytes.
    handed.emplace_back(pixels, pixels + static_cast<size_t>(stride) * height);
    strides.push_back(stride);
    (void)width;
    // Two bytes stand in for a JPEG; the size check on the page's picture below shows that the
    // encoder's output is passed on as it is.
    out->assign({0xFF, 0xD8});
    return true;
  });
  testing::DicomImageLayout layout;
  layout.width = 4;
  layout.height = 2;
  // Black, white and then mid grey, so the first three pixels show both ends of the range and a
  // value between them.
  layout.values = {0, 255, 128, 128, 128, 128, 128, 128};
  ASSERT_TRUE(testing::WriteDicom(Path("grey.dcm"), layout));
  RecordingObserver observer;
  Analyse(base::FilePath(Path("grey.dcm")), &observer);
  ASSERT_EQ(1u, handed.size());
  EXPECT_EQ(16, strides[0]);
  const std::vector<uint8_t>& pixels = handed[0];
  // Each grey value is repeated for blue, green and red and followed by an alpha of 255, so 128
  // becomes 128, 128, 128, 255.
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255, 128, 128,
                                  128, 255}),
            std::vector<uint8_t>(pixels.begin(), pixels.begin() + 12));
  ASSERT_EQ(1u, observer.pages.size());
  EXPECT_EQ(2u, observer.pages[0].secondaryData->size());

  // A failed encoding leaves the page without a picture.
  WBDicomAnalyser::SetEncoderForTesting(
      [](const uint8_t*, int, int, int, std::vector<uint8_t>*) {
        return false;
      });
  RecordingObserver failed;
  Analyse(base::FilePath(Path("grey.dcm")), &failed);
  ASSERT_EQ(1u, failed.pages.size());
  EXPECT_EQ(nullptr, failed.pages[0].secondaryData);
  // The pixel size describes the encoded picture and stays 0 without one, while the page keeps its
  // width of 4 and the task still runs to its end.
  EXPECT_EQ(0, failed.pages[0].pixelWidth);
  EXPECT_EQ(4, failed.pages[0].width);
  EXPECT_EQ(1u, failed.ends.size());
}

TEST_F(DicomAnalyserTest, LongExtensionsAreCutWhole) {
  // One character of two bytes in UTF-8. The dot and nine of them take 19 bytes; the dot and seven
  // take 15, the same length the plain letters are cut to. One byte more would split the eighth
  // character.
  const std::string e = "\xC3\xA9";
  const struct {
    std::string extension;
    std::string stored;
  } kCases[] = {
      {".abcdefghijklmnopqrstu", ".abcdefghijklmn"},
      {"." + e + e + e + e + e + e + e + e + e,
       "." + e + e + e + e + e + e + e},
      {".DCM", ".DCM"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.extension);
    const std::string path = Path("scan" + c.extension);
    ASSERT_TRUE(testing::WriteDicom(path, testing::ThreeFrameLayout()));
    RecordingObserver observer;
    Analyse(base::FilePath(path), &observer);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(0, observer.begins[0].result);
    EXPECT_EQ(c.stored, Field(observer.begins[0].attributes,
                              WBDocAttributes::kExtensionOffset,
                              WBDocAttributes::kExtensionSize));
  }
}

TEST_F(DicomAnalyserTest, UnusableFilesFailAtTheBegin) {
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("text.dcm"), "words"));
  testing::DicomImageLayout none = testing::ThreeFrameLayout();
  // The file is otherwise valid, so the frame count of 0 is what makes it fail.
  none.frames = "0";
  ASSERT_TRUE(testing::WriteDicom(Path("zero.dcm"), none));
  // The three ways to fail are a file that is not DICOM, one without frames and one that was never
  // written.
  for (const char* name : {"text.dcm", "zero.dcm", "missing.dcm"}) {
    SCOPED_TRACE(name);
    RecordingObserver observer;
    Analyse(dir_.GetPath().Append(name), &observer);
    EXPECT_EQ((std::vector<std::string>{"begin"}), observer.order);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(-1, observer.begins[0].result);
    EXPECT_EQ(5, observer.begins[0].docKind);
    EXPECT_EQ(2, observer.begins[0].docKindExtra);
    // A failed begin still names the document kind, but its attributes stay empty, the source size
    // included.
    EXPECT_TRUE(AllZero(observer.begins[0].attributes));
  }
}

}  // namespace dicom_analyser_test
}  // namespace wb::test
