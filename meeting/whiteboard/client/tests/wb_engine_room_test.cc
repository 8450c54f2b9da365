// Engines in one room: three (and a late fourth) clients, each an engine
// behind its command handler, joined by a relay that delivers what each
// sends to the others in one global order. Blank documents and whiteboard
// files reach every client, uploads keep one chunk in flight, a script of
// edits of every kind leaves the same board everywhere, the leader's view
// reaches the followers, an interrupted upload resumes, and item commands
// that arrive before a page's data wait for it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/ewb_test_file.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::Room;
using test::RoomClient;

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    carol_ = room_.Join("carol");
    room_.Pump();
    for (RoomClient* client : {alice_, bob_, carol_})
      ASSERT_TRUE(client->engine.IsConnected());
  }

  void ExpectSameBoard() {
    for (const auto& client : room_.clients())
      EXPECT_EQ(alice_->Digest(), client->Digest()) << client->user;
  }
  // A whiteboard file of `pages` pages; the first holds a picture of
  // `picture` bytes, the others a line each.
  std::string WriteFile(int pages, uint32_t picture) {
    test::EwbFile file;
    file.kind = 2;
    file.kindExtra = 2;
    for (int i = 0; i < pages; ++i) {
      std::unique_ptr<WBItemImpl> item =
          i == 0 ? test::MakeSampleItem(10, 1, true, picture)
                 : test::MakeSampleItem(0, 10 + i, false);
      std::string data(4, '\0');
      data[3] = 1;
      const std::vector<uint8_t> record = test::RecordOf(*item);
      data.append(record.begin(), record.end());
      file.pages.push_back({1, data});
    }
    const base::FilePath path = dir_.GetPath().Append("plan.ewb");
    EXPECT_TRUE(base::WriteFile(path, test::EncodeEwbFile(file)));
    return path.value();
  }
  // A blank document of alice's, loaded everywhere.
  void ShareBlankDoc(int pages) {
    WBID id;
    ASSERT_EQ(
        0, alice_->engine.NewDocument("board", "board", 800, 600, pages, &id));
    ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  }

  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  Room room_;
  RoomClient* alice_ = nullptr;
  RoomClient* bob_ = nullptr;
  RoomClient* carol_ = nullptr;
};

TEST_F(RoomTest, ABlankDocumentReachesEveryPageOnEveryClient) {
  ShareBlankDoc(3);
  for (const auto& client : room_.clients()) {
    WBClientDoc* doc = client->FirstDoc();
    ASSERT_TRUE(doc) << client->user;
    EXPECT_EQ(3, doc->GetPageCount());
    EXPECT_TRUE(doc->IsReady());
    EXPECT_EQ(doc, client->engine.GetActiveDocument());
  }
  ExpectSameBoard();
  EXPECT_EQ(0u, alice_->engine.import_task_count());
  EXPECT_TRUE(alice_->engine.IsIdle());
  EXPECT_EQ(3, alice_->SentCount(kPostPageData));
  EXPECT_EQ(1, room_.maxInFlight);
  EXPECT_EQ(1, alice_->SentCount(kNewDoc));
}

// Notes how each import of `engine` ended, while it lives.
class ImportEnds : public IWBClientObserver {
 public:
  explicit ImportEnds(WBClientEngine* engine) : engine_(engine) {
    engine_->AddObserver(this);
  }
  ~ImportEnds() override { engine_->RemoveObserver(this); }
  void OnImportEnd(int result, const WBID&) override {
    results.push_back(result);
  }
  std::vector<int> results;

 private:
  WBClientEngine* const engine_;
};

// A file whose header cannot be read, or a folder, ends its import with an
// error at once: the next file opens and reaches everyone.
TEST_F(RoomTest, AFileThatCannotBeReadDoesNotBlockTheNextImport) {
  const std::string good = WriteFile(1, 100);
  std::string valid;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(good), &valid));
  test::EwbFile old_version;
  old_version.version = "1.0";
  old_version.pages.push_back({1, std::string(4, '\0')});
  // The version's one-byte length (after the magic) claims more than the
  // file holds.
  std::string lying = test::EncodeEwbFile(test::EwbFile());
  ASSERT_LT(lying.size(), 255u);
  lying[17] = '\xff';
  const auto write = [&](const std::string& name, const std::string& bytes) {
    const base::FilePath path = dir_.GetPath().Append(name);
    EXPECT_TRUE(base::WriteFile(path, bytes));
    return path.value();
  };
  const std::string sparse = dir_.GetPath().Append("sparse.ewb").value();
  { std::ofstream out(sparse); }
  ASSERT_EQ(0, truncate(sparse.c_str(), off_t{4} << 30));
  const std::string folder = dir_.GetPath().Append("folder.ewb").value();
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  struct Case {
    const char* name;
    std::string path;
  } const kCases[] = {
      {"cut to 60 bytes", write("cut.ewb", valid.substr(0, 60))},
      {"an old version", write("old.ewb", test::EncodeEwbFile(old_version))},
      {"a string longer than the file", write("lying.ewb", lying)},
      {"a 4 GB sparse file", sparse},
      {"a folder", folder},
  };
  ImportEnds ends(&bob_->engine);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ends.results.clear();
    WBID id;
    const int opened = bob_->engine.OpenDocument(c.path, "", nullptr, 0, &id);
    if (opened == 0) {
      ASSERT_TRUE(room_.RunUntil([&] { return !ends.results.empty(); }));
      EXPECT_EQ((std::vector<int>{-1}), ends.results);
    } else {
      EXPECT_NE(-10, opened);
    }
    EXPECT_FALSE(bob_->engine.IsAnalysing());
    EXPECT_TRUE(bob_->engine.IsIdle());
    EXPECT_EQ(0u, bob_->engine.import_task_count());
  }
  WBID id;
  ASSERT_EQ(0, bob_->engine.OpenDocument(good, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  ExpectSameBoard();
}

// An import is cancelled by closing the document it makes: the analysis
// stops and the next file opens at once.
TEST_F(RoomTest, ACancelledImportLetsTheNextOneStart) {
  test::EwbFile many;
  for (int i = 0; i < 500; ++i) {
    std::string data(4, '\0');
    data[3] = 1;
    const std::vector<uint8_t> record =
        test::RecordOf(*test::MakeSampleItem(0, 100 + i, false));
    data.append(record.begin(), record.end());
    many.pages.push_back({1, data});
  }
  const base::FilePath slow = dir_.GetPath().Append("slow.ewb");
  ASSERT_TRUE(base::WriteFile(slow, test::EncodeEwbFile(many)));
  WBID id;
  ASSERT_EQ(0, bob_->engine.OpenDocument(slow.value(), "", nullptr, 0, &id));
  ASSERT_TRUE(
      room_.RunUntil([&] { return bob_->engine.GetImportPageCount(id) > 0; }));
  // Counted before its first page came.
  EXPECT_EQ(500, bob_->engine.GetImportPageTotal(id));
  EXPECT_EQ(0, bob_->engine.CloseDocument(id, nullptr));
  EXPECT_EQ(-1, bob_->engine.GetImportPageTotal(id));
  EXPECT_FALSE(bob_->engine.IsAnalysing());
  EXPECT_EQ(0u, bob_->engine.import_task_count());

  const std::string good = WriteFile(1, 100);
  ASSERT_EQ(0, bob_->engine.OpenDocument(good, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  ExpectSameBoard();
  EXPECT_EQ(1, bob_->SentCount(kNewDoc));
}

TEST_F(RoomTest, AWhiteboardFileUploadsInThreeChunksOneAtATime) {
  const std::string path = WriteFile(1, 20000);
  WBID id;
  bool printer = true;
  ASSERT_EQ(0, bob_->engine.OpenDocument(path, "", &printer, 0, &id));
  EXPECT_FALSE(printer);
  EXPECT_EQ("plan.ewb", bob_->engine.GetImportName(id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  EXPECT_EQ(3, bob_->SentCount(kPostPageData));
  EXPECT_EQ(1, room_.maxInFlight);
  ExpectSameBoard();
  EXPECT_EQ(1, alice_->FirstDoc()->GetPage(0)->GetItemCount());
  EXPECT_EQ(0u, bob_->engine.import_task_count());
}

// One random edit by a random client on a random page.
void RandomEdit(std::mt19937& random, Room& room, uint32_t step) {
  RoomClient* client = room.clients()[random() % room.clients().size()].get();
  WBClientDoc* doc = client->FirstDoc();
  IWBPage* page = doc->GetPage(static_cast<int32_t>(random() % 3));
  std::vector<IWBItem*> items = page->GetItems();
  // The page background (the first item) is not edited.
  std::vector<IWBItem*> drawn(items.begin() + (items.empty() ? 0 : 1),
                              items.end());
  const uint32_t action = drawn.empty() ? 0 : random() % 6;
  if (action == 0) {
    const uint32_t type = step % 14;
    ASSERT_EQ(0,
              page->AddItem(test::MakeSampleItem(type, step, false).release()));
    return;
  }
  IWBItem* item = drawn[random() % drawn.size()];
  switch (action) {
    case 1: {
      const int32_t x = static_cast<int32_t>(random() % 700);
      const int32_t y = static_cast<int32_t>(random() % 500);
      if (random() % 2)
        page->MoveItem(item, {x, y}, {x + 40, y + 30});
      else
        page->MoveItems({item}, x % 7 - 3, y % 5 - 2);
      return;
    }
    case 2: {
      static constexpr uint32_t kMasks[] = {0x01, 0x02, 0x08, 0x40};
      WBItemDrawConfig config;
      config.penColor = static_cast<int32_t>(random());
      config.penWidth = static_cast<float>(1 + random() % 9);
      config.brushColor = static_cast<int32_t>(random());
      config.font.pixelSize = static_cast<float>(8 + random() % 20);
      page->UpdateItems({item}, kMasks[random() % 4], config);
      return;
    }
    case 3: {
      for (IWBItem* text : drawn) {
        if (text->GetType() != kItemText)
          continue;
        const base::string16& now = text->GetText();
        WBTextEdit edit;
        edit.op = kTextInsert;
        edit.position = static_cast<int32_t>(now.size());
        edit.end = edit.position;
        edit.newText = base::string16(1 + step % 3, u'a' + step % 26);
        edit.newLength = static_cast<int32_t>(now.size() + edit.newText.size());
        edit.charBefore = now.empty() ? 0 : now.back();
        page->EditText(text, edit);
        return;
      }
      return;
    }
    case 4:
      page->OrderItem(item, static_cast<int32_t>(random() % 4));
      return;
    default:
      page->DeleteItems({item});
      return;
  }
}

TEST_F(RoomTest, OnlyTheLocalDispatchOfAnOwnChunkPacesTheUpload) {
  const std::string path = WriteFile(1, 20000);
  bool replayed = false;
  int sent_after_replay = -1;
  room_.afterDelivery = [&](uint16_t type, RoomClient* to) {
    if (replayed || type != kPostPageData || to != bob_)
      return;
    // The room hands bob his first chunk back as if another client had
    // sent it under his name: applied as page data, but no chunk follows.
    replayed = true;
    const int before = bob_->SentCount(kPostPageData);
    for (const auto& bytes : bob_->sent) {
      if (((bytes[0] << 8) | bytes[1]) == kPostPageData) {
        bob_->handler.OnReceiveData(bytes.data(), bytes.size());
        break;
      }
    }
    sent_after_replay = bob_->SentCount(kPostPageData) - before;
  };
  WBID id;
  ASSERT_EQ(0, bob_->engine.OpenDocument(path, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  EXPECT_TRUE(replayed);
  EXPECT_EQ(0, sent_after_replay);
  EXPECT_EQ(3, bob_->SentCount(kPostPageData));
  EXPECT_EQ(1, room_.maxInFlight);
  ExpectSameBoard();
}

TEST_F(RoomTest, AThousandEditsLeaveTheSameBoardEverywhere) {
  ShareBlankDoc(3);
  std::mt19937 random(20150604);
  for (uint32_t step = 0; step < 1000; ++step) {
    RandomEdit(random, room_, step);
    room_.Pump();
    const std::string digest = alice_->Digest();
    ASSERT_EQ(digest, bob_->Digest()) << "after step " << step;
    ASSERT_EQ(digest, carol_->Digest()) << "after step " << step;
  }
  int32_t items = 0;
  for (IWBPage* page : alice_->FirstDoc()->GetPages())
    items += page->GetItemCount();
  EXPECT_GT(items, 3);
}

std::vector<std::string> SortedRecords(const IWBPage& page) {
  std::vector<std::string> records;
  for (IWBItem* item : page.GetItems()) {
    const std::vector<uint8_t> bytes =
        test::RecordOf(*static_cast<WBItemImpl*>(item));
    records.push_back(test::ToHex(bytes));
  }
  std::sort(records.begin(), records.end());
  return records;
}

TEST_F(RoomTest, EditsMadeBeforeHearingEachOtherEndWithEqualItems) {
  ShareBlankDoc(1);
  IWBPage* on_alice = alice_->FirstDoc()->GetPage(0);
  IWBPage* on_bob = bob_->FirstDoc()->GetPage(0);
  ASSERT_EQ(0, on_alice->AddItem(test::MakeSampleItem(0, 1, false).release()));
  ASSERT_EQ(0, on_bob->AddItem(test::MakeSampleItem(3, 2, false).release()));
  const WBItemKey a = on_alice->GetItemAt(1)->GetKey();
  const WBItemKey b = on_bob->GetItemAt(1)->GetKey();
  room_.Pump();
  EXPECT_EQ(SortedRecords(*on_alice), SortedRecords(*on_bob));
  EXPECT_EQ(SortedRecords(*on_alice),
            SortedRecords(*carol_->FirstDoc()->GetPage(0)));
  // A received item goes directly above the anchor it was drawn on (the
  // background), below what the receiver drew meanwhile: each client shows
  // the other's item under its own.
  ASSERT_EQ(3, on_alice->GetItemCount());
  EXPECT_EQ(b.id, on_alice->GetItemAt(1)->GetKey().id);
  EXPECT_EQ(a.id, on_alice->GetItemAt(2)->GetKey().id);
  EXPECT_EQ(a.id, on_bob->GetItemAt(1)->GetKey().id);
  EXPECT_EQ(b.id, on_bob->GetItemAt(2)->GetKey().id);
}

TEST_F(RoomTest, TheLeadersViewReachesTheFollowers) {
  ShareBlankDoc(3);
  carol_->engine.SetIgnoreRemoteView(true);
  bob_->engine.SetSyncMode(1);
  room_.Pump();
  EXPECT_EQ("bob", alice_->engine.GetSyncUser().userId);
  WBClientDoc* leader = bob_->FirstDoc();
  ASSERT_EQ(0, leader->SwitchPage(2, true));
  ASSERT_EQ(0, leader->SwitchSlide(1, {1, 0}));
  ASSERT_EQ(0, leader->SyncDocView(1, {120, 45}));
  room_.Pump();
  WBClientDoc* follower = alice_->FirstDoc();
  EXPECT_EQ(leader->GetActivePageIndex(), follower->GetActivePageIndex());
  EXPECT_EQ(1, follower->GetActivePageIndex());
  EXPECT_EQ(0, follower->GetPage(1)->GetSlideSteps().current);
  EXPECT_EQ(1, follower->GetViewPageIndex());
  EXPECT_EQ(0, follower->GetView().reset);
  EXPECT_EQ(120, follower->GetView().x);
  // Carol ignores remote views and keeps her own.
  EXPECT_EQ(0, carol_->FirstDoc()->GetActivePageIndex());
  EXPECT_EQ(1, carol_->FirstDoc()->GetView().reset);
}

TEST_F(RoomTest, ALeadersSyncChangeIsSentABoundedNumberOfTimes) {
  ShareBlankDoc(1);
  room_.echoEveryUserSync = true;
  for (int32_t mode : {1, 2, 0}) {
    const int before = bob_->SentCount(kUserSync);
    bob_->engine.SetSyncMode(mode);
    room_.Pump();
    // Once for the change, once for the room's first echo; every further
    // echo is let go.
    EXPECT_EQ(2, bob_->SentCount(kUserSync) - before) << mode;
  }
}

TEST_F(RoomTest, AnInterruptedUploadResumesAtThePendingChunk) {
  const std::string path = WriteFile(2, 20000);
  bool stopped = false;
  room_.afterDelivery = [&](uint16_t type, RoomClient* to) {
    // Bob's connection drops right after the room took his first chunk:
    // the second, sent on its echo, is lost.
    if (!stopped && type == kPostPageData && to == bob_) {
      stopped = true;
      bob_->engine.Stop();
      room_.DropQueued();
    }
  };
  WBID id;
  ASSERT_EQ(0, bob_->engine.OpenDocument(path, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return stopped; }));
  room_.afterDelivery = nullptr;
  EXPECT_FALSE(bob_->engine.IsConnected());
  ASSERT_EQ(1u, bob_->engine.import_task_count());
  EXPECT_EQ(WBDocImportTask::kInterrupted,
            bob_->engine.FindImportTask(id)->state());

  // The room has page 0's first chunk and nothing of page 1.
  SyncWBCommand answer;
  WBSyncDoc entry;
  entry.info = bob_->FirstDoc()->GetInfo();
  for (int32_t i = 0; i < 2; ++i) {
    WBPageSummary digest;
    digest.page = bob_->FirstDoc()->GetPage(i)->GetId();
    digest.value = i == 0 ? 1 : 0;
    entry.pages.push_back(digest);
  }
  answer.docs.push_back(entry);
  room_.nextSyncAnswer = answer;
  const int sent_before = bob_->SentCount(kPostPageData);
  bob_->engine.Start();
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  // Chunks 1 and 2 of page 0, then page 1: nothing sent twice.
  EXPECT_EQ(3, bob_->SentCount(kPostPageData) - sent_before);
  EXPECT_EQ(0u, bob_->engine.import_task_count());
  ExpectSameBoard();
}

TEST_F(RoomTest, AnItemDrawnWhileANewcomersPageDataArrivesShowsAfterIt) {
  const std::string path = WriteFile(1, 20000);
  WBID id;
  ASSERT_EQ(0, bob_->engine.OpenDocument(path, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));

  room_.holdPageDataAnswers = true;
  RoomClient* dave = room_.Join("dave");
  room_.Pump();
  ASSERT_EQ(3u, room_.held_count());
  room_.ReleaseHeld(1);
  room_.Pump();
  WBClientDoc* doc = dave->FirstDoc();
  ASSERT_TRUE(doc);
  EXPECT_EQ(kPageReceiving, doc->GetPage(0)->GetState());
  ASSERT_EQ(0, alice_->FirstDoc()->GetPage(0)->AddItem(
                   test::MakeSampleItem(1, 7, false).release()));
  room_.Pump();
  EXPECT_EQ(0, doc->GetPage(0)->GetItemCount());
  room_.ReleaseHeld(2);
  room_.Pump();
  EXPECT_EQ(kPageLoaded, doc->GetPage(0)->GetState());
  ASSERT_EQ(2, doc->GetPage(0)->GetItemCount());
  EXPECT_TRUE(doc->GetPage(0)->GetItemAt(0)->IsContent());
  ExpectSameBoard();
}

}  // namespace
}  // namespace wb
