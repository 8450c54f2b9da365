// The whiteboard meeting over the process's client engine, with a sink in
// place of the whiteboard module: what is queued, sent, recorded and held
// back, the pacing of page-level commands and of played-back data, and the
// snapshot that starts a recording.
#include "meeting/whiteboard/meeting/wb_meeting_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {
namespace {

std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  base::ReleasableMemory data = block->data();
  const auto* bytes = static_cast<const uint8_t*>(data.data());
  return std::vector<uint8_t>(bytes, bytes + block->size());
}

uint16_t TypeOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::vector<uint16_t> TypesOf(const std::vector<std::vector<uint8_t>>& all) {
  std::vector<uint16_t> types;
  for (const auto& bytes : all)
    types.push_back(TypeOf(bytes));
  return types;
}

size_t CountOf(const std::vector<std::vector<uint8_t>>& all, uint16_t type) {
  size_t n = 0;
  for (const auto& bytes : all)
    n += TypeOf(bytes) == type ? 1 : 0;
  return n;
}

class Sink : public IWBMeeting::Observer {
 public:
  int SendWBData(const scoped_refptr<base::WrappedMemory>& block) override {
    if (refuse)
      return -1;
    sent.push_back(BytesOf(block));
    if (on_send)
      on_send(sent.back());
    return 0;
  }
  bool refuse = false;
  std::vector<std::vector<uint8_t>> sent;
  std::function<void(const std::vector<uint8_t>&)> on_send;
};

class Listener : public IWBMeeting::PlaybackListener {
 public:
  void OnDataConsumed() override { ++consumed; }
  int consumed = 0;
};

// Quits a run loop when the engine unlocks: the end of a snapshot.
class UnlockWatch : public IWBClientObserver {
 public:
  void OnLockChanged(bool locked) override {
    if (!locked && quit)
      std::move(quit).Run();
  }
  base::OnceClosure quit;
};

class WBMeetingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    meeting_ = std::make_unique<WBMeetingImpl>(0);
    ASSERT_EQ(0, meeting_->Initialize(&sink_));
    meeting_->SetUserId("ann");
    meeting_->client_engine()->AddObserver(&unlock_);
  }
  void TearDown() override {
    meeting_->client_engine()->RemoveObserver(&unlock_);
    meeting_->Shutdown();
    meeting_.reset();
    EXPECT_EQ(nullptr, WBClientEngine::GetInstance());
  }

  static void Drain() { base::RunLoop().RunUntilIdle(); }

  // Started, with what the engine announces at the start sent and cleared.
  void StartAndSettle() {
    ASSERT_EQ(0, meeting_->Start(5));
    Drain();
    meeting_->OnSendReady();
    sink_.sent.clear();
  }

  NewDocCommand ReceiveDoc(int32_t pages, int32_t first_number) {
    NewDocCommand doc = test::ClientContext::MakeNewDoc(pages, first_number);
    Receive(doc, "bob");
    return doc;
  }
  void Receive(const WBCommand& command, const std::string& from) {
    const std::vector<uint8_t> bytes = test::StampedBytes(command, from);
    meeting_->OnReceiveWBData(bytes.data(), bytes.size());
  }

  // The room's answer to the SyncWB of the start connects the engine, with
  // the authority to make documents.
  void ConnectWithAuthority() {
    SyncWBCommand answer;
    Receive(answer, "room");
    meeting_->SetAuthority(true);
    ASSERT_TRUE(meeting_->client_engine()->IsConnected());
  }
  // The room's echo of the last NewDoc the sink took: it starts the
  // upload of the document's pages.
  void EchoSentNewDoc() {
    std::vector<uint8_t> new_doc;
    for (const auto& bytes : sink_.sent) {
      if (TypeOf(bytes) == kNewDoc)
        new_doc = bytes;
    }
    ASSERT_FALSE(new_doc.empty());
    meeting_->OnReceiveWBData(new_doc.data(), new_doc.size());
  }

  // Runs the thread's tasks until the sink takes a command of `type`.
  void RunUntilSent(uint16_t type) {
    if (CountOf(sink_.sent, type) > 0)
      return;
    base::RunLoop run_loop;
    sink_.on_send = [&](const std::vector<uint8_t>& bytes) {
      if (TypeOf(bytes) == type)
        run_loop.Quit();
    };
    run_loop.Run();
    sink_.on_send = nullptr;
  }

  // Waits for the running snapshot's end.
  void WaitForSnapshot() {
    if (!meeting_->snapshot_running())
      return;
    base::RunLoop run_loop;
    unlock_.quit = run_loop.QuitClosure();
    run_loop.Run();
    ASSERT_FALSE(meeting_->snapshot_running());
  }

  // A recording with its snapshot written; the recorder's session.
  int32_t Record() {
    EXPECT_EQ(0, meeting_->StartRecord(recorder_));
    WaitForSnapshot();
    return recorder_->SessionOf("ann");
  }
  std::vector<std::vector<uint8_t>> Recorded(int32_t session) {
    return recorder_->ObjectsOf(session);
  }

  size_t PendingCommands() const {
    size_t n = meeting_->send_queue().whiteboard_commands().size();
    for (const auto& doc : meeting_->send_queue().docs()) {
      n += doc.commands.size();
      for (const auto& page : doc.pages)
        n += page.commands.size();
    }
    return n;
  }

  base::MessageLoop loop_;
  Sink sink_;
  UnlockWatch unlock_;
  scoped_refptr<conf::TestRecorder> recorder_ =
      base::MakeRefCounted<conf::TestRecorder>();
  std::unique_ptr<WBMeetingImpl> meeting_;
};

TEST_F(WBMeetingTest, StartAndStopChangeNothingTheSecondTime) {
  EXPECT_EQ(-1, meeting_->Stop());
  EXPECT_EQ(0, meeting_->Start(7));
  EXPECT_EQ(7, meeting_->user_slot());
  EXPECT_TRUE(meeting_->started());
  EXPECT_TRUE(meeting_->ready());
  EXPECT_EQ(-1, meeting_->Start(8));
  EXPECT_EQ(7, meeting_->user_slot());
  EXPECT_EQ(0, meeting_->Stop());
  EXPECT_EQ(-1, meeting_->user_slot());
  EXPECT_EQ(-1, meeting_->Stop());
}

TEST_F(WBMeetingTest, EveryCommandLeavesAsThisUsersWithTheUserSlot) {
  StartAndSettle();
  UserSyncCommand sync;
  sync.syncMode = 1;
  sync.userId = "ann";
  sync.sender = "someone";
  sync.origin = "else";
  meeting_->SendCommand(sync, true);
  ShowThumbViewCommand thumbs;
  thumbs.sender = "mallory";
  meeting_->SendCommand(thumbs, true);
  Drain();
  ASSERT_EQ(2u, sink_.sent.size());
  for (const auto& bytes : sink_.sent) {
    std::unique_ptr<WBCommand> read = ReadCommand(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ("ann", read->sender);
    EXPECT_EQ("ann", read->origin);
    EXPECT_EQ(0u, static_cast<uint64_t>(read->userMask));
  }
  auto read = ReadCommand(sink_.sent[0].data(), sink_.sent[0].size());
  EXPECT_EQ(5u, static_cast<UserSyncCommand&>(*read).meetingValue);
  EXPECT_EQ(1, static_cast<UserSyncCommand&>(*read).syncMode);
  // Each command has a sequence number of its own.
  auto second = ReadCommand(sink_.sent[1].data(), sink_.sent[1].size());
  EXPECT_EQ(read->sequence + 1, second->sequence);
}

TEST_F(WBMeetingTest, ACommandNotToBeSentIsRecordedButNeverQueued) {
  StartAndSettle();
  const NewDocCommand doc = ReceiveDoc(1, 100);
  Drain();
  meeting_->OnSendReady();
  sink_.sent.clear();
  const int32_t session = Record();
  ASSERT_GE(session, 0);
  for (const bool send : {false, true}) {
    SCOPED_TRACE(send);
    const size_t recorded = Recorded(session).size();
    SwitchPageCommand page;
    page.doc = doc.info.doc;
    page.page = doc.pages[0].page;
    meeting_->SendCommand(page, send);
    EXPECT_EQ(send ? 1u : 0u, PendingCommands());
    Drain();
    meeting_->OnSendReady();
    EXPECT_EQ(send ? 1u : 0u, CountOf(sink_.sent, kSwitchPage));
    const auto objects = Recorded(session);
    ASSERT_EQ(recorded + 1, objects.size());
    EXPECT_EQ(kSwitchPage, TypeOf(objects.back()));
    EXPECT_EQ(0u, PendingCommands());
  }
}

TEST_F(WBMeetingTest, CloseDocDropsWhatWaitsOfItsDocumentAndLeavesFirst) {
  StartAndSettle();
  const NewDocCommand first = ReceiveDoc(1, 100);
  const NewDocCommand second = ReceiveDoc(1, 200);
  Drain();
  meeting_->OnSendReady();
  sink_.sent.clear();
  sink_.refuse = true;
  auto switch_page = [](const NewDocCommand& doc) {
    SwitchPageCommand command;
    command.doc = doc.info.doc;
    command.page = doc.pages[0].page;
    return command;
  };
  meeting_->SendCommand(switch_page(first), true);
  meeting_->SendCommand(switch_page(second), true);
  ShowThumbViewCommand thumbs;
  meeting_->SendCommand(thumbs, true);
  MoveItemCommand move;
  move.doc = first.info.doc;
  move.page = first.pages[0].page;
  meeting_->SendCommand(move, true);
  SwitchDocCommand switch_doc;
  switch_doc.doc = first.info.doc;
  meeting_->SendCommand(switch_doc, true);
  Drain();
  EXPECT_EQ(5u, PendingCommands());
  CloseDocCommand close;
  close.doc = first.info.doc;
  meeting_->SendCommand(close, true);
  Drain();
  sink_.refuse = false;
  meeting_->OnSendReady();
  EXPECT_EQ((std::vector<uint16_t>{kCloseDoc, kShowThumbView, kSwitchPage}),
            TypesOf(sink_.sent));
  auto last = ReadCommand(sink_.sent[2].data(), sink_.sent[2].size());
  EXPECT_EQ(second.info.doc, static_cast<SwitchPageCommand&>(*last).doc);
  EXPECT_EQ(0u, PendingCommands());
}

TEST_F(WBMeetingTest, AReceivedDocumentsPagesAreAskedForAsItLoads) {
  StartAndSettle();
  // The engine asks for the pages while it loads the document, before the
  // meeting's hook after the handling: the request must not be lost.
  const NewDocCommand doc = ReceiveDoc(2, 300);
  Drain();
  ASSERT_EQ(1u, CountOf(sink_.sent, kGetPageData));
  for (const auto& bytes : sink_.sent) {
    if (TypeOf(bytes) != kGetPageData)
      continue;
    auto request = ReadCommand(bytes.data(), bytes.size());
    const auto& get = static_cast<const GetPageDataCommand&>(*request);
    EXPECT_EQ(doc.info.doc, get.doc);
    EXPECT_EQ((std::vector<WBID>{doc.pages[0].page, doc.pages[1].page}),
              get.pages);
  }
  EXPECT_EQ(0u, PendingCommands());
}

TEST_F(WBMeetingTest, OwnPageDataIsRecordedAtItsLocalDispatchWhichLetsTheNext) {
  StartAndSettle();
  ASSERT_NO_FATAL_FAILURE(ConnectWithAuthority());
  const int32_t session = Record();
  ASSERT_GE(session, 0);
  WBID id;
  ASSERT_EQ(0, meeting_->client_engine()->NewDocument("board", "board", 800,
                                                      600, 3, &id));
  // The blank document is made on the analyser's thread.
  RunUntilSent(kNewDoc);
  ASSERT_EQ(1u, CountOf(sink_.sent, kNewDoc));
  ASSERT_NO_FATAL_FAILURE(EchoSentNewDoc());
  RunUntilSent(kPostPageData);
  for (size_t chunks = 1; chunks <= 3; ++chunks) {
    SCOPED_TRACE(chunks);
    Drain();
    EXPECT_EQ(chunks, CountOf(sink_.sent, kPostPageData));
    // Recorded once each, when dispatched after the sink took it; the
    // next chunk waits for the next ready signal, unrecorded.
    EXPECT_EQ(chunks, CountOf(Recorded(session), kPostPageData));
    EXPECT_EQ(chunks < 3 ? 1u : 0u, PendingCommands());
    EXPECT_FALSE(meeting_->ready());
    meeting_->OnSendReady();
  }
  Drain();
  EXPECT_EQ(3u, CountOf(sink_.sent, kPostPageData));
  WBClientDoc* doc = meeting_->client_engine()->FindClientDoc(id);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->IsReady());
}

// The own upload pauses while a recording's snapshot is written: the
// snapshot holds the pages uploaded before it, the chunks after it follow
// it in the record, and every page's data is recorded exactly once.
TEST_F(WBMeetingTest, OwnUploadWaitsForASnapshotAndEachPageIsRecordedOnce) {
  StartAndSettle();
  ASSERT_NO_FATAL_FAILURE(ConnectWithAuthority());
  WBID id;
  ASSERT_EQ(0, meeting_->client_engine()->NewDocument("board", "board", 800,
                                                      600, 3, &id));
  RunUntilSent(kNewDoc);
  ASSERT_NO_FATAL_FAILURE(EchoSentNewDoc());
  RunUntilSent(kPostPageData);
  Drain();
  ASSERT_EQ(1u, CountOf(sink_.sent, kPostPageData));

  ASSERT_EQ(0, meeting_->StartRecord(recorder_));
  ASSERT_TRUE(meeting_->snapshot_running());
  const int32_t session = recorder_->SessionOf("ann");
  ASSERT_GE(session, 0);
  // The snapshot's reply needs this thread's loop: it is still running.
  meeting_->OnSendReady();
  EXPECT_TRUE(meeting_->snapshot_running());
  EXPECT_EQ(1u, CountOf(sink_.sent, kPostPageData));
  WaitForSnapshot();
  Drain();
  // The snapshot's end sent the chunk that waited; the next ready signal
  // the last one.
  EXPECT_EQ(2u, CountOf(sink_.sent, kPostPageData));
  meeting_->OnSendReady();
  Drain();
  ASSERT_EQ(3u, CountOf(sink_.sent, kPostPageData));
  ASSERT_TRUE(meeting_->client_engine()->FindClientDoc(id)->IsReady());

  size_t page_chunks = 0;
  for (const auto& doc : meeting_->CaptureSceneSnapshot().docs) {
    for (const auto& page : doc.pageData)
      page_chunks += page.size();
  }
  ASSERT_EQ(3u, page_chunks);
  const auto objects = Recorded(session);
  EXPECT_EQ(page_chunks, CountOf(objects, kPostPageData));
  // The snapshot first and whole (it ends with the board's scene), the
  // live chunks after it.
  const std::vector<uint16_t> types = TypesOf(objects);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(kNewDoc, types.front());
  const auto scene = std::find(types.begin(), types.end(), kSyncWBScene);
  ASSERT_NE(types.end(), scene);
  EXPECT_EQ(2, std::count(scene, types.end(), kPostPageData));
}

// A played block changes the board: it waits while a recording's snapshot
// is written, and is played and recorded after it.
TEST_F(WBMeetingTest, PlaybackWaitsForARunningSnapshotAndIsRecordedAfterIt) {
  StartAndSettle();
  const NewDocCommand doc = ReceiveDoc(1, 100);
  Drain();
  Listener listener;
  meeting_->SetPlaybackListener(&listener);
  ASSERT_EQ(0, meeting_->StartRecord(recorder_));
  ASSERT_TRUE(meeting_->snapshot_running());
  const std::vector<uint8_t> played =
      test::StampedBytes(test::ClientContext::MakeNewDoc(1, 400), "carl");
  ASSERT_EQ(0, meeting_->PushPlaybackData(played.data(), played.size()));
  meeting_->OnSendReady();
  EXPECT_EQ(1u, meeting_->waiting_playback());
  EXPECT_EQ(0u, CountOf(sink_.sent, kNewDoc));
  EXPECT_FALSE(meeting_->client_engine()->HasDocument(WBID(400, "bob")));
  WaitForSnapshot();
  EXPECT_EQ(0u, meeting_->waiting_playback());
  EXPECT_EQ(1u, CountOf(sink_.sent, kNewDoc));
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(WBID(400, "bob")));
  EXPECT_GE(listener.consumed, 1);
  // The record: the snapshot of the first document, then the played one.
  const auto objects = Recorded(recorder_->SessionOf("ann"));
  ASSERT_GE(objects.size(), 2u);
  EXPECT_EQ(kNewDoc, TypeOf(objects.front()));
  auto last = ReadCommand(objects.back().data(), objects.back().size());
  ASSERT_TRUE(last);
  ASSERT_EQ(kNewDoc, last->type);
  EXPECT_EQ(WBID(400, "bob"),
            static_cast<const NewDocCommand&>(*last).info.doc);
  EXPECT_EQ(2u, CountOf(objects, kNewDoc));
  meeting_->SetPlaybackListener(nullptr);
}

TEST_F(WBMeetingTest, DataReceivedDuringASnapshotIsAppliedAfterItInOrder) {
  StartAndSettle();
  const NewDocCommand doc = ReceiveDoc(1, 100);
  Drain();
  ASSERT_EQ(0, meeting_->StartRecord(recorder_));
  ASSERT_TRUE(meeting_->snapshot_running());
  EXPECT_TRUE(meeting_->client_engine()->IsLocked());
  EXPECT_EQ(-1, meeting_->StartRecord(recorder_));
  // Held back: a second document, then a rename of the first and of the
  // second, which only works after the second one's NewDoc.
  const NewDocCommand later = test::ClientContext::MakeNewDoc(1, 300);
  Receive(later, "bob");
  for (const WBID& target : {doc.info.doc, later.info.doc}) {
    UpdateDocNameCommand rename;
    rename.doc = target;
    rename.renameFlag = true;
    rename.renamer = "bob";
    rename.renameCounter = 1;
    rename.name = "renamed";
    Receive(rename, "bob");
  }
  EXPECT_EQ(3u, meeting_->received_backlog_size());
  EXPECT_EQ(1, meeting_->client_engine()->GetDocumentCount());
  WaitForSnapshot();
  EXPECT_FALSE(meeting_->client_engine()->IsLocked());
  EXPECT_EQ(0u, meeting_->received_backlog_size());
  ASSERT_EQ(2, meeting_->client_engine()->GetDocumentCount());
  for (const WBID& id : {doc.info.doc, later.info.doc}) {
    IWBDoc* open = meeting_->client_engine()->FindDocument(id);
    ASSERT_TRUE(open);
    EXPECT_EQ("renamed", open->GetInfo().name);
  }
  // The record: the snapshot with the name as it was, then the held-back
  // commands in the order they came.
  const auto objects = Recorded(recorder_->SessionOf("ann"));
  ASSERT_GE(objects.size(), 4u);
  EXPECT_EQ(kNewDoc, TypeOf(objects[0]));
  auto snapshot_doc = ReadCommand(objects[0].data(), objects[0].size());
  EXPECT_EQ("board", static_cast<NewDocCommand&>(*snapshot_doc).info.name);
  EXPECT_EQ(0x02u, static_cast<NewDocCommand&>(*snapshot_doc).flags & 0x02u);
  const std::vector<uint16_t> types = TypesOf(objects);
  const std::vector<uint16_t> tail(types.end() - 3, types.end());
  EXPECT_EQ((std::vector<uint16_t>{kNewDoc, kUpdateDocName, kUpdateDocName}),
            tail);
}

// A document from the room asks for its missing page data while the
// engine makes it: the request leaves although the document was unknown
// to the queue when it arrived.
TEST_F(WBMeetingTest, AReceivedDocumentAsksForItsPageData) {
  StartAndSettle();
  SyncWBCommand synced;
  Receive(synced, "");
  ASSERT_TRUE(meeting_->client_engine()->IsConnected());
  Drain();
  sink_.sent.clear();
  const NewDocCommand doc = ReceiveDoc(2, 100);
  meeting_->OnSendReady();
  RunUntilSent(kGetPageData);
  ASSERT_EQ(1u, CountOf(sink_.sent, kGetPageData));
  for (const auto& bytes : sink_.sent) {
    if (TypeOf(bytes) != kGetPageData)
      continue;
    auto request = ReadCommand(bytes.data(), bytes.size());
    const auto& asked = static_cast<GetPageDataCommand&>(*request);
    EXPECT_EQ(doc.info.doc, asked.doc);
    EXPECT_EQ(2u, asked.pages.size());
  }
}

// What one peer sends in its session: adds whose command names one id and
// whose record names another, for a page whose data comes after them. The
// page ends with one item of that id, and the others are counted dropped.
TEST_F(WBMeetingTest, OnePeersAddsCannotGiveAPageTwoItemsOfOneId) {
  StartAndSettle();
  SyncWBCommand synced;
  Receive(synced, "");
  ASSERT_TRUE(meeting_->client_engine()->IsConnected());
  const NewDocCommand doc = ReceiveDoc(2, 100);
  const WBID page_id = doc.pages[1].page;

  test::ClientContext other("bob");
  auto line = other.context.item_factory().Create(kItemLine);
  WBItemKey record_key;
  record_key.id = WBID(7, "bob");
  record_key.modifier = "bob";
  record_key.version = 1;
  line->SetKey(record_key);
  const std::vector<uint8_t> record = test::RecordOf(*line);
  AddItemCommand add;
  add.item.item = record_key;
  add.item.item.id = WBID(6, "bob");
  add.item.doc = doc.info.doc;
  add.item.page = page_id;
  add.data = MakeBlock(record);
  add.total = add.endOffset = static_cast<int32_t>(record.size());
  for (int n = 0; n < 3; ++n)
    Receive(add, "bob");

  auto scratch = other.LoadDoc(test::ClientContext::MakeNewDoc(1, 900));
  for (const PostPageDataCommand& data :
       test::PageDataCommands(*static_cast<WBClientPage*>(scratch->GetPage(0)),
                              doc.info.doc, page_id, "bob")) {
    Receive(data, "bob");
  }
  Drain();

  WBClientDoc* received =
      meeting_->client_engine()->FindClientDoc(doc.info.doc);
  ASSERT_NE(nullptr, received);
  IWBPage* page = received->GetPage(1);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(page->IsLoaded());
  std::vector<std::pair<int32_t, std::string>> ids;
  for (IWBItem* item : page->GetItems())
    ids.push_back({item->GetKey().id.number, item->GetKey().id.owner});
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{7, "bob"}}), ids);
  EXPECT_EQ(
      2,
      meeting_->client_engine()->context().statistics().duplicateItemsDropped);
}

TEST_F(WBMeetingTest, ARefusedSessionLeavesTheMeetingWithoutRecorder) {
  recorder_->set_refuse(true);
  EXPECT_EQ(-1, meeting_->StartRecord(recorder_));
  EXPECT_FALSE(meeting_->snapshot_running());
  EXPECT_FALSE(meeting_->client_engine()->IsLocked());
  EXPECT_EQ(-1, meeting_->record_session());
}

TEST_F(WBMeetingTest, StopRecordEndsARunningSnapshotAndAppliesWhatWasHeld) {
  StartAndSettle();
  ASSERT_EQ(0, meeting_->StartRecord(recorder_));
  ReceiveDoc(1, 100);
  EXPECT_EQ(1u, meeting_->received_backlog_size());
  EXPECT_EQ(0, meeting_->StopRecord());
  EXPECT_FALSE(meeting_->snapshot_running());
  EXPECT_FALSE(meeting_->client_engine()->IsLocked());
  EXPECT_EQ(-1, meeting_->record_session());
  EXPECT_EQ(1, meeting_->client_engine()->GetDocumentCount());
  // The stopped snapshot's reply changes nothing.
  Drain();
  EXPECT_EQ(0, meeting_->StartRecord(recorder_));
  WaitForSnapshot();
}

TEST_F(WBMeetingTest, TheTimerRetriesOnEveryThirdTick) {
  StartAndSettle();
  const NewDocCommand doc = ReceiveDoc(1, 100);
  Drain();
  meeting_->OnSendReady();
  sink_.sent.clear();
  std::vector<size_t> sent_after;
  for (int tick = 1; tick <= 9; ++tick) {
    SwitchPageCommand page;
    page.doc = doc.info.doc;
    page.page = doc.pages[0].page;
    // Its send task is not run: only the timer sends it.
    meeting_->SendCommand(page, true);
    meeting_->OnTimer();
    sent_after.push_back(sink_.sent.size());
  }
  EXPECT_EQ((std::vector<size_t>{0, 0, 3, 3, 3, 6, 6, 6, 9}), sent_after);
  EXPECT_EQ(9u, meeting_->tick_count());
}

TEST_F(WBMeetingTest, PageLevelCommandsLeaveOnePerReadySignal) {
  StartAndSettle();
  const NewDocCommand doc = ReceiveDoc(1, 100);
  Drain();
  meeting_->OnSendReady();
  sink_.sent.clear();
  for (int i = 0; i < 3; ++i) {
    MoveItemCommand move;
    move.doc = doc.info.doc;
    move.page = doc.pages[0].page;
    meeting_->SendCommand(move, true);
  }
  ShowThumbViewCommand thumbs;
  meeting_->SendCommand(thumbs, true);
  Drain();
  // The whiteboard-level command and one page-level command.
  EXPECT_EQ((std::vector<uint16_t>{kShowThumbView, kMoveItem}),
            TypesOf(sink_.sent));
  EXPECT_FALSE(meeting_->ready());
  meeting_->OnSendReady();
  EXPECT_EQ(3u, sink_.sent.size());
  // A refused one stays in front and goes with the next ready signal.
  sink_.refuse = true;
  meeting_->OnSendReady();
  sink_.refuse = false;
  EXPECT_EQ(3u, sink_.sent.size());
  EXPECT_EQ(1u, PendingCommands());
  meeting_->OnSendReady();
  EXPECT_EQ(4u, sink_.sent.size());
  EXPECT_EQ(0u, PendingCommands());
}

TEST_F(WBMeetingTest, PlaybackDataWaitsUpToTenBlocksAndLeavesAsThisUsers) {
  EXPECT_EQ(-1, meeting_->PushPlaybackData(nullptr, 4));
  const std::vector<uint8_t> bytes =
      test::StampedBytes(test::ClientContext::MakeNewDoc(1, 400), "carl");
  EXPECT_EQ(-1, meeting_->PushPlaybackData(bytes.data(), 0));
  const uint8_t junk[] = {0x01, 0x1C, 0xFF};
  EXPECT_EQ(-1, meeting_->PushPlaybackData(junk, sizeof(junk)));
  Listener listener;
  meeting_->SetPlaybackListener(&listener);
  // Not started: the blocks wait.
  for (size_t i = 1; i <= 11; ++i) {
    EXPECT_EQ(0, meeting_->PushPlaybackData(bytes.data(), bytes.size()));
    EXPECT_EQ(i <= 10, meeting_->CanAcceptPlaybackData()) << i;
  }
  ASSERT_EQ(0, meeting_->Start(2));
  Drain();
  const size_t before = sink_.sent.size();
  meeting_->OnSendReady();
  const size_t after = sink_.sent.size();
  ASSERT_GT(after, before);
  EXPECT_EQ(10u, meeting_->waiting_playback());
  EXPECT_TRUE(meeting_->CanAcceptPlaybackData());
  std::unique_ptr<WBCommand> played = nullptr;
  for (const auto& sent : sink_.sent) {
    if (TypeOf(sent) == kNewDoc)
      played = ReadCommand(sent.data(), sent.size());
  }
  ASSERT_TRUE(played);
  EXPECT_EQ("ann", played->sender);
  EXPECT_EQ("ann", played->origin);
  // Applied here once the sink took it.
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(WBID(400, "bob")));
  EXPECT_GE(listener.consumed, 1);
  meeting_->SetPlaybackListener(nullptr);
}

TEST_F(WBMeetingTest, APlayerThatDoesNotWaitIsRefusedPastTheHeldBound) {
  const std::vector<uint8_t> bytes =
      test::StampedBytes(test::ClientContext::MakeNewDoc(1, 400), "carl");
  // Not started: nothing leaves, the blocks are held up to the bound.
  for (size_t i = 0; i < IWBMeeting::kMaxHeldPlayback; ++i)
    ASSERT_EQ(0, meeting_->PushPlaybackData(bytes.data(), bytes.size())) << i;
  EXPECT_EQ(-1, meeting_->PushPlaybackData(bytes.data(), bytes.size()));
  EXPECT_EQ(IWBMeeting::kMaxHeldPlayback, meeting_->waiting_playback());
  EXPECT_FALSE(meeting_->CanAcceptPlaybackData());
}

}  // namespace
}  // namespace wb
