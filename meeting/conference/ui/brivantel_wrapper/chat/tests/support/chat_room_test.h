// A loopback room for the text chat: this process's data center (the
// program's engine, no dialogs) enters as "chair" (role 2, nickname
// "Chair") unless a test names another account, and brivantel-test-client
// processes join as peers with nicknames of their own. Waits pump the Qt
// loop; the peers are driven through their step lines and read through the
// lines they print.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TESTS_SUPPORT_CHAT_ROOM_TEST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TESTS_SUPPORT_CHAT_ROOM_TEST_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/scoped_temp_dir.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/test_server.h"

namespace conf {

class ConfDataCenter;
class ConfTextMessageWindow;

class ChatRoomTest : public testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Called before the server starts: roles and room flags.
  virtual void DescribeRoom(testserver::RoomDescription*) {}
  // The own account and nickname.
  virtual std::string SelfAccount() const { return "chair"; }
  virtual std::string SelfNickname() const { return "Chair"; }
  // The start-up theme.
  virtual std::string Theme() const { return "light"; }

  ConfDataCenter* center() const { return center_; }
  testserver::TestServer* server() { return server_.get(); }
  // The chat as start-up makes it (after the entry).
  ConfTextMessageWindow* MakeWindow();

  // A peer enters with `nickname` (empty: none) and the own client has
  // heard of it.
  bool StartPeer(const std::string& account, const std::string& nickname);
  integration::ClientProcess* peer(const std::string& account);
  // Sends the step and expects result 0.
  bool PeerStep(const std::string& account, const nlohmann::json& step);
  // The peer leaves (its process ends) and the own client has heard of it.
  bool StopPeer(const std::string& account);
  // The next text the peer received (that holds `fields`), pumping the
  // UI loop meanwhile.
  std::optional<nlohmann::json> PeerText(
      const std::string& account,
      nlohmann::json fields = nlohmann::json::object());
  // The own client's nickname push for `account` as the server sends a
  // rename; waits until the own client's record shows it.
  bool RenamePeer(const std::string& account, const std::string& nickname);

 private:
  base::ScopedTempDir dir_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  ConfDataCenter* center_ = nullptr;
  std::map<std::string, std::unique_ptr<integration::ClientProcess>> peers_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_TESTS_SUPPORT_CHAT_ROOM_TEST_H_
