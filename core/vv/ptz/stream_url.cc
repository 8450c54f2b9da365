#include "core/vv/ptz/stream_url.h"

#include <cctype>
#include <cstdio>

namespace vv {

namespace {

struct Parts {
  std::string scheme;     // without "://"
  std::string authority;  // without user information
  std::string rest;       // path, query and fragment
  bool had_userinfo = false;
};

bool IsSchemeChar(char c, bool first) {
  if (std::isalpha(static_cast<unsigned char>(c)))
    return true;
  return !first && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
                    c == '-' || c == '.');
}

bool Split(const std::string& url, Parts* parts) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0)
    return false;
  for (size_t i = 0; i < colon; i++) {
    if (!IsSchemeChar(url[i], i == 0))
      return false;
  }
  parts->scheme = url.substr(0, colon);
  const size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos)
    end = url.size();
  std::string authority = url.substr(start, end - start);
  // The last "@" ends the user information: a password may hold one only
  // escaped, but a careless address may not have escaped it.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    parts->had_userinfo = true;
    authority = authority.substr(at + 1);
  }
  if (authority.empty() || authority[0] == ':')
    return false;
  for (char c : authority) {
    if (std::isspace(static_cast<unsigned char>(c)))
      return false;
  }
  parts->authority = authority;
  parts->rest = url.substr(end);
  return true;
}

// The user-information escape set of web addresses, and the quote that
// ends an address in a log line, so that stripping a line finds the login.
std::string EscapeUserInfo(const std::string& text) {
  static const char kEscaped[] = " \"#<>?`{}/:;=@[\\]^|%'";
  std::string out;
  for (unsigned char c : text) {
    bool escape = c < 0x21 || c >= 0x7F;
    for (const char* e = kEscaped; *e && !escape; e++)
      escape = c == *e;
    if (escape) {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string AddUrlCredentials(const std::string& url,
                              const std::string& user,
                              const std::string& password) {
  if (user.empty())
    return url;
  Parts parts;
  if (!Split(url, &parts))
    return std::string();
  std::string userinfo = EscapeUserInfo(user);
  if (!password.empty())
    userinfo += ":" + EscapeUserInfo(password);
  std::string rest = parts.rest.empty() ? "/" : parts.rest;
  if (rest[0] != '/')
    rest = "/" + rest;
  return parts.scheme + "://" + userinfo + "@" + parts.authority + rest;
}

std::string StripUrlCredentials(const std::string& url) {
  Parts parts;
  if (!Split(url, &parts) || !parts.had_userinfo)
    return url;
  return parts.scheme + "://" + parts.authority + parts.rest;
}

std::string StripCredentialsInText(const std::string& text) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t mark = text.find("://", from);
    if (mark == std::string::npos)
      break;
    const size_t start = mark + 3;
    size_t end = text.find_first_of("/?#'\" \t\r\n<>", start);
    if (end == std::string::npos)
      end = text.size();
    const size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
    out.append(text, from, start - from);
    from =
        (at != std::string::npos && at >= start && at < end) ? at + 1 : start;
  }
  out.append(text, from, std::string::npos);
  return out;
}

uint32_t IPAddressToUint32(const net::IPAddress& address) {
  const net::IPAddressBytes& bytes = address.bytes();
  return (static_cast<uint32_t>(bytes[0]) << 24) |
         (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) |
         static_cast<uint32_t>(bytes[3]);
}

}  // namespace vv
