// The data center of the conference client over a program folder of the
// test's own, beside a room of the loopback servers, for tests of the
// windows that log in and wait: the data center's real engine enters the
// room as the start-up parameters say. Also a script of steps that runs
// inside whatever Qt event loop is running, so that a test can answer the
// modal dialogs and boxes of the code under test.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_DATA_CENTER_ROOM_TEST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_DATA_CENTER_ROOM_TEST_H_

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"
#include "tests/server/test_server.h"

class MessageBoxWidget;

namespace conf {

// The lowercase hexadecimal MD5 digest of `text`.
std::string Md5Hex(const std::string& text);

// Start-up parameters that enter `room` on `server` as `account`, named
// `name`, with the password's digest.
void SetRoomEntryParameters(StartupParameters* parameters,
                            const testserver::TestServer& server,
                            const testserver::RoomDescription& room,
                            const std::string& account,
                            const std::string& name);

class DataCenterRoomTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // conf/conference_config.json with the product's id, version and build.
  void WriteConferenceConfig(const std::string& product_id,
                             const std::string& version,
                             const std::string& build_version);
  // Starts the servers for room_.
  void StartServer();
  // The data center, initialised, with start-up parameters that enter
  // room_ as `account` with the password's digest.
  ConfDataCenter* InitCenter(const std::string& account);

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  base::ScopedTempDir dir_;
  base::FilePath root_;
};

// Steps run in order from a short repeating timer of the UI thread, in
// whatever loop runs it (a modal dialog's own included): each waits until
// its condition holds, then acts. Past the deadline the script fails the
// test and rejects every modal window, so that no loop stays blocked.
class UiScript : public QObject {
 public:
  explicit UiScript(
      base::TimeDelta deadline = base::TimeDelta::FromSeconds(30));
  ~UiScript() override;

  UiScript& Then(std::function<bool()> ready, std::function<void()> act);
  // Waits for a message box, keeps its text in `text` and clicks `button`
  // (MessageBoxWidget::Button).
  UiScript& AnswerBox(QString* text, int button);
  bool done() const { return steps_.empty(); }
  bool timed_out() const { return timed_out_; }

 private:
  void Step();

  std::deque<std::pair<std::function<bool()>, std::function<void()>>> steps_;
  QTimer timer_;
  base::TimeTicks deadline_;
  bool timed_out_ = false;
};

// An upgrade answer for the build 7.1.0 that offers 7.2.0 ("7.2 (spring)")
// and requires `min_build` at least.
cp_handler::ClientToUC_GetUpgradeInfoRespond UpgradeOffer(
    const std::string& min_build,
    const std::string& download_info);

// Whether the server has answered `command` with `result` (without
// waiting: for a script's conditions).
bool ServerHasAnswered(testserver::TestServer* server,
                       uint16_t command,
                       int32_t result);

// Collects the kit's log lines of every thread while it lives (one at a
// time): the engine's threads log while a dialog waits.
class LogLines {
 public:
  LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  ~LogLines();

  bool Contains(const std::string& part) const;
};

// The visible top-level window of type T, or null.
template <typename T>
T* VisibleTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->isVisible())
      return found;
  }
  return nullptr;
}

// The message box on the screen, or null.
MessageBoxWidget* VisibleBox();
// Its text.
QString BoxText(MessageBoxWidget* box);
// Whether a visible box's text contains `part`.
bool BoxShows(const QString& part);
// Clicks the box's button `id` (MessageBoxWidget::Button).
void ClickBox(int id);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_DATA_CENTER_ROOM_TEST_H_
