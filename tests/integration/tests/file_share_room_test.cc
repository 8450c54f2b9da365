// A file shared by one headless client reaches two others, each an engine
// in a process of its own, through the file store of the loopback
// file-share server: Ann shares a file of random bytes, Bob and Carol
// download it into save files of their own (Bob pausing and resuming on the
// way), and every copy has the file's MD5 as md5sum finds it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/scoped_temp_dir.h"
#include "meeting/download/tests/support/download_harness.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr size_t kFileBytes = 5 * 1024 * 1024 + 321;
const base::TimeDelta kTransfer = base::TimeDelta::FromSeconds(90);

class FileShareRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    room_.name = "File room";
    room_.password = "secret";
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
  }

  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  json Run(const std::string& account, const json& step) {
    std::optional<json> answer = Client(account).Step(step);
    EXPECT_TRUE(answer.has_value())
        << account << " did not answer " << step.dump() << "\n"
        << Client(account).Transcript();
    if (!answer)
      return json();
    EXPECT_EQ(0, answer->value("result", -99999)) << account << ": " << *answer;
    return *answer;
  }

  void Enter(const std::string& account) {
    ASSERT_TRUE(Client(account).Start({})) << Client(account).Transcript();
    Run(account, RoomEntryStep(*server_, room_, account));
    ASSERT_TRUE(Client(account).WaitFor(Event("entry_result", {{"result", 0}})))
        << Client(account).Transcript();
  }

  // The first report of `account`'s task for which `match` holds.
  std::optional<json> Report(const std::string& account,
                             const std::string& report,
                             int32_t id,
                             json fields = json::object()) {
    fields["report"] = report;
    fields["id"] = id;
    return Client(account).WaitFor(Event("file_share", std::move(fields)),
                                   kTransfer);
  }

  base::FilePath Path(const std::string& name) const {
    return folder_.GetPath().AppendASCII(name);
  }

  base::ScopedTempDir folder_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
};

TEST_F(FileShareRoomTest, SharedFileReachesTwoOthersWithItsMd5) {
  for (const char* account : {"ann", "bob", "carol"})
    ASSERT_NO_FATAL_FAILURE(Enter(account));
  const std::string md5 =
      download::test::WriteRandomFile(Path("shared.bin"), kFileBytes);

  const json shared =
      Run("ann", {{"op", "share_file"}, {"path", Path("shared.bin").value()}});
  const int32_t upload = shared.value("id", -1);
  ASSERT_NE(upload, -1);
  const auto added = Report("ann", "upload_added", upload);
  ASSERT_TRUE(added) << Client("ann").Transcript();
  const json record = added->at("record");
  EXPECT_EQ(record.value("md5", ""), md5);
  EXPECT_EQ(record.value("size", uint64_t{0}), kFileBytes);
  EXPECT_EQ(record.value("sharer", ""), "ann");
  ASSERT_TRUE(Report("ann", "upload_completed", upload))
      << Client("ann").Transcript();

  std::map<std::string, int32_t> downloads;
  for (const char* account : {"bob", "carol"}) {
    const json answer = Run(
        account, {{"op", "download_file"},
                  {"record", record},
                  {"save_path", Path(std::string(account) + ".bin").value()}});
    downloads[account] = answer.value("id", -1);
    ASSERT_NE(downloads[account], -1);
  }
  // Bob pauses once the first bytes arrived and goes on.
  ASSERT_TRUE(Report("bob", "download_progress", downloads["bob"]));
  const std::optional<json> paused = Client("bob").Step(
      {{"op", "pause"}, {"kind", "download"}, {"id", downloads["bob"]}});
  ASSERT_TRUE(paused);
  // A pause that came after the last byte finds the task verifying.
  if (paused->value("result", -1) == 0) {
    Run("bob",
        {{"op", "resume"}, {"kind", "download"}, {"id", downloads["bob"]}});
  }
  for (const char* account : {"bob", "carol"}) {
    const auto done = Report(account, "download_completed", downloads[account]);
    ASSERT_TRUE(done) << Client(account).Transcript();
    EXPECT_EQ(done->value("error", -1), 0) << *done;
    EXPECT_EQ(download::test::FileMd5(Path(std::string(account) + ".bin")), md5)
        << account;
  }
  for (const char* account : {"ann", "bob", "carol"})
    EXPECT_EQ(Client(account).Quit(), 0) << account;
}

}  // namespace
}  // namespace integration
