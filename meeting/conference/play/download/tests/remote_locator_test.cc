#include "meeting/conference/play/download/remote_locator.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace play {
namespace {

TEST(RemoteLocatorTest, LocatorsAreSplitOrRefused) {
  struct Case {
    std::string text;
    bool accepted;
    std::string host;
    uint16_t port;
    std::string name;
  };
  const Case cases[] = {
      {"127.0.0.1:9000/rooms/a.rec", true, "127.0.0.1", 9000, "rooms/a.rec"},
      {"records.example:1/x", true, "records.example", 1, "x"},
      {"[::1]:65535/a b", true, "::1", 65535, "a b"},
      {"host:080/n", true, "host", 80, "n"},
      {"host:0/n", false, "", 0, ""},
      {"host:65536/n", false, "", 0, ""},
      {"host:99999/n", false, "", 0, ""},
      {"host:12ab/n", false, "", 0, ""},
      {"host:-1/n", false, "", 0, ""},
      {"host:/n", false, "", 0, ""},
      {"host/n", false, "", 0, ""},
      {"host:9000", false, "", 0, ""},
      {":9000/n", false, "", 0, ""},
      {"[]:9000/n", false, "", 0, ""},
      {"[::1]9000/n", false, "", 0, ""},
      {"[::1:9000/n", false, "", 0, ""},
      {"host:9000/", false, "", 0, ""},
      {"::1:9000/n", false, "", 0, ""},
      {"a/b:9000/n", false, "", 0, ""},
      {"[a/b]:9000/n", false, "", 0, ""},
      {"[a[b]:9000/n", false, "", 0, ""},
      {"[abc]:9000/n", true, "abc", 9000, "n"},
      {"", false, "", 0, ""},
      {"host:0000009000/n", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<RemoteLocator> locator = ParseRemoteLocator(c.text);
    ASSERT_EQ(locator.has_value(), c.accepted);
    if (!locator)
      continue;
    EXPECT_EQ(locator->host, c.host);
    EXPECT_EQ(locator->port, c.port);
    EXPECT_EQ(locator->name, c.name);
    const std::optional<RemoteLocator> again =
        ParseRemoteLocator(FormatRemoteLocator(*locator));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->host, c.host);
    EXPECT_EQ(again->port, c.port);
    EXPECT_EQ(again->name, c.name);
  }
}

}  // namespace
}  // namespace play
