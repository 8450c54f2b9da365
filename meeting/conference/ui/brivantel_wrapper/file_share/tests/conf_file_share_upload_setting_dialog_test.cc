// "Share file setting" over the program's data center with its participants
// window, in a room of the loopback servers with the headless peers bob and
// carol. Chair shares files at the room; the data center keeps the room's
// answer on who receives each, as the file-share window has it do. The
// dialog shows those receivers, changes them at the room (a peer is or is
// not a receiver at the server afterwards), keeps its choices on a refusal,
// closes when the file goes, and in the new-upload mode picks a real file
// and hands it to the upload tasks.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_upload_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/wire.h"
#include "widgets/message_box_widget.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

using Dialog = ConfFileShareUploadSettingDialog;
using Receivers = std::vector<std::string>;

// A refusal code of the room for a receiver change.
constexpr int32_t kRefused = -2509;
// The push that tells the room's attendees that a shared file is gone.
constexpr uint16_t kFileRemovedPush = 789;

// The room's answers on shared files that the test waits for.
class FileAnswers final : public ConfBusinessWrapper::Observer {
 public:
  explicit FileAnswers(ConfBusinessWrapper* business) : business_(business) {
    business_->AddObserver(this);
  }
  ~FileAnswers() { business_->RemoveObserver(this); }

  void OnApplyAddUploadTaskResult(int32_t result,
                                  const QFileStore& file,
                                  const Receivers&) override {
    added = result == 0 ? std::optional<QFileStore>(file) : std::nullopt;
    add_result = result;
  }
  void OnGetUploadFileInfo(
      int32_t result,
      const QFileStore& file,
      bool /*asked_for_other*/,
      bool everyone,
      const std::vector<QFileDownloadState>& states) override {
    ++infos;
    // What the file-share window keeps of the answer.
    if (result == 0) {
      DataCenter()->file_share_tasks()->SetFileDownloadState(
          file, everyone ? 1 : 0, states);
    }
  }

  std::optional<QFileStore> added;
  int32_t add_result = 1;
  int infos = 0;

 private:
  ConfBusinessWrapper* const business_;
};

class UploadSettingDialogTest : public AvRoomTest {
 public:
  void SetUp() override {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    room_.roles["carol"] = 0;
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    InstallParticipantsWindowMaker(true);
    center()->GetAccountInfo("chair");
    ASSERT_TRUE(center()->CreateParticipantsWindow());
    emit control()->sig_EnterConference(true);
    for (const char* account : {"bob", "carol"}) {
      auto peer = std::make_unique<integration::ClientProcess>(account);
      ASSERT_TRUE(peer->Start({})) << peer->Transcript();
      ASSERT_TRUE(
          peer->Step(integration::RoomEntryStep(*server_, room_, account)));
      ASSERT_TRUE(
          peer->WaitFor(integration::Event("entry_result", {{"result", 0}})))
          << peer->Transcript();
      peers_[account] = std::move(peer);
    }
    ASSERT_TRUE(PumpUntil([&] { return Online().size() == 2; }));
    answers_ = std::make_unique<FileAnswers>(center()->business_wrapper());
  }
  void TearDown() override {
    dialog_.reset();
    answers_.reset();
    delete ConfParticipantsWindow::GetInstance(false);
    InstallParticipantsWindowMaker(false);
    peers_.clear();
    AvRoomTest::TearDown();
  }

  std::list<std::string> Online() {
    std::list<std::string> accounts;
    emit control()->sig_LoadOnlineAccountList(accounts, false);
    return accounts;
  }

  // Chair shares a file named `name` with `receivers` at the room, then
  // asks the room who receives it; the record as the room keeps it.
  QFileStore ShareAtRoom(const std::string& name, const Receivers& receivers) {
    FileStore record;
    record.set_filename(name);
    record.set_file_size(4096);
    record.set_md5_value("0123456789abcdef0123456789abcdef");
    answers_->added.reset();
    answers_->add_result = 1;
    EXPECT_EQ(EngineBusiness()->AddFileShare(QFileStore(record), receivers), 0);
    EXPECT_TRUE(PumpUntil([&] { return answers_->add_result != 1; }));
    EXPECT_TRUE(answers_->added.has_value());
    if (!answers_->added)
      return QFileStore();
    const QFileStore shared = *answers_->added;
    LoadReceivers(shared);
    return shared;
  }
  void LoadReceivers(const QFileStore& file) {
    const int infos = answers_->infos;
    EXPECT_EQ(EngineBusiness()->QueryFileShareInfo(file, false), 0);
    EXPECT_TRUE(PumpUntil([&] { return answers_->infos > infos; }));
  }

  void Open(const QFileStore& file) {
    dialog_ = std::make_unique<Dialog>(file, nullptr);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  QAbstractButton* Action(int id) const {
    return dialog_->action_group()->button(id);
  }
  QAbstractButton* Target(int id) const {
    return dialog_->target_group()->button(id);
  }
  QTableWidget* Table() const {
    return dialog_->findChild<QTableWidget*>("share_list");
  }
  QLineEdit* Path() const {
    return dialog_->findChild<QLineEdit*>("path_edit");
  }
  int RowOf(const std::string& account) const {
    for (int row = 0; row < Table()->rowCount(); ++row) {
      if (Table()->item(row, 0)->data(Qt::UserRole).toString() ==
          QString::fromStdString(account)) {
        return row;
      }
    }
    return -1;
  }
  // The ticked accounts among bob and carol, in that order.
  Receivers Ticked() const {
    Receivers ticked;
    for (const char* account : {"bob", "carol"}) {
      const int row = RowOf(account);
      if (row >= 0 && Table()->item(row, 0)->checkState() == Qt::Checked)
        ticked.push_back(account);
    }
    return ticked;
  }
  void ClickRow(const std::string& account) {
    QTableWidgetItem* item = Table()->item(RowOf(account), 0);
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Table()->visualItemRect(item).center());
  }
  // Near the left end, where a check box's or radio's indicator is: a
  // stretched one takes clicks on its indicator and text only.
  void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, button->height() / 2));
  }
  // The enabled state of Select, path, everyone, someone, list, invert,
  // Share and Cancel as "1" and "0".
  std::string Enabled() const {
    std::string enabled;
    for (QWidget* widget : std::vector<QWidget*>{
             Action(Dialog::kSelect), Path(), Target(Dialog::kEveryone),
             Target(Dialog::kSomeone), Table(), Action(Dialog::kSelectInvert),
             Action(Dialog::kShare), Action(Dialog::kCancel)}) {
      enabled += widget->isEnabled() ? "1" : "0";
    }
    return enabled;
  }
  // Clicks `button` and answers the modal error box it opens; its text.
  QString ClickForError(QAbstractButton* button) {
    QString text;
    UiScript script;
    script.AnswerBox(&text, MessageBoxWidget::kOk);
    Click(button);
    EXPECT_TRUE(PumpUntil([&] { return script.done(); }));
    return text;
  }
  std::optional<Receivers> AtServer(const QFileStore& file) {
    return server_->SharedFileReceivers(file->filename());
  }

  std::unique_ptr<FileAnswers> answers_;
  std::unique_ptr<Dialog> dialog_;
  std::map<std::string, std::unique_ptr<integration::ClientProcess>> peers_;
};

TEST_F(UploadSettingDialogTest, ShowsWhoTheRoomSaysReceivesTheFile) {
  struct Case {
    const char* name;
    Receivers receivers;
    bool everyone;
    // Select, path, everyone, someone, list, invert, Share, Cancel.
    const char* enabled;
  } const kCases[] = {
      {"everyone.txt", {}, true, "00110011"},
      {"both.txt", {"bob", "carol"}, false, "00111111"},
      {"carol.txt", {"carol"}, false, "00111111"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QFileStore file = ShareAtRoom(c.name, c.receivers);
    ASSERT_EQ(AtServer(file), c.receivers);
    Open(file);
    EXPECT_EQ(dialog_->windowTitle(), "Share file setting");
    EXPECT_EQ(Path()->text().toStdString(), c.name);
    EXPECT_EQ(Path()->cursorPosition(), 0);
    EXPECT_EQ(Target(Dialog::kEveryone)->isChecked(), c.everyone);
    EXPECT_EQ(Target(Dialog::kSomeone)->isChecked(), !c.everyone);
    EXPECT_EQ(Enabled(), c.enabled);
    // Every other participant is listed by name, the own account is not.
    ASSERT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(RowOf("chair"), -1);
    EXPECT_EQ(Table()->item(RowOf("bob"), 0)->text(),
              center()->GetAttendeeDisplayName(*center()->FindAttendee("bob")));
    EXPECT_EQ(Ticked(), c.everyone ? Receivers() : c.receivers);
    dialog_.reset();
  }

  // A file the data center has no answer for counts as shared with
  // everyone, and its file can be chosen anew.
  FileStore unknown;
  unknown.set_filename("unknown.txt");
  unknown.set_sharer("chair");
  Open(QFileStore(unknown));
  EXPECT_TRUE(Target(Dialog::kEveryone)->isChecked());
  EXPECT_EQ(Enabled(), "11110011");
  EXPECT_TRUE(Path()->text().isEmpty());
}

TEST_F(UploadSettingDialogTest, ChangesTheReceiversAtTheRoom) {
  const QFileStore file = ShareAtRoom("notes.txt", {});
  Open(file);
  // Someone: the list opens; nobody ticked is refused and nothing is sent.
  Click(Target(Dialog::kSomeone));
  EXPECT_EQ(Enabled(), "00111111");
  EXPECT_EQ(ClickForError(Action(Dialog::kShare)),
            "Please select users to share!");
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(AtServer(file), Receivers());

  // Ticking toggles; "Select invert" toggles every row.
  struct Step {
    const char* clicked;  // an account, or null for "Select invert"
    Receivers ticked;
  } const kSteps[] = {
      {"bob", {"bob"}},   {"bob", {}},          {nullptr, {"bob", "carol"}},
      {"carol", {"bob"}}, {nullptr, {"carol"}}, {nullptr, {"bob"}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.clicked ? step.clicked : "invert");
    if (step.clicked)
      ClickRow(step.clicked);
    else
      Click(Action(Dialog::kSelectInvert));
    EXPECT_EQ(Ticked(), step.ticked);
  }

  // A refusal of the room shows the error and keeps the choices.
  ASSERT_TRUE(server_->FailNextRequest(798, kRefused));
  Click(Action(Dialog::kShare));
  // Waiting: only "Cancel" responds.
  EXPECT_EQ(Enabled(), "00000001");
  ASSERT_TRUE(PumpUntil(
      [] { return BoxShows("Modify file share receiver failure! "); }));
  EXPECT_TRUE(BoxShows(QStringLiteral("(Error code %1)").arg(kRefused)));
  ClickBox(MessageBoxWidget::kOk);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Enabled(), "00111111");
  EXPECT_TRUE(Target(Dialog::kSomeone)->isChecked());
  EXPECT_EQ(Ticked(), Receivers{"bob"});
  EXPECT_EQ(AtServer(file), Receivers());

  // Bob alone: the room keeps him as the one receiver, and its answer
  // accepts the dialog.
  Click(Action(Dialog::kShare));
  EXPECT_EQ(Enabled(), "00000001");
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(AtServer(file), Receivers{"bob"});

  // Opened again on the room's new answer: bob alone; back to everyone.
  LoadReceivers(file);
  Open(file);
  EXPECT_EQ(Ticked(), Receivers{"bob"});
  Click(Target(Dialog::kEveryone));
  EXPECT_EQ(Enabled(), "00110011");
  Click(Action(Dialog::kShare));
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(AtServer(file), Receivers());
}

// The file goes while the dialog is open, withdrawn by the own client or
// announced by the room: the dialog closes without a result. Another
// file's removal leaves it open.
TEST_F(UploadSettingDialogTest, TheFileGoingClosesIt) {
  const QFileStore other = ShareAtRoom("other.txt", {});
  const QFileStore pushed = ShareAtRoom("pushed.txt", {"bob"});
  const QFileStore withdrawn = ShareAtRoom("withdrawn.txt", {"carol"});

  Open(pushed);
  testserver::BodyWriter push;
  ConfAttendeeBase chair;
  chair.set_account("chair");
  push.Record(chair).Record(other.Get());
  ASSERT_TRUE(server_->Push("chair", kFileRemovedPush, push));
  testserver::BodyWriter gone;
  gone.Record(chair).Record(pushed.Get());
  ASSERT_TRUE(server_->Push("chair", kFileRemovedPush, gone));
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);

  Open(withdrawn);
  ASSERT_EQ(EngineBusiness()->RemoveFileShare(other), 0);
  ASSERT_TRUE(PumpUntil([&] { return !AtServer(other).has_value(); }));
  ASSERT_EQ(EngineBusiness()->RemoveFileShare(withdrawn), 0);
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_FALSE(AtServer(withdrawn).has_value());
}

// A new upload: a file is needed, an empty one is refused and leaves the
// path as it was, a real one is shown and its folder remembered, and
// "Share" hands it to the upload tasks with the ticked receivers.
TEST_F(UploadSettingDialogTest, ANewUploadHandsTheChosenFileToTheTasks) {
  const QString folder = QString::fromStdString(root_.value());
  const QString empty = QDir(folder).filePath(QStringLiteral("empty.bin"));
  const QString report = QDir(folder).filePath(QStringLiteral("report.bin"));
  {
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QFile full(report);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    ASSERT_EQ(full.write(QByteArray(5000, 'x')), 5000);
  }
  std::vector<std::pair<std::string, Receivers>> uploads;
  Open(QFileStore());
  const QMetaObject::Connection added =
      QObject::connect(control(), &ConfControlCenter::sig_AddUploadFileTask,
                       [&](base::FilePath path, Receivers receivers) {
                         uploads.emplace_back(path.value(), receivers);
                       });
  EXPECT_EQ(Enabled(), "11110011");
  EXPECT_EQ(ClickForError(Action(Dialog::kShare)),
            "Please select file to share!");

  // Chooses `path` in the file dialog that "Select" opens.
  const auto choose = [&](const QString& path, QString* error) {
    UiScript script;
    script.Then(
        [] {
          return widgets_testing::VisibleQtDialog<QFileDialog>() != nullptr;
        },
        [&] {
          QFileDialog* dialog = widgets_testing::VisibleQtDialog<QFileDialog>();
          // Typed as the user would: the folder's listing is
          // read in the background, so a selection may not hold
          // yet.
          auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
          ASSERT_NE(name, nullptr);
          name->setText(path);
          // accept() checks the choice as the "Open" button does.
          QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    if (error)
      script.AnswerBox(error, MessageBoxWidget::kOk);
    Click(Action(Dialog::kSelect));
    EXPECT_TRUE(PumpUntil([&] { return script.done(); }));
  };
  QString error;
  choose(empty, &error);
  EXPECT_EQ(error, "Cannot upload empty file!");
  EXPECT_TRUE(Path()->text().isEmpty());
  EXPECT_TRUE(settings()->file_share.last_open_path.isEmpty());

  choose(report, nullptr);
  EXPECT_EQ(Path()->text(), report);
  EXPECT_EQ(Path()->cursorPosition(), 0);
  EXPECT_EQ(settings()->file_share.last_open_path, folder);
  EXPECT_NE(SavedText().find("last_open_path"), std::string::npos);
  EXPECT_TRUE(uploads.empty());

  Click(Target(Dialog::kSomeone));
  ClickRow("carol");
  Click(Action(Dialog::kShare));
  QObject::disconnect(added);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].first, report.toStdString());
  EXPECT_EQ(uploads[0].second, Receivers{"carol"});
}

}  // namespace
}  // namespace conf
