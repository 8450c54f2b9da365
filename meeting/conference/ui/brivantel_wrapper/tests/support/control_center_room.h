// The control center of the program's data center (its real engine, under
// the Qt application) in a room of the loopback servers: "chair" (role 2)
// and "bob" (role 0). The own client enters as one of them; the other is a
// business client of its own on a real connection to the same server. The
// room's state changes through the server's triggers; what the own client
// sent is read from the server's event log.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_CONTROL_CENTER_ROOM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_CONTROL_CENTER_ROOM_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "tests/server/test_server.h"

namespace conf {

class ControlCenterRoomTest : public testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // The room before the server starts: roles "chair" 2 and "bob" 0 and the
  // password "secret" are there already.
  virtual void DescribeRoom(testserver::RoomDescription*) {}

  // The other participant (by default the other of "chair" and "bob")
  // enters first, then the own client as `self`; both have heard of each
  // other.
  void Enter(const std::string& self, const std::string& other = "");
  const std::string& self() const { return self_; }
  // What `account` enters the room with (nickname: the account and
  // " name").
  EntryConfInfo EntryInfo(const std::string& account) const;
  const std::string& other() const { return other_; }

  ConfDataCenter* center() { return ConfDataCenter::GetInstance(false); }
  ConfControlCenter* control() { return center()->control_center(); }
  Business* business() { return center()->engine_holder()->business(); }
  Base* base() { return center()->GetEngine(); }

  // Pumps the UI loop until `done` holds (false after the limit).
  bool WaitFor(const std::function<bool()>& done);
  // The room's run state and an attendee as the own client sees them.
  QConfRunState OwnRunState() { return base()->GetConfRunState(); }
  std::optional<QConfAttendee> Seen(const std::string& account);
  // Sets a room attribute through the server and waits until the own
  // client shows it.
  void SetRoom(int32_t kind, int32_t value);
  // Gives `account` a new flag word through the server and waits until the
  // own client shows it.
  void SetFlags(const std::string& account, uint32_t flags);
  // How often the server received `command` from `account`.
  size_t Received(const std::string& account, uint16_t command);
  // Everything the own client sent before now has reached the server: a
  // run-state request behind it has.
  void SyncWithServer();

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::unique_ptr<BusinessTestClient> peer_;

 private:
  void WriteConf(const char* name, const std::string& text);

  base::ScopedTempDir dir_;
  std::string self_;
  std::string other_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_CONTROL_CENTER_ROOM_H_
