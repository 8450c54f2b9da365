// The business wrapper in a room of the loopback servers: this process's
// engine (conf::EngineImpl as the program assembles it, with the pattern
// camera) enters as "chair" (role 2) through the wrapper, and "bob" (role
// 0) is a second participant: a business client of its own on a real
// connection to the same server. Events are raised by the server's
// triggers, by pushes of any command and by what the two send.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_WRAPPER_ROOM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_WRAPPER_ROOM_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/recording_wrapper_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/test_wrapper_host.h"
#include "tests/server/test_server.h"

namespace conf {

class WrapperRoomTest : public testing::Test {
 public:
  // One server trigger and the observer calls it brings, in order.
  struct Row {
    const char* name;
    std::function<void(WrapperRoomTest*)> trigger;
    std::vector<std::string> expected;
    // Further checks after the calls (may be empty).
    std::function<void(WrapperRoomTest*)> check;
  };

  void SetUp() override;
  void TearDown() override;

  // The room's description before the server starts; the default has the
  // two roles and the password "secret".
  virtual void DescribeRoom(testserver::RoomDescription*) {}

  EntryConfInfo Info(const std::string& account) const;
  Business* business() { return engine_; }
  Base* base() { return engine_; }

  // Bob enters, then chair; chair's entry snapshot has been seen and bob
  // has heard of chair.
  void EnterBoth();
  // Pumps until the observer wrote `line` (counting from `from`).
  bool WaitForLine(const std::string& line,
                   size_t from = 0,
                   base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Runs `row`: its trigger, then waits for its last call and for a marker
  // push behind it, and compares the calls in between.
  void RunRow(const Row& row);
  void RunRows(const std::vector<Row>& rows);
  // The server pushes `command` with `body` to chair.
  void PushToChair(uint16_t command, const testserver::BodyWriter& body);
  // How often the server received `command` from `account`.
  size_t ServerReceivedCount(const std::string& account, uint16_t command);
  // The host's ballots of a vote: each ballot's choices joined by ","
  // and ended by "|".
  std::string VoteChoices(uint64_t vote_id) const;

  static ConfAttendee Attendee(const std::string& account);
  static ConfAttendeeBase Who(const std::string& account);
  // A text told apart by its font face (the recording observer shows it).
  static ConfTextMessage TextMessage(const std::string& face);

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  common::ClientNetGateway gateway_;
  EngineImpl* engine_ = nullptr;
  TestWrapperHost host_;
  std::unique_ptr<ConfBusinessWrapper> wrapper_;
  RecordingWrapperObserver observer_{&host_};
  std::unique_ptr<BusinessTestClient> bob_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_WRAPPER_ROOM_H_
