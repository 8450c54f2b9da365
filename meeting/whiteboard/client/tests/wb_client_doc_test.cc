// Documents: loading, page-data requests and regions, readiness, and the
// page, slide, view and name operations with their echoes.
#include "meeting/whiteboard/client/wb_client_doc.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::ClientContext;

// A page of `doc`.
WBClientPage* PageOf(WBClientDoc& doc, int32_t index) {
  return static_cast<WBClientPage*>(doc.GetPage(index));
}

// The page data of a page of one sample item of `type`, for `page`.
std::vector<PostPageDataCommand> DataFor(const WBClientDoc& doc,
                                         const WBID& page,
                                         uint32_t type,
                                         uint32_t payload = 37) {
  // The sample item is put on a page of another client's scratch document, so `doc` is only asked
  // for its id; PageDataCommands then addresses the chunks to that id and to `page`.
  ClientContext other("carol");
  auto scratch = other.LoadDoc(ClientContext::MakeNewDoc(1));
  PageOf(*scratch, 0)
      ->mutable_items()
      .push_back(test::MakeSampleItem(type, 5, true, payload));
  return test::PageDataCommands(*PageOf(*scratch, 0), doc.GetId(), page, "bob");
}

TEST(ClientDocLoadTest, ANewDocWithoutPagesMakesNothing) {
  ClientContext client;
  NewDocCommand empty = ClientContext::MakeNewDoc(0);
  // Built directly rather than through LoadDoc, because here the result of Load itself is under
  // test: it must be false and leave neither a command nor a page behind.
  WBClientDoc doc(&client.context, empty.info);
  EXPECT_FALSE(doc.Load(empty, false, true));
  EXPECT_TRUE(client.log.entries.empty());
  EXPECT_EQ(0, doc.GetPageCount());
}

TEST(ClientDocLoadTest, PagesBeyondTheBoundAreRefused) {
  ClientContext client;
  WBClientLimits limits;
  limits.maxPagesPerDoc = 3;
  client.context.set_limits(limits);
  // The bound is inclusive: with maxPagesPerDoc at 3, three pages still load and four do not.
  struct Case {
    int32_t pages;
    bool loaded;
  } const kCases[] = {{3, true}, {4, false}};
  for (const Case& c : kCases) {
    NewDocCommand command = ClientContext::MakeNewDoc(c.pages);
    WBClientDoc doc(&client.context, command.info);
    EXPECT_EQ(c.loaded, doc.Load(command, false, true)) << c.pages;
  }
}

TEST(ClientDocLoadTest, AHugeAnnouncedSourceSizeDoesNotSizeTheStorage) {
  ClientContext client;
  NewDocCommand command = ClientContext::MakeNewDoc(1);
  // The announced size is 2147483647 bytes, far above the limit of 1048576 set below. The storage
  // must come out as the limit plus kStorageReserve, so the announcement alone cannot make the
  // client allocate about 2 GB.
  command.info.number = 0x7FFFFFFF;
  WBClientLimits limits;
  limits.maxInitialStorage = 1 << 20;
  client.context.set_limits(limits);
  WBClientDoc doc(&client.context, command.info);
  ASSERT_TRUE(doc.Load(command, false, true));
  EXPECT_EQ((1u << 20) + WBClientDoc::kStorageReserve, doc.storage()->size());
}

TEST(ClientDocLoadTest, LocalAndRemoteLoads) {
  // A local load has its pages at once and reports them with DocReady, in state kPageNoContent. A
  // remote load marks them kPageDataMissing and asks for them with GetPageData. Conference mode 3
  // changes just the initial zoom, from {1, 0} to {2, 0}.
  struct Case {
    bool local;
    int32_t conference_mode;
    uint16_t sent;
    int32_t state;
    WBZoom zoom;
  } const kCases[] = {
      {true, 0, kDocReady, kPageNoContent, {1, 0}},
      {false, 0, kGetPageData, kPageDataMissing, {1, 0}},
      {false, 3, kGetPageData, kPageDataMissing, {2, 0}},
  };
  for (const Case& c : kCases) {
    ClientContext client;
    client.context.set_conference_mode(c.conference_mode);
    NewDocCommand command = ClientContext::MakeNewDoc(3);
    WBClientDoc doc(&client.context, command.info);
    ASSERT_TRUE(doc.Load(command, c.local, true));
    // Comparing the whole list of types also proves that the load sent nothing besides this one
    // command.
    ASSERT_EQ((std::vector<uint16_t>{c.sent}), client.log.Types());
    std::vector<WBID> listed = c.local
                                   ? client.log.At<DocReadyCommand>(0).pages
                                   : client.log.At<GetPageDataCommand>(0).pages;
    EXPECT_EQ(3u, listed.size());
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(c.state, doc.GetPage(i)->GetState());
      EXPECT_EQ(command.pages[static_cast<size_t>(i)].page,
                listed[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(0, doc.GetActivePageIndex());
    EXPECT_EQ(0, doc.GetViewPageIndex());
    EXPECT_EQ(command.pages[0].page, doc.GetScene().currentPage);
    EXPECT_EQ(command.info.doc, doc.GetScene().doc);
    EXPECT_EQ(c.zoom, doc.GetZoom());
    // Holds for the local case too: sending DocReady does not by itself make the document ready.
    EXPECT_FALSE(doc.IsReady());
  }
}

TEST(ClientDocRequestTest, ASecondRequestListsOnlyTheFirstPageAgain) {
  ClientContext client;
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(3));
  // All three pages still lack their data, but the request names page 0 alone and carries the
  // given flag. The log must hold exactly this entry, so it relies on LoadDoc leaving the log
  // empty.
  doc->RequestPageData(0, false);
  ASSERT_EQ(1u, client.log.entries.size());
  const auto& request = client.log.At<GetPageDataCommand>(0);
  EXPECT_FALSE(request.flag);
  EXPECT_EQ((std::vector<WBID>{doc->GetPage(0)->GetId()}), request.pages);

  client.log.Clear();
  // With three pages the valid indices are 0 to 2, so both 3 and -1 lie just outside and must send
  // nothing.
  doc->RequestPageData(3, true);
  doc->RequestPageData(-1, true);
  EXPECT_TRUE(client.log.entries.empty());
}

TEST(ClientDocPageDataTest, ReadyOnlyWhenEveryPageIsComplete) {
  ClientContext client;
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(2));
  // A payload of 20000 needs three chunks, ending at 8192, at 16384 and at the total; the small
  // item for the second page fits in one. That gives a page that can stay half received while the
  // other completes.
  auto first = DataFor(*doc, doc->GetPage(0)->GetId(), 10, 20000);
  auto second = DataFor(*doc, doc->GetPage(1)->GetId(), 0);
  ASSERT_EQ(3u, first.size());
  ASSERT_EQ(1u, second.size());
  ASSERT_EQ(0, doc->ApplyPostPageData(first[0]));
  EXPECT_EQ(kPageReceiving, doc->GetPage(0)->GetState());
  // The last chunk of page 2 while page 1 is still arriving.
  ASSERT_EQ(0, doc->ApplyPostPageData(second[0]));
  EXPECT_EQ(kPageLoaded, doc->GetPage(1)->GetState());
  // One complete page is not enough, even though its last chunk has just arrived; readiness waits
  // for the two remaining chunks of the other page.
  EXPECT_FALSE(doc->IsReady());
  ASSERT_EQ(0, doc->ApplyPostPageData(first[1]));
  ASSERT_EQ(0, doc->ApplyPostPageData(first[2]));
  EXPECT_TRUE(doc->IsReady());
  const std::string p0 = std::to_string(doc->GetPage(0)->GetId().number);
  const std::string p1 = std::to_string(doc->GetPage(1)->GetId().number);
  const std::string total = std::to_string(first[0].chunk.total);
  // There is one line per chunk, in the order applied, with the end offset reached so far. The
  // single-chunk page goes straight to total/total, between the first and second line of the big
  // one.
  EXPECT_EQ((std::vector<std::string>{
                "progress " + p0 + " 8192/" + total + " down",
                "progress " + p1 + " " + std::to_string(second[0].chunk.total) +
                    "/" + std::to_string(second[0].chunk.total) + " down",
                "progress " + p0 + " 16384/" + total + " down",
                "progress " + p0 + " " + total + "/" + total + " down"}),
            client.events.lines);
  // Data for a page that has items now is refused.
  EXPECT_EQ(-1, doc->ApplyPostPageData(first[0]));
  // The second refusal has another cause: the page id belongs to no page of the document.
  EXPECT_EQ(-1, doc->ApplyPostPageData(DataFor(*doc, WBID(5, "nobody"), 0)[0]));
}

TEST(ClientDocPageDataTest, EveryTransferGetsARegionOfItsOwn) {
  ClientContext client;
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(2));
  const WBID p0 = doc->GetPage(0)->GetId();
  const WBID p1 = doc->GetPage(1)->GetId();
  // Only the first of the big transfer's chunks is ever applied, so page 0 is still incomplete
  // when the smaller transfer restarts it.
  auto big = DataFor(*doc, p0, 10, 20000);
  auto small = DataFor(*doc, p0, 0);
  auto other = DataFor(*doc, p1, 3);
  const int32_t big_total = big[0].chunk.total;
  // With totals B, O and S for big, other and small, the regions are [0, B), [B, B+O) and [B+O,
  // B+O+S). The restart of page 0 does not reuse [0, B), although S would fit there.
  struct Step {
    const PostPageDataCommand* chunk;
    int expected;
    int64_t next_offset;
  } const kSteps[] = {
      // The first chunk of page 0 opens [0, big).
      {&big[0], 0, big_total},
      // Page 1's transfer lies behind it.
      {&other[0], 0, big_total + other[0].chunk.total},
      // Page 0 restarts with a smaller total: a new region.
      {&small[0], 0, big_total + other[0].chunk.total + small[0].chunk.total},
  };
  for (const Step& s : kSteps) {
    EXPECT_EQ(s.expected, doc->ApplyPostPageData(*s.chunk));
    EXPECT_EQ(s.next_offset, doc->next_data_offset());
  }
  // The expected digest comes from a page built independently with the same sample item. Had the
  // restart written into page 1's region, the two would differ.
  EXPECT_EQ(test::ItemDigest(*PageOf(*doc, 1)), [&] {
    ClientContext c("x");
    auto d = c.LoadDoc(ClientContext::MakeNewDoc(1));
    PageOf(*d, 0)->mutable_items().push_back(test::MakeSampleItem(3, 5));
    return test::ItemDigest(*PageOf(*d, 0));
  }());
  // Just the item of the second transfer is there; nothing of the abandoned big one shows up.
  EXPECT_EQ(1, doc->GetPage(0)->GetItemCount());
  EXPECT_EQ(kItemLine, doc->GetPage(0)->GetItemAt(0)->GetType());
}

TEST(ClientDocPageDataTest, RegionsAreBoundedPerDocument) {
  ClientContext client;
  WBClientLimits limits;
  limits.maxDocumentData = 100;
  client.context.set_limits(limits);
  auto doc = client.LoadDoc(ClientContext::MakeNewDoc(1));
  PostPageDataCommand command;
  command.chunk.page = doc->GetPage(0)->GetId();
  // One byte above maxDocumentData. The second attempt has a total within the limit, but its chunk
  // ends at 4, past the total of 3.
  command.chunk.total = 101;
  command.chunk.endOffset = 4;
  command.chunk.data = MakeBlock({0, 0, 0, 0});
  EXPECT_EQ(-1, doc->ApplyPostPageData(command));
  command.chunk.total = 3;
  EXPECT_EQ(-1, doc->ApplyPostPageData(command));
  // Both refusals come before a region is reserved: the next offset has not moved, and the page
  // still counts as missing rather than receiving.
  EXPECT_EQ(0, doc->next_data_offset());
  EXPECT_EQ(kPageDataMissing, doc->GetPage(0)->GetState());
}

// A loaded three-page document with sync mode 1, in which view changes are sent and not just
// recorded. The page numbers are collected up front because the expected event lines are built
// from them through Id().
class ClientDocViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_.context.set_sync_mode(1);
    doc_ = client_.LoadDoc(ClientContext::MakeNewDoc(3));
    ASSERT_TRUE(doc_);
    for (int32_t i = 0; i < 3; ++i)
      ids_.push_back(doc_->GetPage(i)->GetId().number);
  }
  std::string Id(int32_t index) const {
    return std::to_string(ids_[static_cast<size_t>(index)]);
  }

  ClientContext client_;
  std::unique_ptr<WBClientDoc> doc_;
  std::vector<int32_t> ids_;
};

TEST_F(ClientDocViewTest, SwitchPage) {
  EXPECT_EQ(-1, doc_->SwitchPage(3, true));
  EXPECT_EQ(-1, doc_->SwitchPage(-1, true));
  // Page 0 is already active, so this succeeds without a command or an event, unlike the two
  // indices out of range, which fail.
  EXPECT_EQ(0, doc_->SwitchPage(0, true));
  EXPECT_TRUE(client_.log.entries.empty());
  EXPECT_TRUE(client_.events.lines.empty());

  // With false the view stays behind: page 2 becomes active while the command still names page 0
  // as the view page. The next switch passes true and moves both to page 1.
  ASSERT_EQ(0, doc_->SwitchPage(2, false));
  EXPECT_EQ(2, doc_->GetActivePageIndex());
  EXPECT_EQ(0, doc_->GetViewPageIndex());
  const auto& keep = client_.log.At<SwitchPageCommand>(0);
  EXPECT_EQ(doc_->GetPage(2)->GetId(), keep.page);
  EXPECT_EQ(doc_->GetPage(0)->GetId(), keep.viewPage);
  ASSERT_EQ(0, doc_->SwitchPage(1, true));
  EXPECT_EQ(1, doc_->GetViewPageIndex());
  EXPECT_EQ(doc_->GetPage(1)->GetId(),
            client_.log.At<SwitchPageCommand>(1).viewPage);
  EXPECT_TRUE(client_.log.entries[1].send);
  EXPECT_EQ((std::vector<std::string>{"switched " + Id(0) + " " + Id(2),
                                      "switched " + Id(2) + " " + Id(1)}),
            client_.events.lines);

  // The echo of a switch applies again and raises the event again.
  client_.events.lines.clear();
  const SwitchPageCommand echo = client_.log.At<SwitchPageCommand>(1);
  EXPECT_EQ(0, doc_->ApplySwitchPage(echo));
  EXPECT_EQ(0, doc_->ApplySwitchPage(echo));
  EXPECT_EQ(2u, client_.events.lines.size());
  SwitchPageCommand unknown = echo;
  unknown.page = WBID(1, "none");
  // An unknown page from the room is ignored, not reported as an error: the result is 0 and page 1
  // stays active.
  EXPECT_EQ(0, doc_->ApplySwitchPage(unknown));
  EXPECT_EQ(1, doc_->GetActivePageIndex());
}

TEST_F(ClientDocViewTest, ViewCommandsAreOnlyRecordedWithoutSyncMode) {
  // Overrides the mode the fixture set. The three view commands must still reach the log, but with
  // send false; the rename at the end goes out regardless of the mode.
  client_.context.set_sync_mode(0);
  doc_->SwitchPage(1, true);
  doc_->SyncDocView(1, {5, 6});
  doc_->SwitchSlide(2, {3, 1});
  ASSERT_EQ(3u, client_.log.entries.size());
  for (const auto& entry : client_.log.entries)
    EXPECT_FALSE(entry.send);
  doc_->SetDocName("renamed");
  EXPECT_TRUE(client_.log.entries.back().send);
}

TEST_F(ClientDocViewTest, SwitchSlide) {
  const WBSlideStep current = doc_->GetPage(0)->GetSlideSteps();
  // Asking for the page and step already shown raises the event but produces no command. The line
  // reads old page, old step, new page, new step, with -1 as the step before any was set.
  ASSERT_EQ(0, doc_->SwitchSlide(0, current));
  EXPECT_TRUE(client_.log.entries.empty());
  EXPECT_EQ(
      (std::vector<std::string>{"slide " + Id(0) + " -1 " + Id(0) + " -1"}),
      client_.events.lines);
  client_.events.lines.clear();
  // Index 7 is out of range, yet the result is 0, where SwitchPage gives -1. That nothing happened
  // follows from the next call's command being entry 0 and its event the only line.
  EXPECT_EQ(0, doc_->SwitchSlide(7, {1, 0}));
  // The step pair holds the count first: {4, 2} becomes slideStepCount 4 and slideStep 2, and the
  // event shows the 2.
  ASSERT_EQ(0, doc_->SwitchSlide(1, {4, 2}));
  EXPECT_EQ(1, doc_->GetActivePageIndex());
  EXPECT_EQ((WBSlideStep{4, 2}), GetSceneSteps(doc_->GetScene()));
  const auto& command = client_.log.At<SwitchSlideCommand>(0);
  EXPECT_EQ(2, command.slideStep);
  EXPECT_EQ(4, command.slideStepCount);
  EXPECT_EQ(
      (std::vector<std::string>{"slide " + Id(0) + " -1 " + Id(1) + " 2"}),
      client_.events.lines);
}

TEST_F(ClientDocViewTest, PlaySlideOnceAndStop) {
  WBPlayState play;
  play.playing = 1;
  // Leaves page 0 first, so that the start of the show visibly moves the active page. `play` names
  // no start page, and the show then begins on page 0.
  doc_->SwitchPage(2, true);
  client_.log.Clear();
  client_.events.lines.clear();
  ASSERT_EQ(0, doc_->PlaySlide(play));
  // Repeating a start or a stop succeeds without effect, so four calls leave two commands and two
  // events. Log entry 1 is therefore the stop, with playMode 0.
  ASSERT_EQ(0, doc_->PlaySlide(play));
  ASSERT_EQ(1u, client_.log.entries.size());
  EXPECT_EQ(doc_->GetPage(0)->GetId(),
            client_.log.At<PlaySlideCommand>(0).playStartPage);
  EXPECT_TRUE(doc_->IsPlaying());
  EXPECT_EQ(0, doc_->GetActivePageIndex());
  ASSERT_EQ(0, doc_->StopSlide());
  ASSERT_EQ(0, doc_->StopSlide());
  EXPECT_FALSE(doc_->IsPlaying());
  EXPECT_EQ(0, client_.log.At<PlaySlideCommand>(1).playMode);
  EXPECT_EQ((std::vector<std::string>{"play " + Id(2) + " 0 " + Id(0) + " 1",
                                      "play " + Id(0) + " 1 " + Id(0) + " 0"}),
            client_.events.lines);
}

TEST_F(ClientDocViewTest, ReceivedSlidesAndShows) {
  SwitchSlideCommand slide;
  slide.page = doc_->GetPage(1)->GetId();
  slide.slideStepCount = 5;
  slide.slideStep = 3;
  ASSERT_EQ(0, doc_->ApplySwitchSlide(slide));
  // A received slide while no show plays starts it first.
  EXPECT_TRUE(doc_->IsPlaying());
  // Both lines give page 0 as the old page: the slide event still compares with the state before
  // the command, although the start of the show has already been reported with page 1.
  EXPECT_EQ(
      (std::vector<std::string>{"play " + Id(0) + " 0 " + Id(1) + " 1",
                                "slide " + Id(0) + " -1 " + Id(1) + " 3"}),
      client_.events.lines);
  EXPECT_EQ(1, doc_->GetActivePageIndex());

  PlaySlideCommand play;
  play.playMode = 1;
  play.playStartPage = WBID(1, "missing");
  // Here an unknown page is an error, whereas ApplySwitchPage lets one pass with 0.
  EXPECT_EQ(-1, doc_->ApplyPlaySlide(play));
  play.playStartPage = doc_->GetPage(2)->GetId();
  // The show is already playing, but a different start page still takes effect and moves to page
  // 2. Only the exact repeat below stays silent.
  EXPECT_EQ(0, doc_->ApplyPlaySlide(play));
  EXPECT_EQ(2, doc_->GetActivePageIndex());
  client_.events.lines.clear();
  EXPECT_EQ(0, doc_->ApplyPlaySlide(play));
  EXPECT_TRUE(client_.events.lines.empty());
}

TEST_F(ClientDocViewTest, SyncDocViewAndItsEcho) {
  EXPECT_EQ(-1, doc_->SyncDocView(3, {1, 1}));
  ASSERT_EQ(0, doc_->SyncDocView(1, {10, 20}));
  // The same page and position again succeeds but adds no command, so the log keeps one entry.
  ASSERT_EQ(0, doc_->SyncDocView(1, {10, 20}));
  ASSERT_EQ(1u, client_.log.entries.size());
  const SyncDocViewCommand sent = client_.log.At<SyncDocViewCommand>(0);
  EXPECT_FALSE(sent.viewFlag);
  EXPECT_EQ(10, sent.viewX);
  EXPECT_EQ((std::vector<std::string>{"view " + Id(0) + " reset " + Id(1) +
                                      " 10:20"}),
            client_.events.lines);
  client_.events.lines.clear();

  // The cases run in turn on one document, each from a fresh copy of `sent`, so their order
  // matters. Rotation alone raises nothing and is not kept: the later zoom case still reports 0 as
  // the old rotation. That case also repeats the 10:30 left by the one before it, and its view
  // line, with equal old and new positions, is due to the zoom change.
  struct Case {
    const char* name;
    std::function<void(SyncDocViewCommand&)> change;
    std::vector<std::string> events;
  } const kCases[] = {
      {"the echo", [](SyncDocViewCommand&) {}, {}},
      {"rotation only", [](SyncDocViewCommand& c) { c.viewValue3 = 90; }, {}},
      {"another position",
       [](SyncDocViewCommand& c) { c.viewY = 30; },
       {"view " + Id(1) + " 10:20 " + Id(1) + " 10:30"}},
      {"zoom and rotation",
       [](SyncDocViewCommand& c) {
         c.viewY = 30;
         c.zoomMode = 0;
         c.zoomScale = 1500;
         c.viewValue3 = 90;
       },
       {"rotation 0 90", "zoom 1/0 0/1500",
        "view " + Id(1) + " 10:30 " + Id(1) + " 10:30"}},
      {"unknown page",
       [](SyncDocViewCommand& c) { c.page = WBID(1, "none"); },
       {}},
  };
  for (const Case& c : kCases) {
    SyncDocViewCommand command = sent;
    c.change(command);
    EXPECT_EQ(0, doc_->ApplySyncDocView(command)) << c.name;
    EXPECT_EQ(c.events, client_.events.lines) << c.name;
    client_.events.lines.clear();
  }
}

TEST_F(ClientDocViewTest, RemoteZoomIsKeptOutWhenIgnored) {
  // The flag holds back the zoom alone: the page of the same command is still applied, so the view
  // moves to page 2. The scene below must respect the flag as well.
  client_.context.SetFlag(kEngineIgnoreRemoteZoom, true);
  SyncDocViewCommand command;
  command.page = doc_->GetPage(2)->GetId();
  command.zoomMode = 0;
  command.zoomScale = 2000;
  ASSERT_EQ(0, doc_->ApplySyncDocView(command));
  EXPECT_EQ(WBZoom(1, 0), doc_->GetZoom());
  EXPECT_EQ(2, doc_->GetViewPageIndex());

  SyncDocSceneCommand scene;
  scene.scene = doc_->GetScene();
  scene.scene.zoomMode = 0;
  scene.scene.zoomScale = 3000;
  ASSERT_EQ(0, doc_->ApplySyncDocScene(scene));
  EXPECT_EQ(WBZoom(1, 0), doc_->GetZoom());
}

TEST_F(ClientDocViewTest, ASceneFromTheRoomReplacesTheDocumentsView) {
  SyncDocSceneCommand command;
  // Starting from the document's own scene keeps every field not set below unchanged, which is why
  // no zoom line appears among the expected events.
  command.scene = doc_->GetScene();
  command.scene.currentPage = doc_->GetPage(2)->GetId();
  command.scene.viewPage = doc_->GetPage(1)->GetId();
  command.scene.viewFlag = false;
  command.scene.viewX = 4;
  command.scene.viewY = 5;
  command.scene.sceneValue = 180;
  command.scene.playMode = 1;
  command.scene.playStartPage = doc_->GetPage(2)->GetId();
  ASSERT_EQ(0, doc_->ApplySyncDocScene(command));
  EXPECT_EQ(2, doc_->GetActivePageIndex());
  EXPECT_EQ(1, doc_->GetViewPageIndex());
  EXPECT_TRUE(doc_->IsPlaying());
  // The order is part of the expectation: rotation, show, active page and view are reported one by
  // one, and "scene" closes the list.
  EXPECT_EQ((std::vector<std::string>{
                "rotation 0 180", "play " + Id(0) + " 0 " + Id(2) + " 1",
                "switched " + Id(0) + " " + Id(2),
                "view " + Id(0) + " reset " + Id(1) + " 4:5", "scene"}),
            client_.events.lines);
  client_.events.lines.clear();
  // One unresolved page makes the whole scene a no-op: the result is 0, and not even the closing
  // "scene" line appears.
  command.scene.viewPage = WBID(1, "missing");
  EXPECT_EQ(0, doc_->ApplySyncDocScene(command));
  EXPECT_TRUE(client_.events.lines.empty());
}

TEST_F(ClientDocViewTest, NamesChangeOnceAndTheirEchoIsIgnored) {
  EXPECT_EQ(-1, doc_->SetDocName("board"));
  ASSERT_EQ(0, doc_->SetDocName("plan"));
  // The counter is 1 after two calls, so the refused name did not count as a rename.
  EXPECT_EQ(1u, doc_->GetInfo().renameCounter);
  EXPECT_EQ("alice", doc_->GetInfo().renamer);
  const UpdateDocNameCommand echo = client_.log.At<UpdateDocNameCommand>(0);
  EXPECT_EQ("plan", echo.name);
  EXPECT_EQ(0, doc_->ApplyUpdateDocName(echo));
  // The rename counter stays at 1 as in the echo; only renamer and name differ. It must be applied
  // all the same, so an equal counter alone does not mark a command as an echo.
  UpdateDocNameCommand other = echo;
  other.renamer = "bob";
  other.name = "bob's plan";
  EXPECT_EQ(0, doc_->ApplyUpdateDocName(other));
  EXPECT_EQ("bob's plan", doc_->GetInfo().name);
  EXPECT_EQ((std::vector<std::string>{"name plan", "name bob's plan"}),
            client_.events.lines);
}

TEST_F(ClientDocViewTest, ItemCommandsReachTheirPage) {
  // The page needs its data first, since the delete command takes the key of an item that is
  // really there.
  ASSERT_EQ(0, doc_->ApplyPostPageData(
                   DataFor(*doc_, doc_->GetPage(1)->GetId(), 0)[0]));
  DeleteItemCommand remove;
  remove.page = doc_->GetPage(1)->GetId();
  remove.items.push_back(doc_->GetPage(1)->GetItemAt(0)->GetKey());
  EXPECT_EQ(0, doc_->HandleItemCommand(remove));
  EXPECT_EQ(0, doc_->GetPage(1)->GetItemCount());
  remove.page = WBID(1, "none");
  // A command for an unknown page is dropped with 0, not with an error.
  EXPECT_EQ(0, doc_->HandleItemCommand(remove));
}

}  // namespace
}  // namespace wb
