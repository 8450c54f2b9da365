// The roster's rows and signals for the attendee events as the business
// wrapper tells them, without a room: the order of the rows, which roles
// a changed record names, the own attendee, and the reset.
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace conf {
namespace {

QConfAttendee Record(const std::string& account,
                     const std::string& name = std::string(),
                     uint32_t role = 0,
                     uint32_t flags = 0) {
  QConfAttendee attendee;
  attendee.Mutable()->mutable_base()->set_account(account);
  attendee.Mutable()->set_name(name);
  attendee.Mutable()->set_role(role);
  attendee.Mutable()->set_flags(flags);
  return attendee;
}

std::vector<std::string> Rows(const RosterModel& model) {
  std::vector<std::string> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    rows.push_back(model.index(row)
                       .data(RosterModel::kAccountRole)
                       .toString()
                       .toStdString());
  }
  return rows;
}

// Counts of the model's signals; `changed` holds the roles of each
// dataChanged, `inserted` the first row of each insertion.
struct Signals {
  explicit Signals(RosterModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context,
                     [this](const QModelIndex&, int first, int) {
                       inserted.push_back(first);
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context,
                     [this](const QModelIndex&, int first, int) {
                       removed.push_back(first);
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context,
                     [this](const QModelIndex& index, const QModelIndex&,
                            const QVector<int>& roles) {
                       changed.push_back(roles);
                       changed_rows.push_back(index.row());
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, &context,
                     [this] { ++resets; });
  }
  QObject context;
  std::vector<int> inserted;
  std::vector<int> removed;
  std::vector<QVector<int>> changed;
  std::vector<int> changed_rows;
  int resets = 0;
};

TEST(RosterModelTest, RowsKeepTheAccountOrderWhateverTheArrival) {
  RosterModel model(nullptr, nullptr);
  Signals seen(&model);
  model.OnAttendeesAdded({Record("mia"), Record("bob")});
  model.OnAttendeesAdded({Record("zoe"), Record("carl")});
  EXPECT_EQ((std::vector<std::string>{"bob", "carl", "mia", "zoe"}),
            Rows(model));
  // Each went in at its place at the time it came.
  EXPECT_EQ((std::vector<int>{0, 0, 2, 1}), seen.inserted);
  // A record that comes again is its row, changed, not a second row.
  model.OnAttendeesAdded({Record("carl", "Carl")});
  EXPECT_EQ(4, model.rowCount());
  EXPECT_EQ(4u, seen.inserted.size());
  EXPECT_EQ((std::vector<int>{1}), seen.changed_rows);
  // A record without an account is no row; an unknown leave removes none.
  model.OnAttendeesAdded({Record("")});
  model.OnAttendeesRemoved({"nobody"});
  EXPECT_EQ(4, model.rowCount());
  EXPECT_TRUE(seen.removed.empty());
  model.OnAttendeesRemoved({"zoe", "bob"});
  EXPECT_EQ((std::vector<std::string>{"carl", "mia"}), Rows(model));
  EXPECT_EQ((std::vector<int>{3, 0}), seen.removed);
  EXPECT_EQ(1, model.RowOf("mia"));
  EXPECT_EQ(-1, model.RowOf("bob"));
}

TEST(RosterModelTest, AChangedRecordNamesTheRolesThatChanged) {
  struct Case {
    const char* what;
    std::function<void(ConfAttendee*)> change;
    QVector<int> roles;  // empty: no dataChanged
  };
  const Case cases[] = {
      {"name",
       [](ConfAttendee* a) { a->set_name("Bob B"); },
       {Qt::DisplayRole, RosterModel::kNameRole}},
      {"role",
       [](ConfAttendee* a) { a->set_role(4); },
       {RosterModel::kRoleRole}},
      {"flags",
       [](ConfAttendee* a) { a->set_flags(0x10); },
       {RosterModel::kFlagsRole}},
      {"terminal",
       [](ConfAttendee* a) { a->set_terminal_type(3); },
       {RosterModel::kTerminalTypeRole}},
      {"role and flags",
       [](ConfAttendee* a) {
         a->set_role(2);
         a->set_flags(1);
       },
       {RosterModel::kRoleRole, RosterModel::kFlagsRole}},
      // The model shows nothing of the video state.
      {"video closed", [](ConfAttendee* a) { a->set_video_closed(true); }, {}},
      {"nothing", [](ConfAttendee*) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RosterModel model(nullptr, nullptr);
    const QConfAttendee before = Record("bob", "Bob");
    model.OnAttendeesAdded({Record("ann"), before});
    Signals seen(&model);
    QConfAttendee after = before;
    c.change(after.Mutable());
    model.OnAttendeesUpdated({before}, {after});
    if (c.roles.isEmpty()) {
      EXPECT_TRUE(seen.changed.empty());
    } else {
      ASSERT_EQ(1u, seen.changed.size());
      EXPECT_EQ(c.roles, seen.changed.front());
      EXPECT_EQ(1, seen.changed_rows.front());
    }
    const std::optional<QConfAttendee> stored = model.Find("bob");
    ASSERT_TRUE(stored);
    EXPECT_EQ(after.Get().SerializeAsString(),
              stored->Get().SerializeAsString());
  }
}

TEST(RosterModelTest, TheOwnAttendeeIsMarkedAndLeftOutOnRequest) {
  RosterModel model(nullptr, nullptr);
  model.OnAttendeesAdded({Record("ann", "Ann"), Record("chair")});
  Signals seen(&model);
  EXPECT_FALSE(model.index(1).data(RosterModel::kOwnRole).toBool());
  model.OnSelfAttendeeEnter(Record("chair", "Chair", 2));
  EXPECT_EQ("chair", model.own_account());
  EXPECT_TRUE(model.index(1).data(RosterModel::kOwnRole).toBool());
  EXPECT_FALSE(model.index(0).data(RosterModel::kOwnRole).toBool());
  // The own record's new name and role, then its becoming the own row.
  ASSERT_EQ(2u, seen.changed.size());
  EXPECT_EQ((QVector<int>{RosterModel::kOwnRole}), seen.changed.back());
  EXPECT_TRUE(seen.inserted.empty());

  EXPECT_EQ((std::vector<std::string>{"ann", "chair"}), model.Accounts(true));
  EXPECT_EQ((std::vector<std::string>{"ann"}), model.Accounts(false));
  std::list<std::string> answer{"kept"};
  model.AppendAccounts(answer, false);
  EXPECT_EQ((std::list<std::string>{"kept", "ann"}), answer);
  EXPECT_EQ("Ann", model.index(0).data().toString().toStdString());
  EXPECT_EQ(2u, model.index(1).data(RosterModel::kRoleRole).toUInt());

  // An own record that comes first is inserted as the own row.
  RosterModel fresh(nullptr, nullptr);
  fresh.OnSelfAttendeeEnter(Record("chair"));
  EXPECT_EQ((std::vector<std::string>{"chair"}), fresh.Accounts(true));
  EXPECT_TRUE(fresh.Accounts(false).empty());
  EXPECT_TRUE(fresh.index(0).data(RosterModel::kOwnRole).toBool());
  EXPECT_EQ("Account(chair)", fresh.index(0).data().toString().toStdString());
}

TEST(RosterModelTest, LeavingTheRoomEmptiesItInOneReset) {
  RosterModel model(nullptr, nullptr);
  model.OnAttendeesAdded({Record("ann"), Record("bob")});
  model.OnSelfAttendeeEnter(Record("chair"));
  Signals seen(&model);
  model.OnExitConference(0);
  EXPECT_EQ(1, seen.resets);
  EXPECT_EQ(0, model.rowCount());
  EXPECT_TRUE(model.own_account().empty());
  // Nothing to forget: nothing told.
  model.Clear();
  EXPECT_EQ(1, seen.resets);
  // Without an engine a told change has no record to read: the row stays.
  model.OnAttendeesAdded({Record("ann", "Ann")});
  model.OnNicknameChanged("ann", "Ann", "Annie");
  model.OnTempAdministratorChanged("ann", 0, 0, true);
  EXPECT_EQ("Ann", model.index(0).data().toString().toStdString());
  EXPECT_TRUE(seen.changed.empty());
  EXPECT_FALSE(model.index(1).isValid());
  EXPECT_FALSE(model.index(5).data().isValid());
}

}  // namespace
}  // namespace conf
