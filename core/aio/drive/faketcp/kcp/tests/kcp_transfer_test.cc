// Bulk transfers between two KCP control blocks over a lossy, reordering,
// duplicating path: every byte arrives exactly once, in order, both ways.
#include <string>
#include <tuple>

#include "core/aio/drive/faketcp/kcp/ikcp.h"
#include "core/aio/drive/faketcp/kcp/tests/support/kcp_link.h"
#include "gtest/gtest.h"

namespace kcp_test {
namespace {

struct PathCase {
  const char* name;
  double loss;
  double duplicate;
  uint32_t min_delay;
  uint32_t max_delay;
};

const PathCase kPaths[] = {
    {"clean", 0.0, 0.0, 5, 5},
    {"loss5_reorder_dup", 0.05, 0.05, 2, 40},
    {"loss20_reorder_dup", 0.20, 0.10, 2, 60},
};

enum class Mode { kMessageDefault, kMessageFast, kStream };

class KcpTransferTest
    : public ::testing::TestWithParam<std::tuple<PathCase, Mode>> {};

TEST_P(KcpTransferTest, DeliversBothWaysByteExact) {
  const PathCase& path = std::get<0>(GetParam());
  const Mode mode = std::get<1>(GetParam());
  LinkOptions options;
  options.loss = path.loss;
  options.duplicate = path.duplicate;
  options.min_delay = path.min_delay;
  options.max_delay = path.max_delay;
  options.seed = 7;
  KcpLink link(0x1234, options);
  for (int side = 0; side < 2; ++side) {
    ikcpcb* kcp = link.kcp(side);
    if (mode != Mode::kMessageDefault)
      ikcp_nodelay(kcp, 1, 10, 2, 1);
    ikcp_wndsize(kcp, 64, 64);
    kcp->stream = mode == Mode::kStream;
  }

  // Messages up to 8 segments long in message mode, so that fragmentation
  // and reassembly run; arbitrary write sizes in stream mode.
  const size_t max_piece = 8 * link.kcp(0)->mss;
  Transfer a_to_b(&link, 0, PatternBytes(300000, 1), max_piece, 11);
  Transfer b_to_a(&link, 1, PatternBytes(200000, 2), max_piece, 12);
  const bool finished = link.RunUntil(
      [&] {
        a_to_b.Pump();
        b_to_a.Pump();
        return a_to_b.done() && b_to_a.done();
      },
      30 * 60 * 1000);
  ASSERT_TRUE(finished) << "at " << link.now() << " ms";

  for (Transfer* t : {&a_to_b, &b_to_a}) {
    EXPECT_TRUE(t->received_bytes() == t->bytes());
    if (mode != Mode::kStream) {
      // Message boundaries survive.
      ASSERT_EQ(t->received().size(), t->pieces().size());
      EXPECT_TRUE(t->received() == t->pieces());
    }
  }
  // Nothing is left over, and the link never died.
  link.RunUntil([&] { return ikcp_waitsnd(link.kcp(0)) == 0; }, 60000);
  EXPECT_EQ(ikcp_waitsnd(link.kcp(0)), 0);
  EXPECT_EQ(ikcp_peeksize(link.kcp(1)), -1);
  EXPECT_EQ(link.kcp(0)->state, 0u);
  EXPECT_EQ(link.kcp(1)->state, 0u);
  // Losses cost retransmissions; a clean path none.
  const size_t pushes = CountSegments(link.sent(0), IKCP_CMD_PUSH);
  if (path.loss > 0)
    EXPECT_GT(pushes, link.kcp(0)->snd_nxt);
  else
    EXPECT_EQ(pushes, link.kcp(0)->snd_nxt);
}

std::string CaseName(
    const ::testing::TestParamInfo<std::tuple<PathCase, Mode>>& info) {
  static const char* const kModes[] = {"message", "message_nodelay", "stream"};
  return std::string(std::get<0>(info.param).name) + "_" +
         kModes[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Paths,
    KcpTransferTest,
    ::testing::Combine(::testing::ValuesIn(kPaths),
                       ::testing::Values(Mode::kMessageDefault,
                                         Mode::kMessageFast,
                                         Mode::kStream)),
    CaseName);

}  // namespace
}  // namespace kcp_test
