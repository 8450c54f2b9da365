// What one attendee's flag change costs the participants window's main
// tree of 500 attendees: the row's state update and its move to its block
// (speech granted: into the speakers' block near the top; withdrawn: back
// to the end), beside a bare QTreeWidget of 500 items sorted by a key whose
// change moves the item the same way. Each change is the call and the Qt
// events it leaves behind (the layout and the repaint of the shown tree).
//
// The attendees are the room's records (the loopback servers' own
// attendees, without clients); the tree gets them through its interface
// from the data center's records. The room's speech change reaches the
// data center between the measured changes, so the tree reads the new
// flags as it does when the business module tells it; it is no business
// observer here, so it only changes when measured.
//
// The benchmark's own time includes the room's round trip of each change.
// Reported as "tree_median_ms", "bare_median_ms" (and their p95) and
// "ratio", the medians' quotient. Run with a private sound server (the
// program's engine opens its devices). The goal: a ratio of at most 3 on
// the Release tree.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <optional>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/time.h"
#include "bench/support/latency_samples.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace {

constexpr int kAttendees = 500;
constexpr uint32_t kSpeakingFlag = 1u << 1;
constexpr int kTreeWidth = 280;
constexpr int kTreeHeight = 600;

std::string AccountOf(int i) {
  std::string number = std::to_string(i);
  return "a" + std::string(3 - number.size(), '0') + number;
}

// The room with chair and the 500 attendees, made once.
conf::VideoAreaRoom* RoomOfAttendees() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    CHECK(made->Start(&error)) << error;
    for (int i = 0; i < kAttendees; ++i) {
      conf::ConfAttendee attendee;
      attendee.mutable_base()->set_account(AccountOf(i));
      attendee.set_name("Attendee " + std::to_string(i));
      CHECK(made->server()->AddAttendee(attendee));
    }
    CHECK(conf::PumpUntil([made] {
      return made->center()
          ->FindAttendee(AccountOf(kAttendees - 1))
          .has_value();
    }));
    return made;
  }();
  return room;
}

// The room's record of `account` gets `flags`; true once the data center
// has it.
bool SetRoomFlags(conf::VideoAreaRoom* room,
                  const std::string& account,
                  uint32_t flags) {
  if (!room->server()->SetAttendeeFlags(account, flags))
    return false;
  return conf::PumpUntil([&] {
    const std::optional<conf::QConfAttendee> attendee =
        room->center()->FindAttendee(account);
    return attendee && attendee->Get().flags() == flags;
  });
}

// Runs the Qt events that are due until none is left (a few rounds at
// most: a view's delayed layout is a timer that one round may start).
void RunDueEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents();
    if (!dispatcher->processEvents(QEventLoop::AllEvents))
      break;
  }
}

// The block a bare item sorts in: speakers ("2") before the others ("3").
QString BareKey(bool speaking, int i) {
  return QString::fromStdString((speaking ? "2 " : "3 ") + AccountOf(i));
}

void BM_ParticipantsFlagChange(benchmark::State& state) {
  conf::VideoAreaRoom* room = RoomOfAttendees();
  conf::ConfDataCenter* center = room->center();

  conf::ConfParticipantsTree tree(nullptr);
  center->business_wrapper()->RemoveObserver(&tree);
  tree.resize(kTreeWidth, kTreeHeight);
  tree.show();
  for (int i = 0; i < kAttendees; ++i) {
    const std::optional<conf::QConfAttendee> attendee =
        center->FindAttendee(AccountOf(i));
    CHECK(attendee);
    tree.UpdateAttendee(*attendee);
  }
  RunDueEvents();
  CHECK_GE(tree.row_count(), static_cast<size_t>(kAttendees));

  QTreeWidget bare;
  bare.setHeaderHidden(true);
  bare.setColumnCount(1);
  for (int i = 0; i < kAttendees; ++i)
    new QTreeWidgetItem(&bare, QStringList(BareKey(false, i)));
  bare.setSortingEnabled(true);
  bare.sortByColumn(0, Qt::AscendingOrder);
  bare.resize(kTreeWidth, kTreeHeight);
  bare.show();
  QCoreApplication::processEvents();

  const int target = kAttendees / 2;
  const std::string account = AccountOf(target);
  QTreeWidgetItem* bare_item =
      bare.findItems(BareKey(false, target), Qt::MatchExactly).value(0);
  CHECK(bare_item);

  // The change moves the row: into the speakers' block at the top, and
  // back to the end.
  CHECK(SetRoomFlags(room, account, kSpeakingFlag));
  tree.UpdateSpeakState(account, 0, kSpeakingFlag);
  CHECK(tree.ShownAccounts().front() != AccountOf(0));
  CHECK(SetRoomFlags(room, account, 0));
  tree.UpdateSpeakState(account, kSpeakingFlag, 0);
  CHECK(tree.ShownAccounts().back() == account);

  bench::LatencySamples tree_samples;
  bench::LatencySamples bare_samples;
  bool speaking = false;
  for (auto _ : state) {
    const uint32_t old_flags = speaking ? kSpeakingFlag : 0;
    speaking = !speaking;
    const uint32_t new_flags = speaking ? kSpeakingFlag : 0;
    CHECK(SetRoomFlags(room, account, new_flags));
    RunDueEvents();

    base::TimeTicks start = base::TimeTicks::Now();
    tree.UpdateSpeakState(account, old_flags, new_flags);
    RunDueEvents();
    tree_samples.Add(base::TimeTicks::Now() - start);
    RunDueEvents();

    start = base::TimeTicks::Now();
    bare_item->setText(0, BareKey(speaking, target));
    RunDueEvents();
    bare_samples.Add(base::TimeTicks::Now() - start);
  }
  CHECK(SetRoomFlags(room, account, 0));
  tree_samples.Report(state, "tree_");
  bare_samples.Report(state, "bare_");
  const double bare_median = bare_samples.Percentile(0.5).InMillisecondsF();
  state.counters["ratio"] =
      bare_median > 0
          ? tree_samples.Percentile(0.5).InMillisecondsF() / bare_median
          : 0;
}
BENCHMARK(BM_ParticipantsFlagChange)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace
