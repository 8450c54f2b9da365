// The file-share window as the program makes it (the data center's maker,
// docked as the file share), over the program's data center and its real
// engine in a room of the loopback servers that allows three files of less
// than 8 MiB each, with the headless peer bob. Files are shared through
// Qt's own file dialog and by dropping them; the room's file store gets
// their bytes, which bob downloads; the view bar's buttons follow the
// selection, the check box shows the task area, and joining a group
// empties both tables.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_view_list.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/tests/support/peer_file_download.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/download/tests/support/download_harness.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/wire.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

// Puts a chair in this process and bob in a second one into the same room, then drives the chair's
// window by clicks, drops, selections and direct uploads. An upload is followed from the window's
// request signal through the task table to the shared-file table, while refusals are read from
// message boxes and prompts. Most state arrives later through the event loop, so the tests pump
// until it shows and check at once just what must happen synchronously. The fixture builds the
// window after both have entered and destroys it before the room goes down.
constexpr uint32_t kMaxFiles = 3;
// Bounds the test files as well: the group test's 5 MiB file must stay below it, and the refused
// file is exactly 8 * 1024 * 1024 = 8388608 bytes.
constexpr uint32_t kMaxFileMb = 8;
constexpr size_t kSmallFile = 64 * 1024;
// Upper bound for waits in which file bytes or registrations travel through the server; the other
// waits keep PumpUntil's default.
const base::TimeDelta kTransfer = base::TimeDelta::FromSeconds(90);

const QString kEmptyText = QStringLiteral("Cannot upload empty file!");
// The empty-file text is expected in a modal message box, this one and the size text as prompts,
// so the tests read them in different ways.
const QString kCountText = QStringLiteral(
    "Exceeded the maximum number of files that can be uploaded to a file "
    "share.");
const QString kSizeText = QStringLiteral(
    "Exceeded the maximum file size that a file share can upload.");

// The control center's requests to share a local file.
class UploadRequests {
 public:
  explicit UploadRequests(ConfControlCenter* control) {
    // The lambda captures this and the connection has no receiver object that would end it, so the
    // handle is kept and the destructor disconnects. Without that, a later signal would write into
    // a dead vector.
    connection_ =
        QObject::connect(control, &ConfControlCenter::sig_AddUploadFileTask,
                         [this](base::FilePath path, std::vector<std::string>) {
                           paths.push_back(path.value());
                         });
  }
  ~UploadRequests() { QObject::disconnect(connection_); }

  // One entry for each signal, in the order sent; tests clear it between steps to look at one step
  // alone.
  std::vector<std::string> paths;

 private:
  QMetaObject::Connection connection_;
};

// The names the dialog's list shows in its current folder.
QStringList ListedNames(QFileDialog* dialog) {
  QStringList names;
  // Looks up the list view inside Qt's own dialog by its object name. A dialog without such a
  // child gives an empty list, which callers take as "not listed yet".
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (!view || !view->model())
    return names;
  const QModelIndex root = view->rootIndex();
  // The dialog's model reads a folder only when asked; a view that has not
  // laid itself out yet may not have asked.
  if (view->model()->canFetchMore(root))
    view->model()->fetchMore(root);
  // Counts the rows the model has so far. The folder may still be loading, so a caller that needs
  // a certain name has to ask again later. Rows the view hides are left out.
  for (int row = 0; row < view->model()->rowCount(root); ++row) {
    if (!view->isRowHidden(row))
      names << view->model()->index(row, 0, root).data().toString();
  }
  return names;
}

// How long a file dialog may stay open before the test gives up on it.
constexpr qint64 kDialogAnswerMs = 60000;

// Runs `answer` on the file dialog that shows while `call` runs, again
// and again until it says it is done (its answer may still be queued
// then); any other dialog that shows afterwards is cancelled. Whether a
// dialog showed.
bool AnswerFileDialog(const std::function<void()>& call,
                      const std::function<bool(QFileDialog*)>& answer) {
  // The call usually blocks in the dialog's own event loop, so the answer has to come from a timer
  // that fires inside that loop.
  QTimer timer;
  timer.setInterval(10);
  bool shown = false;
  // Clears itself when the dialog is destroyed, so no stale address is compared with a later
  // dialog.
  QPointer<QFileDialog> answered;
  // A dialog still open after a while (its answer never taken, or taken
  // and not obeyed) is closed, so that the test fails instead of waiting
  // for ever.
  QElapsedTimer since_shown;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      // Started at the first visible dialog and not restarted, so the limit covers the whole call:
      // a dialog first seen at 0 ms is rejected at the first tick after 60000 ms.
      if (!since_shown.isValid())
        since_shown.start();
      if (since_shown.elapsed() > kDialogAnswerMs) {
        ADD_FAILURE() << "a file dialog stayed open "
                      << (dialog == answered ? "after its answer"
                                             : "unanswered")
                      << " in "
                      << dialog->directory().absolutePath().toStdString()
                      << ", listing \""
                      << ListedNames(dialog).join("\", \"").toStdString()
                      << "\", selecting \""
                      << dialog->selectedFiles().join("\", \"").toStdString()
                      << "\"";
        dialog->reject();
        continue;
      }
      // A queued accept or reject has not run yet when the next tick comes, so the answered dialog
      // can still be visible and must not be answered twice.
      if (dialog == answered)
        continue;
      shown = true;
      if (answered)
        dialog->reject();
      else if (answer(dialog))
        answered = dialog;
    }
  });
  // Must run before the call, which may not return until a dialog closes. The handler refers to
  // locals of this function, which is why the timer is a local too.
  timer.start();
  call();
  timer.stop();
  return shown;
}

// The own user is "chair" and owns the window under test; bob runs as a separate process, so what
// he sees has passed through the server.
class FileShareWindowTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->file_share_max_files = kMaxFiles;
    room->file_share_max_file_mb = kMaxFileMb;
  }

  void SetUp() override {
    // Set before a dialog is made: a native dialog has no Qt list view to read names from and
    // could not be answered through its widgets.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    AvRoomTest::SetUp();
    // A skip or fatal failure in the base ends just the base's SetUp, so it has to be checked here
    // before the room is used.
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_TRUE(files_.CreateUniqueTempDir());
    ASSERT_TRUE(base::CreateDirectory(Folder("a")));
    ASSERT_TRUE(base::CreateDirectory(Folder("b")));
    // Downloads go below the temporary folder, so a run leaves nothing in the user's own download
    // folder.
    settings()->file_share.download_path =
        QString::fromStdString(Folder("Downloads").value());
    // The dialog test starts its upload by "All start", so a registered file must not start by
    // itself.
    settings()->file_share.auto_upload = false;
    // Known starting point for the remembered folder: the dialog test expects to open here and the
    // refusal test expects it unchanged.
    settings()->file_share.last_open_path =
        QString::fromStdString(Folder("a").value());
    Enter("chair");
    if (HasFatalFailure())
      return;
    bob_ = std::make_unique<integration::ClientProcess>("bob");
    ASSERT_NO_FATAL_FAILURE(EnterPeer(bob_.get(), *server_, room_, "bob"));
    // Bob having entered does not mean that the chair's side has heard of him; wait until its data
    // center lists him.
    ASSERT_TRUE(
        PumpUntil([&] { return center()->FindAttendee("bob").has_value(); }));
    // The data center makes the window through this maker, so it is installed before
    // CreateFileShareWindow.
    InstallFileShareWindowMaker(true);
    ASSERT_TRUE(center()->CreateFileShareWindow());
    // The cast relies on the maker installed above. The data center keeps the window and destroys
    // it; window_ is a borrowed pointer.
    window_ = static_cast<ConfFileShareWindow*>(
        center()->GetDockableWindow(ConfDockableKind::kFileShare));
    ASSERT_NE(window_, nullptr);
    window_->resize(640, 480);
    window_->show();
    // Visibility, height and drop checks need a window that is really on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }
  void TearDown() override {
    // The order matters: the window goes while the data center still exists, then its maker, then
    // bob, and the room last. The data center may be null when SetUp stopped early.
    CloseNotices();
    if (center())
      center()->DestroyFileShareWindow();
    InstallFileShareWindowMaker(false);
    bob_.reset();
    AvRoomTest::TearDown();
  }

  base::FilePath Folder(const std::string& name) const {
    return files_.GetPath().AppendASCII(name);
  }
  ConfFileShareViewList* list() { return window_->view_list(); }
  ConfFileShareTaskList* tasks() { return window_->task_list(); }
  QAbstractButton* Button(ConfFileShareWindow::ButtonId id) {
    return window_->button(id);
  }

  // Fills in a plausible record without a real file behind it: the 10 bytes and the default MD5 of
  // 32 letters are made up.
  static FileStore Record(const std::string& sharer, const std::string& name) {
    FileStore record;
    record.set_sharer(sharer);
    record.set_filename(name);
    record.set_file_size(10);
    record.set_md5_value(std::string(32, 'a'));
    record.set_share_time(
        static_cast<uint64_t>(base::Time::Now().ToInternalValue()));
    record.set_upload_state(4);
    return record;
  }
  // Bob's record of `name` as the room lists it.
  void BobListed(const std::string& name, const std::string& md5) {
    // Puts the record straight into the server, so no transfer by bob is needed, and returns once
    // the window lists it. Callers pass different MD5 values to keep several records apart.
    FileStore record = Record("bob", name);
    record.set_md5_value(md5);
    ASSERT_TRUE(server_->PutSharedFile(record, {}));
    ASSERT_TRUE(PumpUntil([&] { return RowNamed(name) >= 0; }));
  }
  // Gives the first row with that name, or -1. Rows can move when files come and go, so callers
  // look a name up again instead of keeping its row.
  int RowNamed(const std::string& name) {
    for (int row = 0; row < list()->rowCount(); ++row) {
      const QTableWidgetItem* item =
          list()->item(row, ConfFileShareViewList::kNameColumn);
      if (item && item->text() == QString::fromStdString(name))
        return row;
    }
    return -1;
  }

  // Drops the local `paths` (and `urls`) on the window.
  void Drop(const std::vector<base::FilePath>& paths,
            const QList<QUrl>& urls = {}) {
    QList<QUrl> all;
    for (const base::FilePath& path : paths)
      all << QUrl::fromLocalFile(QString::fromStdString(path.value()));
    all << urls;
    QMimeData mime;
    mime.setUrls(all);
    // The events are sent directly, so Qt does not hold back the drop after a refused enter; the
    // acceptance is therefore checked here. It is expected even when no dropped item can be
    // shared.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent returns after the window has handled the drop, so the local mime data lives long
    // enough and callers can check the requests at once.
    QCoreApplication::sendEvent(window_, &drop);
  }

  // Removed with the fixture object, after TearDown has ended the window and bob, who read and
  // write files in it.
  base::ScopedTempDir files_;
  std::unique_ptr<integration::ClientProcess> bob_;
  // Not owned. A test that replaces or destroys the window has to update it, as it would otherwise
  // dangle.
  ConfFileShareWindow* window_ = nullptr;
};

TEST_F(FileShareWindowTest, BuildsItsBarsAndTablesDockedAsTheFileShare) {
  EXPECT_EQ(window_->frame_index(), -1);
  EXPECT_TRUE(window_->acceptDrops());
  struct Case {
    ConfFileShareWindow::ButtonId id;
    const char* name;
    const char* text;
    bool enabled;
  } const kCases[] = {
      {ConfFileShareWindow::kShareButton, "share_button", "Share", true},
      {ConfFileShareWindow::kDownloadButton, "download_button", "Download",
       false},
      {ConfFileShareWindow::kDeleteButton, "delete_button", "Delete", false},
      {ConfFileShareWindow::kTaskPanelButton, "task_panel_button", "", true},
      {ConfFileShareWindow::kAllStartButton, "all_start_button", "All start",
       true},
      {ConfFileShareWindow::kAllPauseButton, "all_pause_button", "All pause",
       true},
      {ConfFileShareWindow::kCleanupCompletedButton, "cleanup_completed_button",
       "Cleanup completed", true},
  };
  EXPECT_EQ(window_->buttons()->buttons().size(), 7);
  // In an exclusive group a click could not uncheck the task panel button, and the hiding step
  // further down depends on that.
  EXPECT_FALSE(window_->buttons()->exclusive());
  // No button has the id 3, so code that walks over the ids must expect null.
  EXPECT_EQ(window_->buttons()->button(3), nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QAbstractButton* button = Button(c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), c.name);
    EXPECT_EQ(button->text(), c.text);
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_TRUE(button->isVisible());
  }
  EXPECT_TRUE(Button(ConfFileShareWindow::kTaskPanelButton)->isChecked());
  QSplitter* splitter = window_->splitter();
  ASSERT_EQ(splitter->count(), 2);
  EXPECT_EQ(splitter->widget(0), list());
  EXPECT_EQ(splitter->widget(1), window_->task_widget());
  EXPECT_FALSE(splitter->childrenCollapsible());
  EXPECT_EQ(splitter->orientation(), Qt::Vertical);
  EXPECT_TRUE(tasks()->isVisible());
  EXPECT_EQ(ConfFileShareWindow::FileFilter(), "All file(*)");

  // Unchecking hides the task bar and the task table together: the shared
  // files take the whole splitter; checking brings them back.
  Button(ConfFileShareWindow::kTaskPanelButton)->click();
  EXPECT_FALSE(window_->task_widget()->isVisible());
  EXPECT_FALSE(tasks()->isVisible());
  // This button sits in the task widget, so hiding that parent makes isVisible false without
  // touching the button itself.
  EXPECT_FALSE(Button(ConfFileShareWindow::kAllStartButton)->isVisible());
  // The splitter gives out the freed space when the layout next runs, hence the wait; two pixels
  // are allowed for rounding and frames.
  ASSERT_TRUE(
      PumpUntil([&] { return list()->height() >= splitter->height() - 2; }));
  Button(ConfFileShareWindow::kTaskPanelButton)->click();
  EXPECT_TRUE(window_->task_widget()->isVisible());
  EXPECT_TRUE(tasks()->isVisible());

  // A second window replaces the first as the docked file share.
  QPointer<QWidget> first(window_);
  ASSERT_TRUE(center()->CreateFileShareWindow());
  // Checked without pumping: the old window must be gone when CreateFileShareWindow returns, not
  // at some later deletion.
  EXPECT_TRUE(first.isNull());
  window_ = static_cast<ConfFileShareWindow*>(
      center()->GetDockableWindow(ConfDockableKind::kFileShare));
  ASSERT_NE(window_, nullptr);
  center()->DestroyFileShareWindow();
  EXPECT_EQ(center()->GetDockableWindow(ConfDockableKind::kFileShare), nullptr);
  // The window is gone, so the pointer is dropped. TearDown calls DestroyFileShareWindow once
  // more, which therefore has to cope with no window.
  window_ = nullptr;
}

TEST_F(FileShareWindowTest, TheDialogSharesAFileWithoutExtensionForBob) {
  const base::FilePath file = Folder("a").AppendASCII("notes");
  // The MD5 of the written bytes is compared twice below: with the shared record and with the copy
  // bob gets.
  const std::string md5 = download::test::WriteRandomFile(file, kSmallFile);
  ASSERT_TRUE(base::WriteFile(Folder("b").AppendASCII("other.txt"), "x"));
  UploadRequests requests(control());
  QString opened_in;
  QStringList filters;
  ASSERT_TRUE(AnswerFileDialog(
      [&] { Button(ConfFileShareWindow::kShareButton)->click(); },
      [&](QFileDialog* dialog) {
        opened_in = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // Wait until the folder is read and lists the file.
        if (!ListedNames(dialog).contains(QStringLiteral("notes")))
          return false;
        widgets_testing::ChooseInFileDialog(dialog, QStringLiteral("notes"));
        // Queued, so the dialog closes after the timer's handler has returned and not in the
        // middle of its loop over the top-level widgets.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
      }));
  EXPECT_EQ(opened_in.toStdString(), Folder("a").value());
  EXPECT_EQ(filters, QStringList{"All file(*)"});
  ASSERT_EQ(requests.paths, std::vector<std::string>{file.value()});
  ASSERT_EQ(tasks()->rowCount(), 1);
  EXPECT_EQ(settings()->file_share.last_open_path.toStdString(),
            Folder("a").value());

  // Registered with the room, then started by "All start".
  ASSERT_TRUE(PumpUntil(
      [&] {
        return tasks()->item(0, ConfFileShareTaskList::kStateColumn)->text() ==
               "Stop uploading";
      },
      kTransfer));
  Button(ConfFileShareWindow::kAllStartButton)->click();
  ASSERT_TRUE(
      PumpUntil([&] { return tasks()->RowTask(0).finished; }, kTransfer));
  // A copy, taken once the task has finished, so it carries the MD5 and identifies the file in the
  // other table and for bob.
  const QFileStore shared = tasks()->RowTask(0).file;
  EXPECT_EQ(shared.Get().md5_value(), md5);
  ASSERT_TRUE(PumpUntil([&] { return list()->FindFileRow(shared) >= 0; }));

  // Bob downloads the room's copy: the same bytes.
  const base::FilePath copy = Folder("bobs-copy");
  ASSERT_NO_FATAL_FAILURE(
      PeerDownloadsFile(bob_.get(), shared, copy, kTransfer));
  EXPECT_EQ(download::test::FileMd5(copy), md5);

  // A file of another folder: the next dialog opens there. A cancelled
  // dialog shares nothing.
  const base::FilePath other = Folder("b").AppendASCII("other.txt");
  // Calling UploadFile without the dialog moves the remembered folder too. This is the second
  // shared file, still below the limit of three.
  ASSERT_TRUE(window_->UploadFile(QString::fromStdString(other.value())));
  EXPECT_EQ(settings()->file_share.last_open_path.toStdString(),
            Folder("b").value());
  // Two uploads have been recorded by now; emptied so that the check after the cancelled dialog
  // sees that step alone.
  requests.paths.clear();
  ASSERT_TRUE(AnswerFileDialog(
      [&] { Button(ConfFileShareWindow::kShareButton)->click(); },
      [&](QFileDialog* dialog) {
        opened_in = dialog->directory().absolutePath();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
      }));
  EXPECT_EQ(opened_in.toStdString(), Folder("b").value());
  EXPECT_TRUE(requests.paths.empty());
}

TEST_F(FileShareWindowTest, EmptyLargeAndSurplusFilesAreRefused) {
  const base::FilePath empty = Folder("b").AppendASCII("empty.txt");
  ASSERT_TRUE(base::WriteFile(empty, ""));
  const base::FilePath dangling = Folder("b").AppendASCII("dangling");
  // The link itself exists but its target was never made, so there is no content to measure; the
  // window is expected to refuse it like an empty file.
  ASSERT_EQ(symlink(Folder("b").AppendASCII("gone").value().c_str(),
                    dangling.value().c_str()),
            0);
  const base::FilePath large = Folder("b").AppendASCII("large.bin");
  // Exactly at the limit, not above it: the room accepts sizes below 8388608 bytes, so this one is
  // the smallest refused.
  download::test::WriteRandomFile(large, kMaxFileMb * 1024 * 1024);
  UploadRequests requests(control());

  struct Case {
    const char* name;
    base::FilePath path;
    int listed;  // rows of the shared-file table first
    // A null box or prompt means that none may appear.
    const QString* box;
    const QString* prompt;
  } const kCases[] = {
      {"an empty file", empty, 0, &kEmptyText, nullptr},
      {"a dangling link", dangling, 0, &kEmptyText, nullptr},
      {"a file of the room's limit", large, 0, nullptr, &kSizeText},
      // The count is checked before the size is looked at: no box.
      {"one file too many", empty, static_cast<int>(kMaxFiles), nullptr,
       &kCountText},
  };
  // Carries over from case to case, as listed rows are not removed. Cases must therefore be in
  // rising order of their row count, here 0, 0, 0, 3.
  int listed = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    while (listed < c.listed) {
      // For the second row this gives "listed1" and 31 letters b followed by 1. The digit
      // arithmetic holds for up to ten rows.
      ASSERT_NO_FATAL_FAILURE(
          BobListed("listed" + std::to_string(listed),
                    std::string(31, 'b') + static_cast<char>('0' + listed)));
      ++listed;
    }
    // Clears the prompts of the case before; otherwise the size prompt would still be counted in
    // the last case and the sum would be 2.
    CloseNotices();
    // Starts as true so that the false checked below can come from UploadFile alone.
    bool uploaded = true;
    // The message box is modal and would block UploadFile, so it is closed while the call runs;
    // its text comes back, empty when no box showed.
    const QString box = CloseMessageBoxDuring([&] {
      uploaded = window_->UploadFile(QString::fromStdString(c.path.value()));
    });
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(box, c.box ? *c.box : QString());
    if (c.prompt) {
      EXPECT_EQ(PromptCount(*c.prompt), 1u);
    }
    // The sum also catches the other prompt: a size refusal that showed the count text as well
    // would give 2.
    EXPECT_EQ(PromptCount(kCountText) + PromptCount(kSizeText),
              c.prompt ? 1u : 0u);
    EXPECT_TRUE(requests.paths.empty());
    EXPECT_EQ(tasks()->rowCount(), 0);
    // A refused upload leaves the remembered folder.
    EXPECT_EQ(settings()->file_share.last_open_path.toStdString(),
              Folder("a").value());
  }
}

TEST_F(FileShareWindowTest, ADropSharesItsFirstRegularFile) {
  std::vector<base::FilePath> files;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    files.push_back(Folder("b").AppendASCII(name));
    // The name serves as the content, because an empty file would be refused and request nothing.
    ASSERT_TRUE(base::WriteFile(files.back(), name));
  }
  UploadRequests requests(control());
  struct Case {
    const char* name;
    std::vector<base::FilePath> paths;
    QList<QUrl> urls;
    std::vector<std::string> shared;
  } const kCases[] = {
      {"three files", files, {}, {files[0].value()}},
      {"a folder and a file", {Folder("a"), files[1]}, {}, {files[1].value()}},
      {"a missing path, a web address and a folder",
       {Folder("b").AppendASCII("missing"), Folder("a")},
       {QUrl("https://example.com/x.txt")},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    requests.paths.clear();
    Drop(c.paths, c.urls);
    EXPECT_EQ(requests.paths, c.shared);
  }
  // Set by the second case. The last drop shares nothing, so its folders leave the remembered one
  // alone.
  EXPECT_EQ(settings()->file_share.last_open_path.toStdString(),
            Folder("b").value());
}

TEST_F(FileShareWindowTest, DownloadAndDeleteFollowTheSelection) {
  // Bob shares two files for real; the own user shares one.
  std::vector<QFileStore> bobs;
  for (const char* name : {"bob-1.bin", "bob-2.bin"}) {
    const base::FilePath path = Folder("b").AppendASCII(name);
    download::test::WriteRandomFile(path, kSmallFile);
    // A failed share comes back as a record with an empty file name.
    ASSERT_FALSE(
        PeerSharesFile(bob_.get(), server_.get(), "bob", path, kTransfer)
            .Get()
            .filename()
            .empty());
    ASSERT_TRUE(PumpUntil([&] { return RowNamed(name) >= 0; }, kTransfer));
    bobs.push_back(list()->RowFile(RowNamed(name)));
  }
  const base::FilePath own_path = Folder("a").AppendASCII("own.bin");
  download::test::WriteRandomFile(own_path, kSmallFile);
  // The third file of a room that allows three: two rows are listed when the count is checked, so
  // it still passes.
  ASSERT_TRUE(window_->UploadFile(QString::fromStdString(own_path.value())));
  // No start button is pressed here; for the selection cases it is enough that the file is listed.
  ASSERT_TRUE(PumpUntil([&] { return RowNamed("own.bin") >= 0; }, kTransfer));

  // As an ordinary participant, then as the room's manager again.
  ASSERT_TRUE(server_->SetAttendeeRole("chair", 0));
  // The role change comes back from the room, and the buttons depend on it, so the cases wait
  // until it has arrived.
  ASSERT_TRUE(PumpUntil([&] { return Own().Get().role() == 0; }));
  struct Case {
    const char* name;
    std::vector<const char*> selected;
    bool manager;
    bool download;
    // True as soon as one selected file may be deleted: bob-2.bin alone would leave "Delete" off
    // for a participant, but own.bin beside it turns it on.
    bool remove;
  } const kCases[] = {
      {"nothing", {}, false, false, false},
      {"another's file", {"bob-1.bin"}, false, true, false},
      {"two of another's files",
       {"bob-1.bin", "bob-2.bin"},
       false,
       true,
       false},
      {"another's file and an own file",
       {"bob-2.bin", "own.bin"},
       false,
       true,
       true},
      {"an own file", {"own.bin"}, false, true, true},
      {"another's file as manager", {"bob-1.bin"}, true, true, true},
      {"nothing as manager", {}, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Raises the role once and does not lower it again, so the manager cases have to stay at the
    // end of the table.
    if (c.manager && Own().Get().role() == 0) {
      ASSERT_TRUE(server_->SetAttendeeRole("chair", 2));
      ASSERT_TRUE(PumpUntil([&] { return Own().Get().role() == 2; }));
    }
    list()->clearSelection();
    for (const char* name : c.selected) {
      // Adds whole rows to the selection one after another, so the two-file cases end with both
      // rows selected.
      list()->selectionModel()->select(
          list()->model()->index(RowNamed(name), 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    EXPECT_EQ(Button(ConfFileShareWindow::kDownloadButton)->isEnabled(),
              c.download);
    EXPECT_EQ(Button(ConfFileShareWindow::kDeleteButton)->isEnabled(),
              c.remove);
  }

  // "Download" fetches the selected file of bob's into the day's folder.
  list()->clearSelection();
  list()->selectRow(RowNamed("bob-2.bin"));
  // The upload of own.bin may already have a row. The download is expected to be appended, so its
  // index equals the old count: with one row before, it is row 1.
  const int before = tasks()->rowCount();
  Button(ConfFileShareWindow::kDownloadButton)->click();
  ASSERT_TRUE(PumpUntil([&] { return tasks()->rowCount() == before + 1; }));
  ASSERT_TRUE(
      PumpUntil([&] { return tasks()->RowTask(before).finished; }, kTransfer));
  EXPECT_EQ(tasks()->item(before, ConfFileShareTaskList::kStateColumn)->text(),
            "Download completed");
  // "Delete" withdraws the selected own file from the room.
  list()->clearSelection();
  list()->selectRow(RowNamed("own.bin"));
  Button(ConfFileShareWindow::kDeleteButton)->click();
  // The row goes when the room's removal has come back, not at the click.
  ASSERT_TRUE(PumpUntil([&] { return RowNamed("own.bin") < 0; }));
  EXPECT_GE(RowNamed("bob-1.bin"), 0);
  // The selected row has vanished and the selection with it, which must turn the button off again.
  EXPECT_FALSE(Button(ConfFileShareWindow::kDeleteButton)->isEnabled());
}

TEST_F(FileShareWindowTest, JoiningAGroupPausesTheTasksAndEmptiesTheTables) {
  // A download of bob's file that stays running: the room stops reading
  // the chair's file-share connection once the first bytes arrived.
  const base::FilePath path = Folder("b").AppendASCII("big.bin");
  // Big enough to be still under way when the server stops reading, yet below the room's 8 MiB.
  download::test::WriteRandomFile(path, 5 * 1024 * 1024);
  const QFileStore shared =
      PeerSharesFile(bob_.get(), server_.get(), "bob", path, kTransfer);
  ASSERT_TRUE(PumpUntil([&] { return list()->FindFileRow(shared) >= 0; }));
  list()->selectRow(list()->FindFileRow(shared));
  Button(ConfFileShareWindow::kDownloadButton)->click();
  // The row count is tested first, since item(0) would be null while the table is empty.
  ASSERT_TRUE(PumpUntil([&] {
    return tasks()->rowCount() == 1 &&
           tasks()->item(0, ConfFileShareTaskList::kStateColumn)->text() ==
               "Downloading";
  }));
  ASSERT_TRUE(PumpUntil([&] {
    // The bar is hidden until data moves, so a shown bar above zero tells that bytes have arrived.
    // Stopping the server sooner could catch the task before it runs.
    return !tasks()->ProgressOf(0)->progress_bar()->isHidden() &&
           tasks()->ProgressOf(0)->progress_bar()->value() > 0;
  }));
  ASSERT_TRUE(server_->SetDataReadingPaused(testserver::kFileShareServer,
                                            "chair", true));
  // Kept now because the row that holds it is about to disappear; afterwards the module is asked
  // by this id alone.
  const FileShare::TaskId id = tasks()->RowTask(0).task_id;
  FileShare* module = center()->file_share_wrapper()->file_share();
  const int32_t running = module->GetDownloadTaskState(id);
  // The module answers -1 for a task it does not have, so this makes sure that the later
  // comparison starts from a real state.
  ASSERT_NE(running, -1);

  // Emitted directly instead of entering a group. The checks follow without pumping, so tables and
  // task state must have changed before emit returns.
  emit control()->sig_PrepareJoinGroupDiscussion(7);
  EXPECT_EQ(list()->rowCount(), 0);
  EXPECT_EQ(tasks()->rowCount(), 0);
  const int32_t after = module->GetDownloadTaskState(id);
  EXPECT_NE(after, running) << "paused";
  EXPECT_NE(after, -1) << "paused, not removed";
  EXPECT_FALSE(Button(ConfFileShareWindow::kDownloadButton)->isEnabled());
  // The pause is held by the server and would outlast the checks, so it is lifted before TearDown
  // closes the connection.
  ASSERT_TRUE(server_->SetDataReadingPaused(testserver::kFileShareServer,
                                            "chair", false));
}

}  // namespace
}  // namespace conf
