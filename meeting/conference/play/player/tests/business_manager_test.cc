#include "meeting/conference/play/player/conf_play_business_manager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/conf_records.h"

namespace play {
namespace {

class BusinessAsks : public IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    asks.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> asks;
};

class Business : public IBusinessObserver {
 public:
  void OnPlayTextMessage(uint32_t id,
                         const std::string& first,
                         const std::string& second,
                         const conf::QConfTextMessage& message) override {
    calls.push_back("text " + std::to_string(id) + " " + first + "/" + second +
                    " " + message.Get().sender() + ":" +
                    (message.Get().message_list_size() > 0
                         ? message.Get().message_list(0).content()
                         : ""));
  }
  void OnPlaySyncState(uint32_t id, const conf::QConfSyncData& state) override {
    calls.push_back("sync " + std::to_string(id) + " " +
                    std::to_string(state.Get().screens_size()));
  }
  void OnPlayResetSession(uint32_t id) override {
    calls.push_back("reset " + std::to_string(id));
  }
  void OnPlayReset() override { calls.push_back("reset all"); }
  std::vector<std::string> calls;
};

class BusinessTracks : public ITrackObserver {
 public:
  void OnTrackBegin(uint32_t id,
                    int32_t kind,
                    int32_t sub_flag,
                    const std::string& first,
                    const std::string& second) override {
    calls.push_back("begin " + std::to_string(id) + " " + std::to_string(kind) +
                    " " + std::to_string(sub_flag) + " " + first + "/" +
                    second);
  }
  void OnTrackEnd(uint32_t id, int32_t, int32_t) override {
    calls.push_back("end " + std::to_string(id));
  }
  std::vector<std::string> calls;
};

// The entry as the business handler records it: its body without the
// writer's header room.
std::string Recorded(const conf::BusinessBodyWriter& entry) {
  return entry.packet().substr(8);
}

conf::ConfTextMessage Message(const std::string& sender,
                              const std::string& content) {
  conf::ConfTextMessage message;
  message.set_sender(sender);
  conf::ConfTextMessage::Message* part = message.add_message_list();
  part->set_type(1);
  part->set_content(content);
  return message;
}

conf::ConfSyncState_Data Layout(int screens) {
  conf::ConfSyncState_Data data;
  for (int i = 0; i < screens; ++i)
    data.add_screens();
  return data;
}

std::string TextEntry(const std::string& first,
                      const std::string& second,
                      const conf::ConfTextMessage& message) {
  conf::BusinessBodyWriter entry;
  entry.Str(first).Str(second).Record(message);
  return Recorded(entry);
}

std::string LayoutEntry(int screens) {
  conf::BusinessBodyWriter entry;
  entry.Record(Layout(screens));
  return Recorded(entry);
}

class PlayBusinessManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_.SetPlayController(&controller_);
    manager_.AddBusinessObserver(&business_);
    manager_.AddTrack(&tracks_);
  }
  void Data(int32_t sub_flag, const std::string& bytes, uint32_t id = 21) {
    manager_.OnSessionData(id, kKindBusiness, sub_flag,
                           reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()), 1);
  }

  BusinessAsks controller_;
  Business business_;
  BusinessTracks tracks_;
  PlayBusinessManager manager_;
};

TEST_F(PlayBusinessManagerTest, RecordedObjectsAreReadBackOrDropped) {
  const std::string text = TextEntry("Ann", "Bob", Message("ann", "hello"));
  std::string second_cut;
  {
    conf::BusinessBodyWriter entry;
    entry.Str("Ann");
    second_cut = Recorded(entry) + std::string(
                                       "\x05"
                                       "Bo",
                                       3);
  }
  std::string long_record;
  {
    conf::BusinessBodyWriter entry;
    entry.Str("Ann").Str("Bob").U32(0xFFFFFFF0u);
    long_record = Recorded(entry) + "abc";
  }
  std::string long_layout;
  {
    conf::BusinessBodyWriter entry;
    entry.U32(0x7FFFFFFFu);
    long_layout = Recorded(entry);
  }
  struct Case {
    const char* what;
    int32_t sub_flag;
    std::string bytes;
    const char* call;  // Null: none.
  };
  const Case cases[] = {
      {"a text", 1, text, "text 21 Ann/Bob ann:hello"},
      {"a text with bytes after it", 1, text + "tail",
       "text 21 Ann/Bob ann:hello"},
      {"a text whose second string is cut", 1, second_cut, nullptr},
      {"a text whose record runs past the end", 1, long_record, nullptr},
      {"a text cut inside its record", 1, text.substr(0, text.size() - 2),
       nullptr},
      {"no bytes", 1, "", nullptr},
      {"a layout", 2, LayoutEntry(3), "sync 21 3"},
      {"a layout of subflag 7", 7, LayoutEntry(1), "sync 21 1"},
      {"a layout whose record runs past the end", 2, long_layout, nullptr},
      {"a text read as a layout", 2, text, nullptr},
      {"three bytes of layout", 2, "\x00\x00\x00", nullptr},
  };
  size_t asks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Data(c.sub_flag, c.bytes);
    const std::vector<std::string> calls = std::exchange(business_.calls, {});
    if (c.call)
      EXPECT_EQ(calls, std::vector<std::string>{c.call});
    else
      EXPECT_TRUE(calls.empty());
    ASSERT_EQ(controller_.asks.size(), ++asks);
    EXPECT_EQ(controller_.asks.back(),
              (std::pair<int32_t, int32_t>{21, kKindBusiness}));
  }
}

TEST_F(PlayBusinessManagerTest, ObserversAreToldOnceEachOfEveryEvent) {
  Business other;
  EXPECT_EQ(manager_.AddBusinessObserver(&business_), 0);  // Again: once.
  EXPECT_EQ(manager_.AddBusinessObserver(&other), 0);
  Data(1, TextEntry("Ann", "", Message("ann", "hi")));
  manager_.ResetSession(42);  // Never begun: still told.
  manager_.Reset();
  const std::vector<std::string> expected = {"text 21 Ann/ ann:hi", "reset 42",
                                             "reset all"};
  EXPECT_EQ(business_.calls, expected);
  EXPECT_EQ(other.calls, expected);
  EXPECT_EQ(manager_.RemoveBusinessObserver(&other), 0);
  manager_.Reset();
  EXPECT_EQ(other.calls.size(), 3u);

  EXPECT_EQ(manager_.OnSessionBegin(21, 5, 1, "ann", "Ann"), 0);
  EXPECT_EQ(manager_.OnSessionBegin(21, 5, 1, "ann", "Ann"), 0);
  manager_.OnSessionEnd(21, 5, 1);
  EXPECT_EQ(tracks_.calls,
            (std::vector<std::string>{"begin 21 5 1 ann/Ann",
                                      "begin 21 5 1 ann/Ann", "end 21"}));
}

}  // namespace
}  // namespace play
