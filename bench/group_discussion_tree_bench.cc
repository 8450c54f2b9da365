// What a poll of a running group discussion costs the group tree: a record
// of 64 groups of 1,000 members each is loaded without clearing, while
// every tenth member moves to the next group between two loads (the tree
// keeps its rows, removes the movers and appends them in their new groups),
// beside building the same rows (three items each, the name, count and
// icon columns) into a bare QStandardItemModel from nothing. The group
// manager's (role 4) view is measured: main venue row, icons, join states.
// Run with a private sound server (the program's engine enters a loopback
// room). The goal: the tree's load at most 2 times the bare build.
#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>

#include <string>

#include "base/logging.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr int kGroups = 64;
constexpr int kMembers = 1000;
constexpr uint32_t kGroupRole = 4;

conf::VideoAreaRoom* ManagerRoom() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    made->set_chair_role(kGroupRole);
    std::string error;
    CHECK(made->Start(&error)) << error;
    CHECK(
        conf::PumpUntil([made] { return made->center()->IsSelfRoleType4(); }));
    made->center()->vote_group_records().SetGroupList(conf::QConfGroup());
    return made;
  }();
  return room;
}

// The running record; with `shifted` every tenth member stands in the next
// group.
conf::QConfGroup RunningRecord(uint32_t room, bool shifted) {
  conf::QConfGroup record;
  conf::ConfGroup* message = record.Mutable();
  message->set_creater("chair");
  for (int g = 0; g < kGroups; ++g) {
    conf::ConfGroup_Grouping* grouping = message->add_grouping_list();
    grouping->set_group_id((static_cast<uint32_t>(g + 1) << 24) | room);
    grouping->set_name("Group " + std::to_string(g));
  }
  for (int g = 0; g < kGroups; ++g) {
    for (int m = 0; m < kMembers; ++m) {
      const int target = shifted && m % 10 == 0 ? (g + 1) % kGroups : g;
      conf::ConfGroup_AttendeeInfo* member =
          message->mutable_grouping_list(target)->add_attendee_list();
      const std::string account =
          "g" + std::to_string(g) + "m" + std::to_string(m);
      member->set_account(account);
      member->set_name("Member " + account);
      member->set_joined(m % 2 == 0);
    }
  }
  return record;
}

void BM_TreeLoadWithoutClearing(benchmark::State& state) {
  conf::VideoAreaRoom* room = ManagerRoom();
  const uint32_t room_id = room->center()->GetStartupRoomId();
  const conf::QConfGroup records[2] = {RunningRecord(room_id, false),
                                       RunningRecord(room_id, true)};
  conf::ConfGroupDiscussionTree tree(nullptr);
  tree.LoadGroups(records[0], true);
  int next = 1;
  for (auto _ : state) {
    tree.LoadGroups(records[next], false);
    next = 1 - next;
  }
  benchmark::DoNotOptimize(tree.item_model()->rowCount());
}
BENCHMARK(BM_TreeLoadWithoutClearing)->Unit(benchmark::kMillisecond);

void BM_BareModelBuild(benchmark::State& state) {
  ManagerRoom();
  QStandardItemModel model(0, 3);
  const QIcon icon;
  for (auto _ : state) {
    model.removeRows(0, model.rowCount());
    for (int g = 0; g < kGroups; ++g) {
      auto* group = new QStandardItem(QStringLiteral("Group %1").arg(g));
      group->setData(g, Qt::UserRole + 1);
      for (int m = 0; m < kMembers; ++m) {
        auto* member = new QStandardItem(QStringLiteral("Member %1").arg(m));
        member->setData(1, Qt::UserRole);
        member->setData(QStringLiteral("g%1m%2").arg(g).arg(m),
                        Qt::UserRole + 2);
        member->setData(m % 2 == 0, Qt::UserRole + 4);
        auto* enter = new QStandardItem;
        enter->setIcon(icon);
        group->appendRow({member, new QStandardItem, enter});
      }
      model.appendRow({group, new QStandardItem(QString::number(kMembers)),
                       new QStandardItem});
    }
  }
  benchmark::DoNotOptimize(model.rowCount());
}
BENCHMARK(BM_BareModelBuild)->Unit(benchmark::kMillisecond);

}  // namespace
