// The headless peer of the file-share tests: its entry into the room, its
// share of a local file and its download of a shared file through the
// room's file store.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_PEER_FILE_DOWNLOAD_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_PEER_FILE_DOWNLOAD_H_

#include <string>

#include "base/file_path.h"
#include "base/time.h"
#include "meeting/conference/common/conf_records.h"

namespace integration {
class ClientProcess;
}
namespace testserver {
class TestServer;
struct RoomDescription;
}  // namespace testserver

namespace conf {

// Starts the peer `account` and enters it into the room; a gtest failure
// (with its transcript) when it did not get in.
void EnterPeer(integration::ClientProcess* peer,
               const testserver::TestServer& server,
               const testserver::RoomDescription& room,
               const std::string& account);

// The peer `account` shares the local file at `path` for real (its bytes
// reach the room's file store) and the room lists it as uploaded; the
// record as the peer made it (empty after a gtest failure).
QFileStore PeerSharesFile(integration::ClientProcess* peer,
                          testserver::TestServer* server,
                          const std::string& account,
                          const base::FilePath& path,
                          base::TimeDelta timeout);

// The peer downloads `file` into `save_path` and waits up to `timeout` for
// the end; a gtest failure (with the peer's transcript) when it could not
// start or did not end with error 0.
void PeerDownloadsFile(integration::ClientProcess* peer,
                       const QFileStore& file,
                       const base::FilePath& save_path,
                       base::TimeDelta timeout);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TESTS_SUPPORT_PEER_FILE_DOWNLOAD_H_
