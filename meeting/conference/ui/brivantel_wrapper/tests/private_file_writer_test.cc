/*
 * Runs WritePrivateFileAtomically against real entries in a temporary folder and checks the
 * outcome through the file system. One test covers targets that may be written: a missing file, a
 * regular file, and a link to one. The other covers a FIFO, a folder and a character device, each
 * reached directly and through a link, where the call must return false. Both compare folder
 * listings or counts, so a leftover temporary file fails them.
 */
#include "meeting/conference/ui/brivantel_wrapper/private_file_writer.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace conf {
namespace {

class PrivateFileWriterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  base::FilePath Path(const std::string& name) const {
    return dir_.GetPath().AppendASCII(name);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    base::FileEnumerator entries(dir_.GetPath(), false,
                                 base::FileEnumerator::FILES |
                                     base::FileEnumerator::DIRECTORIES |
                                     base::FileEnumerator::SHOW_SYM_LINKS);
    for (base::FilePath entry = entries.Next(); !entry.empty();
         entry = entries.Next()) {
      names.push_back(entry.BaseName().value());
    }
    return names;
  }
  // A failed read is reported with EXPECT because ASSERT macros need a function that returns void;
  // the caller then compares whatever text was read.
  static std::string Text(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
    return text;
  }
  // lstat does not follow links, so a link reports its own type. The result holds type and
  // permission bits together, hence the 0777 mask where only permissions matter.
  static mode_t ModeOf(const base::FilePath& path) {
    struct stat info = {};
    EXPECT_EQ(lstat(path.value().c_str(), &info), 0) << path.value();
    return info.st_mode;
  }

  base::ScopedTempDir dir_;
};

TEST_F(PrivateFileWriterTest, ARegularFileOrNoneIsReplacedOwnerOnly) {
  // No file yet.
  EXPECT_TRUE(WritePrivateFileAtomically(Path("new"), "one"));
  EXPECT_EQ(Text(Path("new")), "one");
  EXPECT_EQ(ModeOf(Path("new")) & 0777, 0600u);

  // A file that others could read.
  ASSERT_TRUE(base::WriteFile(Path("old"), "old text"));
  // Sets the mode explicitly, since the umask affects what a new file gets; the 0600 expected
  // below therefore cannot be left over from the old file.
  ASSERT_EQ(chmod(Path("old").value().c_str(), 0644), 0);
  EXPECT_TRUE(WritePrivateFileAtomically(Path("old"), "two"));
  EXPECT_EQ(Text(Path("old")), "two");
  EXPECT_EQ(ModeOf(Path("old")) & 0777, 0600u);

  // Through a link, the file it ends at; the link stays.
  ASSERT_EQ(symlink(Path("old").value().c_str(), Path("link").value().c_str()),
            0);
  EXPECT_TRUE(WritePrivateFileAtomically(Path("link"), "three"));
  EXPECT_TRUE(S_ISLNK(ModeOf(Path("link"))));
  EXPECT_EQ(Text(Path("old")), "three");
  EXPECT_EQ(Entries().size(), 3u);  // No temporary file is left.
}

// A settings file that was a link to /dev/zero once turned the device, for
// every program of the machine, into a regular file holding the settings.
TEST_F(PrivateFileWriterTest, WhatIsNoRegularFileStaysAsItIs) {
  enum class Kind { kFifo, kFolder, kDevice };
  struct Case {
    const char* name;
    Kind kind;
    bool through_link;
  } const kCases[] = {
      {"fifo", Kind::kFifo, false},     {"fifo_linked", Kind::kFifo, true},
      {"folder", Kind::kFolder, false}, {"folder_linked", Kind::kFolder, true},
      {"zero", Kind::kDevice, false},   {"zero_linked", Kind::kDevice, true},
  };
  // The cases share one folder and their entries pile up, so each name must be unique.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath target = Path(c.name);
    switch (c.kind) {
      case Kind::kFifo:
        ASSERT_EQ(mkfifo(target.value().c_str(), 0600), 0);
        break;
      case Kind::kFolder:
        ASSERT_TRUE(base::CreateDirectory(target));
        break;
      // The continue leaves this round of the loop, not just the switch, so the case is skipped
      // without failing.
      case Kind::kDevice:
        // A twin of /dev/zero (its device numbers) in the
        // test's own folder; only a process that may make devices has one.
        if (mknod(target.value().c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
          continue;
        break;
    }
    struct stat before = {};
    ASSERT_EQ(lstat(target.value().c_str(), &before), 0);
    // For "fifo_linked" the FIFO has that name and the call gets "fifo_linked.link".
    const base::FilePath path =
        c.through_link ? Path(std::string(c.name) + ".link") : target;
    if (c.through_link) {
      ASSERT_EQ(symlink(target.value().c_str(), path.value().c_str()), 0);
    }
    // Taken after the link is made, so the listing already includes it.
    const std::vector<std::string> entries = Entries();

    EXPECT_FALSE(WritePrivateFileAtomically(path, "settings"));
    struct stat after = {};
    ASSERT_EQ(lstat(target.value().c_str(), &after), 0);
    // A replacement renamed into place would normally have another inode, even with an equal mode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.through_link) {
      EXPECT_TRUE(S_ISLNK(ModeOf(path)));
    }
    EXPECT_EQ(Entries(), entries);
  }
}

}  // namespace
}  // namespace conf
