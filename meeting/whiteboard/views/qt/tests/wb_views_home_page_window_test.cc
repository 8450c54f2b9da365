// The home page's buttons: their pictures, tool tips and places, and what
// each asks of the tab bar's target; the file dialog of "Open document",
// Qt's own, answered through its widgets as a user would.
#include <unistd.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/views/qt/tests/support/file_dialog_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/recording_tab_bar_target.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"

namespace wb {
namespace {

using TabRequests = std::vector<std::string>;

constexpr uint32_t kHomeBackColor = 0xFF525659u;

// The buttons in the layout's order, with their pictures and tool tips.
struct HomeButton {
  // A pointer to the getter rather than to a button, so that one table serves every window the
  // tests make: (home.*b.get)() asks the given window for its button.
  QPushButton* (WBViewsHomePageWindow::*get)() const;
  const char* picture;
  const char* tool_tip;
};
// The row order is checked against the layout's items by index, so a button moved in the layout
// has to move here as well. The tool tips are also the source texts the translation test expects.
const HomeButton kHomeButtons[] = {
    {&WBViewsHomePageWindow::new_button, "new-doc-btn.png", "New document"},
    {&WBViewsHomePageWindow::open_button, "open-doc-btn.png", "Open document"},
    {&WBViewsHomePageWindow::setting_button, "doc-setting-btn.png", "Setting"},
};

TEST(WbViewsHomePageWindowTest, ShowsThreePictureButtonsSideBySide) {
  qttest::EnsureApplication();
  // Made before the window, because the buttons get their pictures from the cache that exists
  // while they are set up.
  WbImageResourceCache pictures;
  // Both targets may be null here, as no button is clicked.
  WBViewsHomePageWindow home(nullptr, nullptr, nullptr, kHomeBackColor);
  EXPECT_EQ(home.parentWidget(), nullptr);
  EXPECT_TRUE(home.autoFillBackground());
  EXPECT_EQ(
      home.palette().color(QPalette::Inactive, home.backgroundRole()).rgba(),
      kHomeBackColor);
  auto* layout = qobject_cast<QHBoxLayout*>(home.layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->spacing(), 60);
  EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(layout->alignment(), Qt::AlignHCenter);
  ASSERT_EQ(layout->count(), 3);
  home.resize(600, 200);
  home.show();
  // Positions are settled only once the window has been shown and its layout has run.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  int previous_right = -1;
  for (int i = 0; i < 3; ++i) {
    const HomeButton& b = kHomeButtons[i];
    SCOPED_TRACE(b.picture);
    QPushButton* button = (home.*b.get)();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(layout->itemAt(i)->widget(), button);
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tool_tip));
    EXPECT_TRUE(button->text().isEmpty());
    const QPixmap* pixmap = pictures.GetPixmap(b.picture);
    ASSERT_FALSE(pixmap->isNull());
    EXPECT_EQ(button->iconSize(), pixmap->size());
    // Minimum and maximum are both the picture's width, so the layout cannot stretch or squeeze a
    // button.
    EXPECT_EQ(button->minimumWidth(), pixmap->width());
    EXPECT_EQ(button->maximumWidth(), pixmap->width());
    EXPECT_EQ(button->width(), pixmap->width());
    EXPECT_FALSE(button->icon().isNull());
    // Side by side, 60 pixels apart, the three together in the middle.
    if (previous_right >= 0) {
      // QRect's right() is the last pixel inside, hence the 1: a button 24 wide at x = 204 ends at
      // 227 and the next starts at 288.
      EXPECT_EQ(button->x(), previous_right + 1 + 60);
    }
    previous_right = button->geometry().right();
  }
  const int left = home.new_button()->x();
  const int right =
      home.width() - 1 - home.setting_button()->geometry().right();
  // Three buttons 24 wide with two gaps of 60 take 192 pixels, which leaves 204 on each side of a
  // window 600 wide. One pixel of difference is allowed because an odd remainder cannot be halved.
  EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
}

// Without a picture the buttons are still there, their tool tips with them.
void ExpectButtonsWithoutPictures() {
  // Shared by the two ways to have no picture: no cache at all, and a cache whose bundle is
  // missing. Both must give the same window.
  WBViewsHomePageWindow home(nullptr, nullptr, nullptr, kHomeBackColor);
  home.resize(600, 200);
  home.show();
  // Lets the pending show and layout events run before the widths are read.
  QApplication::processEvents();
  for (const HomeButton& b : kHomeButtons) {
    SCOPED_TRACE(b.picture);
    QPushButton* button = (home.*b.get)();
    ASSERT_NE(button, nullptr);
    // A missing picture has size 0, and the button's fixed width follows it.
    EXPECT_EQ(button->width(), 0);
    EXPECT_EQ(button->maximumWidth(), 0);
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tool_tip));
    EXPECT_TRUE(button->icon().isNull());
  }
}

TEST(WbViewsHomePageWindowTest, WithoutThePictureCacheTheButtonsHaveNoWidth) {
  qttest::EnsureApplication();
  // The instance is process-wide, so a cache left over from another test would make this one check
  // the wrong case.
  ASSERT_EQ(WbImageResourceCache::Instance(), nullptr);
  ExpectButtonsWithoutPictures();
}

TEST(WbViewsHomePageWindowChild, WithoutTheBundle) {
  if (!qttest::IsChild("BRV_WB_HOME_NO_BUNDLE_CHILD"))
    GTEST_SKIP() << "runs in a child of WithoutTheBundleTheButtonsHaveNoWidth";
  qttest::EnsureApplication();
  // Here a cache does exist, unlike in the test above; what it lacks is the bundle to load from.
  WbImageResourceCache pictures;
  ASSERT_FALSE(QFile::exists(WbImageResourceCache::BundlePath()));
  ExpectButtonsWithoutPictures();
}

TEST(WbViewsHomePageWindowTest, WithoutTheBundleTheButtonsHaveNoWidth) {
  // A copy of this program in a folder without skin/wb_resource.rcc.
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string self = qttest::ProgramPath();
  const std::string copy = dir.GetPath().value() + "/wb_views_qt_tests";
  // A hard link fails when the temporary folder is on another file system; then the program is
  // copied.
  if (link(self.c_str(), copy.c_str()) != 0)
    std::filesystem::copy_file(self, copy);
  // The third argument makes the copy run instead of this program. The test name and the variable
  // have to match those the child checks.
  EXPECT_EQ(qttest::RunChildTest("WbViewsHomePageWindowChild.WithoutTheBundle",
                                 "BRV_WB_HOME_NO_BUNDLE_CHILD", copy),
            0);
}

// Answers every text of one context with a marked form of it, as the
// program's translation files answer the home page's.
class MarkingTranslator : public QTranslator {
 public:
  QString translate(const char* context,
                    const char* source,
                    const char* /*disambiguation*/,
                    int /*n*/) const override {
    // A null string tells Qt that this translator has no answer, so texts of other contexts, such
    // as Qt's own, go on to the next translator or stay as they are.
    if (QLatin1String(context) != QLatin1String("WBViewsHomePageWindow"))
      return QString();
    return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
  }
  // The base class counts as empty when no translation file is loaded, and installTranslator()
  // returns false for an empty translator.
  bool isEmpty() const override { return false; }
};

TEST(WbViewsHomePageWindowTest, TheToolTipsAreTranslated) {
  qttest::EnsureApplication();
  MarkingTranslator translator;
  // Has to come before the window, whose tool tips are translated while it is constructed.
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  WBViewsHomePageWindow home(nullptr, nullptr, nullptr, kHomeBackColor);
  // Removed before the checks: the tool tips keep the text they were given at construction.
  QCoreApplication::removeTranslator(&translator);
  for (const HomeButton& b : kHomeButtons) {
    SCOPED_TRACE(b.picture);
    EXPECT_EQ((home.*b.get)()->toolTip(),
              QStringLiteral("<%1>").arg(QString::fromLatin1(b.tool_tip)));
  }
}

TEST(WbViewsHomePageWindowTest, NewDocumentAsksForTheTestDocument) {
  qttest::EnsureApplication();
  WbImageResourceCache pictures;
  qttest::RecordingTabBarTarget tabs;
  qttest::FixedAnalysisTarget analysis;
  WBViewsHomePageWindow home(nullptr, &tabs, &analysis, kHomeBackColor);
  home.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  // Set up ahead of the clicks so that it counts a file dialog opened by either button.
  qttest::FileDialogWatcher dialogs;
  QTest::mouseClick(home.new_button(), Qt::LeftButton);
  EXPECT_EQ(tabs.requests, TabRequests{"new Test Document"});
  // Settings have no page of their own yet: nothing is asked.
  QTest::mouseClick(home.setting_button(), Qt::LeftButton);
  // The list is unchanged since the first click, so the setting button added no request.
  EXPECT_EQ(tabs.requests, TabRequests{"new Test Document"});
  EXPECT_EQ(dialogs.shown, 0);
}

TEST(WbViewsHomePageWindowTest, OpenDocumentAsksForAFileUnlessOneIsAnalysed) {
  qttest::EnsureApplication();
  WbImageResourceCache pictures;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // A name with Latin, CJK and a space in it, as UTF-8 on disk.
  const std::string file_name = "Tafel \xC3\xBC \xE7\x99\xBD\xE6\x9D\xBF.ewb";
  const std::string path = dir.GetPath().value() + "/" + file_name;
  // The dialog starts in the working folder: the file's, so that its name
  // alone is typed.
  qttest::ScopedCurrentDir in_folder(
      QString::fromStdString(dir.GetPath().value()));
  // The unnamed stream is closed at the end of the statement, so the file is on disk for the check
  // that follows.
  std::ofstream(path) << "x";
  ASSERT_TRUE(std::filesystem::exists(path));

  // What the user does with the dialog. kNoDialog goes with the case in which none may open, so
  // the handler below must not run for it.
  enum Answer { kNoDialog, kCancel, kChoose };
  struct Case {
    const char* name;
    bool analysing;
    Answer answer;
    TabRequests requests;
  } kCases[] = {
      {"while a document is analysed no dialog opens", true, kNoDialog, {}},
      {"a cancelled dialog opens nothing", false, kCancel, {}},
      {"the chosen file reaches the target unchanged",
       false,
       kChoose,
       {"open " + path + "|"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    qttest::RecordingTabBarTarget tabs;
    qttest::FixedAnalysisTarget analysis;
    // One running task is enough to count as analysing; with the list left empty the dialog opens.
    if (c.analysing)
      analysis.tasks = {WBID(3, "alice")};
    WBViewsHomePageWindow home(nullptr, &tabs, &analysis, kHomeBackColor);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    bool acted = false;
    // Installed before the click, because the click does not return while the modal dialog is
    // open; the handler answers it from inside the dialog's own event loop.
    qttest::FileDialogWatcher dialogs([&](QFileDialog* dialog) {
      acted = true;
      if (c.answer == kChoose) {
        auto* edit =
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Only the bare name is typed. It resolves against the folder the dialog starts in, and
        // the request must still hold the full path.
        edit->clear();
        qttest::TypeText(edit, QString::fromStdString(file_name));
        QPushButton* open =
            qttest::DialogButton(dialog, QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // A click on a disabled button does nothing, so this is checked first to name the cause if
        // the typed name was not taken.
        ASSERT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
      } else {
        QPushButton* cancel =
            qttest::DialogButton(dialog, QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
      }
      // A dialog the widgets did not end is ended here, and fails.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
      }
    });
    // exec() returns once the dialog is answered.
    QTest::mouseClick(home.open_button(), Qt::LeftButton);
    // Compared in all three cases: empty without a dialog or after a cancel, and one "open"
    // request with the full path after a choice.
    EXPECT_EQ(tabs.requests, c.requests);
    if (c.answer == kNoDialog) {
      EXPECT_EQ(dialogs.shown, 0);
      EXPECT_FALSE(acted);
      // The checks below describe a dialog that was shown, and here there was none.
      continue;
    }
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(dialogs.modal);
    EXPECT_TRUE(dialogs.parentless);
    // The test changed the working folder to the temporary one, so this shows that the dialog
    // follows it.
    EXPECT_EQ(dialogs.directory, QDir::currentPath());
  }
}

}  // namespace
}  // namespace wb
