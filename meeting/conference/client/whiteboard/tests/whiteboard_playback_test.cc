// The whiteboard track over a meeting (without module): when it asks the
// player for more, what a session's start closes, and what a reset of the
// player stops.
#include "meeting/conference/client/whiteboard/whiteboard_playback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/conference/client/common/tests/support/test_play_controller.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/meeting/wb_meeting_impl.h"

namespace conf {
namespace {

class TakingSink : public wb::IWBMeeting::Observer {
 public:
  int SendWBData(const scoped_refptr<base::WrappedMemory>&) override {
    ++taken;
    return 0;
  }
  int taken = 0;
};

class WhiteboardPlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    meeting_ = std::make_unique<wb::WBMeetingImpl>(0);
    meeting_->Initialize(&sink_);
    meeting_->SetUserId("ann");
    track_ = std::make_unique<WhiteboardPlayback>(meeting_.get());
  }
  void TearDown() override {
    track_.reset();
    meeting_->Shutdown();
    meeting_.reset();
  }

  // A recorded command: a document of `owner` as a record's snapshot
  // writes it (bit 1 of its flags set when `recorded`).
  static std::vector<uint8_t> RecordedDoc(int32_t number, bool recorded) {
    wb::NewDocCommand doc = wb::test::ClientContext::MakeNewDoc(1, number);
    if (recorded)
      doc.flags |= 0x02;
    return wb::test::StampedBytes(doc, "bob");
  }
  void Play(const std::vector<uint8_t>& bytes) {
    track_->OnSessionData(static_cast<uint32_t>(7), 0, 0, bytes.data(),
                          static_cast<uint32_t>(bytes.size()), 1);
  }

  base::MessageLoop loop_;
  TakingSink sink_;
  TestPlayController controller_;
  std::unique_ptr<wb::WBMeetingImpl> meeting_;
  std::unique_ptr<WhiteboardPlayback> track_;
};

TEST_F(WhiteboardPlaybackTest, RequestsStopAtElevenWaitingAndResumeAtTen) {
  EXPECT_TRUE(track_->SetPlayController(&controller_));
  EXPECT_EQ(0, track_->OnSessionBegin(7, 3, -1, "ann", "ann"));
  ASSERT_EQ(1u, controller_.requests.size());
  EXPECT_EQ((std::pair<int32_t, int32_t>{7, 3}), controller_.requests[0]);
  // The meeting is not started: what is played waits in it.
  const std::vector<uint8_t> doc = RecordedDoc(100, true);
  for (int i = 0; i < 11; ++i)
    Play(doc);
  EXPECT_EQ(11u, meeting_->waiting_playback());
  track_->OnDataConsumed();
  EXPECT_EQ(1u, controller_.requests.size());
  // Started: the meeting's offers of its own commands consume nothing of
  // the eleven, the played block that leaves leaves ten, which asks.
  meeting_->Start(0);
  meeting_->OnSendReady();
  EXPECT_EQ(10u, meeting_->waiting_playback());
  ASSERT_EQ(2u, controller_.requests.size());
  EXPECT_EQ((std::pair<int32_t, int32_t>{7, play::kKindWhiteboard}),
            controller_.requests[1]);
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(wb::WBID(100, "bob")));
}

TEST_F(WhiteboardPlaybackTest, ASessionWithoutControllerClosesRecordedDocs) {
  track_->SetPlayController(&controller_);
  track_->ResetPlayController();
  // One document of an earlier played record, one of the live room.
  for (const auto& bytes : {RecordedDoc(100, true), RecordedDoc(200, false)})
    meeting_->OnReceiveWBData(bytes.data(), bytes.size());
  ASSERT_EQ(2, meeting_->client_engine()->GetDocumentCount());
  EXPECT_EQ(0, track_->OnSessionBegin(9, 3, -1, "ann", "ann"));
  EXPECT_EQ(9, track_->session_id());
  EXPECT_TRUE(controller_.requests.empty());
  EXPECT_FALSE(meeting_->client_engine()->HasDocument(wb::WBID(100, "bob")));
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(wb::WBID(200, "bob")));
  track_->OnDataConsumed();
  EXPECT_TRUE(controller_.requests.empty());
}

// A seek resets the session before it replays the commands: the played
// record's documents go, the room's stay, and the session goes on.
TEST_F(WhiteboardPlaybackTest, AResetClosesTheRecordedDocuments) {
  track_->SetPlayController(&controller_);
  EXPECT_EQ(0, track_->OnSessionBegin(9, 3, -1, "ann", "ann"));
  for (const auto& bytes : {RecordedDoc(100, true), RecordedDoc(200, false)})
    meeting_->OnReceiveWBData(bytes.data(), bytes.size());
  ASSERT_EQ(2, meeting_->client_engine()->GetDocumentCount());
  track_->ResetSession(9);
  EXPECT_FALSE(meeting_->client_engine()->HasDocument(wb::WBID(100, "bob")));
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(wb::WBID(200, "bob")));
  EXPECT_EQ(9, track_->session_id());
}

TEST_F(WhiteboardPlaybackTest, AfterTheSessionEndsConsumptionAsksNothing) {
  track_->SetPlayController(&controller_);
  track_->OnSessionBegin(4, 3, -1, "ann", "ann");
  track_->OnSessionEnd(4, 3, -1);
  EXPECT_EQ(-1, track_->session_id());
  track_->OnDataConsumed();
  EXPECT_EQ(1u, controller_.requests.size());
}

TEST_F(WhiteboardPlaybackTest, ResettingThePlayerStopsARunningRecording) {
  auto recorder = base::MakeRefCounted<TestRecorder>();
  track_->SetPlayController(&controller_);
  track_->OnSessionBegin(4, 3, -1, "ann", "ann");
  ASSERT_EQ(0, meeting_->StartRecord(recorder));
  ASSERT_TRUE(meeting_->snapshot_running());
  track_->ResetPlayController();
  EXPECT_FALSE(meeting_->snapshot_running());
  EXPECT_FALSE(meeting_->client_engine()->IsLocked());
  EXPECT_EQ(-1, meeting_->record_session());
  EXPECT_EQ(-1, track_->session_id());
  EXPECT_EQ(nullptr, track_->controller());
  EXPECT_EQ(meeting_->GetEngine(), track_->GetWhiteboard());
  base::RunLoop().RunUntilIdle();
}

// A track made the meeting's listener without a controller (a player that
// only watches) and then destroyed: the meeting's next consumption must
// not reach it.
TEST_F(WhiteboardPlaybackTest, AGoneTrackIsNoLongerTheMeetingsListener) {
  EXPECT_TRUE(track_->SetPlayController(nullptr));
  track_.reset();
  const std::vector<uint8_t> doc = RecordedDoc(100, true);
  ASSERT_EQ(0, meeting_->PushPlaybackData(doc.data(), doc.size()));
  meeting_->Start(0);
  meeting_->OnSendReady();
  EXPECT_EQ(0u, meeting_->waiting_playback());
  EXPECT_TRUE(meeting_->client_engine()->HasDocument(wb::WBID(100, "bob")));
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace conf
