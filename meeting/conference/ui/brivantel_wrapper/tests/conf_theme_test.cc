#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace conf {
namespace {

class ConfThemeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  base::FilePath Sheet(const char* theme, const char* name) {
    return dir_.GetPath()
        .AppendASCII("brivantel")
        .AppendASCII("qss")
        .AppendASCII(theme)
        .AppendASCII(name);
  }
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
    EXPECT_EQ(theme.GetThemeSkinDir(),
              *c.skin ? skin.AppendASCII(c.skin) : skin);
    EXPECT_EQ(theme.GetSoundDir(),
              dir_.GetPath().AppendASCII("brivantel").AppendASCII("sound"));
  }
}

TEST_F(ConfThemeTest, ASheetOnDiskWinsOverTheEmbeddedOne) {
  Write(Sheet("dark", "general.qss"), "QWidget { color: red; }");
  Write(Sheet("light", "general.qss"), "");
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
      EXPECT_TRUE(sheet.startsWith("/* The dark theme: message boxes. */"))
          << sheet.toStdString();
      EXPECT_TRUE(sheet.contains("#message_label"));
    }
  }
}

}  // namespace
}  // namespace conf
