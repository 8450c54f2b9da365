// Arbitrary bytes as a group record from the room, loaded into the group
// discussion tree (offscreen, over an initialised data center without a
// room) in each state: planned or running by the record's starter, the
// own participant managing the groups or not, the room's id one of the
// record's group ids or not, into a cleared tree and over the rows of the
// load before. No crash; after every load an account stands under one
// group row at most, every group id has one row, a planned tree has no row
// of the room's id, and the record built back from the rows parses again
// with at most as many groupings as were loaded and none of the room's id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include <QStandardItem>
#include <QStandardItemModel>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

using Tree = conf::ConfGroupDiscussionTree;

constexpr uint32_t kRoom = 1001;

Tree* TheTree() {
  static Tree* tree = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
    if (!center->Init(nullptr))
      abort();
    center->vote_group_records().SetGroupList(conf::QConfGroup());
    return new Tree(nullptr);
  }();
  return tree;
}

void CheckInvariants(const Tree& tree, uint32_t room, int loaded) {
  const QStandardItemModel* model = tree.item_model();
  std::set<uint32_t> ids;
  std::set<QString> accounts;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QStandardItem* group = model->item(row);
    const uint32_t id = group->data(Tree::kGroupIdRole).toUInt();
    if (!ids.insert(id).second || (!tree.started() && id == room))
      abort();
    for (int child = 0; child < group->rowCount(); ++child) {
      if (!accounts
               .insert(group->child(child)->data(Tree::kAccountRole).toString())
               .second) {
        abort();
      }
    }
  }
  std::string bytes;
  if (!tree.BuildGroupRecord()->SerializeToString(&bytes))
    abort();
  conf::ConfGroup again;
  if (!again.ParseFromString(bytes) || again.grouping_list_size() > loaded)
    abort();
  for (const conf::ConfGroup_Grouping& grouping : again.grouping_list()) {
    if (grouping.group_id() == room)
      abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tree* tree = TheTree();
  conf::QConfGroup record;
  if (!record.Mutable()->ParseFromArray(data, static_cast<int>(size)))
    return 0;
  conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
  const int loaded = record->grouping_list_size();
  // The room's id as given, or as the record's first group id.
  const uint32_t rooms[] = {
      kRoom, loaded > 0 ? record->grouping_list(0).group_id() : kRoom};
  for (const uint32_t room : rooms) {
    center->parameters()->room_id = room;
    for (const bool own_role4 : {false, true}) {
      tree->set_own_role4_for_testing(own_role4);
      for (const bool started : {false, true}) {
        conf::QConfGroup state = record;
        state.Mutable()->set_creater(started ? "chair" : "");
        for (const bool clear : {true, false}) {
          tree->LoadGroups(state, clear);
          CheckInvariants(*tree, room, loaded);
        }
      }
    }
  }
  return 0;
}
