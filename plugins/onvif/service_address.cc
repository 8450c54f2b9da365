#include "plugins/onvif/service_address.h"

#include <cctype>
#include <charconv>

namespace onvif {
namespace {

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
         c == '_';
}

bool IsIPv6Character(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

bool IsValidHost(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostLength)
    return false;
  const bool ipv6 = host.find(':') != std::string_view::npos;
  for (char c : host) {
    if (!(ipv6 ? IsIPv6Character(c) : IsNameCharacter(c)))
      return false;
  }
  return true;
}

bool ParsePort(std::string_view text, int* port) {
  if (text.empty() || text.size() > 5)
    return false;
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > 65535) {
    return false;
  }
  *port = value;
  return true;
}

}  // namespace

std::string ServiceAddress::HostPort() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool ParseServiceAddress(std::string_view text, ServiceAddress* address) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return false;
  }
  ServiceAddress result;
  const size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos)
    return false;
  std::string scheme(text.substr(0, scheme_end));
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "https")
    result.https = true;
  else if (scheme != "http")
    return false;
  std::string_view rest = text.substr(scheme_end + 3);
  const size_t path_start = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, path_start);
  if (authority.find('@') != std::string_view::npos)
    return false;
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return false;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':')
        return false;
      port = after.substr(1);
      if (port.empty())
        return false;
    }
    if (host.find(':') == std::string_view::npos)
      return false;
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty())
        return false;
    }
    if (host.find(':') != std::string_view::npos)
      return false;
  }
  if (!IsValidHost(host))
    return false;
  result.host = std::string(host);
  result.port = result.https ? 443 : 80;
  if (!port.empty() && !ParsePort(port, &result.port))
    return false;
  if (path_start == std::string_view::npos) {
    result.path = "/";
  } else {
    std::string_view path = rest.substr(path_start);
    path = path.substr(0, path.find('#'));
    result.path = path.empty() || path.front() != '/' ? "/" + std::string(path)
                                                      : std::string(path);
  }
  *address = std::move(result);
  return true;
}

bool PickServiceAddress(std::string_view xaddrs, ServiceAddress* address) {
  bool have_https = false;
  ServiceAddress https;
  size_t i = 0;
  while (i < xaddrs.size()) {
    while (i < xaddrs.size() &&
           std::isspace(static_cast<unsigned char>(xaddrs[i]))) {
      ++i;
    }
    const size_t start = i;
    while (i < xaddrs.size() &&
           !std::isspace(static_cast<unsigned char>(xaddrs[i]))) {
      ++i;
    }
    if (start == i)
      break;
    ServiceAddress candidate;
    if (!ParseServiceAddress(xaddrs.substr(start, i - start), &candidate))
      continue;
    if (!candidate.https) {
      *address = std::move(candidate);
      return true;
    }
    if (!have_https) {
      https = std::move(candidate);
      have_https = true;
    }
  }
  if (have_https)
    *address = std::move(https);
  return have_https;
}

bool IsValidHostAndPort(const std::string& host, int port) {
  return IsValidHost(host) && port >= 1 && port <= 65535;
}

ServiceAddress DefaultDeviceService(const std::string& host, int port) {
  ServiceAddress address;
  address.host = host;
  address.port = port;
  address.path = "/onvif/device_service";
  return address;
}

}  // namespace onvif
