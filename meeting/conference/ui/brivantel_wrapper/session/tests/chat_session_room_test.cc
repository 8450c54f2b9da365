// The chat session of the program's data center in a loopback room
// (offscreen): chair (this process, an ordinary attendee) writes to the
// room and to the brivantel-test-client peer "bob" through the session,
// bob's messages arrive as its signal and the room's own echo does not,
// and the session's refusals (nothing to send, a receiver gone, a room
// that prohibits texts) send nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

using nlohmann::json;

// Text piece of a message.
constexpr uint32_t kTextPiece = 1;

QConfTextMessage TextMessage(const std::string& text) {
  QConfTextMessage message;
  ConfTextMessage::Message* piece = message.Mutable()->add_message_list();
  piece->set_type(kTextPiece);
  piece->set_content(text);
  return message;
}

std::string TextOf(const QConfTextMessage& message) {
  std::string text;
  for (const ConfTextMessage::Message& piece : message.Get().message_list())
    text += piece.content();
  return text;
}

// The session's signals as lines, in order.
class SignalLog {
 public:
  explicit SignalLog(ChatSession* chat) {
    QObject::connect(chat, &ChatSession::messageReceived, &context_,
                     [this](const QConfTextMessage& message) {
                       lines_.push_back(std::string(message.Get().private_chat()
                                                        ? "private from "
                                                        : "from ") +
                                        message.Get().sender() + ": " +
                                        TextOf(message));
                     });
    QObject::connect(chat, &ChatSession::messageSent, &context_,
                     [this](const QConfTextMessage& message) {
                       sent_.push_back(message);
                       lines_.push_back("sent: " + TextOf(message));
                     });
    QObject::connect(chat, &ChatSession::mayTextChanged, &context_,
                     [this](bool may_text) {
                       lines_.push_back(may_text ? "may text" : "may not text");
                     });
  }

  // Waits until `count` lines came, then hands them over.
  std::vector<std::string> Take(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return lines_.size() >= count; }))
        << lines_.size() << " of " << count << " lines";
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  const std::vector<QConfTextMessage>& sent() const { return sent_; }

 private:
  QObject context_;
  std::vector<std::string> lines_;
  std::vector<QConfTextMessage> sent_;
};

class ChatSessionRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    room_->set_chair_role(0);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  static ChatSession* chat() {
    return room_->center()->conference_session()->chat();
  }
  static void PeerStep(const json& step) {
    std::string error;
    EXPECT_TRUE(room_->PeerStep("bob", step, &error)) << error;
  }
  // The next text of another that bob's client received, after those
  // already read (the room hands bob's own texts to all back to him too).
  static std::optional<json> BobsNextText() {
    return room_->peer("bob")->WaitFor([](const json& line) {
      return line.value("event", "") == "text_message" &&
             line.value("sender", "") != "bob";
    });
  }
  static void SetTextProhibited(bool prohibited) {
    ASSERT_TRUE(room_->server()->SetRoomAttribute(2, prohibited ? 1 : 0));
    ASSERT_TRUE(PumpUntil([&] {
      const std::optional<QConfRunState> state = room_->center()->GetRunState();
      return state && ((state->Get().mode_flags() &
                        ChatSession::kTextProhibitedFlag) != 0) == prohibited;
    }));
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* ChatSessionRoomTest::room_ = nullptr;
std::string ChatSessionRoomTest::error_;
bool ChatSessionRoomTest::started_ = false;

// Chair writes to everybody and to bob alone: each message goes with the
// own header, bob receives it as it was meant, and bob's answers come as
// received messages while the room's echo of chair's own text does not.
TEST_F(ChatSessionRoomTest, MessagesGoToTheRoomOrToOneAttendeeAndComeBack) {
  ChatSession* session = chat();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->may_text());
  SignalLog log(session);

  QConfTextMessage to_all = TextMessage("hello room");
  ASSERT_EQ(0, session->Send(&to_all, std::string()));
  EXPECT_EQ("chair", to_all.Get().sender());
  EXPECT_EQ("Chair", to_all.Get().sender_nickname());
  EXPECT_FALSE(to_all.Get().private_chat());
  EXPECT_TRUE(to_all.Get().receiver().empty());
  EXPECT_NE(0u, to_all.Get().send_time());
  std::optional<json> got = BobsNextText();
  ASSERT_TRUE(got);
  EXPECT_EQ("chair", got->value("sender", ""));
  EXPECT_EQ("hello room", got->value("text", ""));
  EXPECT_FALSE(got->value("private", true));

  // Bob answers after chair's text reached him, so the room's echo of it
  // reached chair before his answer does.
  PeerStep({{"op", "text_all"}, {"text", "hi chair"}});
  EXPECT_EQ(
      (std::vector<std::string>{"sent: hello room", "from bob: hi chair"}),
      log.Take(2));

  QConfTextMessage to_bob = TextMessage("just you");
  ASSERT_EQ(0, session->Send(&to_bob, "bob"));
  EXPECT_TRUE(to_bob.Get().private_chat());
  EXPECT_EQ("bob", to_bob.Get().receiver());
  EXPECT_EQ("bob", to_bob.Get().receiver_nickname());
  got = BobsNextText();
  ASSERT_TRUE(got);
  EXPECT_EQ("just you", got->value("text", ""));
  EXPECT_TRUE(got->value("private", false));
  EXPECT_EQ("bob", got->value("receiver", ""));

  PeerStep({{"op", "text_private"}, {"receiver", "chair"}, {"text", "ok"}});
  EXPECT_EQ(
      (std::vector<std::string>{"sent: just you", "private from bob: ok"}),
      log.Take(2));
  ASSERT_EQ(2u, log.sent().size());
  EXPECT_EQ("bob", log.sent()[1].Get().receiver());
}

// What the session refuses is never sent: a message without pieces, a
// receiver that is not in the room, and any text while the room prohibits
// texts to an ordinary attendee; the prohibition and its end are told.
TEST_F(ChatSessionRoomTest, RefusedMessagesAreNotSent) {
  ChatSession* session = chat();
  SignalLog log(session);

  QConfTextMessage empty;
  EXPECT_EQ(ChatSession::kEmpty, session->Send(&empty, std::string()));
  EXPECT_TRUE(session->IsReceiverOnline(std::string()));
  EXPECT_TRUE(session->IsReceiverOnline("bob"));
  EXPECT_FALSE(session->IsReceiverOnline("nobody"));
  QConfTextMessage to_nobody = TextMessage("anyone?");
  EXPECT_EQ(ChatSession::kReceiverOffline, session->Send(&to_nobody, "nobody"));

  SetTextProhibited(true);
  EXPECT_FALSE(session->may_text());
  QConfTextMessage blocked = TextMessage("blocked");
  EXPECT_EQ(ChatSession::kProhibited, session->Send(&blocked, std::string()));
  QConfTextMessage blocked_private = TextMessage("blocked too");
  EXPECT_EQ(ChatSession::kProhibited, session->Send(&blocked_private, "bob"));
  // The header is filled only for what is sent.
  EXPECT_TRUE(blocked.Get().sender().empty());
  SetTextProhibited(false);
  EXPECT_TRUE(session->may_text());

  QConfTextMessage after = TextMessage("after");
  ASSERT_EQ(0, session->Send(&after, std::string()));
  // Nothing refused reached bob: his next text is the one sent after.
  const std::optional<json> got = BobsNextText();
  ASSERT_TRUE(got);
  EXPECT_EQ("after", got->value("text", ""));
  EXPECT_EQ(
      (std::vector<std::string>{"may not text", "may text", "sent: after"}),
      log.Take(3));
}

// A receiver who left is no longer online, and a message to him is
// refused; a message to everybody still goes.
TEST_F(ChatSessionRoomTest, AReceiverWhoLeftIsRefused) {
  ChatSession* session = chat();
  std::string error;
  ASSERT_TRUE(room_->RemovePeer("bob", &error)) << error;
  ASSERT_TRUE(PumpUntil([&] { return !session->IsReceiverOnline("bob"); }));
  QConfTextMessage to_bob = TextMessage("still there?");
  EXPECT_EQ(ChatSession::kReceiverOffline, session->Send(&to_bob, "bob"));
  QConfTextMessage to_all = TextMessage("bye");
  EXPECT_EQ(0, session->Send(&to_all, std::string()));
}

}  // namespace
}  // namespace conf
