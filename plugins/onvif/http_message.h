// HTTP/1.1 as the SOAP client speaks it: one POST per connection, and a
// reader of the answer that never holds more than the reply bound, whatever
// the camera sends or claims (plain, sized and chunked bodies).
#ifndef PLUGINS_ONVIF_HTTP_MESSAGE_H_
#define PLUGINS_ONVIF_HTTP_MESSAGE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/onvif/transport.h"

namespace onvif {

// Replies above this many bytes (status line, headers and body as sent)
// are refused.
constexpr size_t kMaxReplyBytes = 1024 * 1024;

struct HttpResponse {
  int status = 0;
  // Names in lower case, in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::vector<std::string> HeaderValues(std::string_view lower_name) const;
};

// The request bytes of a POST of `body` to `path` on `host_port` (the Host
// header), with `extra_headers` (complete lines, each ending in CRLF).
std::string BuildHttpPost(const std::string& host_port,
                          const std::string& path,
                          const std::string& content_type,
                          const std::string& extra_headers,
                          std::string_view body);

// Reads one answer, skipping interim (1xx) ones. False when it is
// malformed, cut short, longer than `limit` bytes in all, or the deadline
// passes; at most `limit` + 1 bytes are ever read from `connection`.
bool ReadHttpResponse(StreamConnection& connection,
                      Deadline deadline,
                      size_t limit,
                      HttpResponse* response);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_HTTP_MESSAGE_H_
