// Local edits of a page: the events and commands of each, stamps, chunking
// of item records, restacking and the locked engine.
#include "meeting/whiteboard/client/wb_client_page.h"

#include <limits>
#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::ClientContext;

// Each test starts from a freshly loaded one-page document. Edits go in through page_, and their
// effects are read back from two recorders in client_: log holds the commands and events.lines the
// notifications as text. Ids come from the client_.ids queue, which makes the keys predictable.
class ClientPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = client_.LoadDoc(ClientContext::MakeNewDoc(1));
    ASSERT_TRUE(doc_);
    page_ = static_cast<WBClientPage*>(doc_->GetPage(0));
  }

  // Adds a new item of `type` with the next scripted id number.
  IWBItem* Add(uint32_t type, int32_t id) {
    // The number has to be queued before AddItem runs, because AddItem draws the id when it keys
    // the item.
    client_.ids.push_back(id);
    // The page owns the item once AddItem accepts it, so the unique_ptr is released here and tests
    // keep a borrowed pointer.
    IWBItem* item = client_.context.item_factory().Create(type).release();
    EXPECT_EQ(0, page_->AddItem(item));
    return item;
  }

  // Ids run from the lowest item to the topmost one, so the last entry is the item drawn on top.
  std::vector<int32_t> Order() const {
    std::vector<int32_t> ids;
    for (IWBItem* item : page_->GetItems())
      ids.push_back(item->GetKey().id.number);
    return ids;
  }

  // Declared before doc_, so it is destroyed after it: the document goes away while its context
  // still exists.
  ClientContext client_;
  std::unique_ptr<WBClientDoc> doc_;
  WBClientPage* page_ = nullptr;
};

TEST_F(ClientPageTest, AddItemOnAnEmptyPageHasNoAnchor) {
  IWBItem* item = Add(kItemLine, 42);
  // The event text gives the anchor's id number and then the new item's, with -1 standing for no
  // anchor. The second add below reads "added 42 43".
  EXPECT_EQ((std::vector<std::string>{"added -1 42"}), client_.events.lines);
  ASSERT_EQ((std::vector<uint16_t>{kAddItem}), client_.log.Types());
  const auto& command = client_.log.At<AddItemCommand>(0);
  EXPECT_TRUE(client_.log.entries[0].send);
  // Even without an item to anchor on, the anchor key has a definite stamp, version 1 and previous
  // version 0.
  EXPECT_TRUE(command.anchor.id.IsNone());
  EXPECT_EQ(1, command.anchor.version);
  EXPECT_EQ(0, command.anchor.previousVersion);
  EXPECT_EQ(WBID(42, "alice"), command.item.item.id);
  EXPECT_EQ(doc_->GetId(), command.item.doc);
  EXPECT_EQ(page_->id(), command.item.page);
  const WBItemKey& key = item->GetKey();
  EXPECT_EQ("alice", key.modifier);
  EXPECT_EQ("", key.previousModifier);
  EXPECT_EQ(1, key.version);
  EXPECT_EQ(0, key.previousVersion);
  // The payload is compared with the item as it stands after AddItem, so the record sent must
  // already contain the key the page gave it.
  EXPECT_EQ(test::RecordOf(*static_cast<WBItemImpl*>(item)),
            test::BytesOf(command.data.get()));

  Add(kItemRectangle, 43);
  // The anchor is the item that was on top before the add, here 42.
  EXPECT_EQ(42, client_.log.At<AddItemCommand>(1).anchor.id.number);
  EXPECT_EQ("added 42 43", client_.events.lines.back());
}

TEST_F(ClientPageTest, ItemRecordsTravelInChunksOf8192Bytes) {
  // A sample image item keyed as AddItem keys it: `payload` bytes of
  // picture make a record of the overhead plus `payload`.
  auto keyed = [&](uint32_t payload) {
    std::unique_ptr<WBItemImpl> item =
        test::MakeSampleItem(10, 1, false, payload);
    WBItemKey key;
    key.id = WBID(1, "alice");
    key.modifier = "alice";
    item->SetKey(key);
    return item;
  };
  // Everything in a record except the picture is taken to have a fixed size, so one 100-byte
  // sample yields the overhead. The size check after each AddItem would fail if that did not hold.
  const size_t overhead = test::RecordOf(*keyed(100)).size() - 100;
  struct Case {
    size_t record;
    // Exclusive end offset of each chunk within the whole record. A record of 8193 bytes ends at
    // 8192 and 8193, so its second chunk carries a single byte, while exactly 8192 bytes must not
    // produce an empty second chunk.
    std::vector<int32_t> ends;
  } const kCases[] = {
      {20000, {8192, 16384, 20000}},
      {8192, {8192}},
      {8193, {8192, 8193}},
      {overhead + 1, {static_cast<int32_t>(overhead + 1)}},
  };
  for (const Case& c : kCases) {
    client_.log.Clear();
    // The payload is chosen so that the whole record has c.record bytes. The subtraction is
    // unsigned, so a case must not be smaller than the overhead; overhead + 1 gives a one-byte
    // picture.
    std::unique_ptr<WBItemImpl> item =
        keyed(static_cast<uint32_t>(c.record - overhead));
    WBItemImpl* added = item.get();
    ASSERT_EQ(0, page_->AddItem(item.release()));
    const std::vector<uint8_t> record = test::RecordOf(*added);
    ASSERT_EQ(c.record, record.size());
    // Stops the test on a wrong count, since the loop below indexes the log by expected chunk.
    ASSERT_EQ(c.ends.size(), client_.log.entries.size()) << c.record;
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < c.ends.size(); ++i) {
      const auto& chunk = client_.log.At<AddItemCommand>(i);
      EXPECT_EQ(static_cast<int32_t>(i), chunk.index);
      // Every chunk repeats the size of the full record, not its own size; a receiver can tell the
      // last chunk by endOffset reaching total.
      EXPECT_EQ(static_cast<int32_t>(c.record), chunk.total);
      EXPECT_EQ(c.ends[i], chunk.endOffset);
      const std::vector<uint8_t> bytes = test::BytesOf(chunk.data.get());
      joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(record, joined) << c.record;
  }
}

TEST_F(ClientPageTest, NewIdsAreDrawnAgainWhileTaken) {
  Add(kItemLine, 7);
  // The next draws: 7 again (taken), then 8.
  client_.ids = {7, 8};
  // Add() is not used here because it would push one more number onto the queue.
  IWBItem* item = client_.context.item_factory().Create(kItemLine).release();
  ASSERT_EQ(0, page_->AddItem(item));
  EXPECT_EQ(8, item->GetKey().id.number);
  // An empty queue shows that both draws took place: 7 was rejected and 8 accepted.
  EXPECT_TRUE(client_.ids.empty());
}

TEST_F(ClientPageTest, MovesSaturateAndRestamp) {
  IWBItem* item = Add(kItemLine, 5);
  page_->MoveItem(item, {10, 10}, {20, 20});
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // The cases build on each other, starting from (10,10)-(20,20). The first clamps both x values
  // to 2147483647, which loses the width. The second adds the minimum: x becomes 2147483647 -
  // 2147483648 = -1 and y becomes 10 - 2147483648 = -2147483638. In the third, y would fall below
  // the range and stays at the minimum.
  struct Case {
    int32_t dx;
    int32_t dy;
    WBPoint start;
    WBPoint end;
  } const kCases[] = {
      {std::numeric_limits<int32_t>::max(),
       0,
       {2147483647, 10},
       {2147483647, 20}},
      {kMin, kMin, {-1, -2147483638}, {-1, -2147483628}},
      {0, kMin, {-1, kMin}, {-1, kMin}},
  };
  // Read after the MoveItem above, which has already raised the version, so that each case checks
  // a step of exactly one.
  int32_t version = item->GetKey().version;
  for (const Case& c : kCases) {
    client_.log.Clear();
    ASSERT_EQ(0, page_->MoveItems({item}, c.dx, c.dy));
    EXPECT_EQ(c.start, item->GetStartPoint());
    EXPECT_EQ(c.end, item->GetEndPoint());
    EXPECT_EQ(version + 1, item->GetKey().version);
    version = item->GetKey().version;
    ASSERT_EQ(1u, client_.log.entries.size());
    const auto& move = client_.log.At<MoveItemCommand>(0).moves.at(0);
    // The command carries the key as stamped by this move, not the one the item had before.
    EXPECT_EQ(item->GetKey(), move.item);
    EXPECT_EQ(c.start.x, move.left);
    EXPECT_EQ(c.end.y, move.bottom);
  }
  EXPECT_EQ(-1, page_->MoveItems({}, 1, 1));
}

TEST_F(ClientPageTest, EveryLocalChangeRaisesTheVersionAndPassesTheEditor) {
  IWBItem* item = Add(kItemText, 9);
  // The stamp is given a foreign modifier and a gap between its versions, 4 and 2. A
  // previousVersion copied from version would become 4 after the first change, whereas counting it
  // up by one gives 3.
  WBItemKey stamp = item->GetKey();
  stamp.modifier = "carol";
  stamp.version = 4;
  stamp.previousVersion = 2;
  static_cast<WBItemImpl*>(item)->SetKey(stamp);
  WBItemDrawConfig config;
  config.penColor = 0x11223344;
  WBTextEdit insert;
  insert.op = kTextInsert;
  insert.newText = u"hi";
  insert.newLength = 2;
  const std::function<void()> kChanges[] = {
      [&] {
        page_->MoveItem(item, {1, 2}, {3, 4});
      },
      [&] { page_->UpdateItems({item}, kDrawPenColor, config); },
      [&] { page_->EditText(item, insert); },
  };
  for (const auto& change : kChanges) {
    // Has to be a copy, because the change rewrites the key inside the item.
    const WBItemKey before = item->GetKey();
    change();
    const WBItemKey after = item->GetKey();
    EXPECT_EQ("alice", after.modifier);
    // The first change moves "carol" to previousModifier; the later two find "alice" there, as the
    // local user was then the last editor.
    EXPECT_EQ(before.modifier, after.previousModifier);
    EXPECT_EQ(before.version + 1, after.version);
    EXPECT_EQ(before.previousVersion + 1, after.previousVersion);
  }
  EXPECT_EQ(u"hi", item->GetText());
  EXPECT_EQ("text 9", client_.events.lines.back());
}

TEST_F(ClientPageTest, UpdateItemsSendsOnlyTheItemsThatTookTheChange) {
  IWBItem* line = Add(kItemLine, 1);
  IWBItem* text = Add(kItemText, 2);
  IWBItem* rect = Add(kItemRectangle, 3);
  client_.log.Clear();
  client_.events.lines.clear();
  WBItemDrawConfig config;
  config.font.family = "Serif";
  // Of the three items just the text item takes a font. One taker is enough for the call to
  // succeed.
  ASSERT_EQ(0, page_->UpdateItems({line, text, rect}, kDrawFont, config));
  ASSERT_EQ(1u, client_.log.entries.size());
  const auto& update = client_.log.At<UpdateItemCommand>(0);
  ASSERT_EQ(1u, update.items.size());
  EXPECT_EQ(2, update.items[0].id.number);
  // The event lists all the items passed in, unlike the command, which holds item 2 alone.
  EXPECT_EQ((std::vector<std::string>{"updated 64 1,2,3"}),
            client_.events.lines);
  // An item that did not take the change keeps its stamp.
  EXPECT_EQ(1, line->GetKey().version);

  client_.log.Clear();
  client_.events.lines.clear();
  // With no taker at all the call fails and leaves neither a command nor an event.
  EXPECT_EQ(-1, page_->UpdateItems({line, rect}, kDrawFont, config));
  EXPECT_TRUE(client_.log.entries.empty());
  EXPECT_TRUE(client_.events.lines.empty());
  EXPECT_EQ(-1, page_->UpdateItems({}, kDrawFont, config));
}

TEST_F(ClientPageTest, DeleteItemsSendsTheItemsOfThisPage) {
  IWBItem* a = Add(kItemLine, 1);
  Add(kItemLine, 2);
  // Never added to the page, so it stays owned by the test and must be left out of the command.
  auto other = client_.context.item_factory().Create(kItemLine);
  client_.log.Clear();
  client_.events.lines.clear();
  ASSERT_EQ(0, page_->DeleteItems({a, other.get()}));
  EXPECT_EQ((std::vector<std::string>{"deleted 2"}), client_.events.lines);
  const auto& command = client_.log.At<DeleteItemCommand>(0);
  ASSERT_EQ(1u, command.items.size());
  EXPECT_EQ(1, command.items[0].id.number);
  EXPECT_EQ((std::vector<int32_t>{2}), Order());
  EXPECT_EQ(-1, page_->DeleteItems({}));
}

TEST_F(ClientPageTest, OrderItemMovesByKindAndSkipsNoOps) {
  // Lists read from lowest to topmost. The lowest item acts as a floor for the others:
  // kOrderBottom puts item 4 at the second place, giving {1, 4, 2, 3}, and going down from the
  // second place changes nothing.
  struct Case {
    const char* name;
    int32_t item;
    int32_t order;
    std::vector<int32_t> after;
    // Id of the item directly beneath the moved one in the new order. For "down", 4 lands between
    // 2 and 3, so the anchor is 2.
    int32_t anchor;  // -2: nothing sent
  } const kCases[] = {
      {"top", 2, kOrderTop, {1, 3, 4, 2}, 4},
      {"top of top", 4, kOrderTop, {1, 2, 3, 4}, -2},
      {"bottom", 4, kOrderBottom, {1, 4, 2, 3}, 1},
      {"bottom of second", 2, kOrderBottom, {1, 2, 3, 4}, -2},
      {"bottom of lowest", 1, kOrderBottom, {1, 2, 3, 4}, -2},
      {"up", 2, kOrderUp, {1, 3, 2, 4}, 3},
      {"up of top", 4, kOrderUp, {1, 2, 3, 4}, -2},
      {"kind 5 is up", 3, 5, {1, 2, 4, 3}, 4},
      {"down", 4, kOrderDown, {1, 2, 4, 3}, 2},
      {"down of second", 2, kOrderDown, {1, 2, 3, 4}, -2},
      {"down of lowest", 1, kOrderDown, {1, 2, 3, 4}, -2},
  };
  for (const Case& c : kCases) {
    // A new client and page for each case, since a restack would change the starting order of the
    // next one.
    ClientContext client;
    auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1));
    auto* page = static_cast<WBClientPage*>(doc->GetPage(0));
    std::vector<IWBItem*> items;
    for (int32_t id = 1; id <= 4; ++id) {
      client.ids.push_back(id);
      items.push_back(
          client.context.item_factory().Create(kItemLine).release());
      page->AddItem(items.back());
    }
    client.log.Clear();
    // A move that changes nothing still returns 0; the empty log is what tells it apart.
    EXPECT_EQ(0,
              page->OrderItem(items[static_cast<size_t>(c.item - 1)], c.order));
    std::vector<int32_t> order;
    for (IWBItem* item : page->GetItems())
      order.push_back(item->GetKey().id.number);
    EXPECT_EQ(c.after, order) << c.name;
    if (c.anchor == -2) {
      EXPECT_TRUE(client.log.entries.empty()) << c.name;
    } else {
      ASSERT_EQ(1u, client.log.entries.size()) << c.name;
      const auto& command = client.log.At<OrderItemCommand>(0);
      EXPECT_EQ(c.anchor, command.neighbour.id.number) << c.name;
      // The order kind is sent as the caller gave it, so kind 5 travels as 5 even though it acts
      // as up.
      EXPECT_EQ(c.order, command.orderType) << c.name;
      // Restacking does not raise the version, unlike moves, updates and text edits.
      EXPECT_EQ(1, command.item.version) << c.name;
    }
  }
}

TEST_F(ClientPageTest, OrderItemLeavesDataItemsAndForeignItems) {
  Add(kItemData, 1);
  IWBItem* line = Add(kItemLine, 2);
  IWBItem* data = page_->GetItemAt(0);
  auto foreign = client_.context.item_factory().Create(kItemLine);
  client_.log.Clear();
  // Neither a data item nor an item from outside the page can be restacked; both calls return 0
  // and send nothing.
  EXPECT_EQ(0, page_->OrderItem(data, kOrderTop));
  EXPECT_EQ(0, page_->OrderItem(foreign.get(), kOrderBottom));
  EXPECT_TRUE(client_.log.entries.empty());
  EXPECT_EQ(line, page_->GetItemAt(1));
  // The data item counts as an item of the page but not as a drawn one.
  EXPECT_EQ(1, page_->GetDrawnItemCount());
  EXPECT_EQ(2, page_->GetItemCount());
}

TEST_F(ClientPageTest, GetItemAtOutsideTheListIsNull) {
  Add(kItemLine, 1);
  EXPECT_EQ(nullptr, page_->GetItemAt(-1));
  // One past the end, as the page holds a single item.
  EXPECT_EQ(nullptr, page_->GetItemAt(1));
  EXPECT_NE(nullptr, page_->GetItemAt(0));
}

TEST_F(ClientPageTest, ALockedEngineRefusesEveryEdit) {
  IWBItem* item = Add(kItemText, 1);
  // Set after Add(), which would otherwise be refused as well.
  client_.context.SetFlag(kEngineLocked, true);
  client_.log.Clear();
  client_.events.lines.clear();
  // Kept in the unique_ptr because a refused AddItem does not take ownership; the test still frees
  // the item.
  auto fresh = client_.context.item_factory().Create(kItemLine);
  WBItemDrawConfig config;
  const std::function<int()> kEdits[] = {
      [&] { return page_->AddItem(fresh.get()); },
      [&] {
        return page_->MoveItem(item, {1, 1}, {2, 2});
      },
      [&] { return page_->MoveItems({item}, 1, 1); },
      [&] { return page_->UpdateItems({item}, kDrawFont, config); },
      [&] { return page_->DeleteItems({item}); },
      [&] { return page_->OrderItem(item, kOrderTop); },
      [&] { return page_->EditText(item, WBTextEdit()); },
  };
  for (const auto& edit : kEdits)
    EXPECT_EQ(kWBLocked, edit());
  EXPECT_TRUE(client_.log.entries.empty());
  EXPECT_TRUE(client_.events.lines.empty());
  EXPECT_EQ(1, page_->GetItemCount());
  // The refused edits must not have stamped the item either.
  EXPECT_EQ(1, item->GetKey().version);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(ClientPageTest, TheIdIndexFollowsEveryChangeOfTheList) {
  IWBItem* a = Add(kItemLine, 1);
  IWBItem* b = Add(kItemLine, 2);
  // Directly added, received, deleted, restacked and re-keyed items.
  page_->mutable_items().push_back(test::MakeSampleItem(0, 3, false));
  // Stands in for an item added by another user. Its record is built after SetKey so that it
  // contains bob's id.
  AddItemCommand add;
  auto received = client_.context.item_factory().Create(kItemRectangle);
  WBItemKey key;
  key.id = WBID(4, "bob");
  received->SetKey(key);
  add.item.item = key;
  add.data = test::BlockOf(test::RecordOf(*received));
  // With endOffset equal to total, this one chunk is the complete record and the item can be added
  // at once.
  add.total = add.endOffset = add.data->size();
  ASSERT_EQ(0, page_->ApplyAddItem(add));
  ASSERT_EQ(0, page_->OrderItem(a, kOrderTop));
  ASSERT_EQ(0, page_->DeleteItems({b}));
  WBItemKey rekeyed = a->GetKey();
  rekeyed.id = WBID(9, "alice");
  // The key changes on the item itself, without a call to the page, yet a lookup must find id 9
  // and no longer find id 1.
  static_cast<WBItemImpl*>(a)->SetKey(rekeyed);
  // A lookup matches number and owner together: 4 is found for bob but not for alice. Item 1003 of
  // owner3 is the sample pushed straight into the list.
  struct Case {
    WBID id;
    bool found;
  } const kCases[] = {
      {WBID(1, "alice"), false}, {WBID(9, "alice"), true},
      {WBID(2, "alice"), false}, {WBID(1003, "owner3"), true},
      {WBID(4, "bob"), true},    {WBID(4, "alice"), false},
  };
  for (const Case& c : kCases) {
    WBItemImpl* item = page_->FindItem(c.id);
    EXPECT_EQ(c.found, item != nullptr) << c.id.number << c.id.owner;
    if (item) {
      EXPECT_EQ(c.id, item->GetKey().id);
    }
  }
  // Looks at the number alone, so bob's 4 counts here whoever owns it.
  EXPECT_TRUE(page_->HasItemNumber(4));
  EXPECT_FALSE(page_->HasItemNumber(2));
  // Four items entered the list and b was deleted, which leaves the re-keyed a, the sample and
  // bob's.
  EXPECT_EQ(3, page_->GetItemCount());
}

}  // namespace
}  // namespace wb
