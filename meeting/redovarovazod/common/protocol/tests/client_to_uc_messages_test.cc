// The upgrade query's bodies as bytes and the handler's dispatch of the two
// commands.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/jbase/byte_stream.h"
#include "meeting/redovarovazod/base_io/base_io_manager.h"
#include "meeting/redovarovazod/common/data/database/upgrade_version.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_handler {
namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index outside the digit
  // table.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Returns 0 from the hook, which tells a dispatched answer apart from the base's 1, and copies the
// message because the original lives only for the call.
class RecordingHandler : public ClientToUCHandler {
 public:
  int OnGetUpgradeInfoRespond(
      const scoped_refptr<aio::Session>&,
      const ClientToUC_GetUpgradeInfoRespond& respond) override {
    last = respond;
    ++answers;
    return 0;
  }
  ClientToUC_GetUpgradeInfoRespond last;
  int answers = 0;
};

TEST(ClientToUCMessagesTest, RequestBody) {
  // org id 0 and no build version: only fields 4, 5 and 6.
  const ClientToUC_GetUpgradeInfoRequest request =
      MakeGetUpgradeInfoRequest(0, "p", "");
  // The prefix 0d is 13 = 3 + 5 + 5 bytes. 22 01 70 is field 4 with one character, "p"; 2d and 35
  // tag fields 5 and 6 as 32-bit values, stored little-endian, unlike the big-endian prefix.
  EXPECT_EQ(Hex(EncodeClientToUCBody(request)),
            "0000000d"
            "220170"
            "2d02000000"
            "3501000000");
  const ClientToUC_GetUpgradeInfoRequest full =
      MakeGetUpgradeInfoRequest(7, "", "1.2");
  // The prefix 18 is 24 = 9 + 5 + 5 + 5 bytes. 19 tags field 3 as a 64-bit value holding 7, and 3a
  // 03 starts the three characters of "1.2". Field 4 is absent because the product id is empty.
  EXPECT_EQ(Hex(EncodeClientToUCBody(full)),
            "00000018"
            "190700000000000000"
            "2d02000000"
            "3501000000"
            "3a03312e32");
}

TEST(ClientToUCMessagesTest, HandlerDispatch) {
  RecordingHandler handler;
  ClientToUC_GetUpgradeInfoRespond respond;
  respond.set_result(-10690);
  respond.set_build_version("3.1");
  const std::string body = EncodeClientToUCBody(respond);
  // sint32 -10690 is ZigZag 21379: varint 83 a7 01.
  EXPECT_EQ(Hex(body.substr(4, 4)), "0883a701");
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  EXPECT_EQ(handler.HandlePdu(nullptr, 4672, bytes, body.size()), 0);
  ASSERT_EQ(handler.answers, 1);
  EXPECT_EQ(handler.last.result(), -10690);
  EXPECT_EQ(handler.last.build_version(), "3.1");
  EXPECT_FALSE(handler.last.has_info());
  // Reading an unset submessage gives its default instance, not a null.
  EXPECT_EQ(handler.last.info().display_version(), "");

  // The same body under the request command and under the ids just outside the two known ones must
  // never reach the hook, so the count stays 1.
  for (uint16_t command : {4034, 4033, 4673}) {
    EXPECT_EQ(handler.HandlePdu(nullptr, command, bytes, body.size()), 1)
        << command;
  }
  EXPECT_EQ(handler.answers, 1);

  // A zero length is a complete body; the empty message replaces the earlier -10690 with 0.
  const uint8_t zero[4] = {0, 0, 0, 0};
  EXPECT_EQ(handler.HandlePdu(nullptr, 4672, zero, 4), 0);
  EXPECT_EQ(handler.last.result(), 0);

  // The prefix promises 9 bytes but 2 follow. The 3-byte case fails earlier, inside the prefix
  // itself.
  const uint8_t longer[6] = {0, 0, 0, 9, 8, 1};
  for (uint32_t n : {3u, 6u}) {
    bool threw = false;
    try {
      handler.HandlePdu(nullptr, 4672, n == 3 ? zero : longer, n);
    } catch (base::ByteStream::Exception* e) {
      threw = true;
      delete e;
    }
    EXPECT_TRUE(threw) << n;
  }
  EXPECT_EQ(SendGetUpgradeInfoRequest(nullptr, 1, "p", "1"), kNoSession);
}

TEST(ClientToUCMessagesTest, VersionComparison) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // "1.2.9" is below "1.10" because 2 < 10 as numbers, though text order would say otherwise; the
  // "x" has no digits and counts as 0.
  const std::vector<Case> cases = {{"1.2.3", "1.2.3", 0}, {"1.2", "1.2.0.0", 0},
                                   {"1.2.9", "1.10", -1}, {"2", "1.99.99", 1},
                                   {"", "0", 0},          {"1.x", "1.0", 0}};
  for (const Case& c : cases) {
    const int r = cp_db_data::CompareBuildVersions(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(BaseIoManagerTest, ServiceIdsAndProviderlessState) {
  base_io::BaseIoManager manager;
  EXPECT_EQ(manager.engine(), nullptr);
  EXPECT_EQ(manager.NextServiceId(), 0);
  EXPECT_EQ(manager.NextServiceId(), 1);
  // With the two calls above this makes 256, so the next id has wrapped round to 0.
  for (int i = 0; i < 254; ++i)
    manager.NextServiceId();
  EXPECT_EQ(manager.NextServiceId(), 0);
  EXPECT_FALSE(manager.RegisterHandler(nullptr, true, 1));
  manager.Uninit();
  EXPECT_EQ(manager.provider(), nullptr);
}

}  // namespace
}  // namespace cp_handler
