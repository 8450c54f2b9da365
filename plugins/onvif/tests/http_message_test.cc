/*
 * Checks how HTTP replies are read from a connection and how a POST request is written. Read puts
 * scripted bytes behind a ScriptedTransport connection and runs ReadHttpResponse on it, so a case
 * is just the reply's text and how it is cut into pieces. The tests cover each way a body can end,
 * malformed replies, and the bound on how much is read.
 */
#include "plugins/onvif/http_message.h"

#include <string>

#include "gtest/gtest.h"
#include "plugins/onvif/tests/support/scripted_transport.h"

namespace onvif {
namespace {

// Reads `bytes` handed out in pieces of `piece` bytes.
bool Read(const std::string& bytes,
          size_t piece,
          HttpResponse* response,
          size_t* read = nullptr,
          size_t limit = kMaxReplyBytes) {
  test::ScriptedTransport transport;
  transport.AddReply(bytes, piece);
  auto connection = transport.Connect("camera", 80, Clock::now());
  const bool ok = ReadHttpResponse(*connection, Clock::now(), limit, response);
  // Filled in whether or not the reply was accepted, since the bound tests need the figure for
  // replies that are refused.
  if (read)
    *read = transport.most_read();
  return ok;
}

TEST(HttpMessageTest, AnswersAreReadWhateverTheBodyKind) {
  // A sized body stops at its length, so "hello" with length 2 gives "he". Chunk sizes are
  // hexadecimal: A announces the ten digits. An interim 100 reply is skipped, and the status comes
  // from the reply after it.
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::string body;
  } kCases[] = {
      {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200,
       "hello"},
      {"sized, more after it",
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", 200, "he"},
      {"until the close", "HTTP/1.0 500 Oops\r\n\r\nall of it", 500,
       "all of it"},
      {"chunked, extensions and trailers",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "3;name=v\r\nabc\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n",
       200, "abc0123456789"},
      {"interim answer first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 401 No\r\nContent-Length: 0\r\n"
       "\r\n",
       401, ""},
      {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 1\n\nx", 200, "x"},
      {"no body", "HTTP/1.1 204 No Content\r\n\r\n", 204, ""},
      {"no reason", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", 200, "x"},
  };
  for (const Case& c : kCases) {
    // Small pieces split line ends, chunk sizes and bodies across reads, so a parser that expects
    // a whole line in one read would fail here.
    for (size_t piece : {0, 1, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " +
                   std::to_string(piece));
      HttpResponse response;
      ASSERT_TRUE(Read(c.bytes, piece, &response));
      EXPECT_EQ(response.status, c.status);
      EXPECT_EQ(response.body, c.body);
    }
  }
}

TEST(HttpMessageTest, HeadersKeepOrderAndFoldedLines) {
  HttpResponse response;
  ASSERT_TRUE(Read(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"a\"\r\n"
      "www-authenticate: Digest realm=\"b\",\r\n nonce=\"n\"\r\n"
      "Content-Length: 0\r\n\r\n",
      0, &response));
  // Names match in any case, and values come back in the order they arrived. The folded line is
  // joined to its header with a single space.
  EXPECT_EQ(response.HeaderValues("www-authenticate"),
            (std::vector<std::string>{"Basic realm=\"a\"",
                                      "Digest realm=\"b\", nonce=\"n\""}));
}

TEST(HttpMessageTest, MalformedOrCutAnswersFail) {
  // Each text breaks one rule: a wrong protocol or version, a bad status, a header without a colon
  // or a fold with nothing before it, lengths that disagree, are negative or overflow, and bad
  // chunk framing. Others simply stop too soon; a last chunk of 0 still needs the empty line after
  // it.
  const char* kCases[] = {
      "",
      "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort",
      "HTTP/2 200 OK\r\n\r\n",
      "HTTP/1.1 2x0 OK\r\n\r\n",
      "HTTP/1.1 099 Low\r\n\r\n",
      "SIP/2.0 200 OK\r\n\r\n",
      "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n",
      "HTTP/1.1 200 OK\r\n folded first\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
      "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n",
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n",
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n",
  };
  for (const char* bytes : kCases) {
    SCOPED_TRACE(bytes);
    HttpResponse response;
    EXPECT_FALSE(Read(bytes, 0, &response));
  }
}

// Whatever the camera claims, no more than the bound (and one byte to tell)
// is read.
TEST(HttpMessageTest, AnswersAboveTheBoundAreRefusedUnread) {
  const std::string huge(2 * kMaxReplyBytes, 'x');
  std::string chunked;
  // 0x8000 is 32768, and 64 such chunks make 2097152 bytes, the same total as the claimed length
  // and as the single chunk of 0x200000.
  for (size_t i = 0; i < 64; ++i)
    chunked += "8000\r\n" + std::string(0x8000, 'y') + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    // A size claimed up front can be refused before the body is read, so 16 KiB is enough there.
    // Without such a claim, the reader learns that a reply is too long only from the byte after
    // the bound.
    size_t most_read;
  } kCases[] = {
      {"claimed length",
       "HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n" + huge, 16 * 1024},
      {"one huge chunk",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n200000\r\n" + huge,
       16 * 1024},
      {"many chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked,
       kMaxReplyBytes + 1},
      {"until the close", "HTTP/1.1 200 OK\r\n\r\n" + huge, kMaxReplyBytes + 1},
      {"endless headers", "HTTP/1.1 200 OK\r\nX: " + huge, kMaxReplyBytes + 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HttpResponse response;
    size_t read = 0;
    EXPECT_FALSE(Read(c.bytes, 0, &response, &read));
    EXPECT_LE(read, c.most_read);
  }
  // Exactly at the bound is still an answer.
  const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
  HttpResponse response;
  // The bound covers the headers too: the head takes 19 bytes, so the largest body here is
  // kMaxReplyBytes - 19.
  ASSERT_TRUE(Read(head + std::string(kMaxReplyBytes - head.size(), 'z'), 0,
                   &response));
  EXPECT_EQ(response.body.size(), kMaxReplyBytes - head.size());
}

TEST(HttpMessageTest, PostNamesHostLengthAndClose) {
  // Extra headers bring their own line end, and the empty line follows them. The length of 4
  // counts the bytes of "<a/>".
  EXPECT_EQ(BuildHttpPost("10.0.0.5:80", "/onvif/device_service",
                          "application/soap+xml", "X-A: 1\r\n", "<a/>"),
            "POST /onvif/device_service HTTP/1.1\r\nHost: 10.0.0.5:80\r\n"
            "Content-Type: application/soap+xml\r\nContent-Length: 4\r\n"
            "Connection: close\r\nX-A: 1\r\n\r\n<a/>");
}

}  // namespace
}  // namespace onvif
