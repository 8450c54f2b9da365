/*
 * Splits a locator into host, port and name by position, refusing at the first part that breaks
 * the form, and joins the parts again so that the result parses back.
 */
#include "meeting/conference/play/download/remote_locator.h"

namespace play {

std::optional<RemoteLocator> ParseRemoteLocator(std::string_view text) {
  RemoteLocator locator;
  size_t at = 0;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos)
      return std::nullopt;
    // In "[::1]:4000/x" the closing bracket is at 4, so three characters from 1 give "::1".
    locator.host = std::string(text.substr(1, close - 1));
    at = close + 1;
    if (at >= text.size() || text[at] != ':')
      return std::nullopt;
  } else {
    at = text.find(':');
    if (at == std::string_view::npos)
      return std::nullopt;
    locator.host = std::string(text.substr(0, at));
  }
  // No host holds a slash (the name would start inside it) or brackets.
  if (locator.host.empty() ||
      locator.host.find_first_of("/[]") != std::string::npos) {
    return std::nullopt;
  }
  ++at;  // The colon.
  const size_t slash = text.find('/', at);
  if (slash == std::string_view::npos || slash == at || slash - at > 5)
    return std::nullopt;
  uint32_t port = 0;
  for (size_t i = at; i < slash; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9')
      return std::nullopt;
    port = port * 10 + static_cast<uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535)
    return std::nullopt;
  locator.port = static_cast<uint16_t>(port);
  locator.name = std::string(text.substr(slash + 1));
  if (locator.name.empty())
    return std::nullopt;
  return locator;
}

std::string FormatRemoteLocator(const RemoteLocator& locator) {
  const bool bracket = locator.host.find(':') != std::string::npos;
  std::string text = bracket ? "[" + locator.host + "]" : locator.host;
  text += ":" + std::to_string(locator.port) + "/" + locator.name;
  return text;
}

}  // namespace play
