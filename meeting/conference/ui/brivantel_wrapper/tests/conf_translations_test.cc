#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"

#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>

#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/common/error_text.h"

namespace conf {
namespace {

class ConfTranslationsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "translations";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
      new QApplication(argc, argv);
  }
  // The texts the build laid out beside the test programs.
  base::FilePath BuiltResources() const {
    return base::FilePath(BRV_RESOURCES_DIR);
  }
};

TEST_F(ConfTranslationsTest, OnlyExactNamesChooseTheOtherLanguages) {
  struct Case {
    const char* parameter;
    const char* language;
  } kCases[] = {{"zh-TW", "zh-TW"}, {"en", "en"},       {"zh-tw", "zh-CN"},
                {"zh-CN", "zh-CN"}, {"", "zh-CN"},      {"EN", "zh-CN"},
                {"fr", "zh-CN"},    {"zh-TW ", "zh-CN"}};
  for (const Case& c : kCases)
    EXPECT_EQ(ConfLanguageFor(c.parameter), QString(c.language)) << c.parameter;
}

TEST_F(ConfTranslationsTest, TheChosenLanguagesTextsAreInstalledAndRemoved) {
  struct Case {
    const char* language;
    const char* password_error;
    const char* init_error;
    bool qt_texts;
  } kCases[] = {
      {"", "密码错误", "初始化数据错误！", true},
      {"zh-TW", "密碼錯誤", "初始化資料錯誤！", true},
      {"en", "Password error", "Init data error!", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    ConfTranslators translators;
    translators.Load(BuiltResources(), c.language);
    ASSERT_TRUE(translators.qt() && translators.qt_base() &&
                translators.application() && translators.errors());
    EXPECT_EQ(GetErrorText(-2004), QString::fromUtf8(c.password_error));
    EXPECT_EQ(QCoreApplication::translate("QObject", "Init data error!"),
              QString::fromUtf8(c.init_error));
    // Qt's own texts come embedded; English has no translation of them.
    EXPECT_EQ(!translators.qt_base()->isEmpty(), c.qt_texts);
    translators.Remove();
    EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
    EXPECT_EQ(translators.errors(), nullptr);
  }
}

TEST_F(ConfTranslationsTest, MissingFilesLeaveTheSourceTexts) {
  base::ScopedTempDir empty;
  ASSERT_TRUE(empty.CreateUniqueTempDir());
  ConfTranslators translators;
  translators.Load(empty.GetPath(), "zh-CN");
  ASSERT_NE(translators.application(), nullptr);
  EXPECT_TRUE(translators.application()->isEmpty());
  EXPECT_TRUE(translators.errors()->isEmpty());
  EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
  // Loading again replaces the four, it does not add four more.
  translators.Load(BuiltResources(), "zh-CN");
  translators.Remove();
  EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
}

}  // namespace
}  // namespace conf
