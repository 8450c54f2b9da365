/*
 * Provides a page for tests that turns change hooks into lines of text, and helpers that cut an
 * item's record into AddItem commands. BasicWBPage calls the hooks, and each override appends one
 * line to `calls`, so a test can compare the hooks, their order and their arguments as plain
 * strings. ChunksOf flattens an item and calls ChunkOf for each slice; ChunkOf can also be used
 * alone to build odd or overlapping chunks.
 */
#include "meeting/whiteboard/common/tests/support/recording_page.h"

#include <algorithm>

#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace test {

namespace {

// Each id brings its own leading space, so an empty list adds nothing and the hook's line is just
// its word, such as "moved".
std::string IdsOf(const std::vector<IWBItem*>& items) {
  std::string text;
  for (IWBItem* item : items)
    text += " " + std::to_string(item->GetKey().id.number);
  return text;
}

}  // namespace

// Static because the constructor hands it to BasicWBPage, which is built before any member of this
// class would be.
WBItemFactoryClient RecordingPage::factory_;

RecordingPage::RecordingPage(scoped_refptr<base::DataMemoryStorage> storage)
    : BasicWBPage(factory_, std::move(storage)) {}

RecordingPage::~RecordingPage() = default;

std::string RecordingPage::GetUserId() const {
  return "me";
}

WBID RecordingPage::GetDocId() const {
  return WBID(1, "owner");
}

// A null anchor is written as -1: item 5 added without an anchor gives "added -1 5".
void RecordingPage::OnItemAdded(IWBItem* anchor, IWBItem* item) {
  calls.push_back("added " +
                  std::to_string(anchor ? anchor->GetKey().id.number : -1) +
                  " " + std::to_string(item->GetKey().id.number));
}

void RecordingPage::OnItemsMoved(const std::vector<IWBItem*>& items) {
  calls.push_back("moved" + IdsOf(items));
}

void RecordingPage::OnItemsDeleted(const std::vector<IWBItem*>& items) {
  calls.push_back("deleted" + IdsOf(items));
}

void RecordingPage::OnItemsUpdated(const std::vector<IWBItem*>& items,
                                   uint32_t mask) {
  calls.push_back("updated " + std::to_string(mask) + IdsOf(items));
}

std::vector<int32_t> RecordingPage::ItemIds() const {
  std::vector<int32_t> ids;
  for (const auto& item : items())
    ids.push_back(item->GetKey().id.number);
  return ids;
}

// Both ends are clipped to the record: with 10 bytes, start 8 and length 4 the data is bytes 8 and
// 9 and endOffset is 10. A start past the end gives empty data and an endOffset equal to start.
// `index` and `total` are taken as given, so a test can pass values that don't fit the record.
AddItemCommand ChunkOf(const WBItemKey& key,
                       const std::vector<uint8_t>& record,
                       int32_t index,
                       int32_t start,
                       int32_t length,
                       int32_t total) {
  AddItemCommand command;
  command.item.item = key;
  command.index = index;
  command.total = total;
  const size_t from = std::min<size_t>(start, record.size());
  const size_t to = std::min<size_t>(from + length, record.size());
  command.data =
      BlockOf(std::vector<uint8_t>(record.begin() + from, record.begin() + to));
  command.endOffset = start + static_cast<int32_t>(to - from);
  return command;
}

// A 10-byte record with chunk_size 4 gives three chunks with end offsets 4, 8 and 10. An empty
// record gives none. chunk_size must be above zero, since it is what moves `start` on.
std::vector<AddItemCommand> ChunksOf(const WBItemImpl& item,
                                     size_t chunk_size,
                                     const WBID& anchor) {
  const std::vector<uint8_t> record = RecordOf(item);
  std::vector<AddItemCommand> chunks;
  for (size_t start = 0; start < record.size(); start += chunk_size) {
    // The index is the number of chunks before this one is added, so it counts from 0.
    chunks.push_back(
        ChunkOf(item.GetKey(), record, static_cast<int32_t>(chunks.size()),
                static_cast<int32_t>(start), static_cast<int32_t>(chunk_size),
                static_cast<int32_t>(record.size())));
    chunks.back().anchor.id = anchor;
  }
  return chunks;
}

}  // namespace test
}  // namespace wb
