// The command handler: which hooks run for each of the 32 types, whether the
// engine sees the command and what is recorded; the guard against bytes
// that do not decode; the recorder session; and the scene snapshot.
#include "meeting/whiteboard/common/wb_handler.h"

#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "gtest/gtest.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/conference/ui/include/tests/log_capture.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_commands.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"

namespace wb {
namespace {

// An engine that writes "engine" into the shared log for every command and
// answers `result`; its snapshot reads give what the test puts in.
class FakeEngine : public IWhiteboardEngine {
 public:
  // The log is borrowed, not owned. It has to outlive the engine, and the fixture ensures that by
  // declaring log_ ahead of engine_.
  explicit FakeEngine(std::vector<std::string>* log) : log_(log) {}

  int Initialize(Observer*) override { return 0; }
  int Uninitialize() override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetDocumentCount() const override { return docCount; }
  int CloseRecordedDocuments() override { return 0; }
  int SetPlaybackAttached(bool) override { return 0; }
  int SetUserSlot(int32_t) override { return 0; }
  int SetUserId(const std::string&) override { return 0; }
  int CopyUserId(const std::string&) override { return 0; }
  int SetAuthority(bool) override { return 0; }
  int Lock() override { return 0; }
  int Unlock() override { return 0; }
  int SetSyncMode(int32_t) override { return 0; }
  std::vector<WBSnapshotDoc> GetDocumentInfos() const override { return docs; }
  // Chunks are matched by page id alone, in the order they were put in; the document is ignored
  // and the bool is left unwritten. Two documents that share a page id would therefore both get
  // the same chunks.
  std::vector<WBPageData> GetPageData(const WBID&,
                                      const WBID& page,
                                      bool*) const override {
    std::vector<WBPageData> chunks;
    for (const WBPageData& chunk : pageData) {
      if (chunk.page == page)
        chunks.push_back(chunk);
    }
    return chunks;
  }
  // Answers a scene for whatever document is asked about, never an empty optional, which is why
  // the snapshot test finds one kSyncDocScene for its document.
  std::optional<WBDocScene> GetDocScene(const WBID& doc) const override {
    WBDocScene scene;
    scene.doc = doc;
    scene.zoomScale = 1500;
    return scene;
  }
  WBScene GetScene() const override { return scene; }
  WBSyncUser GetSyncUser() const override { return {}; }
  // The log entry is made before the answer is given, so a refused command still shows "engine".
  // That lets the tests tell "the engine refused" from "the engine was never asked".
  int HandleCommand(const WBCommand& command) override {
    log_->push_back("engine");
    lastType = command.type;
    return result;
  }
  // Passes through HandleCommand, so the own entry leaves two words, "own" then "engine", while a
  // command received the ordinary way leaves "engine" alone.
  int HandleOwnCommand(const WBCommand& command) override {
    log_->push_back("own");
    return HandleCommand(command);
  }

  // 0 stands for an accepted command; the tests use -1 for a refused one.
  int result = 0;
  // Starts at 1 so that recording is not held back for want of a document. Tests set it to 0 to
  // reach the rules for an empty whiteboard.
  int docCount = 1;
  uint16_t lastType = 0;
  std::vector<WBSnapshotDoc> docs;
  std::vector<WBPageData> pageData;
  WBScene scene;

 private:
  // The same vector that HookHandler writes to. Sharing it is what makes the order between hooks
  // and engine visible; two separate logs would lose it.
  std::vector<std::string>* log_;
};

// A handler whose hooks write their names into the shared log.
class HookHandler : public WBHandler {
 public:
  explicit HookHandler(std::vector<std::string>* log) : log_(log) {}

  bool stopAfter = false;
  // Mutable because IsSnapshotStopped() is const yet has to count. It is not reset between
  // snapshots, so a second counted write in one test would go on from the old number.
  mutable int stopQuestions = 0;
  // Number of questions answered "go on" before the answer turns to "stop"; a negative value
  // switches stopping off.
  int stopAtQuestion = -1;

 protected:
  void OnNewDoc(const NewDocCommand&) override { Add("NewDoc"); }
  void OnCloseDoc(const CloseDocCommand&) override { Add("CloseDoc"); }
  void OnInsertPage(const InsertPageCommand&) override { Add("InsertPage"); }
  void OnDeletePage(const DeletePageCommand&) override { Add("DeletePage"); }
  void OnDeleteItem(const DeleteItemCommand&) override { Add("DeleteItem"); }
  void OnNewDocHandled(const NewDocCommand&) override { Add("NewDocHandled"); }
  void OnGetPageData(const GetPageDataCommand&) override { Add("GetPageData"); }
  void OnStopDownload(const StopDownloadCommand&) override {
    Add("StopDownload");
  }
  void OnRejectUserSync(const RejectUserSyncCommand&) override {
    Add("RejectUserSync");
  }
  void OnUserSync(const UserSyncCommand&) override { Add("UserSync"); }
  void OnSyncWB(const SyncWBCommand&) override { Add("SyncWB"); }
  void OnDocReady(const DocReadyCommand&) override { Add("DocReady"); }
  // Takes the base command, so a single hook serves all types. In the table below it comes last
  // and appears only where the engine accepted.
  void OnCommandHandled(const WBCommand&) override { Add("Handled"); }
  // The count is compared before it is raised: with stopAtQuestion 2 the questions see 0, 1 and 2
  // and answer false, false, true. While stopAtQuestion is negative the && ends early and nothing
  // is counted.
  bool IsSnapshotStopped() const override {
    return stopAtQuestion >= 0 && stopQuestions++ >= stopAtQuestion;
  }

 private:
  void Add(const char* name) { log_->push_back(name); }
  std::vector<std::string>* log_;
};

class HandlerTest : public ::testing::Test {
 protected:
  // User id and engine are set here, but no recorder is attached. A test that looks at recordings
  // has to call SetRecorder() first, and the tests that don't call it run without a session.
  HandlerTest() : engine_(&log_), handler_(&log_) {
    handler_.set_user_id("alice");
    handler_.set_engine(&engine_);
    recorder_ = base::MakeRefCounted<conf::TestRecorder>();
  }

  int Receive(const std::vector<uint8_t>& bytes) {
    return handler_.OnReceiveData(bytes.data(), bytes.size());
  }
  // Looks objects up under the handler's current session. That id becomes -1 after
  // ClearRecorder(), so recordings have to be read before the recorder is cleared.
  std::vector<std::vector<uint8_t>> Recorded() {
    return recorder_->ObjectsOf(handler_.record_session());
  }

  // Must stay the first member: the engine and the handler keep pointers to it, and members are
  // destroyed in reverse order of declaration.
  std::vector<std::string> log_;
  FakeEngine engine_;
  HookHandler handler_;
  scoped_refptr<conf::TestRecorder> recorder_;
};

// One row per command type. The lists hold the whole log in order, so an extra hook, a missing one
// or a swapped pair fails the comparison.
struct TypeCase {
  uint16_t type;
  // What runs when the engine accepts, and when it refuses.
  std::vector<std::string> accepted;
  // A hook that runs before the engine shows up here too, as with NewDoc and DeleteItem.
  // CloseDoc's hook runs after the engine and is skipped on refusal, whereas UserSync's runs after
  // it in both cases.
  std::vector<std::string> refused;
  // Speaks of the accepted pass; a refused command is expected to leave no recording whatever this
  // says.
  bool recorded;
};

TEST_F(HandlerTest, EachTypeRunsItsHooksTheEngineAndTheRecording) {
  const std::vector<std::string> plain = {"engine", "Handled"};
  const std::vector<std::string> engine_only = {"engine"};
  const std::vector<TypeCase> cases = {
      {kNewDoc,
       {"NewDoc", "engine", "NewDocHandled", "Handled"},
       {"NewDoc", "engine"},
       true},
      {kCloseDoc, {"engine", "CloseDoc", "Handled"}, engine_only, true},
      {kSwitchDoc, plain, engine_only, true},
      {kInsertPage, {"engine", "InsertPage", "Handled"}, engine_only, true},
      {kDeletePage, {"engine", "DeletePage", "Handled"}, engine_only, true},
      {kSwitchPage, plain, engine_only, true},
      {kSwitchSlide, plain, engine_only, true},
      {kPlaySlide, plain, engine_only, true},
      {kAddItem, plain, engine_only, true},
      {kMoveItem, plain, engine_only, true},
      {kDeleteItem,
       {"DeleteItem", "engine", "Handled"},
       {"DeleteItem", "engine"},
       true},
      {kUpdateItem, plain, engine_only, true},
      {kEditText, plain, engine_only, true},
      {kShowThumbView, plain, engine_only, true},
      {kUpdateDocName, plain, engine_only, true},
      {kZoomDocView, plain, engine_only, true},
      {kOrderItem, plain, engine_only, true},
      {kSyncWB, {"SyncWB", "engine"}, {"SyncWB", "engine"}, false},
      {kSyncWBScene, plain, engine_only, true},
      {kSyncDocScene, plain, engine_only, true},
      {kGetPageData, {"GetPageData"}, {"GetPageData"}, false},
      {kPostPageData, plain, engine_only, true},
      {kUserSync,
       {"engine", "UserSync", "Handled"},
       {"engine", "UserSync"},
       true},
      {kRejectUserSync, {"RejectUserSync"}, {"RejectUserSync"}, false},
      {kSyncDocView, plain, engine_only, true},
      {kStopDownload, {"StopDownload"}, {"StopDownload"}, false},
      {kDocReady, {"DocReady"}, {"DocReady"}, false},
      {kCommitDocPage, engine_only, engine_only, false},
      {kDicomSyncStatus, plain, engine_only, true},
      {kCustomDoc, plain, engine_only, true},
      {kCustomWB, plain, engine_only, true},
      {kRotationDocView, plain, engine_only, true},
  };
  // Fails when a row is dropped or added, so that the table keeps covering the full set of types.
  ASSERT_EQ(32u, cases.size());
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(GetCommandTypeName(c.type));
    std::unique_ptr<WBCommand> command = test::MakeSampleCommand(c.type);
    ASSERT_TRUE(command);
    const std::vector<uint8_t> bytes = test::BytesOfCommand(*command);
    // Each command is received twice from the same bytes, first with an engine that accepts and
    // then with one that refuses.
    for (const int result : {0, -1}) {
      log_.clear();
      engine_.result = result;
      // The session keeps growing over the whole loop, so a pass is judged by the difference in
      // size and not by the total.
      const size_t before = Recorded().size();
      // A lone entry other than "engine" marks the types that never reach the engine: GetPageData,
      // RejectUserSync, StopDownload and DocReady. Receive() answers 0 for them even in the pass
      // where the engine is set to -1. CommitDocPage also has one entry, but it is "engine", so
      // the engine's answer comes through.
      const bool hook_only =
          c.accepted.size() == 1 && c.accepted[0] != "engine";
      EXPECT_EQ(hook_only ? 0 : result, Receive(bytes));
      EXPECT_EQ(result == 0 ? c.accepted : c.refused, log_);
      const size_t recorded = Recorded().size() - before;
      // && binds tighter than ?:, so this reads as (accepted and recorded) ? 1 : 0.
      EXPECT_EQ(result == 0 && c.recorded ? 1u : 0u, recorded);
      // The other types are recorded byte for byte as received. NewDoc is written out anew, which
      // has its own test below.
      if (recorded == 1 && c.type != kNewDoc) {
        EXPECT_EQ(bytes, Recorded().back());
      }
    }
  }
}

TEST_F(HandlerTest, TypesOutsideTheRangeAreRefusedWithoutAnything) {
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  std::vector<uint8_t> bytes =
      test::BytesOfCommand(*test::MakeSampleCommand(kSwitchDoc));
  // 255 and 288 sit directly on either side of the 32 values 256 to 287, so an off-by-one at
  // either end of the check would show. 0 and 0xFFFF are the extremes of the 16-bit field.
  for (const uint16_t type : {0, 255, 288, 0xFFFF}) {
    // The type is the first two bytes, high byte first: 288 is 0x0120 and becomes 0x01, 0x20. The
    // rest stays a valid SwitchDoc body, so the type alone can cause the refusal.
    bytes[0] = static_cast<uint8_t>(type >> 8);
    bytes[1] = static_cast<uint8_t>(type);
    log_.clear();
    // An unknown type answers -1, unlike bytes that fail to decode, which are dropped with 0.
    EXPECT_EQ(-1, Receive(bytes)) << type;
    EXPECT_TRUE(log_.empty());
  }
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(HandlerTest, AReceivedNewDocIsRecordedInItsReserialisedForm) {
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  std::unique_ptr<WBCommand> command = test::MakeSampleCommand(kNewDoc);
  std::vector<uint8_t> bytes = test::BytesOfCommand(*command);
  const std::vector<uint8_t> canonical = bytes;
  // Bytes after the last field are read past; the recording holds none.
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  ASSERT_EQ(0, Receive(bytes));
  ASSERT_EQ(1u, Recorded().size());
  EXPECT_EQ(canonical, Recorded()[0]);
  // Without a document the engine holds, a NewDoc is not recorded.
  engine_.docCount = 0;
  // The engine still accepts, so the answer is 0 and only the recording is left out. NewDoc is
  // stricter here than SwitchPage, which the next test finds recorded with no documents while the
  // flag has its default.
  ASSERT_EQ(0, Receive(bytes));
  EXPECT_EQ(1u, Recorded().size());
}

// The flag starts out true: SwitchPage is recorded with no documents until
// set_record_always(false). The count then stays at 1 although the command itself is still handled
// with 0.
TEST_F(HandlerTest, RecordingWithoutDocumentsFollowsTheForceFlag) {
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  engine_.docCount = 0;
  const std::vector<uint8_t> bytes =
      test::BytesOfCommand(*test::MakeSampleCommand(kSwitchPage));
  ASSERT_EQ(0, Receive(bytes));
  EXPECT_EQ(1u, Recorded().size());
  handler_.set_record_always(false);
  ASSERT_EQ(0, Receive(bytes));
  EXPECT_EQ(1u, Recorded().size());
  // CloseDoc is recorded whatever the flag says.
  ASSERT_EQ(0,
            Receive(test::BytesOfCommand(*test::MakeSampleCommand(kCloseDoc))));
  EXPECT_EQ(2u, Recorded().size());
  // Leaving a command out for want of documents is not a failure, so the answer is 0 and the
  // unchanged count is the sole sign. With true as the second argument the same block goes in,
  // although the handler's own flag is still false.
  EXPECT_EQ(0, handler_.RecordCommand(MakeBlock({1, 2}), false));
  EXPECT_EQ(2u, Recorded().size());
  EXPECT_EQ(0, handler_.RecordCommand(MakeBlock({1, 2}), true));
  ASSERT_EQ(3u, Recorded().size());
  EXPECT_EQ((std::vector<uint8_t>{1, 2}), Recorded().back());
}

TEST_F(HandlerTest, RecorderSessions) {
  // Has neither user id nor engine, and is refused a session even though the recorder itself is
  // willing. Without a session the force argument does not help either.
  HookHandler lone(&log_);
  EXPECT_EQ(-1, lone.SetRecorder(recorder_));
  EXPECT_EQ(-1, lone.RecordCommand(MakeBlock({1}), true));
  EXPECT_EQ(-1, handler_.RecordReceivedData("x", 1, true));
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  const auto sessions = recorder_->sessions();
  ASSERT_EQ(1u, sessions.size());
  const auto& session = sessions.begin()->second;
  // Sessions are keyed by their id, and the handler must hold the same id the recorder gave out,
  // since objects are later looked up by it.
  EXPECT_EQ(handler_.record_session(), sessions.begin()->first);
  EXPECT_EQ(3, session.kind);
  EXPECT_EQ(-1, session.sub_kind);
  // The one user id fills both names of the session.
  EXPECT_EQ("alice", session.first_name);
  EXPECT_EQ("alice", session.second_name);
  EXPECT_EQ(0, handler_.ClearRecorder());
  EXPECT_EQ(-1, handler_.record_session());
  EXPECT_EQ(-1, handler_.RecordReceivedData("x", 1, true));
  // When the recorder refuses, the handler must report -1 and keep no session id; otherwise it
  // would go on recording into a session that was never opened.
  recorder_->set_refuse(true);
  EXPECT_EQ(-1, handler_.SetRecorder(recorder_));
  EXPECT_EQ(-1, handler_.record_session());
}

TEST_F(HandlerTest, BytesThatDoNotDecodeAreLoggedAndDropped) {
  conf::LogCapture lines;
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  const uint8_t one = 0x01;
  std::string underrun;
  try {
    // Provokes the same failure directly, two bytes wanted and one present, to learn the exact
    // text that the handler should log, so the test does not repeat the stream's wording.
    base::ByteStream stream(&one, 1);
    stream.ReadUInt16();
  } catch (base::ByteStream::Exception* e) {
    underrun = e->ToString();
    // The stream throws a pointer to a heap object, so whoever catches it has to delete it.
    delete e;
  }
  ASSERT_FALSE(underrun.empty());
  // Undecodable input answers 0: it is logged and dropped, not reported to the caller as an error.
  // One byte is too short even for the type, hence "Unknown" in the line.
  EXPECT_EQ(0, handler_.OnReceiveData(&one, 1));
  ASSERT_EQ(1u, lines.lines().size());
  EXPECT_EQ("Command=Unknown Info:" + underrun + "\n", lines.lines()[0]);

  // A truncated command: its type is named, no hook or engine runs.
  std::vector<uint8_t> bytes =
      test::BytesOfCommand(*test::MakeSampleCommand(kDeleteItem));
  // Cuts into the end of the body and leaves the type readable, so the log line can carry the
  // number 266.
  bytes.resize(bytes.size() - 3);
  lines.Clear();
  EXPECT_EQ(0, Receive(bytes));
  ASSERT_EQ(1u, lines.lines().size());
  // rfind with position 0 can match only at the start, so the result 0 means "begins with". The
  // text after the prefix is left open.
  EXPECT_EQ(0u, lines.lines()[0].rfind("Command=266 Info:", 0));
  // For a whole DeleteItem the hook runs even before the engine. An empty log thus shows that
  // decoding has to finish before any hook is called.
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(Recorded().empty());
  // The handler stays usable.
  EXPECT_EQ(
      0, Receive(test::BytesOfCommand(*test::MakeSampleCommand(kSwitchDoc))));
}

TEST_F(HandlerTest, OwnDispatchReachesTheEnginesOwnEntry) {
  const std::vector<uint8_t> bytes =
      test::BytesOfCommand(*test::MakeSampleCommand(kPostPageData));
  EXPECT_EQ(0, handler_.OnReceiveOwnData(bytes.data(), bytes.size()));
  // Own data differs only in the engine entry it arrives at; the closing hook runs as it does for
  // a received PostPageData.
  EXPECT_EQ((std::vector<std::string>{"own", "engine", "Handled"}), log_);
}

TEST_F(HandlerTest, TheSnapshotWritesEveryDocumentThenTheScene) {
  ASSERT_EQ(0, handler_.SetRecorder(recorder_));
  WBSnapshotDoc doc;
  doc.info.doc = WBID(7, "bob");
  // The NewDoc written below is expected to carry 3, so the value 2 is added to this 1 on the way.
  doc.flags = 1;
  doc.pages.push_back({WBID(1, "bob"), 1, 0, 800, 600});
  doc.pages.push_back({WBID(2, "bob"), 3, -1, 640, 480});
  engine_.docs = {doc};
  // Two chunks for page 1 and one for page 2, which gives the three kPostPageData in the expected
  // list. Each chunk is complete in itself, with 4 bytes out of a total of 4.
  for (int32_t page : {1, 1, 2}) {
    WBPageData chunk;
    chunk.doc = doc.info.doc;
    chunk.page = WBID(page, "bob");
    chunk.total = 4;
    chunk.endOffset = 4;
    chunk.data = MakeBlock({0, 0, 0, 0});
    engine_.pageData.push_back(chunk);
  }
  engine_.scene.activeDoc = doc.info.doc;
  engine_.scene.thumbViewShown = true;
  const WBSceneSnapshot snapshot = handler_.CaptureSceneSnapshot();
  ASSERT_EQ(0, handler_.WriteSceneSnapshot(snapshot));
  std::vector<uint16_t> types;
  // Recorded objects are whole serialised commands, so the test reads them back with the ordinary
  // decoder and compares types instead of raw bytes.
  for (const auto& object : Recorded()) {
    std::unique_ptr<WBCommand> command =
        ReadCommand(object.data(), object.size());
    ASSERT_TRUE(command);
    // The snapshot is written in the name of the handler's own user, set by the fixture.
    EXPECT_EQ("alice", command->sender);
    types.push_back(command->type);
    if (command->type == kNewDoc) {
      const auto& new_doc = static_cast<const NewDocCommand&>(*command);
      EXPECT_EQ(3u, new_doc.flags);
      ASSERT_EQ(2u, new_doc.pages.size());
      EXPECT_EQ(doc.pages[1], new_doc.pages[1]);
    }
    if (command->type == kSyncWBScene) {
      const auto& scene = static_cast<const SyncWBSceneCommand&>(*command);
      EXPECT_EQ(doc.info.doc, scene.activeDoc);
      EXPECT_TRUE(scene.thumbViewShown);
    }
  }
  EXPECT_EQ((std::vector<uint16_t>{kNewDoc, kSyncDocScene, kPostPageData,
                                   kPostPageData, kPostPageData, kSyncWBScene}),
            types);

  // Stopped before the second page: nothing after the first page's data.
  const size_t before = Recorded().size();
  // Two questions pass and the third stops the write. The counter is still 0 here, because the
  // first snapshot was written with stopping switched off.
  handler_.stopAtQuestion = 2;
  EXPECT_EQ(-1, handler_.WriteSceneSnapshot(snapshot));
  // The four objects are NewDoc, SyncDocScene and the two chunks of page 1. A stopped snapshot
  // answers -1, but what it has already written stays in the recording.
  EXPECT_EQ(before + 4, Recorded().size());
  // Without documents nothing is written, not even the scene.
  handler_.stopAtQuestion = -1;
  EXPECT_EQ(0, handler_.WriteSceneSnapshot(WBSceneSnapshot()));
  EXPECT_EQ(before + 4, Recorded().size());
  // Without a recorder the snapshot refuses.
  handler_.ClearRecorder();
  EXPECT_EQ(-1, handler_.WriteSceneSnapshot(snapshot));
}

}  // namespace
}  // namespace wb
