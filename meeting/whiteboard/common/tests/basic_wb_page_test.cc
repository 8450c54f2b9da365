// The page model: received AddItem chunks collected into records, moves and
// updates checked against the items' stamps, deletes that also drop
// half-received items, and the hooks each of them calls.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/tests/support/recording_page.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"

namespace wb {
namespace {

using test::ChunkOf;
using test::ChunksOf;
using test::RecordingPage;
using test::RecordOf;

// A line with the given stamp and no points set, so a later move shows up as a change of its end
// point.
std::unique_ptr<WBItemImpl> Line(int32_t id,
                                 const std::string& modifier = "a",
                                 int32_t version = 1) {
  auto line = std::make_unique<WBItemLine>();
  WBItemKey key;
  key.id = WBID(id, "owner");
  key.modifier = modifier;
  key.version = version;
  line->SetKey(key);
  return line;
}

// Adds `item` in one chunk.
int Add(BasicWBPage& page,
        const WBItemImpl& item,
        const WBID& anchor = WBID()) {
  // The chunk size is far above a line's record, so the first chunk is the whole item and the call
  // either inserts it or refuses it.
  return page.ApplyAddItem(ChunksOf(item, 1 << 20, anchor).front());
}

TEST(BasicWBPageTest, AddsGoAboveTheirAnchorOrAtTheEnd) {
  RecordingPage page;
  EXPECT_EQ(0, Add(page, *Line(1)));
  EXPECT_EQ(0, Add(page, *Line(2)));
  // Item 3 lands directly after its anchor, turning 1, 2 into 1, 3, 2.
  EXPECT_EQ(0, Add(page, *Line(3), WBID(1, "owner")));
  // An anchor that is not on the page, or not the same owner.
  EXPECT_EQ(0, Add(page, *Line(4), WBID(77, "owner")));
  // The number 2 is on the page, but the owner differs, so this is no match and the item goes to
  // the end.
  EXPECT_EQ(0, Add(page, *Line(5), WBID(2, "other")));
  EXPECT_EQ((std::vector<int32_t>{1, 3, 2, 4, 5}), page.ItemIds());
  // The -1 marks the adds that went to the end; only item 3 found its anchor.
  EXPECT_EQ((std::vector<std::string>{"added -1 1", "added -1 2", "added 1 3",
                                      "added -1 4", "added -1 5"}),
            page.calls);
  // The same id again is refused and changes nothing.
  EXPECT_EQ(-1, Add(page, *Line(3)));
  EXPECT_EQ(5u, page.items().size());
  EXPECT_EQ(5u, page.calls.size());
  // The same number of another owner is another item.
  auto other = Line(3);
  WBItemKey key = other->GetKey();
  key.id.owner = "someone";
  other->SetKey(key);
  EXPECT_EQ(0, Add(page, *other));
  EXPECT_EQ(6u, page.items().size());
}

TEST(BasicWBPageTest, RecordsThatCannotBeItemsAreRefused) {
  RecordingPage page;
  std::vector<uint8_t> record = RecordOf(*Line(1));
  WBItemKey key = Line(1)->GetKey();
  // A type without a class.
  base::ByteStream::WriteUInt32At(record.data(), 0, 14);
  // The transfer itself is acceptable, as one chunk at index 0 and start 0; it is the type written
  // over the first four bytes that gets it refused.
  EXPECT_EQ(-1, page.ApplyAddItem(ChunkOf(key, record, 0, 0, 99, 56)));
  // Shorter than the type field.
  EXPECT_EQ(-1, page.ApplyAddItem(ChunkOf(key, record, 0, 0, 3, 3)));
  EXPECT_EQ(-1, page.ApplyAddItem(ChunkOf(key, record, 0, 0, 0, 0)));
  // A record that ends early is the stream's failure; nothing is inserted.
  std::vector<uint8_t> line = RecordOf(*Line(1));
  // The announced total is cut to 50 as well, so the transfer counts as complete and the failure
  // comes from building the item, not from waiting for more bytes.
  line.resize(50);
  EXPECT_TRUE(test::RaisesStreamFailure(
      [&] { page.ApplyAddItem(ChunkOf(key, line, 0, 0, 50, 50)); }));
  // These hold for all the attempts above: no item, no hook call, and no parked bytes left behind.
  EXPECT_TRUE(page.items().empty());
  EXPECT_TRUE(page.calls.empty());
  EXPECT_FALSE(PageSideTables::GetPendingAdds(&page, false));
}

// A chunk of a transfer: index, start, length within the record, and the
// total it announces (0: the record's size).
struct Chunk {
  int32_t index, start, length, total;
  // What ApplyAddItem has to return for this chunk: 0 when it is taken, -1 when it is refused.
  int result;
};

// A chunk is taken when its index is the next one, its start is where the bytes so far end, and
// its total matches the first chunk's. Index 0 at start 0 begins the transfer anew, as in "0 1 0 1
// 2". A refused chunk leaves the parked ones alone: in "2 after 0, then 1" the transfer still
// completes once chunk 1 arrives and chunk 2 is repeated.
TEST(BasicWBPageTest, ChunksMustTileTheRecordInOrder) {
  std::unique_ptr<WBItemImpl> text = test::MakeSampleItem(8, 5);
  const std::vector<uint8_t> record = RecordOf(*text);
  const int32_t size = static_cast<int32_t>(record.size());
  // Chunks 0 and 1 cover bytes 0 to 79, so the record has to be longer for the third chunk to
  // carry anything.
  ASSERT_GT(size, 90);
  struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    bool complete;
  } const kCases[] = {
      {"in order",
       {{0, 0, 40, 0, 0}, {1, 40, 40, 0, 0}, {2, 80, 99, 0, 0}},
       true},
      {"0 1 0 1 2",
       {{0, 0, 40, 0, 0},
        {1, 40, 40, 0, 0},
        {0, 0, 40, 0, 0},
        {1, 40, 40, 0, 0},
        {2, 80, 99, 0, 0}},
       true},
      {"2 after 0, then 1",
       {{0, 0, 40, 0, 0},
        {2, 80, 99, 0, -1},
        {1, 40, 40, 0, 0},
        {2, 80, 99, 0, 0}},
       true},
      {"1 first", {{1, 40, 40, 0, -1}, {0, 0, 40, 0, 0}}, false},
      {"gap", {{0, 0, 40, 0, 0}, {1, 50, 30, 0, -1}}, false},
      {"overlap", {{0, 0, 40, 0, 0}, {1, 30, 50, 0, -1}}, false},
      {"index 0 not at the start", {{0, 10, 30, 0, -1}}, false},
      {"past the total",
       {{0, 0, 40, 0, 0}, {1, 40, 40, 60, -1}, {1, 40, 40, 0, 0}},
       false},
      {"total changes", {{0, 0, 40, 0, 0}, {1, 40, 40, 500, -1}}, false},
      {"total beyond the bound", {{0, 0, 40, (64 << 20) + 1, -1}}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A page per case, so that chunks parked by one case cannot continue in the next.
    RecordingPage page;
    for (const Chunk& chunk : c.chunks) {
      EXPECT_EQ(chunk.result,
                page.ApplyAddItem(ChunkOf(text->GetKey(), record, chunk.index,
                                          chunk.start, chunk.length,
                                          chunk.total ? chunk.total : size)))
          << chunk.index << "@" << chunk.start;
    }
    // Fatal on a mismatch, because front() below needs an item.
    ASSERT_EQ(c.complete ? 1u : 0u, page.items().size());
    if (c.complete) {
      // Writing the built item out again gives the same bytes, so the chunks were joined in order
      // and without loss.
      EXPECT_EQ(record, RecordOf(*page.items().front()));
      EXPECT_FALSE(PageSideTables::GetPendingAdds(&page, false));
    }
  }
}

TEST(BasicWBPageTest, SecondRunOfChunksBuildsTheItem) {
  RecordingPage page;
  std::unique_ptr<WBItemImpl> first = test::MakeSampleItem(8, 1);
  std::unique_ptr<WBItemImpl> second = test::MakeSampleItem(8, 2);
  // Both runs need the same key; otherwise they would be two separate transfers and the second
  // would not replace the first.
  second->SetKey(first->GetKey());
  std::vector<AddItemCommand> a = ChunksOf(*first, 40);
  std::vector<AddItemCommand> b = ChunksOf(*second, 40);
  ASSERT_EQ(3u, b.size());
  // Two of the three chunks are parked when the second run starts. Its index 0 has to discard
  // them, or the result would mix the two records.
  EXPECT_EQ(0, page.ApplyAddItem(a[0]));
  EXPECT_EQ(0, page.ApplyAddItem(a[1]));
  for (const AddItemCommand& chunk : b)
    EXPECT_EQ(0, page.ApplyAddItem(chunk));
  ASSERT_EQ(1u, page.items().size());
  // Comparing the bytes with the second record shows that nothing of the first run was kept.
  EXPECT_EQ(RecordOf(*second), RecordOf(*page.items().front()));
}

TEST(BasicWBPageTest, ParkedChunksAreBoundedOldestFirst) {
  RecordingPage page;
  WBPageLimits limits;
  // Room for two parked chunks of 40 bytes, but not for three.
  limits.maxPendingBytes = 100;
  page.set_limits(limits);
  std::vector<std::unique_ptr<WBItemImpl>> items;
  for (int i = 0; i < 3; ++i)
    items.push_back(test::MakeSampleItem(8, 10 + i));
  std::vector<std::vector<AddItemCommand>> chunks;
  for (const auto& item : items)
    chunks.push_back(ChunksOf(*item, 40));
  EXPECT_EQ(0, page.ApplyAddItem(chunks[0][0]));
  EXPECT_EQ(0, page.ApplyAddItem(chunks[1][0]));
  // 120 bytes parked: the first item goes.
  EXPECT_EQ(0, page.ApplyAddItem(chunks[2][0]));
  // With its first chunk dropped, the item has nothing that index 1 could follow. The second item
  // is still parked, so the same step succeeds for it.
  EXPECT_EQ(-1, page.ApplyAddItem(chunks[0][1]));
  EXPECT_EQ(0, page.ApplyAddItem(chunks[1][1]));
  // One item alone past the bound is refused.
  limits.maxPendingBytes = 30;
  page.set_limits(limits);
  RecordingPage small;
  small.set_limits(limits);
  // The chunk holds 40 bytes against a bound of 30, and this fresh page has no older transfer to
  // drop instead.
  EXPECT_EQ(-1, small.ApplyAddItem(chunks[0][0]));
  EXPECT_FALSE(PageSideTables::GetPendingAdds(&small, false));
}

// An entry is skipped when the item carries the same modifier at the same or a higher version. The
// entry here is A 3: items at A 5 and A 3 stay as they are, while A 2 is older and changes. B 5
// and AA 9 change although their versions are higher, because versions of different modifiers are
// not compared.
TEST(BasicWBPageTest, MovesSkipItemsNotOlderThanTheEntry) {
  struct Case {
    const char* item_modifier;
    int32_t item_version;
    bool applied;
  } const kCases[] = {
      {"A", 5, false}, {"A", 3, false}, {"B", 5, true},
      {"A", 2, true},  {"AA", 9, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.item_modifier << c.item_version);
    RecordingPage page;
    ASSERT_EQ(0, Add(page, *Line(1, c.item_modifier, c.item_version)));
    // Drops the call recorded by the add, so that only the move's hooks are compared.
    page.calls.clear();
    MoveItemCommand move;
    WBItemMove entry;
    entry.item.id = WBID(1, "owner");
    entry.item.modifier = "A";
    entry.item.version = 3;
    entry.item.previousModifier = "P";
    entry.item.previousVersion = 2;
    entry.left = 10;
    entry.top = 20;
    entry.right = 30;
    entry.bottom = 40;
    move.moves.push_back(entry);
    // The second entry names an item the page does not have; it is passed over and the result is
    // still 0.
    entry.item.id = WBID(9, "owner");  // not on the page
    move.moves.push_back(entry);
    EXPECT_EQ(0, page.ApplyMoveItems(move));
    const WBItemImpl& item = *page.items().front();
    if (c.applied) {
      EXPECT_EQ((std::vector<std::string>{"moved 1"}), page.calls);
      // For a line with no points of its own, the entry's right and bottom become the end point.
      EXPECT_EQ((WBPoint{30, 40}), item.GetEndPoint());
      EXPECT_EQ("A", item.GetKey().modifier);
      // The entry's stamp replaces the item's as a whole, so the version can fall: B 5 becomes A
      // 3.
      EXPECT_EQ(3, item.GetKey().version);
      EXPECT_EQ("P", item.GetKey().previousModifier);
      EXPECT_EQ(2, item.GetKey().previousVersion);
    } else {
      EXPECT_TRUE(page.calls.empty());
      EXPECT_EQ(WBPoint(), item.GetEndPoint());
      EXPECT_EQ(c.item_version, item.GetKey().version);
    }

    // An update follows the same rule.
    RecordingPage updated;
    // The update needs its own page, because an applied move has already restamped the item on the
    // first one to A 3.
    ASSERT_EQ(0, Add(updated, *Line(1, c.item_modifier, c.item_version)));
    updated.calls.clear();
    UpdateItemCommand update;
    update.mask = kDrawPenColor;
    update.config.penColor = 0x1234;
    update.items.push_back(move.moves[0].item);
    update.items.back().id = WBID(1, "owner");
    EXPECT_EQ(0, updated.ApplyUpdateItems(update));
    // An untouched line reports pen colour 0, which is how a skipped update shows.
    EXPECT_EQ(c.applied ? 0x1234 : 0, updated.items().front()->GetPenColor());
    EXPECT_EQ(c.applied, !updated.calls.empty());
  }
}

// A line keeps no brush colour, yet the update counts as applied: the stamp goes from A 1 to B 2
// and the hook is called.
TEST(BasicWBPageTest, UpdateWithoutTheAttributeStillRestamps) {
  RecordingPage page;
  ASSERT_EQ(0, Add(page, *Line(1, "A", 1)));
  page.calls.clear();
  UpdateItemCommand update;
  update.mask = kDrawBrushColor;
  update.config.brushColor = 0x55;
  WBItemKey key;
  key.id = WBID(1, "owner");
  key.modifier = "B";
  key.version = 2;
  update.items.push_back(key);
  EXPECT_EQ(0, page.ApplyUpdateItems(update));
  EXPECT_EQ((std::vector<std::string>{"updated 8 1"}), page.calls);
  EXPECT_EQ("B", page.items().front()->GetKey().modifier);
  EXPECT_EQ(2, page.items().front()->GetKey().version);
  // The colour 0x55 was not stored anywhere the getter could find it.
  EXPECT_EQ(0, page.items().front()->GetBrushColor());
}

TEST(BasicWBPageTest, DeletesIgnoreStampsAndDropHalfReceivedItems) {
  RecordingPage page;
  ASSERT_EQ(0, Add(page, *Line(1, "A", 9)));
  ASSERT_EQ(0, Add(page, *Line(2)));
  std::unique_ptr<WBItemImpl> text = test::MakeSampleItem(8, 3);
  std::vector<AddItemCommand> chunks = ChunksOf(*text, 40);
  // One chunk of the text is parked, so it is not yet among the items but can still be deleted.
  ASSERT_EQ(0, page.ApplyAddItem(chunks[0]));
  page.calls.clear();

  DeleteItemCommand remove;
  WBItemKey key;
  // The key carries an id and no stamp, yet it removes an item at version 9: deletes compare ids
  // alone.
  key.id = WBID(1, "owner");
  remove.items.push_back(key);
  remove.items.push_back(text->GetKey());
  // An id the page has never seen is ignored and does not make the command fail.
  key.id = WBID(42, "owner");
  remove.items.push_back(key);
  EXPECT_EQ(0, page.ApplyDeleteItems(remove));
  // Only the finished item calls the hook; dropping the half-received text is silent, since it was
  // never announced as added.
  EXPECT_EQ((std::vector<std::string>{"deleted 1"}), page.calls);
  EXPECT_EQ((std::vector<int32_t>{2}), page.ItemIds());
  EXPECT_FALSE(PageSideTables::GetPendingAdds(&page, false));
  // The rest of the deleted transfer is refused; a new one starts at 0.
  EXPECT_EQ(-1, page.ApplyAddItem(chunks[1]));
  // The delete does not bar the id: sent again from index 0, the text is built and joins item 2.
  for (const AddItemCommand& chunk : chunks)
    EXPECT_EQ(0, page.ApplyAddItem(chunk));
  EXPECT_EQ(2u, page.items().size());
}

// Ids are drawn at random, so two owners seldom share a number, but they
// may: every item of the number stays reachable by its own id, whichever of
// them leaves the page first, and by its pointer.
TEST(BasicWBPageTest, OwnersSharingANumberAreEachFound) {
  const std::string kOwners[] = {"owner", "someone", "third"};
  struct Case {
    int removed;  // index into kOwners, in the order of removal
    bool by_pointer;
  } const kCases[] = {{0, false}, {2, true}, {1, false}};
  RecordingPage page;
  // A second page with the same ids, to tell lookup by pointer from lookup by id.
  RecordingPage elsewhere;
  for (const std::string& owner : kOwners) {
    auto line = Line(3);
    WBItemKey key = line->GetKey();
    key.id.owner = owner;
    line->SetKey(key);
    ASSERT_EQ(0, Add(page, *line));
    ASSERT_EQ(0, Add(elsewhere, *line));
  }
  // An item with another number, which has to survive every removal below.
  ASSERT_EQ(0, Add(page, *Line(4)));
  std::vector<bool> left(std::size(kOwners), true);
  // Raised in each round so that the moves are newer than the stamps left by the round before; at
  // an equal version with modifier "b" they would be skipped.
  int32_t version = 1;
  for (const Case& c : kCases) {
    ++version;
    const WBID id(3, kOwners[c.removed]);
    // An item of another page with the same id is not this page's.
    EXPECT_EQ(nullptr, page.TakeItem(elsewhere.FindItem(id)));
    if (c.by_pointer) {
      // TakeItem hands the item over to the caller, so it is gone from the page but can still be
      // read through `taken`.
      std::unique_ptr<WBItemImpl> taken = page.TakeItem(page.FindItem(id));
      ASSERT_NE(nullptr, taken) << id.owner;
      EXPECT_EQ(id, taken->GetKey().id);
    } else {
      DeleteItemCommand remove;
      WBItemKey key;
      key.id = id;
      remove.items.push_back(key);
      ASSERT_EQ(0, page.ApplyDeleteItems(remove));
    }
    left[static_cast<size_t>(c.removed)] = false;
    // After each removal all three owners are looked up, so a removal that hides a remaining item
    // of the same number is caught as well.
    for (size_t o = 0; o < std::size(kOwners); ++o) {
      const WBItemImpl* found = page.FindItem(WBID(3, kOwners[o]));
      EXPECT_EQ(left[o], found != nullptr) << kOwners[o];
      if (found) {
        EXPECT_EQ(kOwners[o], found->GetKey().id.owner);
      }
    }
    // A move by id reaches the item of that owner alone.
    for (size_t o = 0; o < std::size(kOwners); ++o) {
      if (!left[o])
        continue;
      // The target x encodes the round and the owner. In the first round the version is 2 and
      // "owner" is gone, so "someone" gets 21 and "third" gets 22.
      MoveItemCommand move;
      WBItemKey key;
      key.id = WBID(3, kOwners[o]);
      key.modifier = "b";
      key.version = version;
      move.moves.push_back(
          {key, 10, 10, 10 * version + static_cast<int32_t>(o), 20});
      page.ApplyMoveItems(move);
    }
    // Checked in a separate loop, after all the moves, so that a move which reached another
    // owner's item is seen as a wrong x.
    for (size_t o = 0; o < std::size(kOwners); ++o) {
      if (left[o]) {
        EXPECT_EQ(10 * version + static_cast<int32_t>(o),
                  page.FindItem(WBID(3, kOwners[o]))->GetEndPoint().x);
      }
    }
  }
  // The number is free only now that the last of its three owners has left; number 4 is
  // unaffected.
  EXPECT_FALSE(page.HasItemNumber(3));
  EXPECT_TRUE(page.HasItemNumber(4));
  EXPECT_EQ((std::vector<int32_t>{4}), page.ItemIds());
  // The refused TakeItem calls took nothing from the other page.
  EXPECT_EQ(3u, elsewhere.items().size());
}

}  // namespace
}  // namespace wb
