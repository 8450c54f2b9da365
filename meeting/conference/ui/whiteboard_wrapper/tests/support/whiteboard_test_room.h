// What the whiteboard window's tests run it with: a launcher that records
// what the whiteboard asks and answers with the test's values, the
// engine's whiteboard interface over a client of an in-process room, and a
// fixture that starts the library with both and turns the room and the
// loops while it waits.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_TESTS_SUPPORT_WHITEBOARD_TEST_ROOM_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_TESTS_SUPPORT_WHITEBOARD_TEST_ROOM_H_

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"

class QWidget;
class WhiteboardWindow;

namespace wb_testing {

class RecordingLauncher : public wb_launcher::Observer {
 public:
  void QueryDataOperation(bool& allowed) override {
    ++data_operation_queries;
    allowed = allow_data_operation;
  }
  void QueryMaxDocumentCount(int& count) override { count = max_documents; }
  void QueryMaxDocumentSize(int& size_mb) override { size_mb = max_size_mb; }
  void OnScreenShot(bool starting) override { screenshots.push_back(starting); }
  void OnOpenSetting() override { ++setting_openings; }
  void OnSettingChanged(
      const wb_launcher::WhiteboardSetting& setting) override {
    saved.push_back(setting);
  }

  bool allow_data_operation = true;
  int max_documents = 0;
  int max_size_mb = 0;
  int data_operation_queries = 0;
  int setting_openings = 0;
  std::vector<bool> screenshots;
  std::vector<wb_launcher::WhiteboardSetting> saved;
};

// The engine's whiteboard over one room client's engine.
class RoomWhiteboard : public conf::Whiteboard {
 public:
  explicit RoomWhiteboard(wb::IWBClientEngine* engine) : engine_(engine) {}
  int32_t Release() override { return 0; }
  wb::IWBClientEngine* GetEngine() override { return engine_; }

 private:
  wb::IWBClientEngine* const engine_;
};

// Alice's whiteboard is the library's; bob is the other participant.
class WhiteboardRoomTest : public ::testing::Test {
 protected:
  WhiteboardRoomTest();
  ~WhiteboardRoomTest() override;

  // Starts the library over alice's engine with `setting`.
  bool Start(const wb_launcher::WhiteboardSetting& setting,
             const QString& root = QString(),
             const QString& language = "en",
             const QString& theme = "light");
  // Turns the room, the base loop and Qt's until `done` or 15 s.
  bool WaitFor(const std::function<bool()>& done);
  // Delivers what the room, the base loop and Qt hold right now, so that a
  // check of what did not happen sees every answer already sent.
  void Settle();
  // A document of `client`'s with `pages` pages, loaded everywhere.
  wb::WBID NewDocument(wb::test::RoomClient* client,
                       const std::string& name,
                       int pages,
                       size_t docs_after);

  base::MessageLoop loop_;
  wb::test::Room room_;
  wb::test::RoomClient* alice_ = nullptr;
  wb::test::RoomClient* bob_ = nullptr;
  std::unique_ptr<RoomWhiteboard> whiteboard_;
  RecordingLauncher launcher_;
};

// The settings a test starts with: no dialogs, no questions.
wb_launcher::WhiteboardSetting QuietSetting();

// The library's whiteboard window in a new top-level widget, 1000 x 760 at
// (40, 40), kept in `top`, shown and exposed; null when it could not be
// made or shown.
WhiteboardWindow* ShowWhiteboardWindow(std::unique_ptr<QWidget>* top);

}  // namespace wb_testing

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_TESTS_SUPPORT_WHITEBOARD_TEST_ROOM_H_
