#include "core/vv/ptz/stream_url.h"

#include "gtest/gtest.h"

namespace vv {
namespace {

TEST(StreamUrlTest, CredentialsGoIntoTheAuthority) {
  struct Case {
    const char* url;
    const char* user;
    const char* password;
    const char* want;
  } cases[] = {
      {"rtsp://10.0.0.5:554/live/main", "admin", "secret",
       "rtsp://admin:secret@10.0.0.5:554/live/main"},
      // Characters that would move the host are escaped.
      {"rtsp://cam:554/s", "a:b", "p@ss:w/d",
       "rtsp://a%3Ab:p%40ss%3Aw%2Fd@cam:554/s"},
      // A login already there is replaced.
      {"http://old:pw@host:8080/x?y=1", "new", "pw2",
       "http://new:pw2@host:8080/x?y=1"},
      {"http://host", "u", "p", "http://u:p@host/"},
      {"udp://127.0.0.1:1234", "u", "", "udp://u@127.0.0.1:1234/"},
      // Not addresses.
      {"/home/me/film.mp4", "u", "p", ""},
      {"rtsp://:554/x", "u", "p", ""},
      {"://host/x", "u", "p", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddUrlCredentials(c.url, c.user, c.password), c.want) << c.url;
}

TEST(StreamUrlTest, EmptyUserLeavesTheTextAlone) {
  for (const char* url : {"rtsp://h/x", "not a url", "", "concat:a|b"})
    EXPECT_EQ(AddUrlCredentials(url, "", "ignored"), url);
}

TEST(StreamUrlTest, StrippingRemovesTheLoginOnly) {
  EXPECT_EQ(StripUrlCredentials("rtsp://u:p%40w@cam:554/s?x#f"),
            "rtsp://cam:554/s?x#f");
  EXPECT_EQ(StripUrlCredentials("http://host/x"), "http://host/x");
  EXPECT_EQ(StripUrlCredentials("file:/tmp/a@b"), "file:/tmp/a@b");
  EXPECT_EQ(StripUrlCredentials(AddUrlCredentials("http://h:1/a", "me", "pw")),
            "http://h:1/a");
}

TEST(StreamUrlTest, LogLinesLoseEveryLogin) {
  struct Case {
    const char* line;
    const char* want;
  } cases[] = {
      {"Opening 'http://u:p%40w@h:1/a' for reading",
       "Opening 'http://h:1/a' for reading"},
      {"rtsp://a:b@x/1 and udp://c@y:2: failed",
       "rtsp://x/1 and udp://y:2: failed"},
      {"no address here", "no address here"},
      {"mail me@host", "mail me@host"},
      {"http://host/path@v2", "http://host/path@v2"},
      {"ends with ://", "ends with ://"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StripCredentialsInText(c.line), c.want);
}

// A quote ends an address in a log line: in a login it is escaped, or the
// line would keep the login in front of it.
TEST(StreamUrlTest, ALoginWithAQuoteLeavesNoTraceInALogLine) {
  const std::string added = AddUrlCredentials("rtsp://cam/s", "o'neil", "it's");
  EXPECT_EQ(added, "rtsp://o%27neil:it%27s@cam/s");
  EXPECT_EQ(StripCredentialsInText("opening '" + added + "'"),
            "opening 'rtsp://cam/s'");
}

TEST(StreamUrlTest, IPv4AsNumber) {
  EXPECT_EQ(IPAddressToUint32(net::IPAddress(192, 168, 1, 20)), 0xC0A80114u);
  EXPECT_EQ(IPAddressToUint32(net::IPAddress(0, 0, 0, 1)), 1u);
}

}  // namespace
}  // namespace vv
