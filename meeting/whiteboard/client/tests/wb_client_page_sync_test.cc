// Received item commands, page data in and out, the digest and the filling
// of a page from an analysed page.
#include <memory>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/tests/log_capture.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::ClientContext;

// The item id belongs to bob whatever the editor. Editor and version are the stamp of the change;
// the base pair names the stamp the change was made on, which matters for text edits.
WBItemKey Key(int32_t number,
              const std::string& editor,
              int32_t version,
              const std::string& base_editor = "",
              int32_t base_version = 0) {
  WBItemKey key;
  key.id = WBID(number, "bob");
  key.modifier = editor;
  key.version = version;
  key.previousModifier = base_editor;
  key.previousVersion = base_version;
  return key;
}

// An AddItem of `item` (keyed with `key`) in one chunk.
AddItemCommand AddOf(WBItemImpl& item,
                     const WBItemKey& key,
                     const WBID& anchor = WBID()) {
  // The key has to be set before the record is taken, because the record carries it. Otherwise
  // command and record would name different items.
  item.SetKey(key);
  AddItemCommand command;
  command.item.item = key;
  command.anchor.id = anchor;
  const std::vector<uint8_t> record = test::RecordOf(item);
  command.data = MakeBlock(record);
  command.total = static_cast<int32_t>(record.size());
  // End offset equal to the total makes the add complete in one chunk, so the page can build the
  // item at once.
  command.endOffset = command.total;
  return command;
}

// One document with two pages. Page 0 is given empty page data in SetUp, so item commands take
// effect there at once; page 1 stays without content for the tests in which commands or data have
// to wait.
class ClientPageSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    new_doc_ = ClientContext::MakeNewDoc(2);
    doc_ = client_.LoadDoc(new_doc_);
    ASSERT_TRUE(doc_);
    page_ = static_cast<WBClientPage*>(doc_->GetPage(0));
    // The page gets its (empty) content first.
    Complete(page_);
  }

  // Gives `page` page data holding the items of `source` (none: empty).
  void Complete(WBClientPage* page, const WBClientPage* source = nullptr) {
    // The data is built on a page of another client and then addressed to this document and page,
    // as if a peer had sent it. `scratch` must live until the end because `from` may refer to its
    // page.
    ClientContext other("carol");
    auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
    const WBClientPage& from =
        source ? *source : *static_cast<WBClientPage*>(scratch->GetPage(0));
    for (const PostPageDataCommand& command :
         test::PageDataCommands(from, doc_->GetId(), page->id(), "bob")) {
      ASSERT_EQ(0, doc_->ApplyPostPageData(command));
    }
    ASSERT_EQ(kPageLoaded, page->GetState());
    // Drops the progress lines of the load, so tests see their own events alone.
    client_.events.lines.clear();
  }

  // Adds a line with `key` as received.
  IWBItem* Receive(const WBItemKey& key, const WBID& anchor = WBID()) {
    // This item serves just to produce a record. The page builds its own item from the bytes, and
    // that one is returned, or null if the page did not take it.
    auto item = client_.context.item_factory().Create(kItemLine);
    AddItemCommand command = AddOf(*item, key, anchor);
    command.item.page = page_->id();
    EXPECT_EQ(0, page_->HandleItemCommand(command));
    return page_->FindItem(key.id);
  }

  // The document is loaded through this client, so the client is declared first and destroyed
  // last. page_ is a plain pointer to page 0 and is valid as long as doc_ is.
  ClientContext client_;
  NewDocCommand new_doc_;
  std::unique_ptr<WBClientDoc> doc_;
  WBClientPage* page_ = nullptr;
};

TEST_F(ClientPageSyncTest, AReceivedAddWhoseAnchorIsMissingGoesOnTop) {
  Receive(Key(1, "bob", 1));
  Receive(Key(2, "bob", 1));
  Receive(Key(3, "bob", 1), WBID(1, "bob"));
  Receive(Key(4, "bob", 1), WBID(99, "bob"));
  // A line reads "added", then the anchor, then the item, with -1 for no anchor. Item 4 named the
  // missing anchor 99 and is reported with -1, like an add that named none.
  EXPECT_EQ((std::vector<std::string>{"added -1 1", "added -1 2", "added 1 3",
                                      "added -1 4"}),
            client_.events.lines);
  std::vector<int32_t> order;
  for (IWBItem* item : page_->GetItems())
    order.push_back(item->GetKey().id.number);
  // Bottom first. Item 3 went in directly above item 1 and so below item 2, although it came
  // later.
  EXPECT_EQ((std::vector<int32_t>{1, 3, 2, 4}), order);
}

// From the same editor a change must have a strictly higher version, so a repeated or late command
// does nothing. A change by another editor is applied whatever its number: carol's version 2
// replaces bob's 5.
TEST_F(ClientPageSyncTest, ReceivedMovesAndUpdatesFollowTheVersionRules) {
  // The item is stamped (bob, 5).
  struct Case {
    const char* name;
    WBItemKey entry;
    bool applied;
  } const kCases[] = {
      {"same editor, equal version", Key(1, "bob", 5), false},
      {"same editor, higher version", Key(1, "bob", 6), true},
      {"same editor, lower version", Key(1, "bob", 4), false},
      {"other editor, lower version", Key(1, "carol", 2), true},
      {"other editor, equal version", Key(1, "carol", 5), true},
  };
  for (const Case& c : kCases) {
    for (const uint16_t type : {kMoveItem, kUpdateItem}) {
      client_.events.lines.clear();
      WBItemKey stamp = Key(1, "bob", 5);
      // Takes away the item of the round before, whose stamp may have changed, so that each round
      // starts from (bob, 5). In the first round there is none.
      if (IWBItem* old = page_->FindItem(stamp.id)) {
        DeleteItemCommand remove;
        remove.items.push_back(old->GetKey());
        page_->HandleItemCommand(remove);
      }
      IWBItem* item = Receive(stamp);
      // The delete and the add raise events too; from here on, a line means that the change was
      // applied.
      client_.events.lines.clear();
      if (type == kMoveItem) {
        MoveItemCommand move;
        move.moves.push_back({c.entry, 1, 2, 3, 4});
        page_->HandleItemCommand(move);
      } else {
        UpdateItemCommand update;
        update.mask = kDrawPenColor;
        update.config.penColor = 77;
        update.items.push_back(c.entry);
        page_->HandleItemCommand(update);
      }
      EXPECT_EQ(c.applied, !client_.events.lines.empty())
          << c.name << " " << type;
      // An applied change also hands its stamp to the item, even when that lowers the version from
      // 5 to 2. A refused one leaves (bob, 5) in place.
      EXPECT_EQ(c.applied ? c.entry.version : 5, item->GetKey().version)
          << c.name;
      EXPECT_EQ(c.applied ? c.entry.modifier : "bob", item->GetKey().modifier)
          << c.name;
    }
  }
}

TEST_F(ClientPageSyncTest, AReceiverKeepsStylesThatUpdateItemDoesNotCarry) {
  IWBItem* item = Receive(Key(1, "bob", 1));
  WBItemDrawConfig mine;
  // Styles set locally and unlike the defaults, so that overwriting them with the command's fields
  // would show.
  mine.penStyle = 3;
  mine.arrowType = 2;
  static_cast<WBItemImpl*>(item)->SetDrawConfig(kDrawPenStyle | kDrawArrowType,
                                                mine);
  UpdateItemCommand update;
  // The mask names pen style and arrow type as well, but the receiver takes over the colour alone.
  // The command's own values for those two were left at their defaults, and applying them would
  // undo the local styles.
  update.mask = kDrawPenStyle | kDrawArrowType | kDrawPenColor;
  update.config.penColor = 0x123456;
  update.items.push_back(Key(1, "carol", 2));
  page_->HandleItemCommand(update);
  EXPECT_EQ(3, item->GetPenStyle());
  EXPECT_EQ(2, item->GetArrowType());
  EXPECT_EQ(0x123456, item->GetPenColor());
  // The stamp moves on although part of the mask was ignored; otherwise later changes would be
  // judged against an old version.
  EXPECT_EQ(2, item->GetKey().version);
  EXPECT_EQ("updated 1 1", client_.events.lines.back());
}

// One match is enough: ("zed", 3) fits the item's version and ("bob", 9) its editor. If neither
// fits, the edit was made on a text this page does not have, and it is dropped unless the flag
// forces it.
TEST_F(ClientPageSyncTest, AReceivedTextEditNeedsItsBaseOrTheOverride) {
  // The item is stamped (bob, 3) after (ann, 2).
  struct Case {
    const char* name;
    WBItemKey stamp;
    bool override_flag;
    bool applied;
  } const kCases[] = {
      {"base version matches", Key(1, "carol", 4, "zed", 3), false, true},
      {"base editor matches", Key(1, "carol", 4, "bob", 9), false, true},
      {"neither", Key(1, "carol", 4, "zed", 9), false, false},
      {"neither, override", Key(1, "carol", 4, "zed", 9), true, true},
  };
  for (const Case& c : kCases) {
    auto text = client_.context.item_factory().Create(kItemText);
    WBTextEdit set;
    set.op = kTextSet;
    set.newText = u"ab";
    text->ApplyTextEdit(set);
    AddItemCommand add = AddOf(*text, Key(1, "bob", 3, "ann", 2));
    DeleteItemCommand remove;
    remove.items.push_back(Key(1, "bob", 3));
    // Clears the item of the round before so the add below is not a duplicate. In the first round
    // there is nothing to delete, so the result is not checked.
    page_->HandleItemCommand(remove);
    ASSERT_EQ(0, page_->HandleItemCommand(add)) << c.name;
    client_.events.lines.clear();
    EditTextCommand edit;
    edit.item.item = c.stamp;
    edit.flag = c.override_flag;
    // Inserts "x" at position 1 of "ab". The edit also carries the new length 3 and the neighbours
    // 'a' and 'b', which agree with the text, so stamp and flag alone decide the outcome.
    edit.edit.op = kTextInsert;
    edit.edit.position = 1;
    edit.edit.newLength = 3;
    edit.edit.charBefore = u'a';
    edit.edit.charAfter = u'b';
    edit.edit.newText = u"x";
    // A dropped edit returns 0 as well; text, version and events show whether it was applied.
    EXPECT_EQ(0, page_->HandleItemCommand(edit));
    IWBItem* item = page_->FindItem(WBID(1, "bob"));
    EXPECT_EQ(c.applied ? u"axb" : u"ab", item->GetText()) << c.name;
    EXPECT_EQ(c.applied ? 4 : 3, item->GetKey().version) << c.name;
    EXPECT_EQ(c.applied ? 1u : 0u, client_.events.lines.size()) << c.name;
  }
}

// The rows share one page, so each starts from the order the last one left. An item cannot go
// above itself, and a missing anchor or item changes nothing, unlike an add, which goes on top
// when its anchor is missing. The last row puts 1 right above 2 and thus below 3.
TEST_F(ClientPageSyncTest, AReceivedOrderMovesAboveTheAnchorOnly) {
  for (int32_t id = 1; id <= 3; ++id)
    Receive(Key(id, "bob", 1));
  client_.events.lines.clear();
  struct Case {
    int32_t item;
    int32_t anchor;
    std::vector<int32_t> after;
  } const kCases[] = {
      {1, 1, {1, 2, 3}},  {1, 3, {2, 3, 1}}, {2, 99, {2, 3, 1}},
      {99, 2, {2, 3, 1}}, {1, 2, {2, 1, 3}},
  };
  for (const Case& c : kCases) {
    OrderItemCommand order;
    order.orderType = kOrderTop;
    order.item = Key(c.item, "bob", 1);
    order.neighbour = Key(c.anchor, "bob", 1);
    EXPECT_EQ(0, page_->HandleItemCommand(order));
    std::vector<int32_t> ids;
    for (IWBItem* item : page_->GetItems())
      ids.push_back(item->GetKey().id.number);
    EXPECT_EQ(c.after, ids) << c.item << " above " << c.anchor;
  }
  // Five commands return 0, but just the two that moved something raise an event, written as
  // anchor and then item.
  EXPECT_EQ((std::vector<std::string>{"ordered 3 1", "ordered 2 1"}),
            client_.events.lines);
}

// Steps 0, 2, 1 deliver all the bytes, yet no item appears, because chunk 2 came where 1 was due.
// A new chunk 0 starts over, and 0, 1, 2 in order completes the item.
TEST_F(ClientPageSyncTest, ChunkedAddsArriveInOrderAndRestartAtIndexZero) {
  auto item = client_.context.item_factory().Create(kItemText);
  WBTextEdit set;
  set.op = kTextSet;
  set.newText = base::string16(40, u'q');
  item->ApplyTextEdit(set);
  item->SetKey(Key(5, "bob", 1));
  const std::vector<uint8_t> record = test::RecordOf(*item);
  const int32_t total = static_cast<int32_t>(record.size());
  const int32_t third = total / 3;
  auto chunk = [&](int32_t index) {
    AddItemCommand c;
    c.item.item = Key(5, "bob", 1);
    const int32_t start = index * third;
    // The last chunk takes the rest, so bytes lost by the division are not left out: a total of
    // 100 is cut at 33, 66 and 100.
    const int32_t end = index == 2 ? total : start + third;
    c.index = index;
    c.total = total;
    c.endOffset = end;
    c.data = MakeBlock(
        std::vector<uint8_t>(record.begin() + start, record.begin() + end));
    return c;
  };
  struct Step {
    int32_t index;
    bool on_page;
  } const kSteps[] = {{0, false}, {2, false}, {1, false},
                      {0, false}, {1, false}, {2, true}};
  for (const Step& s : kSteps) {
    page_->HandleItemCommand(chunk(s.index));
    EXPECT_EQ(s.on_page, page_->FindItem(WBID(5, "bob")) != nullptr) << s.index;
  }
  // Byte for byte the record that was sent, so nothing of the broken first attempt got into it.
  EXPECT_EQ(record, test::RecordOf(*page_->FindItem(WBID(5, "bob"))));
  // Once the item is complete, the page must hold no container for pending adds any more.
  EXPECT_EQ(nullptr, PageSideTables::GetPendingAdds(page_->side_key(), false));
}

TEST_F(ClientPageSyncTest, ACorruptReceivedRecordIsDroppedWithoutTrace) {
  auto item = client_.context.item_factory().Create(kItemText);
  AddItemCommand add = AddOf(*item, Key(8, "bob", 1));
  std::vector<uint8_t> cut = test::BytesOf(add.data.get());
  cut.resize(cut.size() - 3);
  add.data = MakeBlock(cut);
  // Total and end offset are lowered with the data, so the chunk looks complete and the error is
  // met when the record itself is read.
  add.total = add.endOffset = static_cast<int32_t>(cut.size());
  EXPECT_EQ(-1, page_->HandleItemCommand(add));
  EXPECT_EQ(0, page_->GetItemCount());
  EXPECT_TRUE(client_.events.lines.empty());
  // After the failure nothing may stay parked, or the next add of this item could be joined to the
  // broken bytes.
  EXPECT_EQ(nullptr, PageSideTables::GetPendingAdds(page_->side_key(), false));
}

TEST_F(ClientPageSyncTest, PageDataChunksAsRequested) {
  // A page whose only item is an image background with a 10000-byte record.
  ClientContext source_client("bob");
  auto source_doc = source_client.LoadDoc(ClientContext::MakeNewDoc(1));
  auto* source = static_cast<WBClientPage*>(source_doc->GetPage(0));
  // A first item with a 100-byte picture measures what a record adds around its picture. The real
  // one is then sized to make the record exactly 10000 bytes, and the ASSERT below confirms it.
  std::unique_ptr<WBItemImpl> probe = test::MakeSampleItem(10, 1, true, 100);
  const size_t overhead = test::RecordOf(*probe).size() - 100;
  // Put straight into the list, past AddItem with its checks and events.
  source->mutable_items().push_back(test::MakeSampleItem(
      10, 1, true, static_cast<uint32_t>(10000 - overhead)));
  ASSERT_EQ(10000u, test::RecordOf(*source->items().front()).size());
  WBClientPage* target = static_cast<WBClientPage*>(doc_->GetPage(1));
  Complete(target, source);

  // The data is a 4-byte item count followed by the records: 4 + 10000 = 10004 bytes, cut at 8192.
  // An empty page still sends its count, so its data is 4 bytes and not nothing.
  struct Case {
    const char* name;
    WBClientPage* page;
    std::vector<int32_t> ends;
    std::vector<int32_t> kinds;
    int32_t total;
  } const kCases[] = {
      {"image page", target, {8192, 10004}, {2, 2}, 10004},
      {"empty page", page_, {4}, {2}, 4},
  };
  for (const Case& c : kCases) {
    std::vector<WBPageData> chunks;
    bool available = false;
    c.page->GetPageData(&chunks, &available);
    EXPECT_TRUE(available);
    ASSERT_EQ(c.ends.size(), chunks.size()) << c.name;
    for (size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(c.ends[i], chunks[i].endOffset) << c.name;
      EXPECT_EQ(c.kinds[i], chunks[i].kind) << c.name;
      EXPECT_EQ(c.total, chunks[i].total) << c.name;
      EXPECT_EQ(i, chunks[i].index) << c.name;
      EXPECT_EQ(doc_->GetId(), chunks[i].doc);
      EXPECT_EQ(c.page->id(), chunks[i].page);
    }
  }
  // The target got its item through chunks, so equal digests show that sending and receiving lose
  // nothing.
  EXPECT_EQ(test::ItemDigest(*source), test::ItemDigest(*target));
}

TEST_F(ClientPageSyncTest, PagesWithoutDataAnswerWhatTheyHave) {
  auto* page = static_cast<WBClientPage*>(doc_->GetPage(1));
  std::vector<WBPageData> chunks;
  bool available = true;
  page->GetPageData(&chunks, &available);
  EXPECT_FALSE(available);
  // Odd start values that show the outputs are left alone on failure. A caller must look at the
  // result before using them.
  int32_t received = -7;
  int32_t total = -7;
  EXPECT_EQ(-1, page->GetDataProgress(&received, &total));
  EXPECT_EQ(-7, received);
  EXPECT_EQ(-7, total);

  // Two chunks of three parked: state 4, both handed out with this page's ids.
  ClientContext other("carol");
  auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
  auto* source = static_cast<WBClientPage*>(scratch->GetPage(0));
  source->mutable_items().push_back(test::MakeSampleItem(10, 2, false, 20000));
  auto commands =
      test::PageDataCommands(*source, WBID(1, "x"), page->id(), "bob");
  ASSERT_EQ(3u, commands.size());
  // The chunks were built for another document, so they are readdressed. The third stays as it is
  // and is not applied, which leaves the page in the middle of receiving.
  commands[0].chunk.doc = doc_->GetId();
  commands[1].chunk.doc = doc_->GetId();
  ASSERT_EQ(0, doc_->ApplyPostPageData(commands[0]));
  ASSERT_EQ(0, doc_->ApplyPostPageData(commands[1]));
  EXPECT_EQ(kPageReceiving, page->GetState());
  // A page that is still receiving hands out the parked chunks as they came, with the same end
  // offsets and bytes.
  page->GetPageData(&chunks, &available);
  EXPECT_TRUE(available);
  ASSERT_EQ(2u, chunks.size());
  EXPECT_EQ(commands[1].chunk.endOffset, chunks[1].endOffset);
  EXPECT_EQ(doc_->GetId(), chunks[1].doc);
  EXPECT_EQ(test::BytesOf(commands[1].chunk.data.get()),
            test::BytesOf(chunks[1].data.get()));
  EXPECT_EQ(0, page->GetDataProgress(&received, &total));
  EXPECT_EQ(commands[1].chunk.endOffset, received);
  EXPECT_EQ(commands[1].chunk.total, total);

  WBPageSummary digest;
  page->FillDigest(&digest, false);
  // The digest reports the number of chunks held, here 2 of 3. The owner reads it from SyncWB as
  // the index to go on sending from.
  EXPECT_EQ(2, digest.value);
  EXPECT_FALSE(digest.flag1);
  EXPECT_FALSE(digest.flag2);
  EXPECT_EQ(page->id(), digest.page);
}

TEST_F(ClientPageSyncTest, ItemCommandsWaitForThePageData) {
  // Page 1 has no content yet: an item drawn meanwhile lands on top of the
  // data that arrives later, with the background below it.
  auto* page = static_cast<WBClientPage*>(doc_->GetPage(1));
  auto line = client_.context.item_factory().Create(kItemLine);
  AddItemCommand add = AddOf(*line, Key(7, "dave", 1));
  add.item.page = page->id();
  MoveItemCommand move;
  // The move has version 2 from the same editor, so it can take effect only after the add with
  // version 1. The kept commands must be replayed in the order they came.
  move.moves.push_back({Key(7, "dave", 2), 5, 6, 7, 8});
  EXPECT_EQ(0, page->HandleItemCommand(add));
  EXPECT_EQ(0, page->HandleItemCommand(move));
  // Both commands return 0 although nothing is on the page yet: they were accepted and kept.
  EXPECT_EQ(0, page->GetItemCount());
  EXPECT_EQ(2u, page->queued_command_count());

  ClientContext other("carol");
  auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
  auto* source = static_cast<WBClientPage*>(scratch->GetPage(0));
  source->mutable_items().push_back(test::MakeSampleItem(10, 3, true, 300));
  source->mutable_items().push_back(test::MakeSampleItem(3, 4));
  // Loading the data replays the kept commands on top of it: background at 0, the sent item at 1,
  // the drawn line at 2.
  Complete(page, source);
  ASSERT_EQ(3, page->GetItemCount());
  EXPECT_TRUE(page->GetItemAt(0)->IsContent());
  IWBItem* drawn = page->GetItemAt(2);
  EXPECT_EQ(7, drawn->GetKey().id.number);
  EXPECT_EQ(2, drawn->GetKey().version);
  // The start point comes from the move, not from the add, so both kept commands were applied.
  EXPECT_EQ((WBPoint{5, 6}), drawn->GetStartPoint());
  EXPECT_EQ(0u, page->queued_command_count());
  // Page 0 was completed in SetUp and page 1 just now, and the document needs both.
  EXPECT_TRUE(doc_->IsReady());
}

// Up to two commands are kept; the third is refused with -1 and does not push out an older one.
// The moves are empty but count all the same, since the page has no content to apply them to.
TEST_F(ClientPageSyncTest, KeptCommandsAreBounded) {
  WBClientLimits limits;
  limits.maxQueuedCommands = 2;
  client_.context.set_limits(limits);
  auto* page = static_cast<WBClientPage*>(doc_->GetPage(1));
  MoveItemCommand move;
  EXPECT_EQ(0, page->HandleItemCommand(move));
  EXPECT_EQ(0, page->HandleItemCommand(move));
  EXPECT_EQ(-1, page->HandleItemCommand(move));
  EXPECT_EQ(2u, page->queued_command_count());
}

TEST_F(ClientPageSyncTest, CorruptPageDataKeepsWhatWasReadAndFinishes) {
  auto* page = static_cast<WBClientPage*>(doc_->GetPage(1));
  ClientContext other("carol");
  auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
  auto* source = static_cast<WBClientPage*>(scratch->GetPage(0));
  source->mutable_items().push_back(test::MakeSampleItem(0, 1, false));
  source->mutable_items().push_back(test::MakeSampleItem(8, 2, false));
  auto commands =
      test::PageDataCommands(*source, doc_->GetId(), page->id(), "bob");
  ASSERT_EQ(1u, commands.size());
  std::vector<uint8_t> bytes = test::BytesOf(commands[0].chunk.data.get());
  // The cut falls into the second record. Total and end offset are set to the shorter length
  // below, so the data seems complete and the reader meets the break by itself.
  bytes.resize(bytes.size() - 5);
  commands[0].chunk.data = MakeBlock(bytes);
  commands[0].chunk.total = commands[0].chunk.endOffset =
      static_cast<int32_t>(bytes.size());
  EXPECT_EQ(BasicWBPage::kPageDataCorrupt,
            doc_->ApplyPostPageData(commands[0]));
  // The first item is kept, and the page ends as loaded in spite of the error. The document can
  // become ready and does not wait for data that would be just as broken.
  EXPECT_EQ(1, page->GetItemCount());
  EXPECT_EQ(kPageLoaded, page->GetState());
  EXPECT_TRUE(doc_->IsReady());
  // The received bytes are released on the failing path too.
  EXPECT_EQ(nullptr,
            PageSideTables::GetReceivedPageData(page->side_key(), false));
  ASSERT_FALSE(client_.events.lines.empty());
  // The download is still reported as finished, with both numbers at the shortened length.
  EXPECT_EQ("progress " + std::to_string(page->id().number) + " " +
                std::to_string(bytes.size()) + "/" +
                std::to_string(bytes.size()) + " down",
            client_.events.lines.back());
}

// Page data and a whiteboard file page that name one id twice: the page
// keeps the first item of the id, drops the later one, counts it in the
// engine's statistics and says so in one log line.
TEST_F(ClientPageSyncTest, TheFirstItemOfAnIdStaysAndLaterOnesAreDropped) {
  // Makes a new list at each call, because one of the two ways below moves the items away.
  auto items = [] {
    std::vector<std::unique_ptr<WBItemImpl>> list;
    list.push_back(test::MakeSampleItem(0, 1));
    list.push_back(test::MakeSampleItem(7, 2));
    list.push_back(test::MakeSampleItem(1, 3));
    list.push_back(test::MakeSampleItem(3, 4));
    // Items 2 and 3 take the ids of items 0 and 1; item 2's owner is none.
    list[0]->SetKey(Key(5, "bob", 1));
    list[1]->SetKey(WBItemKey());
    // A higher version does not help the later item: position decides and not the stamp.
    list[2]->SetKey(Key(5, "bob", 2));
    list[3]->SetKey(WBItemKey());
    return list;
  };
  for (const bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "whiteboard file" : "page data");
    ClientContext client;
    auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1));
    auto* page = static_cast<WBClientPage*>(doc->GetPage(0));
    // Started after the document is made, so the lines counted below come from the load.
    conf::LogCapture lines;
    if (from_file) {
      std::vector<uint8_t> bytes(4);
      base::ByteStream::WriteUInt32At(bytes.data(), 0, 4);
      for (const auto& item : items()) {
        const std::vector<uint8_t> record = test::RecordOf(*item);
        bytes.insert(bytes.end(), record.begin(), record.end());
      }
      AnalysedPage analysed;
      analysed.primaryData = MakeBlock(bytes);
      // Kind 0 reads the bytes as a whiteboard file page: the count written above and then the
      // records.
      page->LoadContent(0, analysed, false);
    } else {
      ClientContext other("carol");
      auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
      auto* source = static_cast<WBClientPage*>(scratch->GetPage(0));
      for (auto& item : items())
        source->mutable_items().push_back(std::move(item));
      for (const PostPageDataCommand& command :
           test::PageDataCommands(*source, doc->GetId(), page->id(), "bob")) {
        ASSERT_EQ(0, doc->ApplyPostPageData(command));
      }
      ASSERT_EQ(kPageLoaded, page->GetState());
    }
    std::vector<uint32_t> types;
    for (IWBItem* item : page->GetItems())
      types.push_back(item->GetType());
    EXPECT_EQ((std::vector<uint32_t>{0, 7}), types);
    ASSERT_NE(nullptr, page->FindItem(WBID(5, "bob")));
    EXPECT_EQ(0u, page->FindItem(WBID(5, "bob"))->GetType());
    ASSERT_NE(nullptr, page->FindItem(WBID()));
    // The empty id is treated like any other: the first item without an owner stays and the next
    // one is a duplicate.
    EXPECT_EQ(7u, page->FindItem(WBID())->GetType());
    EXPECT_EQ(2, client.context.statistics().duplicateItemsDropped);
    int said = 0;
    for (const std::string& line : lines.lines())
      said += line.find("id already on the page") != std::string::npos;
    // Two items were dropped but one line is logged, so a page full of duplicates cannot flood the
    // log.
    EXPECT_EQ(1, said);
  }
}

// A received AddItem is checked by the id its command names, but the item
// takes the id its record names, and the two can differ: a record naming an
// id already on the page is dropped like a duplicate in page data, whether
// the page was loaded when the add came or the add waited for the data.
TEST_F(ClientPageSyncTest, AnAddWhoseRecordNamesAnIdOnThePageIsDropped) {
  // An add whose command names `command_id` and whose text record names
  // `record_id`, in `chunks` chunks.
  auto add = [](ClientContext& client, const WBID& page, int32_t command_id,
                int32_t record_id, int chunks) {
    auto item = client.context.item_factory().Create(kItemText);
    WBTextEdit set;
    set.op = kTextSet;
    set.newText = base::string16(40, u'q');
    item->ApplyTextEdit(set);
    item->SetKey(Key(record_id, "bob", 1));
    const std::vector<uint8_t> record = test::RecordOf(*item);
    const int32_t total = static_cast<int32_t>(record.size());
    std::vector<AddItemCommand> commands;
    for (int index = 0; index < chunks; ++index) {
      AddItemCommand c;
      c.item.item = Key(command_id, "bob", 1);
      c.item.page = page;
      // Neighbouring chunks share their bound, so there is no gap or overlap whatever the division
      // leaves: a total of 100 in 3 chunks is cut at 33, 66 and 100.
      const int32_t start = total * index / chunks;
      const int32_t end = total * (index + 1) / chunks;
      c.index = index;
      c.total = total;
      c.endOffset = end;
      c.data = MakeBlock(
          std::vector<uint8_t>(record.begin() + start, record.begin() + end));
      commands.push_back(std::move(c));
    }
    return commands;
  };
  struct Case {
    const char* name;
    // Item 5 (a line) is on the page before the adds (or in the page data
    // that arrives after them).
    bool line_first;
    // The adds come before the page's data and wait for it.
    bool before_data;
    // With command 6 and record 7, a second add passes the check on 6, which is not on the page,
    // and is dropped at 7 and counted. With 7 in both, the check on the command already stops it,
    // and nothing is counted.
    int32_t command_id;
    int32_t record_id;
    int adds;
    int chunks;
    // What the page holds afterwards, bottom first, and the items dropped.
    std::vector<int32_t> ids;
    int dropped;
  } const kCases[] = {
      {"a record naming an item on the page", true, false, 6, 5, 1, 1, {5}, 1},
      {"the same in chunks", true, false, 6, 5, 1, 3, {5}, 1},
      {"one add twice, its record naming another id",
       false,
       false,
       6,
       7,
       2,
       1,
       {7},
       1},
      {"adds waiting for data that holds the record's id",
       true,
       true,
       6,
       5,
       2,
       1,
       {5},
       2},
      {"adds waiting for the data, their record naming another id",
       false,
       true,
       6,
       7,
       3,
       2,
       {7},
       2},
      {"a record naming its own id, as an honest peer sends",
       false,
       false,
       7,
       7,
       2,
       1,
       {7},
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClientContext client;
    auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1));
    auto* page = static_cast<WBClientPage*>(doc->GetPage(0));
    // The page's data: item 5 or nothing.
    ClientContext other("carol");
    auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
    auto* source = static_cast<WBClientPage*>(scratch->GetPage(0));
    if (c.line_first) {
      source->mutable_items().push_back(test::MakeSampleItem(kItemLine, 1));
      source->mutable_items().back()->SetKey(Key(5, "bob", 1));
    }
    // Called before or after the adds, as the row wants. Its ASSERT leaves this lambda alone, and
    // the checks at the end of the row would then fail too.
    auto load = [&] {
      for (const PostPageDataCommand& command :
           test::PageDataCommands(*source, doc->GetId(), page->id(), "bob")) {
        ASSERT_EQ(0, doc->ApplyPostPageData(command));
      }
      ASSERT_EQ(kPageLoaded, page->GetState());
    };
    if (!c.before_data)
      load();
    // Capture and clear come after an early load, so that load adds neither log lines nor events
    // to the row.
    conf::LogCapture lines;
    client.events.lines.clear();
    for (int n = 0; n < c.adds; ++n) {
      for (const AddItemCommand& command :
           add(client, page->id(), c.command_id, c.record_id, c.chunks)) {
        page->HandleItemCommand(command);
      }
    }
    // When the data comes late, the kept adds run after it. The items in the data are therefore
    // first and win over an add whose record names the same id.
    if (c.before_data)
      load();

    std::vector<int32_t> ids;
    for (IWBItem* item : page->GetItems())
      ids.push_back(item->GetKey().id.number);
    EXPECT_EQ(c.ids, ids);
    // The first item of the id is the one that stays.
    ASSERT_NE(nullptr, page->FindItem(WBID(c.ids.front(), "bob")));
    EXPECT_EQ(c.line_first ? uint32_t{kItemLine} : uint32_t{kItemText},
              page->FindItem(WBID(c.ids.front(), "bob"))->GetType());
    // The item must not be reachable by the id its command named. Where both ids are equal there
    // is no such id to look for, and 99 stands in as one that is not on the page.
    EXPECT_EQ(nullptr,
              page->FindItem(WBID(
                  c.command_id == c.record_id ? 99 : c.command_id, "bob")));
    EXPECT_EQ(c.dropped, client.context.statistics().duplicateItemsDropped);
    int said = 0;
    for (const std::string& line : lines.lines())
      said += line.find("id already on the page") != std::string::npos;
    // However many adds of a row are dropped, one line is logged; the waiting rows drop two each.
    EXPECT_EQ(c.dropped > 0 ? 1 : 0, said);
    EXPECT_EQ(nullptr, PageSideTables::GetPendingAdds(page->side_key(), false));
  }
}

TEST_F(ClientPageSyncTest, LoadContentFromAnalysedPages) {
  // Item records of a whiteboard file page: count, then the records.
  auto records = [](uint32_t count,
                    std::vector<std::unique_ptr<WBItemImpl>> items,
                    size_t cut) {
    // The count is written as given and need not match the records, and `cut` takes bytes off the
    // end. Together they make the damaged pages of the table.
    std::vector<uint8_t> bytes(4);
    base::ByteStream::WriteUInt32At(bytes.data(), 0, count);
    for (const auto& item : items) {
      const std::vector<uint8_t> record = test::RecordOf(*item);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.resize(bytes.size() - cut);
    AnalysedPage page;
    page.primaryData = MakeBlock(bytes);
    return page;
  };
  auto two = [] {
    std::vector<std::unique_ptr<WBItemImpl>> items;
    items.push_back(test::MakeSampleItem(0, 1));
    items.push_back(test::MakeSampleItem(7, 2));
    return items;
  };
  AnalysedPage picture;
  picture.primaryFormat = 1;
  // Three bytes that are no picture. The items are made all the same, so LoadContent does not
  // decode the picture.
  picture.primaryData = MakeBlock({1, 2, 3});
  picture.pixelWidth = 30;
  picture.pixelHeight = 20;
  // For the damaged pages of kind 0 the rule is to keep what can be read: a count of 900 over two
  // records gives two items, a cut in the second gives one, and 2 bytes where a 4-byte count
  // belongs give none. Kinds 1 to 5 make one background each, of type kind + 8, and an unknown
  // kind makes none.
  struct Case {
    const char* name;
    int32_t kind;
    AnalysedPage page;
    std::vector<uint32_t> types;
  } const kCases[] = {
      {"file page, count 0", 0, records(0, {}, 0), {}},
      {"file page, two items", 0, records(2, two(), 0), {0, 7}},
      {"file page, count above its bytes", 0, records(900, two(), 0), {0, 7}},
      {"file page cut in its second item", 0, records(2, two(), 3), {0}},
      {"file page shorter than its count", 0, records(0, {}, 2), {}},
      {"empty document", 1, picture, {9}},
      {"image document", 2, picture, {10}},
      {"pdf", 3, picture, {11}},
      {"presentation", 4, picture, {12}},
      {"dicom", 5, picture, {13}},
      {"unknown kind", 7, picture, {}},
  };
  for (const Case& c : kCases) {
    ClientContext client;
    auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1));
    auto* page = static_cast<WBClientPage*>(doc->GetPage(0));
    page->LoadContent(c.kind, c.page, true);
    std::vector<uint32_t> types;
    for (IWBItem* item : page->GetItems())
      types.push_back(item->GetType());
    EXPECT_EQ(c.types, types) << c.name;
    EXPECT_EQ(kPageDataMissing, page->GetState()) << c.name;
    // Loading from an analysed page is silent: no observer is told and no command goes to the
    // room, also in the rows that make items.
    EXPECT_TRUE(client.events.lines.empty()) << c.name;
    EXPECT_TRUE(client.log.entries.empty()) << c.name;
    if (c.kind >= 1 && !types.empty()) {
      EXPECT_TRUE(page->GetItemAt(0)->IsContent());
      EXPECT_EQ("alice", page->GetItemAt(0)->GetKey().id.owner);
    }
  }
}

TEST_F(ClientPageSyncTest, TheDigestListsDrawnAndArrivingItems) {
  ClientContext client;
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1, 100, "alice"));
  auto* page = static_cast<WBClientPage*>(doc->GetPage(0));
  // A background and a drawn item. The digest is to list the drawn one and leave the background
  // out.
  page->mutable_items().push_back(test::MakeSampleItem(9, 1));
  page->mutable_items().push_back(test::MakeSampleItem(0, 2, false));
  auto text = client.context.item_factory().Create(kItemText);
  WBTextEdit set;
  set.op = kTextSet;
  set.newText = base::string16(30, u'z');
  text->ApplyTextEdit(set);
  AddItemCommand part = AddOf(*text, Key(9, "bob", 1));
  std::vector<uint8_t> bytes = test::BytesOf(part.data.get());
  bytes.resize(10);
  part.data = MakeBlock(bytes);
  // The total stays at the full record size while 10 bytes have arrived, so the add remains
  // pending and shows up as an arriving item.
  part.endOffset = 10;
  // A page without content keeps the command: apply it as the room would
  // once loaded.
  page->set_state(kPageLoaded);
  ASSERT_EQ(0, page->HandleItemCommand(part));
  // Set back because the digest is to be taken of a page without content; the flags below then
  // depend on own_doc alone.
  page->set_state(kPageNoContent);

  struct Case {
    bool own_doc;
    bool loaded;
  } const kCases[] = {{false, false}, {true, true}};
  for (const Case& c : kCases) {
    WBPageSummary digest;
    page->FillDigest(&digest, c.own_doc);
    EXPECT_EQ(c.loaded, digest.flag1);
    EXPECT_EQ(c.loaded, digest.flag2);
    ASSERT_EQ(2u, digest.items.size());
    // The drawn item is complete, so it has its flag set and the value 0. The arriving one follows
    // with the flag clear and the value 1, the number of its chunks received so far.
    EXPECT_EQ(1002, digest.items[0].item.id.number);
    EXPECT_EQ(0, digest.items[0].value);
    EXPECT_TRUE(digest.items[0].flag);
    EXPECT_EQ(9, digest.items[1].item.id.number);
    EXPECT_EQ(1, digest.items[1].value);
    EXPECT_FALSE(digest.items[1].flag);
  }
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// The pool is shared by the pages of the process, so the test starts by making sure that it is
// full, which also means that earlier tests gave back what they took.
TEST(PageSideTablePoolTest, ContainersAreReusedUpToThePoolSize) {
  ASSERT_EQ(PageSideTables::kReceivedPageDataPool,
            PageSideTables::ReceivedPageDataPoolSizeForTesting());
  ClientContext client;
  // One page more than the pool holds, so that the last container has to come from elsewhere.
  const int32_t pages = PageSideTables::kReceivedPageDataPool + 1;
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(pages));
  ASSERT_TRUE(doc);
  struct Step {
    int32_t parked;
    size_t pool;
  } const kSteps[] = {{1, 1023}, {1024, 0}, {1025, 0}};
  int32_t parked = 0;
  // `parked` carries over between the steps: the second step parks 1023 more pages and the third
  // just one. The pool is empty by then, and the chunk is still accepted.
  for (const Step& s : kSteps) {
    for (; parked < s.parked; ++parked) {
      PostPageDataCommand first;
      first.chunk.doc = doc->GetId();
      first.chunk.page = doc->GetPage(parked)->GetId();
      first.chunk.total = 8;
      // Half of the 8 bytes, so the page goes on receiving and keeps its container.
      first.chunk.endOffset = 4;
      first.chunk.data = MakeBlock({0, 0, 0, 0});
      ASSERT_EQ(0, doc->ApplyPostPageData(first));
    }
    EXPECT_EQ(s.pool, PageSideTables::ReceivedPageDataPoolSizeForTesting())
        << s.parked;
  }
  // Every page gives its container back; the pool keeps 1024.
  doc.reset();
  // 1025 containers come back, but the pool takes no more than its size, so one page with many
  // documents behind it cannot make it grow.
  EXPECT_EQ(PageSideTables::kReceivedPageDataPool,
            PageSideTables::ReceivedPageDataPoolSizeForTesting());
  // This pool was not used here; it is full as long as no page anywhere still holds a container
  // for pending adds.
  EXPECT_EQ(PageSideTables::kPendingAddsPool,
            PageSideTables::PendingAddsPoolSizeForTesting());
}

}  // namespace
}  // namespace wb
