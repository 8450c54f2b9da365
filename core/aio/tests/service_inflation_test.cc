// Compressed messages reach the handler whole and in the order they were
// sent among plain ones, whether the service inflates them in line or away
// from its thread, on streams (also when the peer's input ends right behind
// them) and on datagrams; a compressed body that does not inflate ends a
// stream connection as it always did.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "compression/compression_utils.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

// One message whose body goes compressed, in as many pieces as it needs,
// each with the gzip flag.
std::string Packed(uint16_t cmd, const std::string& body) {
  std::string gz;
  if (!compression::GzipCompress(body, &gz))
    return std::string();
  const size_t count = std::max<size_t>(
      1, (gz.size() + kMaxPduPieceBody - 1) / kMaxPduPieceBody);
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t mask =
        static_cast<uint8_t>(kPduFlagGzip | (i == 0 ? kPduFlagFirst : 0) |
                             (i + 1 == count ? kPduFlagLast : 0));
    out += test::Piece(cmd, gz.substr(i * kMaxPduPieceBody, kMaxPduPieceBody),
                       static_cast<uint8_t>(count), mask);
  }
  return out;
}

// A body of `n` bytes that compresses well and differs per seed.
std::string Compressible(size_t n, int seed) {
  std::string body(n, static_cast<char>('a' + seed % 26));
  for (size_t i = 0; i < n; i += 4096)
    body[i] = static_cast<char>(seed);
  return body;
}

struct Sent {
  uint16_t cmd;
  std::string body;
};

class ServiceInflationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&server_, 44, true, 16));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  // Large and small compressed messages between plain ones, and a run of
  // small compressed ones long enough to pass what is inflated in line.
  static std::vector<Sent> Mixed() {
    std::vector<Sent> sent = {
        {500, Compressible(2 << 20, 1)},
        {501, "after the first"},
        {502, Compressible(100 << 10, 2)},
        {503, Compressible(1000, 3)},
        {504, std::string()},
    };
    for (int i = 0; i < 30; ++i)
      sent.push_back(
          {static_cast<uint16_t>(510 + i), Compressible(50 << 10, 10 + i)});
    sent.push_back({600, "the last"});
    return sent;
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  ServiceFactory registry_{&shared_};
};

TEST_F(ServiceInflationTest, StreamMessagesArriveWholeAndInOrder) {
  const uint16_t port =
      test::ListenOnFreePort(&server_, kDriveNative, kSocketTcp, true);
  ASSERT_NE(port, 0);
  struct Case {
    const char* name;
    size_t chunk;  // bytes per write; 0: all at once
    bool end_input;
  } const kCases[] = {
      // First, so that the session errors of the others' closes come later.
      {"input ends behind them", 0, true},
      {"all at once", 0, false},
      {"in small writes", 3000, false},
  };
  const std::vector<Sent> sent = Mixed();
  std::string wire;
  for (size_t i = 0; i < sent.size(); ++i) {
    // Every other one compressed; the large ones always.
    const bool packed = i % 2 == 0 || sent[i].body.size() > 64 * 1024;
    wire += packed ? Packed(sent[i].cmd, sent[i].body)
                   : test::Whole(sent[i].cmd, sent[i].body);
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const size_t before = server_.Count(Event::kMessage);
    test::PeerSocket peer;
    ASSERT_TRUE(peer.Connect(port));
    const size_t chunk = c.chunk ? c.chunk : wire.size();
    for (size_t at = 0; at < wire.size(); at += chunk)
      ASSERT_TRUE(peer.Write(wire.substr(at, chunk)));
    if (c.end_input)
      peer.ShutdownWrite();
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, before + sent.size()));
    const std::vector<Event> got = server_.Of(Event::kMessage);
    ASSERT_EQ(got.size(), before + sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[before + i].cmd, sent[i].cmd);
      EXPECT_TRUE(got[before + i].bytes == sent[i].body);
    }
    if (c.end_input) {
      // The end of input comes after every message, never before one.
      ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
      const Event error = server_.Of(Event::kError)[0];
      EXPECT_EQ(error.code, net::ERR_CONNECTION_CLOSED);
      EXPECT_EQ(error.key, got[before].key);
      EXPECT_TRUE(peer.WaitClosed());
    }
  }
}

TEST_F(ServiceInflationTest, ABodyThatDoesNotInflateEndsTheConnection) {
  const uint16_t port =
      test::ListenOnFreePort(&server_, kDriveNative, kSocketTcp, true);
  ASSERT_NE(port, 0);
  std::string gz;
  ASSERT_TRUE(compression::GzipCompress(std::string(1 << 20, 'x'), &gz));
  // States twice what it holds: too large to inflate in line either way.
  std::string lying = gz;
  lying[lying.size() - 2] = static_cast<char>(lying[lying.size() - 2] * 2);
  std::string corrupt = gz;
  for (size_t i = 20; i < 40; ++i)
    corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  struct Case {
    const char* name;
    std::string body;
  } const kCases[] = {
      {"a trailer that lies", lying},
      {"corrupt data", corrupt},
  };
  size_t delivered = 0;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    test::PeerSocket peer;
    ASSERT_TRUE(peer.Connect(port));
    const std::string wire =
        test::Whole(700, "before") +
        test::Piece(701, kCases[i].body, 1,
                    kPduFlagGzip | kPduFlagFirst | kPduFlagLast) +
        test::Whole(702, "never");
    ASSERT_TRUE(peer.Write(wire));
    ASSERT_TRUE(server_.WaitForCount(Event::kError, i + 1));
    EXPECT_EQ(server_.Of(Event::kError).back().code, net::ERR_INVALID_RESPONSE);
    EXPECT_TRUE(peer.WaitClosed());
    // Only what came before the broken body was delivered.
    ++delivered;
    const std::vector<Event> got = server_.Of(Event::kMessage);
    ASSERT_EQ(got.size(), delivered);
    EXPECT_EQ(got.back().cmd, 700);
  }
}

TEST_F(ServiceInflationTest, DatagramMessagesArriveWholeAndInOrder) {
  const uint16_t port = static_cast<uint16_t>(server_.Call<int>([this]() {
    scoped_refptr<Session> s =
        server_.impl()->CreateSession(kDriveNative, true, kSocketUdp, 0);
    const int listened = s ? s->ListenOnPort(0, 10) : -2;
    if (listened != 0 && listened != -1)
      return 0;
    server_.Keep(s);
    s->NeedMoreData(kPduHeaderSize, 1);
    std::unique_ptr<net::IPEndPoint> local;
    s->GetLocalAddress(&local);
    return local ? static_cast<int>(local->port()) : 0;
  }));
  ASSERT_NE(port, 0);
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::vector<Sent> sent = {
      // Within a datagram receive block (2 KiB) when compressed.
      {800, std::string(1 << 20, 'd')},
      {801, "plain behind it"},
      {802, Compressible(300, 5)},
  };
  // One datagram at a time, each once the one before was delivered:
  // datagrams may be dropped, the order of the deliveries is what counts.
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string datagram = i == 1 ? test::Whole(sent[i].cmd, sent[i].body)
                                        : Packed(sent[i].cmd, sent[i].body);
    ASSERT_EQ(sendto(fd, datagram.data(), datagram.size(), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(datagram.size()));
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1));
    const Event got = server_.Of(Event::kDatagram).back();
    EXPECT_EQ(got.cmd, sent[i].cmd);
    EXPECT_TRUE(got.bytes == sent[i].body);
  }
  close(fd);
}

}  // namespace
}  // namespace aio
