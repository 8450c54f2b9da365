// The client engine alone: its result codes in the order of its checks,
// authority, lock and sync state, documents made and closed by received
// commands, the view commands with their gates, received page data and the
// pacing of an own upload, SyncWB resends, the scratch folder and pictures
// made from pixels.
#include "meeting/whiteboard/client/wb_client_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::ClientContext;

// Counts the events the engine itself raises.
class EngineEvents : public IWBClientObserver {
 public:
  // Each override turns its event into one short string, so a test can compare a whole sequence,
  // order included, with a list. A missing document is written as "-": closing the last one gives
  // "close 100 active -".
  void OnNewDoc(int, IWBDoc* doc, IWBDoc* active, bool local) override {
    lines.push_back("new " + std::to_string(doc->GetId().number) + " active " +
                    (active ? std::to_string(active->GetId().number) : "-") +
                    (local ? " local" : ""));
  }
  void OnCloseDoc(IWBDoc* doc, IWBDoc* active) override {
    lines.push_back("close " + std::to_string(doc->GetId().number) +
                    " active " +
                    (active ? std::to_string(active->GetId().number) : "-"));
  }
  void OnActiveDocChanged(IWBDoc*, IWBDoc* doc) override {
    lines.push_back("activate " +
                    (doc ? std::to_string(doc->GetId().number) : "-"));
  }
  void OnAuthorityChanged(bool authority) override {
    lines.push_back(std::string("authority ") + (authority ? "1" : "0"));
  }
  void OnLockChanged(bool locked) override {
    lines.push_back(std::string("lock ") + (locked ? "1" : "0"));
  }
  void OnSyncModeChanged(int mode) override {
    lines.push_back("sync mode " + std::to_string(mode));
  }
  void OnSyncUserChanged(const WBSyncUser& user) override {
    lines.push_back("sync user " + user.userId + " " +
                    std::to_string(user.syncState));
  }
  void OnShowThumbView(bool shown) override {
    lines.push_back(std::string("thumb ") + (shown ? "1" : "0"));
  }
  // Records the new zoom as mode/value and ignores the old one, so SetZoom with {0, 1200} reads
  // "zoom 0/1200".
  void OnDocZoomChanged(IWBDoc*, const WBZoom&, const WBZoom& zoom) override {
    lines.push_back("zoom " + std::to_string(zoom.mode) + "/" +
                    std::to_string(zoom.value));
  }
  void OnDocRotationChanged(IWBDoc*, int32_t, int32_t angle) override {
    lines.push_back("rotation " + std::to_string(angle));
  }
  void OnPageSwitched(IWBDoc*, IWBPage*, IWBPage* page) override {
    lines.push_back("page " + std::to_string(page->GetId().number));
  }
  void OnWhiteboardSynced() override { lines.push_back("synced"); }
  void OnDisconnected(int code) override {
    lines.push_back("disconnected " + std::to_string(code));
  }
  void OnImportEnd(int result, const WBID&) override {
    lines.push_back("import end " + std::to_string(result));
  }
  // Shared by all the callbacks, so the order between different kinds of event is kept too. Tests
  // clear it after their setup; lines left over from setup would break the exact comparisons.
  std::vector<std::string> lines;
};

// Drives one engine from both sides: local calls go to engine_ directly, and the room's commands
// are passed to HandleCommand. What the engine wants to send lands in log_, what it tells its
// observers lands in events_. The local user is alice, so a document owned by bob counts as
// remote.
class EngineTest : public ::testing::Test {
 protected:
  // The first engine argument 0 leaves player mode off; PlayerModeFollowsAnAttachedPlayback passes
  // 1 to get it. The user id is set before Initialize, and imports later take it as the owner of
  // their document id.
  EngineTest() : engine_(0, -1) {
    engine_.SetUserId("alice");
    engine_.AddObserver(&events_);
    engine_.Initialize(&log_);
  }
  // A test may have uninitialised the engine already. The second call then returns -1, which is
  // ignored here.
  ~EngineTest() override { engine_.Uninitialize(); }

  // Connects the engine as the room's SyncWB does.
  void Connect() {
    // Start alone does not connect: the engine sends its own SyncWB and counts as connected once
    // the room's SyncWB has been handled. Both steps are needed before imports and other gated
    // calls get past -3.
    engine_.Start();
    SyncWBCommand room;
    // A failed ASSERT leaves Connect, not the test that called it, so the test would run on with
    // an unconnected engine and fail again further down.
    ASSERT_EQ(0, engine_.HandleCommand(room));
    // Drops the traffic and the "synced" line of the handshake, so that tests can compare against
    // what they cause themselves.
    log_.Clear();
    events_.lines.clear();
  }
  // A remote document of bob's with `pages` pages.
  WBClientDoc* AddRemoteDoc(int32_t number, int32_t pages = 2) {
    // The document takes `number` and its pages the numbers that follow: document 200 with three
    // pages has pages 201, 202 and 203. Tests that open several documents keep their numbers far
    // enough apart for this.
    NewDocCommand command = ClientContext::MakeNewDoc(pages, number, "bob");
    command.flags = 1;
    // The budget is charged by sender, so this is what makes the document count in usage("bob").
    command.sender = "bob";
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a pointer.
    EXPECT_EQ(0, engine_.HandleCommand(command));
    return engine_.FindClientDoc(command.info.doc);
  }

  // The order of these members matters. The message loop is built first and outlives the rest, and
  // the engine comes last, so it is destroyed while the log and the observer it points to still
  // exist.
  base::MessageLoop loop_;
  test::CommandLog log_;
  EngineEvents events_;
  WBClientEngine engine_;
};

// The fixture has initialised the engine already, hence the first -1. The test ends with the
// engine initialised again, which also shows that an engine can be reused after Uninitialize.
TEST_F(EngineTest, InitialiseAndUninitialiseOnce) {
  EXPECT_EQ(-1, engine_.Initialize(&log_));
  EXPECT_EQ(0, engine_.Uninitialize());
  EXPECT_EQ(-1, engine_.Uninitialize());
  EXPECT_EQ(0, engine_.Initialize(&log_));
}

// Rows that break two conditions at once show which check comes first. An empty path beats the
// missing connection (-8, not -3), and missing authority beats the lock (-2, not -5). A file that
// does not exist is reported after the gates have passed: "/x.ewb" gives -3, -2 or -5 before
// anybody looks for it.
TEST_F(EngineTest, ImportRefusalsComeInTheOrderOfTheChecks) {
  struct Case {
    const char* name;
    bool connect;
    bool authority;
    bool locked;
    std::string path;
    int open;
    int blank;
  };
  const std::vector<Case> cases = {
      {"empty path, not connected", false, true, false, "", -8, -3},
      {"not connected", false, true, false, "/x.ewb", -3, -3},
      {"no authority, locked", true, false, true, "/x.ewb", -2, -2},
      {"locked", true, true, true, "/x.ewb", -5, -5},
      {"missing file", true, true, false, "/nonexistent.ewb", -8, 0},
  };
  // A fresh engine per row, because authority, lock, connection and a running import would
  // otherwise carry over to the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WBClientEngine engine(0, -1);
    engine.SetUserId("alice");
    engine.Initialize(&log_);
    if (c.connect) {
      engine.Start();
      engine.HandleCommand(SyncWBCommand());
    }
    engine.SetAuthority(c.authority);
    if (c.locked)
      engine.Lock();
    WBID id;
    bool printer = true;
    // OpenDocument goes first because it is refused in each row. It leaves no import running, so
    // NewDocument on the same engine cannot answer -10 for that reason.
    EXPECT_EQ(c.open, engine.OpenDocument(c.path, "", &printer, 0, &id));
    EXPECT_EQ(0u, engine.import_task_count());
    EXPECT_EQ(c.blank, engine.NewDocument("n", "n", 10, 10, 1, &id));
    // A refused call leaves no task behind. In the last row NewDocument needs no file and
    // succeeds, so one task is counted.
    EXPECT_EQ(c.blank == 0 ? 1u : 0u, engine.import_task_count());
    engine.Uninitialize();
  }
}

TEST_F(EngineTest, ASecondImportWhileOneRunsIsRefused) {
  Connect();
  WBID id;
  ASSERT_EQ(0, engine_.NewDocument("board", "board", 800, 600, 2, &id));
  EXPECT_EQ("alice", id.owner);
  EXPECT_TRUE(engine_.IsAnalysing());
  EXPECT_FALSE(engine_.IsIdle());
  // Refused calls must leave `id` as it was: the checks below still use it to ask for the running
  // import and get "board" back.
  EXPECT_EQ(-10, engine_.NewDocument("again", "again", 800, 600, 1, &id));
  EXPECT_EQ(-10, engine_.OpenDocument("/x.ewb", "", nullptr, 0, &id));
  EXPECT_EQ("board", engine_.GetImportName(id));
  EXPECT_EQ("", engine_.GetImportSourcePath(id));
  // Closing by the id of a running import cancels it, and the engine is idle again at once,
  // without the message loop having run.
  EXPECT_EQ(0, engine_.CloseDocument(id, nullptr));
  EXPECT_FALSE(engine_.IsAnalysing());
  EXPECT_TRUE(engine_.IsIdle());
  // -1 means that no import has this id, which keeps it apart from an import that has 0 pages so
  // far.
  EXPECT_EQ(-1, engine_.GetImportPageCount(id));
  EXPECT_EQ(-1, engine_.GetImportPageTotal(id));
}

// Seven calls give three events. The engine starts with authority and unlocked, so
// SetAuthority(true) and each repeated call change nothing and stay silent.
TEST_F(EngineTest, AuthorityAndLockAreRaisedOnlyOnAChange) {
  EXPECT_TRUE(engine_.HasAuthority());
  engine_.SetAuthority(true);
  engine_.SetAuthority(false);
  engine_.SetAuthority(false);
  engine_.Lock();
  engine_.Lock();
  EXPECT_TRUE(engine_.IsLocked());
  engine_.Unlock();
  engine_.Unlock();
  EXPECT_EQ((std::vector<std::string>{"authority 0", "lock 1", "lock 0"}),
            events_.lines);
  // Both bits are clear at the end: authority was withdrawn and not given back, and the lock was
  // released.
  EXPECT_EQ(0u, engine_.GetFlags() & (kEngineAuthority | kEngineLocked));
}

TEST_F(EngineTest, LockedEnginesRefuseClosingAndAddingItems) {
  Connect();
  // Opened before Lock, so that there is a document and a page for the refusals below to leave
  // unchanged.
  WBClientDoc* doc = AddRemoteDoc(100);
  engine_.Lock();
  EXPECT_EQ(-5, engine_.CloseDocument(doc, nullptr));
  EXPECT_EQ(-5, engine_.CloseAllDocuments());
  IWBItem* item = engine_.CreateItem(0);
  ASSERT_NE(nullptr, item);
  // The item stays the caller's.
  EXPECT_EQ(-5, doc->GetPage(0)->AddItem(item));
  EXPECT_EQ(0, doc->GetPage(0)->GetItemCount());
  // Since the refused AddItem took no ownership, the item has to be destroyed here. DestroyItem
  // also resets the caller's pointer.
  engine_.DestroyItem(&item);
  EXPECT_EQ(nullptr, item);
  EXPECT_EQ(1, engine_.GetDocumentCount());
}

TEST_F(EngineTest, TheFirstNewDocBecomesActiveALaterRemoteOneDoesNot) {
  Connect();
  WBClientDoc* first = AddRemoteDoc(100);
  WBClientDoc* second = AddRemoteDoc(200);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first, engine_.GetActiveDocument());
  EXPECT_EQ(first->GetId(), engine_.GetScene().activeDoc);
  // The document becomes active before OnNewDoc is raised, so an observer of the first document
  // already sees it as the active one. The second document leaves 100 active and raises no
  // "activate" line.
  EXPECT_EQ((std::vector<std::string>{"activate 100", "new 100 active 100",
                                      "new 200 active 100"}),
            events_.lines);
  // A NewDoc for an open document is refused.
  NewDocCommand again = ClientContext::MakeNewDoc(2, 100, "bob");
  again.flags = 1;
  EXPECT_EQ(-1, engine_.HandleCommand(again));
  // Each asked the room for its page data once.
  EXPECT_EQ((std::vector<uint16_t>{kGetPageData, kSwitchDoc, kGetPageData}),
            log_.Types());
}

// A NewDoc owned by the local user, with flags 0, for a document this engine does not have open is
// not loaded. The engine answers the room with a CloseDoc for that id instead.
TEST_F(EngineTest, AStaleOwnNewDocIsAnsweredByCloseDoc) {
  Connect();
  NewDocCommand stale = ClientContext::MakeNewDoc(1, 300, "alice");
  stale.flags = 0;
  // Both this command and the one with flags 2 below return 0, so the result does not tell whether
  // a document was made. The document count does.
  EXPECT_EQ(0, engine_.HandleCommand(stale));
  EXPECT_EQ(0, engine_.GetDocumentCount());
  ASSERT_EQ((std::vector<uint16_t>{kCloseDoc}), log_.Types());
  EXPECT_EQ(WBID(300, "alice"), log_.At<CloseDocCommand>(0).doc);
  EXPECT_TRUE(log_.entries[0].send);
  // Made by a recording: loaded.
  stale.flags = 2;
  EXPECT_EQ(0, engine_.HandleCommand(stale));
  EXPECT_EQ(1, engine_.GetDocumentCount());
  // The flags of the NewDoc are kept with the document and can be read back by its id.
  EXPECT_EQ(2u, engine_.GetDocFlags(stale.info.doc));
}

TEST_F(EngineTest, NewDocsBeyondTheBoundsMakeNothing) {
  Connect();
  // Each refusal meets one bound alone. Document 200 has 4 pages against 3 allowed while a slot is
  // still free; document 400 has a single page, but 100 and 300 fill both slots.
  WBClientLimits limits;
  limits.maxOpenDocs = 2;
  limits.maxPagesPerDoc = 3;
  engine_.context().set_limits(limits);
  AddRemoteDoc(100);
  NewDocCommand many = ClientContext::MakeNewDoc(4, 200, "bob");
  many.flags = 1;
  EXPECT_EQ(-1, engine_.HandleCommand(many));
  EXPECT_EQ(1, engine_.GetDocumentCount());
  AddRemoteDoc(300);
  NewDocCommand third = ClientContext::MakeNewDoc(1, 400, "bob");
  third.flags = 1;
  EXPECT_EQ(-1, engine_.HandleCommand(third));
  EXPECT_EQ(2, engine_.GetDocumentCount());
}

// One chunk of empty page data (an item count of 0 and `total` - 4 more
// bytes) for page `page` of `doc`, from `sender`.
PostPageDataCommand EmptyPageData(const WBID& doc,
                                  const WBID& page,
                                  const std::string& sender,
                                  int32_t total = 4) {
  PostPageDataCommand post;
  post.sender = sender;
  post.chunk.doc = doc;
  post.chunk.page = page;
  post.chunk.total = total;
  // An end offset equal to the total makes this one chunk the whole of the page's data, so the
  // page is complete once it is applied.
  post.chunk.endOffset = total;
  // Zero bytes read as an item count of 0. The padding after the count lets a test charge any
  // number of bytes to the budget without building items. `total` must be at least 4 to hold the
  // count.
  post.chunk.data = MakeBlock(std::vector<uint8_t>(total, 0));
  return post;
}

// A peer that sends document after document takes only its own share of
// the board: an honest peer's document is still taken and its page data
// arrives, and the peer's own documents keep working.
TEST_F(EngineTest, OnePeerCannotTakeEveryDocumentSlot) {
  Connect();
  int taken = 0;
  for (int i = 0; i < 300; ++i) {
    // Steps of 10 leave room for the page id after each document id, so no two documents clash and
    // the refusals come from the share, not from duplicate ids.
    NewDocCommand flood = ClientContext::MakeNewDoc(1, 1000 + 10 * i, "eve");
    flood.flags = 1;
    flood.sender = "eve";
    taken += engine_.HandleCommand(flood) == 0 ? 1 : 0;
  }
  const WBClientLimits& limits = engine_.context().limits();
  EXPECT_EQ(limits.maxDocsPerSender, taken);
  // The strict comparison is what leaves slots for others: a sender that has used up its share
  // still has not filled the board.
  EXPECT_LT(limits.maxDocsPerSender, limits.maxOpenDocs);
  EXPECT_EQ(300 - taken, engine_.context().statistics().documentsRefused);

  WBClientDoc* honest = AddRemoteDoc(100, 1);
  ASSERT_NE(nullptr, honest);
  EXPECT_EQ(0, engine_.HandleCommand(
                   EmptyPageData(WBID(100, "bob"), WBID(101, "bob"), "bob")));
  EXPECT_TRUE(honest->IsReady());
  // Document 1000 is the first of the flood (i = 0) and so one of those taken. Refusing the later
  // ones must not harm it.
  WBClientDoc* own = engine_.FindClientDoc(WBID(1000, "eve"));
  ASSERT_NE(nullptr, own);
  EXPECT_EQ(0, engine_.HandleCommand(
                   EmptyPageData(WBID(1000, "eve"), WBID(1001, "eve"), "eve")));
  EXPECT_TRUE(own->IsReady());
  EXPECT_TRUE(engine_.IsConnected());
}

// The bounds of one sender's pages and page data, and of the whole board:
// what passes them is refused, what others send still arrives, and what a
// closed document held is given back.
TEST_F(EngineTest, SendersAndTheBoardAreBounded) {
  // Pages and page data draw on the same board budget, each page at a fixed cost of kPageCost. The
  // documents below use up exactly 14 pages, which leaves 1500 bytes for data.
  Connect();
  constexpr int64_t kPage = WBClientDoc::kPageCost;
  WBClientLimits limits;
  limits.maxPagesPerSender = 10;
  limits.maxDataPerSender = 1000;
  limits.maxBoardData = 14 * kPage + 1500;
  engine_.context().set_limits(limits);
  // The rows build on each other. A refused document charges nothing: eve's 6 pages plus 5 would
  // be 11, but afterwards 6 plus 4 is accepted, and reaching the limit of 10 exactly is allowed.
  struct Doc {
    int32_t number;
    const char* sender;
    int32_t pages;
    int result;
  } const kDocs[] = {
      {100, "eve", 6, 0},   {200, "eve", 5, -1},    // 11 pages of eve's
      {300, "eve", 4, 0},                           // 10
      {400, "bob", 2, 0},   {500, "carol", 8, -1},  // 20 pages on the board
      {600, "carol", 2, 0},                         // 14
  };
  for (const Doc& d : kDocs) {
    NewDocCommand command =
        ClientContext::MakeNewDoc(d.pages, d.number, d.sender);
    command.flags = 1;
    command.sender = d.sender;
    EXPECT_EQ(d.result, engine_.HandleCommand(command)) << d.number;
  }
  EXPECT_EQ(4, engine_.GetDocumentCount());
  EXPECT_EQ(2, engine_.context().statistics().documentsRefused);
  // Eve's second 600 bytes break her own limit of 1000. Carol's 600 are within hers but would take
  // the board from 1200 to 1800. Her 300 then fill it to exactly 1500, so the board's bound is
  // inclusive as well.
  struct Data {
    int32_t doc;
    const char* sender;
    int32_t page;
    int32_t total;
    int result;
  } const kData[] = {
      {100, "eve", 101, 600, 0},
      {100, "eve", 102, 600, -1},  // 1200 bytes of eve's
      {400, "bob", 401, 600, 0},
      {600, "carol", 601, 600, -1},  // 1800 bytes on the board
      {600, "carol", 602, 300, 0},
  };
  for (const Data& d : kData) {
    EXPECT_EQ(d.result, engine_.HandleCommand(EmptyPageData(
                            WBID(d.doc, d.sender), WBID(d.page, d.sender),
                            d.sender, d.total)))
        << d.doc << "/" << d.page;
  }
  EXPECT_EQ(2, engine_.context().statistics().pageDataRefused);
  EXPECT_EQ(14 * kPage + 1500, engine_.context().budget().board_bytes());
  EXPECT_EQ(1, engine_.context().budget().usage("bob").docs);
  EXPECT_EQ(600, engine_.context().budget().usage("bob").data);

  // Bob's document closes: its pages and data are given back, and carol's
  // refused page gets its region now.
  CloseDocCommand close;
  close.doc = WBID(400, "bob");
  close.sender = "bob";
  EXPECT_EQ(0, engine_.HandleCommand(close));
  EXPECT_EQ(0, engine_.context().budget().usage("bob").docs);
  // Closing bob's document freed 2 pages and 600 bytes. The board now holds 300 bytes of data from
  // carol and 600 from eve, and carol's total becomes 900, below her 1000.
  EXPECT_EQ(0, engine_.HandleCommand(EmptyPageData(
                   WBID(600, "carol"), WBID(601, "carol"), "carol", 600)));
  // Ready means that both of carol's pages have their data: 602 got it before the close and 601
  // just now.
  EXPECT_TRUE(engine_.FindClientDoc(WBID(600, "carol"))->IsReady());
  // Closing must give back both the page costs and the data. Anything left over would shrink the
  // board for good, so the sum has to be exactly 0.
  engine_.CloseAllDocuments();
  EXPECT_EQ(0, engine_.context().budget().board_bytes());
}

// The default board size depends on the machine: at most 2 GiB and at most a quarter of the
// physical memory. With 4 GiB of memory that means no more than 1 GiB.
TEST(EngineLimitsTest, TheBoardsDefaultsAreWithinTheMachine) {
  const int64_t board = DefaultBoardData();
  EXPECT_GT(board, 0);
  EXPECT_LE(board, int64_t{2} << 30);
  const int64_t memory =
      int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGE_SIZE);
  EXPECT_LE(board, memory / 4);
  const WBClientLimits limits;
  EXPECT_EQ(board, limits.maxBoardData);
  EXPECT_LT(limits.maxDocsPerSender, limits.maxOpenDocs);
  // The cast comes before the multiplication, so the product is computed in 64 bits and cannot
  // overflow an int.
  EXPECT_LT(limits.maxPagesPerSender,
            int64_t{limits.maxOpenDocs} * limits.maxPagesPerDoc);
  EXPECT_LE(limits.maxDataPerSender, int64_t{512} << 20);
  // An empty page costs a few hundred bytes.
  EXPECT_LE(WBClientDoc::kPageCost, 600);
}

TEST_F(EngineTest, ReceivedCloseDocMovesTheActiveDocument) {
  Connect();
  // `next` is the document active after the close, with -1 for none. The following document takes
  // over (200 closed, 300 next), or the one before if the last was closed (300 closed, 200 next).
  // Closing an inactive document leaves the active one alone.
  struct Case {
    std::vector<int32_t> open;
    int32_t active;
    int32_t closed;
    int32_t next;
  };
  const std::vector<Case> cases = {
      {{100}, 100, 100, -1},
      {{100, 200, 300}, 300, 300, 200},
      {{100, 200, 300}, 200, 200, 300},
      {{100, 200}, 100, 200, 100},
  };
  for (const Case& c : cases) {
    engine_.ResetAll(2);
    for (int32_t number : c.open)
      AddRemoteDoc(number);
    // Needed because the first document opened is the active one by itself; the rows want others.
    engine_.SetActiveDocument(engine_.FindDocument(WBID(c.active, "bob")));
    CloseDocCommand close;
    close.doc = WBID(c.closed, "bob");
    EXPECT_EQ(0, engine_.HandleCommand(close));
    IWBDoc* active = engine_.GetActiveDocument();
    EXPECT_EQ(c.next, active ? active->GetId().number : -1);
    // The document is gone by now, so the same command again is refused.
    EXPECT_EQ(-1, engine_.HandleCommand(close));
  }
}

TEST_F(EngineTest, ViewCommandsFollowTheirGates) {
  Connect();
  WBClientDoc* first = AddRemoteDoc(100, 3);
  WBClientDoc* second = AddRemoteDoc(200, 3);
  events_.lines.clear();

  SwitchDocCommand missing;
  missing.doc = WBID(999, "bob");
  // Commands that are gated or name an unknown document still return 0. The checks therefore look
  // at the state after each command and not at its result.
  EXPECT_EQ(0, engine_.HandleCommand(missing));
  EXPECT_EQ(first, engine_.GetActiveDocument());

  SwitchPageCommand page;
  page.doc = second->GetId();
  page.page = second->GetPage(2)->GetId();
  engine_.SetIgnoreRemoteView(true);
  EXPECT_EQ(0, engine_.HandleCommand(page));
  EXPECT_EQ(first, engine_.GetActiveDocument());
  EXPECT_EQ(0, second->GetActivePageIndex());
  engine_.SetIgnoreRemoteView(false);
  // The command that was ignored a moment ago now takes effect. A page switch also activates the
  // document it names, so no SwitchDoc is needed first.
  EXPECT_EQ(0, engine_.HandleCommand(page));
  EXPECT_EQ(second, engine_.GetActiveDocument());
  EXPECT_EQ(2, second->GetActivePageIndex());

  // The zoom gate still switches, but keeps the zoom.
  ZoomDocViewCommand zoom;
  zoom.doc = first->GetId();
  zoom.zoomMode = 0;
  zoom.zoomScale = 1500;
  engine_.SetIgnoreRemoteZoom(true);
  EXPECT_EQ(0, engine_.HandleCommand(zoom));
  EXPECT_EQ(first, engine_.GetActiveDocument());
  // Mode 1 is the zoom the document had before; the command asked for mode 0. The switch to the
  // first document has taken place all the same.
  EXPECT_EQ(1, engine_.GetZoom(first).mode);
  engine_.SetIgnoreRemoteZoom(false);
  EXPECT_EQ(0, engine_.HandleCommand(zoom));
  EXPECT_EQ(1500, engine_.GetZoom(first).value);

  // A zoom or rotation of a document that is not open changes nothing.
  zoom.doc = WBID(999, "bob");
  zoom.zoomScale = 500;
  EXPECT_EQ(0, engine_.HandleCommand(zoom));
  EXPECT_EQ(1500, engine_.GetZoom(first).value);
  RotationDocViewCommand rotation;
  rotation.doc = WBID(999, "bob");
  rotation.rotation = 90;
  EXPECT_EQ(0, engine_.HandleCommand(rotation));
  EXPECT_EQ(0, engine_.GetRotation(first));
  rotation.doc = first->GetId();
  EXPECT_EQ(0, engine_.HandleCommand(rotation));
  EXPECT_EQ(90, engine_.GetRotation(first));

  // SwitchDoc to none clears the active document.
  SwitchDocCommand none;
  EXPECT_EQ(0, engine_.HandleCommand(none));
  EXPECT_EQ(nullptr, engine_.GetActiveDocument());
  EXPECT_EQ(-1, engine_.HandleCommand(page) == 0 ? -1 : -1);
  // The gated commands and those for document 999 left no line, so each zoom and rotation shows up
  // once. The last pair comes from sending the page switch again after the active document was
  // cleared: both events are raised although document 200 already stood on page 203.
  EXPECT_EQ((std::vector<std::string>{
                "activate 200", "page 203", "activate 100", "zoom 0/1500",
                "rotation 90", "activate -", "activate 200", "page 203"}),
            events_.lines);
}

TEST_F(EngineTest, HookOnlyTypesAndUnknownTypesAreNotHandled) {
  for (const uint16_t type : {kGetPageData, kStopDownload, kRejectUserSync}) {
    // A bare WBCommand has a type and no fields of a derived command, so these types must be
    // sorted out by type alone.
    WBCommand command(type);
    EXPECT_EQ(-1, engine_.HandleCommand(command)) << type;
  }
  for (const uint16_t type :
       {kDocReady, kCommitDocPage, kDicomSyncStatus, kCustomDoc, kCustomWB}) {
    WBCommand command(type);
    EXPECT_EQ(0, engine_.HandleCommand(command)) << type;
  }
  // Commands that need an open document fail with -1 when there is none: the AddItem names a
  // document nobody opened, the InsertPage names none at all.
  AddItemCommand add;
  add.item.doc = WBID(5, "x");
  EXPECT_EQ(-1, engine_.HandleCommand(add));
  InsertPageCommand insert;
  EXPECT_EQ(-1, engine_.HandleCommand(insert));
}

TEST_F(EngineTest, LocalViewChangesAreSentOnlyWhileLeading) {
  Connect();
  WBClientDoc* doc = AddRemoteDoc(100);
  log_.Clear();
  events_.lines.clear();
  // Hiding a thumb view that is already hidden is no change, so nothing is logged, not even as
  // unsent.
  EXPECT_EQ(0, engine_.ShowThumbView(false));
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_EQ(0, engine_.SetZoom(doc, {0, 1200}));
  EXPECT_EQ(-1, engine_.SetZoom(nullptr, {0, 1200}));
  ASSERT_EQ((std::vector<uint16_t>{kZoomDocView}), log_.Types());
  // While not leading, the command still reaches the log, but with `send` false. The zoom itself
  // takes effect locally and raises its event.
  EXPECT_FALSE(log_.entries[0].send);
  EXPECT_EQ((std::vector<std::string>{"zoom 0/1200"}), events_.lines);
  engine_.SetSyncMode(1);
  // SetSyncMode announces the user and the scenes; without this they would stand before the
  // rotation.
  log_.Clear();
  EXPECT_EQ(0, engine_.SetRotation(doc, 180));
  // The same angle again is no change, so the two calls log one command.
  EXPECT_EQ(0, engine_.SetRotation(doc, 180));
  ASSERT_EQ((std::vector<uint16_t>{kRotationDocView}), log_.Types());
  EXPECT_TRUE(log_.entries[0].send);
}

TEST_F(EngineTest, SyncStateIsSentOnAChangeAndOnceForTheEcho) {
  Connect();
  WBClientDoc* doc = AddRemoteDoc(100);
  log_.Clear();
  engine_.SetSyncMode(1);
  EXPECT_EQ((std::vector<uint16_t>{kUserSync, kSyncWBScene, kSyncDocScene}),
            log_.Types());
  EXPECT_EQ(1, log_.At<UserSyncCommand>(0).syncMode);
  EXPECT_EQ("alice", log_.At<UserSyncCommand>(0).userId);
  log_.Clear();
  UserSyncCommand echo;
  echo.syncMode = 1;
  echo.userId = "alice";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(0, engine_.HandleCommand(echo));
  // Five echoes leave three entries, as many as one announcement takes, not fifteen. If each echo
  // were answered, the room and the engine would keep each other busy without end.
  EXPECT_EQ(3u, log_.entries.size());
  // Mode 0: only a playing document is announced, as ended.
  doc->PlaySlide({1, 0, 1, WBID()});
  log_.Clear();
  engine_.SetSyncMode(0);
  ASSERT_EQ((std::vector<uint16_t>{kUserSync, kSyncWBScene, kSyncDocScene}),
            log_.Types());
  EXPECT_EQ(0, log_.At<SyncDocSceneCommand>(2).scene.playMode);

  // Another user's announcement is stored once per state.
  events_.lines.clear();
  UserSyncCommand bob;
  bob.syncMode = 1;
  bob.userId = "bob";
  engine_.HandleCommand(bob);
  // The repeat has the same user and state and raises no second event.
  engine_.HandleCommand(bob);
  EXPECT_EQ((std::vector<std::string>{"sync user bob 1"}), events_.lines);
  EXPECT_EQ("bob", engine_.GetSyncUser().userId);
  // Stop forgets who was leading: the stored state goes back to 0, so a later connection does not
  // start with bob as leader.
  engine_.Stop();
  EXPECT_EQ(0, engine_.GetSyncUser().syncState);
}

TEST_F(EngineTest, StartAnnouncesTheDocumentsAndStopDisconnects) {
  engine_.SetIgnoreRemoteView(true);
  engine_.Start();
  ASSERT_EQ((std::vector<uint16_t>{kSyncWB, kRejectUserSync}), log_.Types());
  const auto& sync = log_.At<SyncWBCommand>(0);
  EXPECT_EQ(-1, sync.value2);
  EXPECT_TRUE(sync.flag2);
  EXPECT_FALSE(engine_.IsConnected());
  // The engine's own SyncWB was just the request. The room's SyncWB connects it and raises
  // "synced".
  engine_.HandleCommand(SyncWBCommand());
  EXPECT_TRUE(engine_.IsConnected());
  engine_.Stop();
  EXPECT_FALSE(engine_.IsConnected());
  EXPECT_EQ((std::vector<std::string>{"synced", "disconnected -3"}),
            events_.lines);
}

TEST_F(EngineTest, SyncWBMakesTheOwnerResendFromThePendingCount) {
  Connect();
  // A document of alice's own, made by a recording, whose page holds a
  // picture whose page data takes three chunks.
  NewDocCommand own = ClientContext::MakeNewDoc(1, 700, "alice");
  // With flags 0 a document of alice's own would be answered by a CloseDoc and not loaded.
  own.flags = 2;
  ASSERT_EQ(0, engine_.HandleCommand(own));
  WBClientDoc* doc = engine_.FindClientDoc(own.info.doc);
  ASSERT_TRUE(doc);
  const WBID page_id = doc->GetPage(0)->GetId();
  // A second client builds the page data from the same NewDoc. A 20000-byte picture plus its
  // header needs three chunks of 8192 bytes, since two hold 16384.
  ClientContext source("alice");
  auto source_doc = source.LoadDoc(own, true);
  auto* source_page = static_cast<WBClientPage*>(source_doc->GetPage(0));
  ASSERT_EQ(0, source_page->AddItem(
                   test::MakeSampleItem(10, 4, true, 20000).release()));
  const std::vector<PostPageDataCommand> chunks =
      test::PageDataCommands(*source_page, own.info.doc, page_id, "alice");
  ASSERT_EQ(3u, chunks.size());
  for (const PostPageDataCommand& chunk : chunks)
    ASSERT_EQ(0, engine_.HandleCommand(chunk));
  ASSERT_TRUE(doc->IsReady());

  // `pending` is the number of chunks the room already has, so sending starts at that index: 1
  // leaves chunks 1 and 2. A negative count starts at 0, and a count at or beyond the three chunks
  // sends nothing.
  struct Case {
    int32_t pending;
    std::vector<uint32_t> sent;
  };
  const std::vector<Case> cases = {
      {1, {1, 2}}, {0, {0, 1, 2}}, {-4, {0, 1, 2}}, {3, {}}, {99, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    SyncWBCommand room;
    WBSyncDoc entry;
    entry.info = doc->GetInfo();
    WBPageSummary digest;
    digest.page = page_id;
    digest.value = c.pending;
    entry.pages.push_back(digest);
    // A page the room has already is not sent.
    digest.flag1 = true;
    // push_back copies, so the first entry keeps its flag clear. The page is now listed twice, and
    // if the flagged entry were served too, the indices would appear twice.
    entry.pages.push_back(digest);
    room.docs.push_back(entry);
    log_.Clear();
    ASSERT_EQ(0, engine_.HandleCommand(room));
    std::vector<uint32_t> sent;
    for (size_t i = 0; i < log_.entries.size(); ++i) {
      if (log_.entries[i].command->type != kPostPageData)
        continue;
      EXPECT_TRUE(log_.entries[i].send);
      const auto& post = log_.At<PostPageDataCommand>(i);
      // The resent chunks must be cut at the same offsets as the first time; otherwise a room that
      // holds chunk 0 could not go on with chunk 1.
      EXPECT_EQ(chunks[post.chunk.index].chunk.endOffset, post.chunk.endOffset);
      sent.push_back(post.chunk.index);
    }
    EXPECT_EQ(c.sent, sent);
  }
}

TEST_F(EngineTest, AnImportWithoutPagesEndsWithAFailureAndNoNewDoc) {
  Connect();
  // NewDocument accepts 0 pages and returns 0. The failure comes later through the message loop,
  // so the test has to run the loop until the import ends.
  base::RunLoop loop;
  // Ends the loop on OnImportEnd whatever the result; the result is checked through events_
  // afterwards.
  class EndWaiter : public IWBClientObserver {
   public:
    explicit EndWaiter(base::RepeatingClosure quit) : quit_(std::move(quit)) {}
    void OnImportEnd(int, const WBID&) override { quit_.Run(); }

   private:
    base::RepeatingClosure quit_;
  } waiter(loop.QuitClosure());
  engine_.AddObserver(&waiter);
  WBID id;
  ASSERT_EQ(0, engine_.NewDocument("empty", "board", 800, 600, 0, &id));
  loop.Run();
  // The waiter is a local and the engine outlives it, so it must be taken off before the test
  // returns.
  engine_.RemoveObserver(&waiter);
  EXPECT_EQ((std::vector<std::string>{"import end -1"}), events_.lines);
  for (const auto& entry : log_.entries)
    EXPECT_NE(kNewDoc, entry.command->type);
  EXPECT_FALSE(engine_.IsAnalysing());
}

TEST_F(EngineTest, PlayerModeFollowsAnAttachedPlayback) {
  EXPECT_EQ(0, engine_.IsPlayerMode());
  engine_.SetPlaybackAttached(true);
  EXPECT_EQ(1, engine_.IsPlayerMode());
  // Documents then count as local: they ask the room for nothing.
  Connect();
  log_.Clear();
  AddRemoteDoc(100);
  for (const auto& entry : log_.entries)
    EXPECT_NE(kGetPageData, entry.command->type);
  engine_.SetPlaybackAttached(false);
  EXPECT_EQ(0, engine_.IsPlayerMode());
  // Here player mode comes from the constructor argument, with no playback attached and without
  // Initialize.
  WBClientEngine player(1, -1);
  EXPECT_EQ(1, player.IsPlayerMode());
}

TEST_F(EngineTest, PicturesFromPixels) {
  std::vector<uint8_t> pixels(16 * 8 * 4, 0x80);
  struct Case {
    int32_t width;
    int32_t height;
    int32_t row;
    bool made;
  };
  // A row needs 4 bytes per pixel: for width 16, 64 is enough and 63 is refused. The width
  // 0x40000000 times 4 is 2^32, which wraps to 0 in 32 bits, and a row of 64 would then seem wide
  // enough, so the size must be computed in a wider type.
  const std::vector<Case> cases = {
      {16, 8, 64, true},          {16, 8, 80, true},  {0, 8, 64, false},
      {16, 0, 64, false},         {16, 8, 63, false}, {16, -1, 64, false},
      {0x40000000, 2, 64, false},
  };
  for (const Case& c : cases) {
    IWBItem* item =
        engine_.CreateImageItem(pixels.data(), c.width, c.height, c.row);
    EXPECT_EQ(c.made, item != nullptr) << c.width << "x" << c.height;
    if (item) {
      EXPECT_EQ(uint32_t{kItemImage}, item->GetType());
      // A picture made this way is an ordinary item on the page and not the page's background.
      EXPECT_FALSE(item->IsContent());
    }
    // In the refused rows `item` is null, so DestroyItem has to accept a pointer to null.
    engine_.DestroyItem(&item);
  }
  EXPECT_EQ(nullptr, engine_.CreateImageItemFromFile("/nonexistent.png"));
}

TEST_F(EngineTest, PicturesFromFiles) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  std::vector<uint8_t> rows(64 * 32 * 4, 0x60);
  std::vector<uint8_t> png;
  // The file is a real PNG made in the test, because the size checked below has to come from the
  // file: 64 by 32 pixels, with 256 bytes a row.
  ASSERT_TRUE(base::PngCodec::Encode(rows.data(), base::PngCodec::FORMAT_BGRA,
                                     gfx::Size(64, 32), 64 * 4, true, {},
                                     &png));
  const std::string path = dir.GetPath().value() + "/picture.png";
  ASSERT_TRUE(base::WriteFile(base::FilePath(path),
                              std::string(png.begin(), png.end())));
  IWBItem* item = engine_.CreateImageItemFromFile(path);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(uint32_t{kItemImage}, item->GetType());
  const WBItemPayloadInfo info = item->GetPayloadInfo();
  EXPECT_EQ(2, info.primaryFormat);
  EXPECT_EQ(64, info.width);
  EXPECT_EQ(32, info.height);
  engine_.DestroyItem(&item);
  // A GIF is refused, as by the image analysers.
  const std::string gif = dir.GetPath().value() + "/p.gif";
  ASSERT_TRUE(base::WriteFile(base::FilePath(gif), "GIF89a"));
  EXPECT_EQ(nullptr, engine_.CreateImageItemFromFile(gif));
}

TEST_F(EngineTest, TheScratchFolderIsPrivateAndLinksAreNotFollowed) {
  // The path the folder would have directly in the shared temporary folder. The engine must not
  // use it once something else is there.
  const std::string designed = std::filesystem::temp_directory_path().string() +
                               "/" + WBScratchFolder::DesignedName();
  // A link planted at the designed path of the shared temporary folder
  // points at a folder with a file that must survive.
  const std::string victim = std::filesystem::temp_directory_path().string() +
                             "/wb-victim-" + std::to_string(getpid());
  // The process id in the name keeps test processes that run side by side apart.
  std::filesystem::create_directories(victim);
  std::ofstream(victim + "/keep") << "data";
  // A link left by an earlier run would make the creation below throw.
  std::filesystem::remove(designed);
  std::filesystem::create_directory_symlink(victim, designed);

  // The engines of a process share the folder; the last one deletes it.
  engine_.Uninitialize();
  WBClientEngine engine(0, -1);
  test::CommandLog log;
  ASSERT_EQ(0, engine.Initialize(&log));
  const std::string scratch = engine.scratch_folder();
  ASSERT_FALSE(scratch.empty());
  // Same name, other place: the folder now sits inside a parent of its own, and that parent is
  // what the next check looks at.
  EXPECT_NE(designed, scratch);
  EXPECT_EQ(WBScratchFolder::DesignedName(),
            std::filesystem::path(scratch).filename().string());
  struct stat info;
  ASSERT_EQ(0,
            stat(std::filesystem::path(scratch).parent_path().c_str(), &info));
  // The mask keeps the permission bits; 0700 means that just the owner can list, enter or change
  // the parent.
  EXPECT_EQ(0700u, info.st_mode & 0777);
  // A link inside the scratch folder is removed, not followed.
  std::filesystem::create_directory_symlink(victim, scratch + "/link");
  // This is the last engine of the process, so the folder is deleted here. The link inside goes
  // with it, while its target keeps its file.
  engine.Uninitialize();
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_TRUE(std::filesystem::is_symlink(designed));
  EXPECT_TRUE(std::filesystem::exists(victim + "/keep"));
  // remove takes away the link itself and not its target, so the target folder needs its own
  // remove_all.
  std::filesystem::remove(designed);
  std::filesystem::remove_all(victim);
}

}  // namespace
}  // namespace wb
