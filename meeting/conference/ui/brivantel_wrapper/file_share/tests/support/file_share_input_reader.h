// Reads file-share records and answers out of arbitrary bytes, for the
// fuzz target of the file-share tables: numbers little-endian, texts as a
// length byte and that many bytes, lists as a count byte (bounded) and
// their elements. Past the end every read gives zero or empty.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_FILE_SHARE_INPUT_READER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_FILE_SHARE_INPUT_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/conf_records.h"

namespace conf {

class FileShareInputReader {
 public:
  // The longest list read.
  static constexpr size_t kMaxListSize = 8;

  FileShareInputReader(const uint8_t* data, size_t size);

  bool at_end() const { return position_ >= size_; }
  uint8_t Byte();
  uint32_t U32();
  uint64_t U64();
  std::string Text();
  // Sharer, file name and MD5 are taken from a small set of texts most of
  // the time, so that records meet again; the rest from the input.
  QFileStore Record();
  std::vector<QFileStore> Records();
  std::vector<std::string> Texts();
  std::vector<QFileDownloadState> States();

 private:
  std::string SmallText(const char* const* choices, size_t count);

  const uint8_t* const data_;
  const size_t size_;
  size_t position_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_FILE_SHARE_INPUT_READER_H_
