/*
 * Checks that a session info keeps its three numbers and cuts both names to what their fixed
 * buffers hold.
 */
#include "meeting/conference/play/play_session_info.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gtest/gtest.h"

namespace play {
namespace {

TEST(PlaySessionInfoTest, NamesAreCutToSixtyThreeBytesAndTerminated) {
  struct Case {
    size_t length;
    size_t stored;
  };
  // 63 is the longest name kept whole and 64 the first one cut.
  for (const Case& c : {Case{0, 0}, Case{63, 63}, Case{64, 63}, Case{70, 63}}) {
    SCOPED_TRACE(c.length);
    const std::string name(c.length, 'n');
    const PlaySessionInfo info = MakePlaySessionInfo(7, 2, 3, name, name + "x");
    EXPECT_EQ(info.session_id, 7);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.sub_flag, 3);
    EXPECT_EQ(std::strlen(info.first_name), c.stored);
    EXPECT_EQ(std::string(info.first_name), name.substr(0, c.stored));
    // The second name is one byte longer, so a length of 63 gives 64 bytes here and is cut while
    // the first name still fits.
    EXPECT_EQ(std::strlen(info.second_name),
              std::min<size_t>(c.length + 1, 63));
  }
}

}  // namespace
}  // namespace play
