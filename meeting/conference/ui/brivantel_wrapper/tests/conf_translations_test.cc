/*
 * Checks the texts the conference windows show in simplified Chinese, traditional Chinese and
 * English, using the translation files of the build. A test loads a language into ConfTranslators,
 * looks texts up through QCoreApplication::translate or GetErrorText, and removes the translators
 * again. Installed translators and the default locale belong to the whole process, so translators
 * left installed would change what a later test reads. Qt needs an application object for this,
 * which the suite creates if there is none.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"

#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

namespace conf {
namespace {

class ConfTranslationsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The platform plugin is chosen when the application is constructed, so the variable is set
    // first; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication refers to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "translations";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, and another suite may have made it already. It
    // is not deleted, so it outlives the tests here.
    if (!QCoreApplication::instance())
      new QApplication(argc, argv);
  }
  // The texts the build laid out beside the test programs.
  base::FilePath BuiltResources() const {
    return base::FilePath(BRV_RESOURCES_DIR);
  }
};

// Case and trailing spaces count: "zh-tw" and "zh-TW " both give zh-CN, as do an empty and an
// unknown name.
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
    // The default locale, which Qt's sizes and dates follow.
    const char* locale;
  } kCases[] = {
      {"", "密码错误", "初始化数据错误！", true, "zh_CN"},
      {"zh-TW", "密碼錯誤", "初始化資料錯誤！", true, "zh_TW"},
      {"en", "Password error", "Init data error!", false, "en_US"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    ConfTranslators translators;
    translators.Load(BuiltResources(), c.language);
    // Asserted because qt_base() is dereferenced below; a failure ends the whole test, not just
    // this row.
    ASSERT_TRUE(translators.qt() && translators.qt_base() &&
                translators.application() && translators.errors());
    EXPECT_EQ(GetErrorText(-2004), QString::fromUtf8(c.password_error));
    EXPECT_EQ(QCoreApplication::translate("QObject", "Init data error!"),
              QString::fromUtf8(c.init_error));
    // Qt's own texts come embedded; English has no translation of them.
    EXPECT_EQ(!translators.qt_base()->isEmpty(), c.qt_texts);
    // Load() also sets the default locale, which a default-constructed QLocale reports.
    EXPECT_EQ(QLocale().name().toStdString(), c.locale);
    // Remove() has to bring the English error text back and drop the pointers, so that the next
    // row starts without this one's translators.
    translators.Remove();
    EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
    EXPECT_EQ(translators.errors(), nullptr);
  }
}

// The participants window's and the text chat's texts in both Chinese
// languages; English keeps the source texts, except that a key with an
// underscore becomes its caption.
TEST_F(ConfTranslationsTest, TheSideWindowsTextsAreTranslated) {
  struct Case {
    const char* source;
    const char* zh_cn;
    const char* zh_tw;
    const char* en = nullptr;  // the source text when null
  } const kCases[] = {
      {"Participants(%1)", "参会人(%1)", "參會人(%1)"},
      {"Text message(%1)", "文字聊天(%1)", "文字聊天(%1)"},
      {"The user is not online.", "该用户不在线。", "該用戶不在線。"},
      {"The image cannot be read.", "无法读取该图片。", "無法讀取該圖片。"},
      {"Not available in this version", "此版本不可用", "此版本不可用"},
      {"The current conference room property changes, video round tour has "
       "been stopped.",
       "当前会议室属性已改变，视频轮巡已停止。",
       "當前會議室屬性已改變，視訊輪巡已停止。"},
      {"Account(%1)", "账号(%1)", "帳號(%1)"},
      {"%1 said to %2:(%3)[%4]", "%1 对 %2 说:(%3)[%4]",
       "%1 對 %2 說:(%3)[%4]"},
      {"emoji_Raise hands", "举手", "舉手", "Raise hands"},
  };
  for (const char* language : {"zh-CN", "zh-TW", "en"}) {
    SCOPED_TRACE(language);
    ConfTranslators translators;
    translators.Load(BuiltResources(), language);
    for (const Case& c : kCases) {
      // The language is wrapped in std::string because comparing two char pointers would compare
      // addresses.
      const std::string expected = std::string(language) == "zh-CN"   ? c.zh_cn
                                   : std::string(language) == "zh-TW" ? c.zh_tw
                                   : c.en != nullptr                  ? c.en
                                                     : c.source;
      // translate() hands placeholders back unfilled, so %1 to %4 must stand in the translation
      // just as the caller will fill them.
      EXPECT_EQ(QCoreApplication::translate("QObject", c.source),
                QString::fromUtf8(expected.c_str()))
          << c.source;
    }
    translators.Remove();
  }
}

// The texts of the room's business and file-share windows in the three
// languages: the speed label's value follows its word without a second
// colon.
TEST_F(ConfTranslationsTest, TheRoomsBusinessTextsAreTranslated) {
  // English has a text in each row here because it can differ from the source too: "Slow: %1"
  // loses its colon and reads "Slow %1".
  struct Case {
    const char* source;
    const char* zh_cn;
    const char* zh_tw;
    const char* en;
  } const kCases[] = {
      {"No votes yet", "暂无投票", "暫無投票", "No votes yet"},
      {"Result published", "已公布结果", "已公布結果", "Result published"},
      {"Not signed in", "未签到", "未簽到", "Not signed in"},
      {"Slow: %1", "慢 %1", "慢 %1", "Slow %1"},
      {"Normal: %1", "正常 %1", "正常 %1", "Normal %1"},
      {"Fast: %1", "快 %1", "快 %1", "Fast %1"},
      {"Saving failed", "保存失败", "儲存失敗", "Saving failed"},
      {"The file is still being uploaded. Download it again once its upload "
       "is complete.",
       "该文件仍在上传中，请在上传完成后再下载。",
       "該檔案仍在上傳中，請在上傳完成後再下載。",
       "The file is still being uploaded. Download it again once its upload "
       "is complete."},
  };
  for (const char* language : {"zh-CN", "zh-TW", "en"}) {
    SCOPED_TRACE(language);
    ConfTranslators translators;
    translators.Load(BuiltResources(), language);
    for (const Case& c : kCases) {
      const std::string lang(language);
      const char* expected = lang == "zh-CN"   ? c.zh_cn
                             : lang == "zh-TW" ? c.zh_tw
                                               : c.en;
      EXPECT_EQ(QCoreApplication::translate("QObject", c.source),
                QString::fromUtf8(expected))
          << c.source;
    }
    translators.Remove();
  }
}

TEST_F(ConfTranslationsTest, MissingFilesLeaveTheSourceTexts) {
  base::ScopedTempDir empty;
  // An existing but empty directory stands for an installation without translation files. Load()
  // must still create its translators, which then hold nothing, so lookups fall back to the source
  // texts.
  ASSERT_TRUE(empty.CreateUniqueTempDir());
  ConfTranslators translators;
  translators.Load(empty.GetPath(), "zh-CN");
  // Asserted because the next line dereferences it.
  ASSERT_NE(translators.application(), nullptr);
  EXPECT_TRUE(translators.application()->isEmpty());
  EXPECT_TRUE(translators.errors()->isEmpty());
  EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
  // Loading again replaces the four, it does not add four more.
  translators.Load(BuiltResources(), "zh-CN");
  translators.Remove();
  EXPECT_EQ(GetErrorText(-2004), QString("Password error"));
}

// The title bar's room mode, every hot key's label, the audio settings'
// options, the recording's video source settings and Qt's own dialogs'
// texts read in Chinese in both Chinese languages.
TEST_F(ConfTranslationsTest, TitleHotKeysOptionsAndQtDialogsAreChinese) {
  // Each entry is a translation context and a source text. The QFileDialog and QFontDialog ones
  // belong to Qt, so they depend on Qt's own translations being loaded as well.
  std::vector<std::pair<const char*, const char*>> texts = {
      {"QObject", "Free speech mode"},
      {"QObject", "Unified management mode"},
      {"QObject", "Opus codec"},
      {"QObject", "Default mode"},
      {"QObject", "Adaptive mode"},
      {"QObject", "Stereo"},
      {"QObject", "Left top"},
      {"QObject", "Video fps:"},
      {"QObject", "Capture computer sound at the same time"},
      {"QFileDialog", "Look in:"},
      {"QFileDialog", "File &name:"},
      {"QFontDialog", "&Underline"},
      {"QFontDialog", "Stri&keout"},
  };
  // Walks the hot key types up to kHotkeyCount, so a key added below that bound is covered without
  // a change here.
  for (int type = 0; type < kHotkeyCount; ++type)
    texts.emplace_back("QObject", HotkeyLabel(type));
  for (const char* language : {"zh-CN", "zh-TW"}) {
    SCOPED_TRACE(language);
    ConfTranslators translators;
    translators.Load(BuiltResources(), language);
    for (const auto& [context, source] : texts) {
      const QString text = QCoreApplication::translate(context, source);
      // A source without a translation comes back unchanged, so equality means a missing entry.
      EXPECT_NE(text.toStdString(), std::string(source)) << context;
      // U+4E00 opens the main block of Chinese characters. One such character is enough, so a text
      // may keep Latin parts, as a codec's name would; a text that differs from its source just in
      // Latin letters, or in punctuation such as U+3001, fails.
      EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                              [](QChar c) { return c.unicode() >= 0x4E00; }))
          << source << " -> " << text.toStdString();
    }
    translators.Remove();
  }
}

}  // namespace
}  // namespace conf
