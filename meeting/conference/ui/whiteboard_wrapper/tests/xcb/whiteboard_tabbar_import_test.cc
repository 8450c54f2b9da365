// The tabs of files being imported into the whiteboard window's tab bar,
// on a private X server with openbox over the views of an in-process
// room: where an import's tab stands, that it cannot be chosen, the pages
// it counts while a real PDF is analysed, the document that takes its
// place, and its close box, a failure and an import among other documents
// leaving no tab behind.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_id_meta_type.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_tabbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

void WritePdf(const QString& path, int pages) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int page = 0; page < pages; ++page) {
    if (page > 0)
      writer.newPage();
    painter.fillRect(QRect(0, 0, 200, 200), page % 2 ? Qt::blue : Qt::red);
  }
}

wb::WbTabInfo Info(int number, const char* owner, const char* name) {
  wb::WbTabInfo info;
  info.name = name;
  info.fileType = ".pdf";
  info.id = wb::WBID(number, owner);
  return info;
}

// What an import's tab says at each report of pages; added after the tab
// bar, so it reads the tab the bar has just changed.
class ProgressRecorder final : public WhiteboardWrapperObserver {
 public:
  explicit ProgressRecorder(WhiteboardTabbar* tabbar) : tabbar_(tabbar) {}
  ~ProgressRecorder() = default;
  void OnAnalyseProgress(const wb::WBID& id,
                         int32_t /*index*/,
                         int32_t /*pages*/) override {
    const int index = tabbar_->IndexOfImport(id);
    texts.push_back(index < 0 ? QString("(no tab)")
                              : tabbar_->tab_bar()->tabText(index));
  }
  void OnAnalyseTaskRemoved(const wb::WbTabInfo& info) override {
    kept_at_removal.push_back(tabbar_->IndexOfImport(info.id) >= 0);
  }
  std::vector<QString> texts;
  // Whether the import's tab stayed when the views' task ended.
  std::vector<bool> kept_at_removal;

 private:
  WhiteboardTabbar* const tabbar_;
};

class WhiteboardTabbarImportTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    ASSERT_TRUE(files_.isValid());
    ASSERT_TRUE(Start(QuietSetting()));
    window_ = wb_testing::ShowWhiteboardWindow(&top_);
    ASSERT_NE(window_, nullptr);
    // The tab bar has no meta-object of its own: found by name.
    tabbar_ = dynamic_cast<WhiteboardTabbar*>(
        window_->findChild<QWidget*>("wb_tabbar"));
    ASSERT_NE(tabbar_, nullptr);
    tabs_ = tabbar_->tab_bar();
    recorder_ = std::make_unique<ProgressRecorder>(tabbar_);
    WbWrapper()->AddObserver(recorder_.get());
  }
  void TearDown() override {
    MessageBoxWidget::CloseAll();
    if (WhiteboardWrapper* wrapper = WbWrapper())
      wrapper->RemoveObserver(recorder_.get());
    top_.reset();
  }

  wb::IWBTabBar* Bar() { return WbWrapper(); }
  QString Path(const QString& name) { return files_.filePath(name); }
  // Opens `path` as the home page's button does; the new document's id.
  wb::WBID Open(const QString& path) {
    wb::IWBAnalysisWindow* analysis = WbWrapper();
    int error = -100;
    WbTabBarTarget()->OpenDocument(path.toStdString(), std::string(), &error);
    EXPECT_EQ(error, 0);
    return analysis->GetDocId();
  }
  std::vector<QString> Texts() {
    std::vector<QString> texts;
    for (int index = 0; index < tabs_->count(); ++index)
      texts.push_back(tabs_->tabText(index));
    return texts;
  }
  wb::WBID IdAt(int index) { return WbIdFromVariant(tabs_->tabData(index)); }

  QTemporaryDir files_;
  std::unique_ptr<QWidget> top_;
  WhiteboardWindow* window_ = nullptr;
  WhiteboardTabbar* tabbar_ = nullptr;
  QTabBar* tabs_ = nullptr;
  std::unique_ptr<ProgressRecorder> recorder_;
};

TEST_F(WhiteboardTabbarImportTest, AnImportsTabIsWhereItsDocumentComes) {
  Bar()->AddDocument(Info(1, "alice", "first"));
  Bar()->AddImport(Info(2, "alice", "scan.pdf"));
  Bar()->AddImport(Info(2, "alice", "scan.pdf"));  // the same import
  // A peer's document while the import runs comes after it.
  Bar()->AddDocument(Info(3, "bob", "peer"));
  EXPECT_EQ(Texts(), (std::vector<QString>{"Homepage", "  first", "  scan.pdf",
                                           "  peer"}));
  EXPECT_EQ(tabbar_->IndexOfImport(wb::WBID(2, "alice")), 2);
  EXPECT_EQ(tabbar_->IndexOfDocument(wb::WBID(2, "alice")), -1);
  // Nothing to show yet: it cannot be chosen, it turns and it can close.
  EXPECT_FALSE(tabs_->isTabEnabled(2));
  auto* waiting = qobject_cast<QLabel*>(tabs_->tabButton(2, QTabBar::LeftSide));
  ASSERT_NE(waiting, nullptr);
  EXPECT_NE(waiting->movie(), nullptr);
  EXPECT_NE(tabs_->tabButton(2, QTabBar::RightSide), nullptr);
  tabs_->setCurrentIndex(1);
  QTest::mouseClick(tabs_, Qt::LeftButton, Qt::NoModifier,
                    tabs_->tabRect(2).center());
  EXPECT_EQ(tabs_->currentIndex(), 1);

  // The views end the import, then add its document: it takes the place.
  Bar()->RemoveImport(Info(2, "alice", "scan.pdf"));
  Bar()->AddDocument(Info(2, "alice", "scan.pdf"));
  EXPECT_EQ(Texts(), (std::vector<QString>{"Homepage", "  first", "  scan.pdf",
                                           "  peer"}));
  EXPECT_EQ(tabbar_->IndexOfDocument(wb::WBID(2, "alice")), 2);
  EXPECT_TRUE(tabs_->isTabEnabled(2));
  EXPECT_EQ(tabs_->tabButton(2, QTabBar::LeftSide), nullptr);
  EXPECT_EQ(tabs_->tabToolTip(2), Qt::convertFromPlainText("scan.pdf"));

  // An import that ends without a document leaves nothing; a document
  // that comes later is added at the end.
  Bar()->AddImport(Info(4, "alice", "gone.pdf"));
  Bar()->RemoveImport(Info(4, "alice", "gone.pdf"));
  Bar()->AddDocument(Info(5, "bob", "later"));
  EXPECT_EQ(Texts(), (std::vector<QString>{"Homepage", "  first", "  scan.pdf",
                                           "  peer", "  later"}));

  // Analysed whole, the import's tab waits past the views' task for its
  // document, which the room confirms later.
  wb::IWBAnalysisWindow* analysis = WbWrapper();
  Bar()->AddImport(Info(6, "alice", "slides.pdf"));
  analysis->OnAnalyseEnd(wb::WBID(6, "alice"), 0);
  Bar()->RemoveImport(Info(6, "alice", "slides.pdf"));
  EXPECT_EQ(tabbar_->IndexOfImport(wb::WBID(6, "alice")), 5);
  Bar()->AddDocument(Info(6, "alice", "slides.pdf"));
  EXPECT_EQ(tabbar_->IndexOfDocument(wb::WBID(6, "alice")), 5);
  EXPECT_TRUE(tabs_->isTabEnabled(5));
  // One whose document the user gives up before it came goes at once.
  Bar()->AddImport(Info(7, "alice", "late.pdf"));
  analysis->OnAnalyseEnd(wb::WBID(7, "alice"), 0);
  Bar()->RemoveImport(Info(7, "alice", "late.pdf"));
  ASSERT_EQ(tabbar_->IndexOfImport(wb::WBID(7, "alice")), 6);
  tabbar_->OnTabCloseRequested(6);
  EXPECT_EQ(tabbar_->IndexOfImport(wb::WBID(7, "alice")), -1);
  EXPECT_EQ(tabs_->count(), 6);
}

TEST_F(WhiteboardTabbarImportTest, APdfCountsItsPagesInItsTabAndTakesItsPlace) {
  const QString path = Path("report.pdf");
  WritePdf(path, 3);
  const wb::WBID id = Open(path);
  ASSERT_EQ(tabbar_->IndexOfImport(id), 1);
  EXPECT_EQ(tabs_->tabText(1), "  report.pdf");
  EXPECT_EQ(tabs_->currentIndex(), 0) << "the home page stays chosen";
  EXPECT_FALSE(tabbar_->task_widget()->isVisible());

  ASSERT_TRUE(WaitFor([&] { return tabbar_->IndexOfDocument(id) == 1; }));
  EXPECT_EQ(recorder_->texts,
            (std::vector<QString>{"  report.pdf 1/3", "  report.pdf 2/3",
                                  "  report.pdf 3/3"}));
  // Kept from the end of the analysis until the document came.
  EXPECT_EQ(recorder_->kept_at_removal, (std::vector<bool>{true}));
  EXPECT_EQ(tabs_->count(), 2);
  EXPECT_EQ(tabs_->tabText(1), "  report.pdf");
  EXPECT_TRUE(tabs_->isTabEnabled(1));
  EXPECT_EQ(IdAt(1), id);
  EXPECT_EQ(tabbar_->IndexOfImport(id), -1);
}

TEST_F(WhiteboardTabbarImportTest, ItsCloseBoxCancelsAndAFailureLeavesNoTab) {
  const QString good = Path("cancelled.pdf");
  WritePdf(good, 2);
  const wb::WBID cancelled = Open(good);
  ASSERT_EQ(tabbar_->IndexOfImport(cancelled), 1);
  auto* close =
      qobject_cast<QAbstractButton*>(tabs_->tabButton(1, QTabBar::RightSide));
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_EQ(tabs_->count(), 1);
  Settle();
  EXPECT_EQ(tabs_->count(), 1);
  EXPECT_FALSE(alice_->engine.HasDocument(cancelled));
  EXPECT_EQ(window_->pages()->currentIndex(), WhiteboardWindow::kHomePageIndex);

  // A file that is no PDF fails in its analysis; its tab goes with it.
  const QString bad = Path("broken.pdf");
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nthis is no document at all\n");
  }
  const wb::WBID failed = Open(bad);
  EXPECT_EQ(tabbar_->IndexOfImport(failed), 1);
  ASSERT_TRUE(WaitFor([&] { return tabbar_->IndexOfImport(failed) < 0; }));
  Settle();
  EXPECT_EQ(Texts(), (std::vector<QString>{"Homepage"}));
  EXPECT_FALSE(alice_->engine.HasDocument(failed));
}

}  // namespace
