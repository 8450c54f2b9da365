// The send queue: placement by level, document and page, pruning of what
// became pointless, priorities and turns between documents.
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/common/send_queue.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {
namespace {

// Documents and pages get different owners, so Doc(1) and Page(1) are different ids and a lookup
// that confuses the two levels fails.
WBID Doc(int n) {
  return WBID(n, "doc");
}
WBID Page(int n) {
  return WBID(n, "page");
}

// A short description of an entry: the type name and, for the tests to
// tell entries apart, the sequence number.
std::string Describe(const scoped_refptr<WBCommandEntry>& entry) {
  // An empty queue hands out a null entry, which the tests can compare as text like any other.
  if (!entry)
    return "none";
  return GetCommandTypeName(entry->type) + "#" +
         std::to_string(entry->sequence);
}

// Writes the tag into the caller's command and serializes it. One command can be stored several
// times under different tags, since each call makes a new entry.
scoped_refptr<WBCommandEntry> Entry(WBCommand& command, uint32_t tag) {
  command.sequence = tag;
  return SerializeCommand(command);
}

NewDocCommand NewDoc(int doc, std::vector<int> pages) {
  NewDocCommand command;
  command.info.doc = Doc(doc);
  for (int page : pages) {
    WBPageInfo info;
    info.page = Page(page);
    command.pages.push_back(info);
  }
  return command;
}

template <typename T>
T DocCommand(int doc) {
  T command;
  command.doc = Doc(doc);
  return command;
}

template <typename T>
T PageCommand(int doc, int page) {
  T command;
  command.doc = Doc(doc);
  command.page = Page(page);
  return command;
}

// AddItem keeps its document and page inside the item key and not at the top of the command, so
// PageCommand cannot build it.
scoped_refptr<WBCommandEntry> AddItemChunk(int doc,
                                           int page,
                                           int item,
                                           uint32_t tag) {
  AddItemCommand command;
  command.item.doc = Doc(doc);
  command.item.page = Page(page);
  command.item.item.id = WBID(item, "owner");
  return Entry(command, tag);
}

// Pops until the queue gives null, so what PopFront can reach is gone afterwards.
std::vector<std::string> DrainFront(SendQueue& queue) {
  std::vector<std::string> out;
  while (scoped_refptr<WBCommandEntry> entry = queue.PopFront())
    out.push_back(Describe(entry));
  return out;
}

// The cursor is the caller's and is passed on from pop to pop. It carries the turn between
// documents, so starting each pop with a new one would favour the first document.
std::vector<std::string> DrainPages(SendQueue& queue, WBID* cursor) {
  std::vector<std::string> out;
  while (scoped_refptr<WBCommandEntry> entry = queue.PopNextPageCommand(cursor))
    out.push_back(Describe(entry));
  return out;
}

TEST(SendQueueTest, CloseDocPrunesTheDocumentAndLeavesFirst) {
  SendQueue queue;
  ASSERT_TRUE(queue.AddDoc(NewDoc(1, {1})));
  ASSERT_TRUE(queue.AddDoc(NewDoc(2, {2})));
  SyncWBSceneCommand scene;
  EXPECT_EQ(1, queue.Store(Entry(scene, 1)));
  auto switch_doc = DocCommand<SwitchDocCommand>(1);
  EXPECT_EQ(1, queue.Store(Entry(switch_doc, 2)));
  auto thumb = DocCommand<ShowThumbViewCommand>(1);
  EXPECT_EQ(1, queue.Store(Entry(thumb, 3)));
  auto other = DocCommand<SwitchDocCommand>(2);
  EXPECT_EQ(1, queue.Store(Entry(other, 4)));
  auto zoom = DocCommand<ZoomDocViewCommand>(1);
  EXPECT_EQ(1, queue.Store(Entry(zoom, 5)));
  auto close_doc = DocCommand<CloseDocCommand>(1);
  // Pruning is a step of its own and comes before the CloseDoc is stored. It drops entries 2, 3
  // and 5 of document 1 and keeps the scene command 1 and entry 4 of document 2.
  EXPECT_TRUE(queue.RemoveDoc(close_doc));
  EXPECT_EQ(1, queue.Store(Entry(close_doc, 6)));
  // A second CloseDoc of the same document keeps the pending one; a
  // CloseDoc for an unknown document still prunes and stores.
  EXPECT_FALSE(queue.RemoveDoc(close_doc));
  EXPECT_EQ(1, queue.Store(Entry(close_doc, 7)));
  // Document commands of the closed document are not stored any more.
  EXPECT_EQ(0, queue.Store(Entry(zoom, 8)));
  // CloseDoc goes ahead of everything else, the newer one first, then the scene level and last the
  // document level.
  EXPECT_EQ((std::vector<std::string>{"CloseDoc#7", "CloseDoc#6",
                                      "SyncWBScene#1", "SwitchDoc#4"}),
            DrainFront(queue));
  ASSERT_EQ(1u, queue.docs().size());
  EXPECT_EQ(Doc(2), queue.docs().front().id);
}

TEST(SendQueueTest, DeleteItemDropsThePendingChunksOfItsItems) {
  SendQueue queue;
  ASSERT_TRUE(queue.AddDoc(NewDoc(1, {1, 2})));
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(1, queue.Store(AddItemChunk(1, 1, 7, 10 + i)));
  EXPECT_EQ(1, queue.Store(AddItemChunk(1, 1, 8, 20)));
  // The same item id on another page, which the delete for page 1 must leave alone.
  EXPECT_EQ(1, queue.Store(AddItemChunk(1, 2, 7, 30)));
  auto move = PageCommand<MoveItemCommand>(1, 1);
  EXPECT_EQ(1, queue.Store(Entry(move, 40)));
  auto remove = PageCommand<DeleteItemCommand>(1, 1);
  WBItemKey key;
  key.id = WBID(7, "owner");
  remove.items.push_back(key);
  // The three chunks tagged 10 to 12 go. The chunk of item 8 and the MoveItem stay and keep their
  // order.
  EXPECT_TRUE(queue.RemoveItems(remove));
  WBID cursor;
  EXPECT_EQ(
      (std::vector<std::string>{"AddItem#20", "MoveItem#40", "AddItem#30"}),
      DrainPages(queue, &cursor));
  // False for a page the document lacks and for a document the queue lacks.
  EXPECT_FALSE(queue.RemoveItems(PageCommand<DeleteItemCommand>(1, 9)));
  EXPECT_FALSE(queue.RemoveItems(PageCommand<DeleteItemCommand>(5, 1)));
}

TEST(SendQueueTest, PageCommandsTakeTurnsBetweenDocuments) {
  SendQueue queue;
  for (int doc = 1; doc <= 3; ++doc)
    ASSERT_TRUE(queue.AddDoc(NewDoc(doc, {doc * 10, doc * 10 + 1})));
  uint32_t tag = 0;
  for (int doc = 1; doc <= 3; ++doc) {
    // The later page first: earlier pages still leave first.
    auto late = PageCommand<MoveItemCommand>(doc, doc * 10 + 1);
    // The tag runs on across documents, giving 100 and 101, then 202 and 203, then 304 and 305.
    // The even one belongs to the later page each time.
    EXPECT_EQ(1, queue.Store(Entry(late, doc * 100 + tag++)));
    auto early = PageCommand<MoveItemCommand>(doc, doc * 10);
    EXPECT_EQ(1, queue.Store(Entry(early, doc * 100 + tag++)));
  }
  auto doc_level = DocCommand<ZoomDocViewCommand>(2);
  EXPECT_EQ(1, queue.Store(Entry(doc_level, 999)));
  WBID cursor;
  // Each document gives one entry per turn, from its earliest page that has any. The first round
  // takes 101, 203 and 305, the second 100, 202 and 304, although the later pages were stored
  // first.
  EXPECT_EQ((std::vector<std::string>{"MoveItem#101", "MoveItem#203",
                                      "MoveItem#305", "MoveItem#100",
                                      "MoveItem#202", "MoveItem#304"}),
            DrainPages(queue, &cursor));
  // Page-level entries never come from PopFront.
  EXPECT_EQ((std::vector<std::string>{"ZoomDocView#999"}), DrainFront(queue));

  // A cursor naming a closed document starts again at the first.
  auto again = PageCommand<MoveItemCommand>(1, 10);
  EXPECT_EQ(1, queue.Store(Entry(again, 1)));
  cursor = Doc(42);
  EXPECT_EQ("MoveItem#1", Describe(queue.PopNextPageCommand(&cursor)));
  // After a pop the cursor names the document whose turn is next, not the one just served.
  EXPECT_EQ(Doc(2), cursor);
  SendQueue empty;
  cursor = Doc(1);
  EXPECT_FALSE(empty.PopNextPageCommand(&cursor));
  // With no documents there is nothing to point at, so the old cursor is cleared rather than kept.
  EXPECT_TRUE(cursor.IsNone());
}

TEST(SendQueueTest, InsertedPagesStandInReverseBeforeTheReference) {
  struct Case {
    const char* name;
    std::vector<int> pages;
    int reference;
    bool result;
    std::vector<int> order;
  } const kCases[] = {
      {"three", {1, 2, 3}, 9, true, {8, 3, 2, 1, 9}},
      {"empty list", {}, 9, false, {8, 9}},
      {"unknown reference", {1}, 5, false, {8, 9}},
      {"first page known", {8, 1}, 9, true, {8, 9}},
  };
  // Page 1 lands directly before 9, page 2 before 1 and page 3 before 2, giving 8, 3, 2, 1, 9. If
  // the first page of the list is already known, nothing is inserted, not even the new page 1
  // behind it.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SendQueue queue;
    ASSERT_TRUE(queue.AddDoc(NewDoc(1, {8, 9})));
    auto insert = DocCommand<InsertPageCommand>(1);
    insert.referencePage = Page(c.reference);
    for (int page : c.pages) {
      WBPageInfo info;
      info.page = Page(page);
      insert.pages.push_back(info);
    }
    EXPECT_EQ(c.result, queue.AddPages(insert));
    std::vector<int> order;
    for (const auto& page : queue.docs().front().pages)
      order.push_back(page.id.number);
    EXPECT_EQ(c.order, order);
  }
  SendQueue queue;
  EXPECT_FALSE(queue.AddPages(DocCommand<InsertPageCommand>(1)));
}

TEST(SendQueueTest, PlacementPutBackAndClear) {
  SendQueue queue;
  ASSERT_TRUE(queue.AddDoc(NewDoc(1, {1})));
  auto zoom = DocCommand<ZoomDocViewCommand>(1);
  EXPECT_EQ(1, queue.Store(Entry(zoom, 1)));
  // A second NewDoc keeps the entry and what is pending in it.
  EXPECT_FALSE(queue.AddDoc(NewDoc(1, {})));
  // The second NewDoc lists no pages, so a count of 1 shows that the old page list was not
  // replaced.
  EXPECT_EQ(1u, queue.docs().front().pages.size());
  auto move = PageCommand<MoveItemCommand>(1, 1);
  EXPECT_EQ(1, queue.Store(Entry(move, 2)));
  // An unknown page or document is not stored.
  auto unknown_page = PageCommand<MoveItemCommand>(1, 5);
  EXPECT_EQ(0, queue.Store(Entry(unknown_page, 3)));
  auto unknown_doc = DocCommand<ZoomDocViewCommand>(4);
  EXPECT_EQ(0, queue.Store(Entry(unknown_doc, 4)));
  // PushFront puts an entry back at the head of its own level. Zoom 5 leaves before zoom 1 but
  // still after the scene commands, which were stored later.
  EXPECT_EQ(1, queue.PushFront(Entry(zoom, 5)));
  SyncWBSceneCommand scene;
  EXPECT_EQ(1, queue.Store(Entry(scene, 6)));
  EXPECT_EQ(1, queue.PushFront(Entry(scene, 7)));
  EXPECT_EQ((std::vector<std::string>{"SyncWBScene#7", "SyncWBScene#6",
                                      "ZoomDocView#5", "ZoomDocView#1"}),
            DrainFront(queue));

  EXPECT_EQ(1, queue.Store(Entry(scene, 8)));
  EXPECT_EQ(1, queue.Store(Entry(zoom, 9)));
  // Clear drops the pending entries of all levels, including MoveItem 2, but keeps documents and
  // pages, so the next page command is stored without a new NewDoc.
  queue.Clear();
  WBID cursor;
  EXPECT_TRUE(DrainFront(queue).empty());
  EXPECT_TRUE(DrainPages(queue, &cursor).empty());
  EXPECT_EQ(1u, queue.docs().size());
  EXPECT_EQ(1, queue.Store(Entry(move, 10)));
  EXPECT_EQ("MoveItem#10", Describe(queue.PopNextPageCommand(&cursor)));

  auto remove_page = PageCommand<DeletePageCommand>(1, 1);
  EXPECT_EQ(1, queue.Store(Entry(move, 11)));
  // Removing the page takes its pending MoveItem 11 along. The second call finds no page and
  // returns false, and nothing is left to pop.
  EXPECT_TRUE(queue.RemovePage(remove_page));
  EXPECT_FALSE(queue.RemovePage(remove_page));
  EXPECT_FALSE(queue.PopNextPageCommand(&cursor));
}

}  // namespace
}  // namespace wb
