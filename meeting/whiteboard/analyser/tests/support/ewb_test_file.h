// Whiteboard files written byte by byte as the saved-file format lays them
// out, independently of the document's own writer.
#ifndef MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_EWB_TEST_FILE_H_
#define MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_EWB_TEST_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace wb::test {

struct EwbPage {
  int32_t stepCount = 1;
  std::string data;
};

struct EwbFile {
  std::string magic = "Another way V6.0";
  std::string version = "2.0";
  int32_t kind = 3;
  int32_t kindExtra = -1;
  int32_t width = 1024;
  int32_t height = 768;
  // The page count as the header states it; -1 writes the number of pages.
  int32_t statedPageCount = -1;
  int64_t sourceSize = 12345;
  std::string sourceExtension = ".pdf";
  std::string openPassword = "secret";
  std::string dataVersion = "2.0";
  std::vector<EwbPage> pages;
  // A page's length as the file states it, when set (>= 0 page index).
  int overrideLengthOfPage = -1;
  int32_t overriddenLength = 0;
};

// The file's bytes: header, then each page's step count, length and data.
std::string EncodeEwbFile(const EwbFile& file);
// The offset of the first page record in EncodeEwbFile's output.
size_t EwbHeaderSize(const EwbFile& file);
// Three pages of distinct item bytes, of kind 3 / -1.
EwbFile ThreePageEwbFile();

// A page of a presentation document: its one item is the page's background
// (the data item that presentation pages carry), whose first payload is
// `slide`, the slide's page data (its shapes' records, then the slide's
// own record); `item` numbers the item.
EwbPage PresentationEwbPage(const std::vector<uint8_t>& slide,
                            int32_t step_count,
                            int32_t item);
// A presentation document of `width` x `height` points, one page a slide.
EwbFile PresentationEwbFile(const std::vector<EwbPage>& slides,
                            int32_t width,
                            int32_t height);

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_EWB_TEST_FILE_H_
