/*
 * Turns a byte buffer into file-share test values through one cursor that all readers share:
 * Record() and the list readers are built from the byte, number and text readers. Each read starts
 * where the one before it stopped, so the order of calls decides what a given input means.
 */
#include "meeting/conference/ui/brivantel_wrapper/file_share/tests/support/file_share_input_reader.h"

#include <algorithm>
#include <iterator>

namespace conf {

namespace {

constexpr const char* kSharers[] = {"bob", "carol", "", "<b>x</b>"};
constexpr const char* kNames[] = {"a.txt", "/home/bob/c/d.txt", "C:\\e\\f.pdf",
                                  "..",    "../../escape",      "x.download"};
constexpr const char* kMd5s[] = {"0123456789abcdef0123456789abcdef", ""};

}  // namespace

// Keeps the pointer without copying, so the buffer must outlive the reader.
FileShareInputReader::FileShareInputReader(const uint8_t* data, size_t size)
    : data_(data), size_(size) {}

uint8_t FileShareInputReader::Byte() {
  return at_end() ? 0 : data_[position_++];
}

uint32_t FileShareInputReader::U32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(Byte()) << (8 * i);
  return value;
}

uint64_t FileShareInputReader::U64() {
  return static_cast<uint64_t>(U32()) | static_cast<uint64_t>(U32()) << 32;
}

std::string FileShareInputReader::Text() {
  const size_t length =
      std::min<size_t>(Byte(), size_ - std::min(size_, position_));
  std::string text(reinterpret_cast<const char*>(data_ + position_), length);
  position_ += length;
  return text;
}

std::string FileShareInputReader::SmallText(const char* const* choices,
                                            size_t count) {
  const uint8_t pick = Byte();
  // The pick is not reused as a length: with four choices, 2 selects the third, while 4 or more
  // makes Text() read its own length byte. On spent input the pick is 0, which gives the first
  // choice.
  return pick < count ? std::string(choices[pick]) : Text();
}

QFileStore FileShareInputReader::Record() {
  QFileStore file;
  FileStore* record = file.Mutable();
  record->set_upload_state(Byte() % 6);
  // The low bit of one byte picks the width: 02 09 gives 9, an odd byte is followed by eight
  // bytes.
  record->set_file_size(Byte() & 1 ? U64() : Byte());
  record->set_share_time(Byte() & 1 ? U64() : 0);
  record->set_sharer(SmallText(kSharers, std::size(kSharers)));
  record->set_filename(SmallText(kNames, std::size(kNames)));
  record->set_md5_value(SmallText(kMd5s, std::size(kMd5s)));
  return file;
}

std::vector<QFileStore> FileShareInputReader::Records() {
  // The remainder keeps the count within 0 to 8: 8 stays 8, 9 gives 0. The count holds even if the
  // input ends before the elements do.
  std::vector<QFileStore> records(Byte() % (kMaxListSize + 1));
  for (QFileStore& record : records)
    record = Record();
  return records;
}

std::vector<std::string> FileShareInputReader::Texts() {
  std::vector<std::string> texts(Byte() % (kMaxListSize + 1));
  for (std::string& text : texts)
    text = SmallText(kSharers, std::size(kSharers));
  return texts;
}

std::vector<QFileDownloadState> FileShareInputReader::States() {
  std::vector<QFileDownloadState> states(Byte() % (kMaxListSize + 1));
  for (QFileDownloadState& state : states) {
    state.Mutable()->set_downloader(SmallText(kSharers, std::size(kSharers)));
    state.Mutable()->set_flag1(Byte() & 1);
  }
  return states;
}

}  // namespace conf
