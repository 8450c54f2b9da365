// The keep-alive login records as bytes, and the session wrapper's values
// without a session.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/jbase/byte_stream.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/common/keepalive_login_protocol.h"

namespace common {
namespace {

TEST(KeepaliveLoginProtocolTest, RequestBytes) {
  struct Case {
    int32_t peer_id, local_id, index;
    const char* login_text;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {23, 21, 0, "", {0, 0, 0, 0x17, 0, 0, 0, 0x15, 0, 0, 0, 0, 0}},
      {-1,
       0x01020304,
       7,
       "ab",
       {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 0, 0, 0, 7, 2, 'a', 'b'}},
  };
  for (const Case& c : cases) {
    KeepaliveLoginRequest request;
    request.peer_id = c.peer_id;
    request.local_id = c.local_id;
    request.index = c.index;
    request.login_text = c.login_text;
    EXPECT_EQ(EncodeKeepaliveLoginRequest(request), c.bytes);
    const KeepaliveLoginRequest back =
        ParseKeepaliveLoginRequest(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(back.peer_id, request.peer_id);
    EXPECT_EQ(back.local_id, request.local_id);
    EXPECT_EQ(back.index, request.index);
    EXPECT_EQ(back.login_text, request.login_text);
  }
}

TEST(KeepaliveLoginProtocolTest, AnswerBytes) {
  EXPECT_EQ(EncodeKeepaliveLoginAnswer(-2005),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xF8, 0x2B}));
  const std::vector<uint8_t> bytes = EncodeKeepaliveLoginAnswer(-2041);
  EXPECT_EQ(ParseKeepaliveLoginAnswer(bytes.data(), bytes.size()), -2041);
}

TEST(KeepaliveLoginProtocolTest, ShortBodiesThrow) {
  const std::vector<uint8_t> twelve(12, 0);
  const std::vector<uint8_t> bad_prefix = {0, 0, 0, 1, 0, 0, 0,
                                           2, 0, 0, 0, 3, 5, 'x'};
  const std::vector<const std::vector<uint8_t>*> requests = {&twelve,
                                                             &bad_prefix};
  for (const auto* body : requests) {
    bool threw = false;
    try {
      ParseKeepaliveLoginRequest(body->data(), body->size());
    } catch (base::ByteStream::Exception* e) {
      threw = true;
      EXPECT_NE(e->ToString().find("ByteStreamExcept: "), std::string::npos);
      delete e;
    }
    EXPECT_TRUE(threw) << body->size();
  }
  const uint8_t three[3] = {0, 0, 0};
  bool threw = false;
  try {
    ParseKeepaliveLoginAnswer(three, sizeof(three));
  } catch (base::ByteStream::Exception* e) {
    threw = true;
    delete e;
  }
  EXPECT_TRUE(threw);
}

TEST(AioSessionWrapperTest, ValuesAndKeyWithoutSession) {
  AioSessionWrapper plain;
  EXPECT_EQ(plain.state, 0);
  EXPECT_EQ(plain.peer_id, -1);
  EXPECT_EQ(plain.GetPeerId(), -1);
  EXPECT_EQ(plain.GetKey(), 0x00000000FFFFFFFFull);
  EXPECT_EQ(AioSessionWrapper::WrapperOf(nullptr), nullptr);

  AioSessionWrapper login(21, 23);
  login.index = 4;
  login.state = kWrapperLoggedIn;
  EXPECT_EQ(login.GetKey(), (uint64_t{21} << 32) | 23u);
  login.Close();
  EXPECT_EQ(login.state, 0);
  EXPECT_EQ(login.local_id, 21);
  EXPECT_EQ(login.peer_id, 23);
  EXPECT_EQ(login.index, 4);
  EXPECT_EQ(login.session(), nullptr);
}

}  // namespace
}  // namespace common
