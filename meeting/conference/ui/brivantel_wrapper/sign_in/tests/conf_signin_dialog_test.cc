// The sign-in dialog in a loopback room (offscreen): chair (this process,
// an administrator, with the program's participants window) starts and
// stops the room's sign-in while the brivantel-test-client peers "bob"
// and "carl" sign in; the table, the counts and the rate follow. The
// result files are checked byte for byte, read back as RFC 4180, and a
// failed write leaves an earlier file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_export.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_time_text.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/tests/support/result_table_files.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/tests/support/table_result_writers.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/tests/support/modal_answers.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using nlohmann::json;

// The sign-in list answer.
constexpr uint16_t kSignInListAnswer = 671;

// The files of a dialog's rows are those the table writers make of the
// table; `trace` names the step.
void ExpectRowsWriteTheTable(const std::vector<ResultRow>& rows,
                             const QTableWidget& table,
                             const std::string& trace) {
  EXPECT_EQ("", ResultFilesDifference(rows, table, SignInResultKind()))
      << trace;
}

class SignInRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TZ", "CST-8", 1);
    tzset();
    // The peers enter once the participants window follows the room.
    room_ = new VideoAreaRoom(0);
    if (!room_->Start(&error_))
      return;
    // The participants window lists the online accounts for the dialog.
    InstallParticipantsWindowMaker(true);
    if (!room_->center()->CreateParticipantsWindow()) {
      error_ = "no participants window";
      return;
    }
    room_->center()->GetAccountInfo("chair");
    emit room_->center()->control_center()->sig_EnterConference(true);
    ConfParticipantsWindow* window = ConfParticipantsWindow::GetInstance(false);
    window->OnEnterConference(0);
    if (!room_->AddPeer(VideoAreaRoom::kBob, std::nullopt, &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, std::nullopt, &error_))
      return;
    if (!PumpUntil([window] {
          return window->participants_tree()->row_count() == 3;
        })) {
      error_ = "the participants are not listed";
      return;
    }
    InstallSignInDialogMaker(true);
    started_ = true;
  }
  static void TearDownTestSuite() {
    delete ConfSigninDialog::instance();
    InstallSignInDialogMaker(false);
    delete ConfParticipantsWindow::GetInstance(false);
    InstallParticipantsWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }
  void TearDown() override {
    delete ConfSigninDialog::instance();
    MessageBoxWidget::CloseAll();
  }

  static ConfSigninDialog* Open() {
    EXPECT_TRUE(ConfControlCenter::OpenWindow(ConfWindow::kSignIn));
    ConfSigninDialog* dialog = ConfSigninDialog::instance();
    if (dialog) {
      EXPECT_TRUE(
          PumpUntil([&] { return dialog->start_button()->isEnabled(); }));
    }
    return dialog;
  }
  static QString Label(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
  }
  static std::string Counts(ConfSigninDialog* dialog) {
    std::string text;
    for (const char* name : {"total_count_label", "signin_count_label",
                             "not_signin_count_label", "signin_rate_label"}) {
      text += Label(dialog, name).section('\n', 2).toStdString() + " ";
    }
    return text;
  }
  // "account:state" per row, top to bottom.
  static std::vector<std::string> Rows(ConfSigninDialog* dialog) {
    std::vector<std::string> rows;
    QTableWidget* table = dialog->result_list();
    for (int r = 0; r < table->rowCount(); ++r) {
      rows.push_back(
          table->item(r, 0)->data(Qt::UserRole).toString().toStdString() + ":" +
          table->item(r, 1)->text().toStdString());
    }
    return rows;
  }
  static void Step(const std::string& account, const json& step) {
    std::string error;
    EXPECT_TRUE(room_->PeerStep(account, step, &error)) << error;
  }
  static std::optional<json> PeerLine(const std::string& account,
                                      const std::string& event) {
    return room_->peer(account)->WaitFor(
        [&](const json& line) { return line.value("event", "") == event; });
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* SignInRoomTest::room_ = nullptr;
std::string SignInRoomTest::error_;
bool SignInRoomTest::started_ = false;

// Chair starts the sign-in and is signed in at once; bob signs in; a
// records answer without bob resets his row; the stop ends the period.
TEST_F(SignInRoomTest, TheSignInRunsAndTheTableFollows) {
  ConfSigninDialog* dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ("Sign in", dialog->windowTitle());
  EXPECT_EQ("Sign in not started", Label(dialog, "signin_state_label"));
  EXPECT_EQ("Start sign in", dialog->start_button()->text());
  EXPECT_EQ("3 0 3 0.0% ", Counts(dialog));
  EXPECT_EQ(3, dialog->result_list()->rowCount());
  // Before anybody signs in, each row says so.
  EXPECT_EQ((std::vector<std::string>(3, ":Not signed in")), [&] {
    std::vector<std::string> states;
    for (const std::string& row : Rows(dialog))
      states.push_back(row.substr(row.find(':')));
    return states;
  }());
  // The room's start in local time, not a placeholder.
  const QString start = Label(dialog, "conf_time_label");
  EXPECT_TRUE(start.startsWith("Conference time: 20")) << start.toStdString();
  EXPECT_FALSE(start.contains("0000-00-00"));
  // Asking again raises the same dialog.
  EXPECT_TRUE(ConfControlCenter::OpenWindow(ConfWindow::kSignIn));
  EXPECT_EQ(dialog, ConfSigninDialog::instance());

  // A start the server fails reports it and changes nothing.
  ASSERT_TRUE(room_->server()->FailNextRequest(664, -2027));
  std::vector<QString> boxes = AnswerBoxesDuring(true, [&] {
    dialog->OnButtonClicked(0);
    EXPECT_FALSE(dialog->start_button()->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return dialog->start_button()->isEnabled(); }));
  });
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(boxes[0].startsWith("Start sign in failed!"));
  EXPECT_TRUE(boxes[0].endsWith("(Error code -2027)"));
  EXPECT_EQ("Start sign in", dialog->start_button()->text());

  dialog->OnButtonClicked(0);
  ASSERT_TRUE(PumpUntil([&] { return dialog->record_count() == 1; }))
      << Counts(dialog) << dialog->start_button()->text().toStdString()
      << Label(dialog, "signin_state_label").toStdString();
  EXPECT_EQ("Stop sign in", dialog->start_button()->text());
  EXPECT_EQ("Signing in", Label(dialog, "signin_state_label"));
  EXPECT_EQ("3 1 2 33.3% ", Counts(dialog));
  for (const char* peer : {"bob", "carl"})
    ASSERT_TRUE(PeerLine(peer, "sign_in_period_push"));

  Step("bob", {{"op", "sign_in"}});
  ASSERT_TRUE(PumpUntil([&] { return dialog->record_count() == 2; }));
  EXPECT_EQ("3 2 1 66.7% ", Counts(dialog));
  // Ascending: the row without a record first.
  ASSERT_EQ(3u, Rows(dialog).size());
  EXPECT_EQ("carl:Not signed in", Rows(dialog)[0]);
  QTableWidget* table = dialog->result_list();
  const int bob = dialog->FindRow("bob");
  ASSERT_NE(-1, bob);
  EXPECT_EQ("Already sign in", table->item(bob, 1)->text());
  EXPECT_TRUE(table->item(bob, 2)->text().startsWith("20"));
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "signed in");

  // Sorting by a header: descending, ascending, descending.
  dialog->OnHeaderClicked(1);
  EXPECT_EQ(":Already sign in",
            Rows(dialog)[0].substr(Rows(dialog)[0].find(':')));
  EXPECT_EQ("carl:Not signed in", Rows(dialog)[2]);
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "state descending");
  dialog->OnHeaderClicked(1);
  EXPECT_EQ("carl:Not signed in", Rows(dialog)[0]);
  dialog->OnHeaderClicked(0);
  EXPECT_EQ("carl:Not signed in", Rows(dialog)[2]);
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "name descending");

  // A records answer that leaves bob out: his row loses the result.
  SigninInfo chair;
  chair.set_account("chair");
  chair.set_name("chair");
  chair.set_signin_time(
      static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
  ASSERT_TRUE(room_->server()->Push(
      "chair", kSignInListAnswer,
      testserver::BodyWriter().I32(0).I32(1).Record(chair)));
  ASSERT_TRUE(PumpUntil([&] { return dialog->record_count() == 1; }));
  const int bob_row = dialog->FindRow("bob");
  EXPECT_EQ("Not signed in", table->item(bob_row, 1)->text());
  EXPECT_EQ("", table->item(bob_row, 2)->text());
  EXPECT_FALSE(table->item(bob_row, 0)->data(Qt::UserRole + 1).toBool());
  EXPECT_EQ("3 1 2 33.3% ", Counts(dialog));
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "records answer");

  // A peer without a record who leaves loses the row.
  std::string error;
  ASSERT_TRUE(room_->RemovePeer("carl", &error)) << error;
  ASSERT_TRUE(PumpUntil([&] { return dialog->FindRow("carl") == -1; }));
  EXPECT_EQ("2 1 1 50.0% ", Counts(dialog));
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "carl left");

  dialog->OnButtonClicked(0);
  ASSERT_TRUE(PumpUntil(
      [&] { return dialog->start_button()->text() == "Start sign in"; }));
  EXPECT_EQ("Sign in has ended", Label(dialog, "signin_state_label"));
  ASSERT_TRUE(PeerLine("bob", "sign_in_period_push"));
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kCarl, std::nullopt, &error))
      << error;
}

// With a third peer in the room each peer's sign-in reaches the dialog as
// its own row with the state and a time, the counts following each, and
// the exported text file holds every row.
TEST_F(SignInRoomTest, EveryPeersSignInShowsInTheDialog) {
  std::string error;
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kDave, std::nullopt, &error))
      << error;
  ConfSigninDialog* dialog = Open();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(PumpUntil([&] { return dialog->FindRow("dave") != -1; }));
  // A sign-in left running by an earlier test is stopped first.
  if (dialog->start_button()->text() == "Stop sign in") {
    dialog->OnButtonClicked(0);
    ASSERT_TRUE(PumpUntil(
        [&] { return dialog->start_button()->text() == "Start sign in"; }));
  }
  dialog->OnButtonClicked(0);
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->record_count() == 1 &&
           dialog->start_button()->text() == "Stop sign in";
  }));
  EXPECT_EQ("4 1 3 25.0% ", Counts(dialog));
  QTableWidget* table = dialog->result_list();
  const char* const kPeers[] = {"bob", "carl", "dave"};
  const char* const kCounts[] = {"4 2 2 50.0% ", "4 3 1 75.0% ",
                                 "4 4 0 100.0% "};
  for (size_t i = 0; i < std::size(kPeers); ++i) {
    SCOPED_TRACE(kPeers[i]);
    ASSERT_TRUE(room_->peer(kPeers[i])->WaitFor([](const json& line) {
      return line.value("event", "") == "sign_in_period_push" &&
             line.value("start", false);
    }));
    const int before = dialog->FindRow(kPeers[i]);
    ASSERT_NE(-1, before);
    EXPECT_EQ("Not signed in", table->item(before, 1)->text());
    Step(kPeers[i], {{"op", "sign_in"}});
    ASSERT_TRUE(PumpUntil([&] { return dialog->record_count() == i + 2; }));
    const int row = dialog->FindRow(kPeers[i]);
    ASSERT_NE(-1, row);
    EXPECT_EQ("Already sign in", table->item(row, 1)->text());
    EXPECT_TRUE(table->item(row, 2)->text().startsWith("20"));
    EXPECT_EQ(kCounts[i], Counts(dialog));
  }
  for (const std::string& row : Rows(dialog))
    EXPECT_EQ(":Already sign in", row.substr(row.find(':'))) << row;
  ExpectRowsWriteTheTable(dialog->result_rows(), *table, "four signed in");
  QTemporaryDir dir;
  const QString path = dir.filePath("all.txt");
  ASSERT_TRUE(WriteResultText(path, SignInResultKind(), dialog->result_rows()));
  const ResultRows read = ReadRfc4180(ResultFileBytes(path));
  ASSERT_EQ(5u, read.size());
  std::vector<std::string> names;
  for (size_t r = 1; r < read.size(); ++r) {
    EXPECT_EQ("Already sign in", read[r][1]);
    names.push_back(read[r][0]);
  }
  for (const char* peer : kPeers) {
    EXPECT_NE(
        names.end(),
        std::find(names.begin(), names.end(),
                  table->item(dialog->FindRow(peer), 0)->text().toStdString()))
        << peer;
  }

  dialog->OnButtonClicked(0);
  ASSERT_TRUE(PumpUntil(
      [&] { return dialog->start_button()->text() == "Start sign in"; }));
  ASSERT_TRUE(room_->RemovePeer("dave", &error)) << error;
}

// The text file and the page of a table, byte for byte.
TEST_F(SignInRoomTest, TheResultFilesHoldTheTable) {
  QTemporaryDir dir;
  const ResultKind kind = SignInResultKind();
  struct Case {
    std::vector<std::vector<std::string>> rows;
    const char* text;
    const char* html_rows;
  } const kCases[] = {
      {{}, "Account name,Sign in state,Sign in time\n", ""},
      {{{"Ann", "Already sign in", "2024-02-18 08:00:00"}, {"Ben", "", ""}},
       "Account name,Sign in state,Sign in time\n"
       "Ann,Already sign in,2024-02-18 08:00:00\n"
       "Ben,,\n",
       "<tr>\r\n<td bgcolor=#ffffff nowrap>Ann\r\n"
       "<td bgcolor=#ffffff nowrap><center>Already sign in</center>\r\n"
       "<td bgcolor=#ffffff nowrap><center>2024-02-18 08:00:00</center>\r\n"
       "<tr>\r\n<td bgcolor=#ffffff nowrap>Ben\r\n"
       "<td bgcolor=#ffffff nowrap>&nbsp;\r\n"
       "<td bgcolor=#ffffff nowrap>&nbsp;"},
      {{{"a,b \"q\"", "", ""}, {"line\nbreak", "", ""}, {"<b>&", "", ""}},
       "Account name,Sign in state,Sign in time\n"
       "\"a,b \"\"q\"\"\",,\n"
       "\"line\nbreak\",,\n"
       "<b>&,,\n",
       "<tr>\r\n<td bgcolor=#ffffff nowrap>a,b &quot;q&quot;\r\n"
       "<td bgcolor=#ffffff nowrap>&nbsp;\r\n<td bgcolor=#ffffff nowrap>&nbsp;"
       "<tr>\r\n<td bgcolor=#ffffff nowrap>line\nbreak\r\n"
       "<td bgcolor=#ffffff nowrap>&nbsp;\r\n<td bgcolor=#ffffff nowrap>&nbsp;"
       "<tr>\r\n<td bgcolor=#ffffff nowrap>&lt;b&gt;&amp;\r\n"
       "<td bgcolor=#ffffff nowrap>&nbsp;\r\n<td bgcolor=#ffffff "
       "nowrap>&nbsp;"},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(n);
    const std::vector<ResultRow> rows = ResultRowsOf(c.rows);
    const QString text_path = dir.filePath(QStringLiteral("r%1.txt").arg(n));
    ASSERT_TRUE(WriteResultText(text_path, kind, rows));
    const QByteArray text = ResultFileBytes(text_path);
    EXPECT_EQ(QByteArray(c.text), text);
    // Read back, the file gives the table's rows exactly.
    std::vector<std::vector<std::string>> expected = {
        {"Account name", "Sign in state", "Sign in time"}};
    for (const auto& row : c.rows)
      expected.push_back(row);
    EXPECT_EQ(expected, ReadRfc4180(text));

    const QString html_path =
        dir.filePath(QStringLiteral("Result %1.html").arg(n));
    ASSERT_TRUE(WriteResultHtml(html_path, kind, rows));
    const QByteArray html = ResultFileBytes(html_path);
    const QByteArray title = QStringLiteral("Result %1").arg(n).toUtf8();
    EXPECT_TRUE(html.startsWith(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
        "<html>\r\n<meta charset=\"UTF-8\">\r\n<head>\r\n<title>" +
        title + "\r\n</title>\r\n"));
    const QByteArray table_head =
        "<center><h3>" + title +
        "</h3></center>\r\n<p>\r\n<table align=\"center\" border=\"1\" "
        "cellpadding=\"5\">\r\n<tr bgcolor=\"#C4DDE2\">\r\n<th>Account "
        "name\r\n<th>Sign in state\r\n<th>Sign in time\r\n";
    const int at = html.indexOf(table_head);
    ASSERT_GT(at, 0);
    EXPECT_EQ(QByteArray(c.html_rows) + "</table>\r\n</body>\r\n</html>\r\n",
              html.mid(at + table_head.size()));
    // The script and the head's end between the title and the body.
    EXPECT_EQ(439,
              html.indexOf("<body") - (html.indexOf("\r\n</title>\r\n") + 12));
    ++n;
  }
}

// The rows a dialog keeps write the same bytes as the table writers read
// from the table the rows fill, whatever the names hold and however the
// table was sorted before (a stable sort: equal texts keep their order).
TEST_F(SignInRoomTest, TheRowsWriteTheTablesBytes) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;
  } const kCases[] = {
      {"no rows", {}},
      {"one row without a result", {{"Ann", "", ""}}},
      {"markup and entities",
       {{"<b>Ann</b> & \"co\"", "Already sign in", "2024-02-18 08:00:00"},
        {"a>b&amp;", "", ""},
        {"&nbsp;<", "<i>", "&"}}},
      {"tabs, line breaks and separators",
       {{"tab\there", "Already sign in", "2024-02-18 08:00:01"},
        {"line\nbreak", "", ""},
        {"cr\r\nlf", "Already sign in", "2024-02-18 08:00:02"},
        {"a,b \"q\"", "", ""},
        {"\"", "Already sign in", "\"\""}}},
      {"non-ASCII",
       {{"\xe5\xbc\xa0\xe4\xb8\x89", "\xe5\xb7\xb2\xe7\xad\xbe\xe5\x88\xb0",
         "2024-02-18 08:00:03"},
        {"Zo\xc3\xab", "", ""},
        {"\xf0\x9f\x98\x80 smile", "Already sign in", "2024-02-18 08:00:04"},
        {"\xc3\x85ngstr\xc3\xb6m", "", ""}}},
      {"empty fields and equal texts",
       {{"", "", ""},
        {"", "Already sign in", ""},
        {"same", "Already sign in", "2024-02-18 08:00:05"},
        {"same", "", ""},
        {"same", "Already sign in", "2024-02-18 08:00:05"},
        {"Same", "Already sign in", ""},
        {"bob", "", ""},
        {"Carl", "", ""},
        {"alice", "Already sign in", "2024-02-18 07:59:59"}}},
  };
  // Header clicks one after another, as a user makes them.
  const std::pair<int, Qt::SortOrder> kSorts[] = {
      {0, Qt::AscendingOrder}, {1, Qt::DescendingOrder},
      {2, Qt::AscendingOrder}, {0, Qt::DescendingOrder},
      {1, Qt::AscendingOrder}, {2, Qt::DescendingOrder},
      {0, Qt::AscendingOrder},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QTableWidget> table(NewResultRowsTable(c.rows));
    ResultRowList list;
    for (const ResultRow& row : ResultRowsOf(c.rows))
      list.Add(row);
    ExpectRowsWriteTheTable(list.rows(), *table, "unsorted");
    for (const auto& [column, order] : kSorts) {
      table->sortItems(column, order);
      list.Sort(column, order);
      ExpectRowsWriteTheTable(
          list.rows(), *table,
          "column " + std::to_string(column) +
              (order == Qt::AscendingOrder ? " ascending" : " descending"));
    }
  }
}

// The chosen name decides the writer and the final name.
TEST_F(SignInRoomTest, TheExtensionChoosesTheWriter) {
  struct Case {
    const char* chosen;
    const char* path;
    bool text;
  } const kCases[] = {
      {"/d/plain", "/d/plain.html", false}, {"/d/a.TXT", "/d/a.TXT", true},
      {"/d/b.txt", "/d/b.txt", true},       {"/d/c.htm", "/d/c.html", false},
      {"/d/e.csv", "/d/e.html", false},     {"/d/f.HTML", "/d/f.HTML", false},
  };
  for (const Case& c : kCases) {
    bool text = !c.text;
    EXPECT_EQ(c.path, ResultExportPath(c.chosen, &text).toStdString())
        << c.chosen;
    EXPECT_EQ(c.text, text) << c.chosen;
  }
  EXPECT_EQ("2024-02-18 08:00:00",
            ResultTimeText(13352688000ll * 1000000).toStdString());
  EXPECT_EQ("0000-00-00 00:00:00", ResultTimeText(-1).toStdString());
}

// A write that fails once the file is open (the file-size limit) reports
// it and leaves the earlier file as it was.
TEST_F(SignInRoomTest, AFailedWriteKeepsTheEarlierFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("result.txt");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier\n");
  }
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 500; ++i)
    rows.push_back({"Participant " + std::to_string(i), "", ""});
  const std::vector<ResultRow> list = ResultRowsOf(rows);
  const ResultKind kind = SignInResultKind();
  for (bool html : {false, true}) {
    SCOPED_TRACE(html);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {1024, 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      const bool written = html ? WriteResultHtml(path, kind, list)
                                : WriteResultText(path, kind, list);
      _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(QByteArray("earlier\n"), ResultFileBytes(path));
    EXPECT_EQ(QStringList{"result.txt"},
              QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
  }
}

// "Export": the file dialog's name, the opened file and the remembered
// folder.
TEST_F(SignInRoomTest, TheExportOpensTheFileAndRemembersTheFolder) {
  ConfSigninDialog* dialog = Open();
  ASSERT_TRUE(dialog);
  QTemporaryDir dir;
  FileUrlCatcher catcher;
  ChooseFileDuring(dir.filePath("chosen"), [&] { dialog->ExportResult(); });
  ASSERT_EQ(1, catcher.urls().size());
  EXPECT_EQ(dir.filePath("chosen.html"), catcher.urls()[0].toLocalFile());
  EXPECT_TRUE(
      ResultFileBytes(dir.filePath("chosen.html")).startsWith("<!DOCTYPE"));
  EXPECT_EQ(dir.path(), room_->center()->settings()->sign_in.save_path);
  EXPECT_NE(dir.path(), room_->center()->settings()->roll_call.save_path);
}

}  // namespace
}  // namespace conf
