/*
 * Runs ConfFileShareTasks against a real task file in a fresh temporary folder and checks both its
 * answers and the JSON it leaves on disk. A task is set with a working path ending in .download,
 * stored in the current conference's branch under its final name, and turned back into the working
 * path on load. The conference number comes from a callback, so a test moves between conferences,
 * or out of them, by changing one fixture member. Other cases put damaged text, a FIFO, a folder
 * or an oversized file at the task file's name, and check that nothing is lost or read without
 * end. The rest cover what is held in memory: applied downloads, withdrawn files, receivers and
 * download states, looked up by file identity or by a number.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/json_writer.h"
#include "base/scoped_temp_dir.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/fifo_rescuer.h"

namespace conf {
namespace {

// Fills just the four fields that make up a shared file's identity. Fields such as upload_state
// stay unset, so a test can change them on a copy and still expect that copy to match.
QFileStore SharedFile(const std::string& sharer,
                      const std::string& name,
                      uint64_t size,
                      const std::string& md5) {
  QFileStore file;
  file.Mutable()->set_sharer(sharer);
  file.Mutable()->set_filename(name);
  file.Mutable()->set_file_size(size);
  file.Mutable()->set_md5_value(md5);
  return file;
}

// The result of the read is dropped: a missing file gives "", and it is the caller's comparison
// that then fails.
std::string ReadText(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

// The compact text of the value at |path| in the JSON file, "" if none.
std::string BranchText(const base::FilePath& file,
                       const std::vector<base::StringPiece>& path) {
  // The document has to stay alive until the branch is written out, since the branch points into
  // its tree. Text that does not parse leaves no root, which is tested before the path is
  // followed.
  base::JsonDocument document = base::JsonDocument::FromString(ReadText(file));
  if (!document.root())
    return "";
  const base::Value* branch = document.root()->FindPath(path);
  std::string text;
  if (branch)
    base::JSONWriter::Write(*branch, &text);
  return text;
}

class ConfFileShareTasksTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  ConfFileShareTasks Tasks() {
    // The callback captures the fixture and reads conference_ when it is called, not when the
    // object is made. One ConfFileShareTasks can therefore be moved to another conference in the
    // middle of a test.
    return ConfFileShareTasks(dir_.GetPath(), [this] { return conference_; });
  }
  base::FilePath TaskFile() const {
    return dir_.GetPath().AppendASCII(kFileShareTaskFileName);
  }
  // The suffix is added to the whole file name, so the copy set aside lies next to the task file
  // in the same folder.
  base::FilePath Unreadable() const {
    return base::FilePath(TaskFile().value() + kFileShareTaskUnreadableSuffix);
  }
  base::FilePath Path(const std::string& name) const {
    return dir_.GetPath().AppendASCII(name);
  }

  base::ScopedTempDir dir_;
  // Tests that write JSON by hand use the key "1002" because of this default. An empty optional
  // stands for being in no conference.
  std::optional<uint32_t> conference_ = 1002;
};

TEST_F(ConfFileShareTasksTest, EachConferenceKeepsItsOwnBranch) {
  conference_ = 1001;
  {
    // This object is gone before the file is looked at, so what the test later finds for 1001 can
    // only have come from the disk.
    ConfFileShareTasks tasks = Tasks();
    tasks.SetDownloadTask(SharedFile("u1", "a.txt", 5, "m1"),
                          Path("a.txt.download"));
  }
  // Kept as text and compared again after two writes made for 1002. A save that wrote just its own
  // conference's branch would lose this one.
  const std::string branch_1001 = BranchText(TaskFile(), {"1001"});
  ASSERT_NE(branch_1001, "");

  conference_ = 1002;
  ConfFileShareTasks tasks = Tasks();
  // The file already holds a task, but under 1001, so loading for 1002 must give an empty list.
  tasks.LoadFileShareTasks();
  EXPECT_TRUE(tasks.download_tasks().empty());
  tasks.SetDownloadTask(SharedFile("u2", "b.txt", 7, "m2"),
                        Path("b.txt.download"));
  tasks.SetDownloadTask(SharedFile("u3", "c.txt", 9, "m3"),
                        Path("c.txt.download"));
  EXPECT_EQ(BranchText(TaskFile(), {"1001"}), branch_1001);

  conference_ = 1001;
  // Loading replaces the list in memory instead of adding to it: the same object goes from two
  // tasks to one here, and back to two below.
  tasks.LoadFileShareTasks();
  ASSERT_EQ(tasks.download_tasks().size(), 1u);
  EXPECT_EQ(tasks.download_tasks()[0].file->filename(), "a.txt");
  conference_ = 1002;
  tasks.LoadFileShareTasks();
  ASSERT_EQ(tasks.download_tasks().size(), 2u);
  EXPECT_EQ(tasks.download_tasks()[1].file->sharer(), "u3");
  EXPECT_EQ(tasks.download_tasks()[1].file->file_size(), 9u);
  EXPECT_EQ(tasks.download_tasks()[1].file->md5_value(), "m3");
}

TEST_F(ConfFileShareTasksTest, TheWorkingPathIsStoredAsTheFinalName) {
  ConfFileShareTasks tasks = Tasks();
  tasks.SetDownloadTask(SharedFile("u", "a.txt", 1, "m"),
                        Path("Files/a.txt.download"));
  // The size is written as the text "1", which is also the form the reader demands: an element
  // whose size is a JSON number is skipped on load. The save path has lost its .download ending.
  EXPECT_EQ(BranchText(TaskFile(), {"1002", "download", "task"}),
            "[{\"md5\":\"m\",\"name\":\"a.txt\",\"save_path\":\"" +
                Path("Files/a.txt").value() +
                "\",\"sharer\":\"u\",\"size\":\"1\"}]");
  tasks.LoadFileShareTasks();
  ASSERT_EQ(tasks.download_tasks().size(), 1u);
  // Read back as the working path it was, so that saving again keeps the
  // final name and not the name without its own extension.
  EXPECT_EQ(tasks.download_tasks()[0].path, Path("Files/a.txt.download"));
  EXPECT_EQ(DownloadSavePath(tasks.download_tasks()[0].path),
            Path("Files/a.txt"));
  ASSERT_TRUE(tasks.SaveFileShareTasks());
  tasks.LoadFileShareTasks();
  ASSERT_EQ(tasks.download_tasks().size(), 1u);
  EXPECT_EQ(tasks.download_tasks()[0].path, Path("Files/a.txt.download"));
}

TEST_F(ConfFileShareTasksTest, IncompleteElementsAreSkippedAndSizesReadAsText) {
  // An element is taken when all five members are present as strings. A numeric size or save_path,
  // a missing md5, or an element that is no object at all drops that element.
  struct Case {
    const char* element;
    bool taken;
    // Odd size text does not drop the element, it only changes the number: " +34" gives 34, "-5"
    // gives 0, "12ab" stops at the letter and gives 12, and "" gives 0.
    uint64_t size;
  } kCases[] = {
      {R"({"sharer":"u","name":"n","size":"12","md5":"m","save_path":"p"})",
       true, 12},
      {R"({"sharer":"u","name":"n","size":12,"md5":"m","save_path":"p"})",
       false, 0},
      {R"({"sharer":"u","name":"n","size":"12","save_path":"p"})", false, 0},
      {R"({"sharer":"u","name":"n","size":"1","md5":"m","save_path":7})", false,
       0},
      {R"("just text")", false, 0},
      {R"({"sharer":"u","name":"n","size":" +34","md5":"m","save_path":"p"})",
       true, 34},
      {R"({"sharer":"u","name":"n","size":"-5","md5":"m","save_path":"p"})",
       true, 0},
      {R"({"sharer":"u","name":"n","size":"12ab","md5":"m","save_path":"p"})",
       true, 12},
      {R"({"sharer":"u","name":"n","size":"","md5":"m","save_path":"p"})", true,
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.element);
    // The file is replaced for every case and read by a new object, so no task carries over from
    // the case before.
    ASSERT_TRUE(base::WriteFile(
        TaskFile(),
        std::string(R"({"1002":{"download":{"task":[)") + c.element + "]}}}"));
    ConfFileShareTasks tasks = Tasks();
    tasks.LoadFileShareTasks();
    // Must stop the test on a mismatch, because the checks below index the first task.
    ASSERT_EQ(tasks.download_tasks().size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(tasks.download_tasks()[0].file->file_size(), c.size);
      // The stored save path, read back as the download's working path.
      EXPECT_EQ(tasks.download_tasks()[0].path, base::FilePath("p.download"));
    }
  }
}

TEST_F(ConfFileShareTasksTest, AnUnreadableFileIsKeptAsideNeverOverwritten) {
  struct Case {
    const char* text;
    // True where the root is no object, or where the conference's branch or its "download" has the
    // wrong type, so a task could not be added without discarding something. The whole file, other
    // conferences included, must then survive under the second name.
    bool unreadable;
  } kCases[] = {
      {"not json at all", true},
      {"[1, 2]", true},
      {R"({"1001":{"download":{"task":[]}},"1002":5})", true},
      {R"({"1001":{"x":1},"1002":{"download":[]}})", true},
      // A "task" that is not a list is only replaced; the rest stays.
      {R"({"1001":{"x":1},"1002":{"download":{"task":7,"keep":true}}})", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(base::WriteFile(TaskFile(), c.text));
    // Put there beforehand so that both results show: a file moved aside replaces this text, and a
    // file updated in place leaves it alone.
    ASSERT_TRUE(base::WriteFile(Unreadable(), "an earlier one"));
    ConfFileShareTasks tasks = Tasks();
    tasks.LoadFileShareTasks();
    EXPECT_TRUE(tasks.download_tasks().empty());
    // Storing a task writes the file. By the time it returns, the damaged text must be under the
    // other name and a proper file in its place.
    tasks.SetDownloadTask(SharedFile("u", "a.txt", 1, "m"),
                          Path("a.txt.download"));
    EXPECT_EQ(ReadText(Unreadable()), c.unreadable ? c.text : "an earlier one");
    EXPECT_NE(BranchText(TaskFile(), {"1002", "download", "task"}), "");
    // The new file must be readable, or the next start would again find no tasks.
    tasks.LoadFileShareTasks();
    EXPECT_EQ(tasks.download_tasks().size(), 1u);
    if (!c.unreadable) {
      // With "task":7 just that value is exchanged for a list. The other conference and the
      // neighbouring "keep" member come through unchanged.
      EXPECT_EQ(BranchText(TaskFile(), {"1001"}), R"({"x":1})");
      EXPECT_EQ(BranchText(TaskFile(), {"1002", "download", "keep"}), "true");
    }
  }
}

// Whatever stands at the task file's name, reading it returns at once and
// takes nothing, and the first write moves it aside whole (a folder stays,
// as a failed write leaves it).
TEST_F(ConfFileShareTasksTest, ATaskFileThatIsNoRegularFileIsNotReadNorLost) {
  enum class At { kFifo, kFolder, kLinkToZero, kOverTheCap };
  struct Case {
    const char* name;
    At at;
  } const kCases[] = {{"fifo", At::kFifo},
                      {"folder", At::kFolder},
                      {"link to /dev/zero", At::kLinkToZero},
                      {"one byte over 16 MiB", At::kOverTheCap}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Deletes recursively, as the case before may have left a folder here, and clears the second
    // name too, so that a leftover cannot pass for this case's result.
    base::DeleteFile(TaskFile(), true);
    base::DeleteFile(Unreadable(), true);
    const std::string path = TaskFile().value();
    switch (c.at) {
      case At::kFifo:
        // A plain open of a FIFO for reading blocks until a writer appears, so a load that simply
        // opened the name would hang the caller.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case At::kFolder:
        ASSERT_TRUE(base::CreateDirectory(TaskFile()));
        break;
      case At::kLinkToZero:
        // Reading /dev/zero never reaches an end, and its reported size does not warn of that. A
        // check of the size alone would let it through.
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        break;
      case At::kOverTheCap:
        ASSERT_TRUE(base::WriteFile(TaskFile(), "{}"));
        // Grows the two-byte file to 16,777,217 bytes without writing them; the added part reads
        // as zeros. That is the smallest size that must be refused.
        ASSERT_EQ(truncate(path.c_str(), 16 * 1024 * 1024 + 1), 0);
        break;
    }
    struct stat before = {};
    // lstat describes the link itself, where stat would follow it to /dev/zero and the comparison
    // of inodes below would say nothing about the link.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    ConfFileShareTasks tasks = Tasks();
    {
      // Loading and storing each get a rescuer of their own, and Finish() has to be false for
      // both.
      FifoRescuer rescuer(TaskFile());
      tasks.LoadFileShareTasks();
      EXPECT_FALSE(rescuer.Finish());
    }
    EXPECT_TRUE(tasks.download_tasks().empty());
    FifoRescuer rescuer(TaskFile());
    tasks.SetDownloadTask(SharedFile("u", "a.txt", 1, "m"),
                          Path("a.txt.download"));
    EXPECT_FALSE(rescuer.Finish());
    if (c.at == At::kFolder) {
      EXPECT_TRUE(base::DirectoryExists(TaskFile()));
      EXPECT_FALSE(base::PathExists(Unreadable()));
      continue;
    }
    // The thing itself went aside, not a copy of what it gave.
    struct stat aside = {};
    ASSERT_EQ(lstat(Unreadable().value().c_str(), &aside), 0);
    // The same inode means the entry was renamed, since a copy would get a new one. For the link,
    // the size is the length of its target's name, 9 for "/dev/zero".
    EXPECT_EQ(aside.st_ino, before.st_ino);
    EXPECT_EQ(aside.st_size, before.st_size);
    EXPECT_NE(BranchText(TaskFile(), {"1002", "download", "task"}), "");
  }
}

TEST_F(ConfFileShareTasksTest, TasksMatchBySharerNameSizeAndMd5Only) {
  ConfFileShareTasks tasks = Tasks();
  QFileStore first = SharedFile("u", "a.txt", 10, "m");
  tasks.SetDownloadTask(first, Path("one.download"));
  QFileStore same = first;
  same.Mutable()->set_upload_state(4);
  same.Mutable()->set_share_time(99);
  // upload_state and share_time are no part of the identity, so this replaces the first task: the
  // list stays at one entry and its path changes from one.download to two.download.
  tasks.SetDownloadTask(same, Path("two.download"));
  ASSERT_EQ(tasks.download_tasks().size(), 1u);
  EXPECT_EQ(tasks.download_tasks()[0].path, Path("two.download"));

  // Every case differs from the first file in exactly one of the four identity fields, so leaving
  // any of them out of the comparison makes one case fail.
  struct Case {
    QFileStore other;
  } kCases[] = {{SharedFile("v", "a.txt", 10, "m")},
                {SharedFile("u", "b.txt", 10, "m")},
                {SharedFile("u", "a.txt", 11, "m")},
                {SharedFile("u", "a.txt", 10, "n")}};
  for (const Case& c : kCases) {
    EXPECT_FALSE(IsSameSharedFile(first, c.other));
    EXPECT_EQ(tasks.FindDownloadTask(c.other), nullptr);
  }
  EXPECT_NE(tasks.FindDownloadTask(first), nullptr);
}

TEST_F(ConfFileShareTasksTest, RemovingDeletesTheWorkingFileOrChangesNothing) {
  ConfFileShareTasks tasks = Tasks();
  const QFileStore file = SharedFile("u", "a.txt", 3, "m");
  const base::FilePath working = Path("a.txt.download");
  ASSERT_TRUE(base::WriteFile(working, "abc"));
  tasks.SetDownloadTask(file, working);

  // Not listed: the file is not even rewritten.
  struct stat before {};
  // Taken after the task was stored, so it describes the file as that write left it.
  ASSERT_EQ(stat(TaskFile().value().c_str(), &before), 0);
  const std::string text = ReadText(TaskFile());
  tasks.RemoveDownloadTask(SharedFile("u", "other.txt", 3, "m"));
  struct stat after {};
  ASSERT_EQ(stat(TaskFile().value().c_str(), &after), 0);
  // Equal text alone would not show a rewrite with the same bytes. A file put in place by renaming
  // would have another inode, and one written in place another modification time.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ReadText(TaskFile()), text);
  EXPECT_TRUE(base::PathExists(working));

  tasks.RemoveDownloadTask(file);
  EXPECT_TRUE(tasks.download_tasks().empty());
  EXPECT_FALSE(base::PathExists(working));
  // With the last task gone the list is stored empty, not left out.
  EXPECT_EQ(BranchText(TaskFile(), {"1002", "download", "task"}), "[]");
}

TEST_F(ConfFileShareTasksTest, RemovingNeverDeletesAFileWithoutTheSuffix) {
  ConfFileShareTasks tasks = Tasks();
  const QFileStore file = SharedFile("u", "a.txt", 3, "m");
  // A task path that is not a working path (as an older file may hold):
  // the user's file there stays.
  const base::FilePath users = Path("a.txt");
  ASSERT_TRUE(base::WriteFile(users, "mine"));
  tasks.SetDownloadTask(file, users);
  tasks.RemoveDownloadTask(file);
  EXPECT_TRUE(tasks.download_tasks().empty());
  EXPECT_EQ(ReadText(users), "mine");
}

TEST_F(ConfFileShareTasksTest, OnlyAnswersForTheAppliedPathAreTaken) {
  const QFileStore file = SharedFile("u", "a.txt", 3, "m");
  const QFileStore other = SharedFile("u", "b.txt", 3, "m");
  // The cases run in order on one object. The fourth uses up the application, which is why the
  // fifth, with the same file and path, is refused. The refused answers before it must leave the
  // application in place.
  struct Case {
    const char* name;
    QFileStore answered;
    const char* path;
    bool taken;
  } const kCases[] = {
      {"another path", file, "Files/elsewhere.txt", false},
      {"a file not applied for", other, "Files/a.txt", false},
      {"an empty path", file, "", false},
      {"the applied file and path", file, "Files/a.txt", true},
      {"the same answer twice", file, "Files/a.txt", false},
  };
  ConfFileShareTasks tasks = Tasks();
  // The file is applied for twice with different paths, and an answer naming the later path must
  // be taken.
  tasks.SetAppliedDownload(file, Path("Files/old.txt"));
  tasks.SetAppliedDownload(file, Path("Files/a.txt"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // An empty name has to become an empty path here, as Path("") would name the temporary folder
    // instead.
    const base::FilePath path = *c.path ? Path(c.path) : base::FilePath();
    EXPECT_EQ(tasks.TakeAppliedDownload(c.answered, path), c.taken);
  }
  EXPECT_EQ(DownloadWorkingPath(Path("a.txt")), Path("a.txt.download"));
  EXPECT_EQ(DownloadSavePath(Path("a.txt.download")), Path("a.txt"));
  EXPECT_EQ(DownloadSavePath(Path("a.txt")), Path("a.txt"));
  // Only one suffix is removed, so a shared file that is itself called x.download gets its own
  // name back. A path without the suffix, as in the line above, is returned unchanged.
  EXPECT_EQ(DownloadSavePath(Path("x.download.download")), Path("x.download"));
}

TEST_F(ConfFileShareTasksTest, WithdrawnFilesAreNotedByIdentityAndBounded) {
  ConfFileShareTasks tasks = Tasks();
  const QFileStore file = SharedFile("u", "a.txt", 3, "m");
  QFileStore later = file;
  later.Mutable()->set_upload_state(4);
  tasks.NoteWithdrawnFile(file);
  // The note was made before upload_state changed, and it must still be found, since the file is
  // the same one by identity. Forgetting below works the same way.
  EXPECT_TRUE(tasks.IsWithdrawnFile(later));
  EXPECT_FALSE(tasks.IsWithdrawnFile(SharedFile("u", "a.txt", 3, "n")));
  tasks.ForgetWithdrawnFile(later);
  EXPECT_FALSE(tasks.IsWithdrawnFile(file));

  // Beyond the bound the oldest note goes first.
  tasks.NoteWithdrawnFile(file);
  // Starts at 1 because the note for the file itself is already there. The loop adds the bound
  // less one, so the list is exactly full and the first note must still be present.
  for (size_t i = 1; i < ConfFileShareTasks::kMaxWithdrawnFiles; ++i)
    tasks.NoteWithdrawnFile(SharedFile("u", std::to_string(i), 1, "m"));
  EXPECT_TRUE(tasks.IsWithdrawnFile(file));
  // One note over the bound pushes out the oldest, which is the file noted before the loop.
  tasks.NoteWithdrawnFile(SharedFile("u", "one more", 1, "m"));
  EXPECT_FALSE(tasks.IsWithdrawnFile(file));
  EXPECT_TRUE(tasks.IsWithdrawnFile(SharedFile("u", "one more", 1, "m")));
  tasks.Clear();
  EXPECT_FALSE(tasks.IsWithdrawnFile(SharedFile("u", "one more", 1, "m")));
}

TEST_F(ConfFileShareTasksTest, OutsideAConferenceNothingIsReadOrWritten) {
  conference_ = 1002;
  // Leaves a stored task for 1002 on disk, so that the empty list below means the file was not
  // read, not that there was nothing to read.
  Tasks().SetDownloadTask(SharedFile("u", "a", 1, "m"), Path("a.download"));
  const std::string text = ReadText(TaskFile());
  conference_ = std::nullopt;
  ConfFileShareTasks tasks = Tasks();
  tasks.LoadFileShareTasks();
  EXPECT_TRUE(tasks.download_tasks().empty());
  tasks.SetDownloadTask(SharedFile("u", "b", 1, "m"), Path("b.download"));
  // Saving reports failure outside a conference, and neither this call nor the one before may
  // touch the file.
  EXPECT_FALSE(tasks.SaveFileShareTasks());
  EXPECT_EQ(ReadText(TaskFile()), text);
}

// The folder in the way contains another folder, so it can neither be replaced by a rename nor be
// removed as an empty folder.
TEST_F(ConfFileShareTasksTest, AFailedWriteLeavesWhatWasThere) {
  // The task file's place is taken by a folder.
  ASSERT_TRUE(base::CreateDirectory(TaskFile().AppendASCII("inside")));
  ConfFileShareTasks tasks = Tasks();
  tasks.SetDownloadTask(SharedFile("u", "a", 1, "m"), Path("a.download"));
  // The call before has no result to check, so an explicit save shows that the failure is
  // reported.
  EXPECT_FALSE(tasks.SaveFileShareTasks());
  EXPECT_TRUE(base::DirectoryExists(TaskFile().AppendASCII("inside")));
  // No temporary file is left behind.
  base::FileEnumerator files(dir_.GetPath(), false,
                             base::FileEnumerator::FILES);
  // The listing is limited to plain files directly in the folder, so the folder in the way does
  // not count and the first result must already be empty.
  EXPECT_TRUE(files.Next().empty());
}

TEST_F(ConfFileShareTasksTest, AFinishedDownloadGetsItsFinalOrAFreeName) {
  // Used only for the last check: no file of this name is ever made directly in the fixture's
  // folder, as the cases work in folders of their own.
  const base::FilePath working = Path("a.txt.download");
  struct Case {
    const char* name;
    std::vector<const char*> files_present;    // with content "old"
    std::vector<const char*> folders_present;  // not empty, not deletable
    const char* expected;                      // "" for failure
  } kCases[] = {
      {"free", {}, {}, "a.txt"},
      {"the user's file stays", {"a.txt"}, {}, "a (1).txt"},
      {"two taken names", {"a.txt", "a (1).txt"}, {}, "a (2).txt"},
      {"a folder in the way", {}, {"a.txt"}, "a (1).txt"},
      {"the next free number", {"a (1).txt"}, {"a.txt"}, "a (2).txt"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, removed at the end of the round, so names taken in one case do
    // not shift the numbers in the next.
    base::ScopedTempDir case_dir;
    ASSERT_TRUE(case_dir.CreateUniqueTempDirUnderPath(dir_.GetPath()));
    const base::FilePath dir = case_dir.GetPath();
    for (const char* f : c.files_present)
      ASSERT_TRUE(base::WriteFile(dir.AppendASCII(f), "old"));
    for (const char* f : c.folders_present) {
      ASSERT_TRUE(base::CreateDirectory(dir.AppendASCII(f)));
      // A file inside keeps the folder from being empty, so a move that could replace an empty
      // folder cannot succeed by accident.
      ASSERT_TRUE(base::WriteFile(dir.AppendASCII(f).AppendASCII("x"), ""));
    }
    const base::FilePath from = dir.AppendASCII("a.txt.download");
    ASSERT_TRUE(base::WriteFile(from, "new"));
    const base::FilePath result = MoveDownloadedFile(from);
    // Numbers go before the extension and start at 1. In the last case the folder holds a.txt and
    // a file holds a (1).txt, so the result is a (2).txt.
    EXPECT_EQ(result, dir.AppendASCII(c.expected));
    EXPECT_EQ(ReadText(result), "new");
    EXPECT_FALSE(base::PathExists(from));
    // The files that were there keep their content: a taken name is passed over, not overwritten.
    for (const char* f : c.files_present)
      EXPECT_EQ(ReadText(dir.AppendASCII(f)), "old");
  }
  EXPECT_TRUE(MoveDownloadedFile(working).empty()) << "no working file";
}

TEST_F(ConfFileShareTasksTest, ReceiversAndDownloadStatesAreKeptPerFile) {
  ConfFileShareTasks tasks = Tasks();
  tasks.SetFileShareReceivers(7, {"a", "b"});
  // A second call for the same number replaces the receivers; it does not add to them.
  tasks.SetFileShareReceivers(7, {"c"});
  tasks.SetFileShareReceivers(8, {});
  EXPECT_EQ(tasks.GetFileShareReceivers(7), std::vector<std::string>{"c"});
  EXPECT_TRUE(tasks.GetFileShareReceivers(8).empty());
  // A number that was never set reads like one set to an empty list, so callers cannot tell the
  // two apart with this getter.
  EXPECT_TRUE(tasks.GetFileShareReceivers(9).empty());
  tasks.RemoveFileShareReceivers(7);
  EXPECT_TRUE(tasks.GetFileShareReceivers(7).empty());

  const QFileStore file = SharedFile("u", "a", 1, "m");
  QFileDownloadState one, two;
  one.Mutable()->set_downloader("x");
  two.Mutable()->set_downloader("y");
  tasks.SetFileDownloadState(file, 3, {one, two});
  QFileStore same = file;
  same.Mutable()->set_upload_state(2);
  // The copy differs just in upload_state, so it addresses the same entry: the value goes from 3
  // to 5 and the two states become one.
  tasks.SetFileDownloadState(same, 5, {two});
  const FileShareDownloadStateEntry* entry = tasks.FindFileDownloadState(file);
  ASSERT_NE(entry, nullptr);
  // The entry is read before it is removed below; after the removal the lookup gives null.
  EXPECT_EQ(entry->value, 5);
  ASSERT_EQ(entry->states.size(), 1u);
  EXPECT_EQ(entry->states[0]->downloader(), "y");
  tasks.RemoveFileDownloadState(same);
  EXPECT_EQ(tasks.FindFileDownloadState(file), nullptr);

  // Fills receivers, download states and tasks together, so that Clear() is shown to empty all
  // three.
  tasks.SetFileShareReceivers(1, {"a"});
  tasks.SetFileDownloadState(file, 1, {});
  tasks.SetDownloadTask(file, Path("a.download"));
  tasks.Clear();
  EXPECT_TRUE(tasks.GetFileShareReceivers(1).empty());
  EXPECT_EQ(tasks.FindFileDownloadState(file), nullptr);
  EXPECT_TRUE(tasks.download_tasks().empty());
}

}  // namespace
}  // namespace conf
