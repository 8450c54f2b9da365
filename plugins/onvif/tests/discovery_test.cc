/*
 * Drives device discovery end to end: scripted datagrams stand for cameras' answers, and the tests
 * check the probe sent, the addresses parsed from the answers and the entries handed to the
 * caller. Matches writes an answer, a ScriptedTransport delivers it, and Search runs SearchDevices
 * and turns its C-style buffer into comparable values. The last two tests cover the book that maps
 * a camera's host and port to its device service. That book outlives a single search, so they
 * empty it before they start and again when they finish.
 */
#include "plugins/onvif/discovery.h"

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/tests/support/scripted_transport.h"

namespace onvif {
namespace {

// Each string becomes one ProbeMatch, and a string may itself hold several addresses separated by
// a space. The default `relates_to` is a placeholder for the probe's id, which the parser test
// replaces by hand; passing another id makes an answer to somebody else's probe.
std::string Matches(const std::vector<std::string>& xaddrs,
                    const std::string& relates_to = "{{message-id}}") {
  std::string body;
  for (const std::string& xaddr : xaddrs) {
    body +=
        "<d:ProbeMatch><d:Types>dn:NetworkVideoTransmitter</d:Types>"
        "<d:XAddrs>" +
        xaddr + "</d:XAddrs></d:ProbeMatch>";
  }
  return "<?xml version=\"1.0\"?><e:Envelope "
         "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
         "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"
         "<e:Header><a:RelatesTo>" +
         relates_to + "</a:RelatesTo></e:Header><e:Body><d:ProbeMatches>" +
         body + "</d:ProbeMatches></e:Body></e:Envelope>";
}

// Owns its host text, so results stay valid after the search buffer is gone and can be compared
// with ==.
struct Entry {
  std::string host;
  int port;
  bool operator==(const Entry& other) const {
    return host == other.host && port == other.port;
  }
};

// `capacity` goes in as the caller's count, and the same variable comes back holding the number of
// entries found. It may be negative or larger than the buffer, which tests that SearchDevices
// applies its own bound.
std::vector<Entry> Search(test::ScriptedTransport& transport,
                          const char* target,
                          int32_t capacity,
                          int32_t* result) {
  // The eight spare entries lie past the largest count a search may report, so a small overrun
  // lands in memory the test owns and shows up in the last loop.
  std::vector<vv::OnvifSearchEntry> entries(vv::kOnvifMaxSearchEntries + 8);
  // The fill contains no zero byte, so a terminator found in a host was written by the search, and
  // an untouched port reads 0x7f7f7f7f.
  std::memset(entries.data(), 0x7f, entries.size() * sizeof(entries[0]));
  int32_t count = capacity;
  *result = SearchDevices(&transport, target, entries.data(), &count);
  std::vector<Entry> found;
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_NE(std::memchr(entries[i].host, 0, sizeof(entries[i].host)),
              nullptr);
    found.push_back({entries[i].host, entries[i].port});
  }
  // Nothing beyond the reported count was touched.
  for (size_t i = static_cast<size_t>(count); i < entries.size(); ++i)
    EXPECT_EQ(entries[i].port, 0x7f7f7f7f) << i;
  return found;
}

TEST(DiscoveryTest, TheProbeAsksForVideoTransmitters) {
  const std::string id = NewMessageId();
  // "urn:uuid:" takes 9 characters and the UUID 36, which makes 45. The version digit is at offset
  // 14 of the UUID, hence index 23 of the whole id, and 4 marks a random UUID.
  ASSERT_EQ(id.size(), 45u);
  EXPECT_EQ(id.compare(0, 9, "urn:uuid:"), 0);
  EXPECT_EQ(id[23], '4');
  EXPECT_NE(NewMessageId(), id);
  const std::string probe = BuildProbe(id);
  EXPECT_NE(probe.find("<a:MessageID>" + id + "</a:MessageID>"),
            std::string::npos);
  EXPECT_NE(probe.find("<d:Types>dn:NetworkVideoTransmitter</d:Types>"),
            std::string::npos);
  EXPECT_NE(probe.find("http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe"),
            std::string::npos);
}

TEST(DiscoveryTest, EachProbeMatchWithAUsableAddressIsACamera) {
  // One match gives at most one camera, taken from its first usable address: the second camera
  // lists port 8080 and an https address, and 8080 wins. A missing port becomes 80 for http and
  // 443 for https. A host of 255 characters still fits, 256 does not.
  struct Case {
    const char* name;
    std::string datagram;
    // Tells whether the datagram answers this probe at all. An answer without a usable address is
    // still an answer, so "no address" expects true with empty lists.
    bool answer;
    std::vector<std::string> hosts;
    std::vector<int> ports;
  } kCases[] = {
      {"two cameras",
       Matches({"http://10.0.0.5/onvif/device_service",
                "http://10.0.0.6:8080/d https://10.0.0.6/d"}),
       true,
       {"10.0.0.5", "10.0.0.6"},
       {80, 8080}},
      {"https only counts, to be refused later",
       Matches({"https://10.0.0.7/d"}),
       true,
       {"10.0.0.7"},
       {443}},
      {"ports outside 1 to 65535 drop the camera",
       Matches({"http://10.0.0.8:0/d", "http://10.0.0.9:65536/d",
                "http://10.0.0.10:65535/d"}),
       true,
       {"10.0.0.10"},
       {65535}},
      {"hosts too long for the entry drop the camera",
       Matches({"http://" + std::string(256, 'h') + "/d",
                "http://" + std::string(255, 'h') + "/d"}),
       true,
       {std::string(255, 'h')},
       {80}},
      {"no address", Matches({"", "urn:not-an-address"}), true, {}, {}},
      {"an answer to another probe",
       Matches({"http://10.0.0.5/d"}, "urn:x"),
       false,
       {},
       {}},
      {"not an answer",
       "<e:Envelope xmlns:e=\"x\"><e:Body/></e:Envelope>",
       false,
       {},
       {}},
      {"not XML", "\x01\x02garbage", false, {}, {}},
      {"a DTD",
       "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"http://1.2.3.4/\">]>" +
           Matches({"http://10.0.0.5/d"}).substr(21),
       false,
       {},
       {}},
  };
  // The DTD case supplies its own XML declaration, so it cuts the 21 characters of the one Matches
  // writes; a second declaration would make the text malformed for another reason.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string datagram = c.datagram;
    // The placeholder is 14 characters long, and its replacement does not contain it, so the loop
    // ends.
    for (size_t at;
         (at = datagram.find("{{message-id}}")) != std::string::npos;)
      datagram.replace(at, 14, "urn:uuid:1");
    std::vector<ServiceAddress> services;
    ASSERT_EQ(ParseProbeMatches(datagram, "urn:uuid:1", 64, &services),
              c.answer);
    if (!c.answer)
      continue;
    // Has to stop the test on a mismatch, because the loop below uses one index for all three
    // lists.
    ASSERT_EQ(services.size(), c.hosts.size());
    for (size_t i = 0; i < services.size(); ++i) {
      EXPECT_EQ(services[i].host, c.hosts[i]);
      EXPECT_EQ(services[i].port, c.ports[i]);
    }
  }
}

TEST(DiscoveryTest, ASearchListsAtMostTheGivenCountAndAtMost64) {
  // Two datagrams of 70 matches offer 140 entries, so the limit is reached within the first one. A
  // capacity of 1000 exceeds the 72 entries Search really has, and 64 must still hold. Zero and
  // negative capacities list nothing.
  std::vector<std::string> seventy(70, "http://10.1.1.1:81/d");
  struct Case {
    int32_t capacity;
    int32_t expected;
  } kCases[] = {{64, 64}, {1000, 64}, {10, 10}, {0, 0}, {-5, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.capacity);
    test::ScriptedTransport transport;
    transport.AddDatagram(Matches(seventy));
    transport.AddDatagram(Matches(seventy));
    int32_t result = 0;
    const std::vector<Entry> found =
        Search(transport, "239.255.255.250:3702", c.capacity, &result);
    EXPECT_EQ(static_cast<int32_t>(found.size()), c.expected);
    // A search that lists nothing reports -1, even when cameras did answer.
    EXPECT_EQ(result, c.expected ? 0 : -1);
    for (const Entry& entry : found)
      EXPECT_EQ(entry, (Entry{"10.1.1.1", 81}));
  }
}

TEST(DiscoveryTest, AGroupIsHeardOutAndACameraOnlyOnce) {
  test::ScriptedTransport group;
  group.AddDatagram("noise");
  group.AddDatagram(Matches({"http://10.0.0.1/d"}));
  group.AddDatagram(Matches({"http://10.0.0.2/d"}, "urn:uuid:other"));
  group.AddDatagram(Matches({"http://10.0.0.1/d", "http://10.0.0.3/d"}));
  int32_t result = -2;
  EXPECT_EQ(Search(group, "239.255.255.250:3702", 64, &result),
            (std::vector<Entry>{
                {"10.0.0.1", 80}, {"10.0.0.1", 80}, {"10.0.0.3", 80}}));
  EXPECT_EQ(result, 0);

  // A camera asked directly ends the search with its first answer.
  test::ScriptedTransport camera;
  camera.AddDatagram("noise");
  camera.AddDatagram(Matches({}));
  camera.AddDatagram(Matches({"http://10.0.0.4/d"}));
  EXPECT_EQ(Search(camera, "10.0.0.4:3702", 64, &result), std::vector<Entry>());
  EXPECT_EQ(result, -1);
  ASSERT_EQ(camera.sent().size(), 1u);
  EXPECT_NE(camera.sent()[0].find("Probe"), std::string::npos);
}

TEST(DiscoveryTest, BadTargetsSendNothing) {
  for (const char* target :
       {"", "239.255.255.250", "239.255.255.250:", "239.255.255.250:0",
        "239.255.255.250:65536", "cam.local:3702", "1.2.3.4:37o2", ":3702"}) {
    SCOPED_TRACE(target);
    test::ScriptedTransport transport;
    // An answer is waiting each time, so an empty result comes from the target being refused and
    // not from silence.
    transport.AddDatagram(Matches({"http://10.0.0.1/d"}));
    int32_t result = 0;
    EXPECT_TRUE(Search(transport, target, 64, &result).empty());
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(transport.sent().empty());
  }
  test::ScriptedTransport transport;
  int32_t count = 64;
  // The count is cleared even when the target is null, so a caller that ignores the result does
  // not walk unfilled entries.
  EXPECT_EQ(SearchDevices(&transport, nullptr, nullptr, &count), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(SearchDevices(&transport, "1.2.3.4:1", nullptr, nullptr), -1);
}

// A camera found by a search is asked at the device service it named.
TEST(DiscoveryTest, FoundCamerasKeepTheirDeviceService) {
  ForgetDeviceServicesForTesting();
  // A camera the book does not know gets the default path.
  EXPECT_EQ(DeviceServiceFor("10.0.0.5", 8080).path, "/onvif/device_service");
  test::ScriptedTransport transport;
  transport.AddDatagram(Matches({"http://10.0.0.5:8080/own/place"}));
  int32_t result = 0;
  // Only the side effect matters here: the search stores the path from the answer under the host
  // and port it named. Port 80 of the same host is another key and keeps the default.
  Search(transport, "10.0.0.5:3702", 64, &result);
  ASSERT_EQ(result, 0);
  const ServiceAddress service = DeviceServiceFor("10.0.0.5", 8080);
  EXPECT_EQ(service.path, "/own/place");
  EXPECT_EQ(DeviceServiceFor("10.0.0.5", 80).path, "/onvif/device_service");
  ForgetDeviceServicesForTesting();
}

TEST(DiscoveryTest, TheBookForgetsOldCamerasBeyondItsBound) {
  ForgetDeviceServicesForTesting();
  ServiceAddress own;
  own.host = "h";
  own.path = "/own";
  // All entries share one host and differ only in port, so ten more than the bound are distinct
  // cameras and ten of them must be dropped.
  for (int port = 1; port <= static_cast<int>(kMaxRememberedCameras) + 10;
       ++port) {
    own.port = port;
    RememberDeviceService("h", port, own);
  }
  int remembered = 0;
  for (int port = 1; port <= static_cast<int>(kMaxRememberedCameras) + 10;
       ++port) {
    // The comparison adds 1 for a remembered camera and 0 for one that fell back to the default
    // path.
    remembered += DeviceServiceFor("h", port).path == "/own";
  }
  EXPECT_EQ(remembered, static_cast<int>(kMaxRememberedCameras));
  // The count alone would also hold if new cameras were turned away; this shows that the latest
  // one is kept.
  EXPECT_EQ(DeviceServiceFor("h", kMaxRememberedCameras + 10).path, "/own");
  ForgetDeviceServicesForTesting();
}

}  // namespace
}  // namespace onvif
