// The whiteboard library's start-up and data center over an engine of an
// in-process room, on a private X server: the themes' style sheets from the
// program folder or built in, the languages, the defaults of empty
// arguments, a second start, the error texts, and the host's document
// limits and new-document settings as the control center applies them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class WhiteboardStartTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override { ASSERT_NE(kDisplay, nullptr); }
  WbDataCenter* Center() { return WbDataCenter::GetInstance(false); }
};

TEST_F(WhiteboardStartTest, TheDataCenterExistsOnlyWhenMade) {
  ASSERT_EQ(WbDataCenter::GetInstance(false), nullptr);
  WbDataCenter::DestroyInstance();  // None: nothing happens.
  WbDataCenter* made = WbDataCenter::GetInstance(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(WbDataCenter::GetInstance(true), made);
  EXPECT_FALSE(made->IsInitialized());
  WbDataCenter::DestroyInstance();
  EXPECT_EQ(WbDataCenter::GetInstance(false), nullptr);
}

// Themes and languages as the arguments name them; the sheets a theme
// reads from the program folder, else built in (the general sheet is the
// program's own); a sheet no theme ships is counted.
TEST_F(WhiteboardStartTest, ThemesLanguagesAndTheirSheets) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(
      WriteFile(root.path() + "/resources/brivantel/qss/classic/general.qss",
                QByteArray("QWidget { color: red; }\0tail", 29)));
  struct Case {
    const char* language;
    const char* theme;
    const char* want_language;
    const char* want_theme;
    const char* resource_prefix;
  } kCases[] = {
      {"en", "classic", "en", "classic", ":/classic/res/classic/wb/"},
      {"zh-TW", "dark", "zh-TW", "dark", ":/dark/res/dark/wb/"},
      // Another case is another theme: light's.
      {"en-US", "Dark", "en-US", "Dark", ":/light/res/light/wb/"},
      // Empty arguments keep the defaults.
      {"", "", "zh-CN", "light", ":/light/res/light/wb/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.language) + "/" + c.theme);
    ASSERT_TRUE(Start(QuietSetting(), root.path(), c.language, c.theme));
    WbDataCenter* center = Center();
    EXPECT_EQ(center->language(), c.want_language);
    EXPECT_EQ(center->theme(), c.want_theme);
    EXPECT_EQ(center->ResourcePath("qss/toast.qss"),
              QString(c.resource_prefix) + "qss/toast.qss");
    // Not on disk: the built-in copy, which the build holds.
    const QString built_in =
        ReadResource(center->ResourcePath("qss/toast.qss"));
    EXPECT_FALSE(built_in.isEmpty());
    EXPECT_EQ(center->LoadStyleSheet("toast.qss"), built_in);
    const int missing = WbDataCenter::MissingStyleSheetLoads();
    EXPECT_EQ(center->LoadStyleSheet("no_such.qss"), QString());
    EXPECT_EQ(WbDataCenter::MissingStyleSheetLoads(), missing + 1);
    // The theme's own pictures are built in.
    for (const char* picture : {"whiteboard/save.png", "whiteboard/rename.png",
                                "whiteboard/waiting.gif"}) {
      EXPECT_FALSE(QImage(center->ResourcePath(picture)).isNull()) << picture;
    }
    if (std::string(c.want_theme) == "classic") {
      // On disk: read up to its first zero byte.
      EXPECT_EQ(center->LoadStyleSheet("general.qss"),
                "QWidget { color: red; }");
    }
    UninitWhiteboardWrapper();
  }
}

// The translation file each language loads, from the program's own
// resources; a missing one leaves the English texts.
TEST_F(WhiteboardStartTest, LanguagesLoadTheirTranslations) {
  const QString program = BRV_PROGRAM_FOLDER;
  const char kText[] = "Electronic whiteboard";
  struct Case {
    const char* language;
    const char* file;  // the .ts whose translation shows; null: English
    bool has_root;
    // The default locale, which Qt's sizes and dates follow.
    const char* locale;
  } kCases[] = {
      {"en", nullptr, true, "en_US"},
      {"zh-TW", "zh-TW", true, "zh_TW"},
      {"en-US", "zh-CN", true, "zh_CN"},
      {"zh-CN", nullptr, false, "zh_CN"},
  };
  QTranslator zh_cn;
  QTranslator zh_tw;
  ASSERT_TRUE(
      zh_cn.load(program + "/resources/wb/lang/whiteboard_wrapper_zh-CN.lang"));
  ASSERT_TRUE(
      zh_tw.load(program + "/resources/wb/lang/whiteboard_wrapper_zh-TW.lang"));
  const QString want_cn = zh_cn.translate("QObject", kText);
  const QString want_tw = zh_tw.translate("QObject", kText);
  ASSERT_FALSE(want_cn.isEmpty());
  ASSERT_NE(want_cn, want_tw);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(Start(QuietSetting(), c.has_root ? program : "/nonexistent",
                      c.language, "light"));
    const QString shown = WbTr(kText);
    EXPECT_EQ(QLocale().name().toStdString(), c.locale);
    if (!c.file)
      EXPECT_EQ(shown, kText);
    else
      EXPECT_EQ(shown, std::string(c.file) == "zh-CN" ? want_cn : want_tw);
    UninitWhiteboardWrapper();
    EXPECT_EQ(WbTr(kText), kText) << "the translator goes with the library";
  }
}

TEST_F(WhiteboardStartTest, ASecondStartKeepsOneDataCenterAndOneWrapper) {
  wb_launcher::WhiteboardSetting first = QuietSetting();
  first.last_open_path = "/first";
  ASSERT_TRUE(Start(first));
  WbDataCenter* center = Center();
  WhiteboardWrapper* wrapper = center->wrapper();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_NE(wrapper->views(), nullptr);
  wb_launcher::WhiteboardSetting second = first;
  second.last_open_path = "/second";
  ASSERT_TRUE(Start(second, QString(), "zh-TW", "dark"));
  EXPECT_EQ(Center(), center);
  EXPECT_EQ(center->wrapper(), wrapper);
  EXPECT_EQ(center->setting()->last_open_path, "/first");
  EXPECT_EQ(center->theme(), "light");
  // The settings go back to the host unchanged.
  center->control_center()->SaveSetting();
  ASSERT_EQ(launcher_.saved.size(), 1u);
  EXPECT_EQ(launcher_.saved[0], first);
}

TEST_F(WhiteboardStartTest, ErrorTexts) {
  struct Case {
    int code;
    const char* text;
  } kCases[] = {
      {-1, "Whiteboard false"},
      {-2, "No whiteboard data operation authority"},
      {-4, ""},
      {-10, "Error in whiteboard analysis"},
      {-16, ""},
      {-17, "The document requires a password"},
      {-18, "Wrong document password"},
      {-19, "Error loading virtual printer"},
      {-20, ""},
      {0, ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(GetWhiteboardErrorText(c.code), c.text) << c.code;
  EXPECT_EQ(WhiteboardErrorMessage("Open document failed failure! "
                                   "%1(Error code %2)",
                                   -18),
            "Open document failed failure! Wrong document password(Error "
            "code -18)");
}

// The host's limits: a count of 0 never refuses, 2 refuses with two open;
// a file of exactly the maximum is refused, one byte less passes.
TEST_F(WhiteboardStartTest, DocumentLimits) {
  ASSERT_TRUE(Start(QuietSetting()));
  WbControlCenter* control = Center()->control_center();
  launcher_.max_documents = 0;
  EXPECT_TRUE(control->CheckDocumentCount());
  NewDocument(bob_, "one", 1, 1);
  NewDocument(bob_, "two", 1, 2);
  ASSERT_EQ(alice_->engine.GetDocumentCount(), 2);
  EXPECT_TRUE(control->CheckDocumentCount());
  launcher_.max_documents = 3;
  EXPECT_TRUE(control->CheckDocumentCount());
  launcher_.max_documents = 2;
  EXPECT_FALSE(control->CheckDocumentCount());

  constexpr uint64_t kMiB = 1048576;
  struct Case {
    int max_mb;
    uint64_t size;
    bool passes;
  } kCases[] = {
      {0, 1000 * kMiB, true},
      {20, 20 * kMiB, false},
      {20, 20 * kMiB - 1, true},
      {20, 21 * kMiB, false},
  };
  for (const Case& c : kCases) {
    launcher_.max_size_mb = c.max_mb;
    EXPECT_EQ(control->CheckDocumentSize(c.size), c.passes)
        << c.max_mb << " MiB, " << c.size << " bytes";
  }
}

// The data-operation right and the two host calls go to the host; without
// one the checks answer as if nothing limited them, but no right.
TEST_F(WhiteboardStartTest, HostCallsAndNoHost) {
  ASSERT_TRUE(Start(QuietSetting()));
  WbControlCenter* control = Center()->control_center();
  launcher_.allow_data_operation = false;
  EXPECT_FALSE(control->CheckDataOperation());
  launcher_.allow_data_operation = true;
  EXPECT_TRUE(control->CheckDataOperation());
  control->MinimizeMainWindow(true);
  control->MinimizeMainWindow(false);
  EXPECT_EQ(launcher_.screenshots, (std::vector<bool>{true, false}));
  control->ShowWhiteboardSetting();
  EXPECT_EQ(launcher_.setting_openings, 1);

  WbControlCenter alone(nullptr);
  EXPECT_FALSE(alone.CheckDataOperation());
  EXPECT_TRUE(alone.CheckDocumentCount());
  EXPECT_TRUE(alone.CheckDocumentSize(~uint64_t{0}));
}

// The new-document settings reach the views: A3, A4, and a size of
// another value keeps the target's while the page count still applies.
TEST_F(WhiteboardStartTest, NewDocumentSettingsReachTheViews) {
  ASSERT_TRUE(Start(QuietSetting()));
  QWidget host;
  host.resize(600, 400);
  WhiteboardWrapper* wrapper = Center()->wrapper();
  ASSERT_TRUE(wrapper->Initialize(&host));
  wb::IWBTabBar::Target* target = wrapper->GetTabBarTarget();
  ASSERT_NE(target, nullptr);
  WbSettingData* setting = Center()->setting();
  struct Case {
    int page_size;
    int pages;
    int width;
    int height;
  } kCases[] = {
      {kWbPageSizeA4, 5, 793, 1122},
      {kWbPageSizeA3, 7, 1122, 1587},
      {2, 4, 1122, 1587},  // keeps the A3 of the case before
  };
  for (const Case& c : kCases) {
    setting->page_size = c.page_size;
    setting->page_number = c.pages;
    Center()->control_center()->ApplyNewDocumentSetting();
    const wb::WbNewDocSettings applied = target->GetNewDocSettings();
    EXPECT_EQ(applied.pageWidth, c.width) << c.page_size;
    EXPECT_EQ(applied.pageHeight, c.height) << c.page_size;
    EXPECT_EQ(applied.pageCountHint, c.pages) << c.page_size;
  }
  setting->page_size = kWbPageSizeA4;
  Center()->control_center()->ApplyNewDocumentSetting();
  setting->page_size = 2;
  Center()->control_center()->ApplyNewDocumentSetting();
  EXPECT_EQ(target->GetNewDocSettings().pageWidth, 793);
  wrapper->Uninitialize();
}

// Editable means the others' views are not followed; the engine's flag
// is written only on a change.
TEST_F(WhiteboardStartTest, EditableFollowsTheEngineFlag) {
  ASSERT_TRUE(Start(QuietSetting()));
  ASSERT_FALSE(alice_->engine.IsIgnoringRemoteView());
  SetWhiteboardEditable(true);
  EXPECT_TRUE(alice_->engine.IsIgnoringRemoteView());
  SetWhiteboardEditable(true);
  EXPECT_TRUE(alice_->engine.IsIgnoringRemoteView());
  SetWhiteboardEditable(false);
  EXPECT_FALSE(alice_->engine.IsIgnoringRemoteView());
  // Without initialised views nothing can be opened.
  EXPECT_EQ(OpenWhiteboardDocument("/nonexistent.pdf"), -1);
}

TEST_F(WhiteboardStartTest, NothingStartsBeforeTheLibrary) {
  QWidget parent;
  EXPECT_EQ(MakeWhiteboardWindow(&parent), nullptr);
  EXPECT_EQ(CreateWhiteboardWindow(&parent), nullptr);
  EXPECT_EQ(parent.layout(), nullptr);
}

// A save proposes the document's name without its last extension as one
// file-name component, whatever another participant named it.
TEST(WhiteboardSaveNameTest, ProposedNamesStayOneComponent) {
  struct Case {
    const char* name;
    const char* proposed;
  } kCases[] = {
      {"Lesson 3.pdf", "Lesson 3.ewb"},
      {"Notes", "Notes.ewb"},
      {"a.b.pdf", "a.b.ewb"},
      {"../../x", "x.ewb"},
      {"a/b", "b.ewb"},
      {"..", "_.ewb"},
      {"a\\b.png", "b.ewb"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(WBMoreMenu::ProposedFileName(c.name), c.proposed) << c.name;
}

}  // namespace
