// The record player: a recording made through a room client's handler with
// the in-memory recorder (the scene snapshot written on a record thread,
// then the live commands of a session) replays into a player to the same
// board; replays, truncated records and the coexistence with a live
// process-wide engine.
#include "meeting/whiteboard/client/wb_player.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"

namespace wb {
namespace {

using test::Room;
using test::RoomClient;

class PlayerTest : public ::testing::Test {
 protected:
  // Bob's blank two-page document with two lines, in alice's recording:
  // the snapshot, then a session of her and bob's edits.
  void Record() {
    Room room;
    RoomClient* alice = room.Join("alice");
    RoomClient* bob = room.Join("bob");
    room.Pump();
    WBID id;
    ASSERT_EQ(0, bob->engine.NewDocument("board", "board", 640, 480, 2, &id));
    ASSERT_TRUE(room.RunUntil([&] {
      WBClientDoc* doc = alice->FirstDoc();
      return doc && doc->IsReady() && bob->engine.import_task_count() == 0;
    }));
    IWBPage* page = bob->FirstDoc()->GetPage(0);
    ASSERT_EQ(0, page->AddItem(test::MakeSampleItem(0, 1, false).release()));
    ASSERT_EQ(0, page->AddItem(test::MakeSampleItem(8, 2, false).release()));
    alice->FirstDoc()->SwitchPage(1, true);
    room.Pump();

    recorder_ = base::MakeRefCounted<conf::TestRecorder>();
    ASSERT_EQ(0, alice->handler.SetRecorder(recorder_));
    // Copied on this thread, written on the record thread.
    const WBSceneSnapshot snapshot = alice->handler.CaptureSceneSnapshot();
    base::Thread record_thread("WhiteBoard record init");
    ASSERT_TRUE(record_thread.Start());
    base::WaitableEvent written;
    int result = -2;
    record_thread.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](WBHandler* handler, const WBSceneSnapshot* snapshot,
                          int* result, base::WaitableEvent* done) {
                         *result = handler->WriteSceneSnapshot(*snapshot);
                         done->Signal();
                       },
                       &alice->handler, &snapshot, &result, &written));
    written.Wait();
    record_thread.Stop();
    ASSERT_EQ(0, result);

    // The live session.
    IWBPage* alice_page = alice->FirstDoc()->GetPage(1);
    ASSERT_EQ(0,
              alice_page->AddItem(test::MakeSampleItem(3, 3, false).release()));
    room.Pump();
    IWBItem* line = bob->FirstDoc()->GetPage(0)->GetItemAt(1);
    bob->FirstDoc()->GetPage(0)->MoveItem(line, {5, 6}, {70, 80});
    room.Pump();
    IWBItem* shape = bob->FirstDoc()->GetPage(1)->GetItemAt(1);
    bob->FirstDoc()->GetPage(1)->DeleteItems({shape});
    alice->FirstDoc()->SetDocName("renamed");
    room.Pump();
    ASSERT_EQ(0, alice->FirstDoc()->GetPage(1)->AddItem(
                     test::MakeSampleItem(13, 4, false).release()));
    room.Pump();
    recorded_digest_ = alice->Digest();
    ASSERT_EQ(recorded_digest_, bob->Digest());
    records_ = recorder_->ObjectsOf(alice->handler.record_session());
    alice->handler.ClearRecorder();
  }

  base::MessageLoop loop_;
  scoped_refptr<conf::TestRecorder> recorder_;
  std::vector<std::vector<uint8_t>> records_;
  std::string recorded_digest_;
};

TEST_F(PlayerTest, ARecordingReplaysToTheRecordedBoard) {
  ASSERT_NO_FATAL_FAILURE(Record());
  ASSERT_GT(records_.size(), 6u);
  // The recording starts with the snapshot.
  EXPECT_EQ(kNewDoc, (records_[0][0] << 8) | records_[0][1]);
  ASSERT_EQ(nullptr, WBClientEngine::GetInstance());
  {
    WBPlayerImpl player;
    EXPECT_TRUE(player.owns_process_engine());
    EXPECT_EQ(player.client_engine(), WBClientEngine::GetInstance());
    EXPECT_EQ(1, player.client_engine()->IsPlayerMode());
    for (const auto& record : records_)
      player.PlayData(record.data(), record.size());
    EXPECT_EQ(recorded_digest_, test::EngineDigest(*player.client_engine()));
    std::vector<IWBDoc*> docs;
    player.client_engine()->GetDocuments(&docs);
    ASSERT_EQ(1u, docs.size());
    IWBDoc* doc = docs[0];
    EXPECT_EQ("renamed", doc->GetInfo().name);
    EXPECT_EQ(1, doc->GetActivePageIndex());
    EXPECT_TRUE(doc->IsReady());

    // Twice without a reset: the documents exist once.
    for (const auto& record : records_)
      player.PlayData(record.data(), record.size());
    EXPECT_EQ(1, player.client_engine()->GetDocumentCount());

    // A truncated record changes nothing.
    const std::string before = test::EngineDigest(*player.client_engine());
    for (const auto& record : records_) {
      std::vector<uint8_t> cut(record.begin(),
                               record.begin() + record.size() / 2);
      EXPECT_EQ(0, player.PlayData(cut.data(), cut.size()));
    }
    EXPECT_EQ(before, test::EngineDigest(*player.client_engine()));
    EXPECT_EQ(-1, player.PlayData(nullptr, 4));
    EXPECT_EQ(-1, player.PlayData(records_[0].data(), 0));

    // A reset, then the recording again from its start.
    EXPECT_EQ(0, player.Reset());
    EXPECT_EQ(0, player.client_engine()->GetDocumentCount());
    for (const auto& record : records_)
      player.PlayData(record.data(), record.size());
    EXPECT_EQ(recorded_digest_, test::EngineDigest(*player.client_engine()));
  }
  EXPECT_EQ(nullptr, WBClientEngine::GetInstance());
}

TEST_F(PlayerTest, ALiveEngineIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(Record());
  WBClientEngine* live = WBClientEngine::CreateInstance(0, -1);
  test::CommandLog sink;
  live->SetUserId("carol");
  ASSERT_EQ(0, live->Initialize(&sink));
  live->Start();
  live->HandleCommand(SyncWBCommand());
  NewDocCommand doc = test::ClientContext::MakeNewDoc(1, 900, "dave");
  doc.flags = 1;
  ASSERT_EQ(0, live->HandleCommand(doc));
  sink.Clear();
  {
    WBPlayerImpl player;
    EXPECT_FALSE(player.owns_process_engine());
    EXPECT_NE(live, player.client_engine());
    for (const auto& record : records_)
      player.PlayData(record.data(), record.size());
    EXPECT_EQ(recorded_digest_, test::EngineDigest(*player.client_engine()));
    EXPECT_EQ(0, player.Reset());
  }
  // Nothing reached the live sink, and the live document is still there.
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_EQ(live, WBClientEngine::GetInstance());
  EXPECT_TRUE(live->initialized());
  EXPECT_EQ(1, live->GetDocumentCount());
  EXPECT_TRUE(live->HasDocument(doc.info.doc));
  WBClientEngine::DestroyInstance();
}

}  // namespace
}  // namespace wb
