/*
 * Sends one probe and collects the answers until the time is up, the entries are full or a single
 * camera has answered. SearchDevices drives it: the id from NewMessageId goes out through
 * BuildProbe, and ParseProbeMatches then uses it to drop answers to other probes. Each address
 * found goes both to the caller's entries and into the device service book.
 */
#include "plugins/onvif/discovery.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/digest_functions.h"
#include "plugins/onvif/xml_walker.h"

namespace onvif {
namespace {

// The largest UDP payload.
constexpr int kMaxDatagram = 65535;

struct Target {
  std::string address;
  int port = 0;
  bool multicast = false;
};

// Takes a dotted IPv4 address only and resolves no names, so "localhost:3702" fails. On false,
// target may already be partly filled.
bool ParseTarget(const char* text, Target* target) {
  if (!text)
    return false;
  const std::string_view value(text);
  const size_t colon = value.rfind(':');
  if (colon == std::string_view::npos)
    return false;
  target->address = std::string(value.substr(0, colon));
  in_addr address{};
  if (inet_pton(AF_INET, target->address.c_str(), &address) != 1)
    return false;
  const std::string_view port = value.substr(colon + 1);
  const auto [end, error] =
      std::from_chars(port.data(), port.data() + port.size(), target->port);
  // The number must reach the end of the text, which refuses "37O2"; "-1" does parse and falls to
  // the range check.
  if (port.empty() || error != std::errc() ||
      end != port.data() + port.size() || target->port < 1 ||
      target->port > 65535) {
    return false;
  }
  // 224.0.0.0/4
  target->multicast = (ntohl(address.s_addr) >> 28) == 0xE;
  return true;
}

}  // namespace

// The id is inserted without XML escaping, so it must hold no markup characters; the one from
// NewMessageId has only letters, digits, colons and dashes.
std::string BuildProbe(const std::string& message_id) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
         "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
         "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\">"
         "<s:Header><a:Action s:mustUnderstand=\"1\">"
         "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
         "<a:MessageID>" +
         message_id +
         "</a:MessageID><a:ReplyTo><a:Address>"
         "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"
         "</a:Address></a:ReplyTo><a:To s:mustUnderstand=\"1\">"
         "urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To></s:Header>"
         "<s:Body><d:Probe><d:Types>dn:NetworkVideoTransmitter</d:Types>"
         "</d:Probe></s:Body></s:Envelope>";
}

std::string NewMessageId() {
  std::string bytes = RandomBytes(16);
  if (bytes.size() != 16)
    return std::string();
  // Sets the version and variant bits of a random UUID: 0xFF in these two bytes becomes 0x4F and
  // 0xBF, so the third group starts with 4 and the fourth with 8, 9, a or b.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  const std::string hex = HexEncode(bytes);
  return "urn:uuid:" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" +
         hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" + hex.substr(20);
}

bool ParseProbeMatches(std::string_view datagram,
                       const std::string& message_id,
                       size_t max,
                       std::vector<ServiceAddress>* services) {
  // Collected aside, so that the caller's vector changes only when the whole datagram is accepted.
  std::vector<ServiceAddress> found;
  bool matches = false;
  bool other_probe = false;
  const bool read = WalkXml(
      datagram,
      [&](const XmlElement& element) {
        if (element.path.size() == 3 &&
            element.EndsWith({"Envelope", "Body", "ProbeMatches"})) {
          matches = true;
        }
        return true;
      },
      [&](const XmlElement& element) {
        // One differing RelatesTo spoils the whole datagram, wherever it stands, since the verdict
        // waits for the end of the walk. An answer without that element is not refused for it.
        if (element.path.size() == 3 &&
            element.EndsWith({"Envelope", "Header", "RelatesTo"}) &&
            element.text != message_id) {
          other_probe = true;
        } else if (element.path.size() == 5 &&
                   element.EndsWith({"Envelope", "Body", "ProbeMatches",
                                     "ProbeMatch", "XAddrs"}) &&
                   found.size() < max) {
          ServiceAddress service;
          if (PickServiceAddress(element.text, &service))
            found.push_back(std::move(service));
        }
        return true;
      });
  if (!read || !matches || other_probe)
    return false;
  *services = std::move(found);
  return true;
}

int32_t SearchDevices(Transport* transport,
                      const char* target_text,
                      vv::OnvifSearchEntry* entries,
                      int32_t* count) {
  if (!count)
    return -1;
  // On entry *count is the room offered, so it is read before being zeroed. A negative count or
  // null entries give capacity 0 and the result -1.
  const int32_t capacity =
      entries ? std::clamp(*count, 0, vv::kOnvifMaxSearchEntries) : 0;
  *count = 0;
  Target target;
  if (capacity == 0 || !ParseTarget(target_text, &target))
    return -1;
  std::unique_ptr<DatagramSocket> socket = transport->OpenDatagramSocket();
  const std::string message_id = NewMessageId();
  if (!socket || message_id.empty() ||
      !socket->SendTo(BuildProbe(message_id), target.address, target.port)) {
    return -1;
  }
  // Fixed once for the whole loop, so that unrelated datagrams cannot prolong the search.
  const Deadline deadline = Clock::now() + kProbeListenTime;
  std::vector<char> buffer(kMaxDatagram);
  int32_t written = 0;
  while (written < capacity) {
    const int length = socket->Receive(buffer.data(), kMaxDatagram, deadline);
    // Entries written before this point still count, so the search can end here with 0.
    if (length < 0)
      break;
    std::vector<ServiceAddress> services;
    // Passing the room left keeps the unchecked written++ below in bounds: with capacity 4 and 3
    // written, at most one service comes back.
    if (!ParseProbeMatches(
            std::string_view(buffer.data(), static_cast<size_t>(length)),
            message_id, static_cast<size_t>(capacity - written), &services)) {
      continue;
    }
    for (const ServiceAddress& service : services) {
      vv::OnvifSearchEntry& entry = entries[written++];
      entry.port = service.port;
      vv::CopyOnvifText(entry.host, sizeof(entry.host), service.host);
      // Repeated answers are not merged: the same host and port twice fill two entries, while the
      // book keeps the later address.
      RememberDeviceService(service.host, service.port, service);
    }
    if (!target.multicast)
      break;
  }
  *count = written;
  return written > 0 ? 0 : -1;
}

}  // namespace onvif
