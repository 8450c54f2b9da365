// The data center as the program runs it (its real engine with the voice
// and video modules, its settings in a program folder of the test's own)
// over three pattern cameras and the private sound server, in a room of
// the loopback servers entered as "chair" (role 2). Under a QApplication
// on the UI thread; waits pump the Qt loop.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_AV_ROOM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_AV_ROOM_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "tests/server/test_server.h"

namespace conf {

class AvRoomTest : public testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Changes the room before its servers start; nothing here.
  virtual void DescribeRoom(testserver::RoomDescription* /*room*/) {}
  // The options the room's servers start with; the defaults here.
  virtual testserver::ServerOptions RoomServerOptions() const {
    return testserver::ServerOptions();
  }

  // Enters as `account`; the own record lists the three cameras when this
  // returns.
  void Enter(const std::string& account = "chair");

  ConfDataCenter* center() { return ConfDataCenter::GetInstance(false); }
  ConfControlCenter* control() { return center()->control_center(); }
  ConfSettingData* settings() { return center()->settings(); }
  Voice* voice() { return center()->audio_wrapper()->voice(); }
  Video* video() { return center()->video_wrapper()->video(); }
  Base* engine() { return center()->GetEngine(); }
  QConfAttendee Own();

  // The saved user settings file's text, empty when there is none.
  std::string SavedText();
  // Saves the settings and dates the file back to a fixed old time, so
  // that any later save shows as a newer modification time.
  void SaveAndAge();
  bool SavedFileRewritten();

  EntryConfInfo Info(const std::string& account) const;
  // "chair" enters first as a participant of its own (a business client on
  // a real connection), then this engine as "bob" (role 0).
  void EnterAsBobAfterChair();
  // Chair changes a room attribute; true once this engine's run state
  // shows `done`.
  bool ChairSetsRoomAttribute(
      int32_t kind,
      int32_t value,
      const std::function<bool(const ConfRunState&)>& done);

  std::unique_ptr<BusinessTestClient> chair_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  base::ScopedTempDir dir_;
  base::FilePath root_;
};

// The same, entered as "chair" at set-up, with the video module's three
// cameras in their order.
class AvRoomEnteredTest : public AvRoomTest {
 public:
  void SetUp() override;

  vv::DeviceIdentity Camera(size_t index) const;

  std::vector<LocalVideoDevice> cameras_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_AV_ROOM_H_
