// The address of a camera's service as cameras give it (an XAddr): an http
// or https URL with a host, an optional port and a path. Anything else is
// not an address: other schemes, user information, ports outside 1 to
// 65535, hosts that are empty, longer than 255 bytes or hold characters no
// host name or IP address has, and spaces or control characters.
#ifndef PLUGINS_ONVIF_SERVICE_ADDRESS_H_
#define PLUGINS_ONVIF_SERVICE_ADDRESS_H_

#include <string>
#include <string_view>

namespace onvif {

constexpr size_t kMaxHostLength = 255;

struct ServiceAddress {
  bool https = false;
  // Without the brackets of an IPv6 address.
  std::string host;
  int port = 0;
  // From the first "/", at least "/".
  std::string path;

  // "host:port", an IPv6 address in brackets: the Host header.
  std::string HostPort() const;
};

bool ParseServiceAddress(std::string_view text, ServiceAddress* address);

// The first http address of a space-separated XAddrs list, else its first
// https one; false when it holds neither.
bool PickServiceAddress(std::string_view xaddrs, ServiceAddress* address);

// Whether `host` could be a host of an address (a name, an IPv4 address or
// an IPv6 address without brackets) and `port` lies in 1 to 65535.
bool IsValidHostAndPort(const std::string& host, int port);

// "http://host:port/onvif/device_service", where cameras keep the device
// service unless they say otherwise.
ServiceAddress DefaultDeviceService(const std::string& host, int port);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_SERVICE_ADDRESS_H_
