// The locator of a record on a record server: `host:port/name`, or
// `[address]:port/name` for an IPv6 address. The port is decimal, 1 to
// 65535; host and name are not empty. The name goes to the server as it is.
#ifndef MEETING_CONFERENCE_PLAY_DOWNLOAD_REMOTE_LOCATOR_H_
#define MEETING_CONFERENCE_PLAY_DOWNLOAD_REMOTE_LOCATOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace play {

struct RemoteLocator {
  // Without brackets, also for an IPv6 address.
  std::string host;
  uint16_t port = 0;
  std::string name;
};

// Nothing for anything that is not a locator of the form above.
std::optional<RemoteLocator> ParseRemoteLocator(std::string_view text);

// The text ParseRemoteLocator reads back into the same locator; a host
// with a colon is bracketed.
std::string FormatRemoteLocator(const RemoteLocator& locator);

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_DOWNLOAD_REMOTE_LOCATOR_H_
