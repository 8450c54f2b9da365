#include "meeting/conference/play/player/conf_play_whiteboard_manager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/message_loop.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_engine.h"

namespace play {
namespace {

class BoardController : public IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    asks.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> asks;
};

class BoardTracks : public ITrackObserver {
 public:
  void OnTrackBegin(uint32_t id,
                    int32_t,
                    int32_t,
                    const std::string& first,
                    const std::string&) override {
    calls.push_back("begin " + std::to_string(id) + " " + first);
  }
  void OnTrackEnd(uint32_t id, int32_t, int32_t) override {
    calls.push_back("end " + std::to_string(id));
  }
  std::vector<std::string> calls;
};

// A recorded command: a document of bob's, as the meeting sent it.
std::vector<uint8_t> RecordedDoc(int32_t number) {
  return wb::test::StampedBytes(wb::test::ClientContext::MakeNewDoc(1, number),
                                "bob");
}

class PlayWhiteboardManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager_.AddTrack(&tracks_); }
  void Play(const std::vector<uint8_t>& bytes, uint32_t id = 9) {
    manager_.OnSessionData(id, kKindWhiteboard, 0, bytes.data(),
                           static_cast<uint32_t>(bytes.size()), 1);
  }
  wb::WBClientEngine* engine() {
    return static_cast<wb::WBClientEngine*>(manager_.GetWhiteboard());
  }

  base::MessageLoop loop_;
  BoardController controller_;
  BoardTracks tracks_;
  PlayWhiteboardManager manager_;
};

TEST_F(PlayWhiteboardManagerTest, WithoutAPlayerNothingIsAskedOrShown) {
  EXPECT_EQ(manager_.GetWhiteboard(), nullptr);
  EXPECT_EQ(manager_.OnSessionBegin(9, 3, 0, "ann", ""), -1);
  Play(RecordedDoc(100));
  manager_.ResetSession(9);
  manager_.ResetPlayController();
  EXPECT_TRUE(tracks_.calls.empty());
  EXPECT_TRUE(controller_.asks.empty());
}

TEST_F(PlayWhiteboardManagerTest, RecordedCommandsRebuildTheBoard) {
  ASSERT_TRUE(manager_.SetPlayController(&controller_));
  ASSERT_NE(engine(), nullptr);
  EXPECT_EQ(engine(), wb::WBClientEngine::GetInstance());
  EXPECT_EQ(manager_.GetWhiteboard(), manager_.GetWhiteboard());
  // A second controller is taken but the first stays.
  BoardController other;
  EXPECT_TRUE(manager_.SetPlayController(&other));

  EXPECT_EQ(manager_.OnSessionBegin(9, 3, 0, "ann", ""), 0);
  Play(RecordedDoc(100));
  Play(RecordedDoc(101));
  const std::string built = wb::test::EngineDigest(*engine());
  EXPECT_TRUE(engine()->HasDocument(wb::WBID(100, "bob")));
  EXPECT_TRUE(engine()->HasDocument(wb::WBID(101, "bob")));
  // Empty and broken commands change nothing but still ask for more.
  Play({});
  const std::vector<uint8_t> noise = {0x01, 0x02, 0x03, 0xff, 0x00, 0x10};
  Play(noise);
  std::vector<uint8_t> cut = RecordedDoc(102);
  cut.resize(cut.size() / 2);
  Play(cut);
  EXPECT_EQ(wb::test::EngineDigest(*engine()), built);
  EXPECT_EQ(controller_.asks.size(), 6u);
  for (const auto& ask : controller_.asks)
    EXPECT_EQ(ask, (std::pair<int32_t, int32_t>{9, kKindWhiteboard}));
  EXPECT_TRUE(other.asks.empty());
  manager_.OnSessionEnd(9, 3, 0);
  EXPECT_EQ(tracks_.calls, (std::vector<std::string>{"begin 9 ann", "end 9"}));
}

TEST_F(PlayWhiteboardManagerTest, ABeginAndASeekClearTheBoard) {
  ASSERT_TRUE(manager_.SetPlayController(&controller_));
  manager_.OnSessionBegin(9, 3, 0, "ann", "");
  Play(RecordedDoc(100));
  ASSERT_EQ(engine()->GetDocumentCount(), 1);
  manager_.OnSessionBegin(10, 3, 0, "bob", "");
  EXPECT_EQ(engine()->GetDocumentCount(), 0);
  Play(RecordedDoc(101), 10);
  ASSERT_EQ(engine()->GetDocumentCount(), 1);
  manager_.ResetSession(77);  // Any id.
  EXPECT_EQ(engine()->GetDocumentCount(), 0);
  EXPECT_EQ(tracks_.calls,
            (std::vector<std::string>{"begin 9 ann", "begin 10 bob"}));
}

TEST_F(PlayWhiteboardManagerTest, ANewPlayerAfterAResetPlaysAgain) {
  ASSERT_TRUE(manager_.SetPlayController(&controller_));
  manager_.OnSessionBegin(9, 3, 0, "ann", "");
  Play(RecordedDoc(100));
  manager_.ResetPlayController();
  EXPECT_EQ(manager_.GetWhiteboard(), nullptr);
  BoardController next;
  ASSERT_TRUE(manager_.SetPlayController(&next));
  ASSERT_NE(engine(), nullptr);
  EXPECT_EQ(engine(), wb::WBClientEngine::GetInstance());
  EXPECT_EQ(engine()->GetDocumentCount(), 0);
  manager_.OnSessionBegin(9, 3, 0, "ann", "");
  Play(RecordedDoc(100));
  EXPECT_TRUE(engine()->HasDocument(wb::WBID(100, "bob")));
  EXPECT_EQ(next.asks.size(), 2u);
  manager_.ResetPlayController();
}

}  // namespace
}  // namespace play
