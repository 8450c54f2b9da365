// Small helpers for stream addresses: putting a login into an address so a
// player can open a stream that asks for one, removing it again for logs,
// and an IPv4 address as a plain number.
#ifndef CORE_VV_PTZ_STREAM_URL_H_
#define CORE_VV_PTZ_STREAM_URL_H_

#include <cstdint>
#include <string>

#include "net/ip_address.h"

namespace vv {

// `url` with `user` and `password` as its user information, escaped as a
// web address escapes them, replacing any it had; scheme, host, port and
// path stay. An empty user gives `url` unchanged; an address without
// "scheme://host" gives "".
std::string AddUrlCredentials(const std::string& url,
                              const std::string& user,
                              const std::string& password);

// `url` without its user information, for every log line that names a
// location. Text that is no such address comes back as it is.
std::string StripUrlCredentials(const std::string& url);

// `text` (a log line) with the user information of every address in it
// removed.
std::string StripCredentialsInText(const std::string& text);

// The four bytes of an IPv4 address, the first in the top eight bits. The
// caller guarantees an IPv4 address.
uint32_t IPAddressToUint32(const net::IPAddress& address);

}  // namespace vv

#endif  // CORE_VV_PTZ_STREAM_URL_H_
