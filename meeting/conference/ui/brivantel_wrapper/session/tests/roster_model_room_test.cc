// The roster of the program's data center in a loopback room (offscreen):
// chair (this process, an administrator) and the brivantel-test-client
// peer "bob" are in the room; "carl" joins and leaves, bob takes a new
// name, a role and the right to speak, and each change reaches the
// roster's rows with the item model's signals, in the account order the
// rows keep. The control center's question for the room's accounts is
// answered from the roster.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include <QString>

#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

using nlohmann::json;

std::string RoleName(int role) {
  switch (role) {
    case Qt::DisplayRole:
      return "display";
    case RosterModel::kNameRole:
      return "name";
    case RosterModel::kRoleRole:
      return "role";
    case RosterModel::kFlagsRole:
      return "flags";
    case RosterModel::kTerminalTypeRole:
      return "terminal";
    case RosterModel::kOwnRole:
      return "own";
  }
  return std::to_string(role);
}

std::string AccountAt(const RosterModel* model, int row) {
  return model->index(row)
      .data(RosterModel::kAccountRole)
      .toString()
      .toStdString();
}

// The model's signals as lines, each naming the row and its account as
// the model has them when the signal comes.
class RowLog {
 public:
  explicit RowLog(RosterModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context_,
                     [this, model](const QModelIndex&, int first, int last) {
                       for (int row = first; row <= last; ++row)
                         Add("inserted " + std::to_string(row) + " " +
                             AccountAt(model, row));
                     });
    QObject::connect(
        model, &QAbstractItemModel::rowsAboutToBeRemoved, &context_,
        [this, model](const QModelIndex&, int first, int last) {
          for (int row = first; row <= last; ++row)
            Add("removed " + std::to_string(row) + " " + AccountAt(model, row));
        });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context_,
                     [this, model](const QModelIndex& top_left,
                                   const QModelIndex& bottom_right,
                                   const QVector<int>& roles) {
                       std::string names;
                       for (int role : roles)
                         names += (names.empty() ? "" : ",") + RoleName(role);
                       for (int row = top_left.row(); row <= bottom_right.row();
                            ++row) {
                         Add("changed " + std::to_string(row) + " " +
                             AccountAt(model, row) + " " + names);
                       }
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, &context_,
                     [this] { Add("reset"); });
  }

  // Waits until `count` lines came, then hands them over.
  std::vector<std::string> Take(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return lines_.size() >= count; }))
        << "lines so far: " << lines_.size();
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Add(const std::string& line) { lines_.push_back(line); }

  QObject context_;
  std::vector<std::string> lines_;
};

class RosterModelRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  static RosterModel* roster() {
    return room_->center()->conference_session()->roster();
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 0; row < roster()->rowCount(); ++row)
      rows.push_back(AccountAt(roster(), row));
    return rows;
  }
  static QVariant Data(const std::string& account, int role) {
    return roster()->index(roster()->RowOf(account)).data(role);
  }
  static void PeerStep(const json& step) {
    std::string error;
    EXPECT_TRUE(room_->PeerStep("bob", step, &error)) << error;
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* RosterModelRoomTest::room_ = nullptr;
std::string RosterModelRoomTest::error_;
bool RosterModelRoomTest::started_ = false;

using Lines = std::vector<std::string>;

// After the entry the roster lists both attendees by account, chair as
// the own one, and answers the control center's question for the room's
// accounts with and without the own one.
TEST_F(RosterModelRoomTest, TheEntryListsTheRoomAndAnswersTheAccountQuestion) {
  RosterModel* model = roster();
  ASSERT_TRUE(model);
  EXPECT_EQ((Lines{"bob", "chair"}), Rows());
  EXPECT_EQ("chair", model->own_account());
  EXPECT_TRUE(Data("chair", RosterModel::kOwnRole).toBool());
  EXPECT_FALSE(Data("bob", RosterModel::kOwnRole).toBool());
  EXPECT_EQ(2u, Data("chair", RosterModel::kRoleRole).toUInt());
  EXPECT_EQ("bob", Data("bob", Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ(-1, model->RowOf("nobody"));
  EXPECT_FALSE(model->Find("nobody"));

  ConfControlCenter* control = room_->center()->control_center();
  ASSERT_TRUE(control);
  std::list<std::string> others{"kept"};
  control->LoadOnlineAccountList(others, false);
  EXPECT_EQ((std::list<std::string>{"kept", "bob"}), others);
  std::list<std::string> everyone;
  emit control->sig_LoadOnlineAccountList(everyone, true);
  EXPECT_EQ((std::list<std::string>{"bob", "chair"}), everyone);
}

// Carl joins between bob and chair and leaves again: one inserted row at
// his place, one removed row, and the rows around him stay.
TEST_F(RosterModelRoomTest, AJoinAndALeaveInsertAndRemoveTheirRow) {
  RowLog log(roster());
  std::string error;
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kCarl, "Carl C", &error)) << error;
  ASSERT_TRUE(PumpUntil([] { return roster()->RowOf("carl") >= 0; }));
  EXPECT_EQ((Lines{"bob", "carl", "chair"}), Rows());
  EXPECT_EQ("Carl C", Data("carl", Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ("Carl C",
            Data("carl", RosterModel::kNameRole).toString().toStdString());
  const Lines joined = log.Take(1);
  ASSERT_FALSE(joined.empty());
  EXPECT_EQ("inserted 1 carl", joined.front());
  // Whatever else the join changes of his record, no other row comes or
  // goes.
  for (size_t i = 1; i < joined.size(); ++i)
    EXPECT_EQ(0u, joined[i].rfind("changed 1 carl ", 0)) << joined[i];

  ASSERT_TRUE(room_->RemovePeer("carl", &error)) << error;
  ASSERT_TRUE(PumpUntil([] { return roster()->RowOf("carl") < 0; }));
  EXPECT_EQ((Lines{"bob", "chair"}), Rows());
  const Lines left = log.Take(1);
  EXPECT_EQ((Lines{"removed 1 carl"}), left);
}

// Bob's new name changes his row's shown and plain name, and only those,
// and so does his old name again.
TEST_F(RosterModelRoomTest, ANewNameChangesTheRowsNameRoles) {
  RowLog log(roster());
  PeerStep({{"op", "modify_nickname"}, {"nickname", "Bobby"}});
  EXPECT_EQ((Lines{"changed 0 bob display,name"}), log.Take(1));
  EXPECT_EQ("Bobby", Data("bob", Qt::DisplayRole).toString().toStdString());

  PeerStep({{"op", "modify_nickname"}, {"nickname", "bob"}});
  EXPECT_EQ((Lines{"changed 0 bob display,name"}), log.Take(1));
  EXPECT_EQ("bob",
            Data("bob", RosterModel::kNameRole).toString().toStdString());
  EXPECT_EQ((Lines{"bob", "chair"}), Rows());
}

// The room gives bob a role and takes it back; chair grants him the right
// to speak and withdraws it: each change reaches his row with the role
// that changed.
TEST_F(RosterModelRoomTest, ARoleAndARightChangeTheRowsRoles) {
  RowLog log(roster());
  const uint32_t flags = Data("bob", RosterModel::kFlagsRole).toUInt();
  ASSERT_TRUE(room_->server()->SetAttendeeRole("bob", 3));
  EXPECT_EQ((Lines{"changed 0 bob role"}), log.Take(1));
  EXPECT_EQ(3u, Data("bob", RosterModel::kRoleRole).toUInt());
  EXPECT_EQ(flags, Data("bob", RosterModel::kFlagsRole).toUInt());

  ASSERT_TRUE(room_->server()->SetAttendeeRole("bob", 0));
  EXPECT_EQ((Lines{"changed 0 bob role"}), log.Take(1));
  EXPECT_EQ(0u, Data("bob", RosterModel::kRoleRole).toUInt());

  Business* business = room_->center()->business_wrapper()->business();
  ASSERT_TRUE(business);
  ASSERT_EQ(0, business->AuthorizeSpeak("bob", true));
  EXPECT_EQ((Lines{"changed 0 bob flags"}), log.Take(1));
  EXPECT_NE(flags, Data("bob", RosterModel::kFlagsRole).toUInt());
  ASSERT_EQ(0, business->AuthorizeSpeak("bob", false));
  EXPECT_EQ((Lines{"changed 0 bob flags"}), log.Take(1));
  EXPECT_EQ(flags, Data("bob", RosterModel::kFlagsRole).toUInt());
  EXPECT_EQ((Lines{"bob", "chair"}), Rows());
}

// Last, as it leaves the roster empty: leaving for another room drops the
// engine's records untold: the data center's reset of the room's state empties
// the roster in one reset, and the next entry's records fill it again.
TEST_F(RosterModelRoomTest, TheRoomsResetEmptiesTheRoster) {
  RowLog log(roster());
  room_->center()->ResetConferenceState();
  EXPECT_EQ((Lines{"reset"}), log.Take(1));
  EXPECT_EQ(0, roster()->rowCount());
  EXPECT_TRUE(roster()->own_account().empty());
  std::list<std::string> everyone;
  room_->center()->control_center()->LoadOnlineAccountList(everyone, true);
  EXPECT_TRUE(everyone.empty());
  // A second reset tells nothing.
  room_->center()->ResetConferenceState();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace conf
