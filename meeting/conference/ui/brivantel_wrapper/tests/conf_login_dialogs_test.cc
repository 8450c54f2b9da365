// The login and waiting-room dialogs with the data center's real engine
// against a room of the loopback servers, under the offscreen platform.
// The dialogs run modally as the conference start runs them; a script of
// steps answers their fields and boxes from inside their loops.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <memory>
#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_check_upgrade_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_login_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_peer_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/cp_upgrade/tests/support/upgrade_responder.h"
#include "nlohmann/json.hpp"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using nlohmann::json;

// The scripts wait for this answer with result -2005 to know that the entry has reached the server
// and was told to wait.
constexpr uint16_t kEntryAnswer = 577;

// Gives an empty string when there is no title label, so a missing one shows up as a failed
// comparison and not as a crash.
QString TitleOf(QWidget* dialog) {
  auto* label = dialog->findChild<QLabel*>("title_label");
  return label ? label->text() : QString();
}

// Null when no descendant of type T has that object name; the tests also use this to check that a
// field was not created.
template <typename T>
T* Child(QWidget* dialog, const char* name) {
  return dialog->findChild<T*>(name);
}

// Asks the server and not the dialog, so a dialog that reports success without an actual entry is
// caught.
bool InRoom(testserver::TestServer* server, const std::string& account) {
  for (const std::string& entered : server->Accounts()) {
    if (entered == account)
      return true;
  }
  return false;
}

// The tests here prepare room_, start the server and then the center before they build a dialog. A
// script is filled before exec(), because exec() blocks until the dialog ends and the steps run
// from inside its loop.
class LoginDialogTest : public DataCenterRoomTest {};

TEST_F(LoginDialogTest, WithEverythingGivenTheEntryGoesOutAtOnce) {
  StartServer();
  InitCenter("alice");
  ConfLoginProgressDialog dialog;
  // With nothing left to ask, neither field is created, and exec() sends the entry without any
  // click.
  EXPECT_EQ(Child<QLineEdit>(&dialog, "psw_edit"), nullptr);
  EXPECT_EQ(Child<QLineEdit>(&dialog, "nickname_edit"), nullptr);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_FALSE(dialog.enter_waiting_room());
  EXPECT_TRUE(InRoom(server_.get(), "alice"));
  // The nickname falls back to the account.
  EXPECT_EQ(ConfDataCenter::GetInstance(true)->parameters()->account_name,
            "alice");
  EXPECT_EQ(TitleOf(&dialog), "Entering the conference room, please wait.");
}

TEST_F(LoginDialogTest, ATypedPasswordGoesOutAsItsLowercaseDigest) {
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  // The missing password is what brings up the field. Clearing the digest flag too means that
  // finding it true at the end proves the dialog set it.
  center->parameters()->room_password.clear();
  center->parameters()->room_password_md5 = false;
  ConfLoginProgressDialog dialog;
  auto* password = Child<QLineEdit>(&dialog, "psw_edit");
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  auto* enter = Child<QPushButton>(&dialog, "save_btn");
  UiScript script;
  script.Then([&] { return enter->isVisible(); },
              [&] {
                EXPECT_EQ(TitleOf(&dialog),
                          "Please input conference room password.");
                // The dialog must hold the entry back until the user confirms the password.
                EXPECT_FALSE(InRoom(server_.get(), "alice"));
                password->setText("secret");
                enter->click();
              });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.done());
  // The parameters end up with the MD5 digest in place of the typed text, as 32 lowercase hex
  // digits, and room_password_md5 tells the two forms apart.
  EXPECT_EQ(center->parameters()->room_password,
            "5ebe2294ecd0e0f08eab7690d2a6ee69");
  EXPECT_TRUE(center->parameters()->room_password_md5);
  // The access server's proof check passed with that digest.
  EXPECT_TRUE(InRoom(server_.get(), "alice"));
}

TEST_F(LoginDialogTest, AnEmptyNicknameIsRefusedAndTheDialogStays) {
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  // check_nickname makes the dialog ask for the name, and account_name fills the field in advance.
  center->parameters()->check_nickname = true;
  center->parameters()->account_name = "Alice A.";
  ConfLoginProgressDialog dialog;
  auto* nickname = Child<QLineEdit>(&dialog, "nickname_edit");
  ASSERT_NE(nickname, nullptr);
  EXPECT_EQ(nickname->text(), "Alice A.");
  auto* enter = Child<QPushButton>(&dialog, "save_btn");
  UiScript script;
  script
      .Then([&] { return enter->isVisible(); },
            [&] {
              nickname->clear();
              enter->click();
            })
      .Then([] { return BoxShows("Account nickname cannot be empty!"); },
            [] { ClickBox(MessageBoxWidget::kOk); })
      .Then([&] { return VisibleBox() == nullptr; },
            [&] {
              // The box is gone by now, so this checks that the refusal left the dialog open and
              // sent no entry. The same button then has to work a second time.
              EXPECT_TRUE(dialog.isVisible());
              EXPECT_FALSE(InRoom(server_.get(), "alice"));
              nickname->setText("Ally");
              enter->click();
            });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.done());
  ASSERT_TRUE(InRoom(server_.get(), "alice"));
  // Account and nickname differ from here on: the server still knows the attendee as alice but
  // shows the typed Ally, which the parameters take over too.
  EXPECT_EQ(server_->FindAttendee("alice")->name(), "Ally");
  EXPECT_EQ(center->parameters()->account_name, "Ally");
}

TEST_F(LoginDialogTest, AWaitAnswerKeepsTheDialogWaiting) {
  // The entry is told to wait once before the room lets it in, so the dialog has to live through
  // the -2005 without taking it for a failure.
  room_.wait_answers = 1;
  StartServer();
  InitCenter("alice");
  ConfLoginProgressDialog dialog;
  // Sampled while the loop runs; once exec() has returned, the dialog could no longer tell whether
  // it had stayed open.
  bool waited_open = false;
  UiScript script;
  script.Then(
      [&] { return ServerHasAnswered(server_.get(), kEntryAnswer, -2005); },
      [&] { waited_open = dialog.isVisible(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(waited_open);
  EXPECT_FALSE(dialog.enter_waiting_room());
  EXPECT_TRUE(InRoom(server_.get(), "alice"));
}

TEST_F(LoginDialogTest, ALockedRoomEndsAcceptedForTheWaitingRoom) {
  room_.locked = true;
  StartServer();
  InitCenter("alice");
  ConfLoginProgressDialog dialog;
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  // Accepted alone does not mean that alice is in the room. A caller has to read
  // enter_waiting_room() to know whether the waiting room comes next.
  EXPECT_TRUE(dialog.enter_waiting_room());
  EXPECT_EQ(server_->WaitingAccounts(), std::vector<std::string>{"alice"});
}

TEST_F(LoginDialogTest, FailuresShowOneBoxAndReject) {
  struct Case {
    const char* name;
    const char* account;
    std::string refused;
    const char* text;
  } kCases[] = {
      {"no account", "", "", "(Error code -10560)"},
      {"refused entry", "alice", "alice", "(Error code -2019)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    room_.refuse.clear();
    // Only the second row makes the server refuse, with the -2019 that the box must then repeat;
    // the first row fails on its empty account.
    if (!c.refused.empty())
      room_.refuse[c.refused] = -2019;
    StartServer();
    InitCenter(c.account);
    {
      // The inner scope destroys the script and the dialog before TearDown() takes the fixture
      // down.
      ConfLoginProgressDialog dialog;
      QString shown;
      UiScript script;
      script.AnswerBox(&shown, MessageBoxWidget::kOk);
      EXPECT_EQ(dialog.exec(), QDialog::Rejected);
      EXPECT_TRUE(shown.startsWith("Enter conference room failure! "));
      EXPECT_TRUE(shown.contains(c.text)) << shown.toStdString();
      EXPECT_EQ(VisibleBox(), nullptr);
    }
    EXPECT_TRUE(server_->Accounts().empty());
    // gtest calls these around a whole test and not around a row, so the loop calls them itself to
    // give the next row a fresh fixture. The last SetUp() is matched by the TearDown() that gtest
    // runs.
    TearDown();
    SetUp();
  }
}

// A server lost while the entry waits ends the login with the code the
// engine reports for it.
TEST_F(LoginDialogTest, ALostServerWhileEnteringShowsTheErrorAndRejects) {
  // The wait answer keeps the login pending, which gives the script a moment to stop the server in
  // the middle of the entry.
  room_.wait_answers = 1;
  StartServer();
  InitCenter("alice");
  ConfLoginProgressDialog dialog;
  QString shown;
  UiScript script;
  script
      .Then(
          [&] { return ServerHasAnswered(server_.get(), kEntryAnswer, -2005); },
          [&] { server_->Stop(); })
      .AnswerBox(&shown, MessageBoxWidget::kOk);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(shown.startsWith("Enter conference room failure! "))
      << shown.toStdString();
}

TEST_F(LoginDialogTest, EscapeCancelsTheUpgradeCheckAndLeaves) {
  // Keeps the entry pending, so that Escape arrives while there is still something to cancel.
  room_.wait_answers = 1;
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  // Attached before the dialog exists, so the count of exactly one covers the dialog's whole life.
  QSignalSpy cancels(center->control_center(),
                     &ConfControlCenter::sig_CancelCheckUpgrade);
  ConfLoginProgressDialog dialog;
  UiScript script;
  script.Then(
      [&] { return ServerHasAnswered(server_.get(), kEntryAnswer, -2005); },
      [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(cancels.count(), 1);
  // The business module gave the entry up.
  EXPECT_TRUE(
      PumpUntil([&] { return center->GetEngine()->GetBusinessState() == 0; }));
}

TEST_F(LoginDialogTest, AnUpgradeCheckThatCannotStartIsLoggedAndLoginGoesOn) {
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  center->parameters()->upgrade_server = "[127.0.0.1]:9";
  LogLines log;
  ConfLoginProgressDialog dialog;
  // No script answers boxes here, so a modal failure box would keep exec() from returning. The
  // check that could not start may show in the log only.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(log.Contains("start the upgrade check failure, code -10690"));
  EXPECT_TRUE(InRoom(server_.get(), "alice"));
}

TEST_F(LoginDialogTest, AnOfferedUpgradeDeclinedGoesOnAndACompulsoryOneEnds) {
  struct Case {
    const char* name;
    const char* min_build_version;
    int result;
  } kCases[] = {
      {"optional", "1.0", QDialog::Accepted},
      {"compulsory", "7.2", QDialog::Rejected},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The client is at 7.1. A minimum of 1.0 is already met, so declining the offer lets the login
    // go on; a minimum of 7.2 is not, so declining ends it.
    WriteConferenceConfig("brivantel", "7.1", "7.1.0");
    cp_upgrade::test::UpgradeResponder responder(
        cp_upgrade::test::ResponderMode::kAnswer);
    responder.set_answer(UpgradeOffer(c.min_build_version, "{}"));
    // Listen() yields the port, so the responder has to be listening before upgrade_server can be
    // filled in.
    const uint16_t port = responder.Listen();
    ASSERT_NE(port, 0);
    StartServer();
    ConfDataCenter* center = InitCenter("alice");
    center->parameters()->upgrade_server =
        "[127.0.0.1]:" + std::to_string(port);
    {
      ConfLoginProgressDialog dialog;
      UiScript script;
      script.Then(
          [&] {
            // findChild gives null until the login dialog has its check dialog, so the pointer is
            // tested before the visibility.
            auto* check = dialog.findChild<ConfCheckUpgradeDialog*>();
            return check && check->isVisible();
          },
          [&] {
            EXPECT_EQ(TitleOf(&dialog), "Checking for upgrade, please wait.");
            dialog.findChild<ConfCheckUpgradeDialog*>()
                ->findChild<QPushButton*>("cancel_btn")
                ->click();
          });
      EXPECT_EQ(dialog.exec(), c.result);
      EXPECT_TRUE(script.done());
    }
    // Rejecting the dialog is not enough for the compulsory row: the entry must not have reached
    // the room either.
    EXPECT_EQ(InRoom(server_.get(), "alice"), c.result == QDialog::Accepted);
    TearDown();
    SetUp();
  }
}

class WaitingRoomDialogTest : public DataCenterRoomTest {
 protected:
  // Alice logs in to the locked room and waits.
  void EnterWaitingRoom() {
    room_.locked = true;
    StartServer();
    InitCenter("alice");
    // The login dialog lives only in this helper, so it is gone before the test opens the waiting
    // room dialog.
    ConfLoginProgressDialog login;
    // ASSERT macros return from the function they stand in, which is why this helper returns void;
    // a failure here ends the helper and not the calling test.
    ASSERT_EQ(login.exec(), QDialog::Accepted);
    ASSERT_TRUE(login.enter_waiting_room());
  }
};

TEST_F(WaitingRoomDialogTest, TheWaitingTimeCountsSecondsMinutesAndHours) {
  InitCenter("alice");
  // Neither a server nor exec() is needed, as the ticks are given by hand and an hour passes at
  // once.
  ConfWaitingRoomDialog dialog;
  auto* label = Child<QLabel>(&dialog, "time_label");
  ASSERT_NE(label, nullptr);
  // The ticks add up over the rows: 1 gives 00:01, 1 + 59 = 60 gives 01:00, and 60 + 3540 = 3600
  // gives 1:00:00, where the hour part first appears.
  struct Case {
    int ticks;
    const char* text;
  } kCases[] = {{1, "00:01"}, {59, "01:00"}, {3540, "1:00:00"}};
  for (const Case& c : kCases) {
    for (int i = 0; i < c.ticks; ++i)
      dialog.UpdateWaitingTime();
    EXPECT_EQ(label->text(), c.text);
  }
}

TEST_F(WaitingRoomDialogTest, MessagesStackUpAsPlainTextAndTheHostAdmits) {
  EnterWaitingRoom();
  ConfWaitingRoomDialog dialog;
  auto* view = Child<QTextEdit>(&dialog, "output_edit");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isReadOnly());
  int sent = 0;
  UiScript script;
  script
      .Then([&] { return dialog.isVisible(); },
            [&] {
              // The tags have to come back literally from toPlainText(); a view that took the text
              // as HTML would show only the x.
              EXPECT_TRUE(server_->SendWaitingRoomText("alice", "<b>x</b>"));
              ++sent;
            })
      .Then([&] { return view->toPlainText().contains("<b>x</b>"); },
            [&] {
              std::string many;
              // Forty lines are meant to overflow the view, so that the scroll check in the next
              // step has something to scroll.
              for (int i = 0; i < 40; ++i)
                many += "line " + std::to_string(i) + "\n";
              EXPECT_TRUE(server_->SendWaitingRoomText("", many + "last"));
              ++sent;
            })
      .Then([&] { return view->toPlainText().contains("last"); },
            [&] {
              const QString text = view->toPlainText();
              EXPECT_EQ(text.count("System message:("), 2);
              // The second header must start on a line of its own and not run on from the end of
              // the first message.
              EXPECT_FALSE(text.contains("x</b>System"));
              EXPECT_EQ(view->verticalScrollBar()->value(),
                        view->verticalScrollBar()->maximum());
              // Without an overflow the comparison above would hold as 0 == 0 and prove nothing.
              EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
              // Being admitted is what ends exec() with Accepted, so this has to be the last thing
              // the script does.
              EXPECT_TRUE(server_->Admit("alice"));
            });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(sent, 2);
  EXPECT_TRUE(InRoom(server_.get(), "alice"));
}

// Mallory, in the room without the administrators' right, writes to the
// waiting room: the server passes nothing on. Made an administrator, her one
// unbroken message of 1 MiB shows cut to the chat's 4,000 characters with
// its cut mark, and of 150 messages the view keeps the newest 100.
TEST_F(WaitingRoomDialogTest, AMessageIsCutAndTheViewKeepsTheNewest) {
  room_.locked = true;
  StartServer();
  // The second participant runs in a process of its own, because the data center in this one is
  // set up for alice.
  integration::ClientProcess mallory("mallory");
  ASSERT_TRUE(mallory.Start({})) << mallory.Transcript();
  const json entry = integration::RoomEntryStep(*server_, room_, "mallory");
  ASSERT_TRUE(mallory.Step(entry)) << mallory.Transcript();
  // The lock holds mallory back too. She has to be on the waiting list before Admit can let her
  // in, and the entry_result of 0 then confirms that she is in the room.
  ASSERT_TRUE(PumpUntil([&] {
    return server_->WaitingAccounts() == std::vector<std::string>{"mallory"};
  }));
  ASSERT_TRUE(server_->Admit("mallory"));
  ASSERT_TRUE(
      mallory.WaitFor(integration::Event("entry_result", {{"result", 0}})))
      << mallory.Transcript();
  InitCenter("alice");
  {
    ConfLoginProgressDialog login;
    ASSERT_EQ(login.exec(), QDialog::Accepted);
    ASSERT_TRUE(login.enter_waiting_room());
  }
  ConfWaitingRoomDialog dialog;
  auto* view = Child<QTextEdit>(&dialog, "output_edit");
  ASSERT_NE(view, nullptr);
  // Has mallory's client send one waiting room message. The step is copied so that the op can be
  // added, and the -1 fallback makes an answer without a result count as a failure, just like no
  // answer at all.
  const auto write = [&](const json& step) {
    json line = step;
    line["op"] = "waiting_room_text";
    const std::optional<json> answer = mallory.Step(line);
    EXPECT_TRUE(answer && answer->value("result", -1) == 0)
        << mallory.Transcript();
  };
  constexpr int kMessages = 150;
  // Given more time than the other scripts, as 1 MiB and then 149 more messages pass between two
  // processes.
  UiScript script(base::TimeDelta::FromSeconds(120));
  script
      .Then([&] { return dialog.isVisible(); },
            [&] {
              write({{"text", "not an administrator"}});
              // The room has handled it before the role changes: the step
              // ends once mallory's client sent the text, which the room
              // may read only later.
              EXPECT_TRUE(server_->events().WaitFor(
                  [](const testserver::ServerEvent& e) {
                    return e.type == testserver::ServerEvent::kReceived &&
                           e.command == kCmdWaitingRoomText &&
                           e.account == "mallory";
                  },
                  1, base::TimeDelta::FromSeconds(30)));
              EXPECT_TRUE(server_->SetAttendeeRole("mallory", 2));
              // The x is repeated 1 << 20 = 1,048,576 times, far past the 4,000 characters that
              // may show.
              write({{"text", "x"}, {"repeat", 1 << 20}});
            })
      .Then([&] { return view->toPlainText().contains(QChar(kCutMark)); },
            [&] {
              const QString text = view->toPlainText();
              // The cut mark shows that the later, long message has arrived, so the earlier one is
              // known to be withheld and not just late.
              EXPECT_FALSE(text.contains("not an administrator"));
              EXPECT_EQ(text.count("System message:("), 1);
              // No x may survive beyond the limit, and the check after it shows that the kept ones
              // stand in one run right before the cut mark.
              EXPECT_EQ(text.count('x'), kMaxShownTextLength);
              EXPECT_TRUE(text.contains(QString(kMaxShownTextLength, 'x') +
                                        QChar(kCutMark)));
              // Starts at 1 because the long message counts as the first, so m1. to m149. make 150
              // in all. The full stop keeps m1. from matching inside m10.
              for (int i = 1; i < kMessages; ++i)
                write({{"text", "m" + std::to_string(i) + "."}});
            })
      .Then(
          [&] {
            return view->toPlainText().contains(
                QStringLiteral("m%1.").arg(kMessages - 1));
          },
          [&] {
            const QString text = view->toPlainText();
            // The limit is counted twice, by header text and by text frames, so that a dropped
            // message cannot leave an empty frame behind in the document.
            EXPECT_EQ(text.count("System message:("),
                      ConfWaitingRoomDialog::kMaxKeptMessages);
            EXPECT_EQ(view->document()->rootFrame()->childFrames().size(),
                      ConfWaitingRoomDialog::kMaxKeptMessages);
            // The oldest kept is the 101st from the end, the 1 MiB one is
            // gone with the 49 after it.
            const int first =
                kMessages - ConfWaitingRoomDialog::kMaxKeptMessages;
            // With first = 150 - 100 = 50, m50. is the oldest message kept and m49. the newest one
            // dropped; the checks below look at both sides of that edge.
            EXPECT_FALSE(text.contains(QChar(kCutMark)));
            EXPECT_FALSE(text.contains(QStringLiteral("m%1.").arg(first - 1)));
            // Dropping old messages must leave no blank line or remnant ahead of the first header.
            EXPECT_TRUE(text.startsWith("System message:("));
            EXPECT_TRUE(text.contains(QStringLiteral("m%1.").arg(first)));
            EXPECT_EQ(view->verticalScrollBar()->value(),
                      view->verticalScrollBar()->maximum());
            EXPECT_TRUE(server_->Admit("alice"));
          });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.done());
  EXPECT_EQ(mallory.Quit(), 0);
}

TEST_F(WaitingRoomDialogTest, RemovalShowsItsTextAndRejects) {
  EnterWaitingRoom();
  ConfWaitingRoomDialog dialog;
  QString shown;
  UiScript script;
  script
      .Then([&] { return dialog.isVisible(); },
            [&] { EXPECT_TRUE(server_->Refuse("alice", -2044)); })
      .AnswerBox(&shown, MessageBoxWidget::kOk);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // Compared as a whole, because a removal has its own wording, without the entry failure prefix
  // and without an error code.
  EXPECT_EQ(shown, "The administrator has removed you from the waiting room.");
}

TEST_F(WaitingRoomDialogTest, LeavingAsksAndOnlyYesLeaves) {
  EnterWaitingRoom();
  ConfWaitingRoomDialog dialog;
  QPushButton* exit_button = nullptr;
  // The button is found by its caption. If that changes, the ASSERT after the loop stops the test
  // before the script could click on null.
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == "Exit waiting room")
      exit_button = button;
  }
  ASSERT_NE(exit_button, nullptr);
  UiScript script;
  // Escape and the exit button lead to the same question, so one answers No and the other Yes to
  // cover both ways in and both answers.
  script
      .Then([&] { return dialog.isVisible(); },
            [&] { QTest::keyClick(&dialog, Qt::Key_Escape); })
      .Then([] { return BoxShows("Whether to exit the waiting room?"); },
            [] { ClickBox(MessageBoxWidget::kNo); })
      .Then([&] { return VisibleBox() == nullptr; },
            [&] {
              EXPECT_TRUE(dialog.isVisible());
              // After No the server must still hold alice, which shows that nothing was given up
              // before the question was answered.
              EXPECT_EQ(server_->WaitingAccounts(),
                        std::vector<std::string>{"alice"});
              exit_button->click();
            })
      .Then([] { return BoxShows("Whether to exit the waiting room?"); },
            [] { ClickBox(MessageBoxWidget::kYes); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(script.done());
  // The server no longer holds alice back.
  EXPECT_TRUE(PumpUntil([&] { return server_->WaitingAccounts().empty(); }));
}

// While the entry is held the engine reports a lost server as the entry's
// outcome.
TEST_F(WaitingRoomDialogTest, ALostServerEndsTheWaitingWithItsCode) {
  EnterWaitingRoom();
  ConfWaitingRoomDialog dialog;
  QString shown;
  UiScript script;
  // The dialog becomes visible only once exec() runs, so the server is lost during the wait and
  // not before it.
  script.Then([&] { return dialog.isVisible(); }, [&] { server_->Stop(); })
      .AnswerBox(&shown, MessageBoxWidget::kOk);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // A wait that breaks off is reported like a failed login, with the same prefix and the code at
  // the end.
  EXPECT_TRUE(shown.startsWith("Enter conference room failure! "))
      << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("(Error code -100)")) << shown.toStdString();
}

}  // namespace
}  // namespace conf
