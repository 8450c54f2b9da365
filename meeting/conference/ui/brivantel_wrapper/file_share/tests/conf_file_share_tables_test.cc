// The shared-file table and the task table over the program's data center
// and its real engine, in a room of the loopback servers with the headless
// peer bob. Records reach the room's list through the test server (as if
// bob had shared them) or through bob's real uploads; the tables show them,
// download them into the day's download folder next to a file of the
// user's, drop download answers they did not ask for, resume a remembered
// download after the tables and the remembered list are made anew, upload
// the own files for bob to download, and withdraw a record that names the
// own account but not the local file.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_view_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/task_operation_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/tests/support/peer_file_download.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/download/tests/support/download_harness.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/room_file_store.h"
#include "tests/server/wire.h"
#include "widgets/message_box_widget.h"

namespace conf {

// Takes the local-file URLs the tables open, in place of the desktop.
class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }

  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

constexpr size_t kBigFile = 5 * 1024 * 1024;
// What the store serves the chair of a big file before it holds back.
constexpr uint64_t kServedBeforeHold = 1024 * 1024;
constexpr uint16_t kDownloadAnswer = 796;
const base::TimeDelta kTransfer = base::TimeDelta::FromSeconds(90);

// Counts the control center's requests to share a local file.
class UploadRequests {
 public:
  explicit UploadRequests(ConfControlCenter* control) {
    connection_ =
        QObject::connect(control, &ConfControlCenter::sig_AddUploadFileTask,
                         [this](base::FilePath path, std::vector<std::string>) {
                           paths.push_back(path);
                         });
  }
  ~UploadRequests() { QObject::disconnect(connection_); }

  std::vector<base::FilePath> paths;

 private:
  QMetaObject::Connection connection_;
};

// Counts the room's answers to file-list requests: a request sent after
// a push is answered after it, so its answer shows the push was handled.
class ListAnswers final : public ConfBusinessWrapper::Observer {
 public:
  explicit ListAnswers(ConfBusinessWrapper* business) : business_(business) {
    business_->AddObserver(this);
  }
  ~ListAnswers() { business_->RemoveObserver(this); }

  void OnGetUploadFileList(int32_t, const std::vector<QFileStore>&) override {
    ++count;
  }

  int count = 0;

 private:
  ConfBusinessWrapper* const business_;
};

class FileShareTablesTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_TRUE(files_.CreateUniqueTempDir());
    settings()->file_share.download_path = QString::fromStdString(
        files_.GetPath().AppendASCII("Downloads").AsUTF8Unsafe());
    settings()->file_share.auto_upload = false;
    Enter("chair");
    if (HasFatalFailure())
      return;
    bob_ = std::make_unique<integration::ClientProcess>("bob");
    ASSERT_NO_FATAL_FAILURE(EnterPeer(bob_.get(), *server_, room_, "bob"));
    ASSERT_TRUE(
        PumpUntil([&] { return center()->FindAttendee("bob").has_value(); }));
    MakeTables();
  }
  void TearDown() override {
    tasks_.reset();
    list_.reset();
    bob_.reset();
    AvRoomTest::TearDown();
  }

  void MakeTables() {
    list_ = std::make_unique<ConfFileShareViewList>();
    tasks_ = std::make_unique<ConfFileShareTaskList>();
    for (QTableWidget* table : {static_cast<QTableWidget*>(list_.get()),
                                static_cast<QTableWidget*>(tasks_.get())}) {
      table->resize(420, 300);
      table->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    }
  }

  base::FilePath File(const std::string& name) const {
    return files_.GetPath().AppendASCII(name);
  }
  // The folder new downloads of this room go to today.
  base::FilePath DayRoomFolder() {
    const base::FilePath probe = center()->folders()->MakeFileShareSavePath(
        files_.GetPath().AppendASCII("Downloads"), "probe", RoomName(),
        base::Time::Now());
    return probe.DirName();
  }
  std::optional<ConfRoomName> RoomName() {
    const QConfAttribute attribute = engine()->GetConfAttribute();
    return ConfRoomName{attribute.Get().name(), attribute.Get().conf_id()};
  }

  static FileStore Record(const std::string& sharer,
                          const std::string& name,
                          uint64_t size,
                          const std::string& md5) {
    FileStore record;
    record.set_sharer(sharer);
    record.set_filename(name);
    record.set_file_size(size);
    record.set_md5_value(md5);
    record.set_share_time(
        static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
    return record;
  }

  // Bob shares the local file at `path` for real; the record as bob made
  // it.
  QFileStore BobShares(const base::FilePath& path) {
    return PeerSharesFile(bob_.get(), server_.get(), "bob", path, kTransfer);
  }

  int RowWithName(const QTableWidget* table, const QString& name) const {
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 1) && table->item(row, 1)->text() == name)
        return row;
    }
    return -1;
  }
  QString StateOf(int row) const {
    return tasks_->item(row, ConfFileShareTaskList::kStateColumn)->text();
  }
  // The task buttons shown, as "start pause remove open" flags.
  std::string ButtonsOf(int row) const {
    std::string shown;
    TaskOperationWidget* operations = tasks_->OperationOf(row);
    for (int id = 0; id < 4; ++id) {
      QAbstractButton* button =
          operations ? operations->buttons()->button(id) : nullptr;
      shown += button && !button->isHidden() ? "1" : "0";
    }
    return shown;
  }
  bool Finished(int row) const { return tasks_->RowTask(row).finished; }
  // Runs `task` on the room's file store.
  void OnFileStore(
      const std::function<void(testserver::RoomFileStore*)>& task) {
    size_t index = room_.data_servers.size();
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == testserver::kFileShareServer)
        index = i;
    }
    ASSERT_TRUE(server_->WithFileStore(index, task));
  }
  // Whether the store has stopped serving the chair as its hold says.
  bool ServingHeld() {
    bool held = false;
    OnFileStore([&](testserver::RoomFileStore* store) {
      held = store->ServingHeld("chair");
    });
    return held;
  }
  // The row's download shows progress and the store holds back the rest.
  bool HeldPartway(int row) {
    return tasks_->rowCount() > row &&
           !tasks_->ProgressOf(row)->progress_bar()->isHidden() &&
           tasks_->ProgressOf(row)->progress_bar()->value() > 0 &&
           ServingHeld();
  }
  // True once the client has handled everything the room sent before.
  bool Handled() {
    ListAnswers lists(center()->business_wrapper());
    return EngineBusiness()->QueryFileShareList() == 0 &&
           PumpUntil([&] { return lists.count > 0; });
  }

  // The files below `folder`, by name.
  static std::vector<std::string> Names(const base::FilePath& folder) {
    std::vector<std::string> names;
    base::FileEnumerator files(folder, false, base::FileEnumerator::FILES);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      names.push_back(path.BaseName().value());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  base::ScopedTempDir files_;
  std::unique_ptr<integration::ClientProcess> bob_;
  std::unique_ptr<ConfFileShareViewList> list_;
  std::unique_ptr<ConfFileShareTaskList> tasks_;
};

TEST_F(FileShareTablesTest, RoomRecordsShowTheirLastNamesLiterallyToReceivers) {
  struct Case {
    const char* name;
    uint64_t size;
    const char* shown;
  } const kCases[] = {
      {"C:\\docs\\a\\b.pdf", 0, "b.pdf"},
      {"/home/bob/c/d.txt", 1, "d.txt"},
      {"..", kBigFile, ".."},
      {"<b>x</b>", 7, "b>"},
      {"<b>x", 8, "<b>x"},
  };
  for (const Case& c : kCases)
    ASSERT_TRUE(server_->PutSharedFile(
        Record("bob", c.name, c.size, "0123456789abcdef0123456789abcdef"), {}));
  ASSERT_TRUE(PumpUntil([&] { return list_->rowCount() == 5; }));
  const QString bob =
      center()->GetAttendeeDisplayName(*center()->FindAttendee("bob"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int row = RowWithName(list_.get(), QString::fromUtf8(c.shown));
    ASSERT_GE(row, 0);
    EXPECT_EQ(list_->item(row, ConfFileShareViewList::kSharerColumn)->text(),
              bob);
    EXPECT_EQ(list_->item(row, ConfFileShareViewList::kStateColumn)->text(),
              "Not uploaded");
    EXPECT_EQ(list_->item(row, ConfFileShareViewList::kSizeColumn)->text(),
              FormatFileSize(static_cast<int64_t>(c.size)));
  }
  // Columns 2 to 5 follow the width.
  for (QTableWidget* table : {static_cast<QTableWidget*>(list_.get()),
                              static_cast<QTableWidget*>(tasks_.get())}) {
    EXPECT_EQ(table->columnWidth(0), 20);
    for (int column = 2; column <= 5; ++column)
      EXPECT_EQ(table->columnWidth(column), 50) << column;
    table->resize(500, 300);
    ASSERT_TRUE(PumpUntil([&] { return table->columnWidth(2) == 60; }));
    EXPECT_EQ(table->columnWidth(5), 60);
  }

  // A file for another receiver: the chair (privileged) sees it; once the
  // chair is an ordinary participant, the room's list no longer shows it.
  ASSERT_TRUE(server_->PutSharedFile(
      Record("bob", "for-carol.txt", 3, "fedcba9876543210fedcba9876543210"),
      {"carol"}));
  ASSERT_TRUE(PumpUntil(
      [&] { return RowWithName(list_.get(), "for-carol.txt") >= 0; }));
  ASSERT_TRUE(server_->SetAttendeeRole("chair", 0));
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<QConfAttendee> own = SelfAttendee();
    return own && own->Get().role() == 0;
  }));
  ASSERT_TRUE(server_->PutSharedFile(Record("bob", "also-for-carol.txt", 3,
                                            "fedcba9876543210fedcba98765432ff"),
                                     {"carol"}));
  emit control()->sig_EnterConference(false);
  ASSERT_TRUE(
      PumpUntil([&] { return RowWithName(list_.get(), "for-carol.txt") < 0; }));
  EXPECT_EQ(list_->rowCount(), 5);
  EXPECT_LT(RowWithName(list_.get(), "also-for-carol.txt"), 0);
}

TEST_F(FileShareTablesTest, DownloadsLandInTheDayFolderBesideTheUsersFile) {
  const std::string md5 =
      download::test::WriteRandomFile(File("report.bin"), kBigFile);
  const QFileStore shared = BobShares(File("report.bin"));
  ASSERT_TRUE(PumpUntil([&] { return list_->FindFileRow(shared) >= 0; }));

  // A file of the user's already has the name.
  const base::FilePath folder = DayRoomFolder();
  ASSERT_TRUE(base::WriteFile(folder.AppendASCII("report.bin"), "mine"));
  list_->selectRow(list_->FindFileRow(shared));
  list_->DownloadSelectedFiles();
  ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
  EXPECT_EQ(StateOf(0), "Downloading");
  EXPECT_EQ(tasks_->item(0, 1)->text(), "report (1).bin");
  ASSERT_TRUE(PumpUntil([&] { return Finished(0); }, kTransfer));
  EXPECT_EQ(StateOf(0), "Download completed");
  EXPECT_EQ(ButtonsOf(0), "0001");
  EXPECT_TRUE(tasks_->ProgressOf(0)->progress_bar()->isHidden());
  EXPECT_EQ(download::test::FileMd5(folder.AppendASCII("report (1).bin")), md5);
  std::string mine;
  ASSERT_TRUE(base::ReadFileToString(folder.AppendASCII("report.bin"), &mine));
  EXPECT_EQ(mine, "mine");
  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{"report (1).bin", "report.bin"}));
  EXPECT_TRUE(center()->file_share_tasks()->download_tasks().empty());

  // Open folder (the row's button) and open file (a double click).
  OpenedUrls opened;
  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kOpen)
      ->click();
  tasks_->OpenTaskFile(0);
  ASSERT_EQ(opened.urls.size(), 2u);
  EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), folder.value());
  EXPECT_EQ(opened.urls[1].toLocalFile().toStdString(),
            folder.AppendASCII("report (1).bin").value());

  // "Cleanup completed" removes the finished row.
  tasks_->CleanupCompletedTasks();
  EXPECT_EQ(tasks_->rowCount(), 0);
}

// The text of the shown message box, empty without one.
QString MessageBoxText() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = dynamic_cast<MessageBoxWidget*>(widget);
    if (!box || !box->isVisible())
      continue;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("text_label")))
      return label->text();
  }
  return QString();
}

// Sets or clears the file system's immutable flag of a folder, which keeps
// even the superuser from renaming anything in it while the files already
// there can still be written; false where the file system or the user's
// rights do not allow it.
bool SetImmutable(const base::FilePath& folder, bool on) {
  const int fd = open(folder.value().c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0)
    return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

// A file whose sharer has not finished uploading it is not on the server
// yet: its download says so instead of a missing task's error.
TEST_F(FileShareTablesTest, ADownloadOfAFileStillUploadingSaysSo) {
  FileStore record =
      Record("bob", "later.bin", 10, "00112233445566778899aabbccddeeff");
  record.set_upload_state(2);
  ASSERT_TRUE(server_->PutSharedFile(record, {}));
  ASSERT_TRUE(PumpUntil([&] { return list_->rowCount() == 1; }));
  list_->selectRow(0);
  list_->DownloadSelectedFiles();
  const QString text = QObject::tr(
      "The file is still being uploaded. Download it again once its upload "
      "is complete.");
  ASSERT_TRUE(PumpUntil([&] { return ToastShows(text); }, kTransfer));
  EXPECT_EQ(tasks_->rowCount(), 0);
  for (const ShownToast& toast : ShownToasts())
    EXPECT_FALSE(toast.text.contains("-2501")) << toast.text.toStdString();
}

// A finished download that cannot take its name says so on its row and
// in a toast, keeps the downloaded bytes in the working file and opens
// that file's folder.
TEST_F(FileShareTablesTest, ADownloadThatCannotTakeItsNameSaysSo) {
  const std::string md5 =
      download::test::WriteRandomFile(File("held.bin"), kBigFile);
  const QFileStore shared = BobShares(File("held.bin"));
  ASSERT_TRUE(PumpUntil([&] { return list_->FindFileRow(shared) >= 0; }));
  // Held partial: the store stops serving the chair after the first
  // megabyte.
  ASSERT_NO_FATAL_FAILURE(OnFileStore([](testserver::RoomFileStore* store) {
    store->HoldServingAfter("chair", kServedBeforeHold);
  }));
  const auto resume = [&] {
    OnFileStore([](testserver::RoomFileStore* store) {
      store->ResumeServing("chair");
    });
  };
  list_->selectRow(list_->FindFileRow(shared));
  list_->DownloadSelectedFiles();
  ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return HeldPartway(0); }));
  const base::FilePath folder = DayRoomFolder();
  const base::FilePath working = folder.AppendASCII("held.bin.download");
  ASSERT_TRUE(base::PathExists(working));
  ASSERT_FALSE(Finished(0));
  if (!SetImmutable(folder, true)) {
    resume();
    GTEST_SKIP() << "the folder cannot be made immutable here";
  }
  ASSERT_NO_FATAL_FAILURE(resume());
  const bool finished = PumpUntil([&] { return Finished(0); }, kTransfer);
  ASSERT_TRUE(SetImmutable(folder, false));
  ASSERT_TRUE(finished);
  EXPECT_EQ(StateOf(0), "Saving failed");
  EXPECT_TRUE(ToastShows(
      QObject::tr("The downloaded file could not be given its name. It is "
                  "kept as %1")
          .arg(QString::fromStdString(working.value()))));
  EXPECT_EQ(download::test::FileMd5(working), md5);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"held.bin.download"});
  EXPECT_EQ(tasks_->RowTask(0).path, working);
  // Still remembered, so that nothing downloaded is lost with the row.
  EXPECT_EQ(center()->file_share_tasks()->download_tasks().size(), 1u);
  OpenedUrls opened;
  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kOpen)
      ->click();
  ASSERT_EQ(opened.urls.size(), 1u);
  EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), folder.value());
}

TEST_F(FileShareTablesTest, AnswersNotAppliedForOrForAnotherPathMakeNothing) {
  download::test::WriteRandomFile(File("asked.bin"), 4096);
  const QFileStore shared = BobShares(File("asked.bin"));
  ASSERT_TRUE(PumpUntil([&] { return list_->FindFileRow(shared) >= 0; }));
  const base::FilePath elsewhere = File("elsewhere.bin");
  const base::FilePath applied = File("applied.bin");
  const auto answer = [&](const QFileStore& file, const base::FilePath& path) {
    testserver::BodyWriter body;
    body.I32(0).Record(file.Get()).Str(path.value()).Str("chair");
    ASSERT_TRUE(server_->Push("chair", kDownloadAnswer, body));
  };

  // Not applied for at all.
  answer(shared, elsewhere);
  ASSERT_TRUE(Handled());
  EXPECT_EQ(tasks_->rowCount(), 0);
  // Applied for with one path; the room's own answer is refused, and an
  // answer naming another path comes.
  ASSERT_TRUE(server_->FailNextRequest(795, -2509));
  list_->DownloadFile(shared, applied);
  answer(shared, elsewhere);
  ASSERT_TRUE(Handled());
  EXPECT_EQ(tasks_->rowCount(), 0);
  // The last answer names the applied path: only it is taken.
  answer(shared, applied);
  ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
  EXPECT_EQ(tasks_->item(0, 1)->text(), "applied.bin");
  ASSERT_TRUE(PumpUntil([&] { return Finished(0); }, kTransfer));
  EXPECT_FALSE(base::PathExists(elsewhere));
  EXPECT_FALSE(base::PathExists(File("elsewhere.bin.download")));
  EXPECT_TRUE(base::PathExists(applied));
  // The same answer once more makes no second download.
  answer(shared, applied);
  ASSERT_TRUE(Handled());
  EXPECT_EQ(tasks_->rowCount(), 1);
}

TEST_F(FileShareTablesTest, APausedDownloadSurvivesARestartIntoOneFile) {
  const std::string md5 =
      download::test::WriteRandomFile(File("big.bin"), kBigFile);
  const QFileStore shared = BobShares(File("big.bin"));
  ASSERT_TRUE(PumpUntil([&] { return list_->FindFileRow(shared) >= 0; }));
  // The store stops serving the chair after the first megabyte: the
  // download stays partial.
  ASSERT_NO_FATAL_FAILURE(OnFileStore([](testserver::RoomFileStore* store) {
    store->HoldServingAfter("chair", kServedBeforeHold);
  }));
  list_->selectRow(list_->FindFileRow(shared));
  list_->DownloadSelectedFiles();
  ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return HeldPartway(0); }));
  const base::FilePath folder = DayRoomFolder();
  const base::FilePath working = folder.AppendASCII("big.bin.download");
  ASSERT_TRUE(base::PathExists(working));
  ASSERT_FALSE(Finished(0));

  // The tables and the module's task go; what is remembered is read anew
  // from the task file.
  FileShare* file_share = EngineFileShare();
  const FileShare::TaskId id = tasks_->RowTask(0).task_id;
  tasks_.reset();
  list_.reset();
  file_share->RemoveDownloadTask(id);
  ASSERT_TRUE(base::PathExists(working));
  int64_t partial = 0;
  ASSERT_TRUE(base::GetFileSize(working, &partial));
  ASSERT_LT(partial, static_cast<int64_t>(kBigFile));
  center()->file_share_tasks()->Clear();
  ASSERT_NO_FATAL_FAILURE(OnFileStore(
      [](testserver::RoomFileStore* store) { store->ResumeServing("chair"); }));
  ASSERT_NO_FATAL_FAILURE(MakeTables());
  // The module's channel closed with its last task; the next one is read.
  emit control()->sig_EnterConference(false);
  ASSERT_EQ(center()->file_share_tasks()->download_tasks().size(), 1u);
  EXPECT_EQ(center()->file_share_tasks()->download_tasks()[0].path, working);

  ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
  EXPECT_EQ(tasks_->item(0, 1)->text(), "big.bin");
  ASSERT_TRUE(PumpUntil([&] { return Finished(0); }, kTransfer));
  EXPECT_EQ(StateOf(0), "Download completed");
  EXPECT_EQ(download::test::FileMd5(folder.AppendASCII("big.bin")), md5);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"big.bin"});
}

TEST_F(FileShareTablesTest, OwnUploadsVerifyUploadAndReachBob) {
  const std::string md5 =
      download::test::WriteRandomFile(File("mine.bin"), kBigFile);
  control()->AddUploadFileTask(File("mine.bin"), {});
  ASSERT_EQ(tasks_->rowCount(), 1);
  EXPECT_EQ(StateOf(0), "Initializing");
  EXPECT_EQ(ButtonsOf(0), "0010");
  // Registered with the room: stopped until started.
  ASSERT_TRUE(
      PumpUntil([&] { return StateOf(0) == "Stop uploading"; }, kTransfer));
  EXPECT_EQ(ButtonsOf(0), "1010");
  EXPECT_EQ(tasks_->RowTask(0).file.Get().md5_value(), md5);
  // The own file shows in the room's list.
  ASSERT_TRUE(PumpUntil(
      [&] { return list_->FindFileRow(tasks_->RowTask(0).file) >= 0; }));
  // Sharing the same file again is refused without a row.
  control()->AddUploadFileTask(File("mine.bin"), {});
  EXPECT_EQ(tasks_->rowCount(), 1);

  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kStart)
      ->click();
  EXPECT_EQ(StateOf(0), "Uploading");
  EXPECT_EQ(ButtonsOf(0), "0110");
  ASSERT_TRUE(PumpUntil([&] { return Finished(0); }, kTransfer));
  EXPECT_EQ(StateOf(0), "Upload completed");
  EXPECT_EQ(ButtonsOf(0), "0001");

  const QFileStore file = tasks_->RowTask(0).file;
  const base::FilePath copy = File("bobs-copy.bin");
  ASSERT_NO_FATAL_FAILURE(PeerDownloadsFile(bob_.get(), file, copy, kTransfer));
  EXPECT_EQ(download::test::FileMd5(copy), md5);

  // Double click on the finished upload opens the shared local file.
  {
    OpenedUrls opened;
    tasks_->OpenTaskFile(0);
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(),
              File("mine.bin").value());
  }
  // A desktop without a program for it: the user hears where the file is,
  // for the file and for its folder alike.
  ConfFileShareTaskList::SetLocalOpenerForTesting(
      [](const QUrl&) { return false; });
  const QString where =
      QObject::tr("No program on this desktop opens it. It is in the folder %1")
          .arg(QString::fromStdString(files_.GetPath().value()));
  tasks_->OpenTaskFile(0);
  EXPECT_EQ(MessageBoxText(), where);
  MessageBoxWidget::CloseAll();
  tasks_->OpenTaskFolder(tasks_->RowTask(0).task_id, true);
  EXPECT_EQ(MessageBoxText(), where);
  MessageBoxWidget::CloseAll();
  ConfFileShareTaskList::SetLocalOpenerForTesting(nullptr);
}

TEST_F(FileShareTablesTest, TasksStartPauseAndRemoveAsTheirRowsSay) {
  // An own upload registered with the room but not started: removing it
  // withdraws the file from the room, and its row goes at once.
  download::test::WriteRandomFile(File("withdrawn.bin"), 4096);
  control()->AddUploadFileTask(File("withdrawn.bin"), {});
  ASSERT_TRUE(PumpUntil([&] { return StateOf(0) == "Stop uploading"; }));
  const QFileStore registered = tasks_->RowTask(0).file;
  const std::string name = File("withdrawn.bin").value();
  ASSERT_TRUE(server_->SharedFileReceivers(name));
  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kRemove)
      ->click();
  EXPECT_EQ(tasks_->rowCount(), 0);
  EXPECT_EQ(EngineFileShare()->FindUploadTask(registered), -1);
  ASSERT_TRUE(PumpUntil([&] { return !server_->SharedFileReceivers(name); }));

  // A download paused and started again by its buttons, while the store
  // holds back the rest of the file, so that it cannot end first.
  const std::string md5 =
      download::test::WriteRandomFile(File("paced.bin"), kBigFile);
  const QFileStore shared = BobShares(File("paced.bin"));
  ASSERT_TRUE(PumpUntil([&] { return list_->FindFileRow(shared) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(OnFileStore([](testserver::RoomFileStore* store) {
    store->HoldServingAfter("chair", kServedBeforeHold);
  }));
  list_->DownloadFile(shared, base::FilePath());
  ASSERT_TRUE(PumpUntil([&] { return HeldPartway(0); }))
      << tasks_->rowCount() << " "
      << (tasks_->rowCount() ? StateOf(0).toStdString() : std::string());
  ASSERT_EQ(ButtonsOf(0), "0110");
  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kPause)
      ->click();
  EXPECT_EQ(StateOf(0), "Stop downloading");
  EXPECT_EQ(ButtonsOf(0), "1010");
  ASSERT_NO_FATAL_FAILURE(OnFileStore(
      [](testserver::RoomFileStore* store) { store->ResumeServing("chair"); }));
  tasks_->OperationOf(0)
      ->buttons()
      ->button(TaskOperationWidget::kStart)
      ->click();
  EXPECT_EQ(StateOf(0), "Downloading");
  EXPECT_EQ(ButtonsOf(0), "0110");
  ASSERT_TRUE(PumpUntil([&] { return Finished(0); }, kTransfer));
  EXPECT_EQ(download::test::FileMd5(DayRoomFolder().AppendASCII("paced.bin")),
            md5);

  // The finished download's module task is gone: starting it again fails
  // with its toast and leaves the row as it was.
  CloseNotices();
  tasks_->StartTask(tasks_->RowTask(0).task_id, false);
  bool failure_shown = false;
  for (const ShownToast& toast : ShownToasts())
    failure_shown |= toast.text.startsWith("Start download file task failure!");
  EXPECT_TRUE(failure_shown);
  EXPECT_EQ(StateOf(0), "Download completed");

  // "Cleanup completed" takes the finished row and leaves an unfinished
  // one in its place.
  download::test::WriteRandomFile(File("waiting.bin"), 4096);
  control()->AddUploadFileTask(File("waiting.bin"), {});
  ASSERT_EQ(tasks_->rowCount(), 2);
  tasks_->CleanupCompletedTasks();
  ASSERT_EQ(tasks_->rowCount(), 1);
  EXPECT_TRUE(tasks_->RowTask(0).is_upload);
  EXPECT_FALSE(Finished(0));
  CloseNotices();
}

TEST_F(FileShareTablesTest, AnOwnRecordIsSharedAgainOnlyForItsOwnFile) {
  const std::string md5 =
      download::test::WriteRandomFile(File("local.bin"), 4096);
  struct Case {
    const char* name;
    uint64_t size;
    std::string md5;
    bool shared_again;
  } const kCases[] = {
      {"another size (never read)", 4097, md5, false},
      {"another MD5", 4096, "00000000000000000000000000000000", false},
      {"the local file", 4096, md5, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UploadRequests requests(control());
    const std::string path = File("local.bin").value();
    ASSERT_TRUE(
        server_->PutSharedFile(Record("chair", path, c.size, c.md5), {}));
    ASSERT_TRUE(server_->SharedFileReceivers(path));
    emit control()->sig_EnterConference(false);
    if (c.shared_again) {
      // Shared again once the room answered the withdrawal: the room takes
      // the new registration, which it refuses while a record of the name
      // is there.
      ASSERT_TRUE(PumpUntil([&] { return tasks_->rowCount() == 1; }));
      ASSERT_EQ(requests.paths.size(), 1u);
      EXPECT_EQ(requests.paths[0].value(), path);
      EXPECT_TRUE(tasks_->RowTask(0).is_upload);
      ASSERT_TRUE(PumpUntil([&] { return StateOf(0) == "Stop uploading"; }));
      EXPECT_EQ(tasks_->RowTask(0).file.Get().md5_value(), md5);
    } else {
      ASSERT_TRUE(
          PumpUntil([&] { return !server_->SharedFileReceivers(path); }));
      ASSERT_TRUE(Handled());
      EXPECT_TRUE(requests.paths.empty());
      EXPECT_EQ(tasks_->rowCount(), 0);
    }
  }
}

}  // namespace
}  // namespace conf

#include "conf_file_share_tables_test.moc"
