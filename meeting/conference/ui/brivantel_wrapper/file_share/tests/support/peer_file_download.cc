/*
 * Drives a client process by commands and the events it reports: a helper sends an operation with
 * Step(), then waits for the event that tells how it ended, matched for shares and downloads by
 * the id from the reply. EnterPeer() starts the process, and the record PeerSharesFile() returns
 * can be handed to PeerDownloadsFile().
 */
#include "meeting/conference/ui/brivantel_wrapper/file_share/tests/support/peer_file_download.h"

#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace conf {

// A file fully uploaded, as the room's list marks it.
constexpr uint32_t kUploadedState = 4;

void EnterPeer(integration::ClientProcess* peer,
               const testserver::TestServer& server,
               const testserver::RoomDescription& room,
               const std::string& account) {
  ASSERT_TRUE(peer->Start({})) << peer->Transcript();
  ASSERT_TRUE(peer->Step(integration::RoomEntryStep(server, room, account)));
  // The step's reply alone does not prove entry, the event with result 0 does. A failed ASSERT
  // leaves only this function, so the caller runs on unless it checks for fatal failures.
  ASSERT_TRUE(
      peer->WaitFor(integration::Event("entry_result", {{"result", 0}})))
      << peer->Transcript();
}

// Uses EXPECT because ASSERT needs a void function. The record comes back empty when the reply or
// the upload_added event is missing; after other failed expectations it is still filled in and
// returned.
QFileStore PeerSharesFile(integration::ClientProcess* peer,
                          testserver::TestServer* server,
                          const std::string& account,
                          const base::FilePath& path,
                          base::TimeDelta timeout) {
  const std::optional<nlohmann::json> shared =
      peer->Step({{"op", "share_file"}, {"path", path.value()}});
  EXPECT_TRUE(shared && shared->value("result", -1) == 0) << peer->Transcript();
  if (!shared)
    return QFileStore();
  const int32_t id = shared->value("id", -1);
  // This wait and the next each get the full timeout, so the call can last about twice that.
  const std::optional<nlohmann::json> added =
      peer->WaitFor(integration::Event(
                        "file_share", {{"report", "upload_added"}, {"id", id}}),
                    timeout);
  EXPECT_TRUE(added) << peer->Transcript();
  EXPECT_TRUE(peer->WaitFor(
      integration::Event("file_share",
                         {{"report", "upload_completed"}, {"id", id}}),
      timeout))
      << peer->Transcript();
  if (!added)
    return QFileStore();
  const nlohmann::json& fields = added->at("record");
  FileStore record;
  record.set_sharer(account);
  record.set_filename(fields.at("filename").get<std::string>());
  record.set_file_size(fields.at("size").get<uint64_t>());
  record.set_md5_value(fields.at("md5").get<std::string>());
  // Read from this process's clock after both waits, not reported by the peer.
  record.set_share_time(
      static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
  record.set_upload_state(kUploadedState);
  EXPECT_TRUE(server->PutSharedFile(record, {}));
  return QFileStore(record);
}

void PeerDownloadsFile(integration::ClientProcess* peer,
                       const QFileStore& file,
                       const base::FilePath& save_path,
                       base::TimeDelta timeout) {
  const std::optional<nlohmann::json> started =
      peer->Step({{"op", "download_file"},
                  {"record",
                   {{"sharer", file.Get().sharer()},
                    {"filename", file.Get().filename()},
                    {"size", file.Get().file_size()},
                    {"md5", file.Get().md5_value()}}},
                  {"save_path", save_path.value()}});
  ASSERT_TRUE(started && started->value("result", -1) == 0)
      << peer->Transcript();
  const std::optional<nlohmann::json> done = peer->WaitFor(
      integration::Event("file_share", {{"report", "download_completed"},
                                        {"id", started->value("id", -1)}}),
      timeout);
  ASSERT_TRUE(done) << peer->Transcript();
  // The wait matches a completion whatever its error, so one ending with error 5 fails here at
  // once instead of timing out. A missing error reads as -1 and fails too.
  EXPECT_EQ(done->value("error", -1), 0) << peer->Transcript();
}

}  // namespace conf
