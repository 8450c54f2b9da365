// The access server's side of the host's decision on a waiting attendee
// (774): admitted, it enters as any entry does; refused, its held entry is
// answered -2044.
#include <string>

#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "tests/server/access_server.h"

namespace testserver {

void AccessServer::OnAdmitWaiting(Connection* connection,
                                  RoomAttendee* sender,
                                  BodyReader& reader) {
  const std::string account = reader.Str();
  const bool admit = reader.Bool();
  if (!Room::IsPrivileged(sender->record)) {
    LOG(INFO) << "access server: \"" << connection->account
              << "\" may not decide on waiting \"" << account << "\"";
    return;
  }
  if (!Decide(account, admit ? common::OK : common::REFUSED_ENTRY_LOCK_STATE))
    LOG(INFO) << "access server: \"" << account << "\" does not wait";
}

}  // namespace testserver
