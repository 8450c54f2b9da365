// What one attendee's speaking change costs the speaker seat list of 500
// seats as it arrives from the business observer (the seat's state icon
// updated), beside a bare QTableWidget of 500 rows whose item icon is set
// for the same row. Each change is the call and the Qt events it leaves
// behind (the repaint of the shown table).
//
// The attendees are the room's records (the loopback servers' own
// attendees, without clients); the seats are set as the selection dialog
// sets them. The room's speech change reaches the data center between the
// measured changes, so the list reads the new flags as it does when the
// business module tells it; it is no business observer here, so it only
// changes when measured. The seat is in the middle of the queue, so the
// end of a speech moves nothing.
//
// Reported as "seats_median_ms", "bare_median_ms" (and their p95) and
// "ratio", the medians' quotient. Run with a private sound server (the
// program's engine opens its devices). The goal: a ratio of at most 3 on
// the Release tree.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <list>
#include <optional>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/time.h"
#include "bench/support/latency_samples.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace {

constexpr int kSeats = 500;
constexpr uint32_t kSpeakingFlag = 1u << 1;
constexpr int kListWidth = 280;
constexpr int kListHeight = 600;

std::string AccountOf(int i) {
  std::string number = std::to_string(i);
  return "s" + std::string(3 - number.size(), '0') + number;
}

// The room with chair and the 500 attendees, made once.
conf::VideoAreaRoom* RoomOfAttendees() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    CHECK(made->Start(&error)) << error;
    for (int i = 0; i < kSeats; ++i) {
      conf::ConfAttendee attendee;
      attendee.mutable_base()->set_account(AccountOf(i));
      attendee.set_name("Speaker " + std::to_string(i));
      CHECK(made->server()->AddAttendee(attendee));
    }
    CHECK(conf::PumpUntil([made] {
      return made->center()->FindAttendee(AccountOf(kSeats - 1)).has_value();
    }));
    return made;
  }();
  return room;
}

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

void RunDueEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents();
    if (!dispatcher->processEvents(QEventLoop::AllEvents))
      break;
  }
}

void BM_SpeakSeatsSpeakingChange(benchmark::State& state) {
  conf::VideoAreaRoom* room = RoomOfAttendees();
  conf::ConfDataCenter* center = room->center();
  CHECK(center->control_center()->IsSpeechManaged());

  conf::ConfSpeakSeatsList seats(nullptr);
  center->business_wrapper()->RemoveObserver(&seats);
  std::list<std::pair<std::string, std::string>> list;
  for (int i = 0; i < kSeats; ++i)
    list.emplace_back(AccountOf(i), "Speaker " + std::to_string(i));
  emit center->control_center()->sig_SetSpeakSeatsAccountList(list);
  CHECK_EQ(seats.rowCount(), kSeats);
  seats.resize(kListWidth, kListHeight);
  seats.show();
  RunDueEvents();

  const QIcon speaking_icon(center->theme().GetThemeImagePath(
      QStringLiteral("participants/speaker_volume_4.png")));
  QTableWidget bare(kSeats, 3);
  for (int i = 0; i < kSeats; ++i) {
    bare.setItem(i, 0,
                 new QTableWidgetItem(QString::fromStdString(AccountOf(i))));
    bare.setItem(i, 1, new QTableWidgetItem());
  }
  bare.resize(kListWidth, kListHeight);
  bare.show();
  RunDueEvents();

  // A row that the table shows.
  const int target = 5;
  const std::string account = AccountOf(target);
  bench::LatencySamples seat_samples;
  bench::LatencySamples bare_samples;
  bool speaking = false;
  for (auto _ : state) {
    const uint32_t old_flags = speaking ? kSpeakingFlag : 0;
    speaking = !speaking;
    const uint32_t new_flags = speaking ? kSpeakingFlag : 0;
    CHECK(SetRoomFlags(room, account, new_flags));
    RunDueEvents();

    base::TimeTicks start = base::TimeTicks::Now();
    seats.OnSpeakStateChanged(account, old_flags, new_flags, speaking);
    RunDueEvents();
    seat_samples.Add(base::TimeTicks::Now() - start);
    RunDueEvents();

    start = base::TimeTicks::Now();
    bare.item(target, 1)->setIcon(speaking ? speaking_icon : QIcon());
    RunDueEvents();
    bare_samples.Add(base::TimeTicks::Now() - start);
  }
  CHECK_EQ(seats.rowCount(), kSeats);
  CHECK(SetRoomFlags(room, account, 0));
  seat_samples.Report(state, "seats_");
  bare_samples.Report(state, "bare_");
  const double bare_median = bare_samples.Percentile(0.5).InMillisecondsF();
  state.counters["ratio"] =
      bare_median > 0
          ? seat_samples.Percentile(0.5).InMillisecondsF() / bare_median
          : 0;
}
BENCHMARK(BM_SpeakSeatsSpeakingChange)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace
