/*
 * Checks how ConfTheme turns a resource root and a theme parameter into paths and style sheets.
 * Each test works over a fresh temporary directory, so a sheet comes from disk only where the test
 * wrote one and from the embedded copies otherwise. Two tests watch MissingStyleSheetLoads(), a
 * count kept outside the single ConfTheme, so they compare it with a value read beforehand. One of
 * them takes its sheet names from the program's sources instead of a fixed list.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <set>
#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace conf {
namespace {

class ConfThemeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  // Where a sheet on disk has to lie to be found: brivantel/qss, then the theme's folder, then the
  // name. The theme here is the folder, so the sheets for an empty parameter go under light.
  base::FilePath Sheet(const char* theme, const char* name) {
    return dir_.GetPath()
        .AppendASCII("brivantel")
        .AppendASCII("qss")
        .AppendASCII(theme)
        .AppendASCII(name);
  }
  // A fresh temporary directory has no theme folders, so the parent is created before the file. A
  // failed assertion leaves just this helper; the calling test goes on.
  void Write(const base::FilePath& path, const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, text));
  }

  base::ScopedTempDir dir_;
};

TEST_F(ConfThemeTest, ThemesNameTheirFoldersAndImages) {
  struct Case {
    const char* parameter;
    bool dark, classic;
    const char* image;
    const char* skin;  // under brivantel/skin
  } kCases[] = {
      {"dark", true, false, ":/dark/res/dark/bg.png", "dark"},
      {"classic", false, true, ":/classic/res/classic/bg.png", "classic"},
      {"light", false, false, ":/light/res/light/bg.png", ""},
      {"", false, false, ":/light/res/light/bg.png", ""},
      {"Dark", false, false, ":/light/res/light/bg.png", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.parameter);
    ConfTheme theme(dir_.GetPath(), c.parameter);
    EXPECT_EQ(theme.IsDarkTheme(), c.dark);
    EXPECT_EQ(theme.IsClassicTheme(), c.classic);
    EXPECT_EQ(theme.GetThemeImagePath("bg.png"), QString(c.image));
    const base::FilePath skin =
        dir_.GetPath().AppendASCII("brivantel").AppendASCII("skin");
    EXPECT_EQ(theme.GetSkinDir(), skin);
    // Light has no skin folder of its own; the empty entry stands for the skin directory itself.
    EXPECT_EQ(theme.GetThemeSkinDir(),
              *c.skin ? skin.AppendASCII(c.skin) : skin);
    EXPECT_EQ(theme.GetSoundDir(),
              dir_.GetPath().AppendASCII("brivantel").AppendASCII("sound"));
  }
}

TEST_F(ConfThemeTest, ASheetOnDiskWinsOverTheEmbeddedOne) {
  Write(Sheet("dark", "general.qss"), "QWidget { color: red; }");
  Write(Sheet("light", "general.qss"), "");
  // The length 41 is the 23 characters of the first rule, the NUL and the 17 of the second.
  // Without it std::string would stop at the NUL and the file would lack the bytes that the cut is
  // tested on.
  Write(Sheet("classic", "general.qss"),
        std::string("QLabel { color: blue; }\0QWidget { x: y; }", 41));
  struct Case {
    const char* theme;
    const char* file;
    const char* expected;  // null: the embedded sheet
  } kCases[] = {
      {"dark", "general.qss", "QWidget { color: red; }"},
      {"", "general.qss", ""},  // even an empty one
      {"classic", "general.qss", "QLabel { color: blue; }"},  // cut at NUL
      {"dark", "message_box.qss", nullptr},
      {"dark", "no_such_sheet.qss", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.theme) + "/" + c.file);
    ConfTheme theme(dir_.GetPath(), c.theme);
    const QString sheet = theme.LoadStyleSheet(c.file);
    if (c.expected) {
      EXPECT_EQ(sheet, QString(c.expected));
    } else {
      // Nothing wrote this sheet to disk, so the text must be the embedded dark one: its opening
      // comment tells the theme, the selector shows that rules follow.
      EXPECT_TRUE(sheet.startsWith("/* The dark theme: message boxes. */"))
          << sheet.toStdString();
      EXPECT_TRUE(sheet.contains("#message_label"));
    }
  }
}

// The style sheet names written in the program's conference windows
// ("vote_dialog.qss"); the whiteboard's windows read a bundle of their own.
std::set<QString> SheetNamesInSources() {
  // Matches a whole string literal of lower-case letters, digits and underscores; a name put
  // together at run time is not collected.
  static const QRegularExpression kName(
      QStringLiteral("\"([a-z0-9_]+\\.qss)\""));
  std::set<QString> names;
  QDirIterator files(QStringLiteral(BRV_SOURCE_DIR "/meeting/conference/ui"),
                     {QStringLiteral("*.cc"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    // The tests name sheets that no theme has, such as no_such_sheet.qss, which would fail the
    // check on the themes.
    if (path.contains(QLatin1String("/tests/")) ||
        path.contains(QLatin1String("/whiteboard_wrapper/")))
      continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      continue;
    QRegularExpressionMatchIterator matches =
        kName.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext())
      names.insert(matches.next().captured(1));
  }
  return names;
}

TEST_F(ConfThemeTest, EverySheetTheCodeAsksForIsInEveryTheme) {
  // A wrong source path would give an empty set and loops that check nothing, which the size check
  // rules out.
  const std::set<QString> names = SheetNamesInSources();
  // The windows' own sheets, general.qss and the media player's.
  ASSERT_GT(names.size(), 30u);
  for (const char* folder : {"light", "dark", "classic"}) {
    ConfTheme theme(dir_.GetPath(), folder);
    for (const QString& name : names) {
      SCOPED_TRACE(std::string(folder) + "/" + name.toStdString());
      // Read again for each sheet, so a missing one fails under its own name and not for those
      // after it.
      const int missing = ConfTheme::MissingStyleSheetLoads();
      theme.LoadStyleSheet(name);
      EXPECT_EQ(ConfTheme::MissingStyleSheetLoads(), missing)
          << "no such sheet";
    }
  }
}

TEST_F(ConfThemeTest, ALoadOfASheetNoThemeShipsIsCounted) {
  for (const char* folder : {"light", "dark", "classic"}) {
    ConfTheme theme(dir_.GetPath(), folder);
    const int before = ConfTheme::MissingStyleSheetLoads();
    EXPECT_TRUE(theme.LoadStyleSheet("no_such_sheet.qss").isEmpty());
    EXPECT_EQ(ConfTheme::MissingStyleSheetLoads(), before + 1) << folder;
    // One on disk counts as shipped, even empty.
    Write(Sheet(folder, "own_sheet.qss"), "");
    theme.LoadStyleSheet("own_sheet.qss");
    theme.LoadStyleSheet("general.qss");
    EXPECT_EQ(ConfTheme::MissingStyleSheetLoads(), before + 1) << folder;
  }
}

}  // namespace
}  // namespace conf
