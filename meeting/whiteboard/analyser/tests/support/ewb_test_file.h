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

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_EWB_TEST_FILE_H_
