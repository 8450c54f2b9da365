// The rule by which a data module picks one of its probed data servers, as
// tables over synthetic probe results and run states.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/common/access_server_run_state_wrapper.h"

namespace conf {
namespace {

constexpr uint32_t kVideoKind = 1;

struct SelectionServer {
  uint32_t id;
  uint32_t online;
  uint32_t max_attendees;
};

struct SelectionProbe {
  const char* host;
  uint32_t id;
  int32_t sent;
  int32_t lost;
  double delay;
};

QAccessServerRunState MakeSelectionRunState(
    const std::vector<SelectionServer>& servers) {
  QAccessServerRunState state;
  for (const SelectionServer& s : servers) {
    ConfDataServerRunState* server = state.Mutable()->add_data_servers();
    server->mutable_server_attribute()->set_id(s.id);
    server->mutable_server_attribute()->set_type(kVideoKind);
    server->mutable_server_state()->set_state(8);
    server->mutable_server_state()->set_online_attendees(s.online);
    server->mutable_server_state()->set_max_attendees(s.max_attendees);
  }
  return state;
}

std::vector<ProbeResult> MakeSelectionProbes(
    const std::vector<SelectionProbe>& probes) {
  std::vector<ProbeResult> results;
  for (const SelectionProbe& p : probes) {
    ProbeResult result;
    result.sent = p.sent;
    result.lost = p.lost;
    result.avg_ms = p.delay;
    result.address.host = p.host;
    result.address.key[0] = p.id;
    result.address.key[1] = kVideoKind;
    results.push_back(result);
  }
  return results;
}

// The three servers of the balanced-mode example: S1 half full and near,
// S2 nearly empty, S3 empty but far.
const std::vector<SelectionServer> kThreeServers = {{1, 10, 20},
                                                    {2, 2, 20},
                                                    {3, 0, 20}};

struct SelectionCase {
  const char* name;
  std::vector<SelectionServer> servers;
  std::vector<SelectionProbe> probes;
  int default_index;
  uint32_t mode;
  // The chosen result's host; null when nothing can be chosen.
  const char* expected;
};

const SelectionCase kSelectionCases[] = {
    // Nothing answered: the default in every mode.
    {"AllLostMode0",
     kThreeServers,
     {{"s1", 1, 4, 4, 20}, {"s2", 2, 4, 5, 50}, {"s3", 3, 0, 0, 90}},
     1,
     0,
     "s2"},
    {"AllLostMode1",
     kThreeServers,
     {{"s1", 1, 4, 4, 20}, {"s2", 2, 4, 5, 50}},
     0,
     1,
     "s1"},
    {"AllLostMode2",
     kThreeServers,
     {{"s1", 1, 4, 4, 20}, {"s2", 2, 4, 5, 50}},
     1,
     2,
     "s2"},
    // No results at all: nothing to return, whatever the index says.
    {"EmptyMode0", kThreeServers, {}, 0, 0, nullptr},
    {"EmptyMode1", kThreeServers, {}, 0, 1, nullptr},
    {"EmptyMode2", kThreeServers, {}, -1, 2, nullptr},
    {"DefaultOutsideAllLost",
     kThreeServers,
     {{"s1", 1, 4, 4, 20}},
     3,
     0,
     nullptr},
    // Mode 1: the nearest known server; strangers never count.
    {"NearestKnown",
     kThreeServers,
     {{"s3", 3, 4, 0, 90}, {"x", 9, 4, 0, 5}, {"s2", 2, 4, 1, 50}},
     0,
     1,
     "s2"},
    {"NearestAllStrangers",
     kThreeServers,
     {{"x", 9, 4, 0, 5}, {"y", 8, 4, 0, 6}},
     1,
     1,
     "y"},
    {"NearestSkipsLost",
     kThreeServers,
     {{"s1", 1, 4, 4, 10}, {"s2", 2, 4, 0, 50}},
     0,
     1,
     "s2"},
    // Mode 2: most free places; full servers never win; ties go nearer.
    {"MostFree",
     kThreeServers,
     {{"s1", 1, 4, 0, 20}, {"s2", 2, 4, 0, 50}, {"s3", 3, 4, 0, 90}},
     0,
     2,
     "s3"},
    {"MostFreeTieGoesNearer",
     {{1, 5, 20}, {2, 5, 20}},
     {{"s2", 2, 4, 0, 30}, {"s1", 1, 4, 0, 10}},
     0,
     2,
     "s1"},
    {"MostFreeAllFull",
     {{1, 20, 20}, {2, 31, 0}},
     {{"s1", 1, 4, 0, 10}, {"s2", 2, 4, 0, 20}},
     1,
     2,
     "s2"},
    {"MostFreeZeroCapacityCountsAs30",
     {{1, 10, 20}, {2, 10, 0}},
     {{"s1", 1, 4, 0, 10}, {"s2", 2, 4, 0, 20}},
     0,
     2,
     "s2"},
    {"MostFreeNegativeCapacityCountsAs30",
     {{1, 10, 20}, {2, 10, 0x80000000u}},
     {{"s1", 1, 4, 0, 10}, {"s2", 2, 4, 0, 20}},
     0,
     2,
     "s2"},
    // Mode 0: low load and near first.
    {"BalancedLowLoadNear",
     kThreeServers,
     {{"s1", 1, 4, 0, 20}, {"s2", 2, 4, 0, 50}, {"s3", 3, 4, 0, 90}},
     0,
     0,
     "s2"},
    // S2 at 85 ms: S3 and S2 are passed over as too far, S1 is taken.
    {"BalancedLeastLoadedWithinReach",
     kThreeServers,
     {{"s1", 1, 4, 0, 20}, {"s2", 2, 4, 0, 85}, {"s3", 3, 4, 0, 90}},
     2,
     0,
     "s1"},
    {"BalancedModeSevenIsModeZero",
     kThreeServers,
     {{"s1", 1, 4, 0, 20}, {"s2", 2, 4, 0, 50}, {"s3", 3, 4, 0, 90}},
     0,
     7,
     "s2"},
    {"BalancedRoundTripLimitInclusive",
     {{1, 0, 20}},
     {{"s1", 1, 4, 0, 80.0}},
     0,
     0,
     "s1"},
    // Capacity 0 means 30 for the load (5 / 30 is low) ...
    {"BalancedZeroCapacityLowLoad",
     {{1, 5, 0}},
     {{"s1", 1, 4, 0, 40}},
     0,
     0,
     "s1"},
    // ... but never has a free place: with 10 online (not a low load) the
    // fuller s2, which has one, is taken.
    {"BalancedZeroCapacityNoFreePlace",
     {{1, 10, 0}, {2, 19, 20}},
     {{"s1", 1, 4, 0, 40}, {"s2", 2, 4, 0, 50}},
     0,
     0,
     "s2"},
    {"BalancedFullServersThirdStep",
     {{1, 20, 20}, {2, 25, 20}},
     {{"s2", 2, 4, 0, 10}, {"s1", 1, 4, 0, 20}},
     0,
     0,
     "s1"},
    {"BalancedEverythingFar",
     kThreeServers,
     {{"s1", 1, 4, 0, 120}, {"s2", 2, 4, 0, 150}},
     1,
     0,
     "s2"},
    {"BalancedStrangersOnly",
     kThreeServers,
     {{"x", 9, 4, 0, 5}, {"y", 8, 4, 0, 6}},
     0,
     0,
     "x"},
};

TEST(DataServerSelectionTest, ChoosesByMode) {
  for (const SelectionCase& c : kSelectionCases) {
    const QAccessServerRunState state = MakeSelectionRunState(c.servers);
    const std::vector<ProbeResult> results = MakeSelectionProbes(c.probes);
    const ProbeResult* chosen =
        state.SelectDataServer(results, c.default_index, c.mode);
    if (!c.expected) {
      EXPECT_EQ(nullptr, chosen) << c.name;
      continue;
    }
    ASSERT_NE(nullptr, chosen) << c.name;
    EXPECT_EQ(c.expected, chosen->address.host) << c.name;
    // The answer is one of the caller's own entries.
    EXPECT_GE(chosen, results.data()) << c.name;
    EXPECT_LT(chosen, results.data() + results.size()) << c.name;
  }
}

TEST(DataServerSelectionTest, ReadsWithoutDetaching) {
  QAccessServerRunState state = MakeSelectionRunState(kThreeServers);
  const QAccessServerRunState shared = state;
  const std::vector<ProbeResult> results =
      MakeSelectionProbes({{"s1", 1, 4, 0, 20}, {"s2", 2, 4, 0, 50}});
  for (uint32_t mode : {0u, 1u, 2u})
    ASSERT_NE(nullptr, state.SelectDataServer(results, 0, mode));
  EXPECT_EQ(2, shared.ref_count());
}

TEST(DataServerSelectionTest, LeastLoadedSearch) {
  const QAccessServerRunState state =
      MakeSelectionRunState({{1, 3, 20}, {2, 1, 20}, {3, 0, 0}});
  const std::vector<ProbeResult> results = MakeSelectionProbes(
      {{"s1", 1, 4, 0, 10}, {"s2", 2, 4, 0, 90}, {"s3", 3, 4, 0, 20}});
  const std::vector<const ProbeResult*> candidates = {&results[0], &results[2],
                                                      &results[1]};
  struct Case {
    bool need_free_place;
    const char* expected;
  } kCases[] = {
      // s3 has no free place (capacity 0); s2 is too far; s1 remains.
      {true, "s1"},
      // Without the need, the empty s3 wins.
      {false, "s3"},
  };
  for (const Case& c : kCases) {
    const ProbeResult* picked =
        state.PickLeastLoaded(candidates, c.need_free_place);
    ASSERT_NE(nullptr, picked);
    EXPECT_EQ(c.expected, picked->address.host);
  }
  EXPECT_EQ(nullptr, state.PickLeastLoaded({}, false));
  EXPECT_EQ(nullptr, state.PickLeastLoaded({&results[1]}, false));
}

}  // namespace
}  // namespace conf
