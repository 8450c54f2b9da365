// An accepted locator formats back to one that reads as the same host,
// port and name; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "meeting/conference/play/download/remote_locator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<play::RemoteLocator> locator =
      play::ParseRemoteLocator(text);
  if (!locator)
    return 0;
  if (locator->host.empty() || locator->name.empty() || locator->port == 0)
    std::abort();
  const std::optional<play::RemoteLocator> again =
      play::ParseRemoteLocator(play::FormatRemoteLocator(*locator));
  if (!again || again->host != locator->host || again->port != locator->port ||
      again->name != locator->name) {
    std::abort();
  }
  return 0;
}
