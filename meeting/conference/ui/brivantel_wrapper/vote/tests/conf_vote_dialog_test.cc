// The vote dialog in a loopback room (offscreen): chair (this process, an
// administrator) runs votes through the dialog while the brivantel-test-
// client peers "bob" and "carl" create and answer votes of their own. The
// pages follow the room; the workbook of a vote is read back with openpyxl
// cell by cell; failed exports leave an earlier file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_modify_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_detail_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_workbook.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/tests/support/modal_answers.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using nlohmann::json;

// Microseconds from 1601-01-01 to 2024-02-18 00:00:00 UTC.
constexpr uint64_t kFeb18Utc = 13352688000ull * 1000000ull;

// The workbook as the reader script prints it: every cell, or only the
// cells named.
json ReadWorkbook(const QString& path, const QStringList& only = {}) {
  const QString out = path + QStringLiteral(".json");
  QProcess reader;
  reader.start(
      QStringLiteral(BRV_VOTE_PYTHON),
      QStringList{QStringLiteral(BRV_VOTE_READ_WORKBOOK), path, out} + only);
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
    ADD_FAILURE() << reader.readAllStandardError().toStdString();
    return json();
  }
  QFile file(out);
  if (!file.open(QIODevice::ReadOnly))
    return json();
  return json::parse(file.readAll().toStdString(), nullptr, false);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ConfVote::Result Ballot(const std::string& account,
                        const std::string& name,
                        std::vector<uint32_t> choices,
                        uint64_t time) {
  ConfVote::Result result;
  result.set_account(account);
  result.set_name(name);
  result.set_vote_time(time);
  for (uint32_t choice : choices)
    result.add_choice_list(choice);
  return result;
}

// An option's proportion bar as the voting page draws it.
struct Bar {
  int64_t maximum = 0;
  int64_t value = 0;
  QString text;
  bool opens_voters = false;
};

std::optional<Bar> BarOf(ConfVotePage* page, int row) {
  const QTableWidgetItem* item = page->option_table()->item(row, 2);
  if (page->option_table()->columnCount() < 3 || !item)
    return std::nullopt;
  Bar bar;
  const int64_t votes = page->option_delegate()->look().votes;
  bar.maximum = votes == 0 ? 1 : votes;
  bar.value = votes == 0
                  ? 0
                  : item->data(ConfVoteOptionDelegate::kCountRole).toLongLong();
  bar.text = item->text();
  bar.opens_voters =
      item->data(ConfVoteOptionDelegate::kOpensVotersRole).toBool();
  return bar;
}

QPoint CellCentre(ConfVotePage* page, int row, int column) {
  QTableWidget* table = page->option_table();
  return table->visualItemRect(table->item(row, column)).center();
}

// A click of the mouse on a cell of the option table, through the window.
void ClickCell(ConfVotePage* page, int row, int column) {
  QTest::mouseClick(page->option_table()->viewport(), Qt::LeftButton,
                    Qt::NoModifier, CellCentre(page, row, column));
}

// The viewport's cursor once the mouse moved over a cell.
Qt::CursorShape HoverCursor(ConfVotePage* page, int row, int column) {
  QWidget* viewport = page->option_table()->viewport();
  QMouseEvent move(QEvent::MouseMove, CellCentre(page, row, column),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  return viewport->cursor().shape();
}

// The warnings logged while a test runs.
std::vector<std::string>* g_warnings = nullptr;

bool CollectWarning(logging::LogSeverity severity,
                    const char* /*file*/,
                    int /*line*/,
                    size_t message_start,
                    const std::string& str) {
  if (g_warnings && severity == logging::LOG_WARNING)
    g_warnings->push_back(str.substr(message_start));
  return false;
}

int CountContaining(const std::vector<std::string>& lines,
                    const std::string& part) {
  int n = 0;
  for (const std::string& line : lines)
    n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The option texts of the test client's "generated_options": `count`
// texts, each `length` characters of U+00F6 (two bytes in UTF-8, one UTF-16
// unit) ending in its number.
json GeneratedOptions(int count, int length) {
  return {{"count", count}, {"length", length}};
}

std::string GeneratedOption(int number, int length) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (int c = static_cast<int>(digits.size()); c < length; ++c)
    text += "\xc3\xb6";
  return text + digits;
}

std::string Umlauts(int length) {
  std::string text;
  for (int c = 0; c < length; ++c)
    text += "\xc3\xa4";
  return text;
}

class VoteRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The times of the ballots show in a UTC+8 zone without daylight
    // saving.
    setenv("TZ", "CST-8", 1);
    tzset();
    room_ = new VideoAreaRoom(2);
    if (!room_->Start(&error_))
      return;
    InstallVoteDialogMaker(true);
    started_ = true;
  }
  static void TearDownTestSuite() {
    delete ConfVoteDialog::instance();
    InstallVoteDialogMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    delete ConfVoteDialog::instance();
    MessageBoxWidget::CloseAll();
  }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfVoteGroupRecords& records() {
    return center()->vote_group_records();
  }
  static ConfVoteDialog* OpenDialog() {
    center()->control_center()->ShowVoteDialog();
    return ConfVoteDialog::instance();
  }
  static bool Visible(ConfVoteDialog* dialog, int id) {
    QPushButton* button = dialog->button(id);
    return button && !button->isHidden();
  }
  // The visible buttons' ids as a string of digits.
  static std::string VisibleButtons(ConfVoteDialog* dialog) {
    std::string ids;
    for (int id = 0; id < ConfVoteDialog::kButtonCount; ++id) {
      if (Visible(dialog, id))
        ids += static_cast<char>('0' + id);
    }
    return ids;
  }
  static QString Label(QWidget* page, const char* name) {
    auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
  }
  // A vote kept in the data center as the room would list it.
  static uint64_t StoreVote(uint64_t id,
                            uint32_t state,
                            const std::string& creator,
                            std::vector<std::string> options,
                            std::vector<ConfVote::Result> ballots,
                            uint32_t multiple = 0,
                            uint32_t max = 1,
                            uint32_t anonymous = 0) {
    ConfVote vote;
    vote.set_vote_id(id);
    vote.set_state(state);
    vote.set_creator(creator);
    vote.set_topic("Topic " + std::to_string(id));
    vote.set_description("About " + std::to_string(id));
    vote.set_multiple(multiple);
    vote.set_max_choices(max);
    vote.set_anonymous(anonymous);
    for (const std::string& option : options)
      vote.add_option_list(option);
    for (const ConfVote::Result& ballot : ballots)
      *vote.add_result_list() = ballot;
    records().AddOrUpdateVote(QConfVote(vote));
    return id;
  }
  static std::optional<json> PeerStep(const std::string& account,
                                      const json& step) {
    std::string error;
    std::optional<json> answer = room_->PeerStep(account, step, &error);
    EXPECT_TRUE(answer) << error;
    return answer;
  }
  static std::optional<json> PeerLine(const std::string& account,
                                      const std::string& event) {
    return room_->peer(account)->WaitFor(
        [&](const json& line) { return line.value("event", "") == event; });
  }
  QString Path(const QString& name) { return dir_.filePath(name); }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
  QTemporaryDir dir_;
};

VideoAreaRoom* VoteRoomTest::room_ = nullptr;
std::string VoteRoomTest::error_;
bool VoteRoomTest::started_ = false;

// Chair runs a multiple-choice vote from composition to deletion while
// bob and carl answer it; every page and button follows.
TEST_F(VoteRoomTest, AVoteRunsFromCreationToDeletionWhilePeersAnswer) {
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  // A managing user: "New vote", no "Close".
  EXPECT_EQ("1", VisibleButtons(dialog));
  EXPECT_FALSE(dialog->button(ConfVoteDialog::kCloseButton));

  dialog->OnButtonClicked(ConfVoteDialog::kNewButton);
  EXPECT_EQ(1, dialog->mode());
  EXPECT_EQ("05", VisibleButtons(dialog));
  ConfModifyVotePage* edit = dialog->edit_page();
  edit->findChild<QTextEdit*>("topic_edit")->setPlainText("Lunch");
  edit->findChild<QTextEdit*>("desc_edit")->setPlainText("Where to eat");
  edit->findChild<QRadioButton*>("multiple_radio")->setChecked(true);
  edit->AddOption();
  const char* kOptions[] = {"pizza", "soup", "salad"};
  for (int i = 0; i < 3; ++i)
    edit->OptionAt(i)->SetText(QString::fromLatin1(kOptions[i]));
  auto* combo = edit->findChild<QComboBox*>("max_optional_combo");
  ASSERT_EQ(2, combo->count());  // 2 and 3
  combo->setCurrentIndex(0);

  // A create the server refuses keeps the page's stored vote new: the
  // second "Create" sends again.
  ASSERT_TRUE(room_->server()->FailNextRequest(718, -2305));
  std::vector<QString> boxes = AnswerBoxesDuring(true, [&] {
    dialog->OnButtonClicked(ConfVoteDialog::kCreateButton);
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return edit->isEnabled(); }));
  });
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(boxes[0].startsWith("Create vote failure!"))
      << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].endsWith("(Error code -2305)"))
      << boxes[0].toStdString();
  EXPECT_EQ(0u, edit->stored_vote()->vote_id());
  EXPECT_EQ(1, dialog->mode());

  dialog->OnButtonClicked(ConfVoteDialog::kCreateButton);
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 2; }));
  const uint64_t id = edit->stored_vote()->vote_id();
  ASSERT_NE(0u, id);
  EXPECT_EQ("0267", VisibleButtons(dialog));
  QTableWidgetItem* row = dialog->list_page()->FindVoteItem(id);
  ASSERT_TRUE(row);
  EXPECT_EQ("Lunch", row->text());
  EXPECT_EQ("Not started",
            dialog->list_page()->table()->item(row->row(), 2)->text());
  std::optional<QConfVote> stored = records().FindVote(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(1u, (*stored)->multiple());
  EXPECT_EQ(2u, (*stored)->max_choices());
  EXPECT_EQ("chair", (*stored)->creator());
  ASSERT_EQ(3, (*stored)->option_list_size());

  // A modify the server fails keeps the stored topic; the next one sends.
  edit->findChild<QTextEdit*>("topic_edit")->setPlainText("Dinner");
  ASSERT_TRUE(room_->server()->FailNextRequest(721, -2305));
  boxes = AnswerBoxesDuring(true, [&] {
    dialog->OnButtonClicked(ConfVoteDialog::kModifyButton);
    ASSERT_TRUE(PumpUntil([&] { return edit->isEnabled(); }));
  });
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(boxes[0].startsWith("Modify vote failure!"));
  EXPECT_EQ("Lunch", edit->stored_vote()->topic());
  dialog->OnButtonClicked(ConfVoteDialog::kModifyButton);
  ASSERT_TRUE(PumpUntil([&] {
    return edit->isEnabled() && edit->stored_vote()->topic() == "Dinner";
  }));
  EXPECT_EQ("Dinner", dialog->list_page()->FindVoteItem(id)->text());

  // Started: the voting page, running, without counts.
  AnswerBoxesDuring(
      true, [&] { dialog->OnButtonClicked(ConfVoteDialog::kStartButton); });
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 3; }));
  ConfVotePage* page = dialog->vote_page();
  EXPECT_EQ(id, page->shown_vote_id());
  EXPECT_EQ("037", VisibleButtons(dialog));
  EXPECT_EQ("Voting", Label(page, "state_label"));
  EXPECT_EQ("Multiple choice, up to 2", Label(page, "type_label"));
  EXPECT_EQ("", Label(page, "result_label"));
  EXPECT_EQ(2, page->option_table()->columnCount());
  ASSERT_TRUE(PeerLine("bob", "vote_started_push"));
  ASSERT_TRUE(PeerLine("carl", "vote_started_push"));

  // The peers answer: bob pizza and salad, carl salad.
  PeerStep("bob", {{"op", "submit_vote"}, {"id", id}, {"choices", {1, 3}}});
  PeerStep("carl", {{"op", "submit_vote"}, {"id", id}, {"choices", {3}}});
  for (const char* peer : {"bob", "carl"}) {
    const std::optional<json> line = PeerLine(peer, "vote_submitted");
    ASSERT_TRUE(line);
    EXPECT_EQ(0, line->value("result", -1)) << *line;
  }

  // Chair ticks within the maximum: a third option does not stay.
  ASSERT_TRUE(page->can_vote());
  EXPECT_FALSE(page->findChild<QPushButton*>("submit_btn")->isHidden());
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 0),
                            Q_ARG(int, 1));
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 1),
                            Q_ARG(int, 0));
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 2),
                            Q_ARG(int, 1));
  EXPECT_EQ((std::vector<int32_t>{1, 2}), page->SelectedOptionIds());
  // A click of the mouse on the third box is undone as well; one on a
  // ticked box takes its tick away.
  ClickCell(page, 2, 0);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), page->SelectedOptionIds());
  ClickCell(page, 1, 0);
  EXPECT_EQ((std::vector<int32_t>{1}), page->SelectedOptionIds());
  ClickCell(page, 1, 1);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), page->SelectedOptionIds());
  EXPECT_TRUE(page->option_delegate()->look().enabled);
  EXPECT_FALSE(page->option_delegate()->look().exclusive);
  boxes = AnswerBoxesDuring(true, [&] {
    QMetaObject::invokeMethod(page, "slot_Submit");
    ASSERT_TRUE(PumpUntil([&] { return !page->can_vote(); }));
  });
  EXPECT_EQ((std::vector<QString>{"Do you want to submit a vote?",
                                  "Vote submitted successfully."}),
            boxes);
  // The own choices are kept, fixed, without the submit button.
  EXPECT_EQ((std::vector<int32_t>{1, 2}), page->SelectedOptionIds());
  EXPECT_FALSE(page->option_delegate()->look().enabled);
  ClickCell(page, 2, 0);
  ClickCell(page, 0, 0);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), page->SelectedOptionIds());
  EXPECT_TRUE(page->findChild<QPushButton*>("submit_btn")->isHidden());
  EXPECT_EQ(3, dialog->mode());

  // Stopped: the creator sees the counts the server's ballots give.
  AnswerBoxesDuring(
      true, [&] { dialog->OnButtonClicked(ConfVoteDialog::kStopButton); });
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->mode() == 4 &&
           Label(page, "result_label") == "Voters: 3, votes: 5";
  }));
  EXPECT_EQ("0478", VisibleButtons(dialog));
  EXPECT_EQ("Vote end", Label(page, "state_label"));
  const int kCounts[] = {2, 1, 2};
  for (int r = 0; r < 3; ++r) {
    const std::optional<Bar> bar = BarOf(page, r);
    ASSERT_TRUE(bar) << r;
    EXPECT_EQ(5, bar->maximum);
    EXPECT_EQ(kCounts[r], bar->value);
    EXPECT_EQ(QStringLiteral("%1 votes").arg(kCounts[r]), bar->text);
    EXPECT_TRUE(bar->opens_voters);
    EXPECT_EQ(Qt::PointingHandCursor, HoverCursor(page, r, 2));
    EXPECT_NE(Qt::PointingHandCursor, HoverCursor(page, r, 1));
  }
  // The peers see the stop; they see counts only after publication.
  ASSERT_TRUE(PeerLine("bob", "vote_stopped_push"));

  AnswerBoxesDuring(
      true, [&] { dialog->OnButtonClicked(ConfVoteDialog::kPublishButton); });
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 5; }));
  EXPECT_EQ("078", VisibleButtons(dialog));
  // The state of a published vote, not the command that published it.
  EXPECT_EQ("Result published", Label(page, "state_label"));

  // The voters of salad with their times, oldest first.
  std::vector<uint64_t> emitted;
  QObject::connect(page, &ConfVotePage::sig_ShowOptionDetail, page,
                   [&](uint64_t vote, uint32_t option) {
                     emitted.push_back(vote * 10 + option);
                   });
  // The pop-up is modal: the click's signal is read, the pop-up built here.
  QObject::disconnect(page, &ConfVotePage::sig_ShowOptionDetail, dialog,
                      nullptr);
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 2),
                            Q_ARG(int, 2));
  ASSERT_EQ(1u, emitted.size());
  EXPECT_EQ(id * 10 + 3, emitted[0]);
  ConfVoteOptionDetailDialog detail(id, 3, dialog);
  ASSERT_TRUE(detail.voter_list());
  ASSERT_EQ(2, detail.voter_list()->rowCount());
  EXPECT_EQ("Who voted for this option(2)", Label(&detail, "total_label"));
  EXPECT_EQ("salad", Label(&detail, "option_label"));
  QStringList voters;
  for (int r = 0; r < 2; ++r)
    voters << detail.voter_list()->item(r, 0)->data(Qt::UserRole).toString();
  EXPECT_EQ((QStringList{"bob", "carl"}), voters);
  EXPECT_TRUE(detail.voter_list()->item(0, 1)->text().startsWith("20"));

  // Deleted: back to the list without the row; the peers hear of it.
  AnswerBoxesDuring(
      true, [&] { dialog->OnButtonClicked(ConfVoteDialog::kDeleteButton); });
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 0; }));
  EXPECT_FALSE(dialog->list_page()->FindVoteItem(id));
  ASSERT_TRUE(PeerLine("bob", "vote_deleted_push"));
}

// A peer's vote is listed once it starts; the dialog follows another
// creator's stop and publication, and the voter pop-up opens only where
// voters may be seen.
TEST_F(VoteRoomTest, APeersVoteIsListedOnceStartedAndFollowed) {
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  PeerStep("bob", {{"op", "create_vote"},
                   {"id", 0},
                   {"topic", "Colour"},
                   {"options", {"red", "blue"}},
                   {"anonymous", true}});
  const std::optional<json> created = PeerLine("bob", "vote_created");
  ASSERT_TRUE(created);
  const uint64_t id = (*created)["vote"].value("id", uint64_t{0});
  ASSERT_NE(0u, id);
  ASSERT_TRUE(PumpUntil([&] { return records().FindVote(id).has_value(); }));
  EXPECT_FALSE(dialog->list_page()->FindVoteItem(id));

  PeerStep("bob", {{"op", "start_vote"}, {"id", id}});
  ASSERT_TRUE(PumpUntil(
      [&] { return dialog->list_page()->FindVoteItem(id) != nullptr; }));
  QTableWidgetItem* row = dialog->list_page()->FindVoteItem(id);
  EXPECT_EQ("Voting",
            dialog->list_page()->table()->item(row->row(), 2)->text());
  // The prompt of the main window's business observer is not part of this
  // dialog; a click on any column selects the vote.
  QMetaObject::invokeMethod(dialog->list_page(), "slot_CellClicked",
                            Q_ARG(int, row->row()), Q_ARG(int, 3));
  EXPECT_EQ(3, dialog->mode());
  // Another creator's running vote: only "Back to list".
  EXPECT_EQ("0", VisibleButtons(dialog));
  ConfVotePage* page = dialog->vote_page();
  EXPECT_EQ("Single choice(Anonymous vote)", Label(page, "type_label"));

  // Single choice: a row clicked twice stays chosen.
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 1),
                            Q_ARG(int, 1));
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 1),
                            Q_ARG(int, 1));
  EXPECT_EQ((std::vector<int32_t>{2}), page->SelectedOptionIds());
  AnswerBoxesDuring(true,
                    [&] { QMetaObject::invokeMethod(page, "slot_Submit"); });
  ASSERT_TRUE(PumpUntil([&] { return !page->can_vote(); }));

  // Stopped by bob: refreshed, still without counts for chair.
  PeerStep("bob", {{"op", "stop_vote"}, {"id", id}});
  ASSERT_TRUE(
      PumpUntil([&] { return Label(page, "state_label") == "Vote end"; }));
  EXPECT_EQ(3, dialog->mode());
  EXPECT_EQ("", Label(page, "result_label"));
  // An unpublished vote of another creator cannot be exported.
  EXPECT_FALSE(page->WriteResultWorkbook(Path("early.xlsx")));
  EXPECT_FALSE(QFile::exists(Path("early.xlsx")));

  // Published by bob: counts for everybody, voters hidden (anonymous).
  PeerStep("bob", {{"op", "publish_vote_result"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->mode() == 5 &&
           Label(page, "result_label") == "Voters: 1, votes: 1";
  }));
  EXPECT_EQ("08", VisibleButtons(dialog));
  const std::optional<Bar> bar = BarOf(page, 1);
  ASSERT_TRUE(bar);
  EXPECT_EQ(1, bar->value);
  EXPECT_FALSE(bar->opens_voters);
  EXPECT_NE(Qt::PointingHandCursor, HoverCursor(page, 1, 2));
  bool opened = false;
  QObject::disconnect(page, &ConfVotePage::sig_ShowOptionDetail, dialog,
                      nullptr);
  QObject::connect(page, &ConfVotePage::sig_ShowOptionDetail, page,
                   [&] { opened = true; });
  QMetaObject::invokeMethod(page, "slot_CellClicked", Q_ARG(int, 1),
                            Q_ARG(int, 2));
  EXPECT_FALSE(opened);

  // Deleted by bob while its page shows: back to the list.
  PeerStep("bob", {{"op", "delete_vote"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 0; }));
  EXPECT_FALSE(dialog->list_page()->FindVoteItem(id));
}

// Votes of a peer beyond what a vote may hold (options, topic,
// description or an option's text) arrive as refused stubs: listed as
// refused once started, never opened, logged once however often they come;
// a vote at every limit is kept whole.
TEST_F(VoteRoomTest, AVoteBeyondTheLimitsIsListedAsRefused) {
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  const logging::LogMessageHandlerFunction previous =
      logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CollectWarning);
  struct Case {
    const char* what;
    int options;
    int option_length;
    int topic;
    int description;
    bool refused;
  } const kCases[] = {
      {"100,000 options", 100000, 4, 10, 0, true},
      {"1,001 options", 1001, 4, 10, 0, true},
      {"an option of 41", 3, 41, 10, 0, true},
      {"a topic of 51", 3, 4, 51, 0, true},
      {"a description of 201", 3, 4, 10, 201, true},
      {"every limit", 1000, 40, 50, 200, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string topic = Umlauts(c.topic);
    PeerStep("bob", {{"op", "create_vote"},
                     {"id", 0},
                     {"topic", topic},
                     {"description", Umlauts(c.description)},
                     {"generated_options",
                      GeneratedOptions(c.options, c.option_length)}});
    const std::optional<json> created = PeerLine("bob", "vote_created");
    ASSERT_TRUE(created);
    const uint64_t id = (*created)["vote"].value("id", uint64_t{0});
    ASSERT_NE(0u, id);
    ASSERT_TRUE(PumpUntil([&] { return records().FindVote(id).has_value(); }));
    EXPECT_EQ(c.refused, records().IsRefused(id));
    const std::string mark = "The vote " + std::to_string(id) + " ";
    EXPECT_EQ(c.refused ? 1 : 0, CountContaining(warnings, mark));
    const QConfVote stored = *records().FindVote(id);
    EXPECT_EQ(c.refused ? 0 : c.options, stored->option_list_size());
    EXPECT_EQ(c.refused ? "" : Umlauts(c.description), stored->description());
    // The stub keeps the topic within its limit.
    EXPECT_EQ(c.topic > 50 ? Umlauts(50) : topic, stored->topic());

    // Sent again, changed but as long: still refused, not logged again.
    const std::string again = "again" + Umlauts(c.topic - 5);
    const std::string kept_again = c.topic > 50 ? "again" + Umlauts(45) : again;
    PeerStep("bob", {{"op", "modify_vote"},
                     {"id", id},
                     {"topic", again},
                     {"description", Umlauts(c.description)},
                     {"generated_options",
                      GeneratedOptions(c.options, c.option_length)}});
    ASSERT_TRUE(PumpUntil(
        [&] { return records().FindVote(id)->Get().topic() == kept_again; }));
    EXPECT_EQ(c.refused, records().IsRefused(id));
    EXPECT_EQ(c.refused ? 1 : 0, CountContaining(warnings, mark));

    const int awaiting = records().CountVotesAwaitingOwnAnswer();
    PeerStep("bob", {{"op", "start_vote"}, {"id", id}});
    ASSERT_TRUE(PumpUntil(
        [&] { return dialog->list_page()->FindVoteItem(id) != nullptr; }));
    const int row = dialog->list_page()->FindVoteItem(id)->row();
    EXPECT_EQ(c.refused ? "Refused" : "Voting",
              dialog->list_page()->table()->item(row, 2)->text());
    // A refused vote awaits no answer and opens nothing.
    EXPECT_EQ(awaiting + (c.refused ? 0 : 1),
              records().CountVotesAwaitingOwnAnswer());
    QMetaObject::invokeMethod(dialog->list_page(), "slot_CellClicked",
                              Q_ARG(int, row), Q_ARG(int, 1));
    EXPECT_EQ(c.refused ? 0 : 3, dialog->mode());
    if (!c.refused) {
      EXPECT_EQ(c.options, dialog->vote_page()->option_table()->rowCount());
      EXPECT_EQ(VoteText(GeneratedOption(1000, c.option_length)),
                dialog->vote_page()->option_table()->item(999, 1)->text());
    }
    dialog->SetMode(0);
    PeerStep("bob", {{"op", "delete_vote"}, {"id", id}});
    ASSERT_TRUE(PumpUntil([&] { return !records().FindVote(id); }));
    EXPECT_FALSE(records().IsRefused(id));
  }
  logging::SetLogMessageHandler(previous);
  g_warnings = nullptr;
}

// A vote at the limits on the voting page: one table without a widget per
// option; the own answer and the stop change only the clicked row; the
// published counts and the workbook of all its options.
TEST_F(VoteRoomTest, AVoteAtTheLimitsShowsAnswersAndExports) {
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  const int kOptions = 1000;

  PeerStep("bob", {{"op", "create_vote"},
                   {"id", 0},
                   {"topic", Umlauts(50)},
                   {"description", Umlauts(200)},
                   {"generated_options", GeneratedOptions(kOptions, 40)}});
  const std::optional<json> created = PeerLine("bob", "vote_created");
  ASSERT_TRUE(created);
  const uint64_t id = (*created)["vote"].value("id", uint64_t{0});
  PeerStep("bob", {{"op", "start_vote"}, {"id", id}});
  ASSERT_TRUE(PumpUntil(
      [&] { return dialog->list_page()->FindVoteItem(id) != nullptr; }));
  ASSERT_TRUE(room_->peer("carl")->WaitFor([id](const json& line) {
    return line.value("event", "") == "vote_started_push" &&
           line.value("id", uint64_t{0}) == id;
  }));
  QMetaObject::invokeMethod(
      dialog->list_page(), "slot_CellClicked",
      Q_ARG(int, dialog->list_page()->FindVoteItem(id)->row()), Q_ARG(int, 1));
  ASSERT_EQ(3, dialog->mode());
  ConfVotePage* page = dialog->vote_page();
  QTableWidget* table = page->option_table();
  ASSERT_EQ(kOptions, table->rowCount());
  // No widget an option: the page's widgets are its labels, button, table
  // and their parts.
  EXPECT_LT(page->findChildren<QWidget*>().size(), 40);
  EXPECT_TRUE(page->option_delegate()->look().exclusive);

  std::set<int> touched;
  int rebuilt = 0;
  QAbstractItemModel* model = table->model();
  QObject::connect(model, &QAbstractItemModel::dataChanged, page,
                   [&](const QModelIndex& from, const QModelIndex& to) {
                     for (int r = from.row(); r <= to.row(); ++r)
                       touched.insert(r);
                   });
  const auto count_rebuild = [&] { ++rebuilt; };
  QObject::connect(model, &QAbstractItemModel::modelReset, page, count_rebuild);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, page,
                   count_rebuild);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, page,
                   count_rebuild);
  // Chair chooses option 7 with the mouse and submits it.
  ClickCell(page, 6, 1);
  EXPECT_EQ((std::vector<int32_t>{7}), page->SelectedOptionIds());
  AnswerBoxesDuring(true, [&] {
    QMetaObject::invokeMethod(page, "slot_Submit");
    ASSERT_TRUE(PumpUntil([&] { return !page->can_vote(); }));
  });
  PeerStep("carl",
           {{"op", "submit_vote"}, {"id", id}, {"choices", {kOptions}}});
  ASSERT_TRUE(PeerLine("carl", "vote_submitted"));
  PeerStep("bob", {{"op", "stop_vote"}, {"id", id}});
  ASSERT_TRUE(
      PumpUntil([&] { return Label(page, "state_label") == "Vote end"; }));
  EXPECT_EQ(std::set<int>{6}, touched);
  EXPECT_EQ(0, rebuilt);
  EXPECT_FALSE(page->option_delegate()->look().enabled);

  PeerStep("bob", {{"op", "publish_vote_result"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->mode() == 5 &&
           Label(page, "result_label") == "Voters: 2, votes: 2";
  })) << Label(page, "result_label").toStdString();
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<Bar> last = BarOf(page, kOptions - 1);
    return last && last->value == 1;
  }));
  EXPECT_EQ(0, rebuilt);
  for (int r : {0, 6, 500, kOptions - 1}) {
    const std::optional<Bar> bar = BarOf(page, r);
    ASSERT_TRUE(bar) << r;
    EXPECT_EQ(2, bar->maximum) << r;
    EXPECT_EQ(r == 6 || r == kOptions - 1 ? 1 : 0, bar->value) << r;
    // Bob's vote is not anonymous: the voters open.
    EXPECT_EQ(bar->value == 1, bar->opens_voters) << r;
  }

  // The workbook: a summary row and a pair of voter columns an option.
  const QString path = Path("limits.xlsx");
  ASSERT_TRUE(page->WriteResultWorkbook(path));
  const std::string last_option = GeneratedOption(kOptions, 40);
  // Option 1000's voter columns are the 1999th and 2000th: BXW and BXX.
  const json book =
      ReadWorkbook(path, {"A1", "A1003", "B1003", "C1003", "BXW1005", "BXW1006",
                          "BXW1007", "BXX1006", "M1007"});
  ASSERT_TRUE(book.is_object());
  const json& cells = book["cells"];
  EXPECT_EQ(Umlauts(50), cells["A1"]["value"]);
  EXPECT_EQ("Option 1000", cells["A1003"]["value"]);
  EXPECT_EQ(last_option, cells["B1003"]["value"]);
  EXPECT_EQ("1 votes", cells["C1003"]["value"]);
  EXPECT_EQ("Option 1000", cells["BXW1005"]["value"]);
  EXPECT_EQ("Voter", cells["BXW1006"]["value"]);
  EXPECT_EQ("Voting time", cells["BXX1006"]["value"]);
  EXPECT_EQ("carl", cells["BXW1007"]["value"]);
  // Option 7's voter, chair, in its own pair of columns.
  EXPECT_EQ("Chair", cells["M1007"]["value"]);
  EXPECT_EQ(static_cast<size_t>(kOptions), book["merges"].size());
  ASSERT_EQ(1u, book["widths"].size());
  EXPECT_EQ(2 * kOptions, book["widths"][0]["max"]);

  PeerStep("bob", {{"op", "delete_vote"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 0; }));
}

// Three peers answer bob's vote (a third peer joins for it): once bob
// publishes, chair's voting page counts each answer, and each option's
// voters are the peers who chose it.
TEST_F(VoteRoomTest, EachOfThreePeersAnswersShowsInTheDialog) {
  std::string error;
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kDave, std::nullopt, &error))
      << error;
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  PeerStep("bob", {{"op", "create_vote"},
                   {"id", 0},
                   {"topic", "Fruit"},
                   {"options", {"apple", "pear", "plum"}}});
  const std::optional<json> created = PeerLine("bob", "vote_created");
  ASSERT_TRUE(created);
  const uint64_t id = (*created)["vote"].value("id", uint64_t{0});
  ASSERT_NE(0u, id);
  PeerStep("bob", {{"op", "start_vote"}, {"id", id}});
  const auto about = [id](const char* event) {
    return [id, event](const json& line) {
      return line.value("event", "") == event &&
             line.value("id", uint64_t{0}) == id;
    };
  };
  for (const char* peer : {"carl", "dave"})
    ASSERT_TRUE(room_->peer(peer)->WaitFor(about("vote_started_push"))) << peer;
  ASSERT_TRUE(PumpUntil(
      [&] { return dialog->list_page()->FindVoteItem(id) != nullptr; }));
  QMetaObject::invokeMethod(
      dialog->list_page(), "slot_CellClicked",
      Q_ARG(int, dialog->list_page()->FindVoteItem(id)->row()), Q_ARG(int, 0));
  ASSERT_EQ(3, dialog->mode());
  ConfVotePage* page = dialog->vote_page();

  // bob apple, carl and dave plum.
  struct Answer {
    const char* peer;
    int choice;
  } const kAnswers[] = {{"bob", 1}, {"carl", 3}, {"dave", 3}};
  for (const Answer& answer : kAnswers) {
    PeerStep(answer.peer,
             {{"op", "submit_vote"}, {"id", id}, {"choices", {answer.choice}}});
    const std::optional<json> line =
        room_->peer(answer.peer)->WaitFor(about("vote_submitted"));
    ASSERT_TRUE(line) << answer.peer;
    EXPECT_EQ(0, line->value("result", -1)) << *line;
  }
  PeerStep("bob", {{"op", "stop_vote"}, {"id", id}});
  PeerStep("bob", {{"op", "publish_vote_result"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->mode() == 5 &&
           Label(page, "result_label") == "Voters: 3, votes: 3";
  })) << Label(page, "result_label").toStdString();
  const int kCounts[] = {1, 0, 2};
  for (int r = 0; r < 3; ++r) {
    const std::optional<Bar> bar = BarOf(page, r);
    ASSERT_TRUE(bar) << r;
    EXPECT_EQ(kCounts[r], bar->value) << r;
    EXPECT_EQ(QStringLiteral("%1 votes").arg(kCounts[r]), bar->text);
  }
  struct Voters {
    uint32_t option;
    QStringList accounts;
  } const kVoters[] = {{1, {"bob"}}, {2, {}}, {3, {"carl", "dave"}}};
  for (const Voters& voters : kVoters) {
    ConfVoteOptionDetailDialog detail(id, voters.option, dialog);
    ASSERT_TRUE(detail.voter_list()) << voters.option;
    QStringList accounts;
    for (int r = 0; r < detail.voter_list()->rowCount(); ++r) {
      accounts
          << detail.voter_list()->item(r, 0)->data(Qt::UserRole).toString();
      EXPECT_TRUE(detail.voter_list()->item(r, 1)->text().startsWith("20"));
    }
    accounts.sort();
    EXPECT_EQ(voters.accounts, accounts) << voters.option;
  }

  PeerStep("bob", {{"op", "delete_vote"}, {"id", id}});
  ASSERT_TRUE(PumpUntil([&] { return dialog->mode() == 0; }));
  ASSERT_TRUE(room_->RemovePeer("dave", &error)) << error;
}

// The button rows of the modes for votes of chair and of another creator.
TEST_F(VoteRoomTest, TheButtonsFollowTheModeAndTheCreator) {
  ConfVoteDialog* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  struct Case {
    uint32_t state;
    const char* creator;
    int mode;
    const char* buttons;
  } const kCases[] = {
      {0, "chair", 2, "0267"}, {1, "chair", 3, "037"}, {2, "chair", 4, "0478"},
      {3, "chair", 5, "078"},  {1, "bob", 3, "0"},     {2, "bob", 4, "0"},
      {3, "bob", 5, "08"},
  };
  uint64_t id = 9000;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.creator);
    StoreVote(++id, c.state, c.creator, {"a", "b"}, {});
    dialog->OnSelectVote(id);
    EXPECT_EQ(c.mode, dialog->mode());
    EXPECT_EQ(c.buttons, VisibleButtons(dialog));
    records().RemoveVote(id);
  }
  // A vote that is gone is not opened.
  dialog->SetMode(0);
  dialog->OnSelectVote(123456);
  EXPECT_EQ(0, dialog->mode());
}

// The list: another's unstarted vote is left out, rows order by the sort
// key and then the greater topic, unknown states have no text.
TEST_F(VoteRoomTest, TheListFiltersAndOrdersTheVotes) {
  const size_t before = records().votes().size();
  struct Case {
    uint64_t id;
    uint32_t state;
    const char* creator;
    const char* topic;
    uint64_t sort_key;
  } const kCases[] = {
      {501, 0, "bob", "hidden", 1}, {502, 0, "chair", "mine", 5},
      {503, 1, "bob", "b", 3},      {504, 2, "bob", "c", 3},
      {505, 7, "carl", "odd", 9},
  };
  for (const Case& c : kCases) {
    ConfVote vote;
    vote.set_vote_id(c.id);
    vote.set_state(c.state);
    vote.set_creator(c.creator);
    vote.set_topic(c.topic);
    vote.set_sort_key(c.sort_key);
    records().AddOrUpdateVote(QConfVote(vote));
  }
  ConfVoteListPage list(nullptr);
  list.Reload();
  std::vector<std::string> rows;
  for (int r = 0; r < list.table()->rowCount(); ++r) {
    const uint64_t id =
        list.table()->item(r, 1)->data(Qt::UserRole).toULongLong();
    if (id < 501 || id > 505)
      continue;
    rows.push_back(list.table()->item(r, 1)->text().toStdString() + ":" +
                   list.table()->item(r, 2)->text().toStdString());
  }
  EXPECT_EQ((std::vector<std::string>{"c:Vote end", "b:Voting",
                                      "mine:Not started", "odd:"}),
            rows);
  // A change of the hidden vote adds nothing; its start lists it.
  ConfVote hidden;
  hidden.set_vote_id(501);
  hidden.set_creator("bob");
  hidden.set_topic("still hidden");
  list.UpdateVoteRow(QConfVote(hidden));
  EXPECT_FALSE(list.FindVoteItem(501));
  records().StartVote(501, base::Time::Now());
  list.SetVoteRowState(501, 1);
  ASSERT_TRUE(list.FindVoteItem(501));
  // The smallest key stands first of these rows.
  for (uint64_t other : {502, 503, 504, 505})
    EXPECT_LT(list.FindVoteItem(501)->row(), list.FindVoteItem(other)->row());
  for (const Case& c : kCases)
    records().RemoveVote(c.id);
  EXPECT_EQ(before, records().votes().size());
}

// A list without a vote the user may see says "No votes yet" in place of
// a blank table; the first listed vote takes its place, and removing it
// brings the text back.
TEST_F(VoteRoomTest, AnEmptyListSaysSo) {
  const std::vector<QConfVote> kept = records().votes();
  for (const QConfVote& vote : kept)
    records().RemoveVote(vote->vote_id());
  // Another attendee's vote that has not started is not listed.
  ConfVote hidden;
  hidden.set_vote_id(601);
  hidden.set_creator("bob");
  hidden.set_topic("not yet");
  records().AddOrUpdateVote(QConfVote(hidden));
  ConfVoteListPage list(nullptr);
  list.Reload();
  ASSERT_TRUE(list.empty_label());
  EXPECT_EQ(QObject::tr("No votes yet"), list.empty_label()->text());
  EXPECT_EQ(0, list.table()->rowCount());
  EXPECT_TRUE(list.empty_label()->isVisibleTo(&list));
  EXPECT_FALSE(list.table()->isVisibleTo(&list));
  records().StartVote(601, base::Time::Now());
  list.SetVoteRowState(601, 1);
  EXPECT_EQ(1, list.table()->rowCount());
  EXPECT_FALSE(list.empty_label()->isVisibleTo(&list));
  EXPECT_TRUE(list.table()->isVisibleTo(&list));
  list.RemoveVoteRow(601);
  EXPECT_TRUE(list.empty_label()->isVisibleTo(&list));
  EXPECT_FALSE(list.table()->isVisibleTo(&list));
  records().RemoveVote(601);
  for (const QConfVote& vote : kept)
    records().AddOrUpdateVote(vote);
}

// The editing page's limits, options and maximum.
TEST_F(VoteRoomTest, TheEditingPageLimitsAndCollects) {
  ConfModifyVotePage page(nullptr);
  auto* topic = page.findChild<QTextEdit*>("topic_edit");
  auto* limit = page.findChild<QLabel*>("topic_limit_label");
  topic->setPlainText(QString(40, 'a'));
  QTextCursor cursor = topic->textCursor();
  cursor.setPosition(40);
  topic->setTextCursor(cursor);
  topic->insertPlainText(QString(30, 'b'));
  EXPECT_EQ(QString(40, 'a') + QString(10, 'b'), topic->toPlainText());
  EXPECT_EQ("50/50", limit->text());

  // Rows "A", "", "B": two options, the maximum offers 2 only.
  page.AddOption();
  page.OptionAt(0)->SetText("A");
  page.OptionAt(2)->SetText("B");
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), page.CollectOptions());
  auto* combo = page.findChild<QComboBox*>("max_optional_combo");
  EXPECT_EQ(1, combo->count());
  page.AddOption();
  page.AddOption();
  page.OptionAt(3)->SetText("C");
  page.OptionAt(4)->SetText("D");
  page.OptionAt(1)->SetText("E");
  EXPECT_EQ(4, combo->count());  // 2 to 5
  // Removing the second row renumbers the placeholders.
  QMetaObject::invokeMethod(&page, "slot_RemoveOption", Q_ARG(int, 1));
  ASSERT_EQ(4, page.OptionCount());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(QStringLiteral("Option %1").arg(i + 1),
              page.OptionAt(i)->line_edit()->placeholderText());
  }
  EXPECT_EQ(3, combo->count());
  // Only one option, then an empty topic: the first problem is reported.
  struct Case {
    const char* topic;
    std::vector<const char*> options;
    const char* message;
  } const kCases[] = {
      {"", {"x", "y"}, "Voting topic cannot be empty!"},
      {"", {"x"}, "Voting topic cannot be empty!"},
      {"t", {"x"}, "There are at least two voting options!"},
  };
  for (const Case& c : kCases) {
    page.SetVote(QConfVote());
    topic->setPlainText(QString::fromUtf8(c.topic));
    for (size_t i = 0; i < c.options.size(); ++i)
      page.OptionAt(static_cast<int>(i))->SetText(c.options[i]);
    bool sent = true;
    const std::vector<QString> texts =
        AnswerBoxesDuring(true, [&] { sent = page.CreateOrModifyVote(); });
    EXPECT_FALSE(sent);
    EXPECT_EQ((std::vector<QString>{c.message}), texts);
  }
  // A loaded multiple-choice vote with maximum 0 selects the value 2.
  ConfVote loaded;
  loaded.set_vote_id(77);
  loaded.set_topic("loaded");
  loaded.set_multiple(1);
  loaded.set_max_choices(0);
  for (const char* option : {"p", "q", "r"})
    loaded.add_option_list(option);
  page.SetVote(QConfVote(loaded));
  EXPECT_EQ(3, page.OptionCount());
  EXPECT_EQ(2, combo->currentData().toInt());
  EXPECT_TRUE(page.findChild<QWidget*>("multiple_widget")->isEnabled());
  // Nothing changed: "Modify" only says so and sends nothing.
  loaded.set_max_choices(2);
  page.SetVote(QConfVote(loaded));
  EXPECT_FALSE(page.CreateOrModifyVote());
  for (int i = 0; i < 1000; ++i)
    EXPECT_NE(0u, ConfModifyVotePage::NewVoteId());
}

// The pop-up: voters of one option in time order, local times, each voter
// once per chosen option.
TEST_F(VoteRoomTest, TheOptionDetailListsVotersWithLocalTimes) {
  StoreVote(601, 3, "chair", {"x", "y"},
            {Ballot("v1", "Ann", {1, 2}, kFeb18Utc + 2000000),
             Ballot("v2", "Ben", {1}, kFeb18Utc),
             Ballot("v3", "Cid", {1}, kFeb18Utc + 2500000),
             Ballot("v4", "Dee", {1, 1}, uint64_t{1} << 63)},
            1, 2);
  ConfVoteOptionDetailDialog detail(601, 1, nullptr);
  QStringList rows;
  for (int r = 0; r < detail.voter_list()->rowCount(); ++r) {
    rows << detail.voter_list()->item(r, 0)->text() + " " +
                detail.voter_list()->item(r, 1)->text();
  }
  EXPECT_EQ((QStringList{"Dee 0000-00-00 00:00:00", "Dee 0000-00-00 00:00:00",
                         "Ben 2024-02-18 08:00:00", "Ann 2024-02-18 08:00:02",
                         "Cid 2024-02-18 08:00:02"}),
            rows);
  ConfVoteOptionDetailDialog none(601, 2, nullptr);
  EXPECT_EQ("Who voted for this option(1)", Label(&none, "total_label"));
  records().RemoveVote(601);
}

// The workbook of a published vote read back cell by cell.
TEST_F(VoteRoomTest, TheWorkbookHoldsTheSummaryAndTheVoters) {
  StoreVote(701, 3, "chair", {"first", "second"},
            {Ballot("v1", "Ann", {1}, kFeb18Utc),
             Ballot("v2", "Ben", {1, 2}, kFeb18Utc + 60000000),
             Ballot("v3", "Cid", {2}, kFeb18Utc + 3600000000)},
            1, 2);
  ConfVotePage page(nullptr);
  page.ShowVote(701);
  const QString path = Path("result.xlsx");
  ASSERT_TRUE(page.WriteResultWorkbook(path));
  const json book = ReadWorkbook(path);
  ASSERT_TRUE(book.is_object());
  EXPECT_EQ(1, book["sheets"]);
  struct Cell {
    const char* at;
    const char* text;
    const char* horizontal;
  } const kCells[] = {
      {"A1", "Topic 701", nullptr},
      {"A2", "About 701", nullptr},
      {"A3", "Multiple choice, up to 2", nullptr},
      {"C3", "Voters: 3, votes: 4", nullptr},
      {"A4", "Option 1", nullptr},
      {"B4", "first", nullptr},
      {"C4", "2 votes", "right"},
      {"A5", "Option 2", nullptr},
      {"B5", "second", nullptr},
      {"C5", "2 votes", "right"},
      {"A7", "Option 1", "center"},
      {"C7", "Option 2", "center"},
      {"A8", "Voter", "center"},
      {"B8", "Voting time", "center"},
      {"C8", "Voter", "center"},
      {"D8", "Voting time", "center"},
      {"A9", "Ann", nullptr},
      {"B9", "2024-02-18 08:00:00", "center"},
      {"A10", "Ben", nullptr},
      {"B10", "2024-02-18 08:01:00", "center"},
      {"C9", "Ben", nullptr},
      {"D9", "2024-02-18 08:01:00", "center"},
      {"C10", "Cid", nullptr},
      {"D10", "2024-02-18 09:00:00", "center"},
  };
  const json& cells = book["cells"];
  EXPECT_EQ(std::size(kCells), cells.size()) << cells.dump();
  for (const Cell& c : kCells) {
    SCOPED_TRACE(c.at);
    ASSERT_TRUE(cells.contains(c.at));
    EXPECT_EQ("s", cells[c.at]["type"]);
    EXPECT_EQ(c.text, cells[c.at]["value"]);
    if (c.horizontal) {
      EXPECT_EQ(c.horizontal, cells[c.at]["horizontal"]);
    }
  }
  EXPECT_EQ(json({"A7:B7", "C7:D7"}), book["merges"]);
  ASSERT_EQ(1u, book["widths"].size()) << book["widths"].dump();
  EXPECT_EQ(1, book["widths"][0]["min"]);
  EXPECT_EQ(4, book["widths"][0]["max"]);
  EXPECT_NEAR(20.7, book["widths"][0]["width"].get<double>(), 0.1);
  records().RemoveVote(701);
}

// An anonymous vote: the creator's workbook has the voters, another
// attendee's stops after the summary.
TEST_F(VoteRoomTest, AnAnonymousWorkbookShowsVotersOnlyToTheCreator) {
  for (const char* creator : {"chair", "bob"}) {
    SCOPED_TRACE(creator);
    StoreVote(711, 3, creator, {"x", "y"},
              {Ballot("v1", "Ann", {2}, kFeb18Utc)}, 0, 1, 1);
    ConfVotePage page(nullptr);
    page.ShowVote(711);
    const QString path = Path(QStringLiteral("anon_%1.xlsx").arg(creator));
    ASSERT_TRUE(page.WriteResultWorkbook(path));
    const json book = ReadWorkbook(path);
    EXPECT_EQ("Single choice(Anonymous vote)", book["cells"]["A3"]["value"]);
    EXPECT_EQ(std::string(creator) == "chair", book["cells"].contains("A7"));
    // The summary's 10 cells; the voter block's 2 merged headers, 4
    // column headers and one voter.
    EXPECT_EQ(std::string(creator) == "chair" ? 18u : 10u,
              book["cells"].size());
    records().RemoveVote(711);
  }
}

// Texts of peers stay string cells holding the sanitised text.
TEST_F(VoteRoomTest, PeerTextsStayTextInTheWorkbook) {
  struct Case {
    std::string topic;
    std::string expected;
  } const kCases[] = {
      {"=1+1", "=1+1"},
      {"+1", "+1"},
      {"-1", "-1"},
      {"@SUM(A1)", "@SUM(A1)"},
      {std::string(40000, 'w'), std::string(kWorkbookCellMaxChars, 'w')},
      {"bad\xff\xfe"
       "end",
       "bad\xef\xbf\xbd\xef\xbf\xbd"
       "end"},
      {"a\x01"
       "b\x1f"
       "c\td\ne",
       "a\xef\xbf\xbd"
       "b\xef\xbf\xbd"
       "c\td\ne"},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(n);
    ConfVote vote;
    vote.set_vote_id(720);
    vote.set_state(3);
    vote.set_creator("chair");
    vote.set_topic(c.topic);
    vote.add_option_list(c.topic);
    vote.add_option_list("other");
    *vote.add_result_list() = Ballot("v", c.topic, {1}, kFeb18Utc);
    records().AddOrUpdateVote(QConfVote(vote));
    ConfVotePage page(nullptr);
    page.ShowVote(720);
    const QString path = Path(QStringLiteral("text_%1.xlsx").arg(n++));
    ASSERT_TRUE(page.WriteResultWorkbook(path));
    const json book = ReadWorkbook(path);
    for (const char* at : {"A1", "B4", "A9"}) {
      SCOPED_TRACE(at);
      EXPECT_EQ("s", book["cells"][at]["type"]);
      EXPECT_EQ(c.expected, book["cells"][at]["value"].get<std::string>());
    }
    records().RemoveVote(720);
  }
}

// Writes the page's workbook in a child process under `limit` and returns
// whether it succeeded; as root the child drops to "nobody" so that
// permissions count. The workbook is made here: the child is a copy of one
// thread of a process whose engine threads may hold the locks that reading
// the vote takes, and nobody releases them in the copy.
bool ExportInChild(ConfVotePage* page,
                   const QString& path,
                   bool drop_root,
                   rlim_t file_size_limit) {
  const std::optional<ConfVoteWorkbook> book = page->ResultWorkbook();
  if (!book) {
    ADD_FAILURE() << "the page has no workbook to write";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    if (file_size_limit != RLIM_INFINITY) {
      const struct rlimit limit = {file_size_limit, file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (drop_root && geteuid() == 0 && setuid(65534) != 0)
      _exit(3);
    _exit(WriteVoteWorkbook(path, *book) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Failed exports report it and leave the earlier file byte for byte.
TEST_F(VoteRoomTest, AFailedExportKeepsTheEarlierFile) {
  StoreVote(731, 3, "chair", {"x", "y"}, {Ballot("v1", "Ann", {2}, kFeb18Utc)});
  ConfVotePage page(nullptr);
  page.ShowVote(731);
  const QString folder = Path("locked");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/old.xlsx";
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'o'));
  }
  const QByteArray before = FileBytes(path);
  // The workbook outgrows the file-size limit.
  EXPECT_FALSE(ExportInChild(&page, path, false, 1024));
  EXPECT_EQ(before, FileBytes(path));
  // A folder that takes no new file: the temporary cannot be made.
  ASSERT_EQ(0, chmod(folder.toLocal8Bit().constData(), 0555));
  EXPECT_FALSE(ExportInChild(&page, path, true, RLIM_INFINITY));
  EXPECT_FALSE(ExportInChild(&page, folder + "/new.xlsx", true, RLIM_INFINITY));
  ASSERT_EQ(0, chmod(folder.toLocal8Bit().constData(), 0755));
  EXPECT_EQ(before, FileBytes(path));
  EXPECT_EQ(QStringList{"old.xlsx"},
            QDir(folder).entryList(QDir::Files | QDir::Hidden));
  // The same export without limits replaces it.
  EXPECT_TRUE(page.WriteResultWorkbook(path));
  EXPECT_NE(before, FileBytes(path));
  EXPECT_EQ(QStringList{"old.xlsx"},
            QDir(folder).entryList(QDir::Files | QDir::Hidden));
  records().RemoveVote(731);
}

// "Export": the chosen name gets ".xlsx" when it has no extension, the
// file is opened, and its folder becomes the next default, also after a
// failure.
TEST_F(VoteRoomTest, TheExportNamesOpensAndRemembers) {
  StoreVote(741, 3, "chair", {"x", "y"}, {});
  ConfVotePage page(nullptr);
  page.ShowVote(741);
  FileUrlCatcher catcher;
  struct Case {
    const char* chosen;
    const char* written;
  } const kCases[] = {
      {"plain", "plain.xlsx"},
      {"named.xlsx", "named.xlsx"},
      {"other.txt", "other.txt"},
  };
  int opened = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    const QString sub = Path(QStringLiteral("out_%1").arg(opened));
    ASSERT_TRUE(QDir().mkpath(sub));
    ChooseFileDuring(sub + "/" + c.chosen, [&] { page.ExportResult(); });
    ++opened;
    ASSERT_EQ(opened, catcher.urls().size());
    EXPECT_EQ(sub + "/" + c.written, catcher.urls().back().toLocalFile());
    EXPECT_TRUE(QFile::exists(sub + "/" + c.written));
    EXPECT_EQ(sub, center()->settings()->vote.save_path);
  }
  // A vote that may not be exported: the failure, and the folder kept.
  StoreVote(742, 2, "bob", {"x", "y"}, {});
  page.ShowVote(742);
  const QString sub = Path("failed");
  ASSERT_TRUE(QDir().mkpath(sub));
  std::vector<QString> boxes = AnswerBoxesDuring(true, [&] {
    ChooseFileDuring(sub + "/f.xlsx", [&] { page.ExportResult(); });
  });
  EXPECT_EQ((std::vector<QString>{"Export voting result failed!"}), boxes);
  EXPECT_EQ(opened, catcher.urls().size());
  EXPECT_EQ(sub, center()->settings()->vote.save_path);
  records().RemoveVote(741);
  records().RemoveVote(742);
}

// The tally's rules over the records.
TEST_F(VoteRoomTest, TheTallyCountsAndDecidesVisibility) {
  struct Case {
    uint32_t state;
    bool creator;
    uint32_t anonymous;
    bool results;
    bool voters;
  } const kCases[] = {
      {0, true, 0, true, true},  {1, true, 0, false, false},
      {2, true, 1, true, true},  {2, false, 0, false, false},
      {3, false, 0, true, true}, {3, false, 1, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.state << c.creator << c.anonymous);
    ConfVote vote;
    vote.set_state(c.state);
    vote.set_creator(c.creator ? "me" : "other");
    vote.set_anonymous(c.anonymous);
    vote.add_option_list("a");
    vote.add_option_list("b");
    *vote.add_result_list() = Ballot("x", "X", {1, 2}, 0);
    *vote.add_result_list() = Ballot("me", "Me", {2, 9, 0}, 0);
    *vote.add_result_list() = Ballot("y", "Y", {2}, 0);
    const ConfVoteTally tally = TallyVote(vote, "me");
    EXPECT_EQ(3, tally.voters);
    EXPECT_EQ(6, tally.votes);
    EXPECT_EQ((std::vector<int64_t>{1, 3}), tally.counts);
    EXPECT_EQ((std::vector<uint32_t>{2, 9, 0}), tally.own_choices);
    EXPECT_EQ(c.results, tally.results_visible);
    EXPECT_EQ(c.voters, tally.voters_visible);
    EXPECT_FALSE(tally.can_vote);
  }
}

}  // namespace
}  // namespace conf
