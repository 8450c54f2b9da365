#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_file_drops.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

class ConfMediaFileDropsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Make(const QString& relative) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }
  QString Path(const QString& relative) { return dir_.filePath(relative); }

  QTemporaryDir dir_;
};

TEST_F(ConfMediaFileDropsTest, FilesAreTakenByTheirMediaExtension) {
  struct Case {
    const char* name;
    bool taken;
  } kCases[] = {
      {"A.MP4", true},   {"song.mp3", true},   {"film.RmVb", true},
      {"clip.rm", true}, {"notes.txt", false}, {"clip.m", false},
      {"clip", false},   {"mp3", false},       {"archive.mp3.zip", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const QString path = Make(c.name);
    const QStringList expected =
        c.taken ? QStringList{QFileInfo(path).absoluteFilePath()}
                : QStringList();
    EXPECT_EQ(CollectMediaFiles({path}), expected);
  }
}

TEST_F(ConfMediaFileDropsTest, AFolderGivesItsOwnMediaFilesInNameOrder) {
  Make("drop/b.flv");
  Make("drop/a.mp3");
  Make("drop/c.doc");
  Make("drop/inner/d.mp3");  // sub-folders are not entered
  const QString target = Make("elsewhere/e.avi");
  ASSERT_EQ(symlink(target.toStdString().c_str(),
                    Path("drop/link.avi").toStdString().c_str()),
            0);
  EXPECT_EQ(CollectMediaFiles({Path("drop")}),
            (QStringList{Path("drop/a.mp3"), Path("drop/b.flv")}));
}

TEST_F(ConfMediaFileDropsTest, PathsKeepTheirOrderAndTheRestIsIgnored) {
  const QString film = Make("z.mkv");
  Make("folder/y.wmv");
  EXPECT_EQ(CollectMediaFiles(
                {film, Path("missing.mp3"), Path("folder"), Make("x.txt")}),
            (QStringList{film, Path("folder/y.wmv")}));
  EXPECT_TRUE(CollectMediaFiles({}).isEmpty());
}

}  // namespace
}  // namespace conf
