#include "meeting/whiteboard/analyser/tests/support/ewb_test_file.h"

#include <memory>

#include "meeting/whiteboard/common/analysed_page.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb::test {

namespace {

void PutBigEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// Strings shorter than 128 bytes: a one-byte length, then the bytes.
void PutShortString(std::string& out, const std::string& s) {
  out.push_back(static_cast<char>(s.size()));
  out += s;
}

void PutFixed(std::string& out, const std::string& s, size_t width) {
  std::string field = s.substr(0, width);
  field.resize(width, '\0');
  out += field;
}

}  // namespace

std::string EncodeEwbFile(const EwbFile& file) {
  std::string out;
  PutShortString(out, file.magic);
  PutShortString(out, file.version);
  PutBigEndian(out, static_cast<uint32_t>(file.kind), 4);
  PutBigEndian(out, static_cast<uint32_t>(file.kindExtra), 4);
  PutBigEndian(out, static_cast<uint32_t>(file.width), 4);
  PutBigEndian(out, static_cast<uint32_t>(file.height), 4);
  const int32_t count = file.statedPageCount == -1
                            ? static_cast<int32_t>(file.pages.size())
                            : file.statedPageCount;
  PutBigEndian(out, static_cast<uint32_t>(count), 4);
  PutBigEndian(out, static_cast<uint64_t>(file.sourceSize), 8);
  PutFixed(out, file.sourceExtension, 16);
  PutFixed(out, file.openPassword, 64);
  PutFixed(out, file.dataVersion, 16);
  for (size_t i = 0; i < file.pages.size(); ++i) {
    const EwbPage& page = file.pages[i];
    PutBigEndian(out, static_cast<uint32_t>(page.stepCount), 4);
    const int32_t length = static_cast<int>(i) == file.overrideLengthOfPage
                               ? file.overriddenLength
                               : static_cast<int32_t>(page.data.size());
    PutBigEndian(out, static_cast<uint32_t>(length), 4);
    out += page.data;
  }
  return out;
}

size_t EwbHeaderSize(const EwbFile& file) {
  return 2 + file.magic.size() + file.version.size() + 5 * 4 + 8 + 16 + 64 + 16;
}

EwbFile ThreePageEwbFile() {
  EwbFile file;
  // Page data: an item count, then item bytes (not read by the analyser).
  file.pages.push_back({1, std::string("\0\0\0\1first-page-items", 20)});
  file.pages.push_back({3, std::string("\0\0\0\0", 4)});
  file.pages.push_back({2, std::string("\0\0\0\2third-page-items-longer", 27)});
  return file;
}

EwbPage PresentationEwbPage(const std::vector<uint8_t>& slide,
                            int32_t step_count,
                            int32_t item) {
  std::unique_ptr<WBItemImpl> background =
      WBItemFactoryClient().Create(kItemData12);
  AnalysedPage page;
  page.primaryData = BlockOf(slide);
  background->SetPayload(page, false);
  WBItemKey key;
  key.id = WBID(item, "slides");
  background->SetKey(key);
  // An item count of 1, then the item's record.
  std::string data("\0\0\0\1", 4);
  const std::vector<uint8_t> record = RecordOf(*background);
  data.append(record.begin(), record.end());
  return {step_count, data};
}

EwbFile PresentationEwbFile(const std::vector<EwbPage>& slides,
                            int32_t width,
                            int32_t height) {
  EwbFile file;
  file.kind = 4;
  file.kindExtra = -1;
  file.width = width;
  file.height = height;
  file.sourceExtension = ".ppt";
  file.openPassword.clear();
  file.pages = slides;
  return file;
}

}  // namespace wb::test
