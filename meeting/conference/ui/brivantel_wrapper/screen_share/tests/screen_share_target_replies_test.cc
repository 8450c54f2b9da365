#include <xcb/xcb.h>

#include <QRect>

#include <cstdint>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/screen_share_target.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/support/share_target_x_server.h"

namespace conf {
namespace {

constexpr uint8_t kMapWindow = 8;
constexpr uint8_t kSendEvent = 25;

// The raise of an unmapped shared window whose WM_STATE reply the bytes
// make up (the window's attributes, geometry and the atom's reply come
// before it); every later answer is honest, a manager named on the root.
TEST(ScreenShareTargetRepliesTest, MapsAWithdrawnWindowAndLeavesAnIconicOne) {
  // Attributes of an unmapped window, its geometry, the WM_STATE atom.
  const std::vector<uint8_t> kBefore = {0, 3, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1};
  struct Case {
    const char* what;
    std::vector<uint8_t> state_reply;
    int maps;
  } const kCases[] = {
      // Format 32, a value of one word claimed, none carried.
      {"state claimed without its words", {0, 0, 1, 3, 1, 1, 0, 1}, 1},
      {"no state", {0, 0, 1, 0, 1, 1, 1}, 1},
      {"withdrawn", {0, 1, 1, 3, 1, 1, 1, 0, 0, 0, 0, 0}, 1},
      {"iconic", {0, 1, 1, 3, 1, 1, 1, 0, 3, 0, 0, 0}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> input = kBefore;
    input.insert(input.end(), c.state_reply.begin(), c.state_reply.end());
    widgets_testing::FakeXLink link;
    ASSERT_TRUE(link.ok());
    ShareTargetXServer server(link.server_fd(), input.data(), input.size());
    xcb_connection_t* connection = link.Serve(&server);

    EXPECT_EQ(RaiseShareWindowOn(connection, kShareWindow), kShareHonestRect);
    EXPECT_EQ(ShareWindowRectOn(connection, kShareWindow), kShareHonestRect);
    EXPECT_EQ(xcb_connection_has_error(connection), 0);

    link.Close();
    EXPECT_EQ(server.Asked(kMapWindow), c.maps);
    EXPECT_EQ(server.Asked(kSendEvent), 1);
  }
}

}  // namespace
}  // namespace conf
