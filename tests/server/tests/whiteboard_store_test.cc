// The whiteboard data server's store over real loopback sockets, with wire
// clients written from the whiteboard channel's table: the checks of each
// 1030, the relay and its echoes, the room's SyncWB answer, GetPageData
// answered from complete and unfinished pages, item commands held back
// until a page's data went out, and the test hooks.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/whiteboard/common/page_item_rules.h"
#include "meeting/whiteboard/common/tests/support/recording_page.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "tests/server/data_server.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/whiteboard_wire.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/whiteboard_store.h"

namespace testserver {
namespace {

constexpr uint32_t kRoomId = 1001;

class WhiteboardStoreTest : public ::testing::Test {
 protected:
  virtual ServerOptions Options() const { return ServerOptions(); }

  void SetUp() override {
    room_.password = "pass";
    server_ = std::make_unique<TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(Options(), &error)) << error;
    ASSERT_TRUE(EnterAccounts(server_->access_port(), room_,
                              {"ann", "bob", "cat", "dan"}, &business_,
                              &identities_));
    while (room_.data_servers[index_].kind != kWhiteboardServer)
      ++index_;
  }

  // A whiteboard channel logged in as `account`.
  std::unique_ptr<WhiteboardWire> Board(const std::string& account) {
    auto board = LogInWhiteboard(server_->data_port(kWhiteboardServer), room_,
                                 index_, identities_[account]);
    EXPECT_TRUE(board);
    return board;
  }

  size_t Malformed() {
    return server_->events().Count([](const ServerEvent& e) {
      return e.type == ServerEvent::kMalformed && e.role == kWhiteboardServer;
    });
  }
  bool WaitMalformed(size_t count) {
    return server_->events().WaitFor(
        [](const ServerEvent& e) {
          return e.type == ServerEvent::kMalformed &&
                 e.role == kWhiteboardServer;
        },
        count, base::TimeDelta::FromSeconds(10));
  }

  std::vector<WhiteboardPageDigest> Digests() {
    std::vector<WhiteboardPageDigest> digests;
    EXPECT_TRUE(server_->WithWhiteboardStore(
        index_, [&](WhiteboardStore* store) { digests = store->Digests(); }));
    return digests;
  }

  // ann's document 7 with `pages` pages, echoed to ann and seen by the
  // boards in `others`.
  wb::NewDocCommand MakeDocument(WhiteboardWire* ann,
                                 const std::vector<WhiteboardWire*>& others,
                                 int32_t pages) {
    wb::NewDocCommand doc = MakeNewDoc(doc_, pages);
    EXPECT_TRUE(ann->Send(doc));
    const std::string sent = CommandBytes(doc);
    EXPECT_EQ(ann->NextBytes(), sent);
    for (WhiteboardWire* other : others)
      EXPECT_EQ(other->NextBytes(), sent);
    return doc;
  }

  // Uploads `data` for page `page` of the document in chunks that end at
  // `ends`.
  void Upload(WhiteboardWire* from,
              const wb::WBID& page,
              const std::string& data,
              const std::vector<size_t>& ends) {
    size_t start = 0;
    for (uint32_t i = 0; i < ends.size(); ++i) {
      wb::PostPageDataCommand chunk =
          MakeChunk(doc_, page, data, i, start, ends[i]);
      EXPECT_TRUE(from->Send(chunk));
      start = ends[i];
    }
  }

  RoomDescription room_;
  std::unique_ptr<TestServer> server_;
  std::vector<std::unique_ptr<WireClient>> business_;
  std::map<std::string, conf::ConfAttendeeBase> identities_;
  size_t index_ = 0;
  const wb::WBID doc_{7, "ann"};
};

struct CheckCase {
  const char* name;
  const char* account;
  uint32_t room;
  const char* sender;
  const char* origin;
};

TEST_F(WhiteboardStoreTest, MessagesThatFailTheChecksAreDropped) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  const CheckCase kCases[] = {
      {"another account", "bob", kRoomId, "bob", "bob"},
      {"another room", "ann", 7, "ann", "ann"},
      {"a forged sender", "ann", kRoomId, "bob", "ann"},
      {"a forged origin", "ann", kRoomId, "ann", "bob"},
  };
  size_t malformed = Malformed();
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    wb::SwitchDocCommand command;
    command.doc = doc_;
    command.sender = c.sender;
    command.origin = c.origin;
    ASSERT_TRUE(ann->client()->Send(
        1030, WhiteboardBody(c.account, c.room, CommandBytes(command))));
    ASSERT_TRUE(WaitMalformed(++malformed));
  }
  // Bytes that are no command, a type without a class, and a UserSync
  // that names another user than its sender.
  ASSERT_TRUE(ann->SendBytes("\x01"));
  ASSERT_TRUE(WaitMalformed(++malformed));
  wb::WBCommand unknown(300);
  unknown.sender = unknown.origin = "ann";
  ASSERT_TRUE(ann->SendBytes(CommandBytes(unknown)));
  ASSERT_TRUE(WaitMalformed(++malformed));
  wb::UserSyncCommand sync;
  sync.syncMode = 1;
  sync.userId = "bob";
  ASSERT_TRUE(ann->Send(sync));
  ASSERT_TRUE(WaitMalformed(++malformed));
  EXPECT_TRUE(bob->Silent());
  EXPECT_TRUE(ann->Silent());

  // The same command, well formed, goes to bob as its bytes alone.
  wb::SwitchDocCommand good;
  good.doc = doc_;
  ASSERT_TRUE(ann->Send(good));
  EXPECT_EQ(bob->NextBytes(), CommandBytes(good));
  EXPECT_TRUE(ann->Silent());
  EXPECT_EQ(Malformed(), malformed);
}

TEST_F(WhiteboardStoreTest, RelayAndEchoes) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  auto cat = Board("cat");
  // NewDoc goes to everybody, its creator too.
  MakeDocument(ann.get(), {bob.get(), cat.get()}, 1);

  // Page data and item commands are never echoed; they reach the others
  // in arrival order.
  auto line = MakeLine(1, "ann");
  const std::string data = PageDataOf({line.get()});
  const wb::WBID page(1, "ann");
  Upload(ann.get(), page, data, {data.size()});
  wb::MoveItemCommand move = MakeMove(doc_, page, *line, "ann", 2, 50);
  ASSERT_TRUE(ann->Send(move));
  wb::SwitchPageCommand view;
  view.doc = doc_;
  view.page = page;
  ASSERT_TRUE(ann->Send(view));
  for (WhiteboardWire* other : {bob.get(), cat.get()}) {
    auto chunk = other->Next();
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->type, wb::kPostPageData);
    EXPECT_EQ(other->NextBytes(), CommandBytes(move));
    EXPECT_EQ(other->NextBytes(), CommandBytes(view));
  }
  EXPECT_TRUE(ann->Silent());

  // UserSync comes back only when it changes the room's sync user or
  // state.
  struct SyncCase {
    WhiteboardWire* from;
    int32_t mode;
    bool echoed;
  };
  const SyncCase kSyncs[] = {
      {ann.get(), 1, true},  {ann.get(), 1, false}, {bob.get(), 0, false},
      {bob.get(), 2, true},  {ann.get(), 0, false}, {bob.get(), 0, true},
      {bob.get(), 0, false},
  };
  int step = 0;
  for (const SyncCase& c : kSyncs) {
    SCOPED_TRACE(step++);
    wb::UserSyncCommand sync;
    sync.syncMode = c.mode;
    sync.userId = c.from->account();
    ASSERT_TRUE(c.from->Send(sync));
    const std::string bytes = CommandBytes(sync);
    for (WhiteboardWire* board : {ann.get(), bob.get(), cat.get()}) {
      if (board != c.from) {
        EXPECT_EQ(board->NextBytes(), bytes);
      }
    }
    if (c.echoed)
      EXPECT_EQ(c.from->NextBytes(), bytes);
    else
      EXPECT_TRUE(c.from->Silent());
  }

  // SyncWB and GetPageData are the room's: answered, never relayed.
  wb::GetPageDataCommand get;
  get.doc = doc_;
  get.pages.push_back(page);
  ASSERT_TRUE(cat->Send(get));
  wb::SyncWBCommand sync_wb;
  ASSERT_TRUE(cat->Send(sync_wb));
  auto answered = cat->Next();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->type, wb::kPostPageData);
  answered = cat->Next();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->type, wb::kSyncWB);
  EXPECT_TRUE(ann->Silent());
  EXPECT_TRUE(bob->Silent());
}

// A restyle passes the relay byte for byte, and the room's copy of the page
// takes it by the same rule as the engines: styles from the update's tail,
// none from an update without one.
TEST_F(WhiteboardStoreTest, RestylesReachThePageTheRoomKeeps) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  MakeDocument(ann.get(), {bob.get()}, 1);
  auto line = MakeLine(1, "ann");
  const wb::WBID page(1, "ann");
  const std::string data = PageDataOf({line.get()});
  Upload(ann.get(), page, data, {data.size()});
  ASSERT_TRUE(bob->Next());
  // The engines' copy of the page, for comparison.
  wb::test::RecordingPage expected;
  expected.AppendItem(MakeLine(1, "ann"));

  struct Case {
    bool tail;
    int32_t penStyle;
    int32_t arrowType;
    int32_t keptPenStyle;
    int32_t keptArrowType;
  } const kCases[] = {
      {true, 3, 2, 3, 2}, {false, 5, 1, 3, 2}, {true, 1, 0, 1, 0}};
  int32_t version = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(version);
    wb::UpdateItemCommand update;
    update.doc = doc_;
    update.page = page;
    update.mask = wb::kDrawPenColor | wb::kDrawPenStyle | wb::kDrawArrowType;
    update.config.penColor = 0x10203040 + version;
    update.config.penStyle = c.penStyle;
    update.config.arrowType = c.arrowType;
    update.hasStyleTail = c.tail;
    wb::WBItemKey key = line->GetKey();
    key.modifier = "ann";
    key.previousVersion = version;
    key.version = ++version;
    update.items.push_back(key);
    ASSERT_TRUE(ann->Send(update));
    EXPECT_EQ(bob->NextBytes(), CommandBytes(update));
    ASSERT_EQ(wb::ApplyReceivedUpdateItem(expected, update), 0);
    EXPECT_EQ(expected.items().front()->GetPenStyle(), c.keptPenStyle);
    EXPECT_EQ(expected.items().front()->GetArrowType(), c.keptArrowType);

    auto cat = Board("cat");
    wb::GetPageDataCommand get;
    get.doc = doc_;
    get.pages = {page};
    ASSERT_TRUE(cat->Send(get));
    std::vector<std::unique_ptr<wb::WBCommand>> cut;
    cut.push_back(cat->Next());
    ASSERT_TRUE(cut.back());
    ASSERT_EQ(cut.back()->type, wb::kPostPageData);
    EXPECT_EQ(JoinChunks(cut), PageDataOf({expected.items().front().get()}));
  }
}

TEST_F(WhiteboardStoreTest, SyncWBAnswersWithTheRoomsBoard) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  const wb::NewDocCommand doc = MakeDocument(ann.get(), {bob.get()}, 2);
  // Page 1 complete with two lines; page 2 two chunks of three.
  auto first = MakeLine(1, "ann");
  auto second = MakeLine(2, "ann", 20, 20);
  const std::string page1 = PageDataOf({first.get(), second.get()});
  Upload(ann.get(), wb::WBID(1, "ann"), page1, {page1.size()});
  const std::string page2 = PageDataOf({first.get(), second.get()});
  Upload(ann.get(), wb::WBID(2, "ann"), page2, {10, 30});
  wb::UserSyncCommand sync;
  sync.syncMode = 1;
  sync.userId = "ann";
  ASSERT_TRUE(ann->Send(sync));
  wb::SyncWBSceneCommand scene;
  scene.activeDoc = doc_;
  ASSERT_TRUE(ann->Send(scene));
  wb::SyncDocSceneCommand doc_scene;
  doc_scene.scene.doc = doc_;
  doc_scene.scene.currentPage = wb::WBID(2, "ann");
  ASSERT_TRUE(ann->Send(doc_scene));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(sync));
  for (int i = 0; i < 6; ++i)
    ASSERT_FALSE(bob->NextBytes().empty());

  auto cat = Board("cat");
  wb::SyncWBCommand request;
  request.value2 = -1;
  request.flag2 = true;
  ASSERT_TRUE(cat->Send(request));
  auto answer = cat->Next();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->type, wb::kSyncWB);
  const auto& room = static_cast<const wb::SyncWBCommand&>(*answer);
  EXPECT_EQ(room.sender, "");
  EXPECT_EQ(room.origin, "");
  EXPECT_EQ(room.value1, 0);
  EXPECT_EQ(room.value2, 0);
  EXPECT_FALSE(room.flag1);
  EXPECT_FALSE(room.flag2);
  ASSERT_EQ(room.docs.size(), 1u);
  EXPECT_EQ(room.docs[0].info, doc.info);
  ASSERT_EQ(room.docs[0].pages.size(), 2u);
  const wb::WBPageSummary& loaded = room.docs[0].pages[0];
  EXPECT_EQ(loaded.page, wb::WBID(1, "ann"));
  EXPECT_TRUE(loaded.flag1);
  EXPECT_TRUE(loaded.flag2);
  EXPECT_EQ(loaded.value, 0);
  ASSERT_EQ(loaded.items.size(), 2u);
  EXPECT_EQ(loaded.items[0].item, first->GetKey());
  EXPECT_EQ(loaded.items[1].item, second->GetKey());
  EXPECT_TRUE(loaded.items[1].flag);
  const wb::WBPageSummary& arriving = room.docs[0].pages[1];
  EXPECT_FALSE(arriving.flag1);
  EXPECT_FALSE(arriving.flag2);
  EXPECT_EQ(arriving.value, 2);
  EXPECT_TRUE(arriving.items.empty());
  // Then the documents, the sync user and the kept scenes, as received.
  EXPECT_EQ(cat->NextBytes(), CommandBytes(doc));
  EXPECT_EQ(cat->NextBytes(), CommandBytes(sync));
  EXPECT_EQ(cat->NextBytes(), CommandBytes(scene));
  EXPECT_EQ(cat->NextBytes(), CommandBytes(doc_scene));
  EXPECT_TRUE(cat->Silent());

  // CloseDoc drops the document with its scene.
  wb::CloseDocCommand close;
  close.doc = doc_;
  ASSERT_TRUE(bob->Send(close));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(close));
  EXPECT_EQ(cat->NextBytes(), CommandBytes(close));
  auto dan = Board("dan");
  ASSERT_TRUE(dan->Send(request));
  answer = dan->Next();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->type, wb::kSyncWB);
  EXPECT_TRUE(static_cast<const wb::SyncWBCommand&>(*answer).docs.empty());
  EXPECT_EQ(dan->NextBytes(), CommandBytes(sync));
  EXPECT_EQ(dan->NextBytes(), CommandBytes(scene));
  EXPECT_TRUE(dan->Silent());
  EXPECT_TRUE(Digests().empty());
}

TEST_F(WhiteboardStoreTest, GetPageDataFromCompleteAndUnfinishedPages) {
  auto ann = Board("ann");
  MakeDocument(ann.get(), {}, 2);
  auto first = MakeLine(1, "ann");
  const wb::WBID page1(1, "ann");
  const wb::WBID page2(2, "ann");
  const std::string data1 = PageDataOf({first.get()});
  Upload(ann.get(), page1, data1, {data1.size()});
  // A later item is in the cut that a newcomer gets.
  auto added = MakeLine(5, "ann", 40, 40);
  wb::AddItemCommand add = MakeAddItem(doc_, page1, *added);
  ASSERT_TRUE(ann->Send(add));
  auto second = MakeLine(2, "ann", 20, 20);
  const std::string data2 = PageDataOf({first.get(), second.get()});
  Upload(ann.get(), page2, data2, {16, 40});

  auto bob = Board("bob");
  wb::GetPageDataCommand get;
  get.doc = doc_;
  get.pages = {page1, page2};
  ASSERT_TRUE(bob->Send(get));
  std::vector<std::unique_ptr<wb::WBCommand>> cut;
  cut.push_back(bob->Next());
  ASSERT_TRUE(cut.back());
  ASSERT_EQ(cut.back()->type, wb::kPostPageData);
  const auto& chunk = static_cast<const wb::PostPageDataCommand&>(*cut.back());
  EXPECT_EQ(chunk.sender, "");
  EXPECT_EQ(chunk.origin, "");
  EXPECT_EQ(chunk.chunk.doc, doc_);
  EXPECT_EQ(chunk.chunk.page, page1);
  EXPECT_EQ(chunk.chunk.index, 0u);
  EXPECT_EQ(chunk.chunk.kind, 1);
  EXPECT_EQ(JoinChunks(cut), PageDataOf({first.get(), added.get()}));
  EXPECT_EQ(chunk.chunk.total, chunk.chunk.endOffset);

  // The unfinished page: the chunks so far, then the relay brings the
  // rest.
  std::vector<std::unique_ptr<wb::WBCommand>> arriving;
  for (int i = 0; i < 2; ++i) {
    arriving.push_back(bob->Next());
    ASSERT_TRUE(arriving.back());
    ASSERT_EQ(arriving.back()->type, wb::kPostPageData);
    const auto& copy =
        static_cast<const wb::PostPageDataCommand&>(*arriving.back());
    EXPECT_EQ(copy.chunk.index, static_cast<uint32_t>(i));
    EXPECT_EQ(copy.chunk.page, page2);
    EXPECT_EQ(copy.sender, "");
  }
  EXPECT_TRUE(bob->Silent());
  wb::PostPageDataCommand last =
      MakeChunk(doc_, page2, data2, 2, 40, data2.size());
  ASSERT_TRUE(ann->Send(last));
  EXPECT_EQ(bob->NextBytes(), CommandBytes(last));
  arriving.push_back(
      std::make_unique<wb::PostPageDataCommand>(std::move(last)));
  EXPECT_EQ(JoinChunks(arriving), data2);

  const std::vector<WhiteboardPageDigest> digests = Digests();
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_TRUE(digests[0].complete);
  EXPECT_EQ(
      digests[0].size,
      static_cast<int64_t>(PageDataOf({first.get(), added.get()}).size()));
  ASSERT_EQ(digests[0].items.size(), 2u);
  EXPECT_EQ(digests[0].items[1].key, added->GetKey());
  EXPECT_EQ(digests[0].items[1].type, 0u);
  EXPECT_EQ(digests[0].items[1].record_sha256.size(), 64u);
  EXPECT_NE(digests[0].items[0].record_sha256,
            digests[0].items[1].record_sha256);
  EXPECT_TRUE(digests[1].complete);
  EXPECT_EQ(digests[1].items.size(), 2u);
}

TEST_F(WhiteboardStoreTest, ItemCommandsWaitForThePagesData) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  MakeDocument(ann.get(), {bob.get()}, 1);
  const wb::WBID page(1, "ann");
  auto first = MakeLine(1, "ann");
  const std::string data = PageDataOf({first.get()});
  // bob is in the room when the transfer begins: he gets the chunks, and
  // the items drawn meanwhile follow the last one.
  Upload(ann.get(), page, data, {8});
  auto chunk0 = bob->Next();
  ASSERT_TRUE(chunk0);
  EXPECT_EQ(chunk0->type, wb::kPostPageData);
  auto drawn = MakeLine(3, "ann", 30, 30);
  wb::AddItemCommand add = MakeAddItem(doc_, page, *drawn);
  ASSERT_TRUE(ann->Send(add));
  EXPECT_TRUE(bob->Silent());
  wb::PostPageDataCommand last = MakeChunk(doc_, page, data, 1, 8, data.size());
  ASSERT_TRUE(ann->Send(last));
  EXPECT_EQ(bob->NextBytes(), CommandBytes(last));
  EXPECT_EQ(bob->NextBytes(), CommandBytes(add));

  // cat has not had the page's data: its items are left out until the
  // cut, which holds them, has gone to her.
  auto cat = Board("cat");
  wb::DeleteItemCommand remove;
  remove.doc = doc_;
  remove.page = page;
  remove.items.push_back(first->GetKey());
  ASSERT_TRUE(bob->Send(remove));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(remove));
  EXPECT_TRUE(cat->Silent());
  wb::GetPageDataCommand get;
  get.doc = doc_;
  get.pages = {page};
  ASSERT_TRUE(cat->Send(get));
  std::vector<std::unique_ptr<wb::WBCommand>> cut;
  cut.push_back(cat->Next());
  EXPECT_EQ(JoinChunks(cut), PageDataOf({drawn.get()}));
  // From then on she gets them.
  wb::AddItemCommand again = MakeAddItem(doc_, page, *first);
  ASSERT_TRUE(bob->Send(again));
  EXPECT_EQ(cat->NextBytes(), CommandBytes(again));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(again));

  // An EditText and an OrderItem go by the shared page rules: the line is
  // no text, the order puts item 3 above item 1.
  wb::OrderItemCommand order;
  order.doc = doc_;
  order.page = page;
  order.item = drawn->GetKey();
  order.neighbour = first->GetKey();
  ASSERT_TRUE(cat->Send(order));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(order));
  const std::vector<WhiteboardPageDigest> digests = Digests();
  ASSERT_EQ(digests.size(), 1u);
  ASSERT_EQ(digests[0].items.size(), 2u);
  EXPECT_EQ(digests[0].items[0].key.id, first->GetKey().id);
  EXPECT_EQ(digests[0].items[1].key.id, drawn->GetKey().id);
}

TEST_F(WhiteboardStoreTest, HooksHoldBackAndCut) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  MakeDocument(ann.get(), {bob.get()}, 1);
  const wb::WBID page(1, "ann");
  auto first = MakeLine(1, "ann");
  const std::string data = PageDataOf({first.get()});
  ASSERT_TRUE(server_->WithWhiteboardStore(
      index_, [](WhiteboardStore* store) { store->HoldBack("ann", 1); }));
  Upload(ann.get(), page, data, {8, 20, data.size()});
  auto chunk0 = bob->Next();
  ASSERT_TRUE(chunk0);
  EXPECT_TRUE(bob->Silent());
  // A newcomer meanwhile gets the one chunk the server has.
  auto cat = Board("cat");
  wb::GetPageDataCommand get;
  get.doc = doc_;
  get.pages = {page};
  ASSERT_TRUE(cat->Send(get));
  auto copy = cat->Next();
  ASSERT_TRUE(copy);
  EXPECT_EQ(static_cast<const wb::PostPageDataCommand&>(*copy).chunk.index, 0u);
  size_t held = 0;
  ASSERT_TRUE(server_->WithWhiteboardStore(index_, [&](WhiteboardStore* store) {
    held = store->held_back_count("ann");
    EXPECT_TRUE(store->Release("ann"));
  }));
  EXPECT_EQ(held, 2u);
  for (WhiteboardWire* board : {bob.get(), cat.get()}) {
    for (uint32_t index : {1u, 2u}) {
      auto chunk = board->Next();
      ASSERT_TRUE(chunk);
      EXPECT_EQ(static_cast<const wb::PostPageDataCommand&>(*chunk).chunk.index,
                index);
    }
  }
  bool cut = false;
  ASSERT_TRUE(server_->WithWhiteboardStore(
      index_, [&](WhiteboardStore* store) { cut = store->CutChannel("bob"); }));
  EXPECT_TRUE(cut);
  EXPECT_TRUE(bob->client()->WaitClosed());
  // The store keeps the board for the next one who comes.
  const std::vector<WhiteboardPageDigest> digests = Digests();
  ASSERT_EQ(digests.size(), 1u);
  EXPECT_TRUE(digests[0].complete);
  EXPECT_EQ(digests[0].items.size(), 1u);
}

TEST_F(WhiteboardStoreTest, TheRecordingHookKeepsWhatTheStoreSends) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  auto take = [&] {
    std::vector<WhiteboardSentCommand> sent;
    EXPECT_TRUE(server_->WithWhiteboardStore(
        index_, [&](WhiteboardStore* store) { sent = store->TakeRecorded(); }));
    return sent;
  };
  // Off by default.
  wb::NewDocCommand doc = MakeDocument(ann.get(), {bob.get()}, 1);
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(server_->WithWhiteboardStore(
      index_, [](WhiteboardStore* store) { store->set_recording(true); }));
  // A relay, the store's own answer and its page data, in sending order.
  const wb::WBID page(1, "ann");
  auto line = MakeLine(1, "ann");
  const std::string data = PageDataOf({line.get()});
  Upload(ann.get(), page, data, {data.size()});
  const std::string chunk = bob->NextBytes();
  ASSERT_FALSE(chunk.empty());
  wb::GetPageDataCommand get;
  get.doc = doc_;
  get.pages = {page};
  ASSERT_TRUE(bob->Send(get));
  const std::string cut = bob->NextBytes();
  ASSERT_FALSE(cut.empty());
  std::vector<WhiteboardSentCommand> sent = take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].to, "bob");
  EXPECT_EQ(sent[0].bytes, chunk);
  EXPECT_EQ(sent[1].to, "bob");
  EXPECT_EQ(sent[1].bytes, cut);
  // Taken once; off again, nothing is kept.
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(server_->WithWhiteboardStore(
      index_, [](WhiteboardStore* store) { store->set_recording(false); }));
  ASSERT_TRUE(ann->Send(doc));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(doc));
  EXPECT_TRUE(take().empty());
}

class WhiteboardStoreBoundsTest : public WhiteboardStoreTest {
 protected:
  ServerOptions Options() const override {
    ServerOptions options;
    options.whiteboard_limits.max_documents = 1;
    options.whiteboard_limits.max_pages_per_document = 2;
    options.whiteboard_limits.max_page_bytes = 100;
    return options;
  }
};

TEST_F(WhiteboardStoreBoundsTest, WhatPassesTheBoundsIsDropped) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  // Three pages pass the page bound; then one document is the most.
  wb::NewDocCommand three = MakeNewDoc(wb::WBID(8, "ann"), 3);
  ASSERT_TRUE(ann->Send(three));
  EXPECT_TRUE(ann->Silent());
  MakeDocument(ann.get(), {bob.get()}, 2);
  wb::NewDocCommand another = MakeNewDoc(wb::WBID(9, "ann"), 1);
  ASSERT_TRUE(ann->Send(another));
  EXPECT_TRUE(bob->Silent());
  // Page data above the page's bytes is refused and not relayed; data
  // within them is taken, and an item that would pass them is dropped.
  const wb::WBID page(1, "ann");
  std::vector<std::unique_ptr<wb::WBItemImpl>> lines;
  std::vector<const wb::WBItemImpl*> items;
  for (int32_t i = 0; i < 3; ++i) {
    lines.push_back(MakeLine(i + 1, "ann", i, i));
    items.push_back(lines.back().get());
  }
  const std::string big = PageDataOf(items);
  ASSERT_GT(big.size(), 100u);
  Upload(ann.get(), page, big, {big.size()});
  EXPECT_TRUE(bob->Silent());
  const std::string small = PageDataOf({items[0]});
  Upload(ann.get(), page, small, {small.size()});
  EXPECT_TRUE(bob->Next());
  wb::AddItemCommand add = MakeAddItem(doc_, page, *items[1]);
  ASSERT_TRUE(ann->Send(add));
  EXPECT_TRUE(bob->Silent());
  const std::vector<WhiteboardPageDigest> digests = Digests();
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_EQ(digests[0].items.size(), 1u);
}

TEST_F(WhiteboardStoreTest, AClientThatComesBackCatchesUp) {
  auto ann = Board("ann");
  auto bob = Board("bob");
  MakeDocument(ann.get(), {bob.get()}, 1);
  const wb::WBID page(1, "ann");
  auto mine = MakeLine(1, "ann");
  auto moved = MakeLine(2, "ann", 5, 5);
  auto his = MakeLine(3, "bob", 7, 7);
  const std::string data = PageDataOf({mine.get(), moved.get(), his.get()});
  Upload(ann.get(), page, data, {data.size()});
  ASSERT_TRUE(bob->Next());
  ASSERT_TRUE(server_->WithWhiteboardStore(
      index_, [](WhiteboardStore* store) { store->CutChannel("bob"); }));
  ASSERT_TRUE(bob->client()->WaitClosed());

  // While bob is away ann deletes her first line, moves the second and
  // draws a new one; bob draws one of his own that he has not sent yet.
  const auto from_ann = [](const ServerEvent& e) {
    return e.type == ServerEvent::kReceived && e.role == kWhiteboardServer &&
           e.account == "ann";
  };
  const size_t ann_before = server_->events().Count(from_ann);
  wb::DeleteItemCommand remove;
  remove.doc = doc_;
  remove.page = page;
  remove.items.push_back(mine->GetKey());
  ASSERT_TRUE(ann->Send(remove));
  wb::MoveItemCommand move = MakeMove(doc_, page, *moved, "ann", 2, 90);
  ASSERT_TRUE(ann->Send(move));
  auto drawn = MakeLine(4, "ann", 9, 9);
  wb::AddItemCommand add = MakeAddItem(doc_, page, *drawn);
  ASSERT_TRUE(ann->Send(add));
  auto offline = MakeLine(5, "bob");
  // The store has taken ann's three changes before bob comes back: the
  // server handles one connection's commands after another's, so bob's
  // sync would otherwise race them.
  ASSERT_TRUE(server_->events().WaitFor(from_ann, ann_before + 3,
                                        base::TimeDelta::FromSeconds(10)));

  bob = Board("bob");
  wb::SyncWBCommand back;
  wb::WBSyncDoc doc;
  doc.info = MakeNewDoc(doc_, 1).info;
  wb::WBPageSummary summary;
  summary.page = page;
  summary.flag1 = summary.flag2 = true;
  for (const wb::WBItemImpl* item :
       {mine.get(), moved.get(), his.get(), offline.get()}) {
    summary.items.push_back({item->GetKey(), 0, true});
  }
  doc.pages.push_back(summary);
  back.docs.push_back(doc);
  ASSERT_TRUE(bob->Send(back));
  auto answer = bob->Next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->type, wb::kSyncWB);
  auto new_doc = bob->Next();
  ASSERT_TRUE(new_doc);
  EXPECT_EQ(new_doc->type, wb::kNewDoc);
  // The deleted line and the old copy of the moved one go; the moved one
  // and the new one come back, each above the item below it in the store.
  auto deleted = bob->Next();
  ASSERT_TRUE(deleted);
  ASSERT_EQ(deleted->type, wb::kDeleteItem);
  std::vector<wb::WBID> gone;
  for (const wb::WBItemKey& key :
       static_cast<const wb::DeleteItemCommand&>(*deleted).items)
    gone.push_back(key.id);
  EXPECT_EQ(gone,
            (std::vector<wb::WBID>{mine->GetKey().id, moved->GetKey().id}));
  auto readded = bob->Next();
  ASSERT_TRUE(readded);
  ASSERT_EQ(readded->type, wb::kAddItem);
  const auto& back_moved = static_cast<const wb::AddItemCommand&>(*readded);
  EXPECT_EQ(back_moved.item.item.id, moved->GetKey().id);
  EXPECT_EQ(back_moved.item.item.version, 2);
  EXPECT_TRUE(back_moved.anchor.id.IsNone());
  EXPECT_EQ(back_moved.total, back_moved.endOffset);
  auto added = bob->Next();
  ASSERT_TRUE(added);
  ASSERT_EQ(added->type, wb::kAddItem);
  const auto& back_added = static_cast<const wb::AddItemCommand&>(*added);
  EXPECT_EQ(back_added.item.item.id, drawn->GetKey().id);
  EXPECT_EQ(back_added.anchor.id, his->GetKey().id);
  EXPECT_TRUE(bob->Silent());

  // His offline line reaches ann, and he gets ann's commands again.
  wb::AddItemCommand his_add = MakeAddItem(doc_, page, *offline);
  ASSERT_TRUE(bob->Send(his_add));
  EXPECT_EQ(ann->NextBytes(), CommandBytes(his_add));
  wb::SwitchPageCommand view;
  view.doc = doc_;
  view.page = page;
  ASSERT_TRUE(ann->Send(view));
  EXPECT_EQ(bob->NextBytes(), CommandBytes(view));
  const std::vector<WhiteboardPageDigest> digests = Digests();
  ASSERT_EQ(digests.size(), 1u);
  std::vector<int32_t> numbers;
  for (const WhiteboardItemDigest& item : digests[0].items)
    numbers.push_back(item.key.id.number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{2, 3, 4, 5}));
}

}  // namespace
}  // namespace testserver
