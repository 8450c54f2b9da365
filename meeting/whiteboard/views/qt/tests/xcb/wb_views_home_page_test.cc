// The home page and the analysis window on a private X server with
// openbox, beside the view set over the two engines of an
// in-process room: the home page's buttons make and open documents through
// the controller, which reports their analysis to the window only while
// the window shows that document; the reports leave what the window shows
// on the screen alone. The file dialog is Qt's own, answered through its
// widgets.
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/file_dialog_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/recording_tab_bar_target.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_analysis_window.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

constexpr uint32_t kBackColor = 0xFF525659u;

std::string IdText(const WBID& id) {
  return std::to_string(id.number) + "@" + id.owner;
}

// The view set's analysis window, writing down the reports that reach it.
class LoggingAnalysisWindow : public WBViewsAnalysisWindow {
 public:
  LoggingAnalysisWindow(QWidget* parent, uint32_t background)
      : WBViewsAnalysisWindow(parent, background) {}

  std::vector<std::string> reports;

  void OnAnalyseState(const WBID& id, int result) override {
    reports.push_back("state " + IdText(id) + " " + std::to_string(result));
    WBViewsAnalysisWindow::OnAnalyseState(id, result);
  }
  void OnAnalyseProgress(const WBID& id,
                         int32_t pages_done,
                         int32_t page_count) override {
    reports.push_back("progress " + IdText(id) + " " +
                      std::to_string(pages_done) + "/" +
                      std::to_string(page_count));
    WBViewsAnalysisWindow::OnAnalyseProgress(id, pages_done, page_count);
  }
  void OnAnalyseEnd(const WBID& id, int result) override {
    reports.push_back("end " + IdText(id) + " " + std::to_string(result));
    WBViewsAnalysisWindow::OnAnalyseEnd(id, result);
  }
};

class HomePageScreenTest : public ::testing::Test {
 protected:
  HomePageScreenTest() {
    InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    top_.setWindowFlag(Qt::FramelessWindowHint);
    top_.move(40, 40);
    top_.resize(900, 560);
    host_ = new QWidget(&top_);
    host_->setGeometry(0, 0, 560, 560);
    analysis_ = new LoggingAnalysisWindow(&top_, kBackColor);
    analysis_->setGeometry(600, 20, 240, 160);
    views_ = std::make_unique<WBViews>(&alice_->engine);
    EXPECT_TRUE(views_->Initialize(host_, kBackColor, nullptr, nullptr, nullptr,
                                   analysis_, false));
    tabs_ = std::make_unique<qttest::RecordingTabBarTarget>(
        views_->tab_bar_target());
    home_ = new WBViewsHomePageWindow(
        &top_, tabs_.get(), views_->analysis_window_target(), kBackColor);
    home_->setGeometry(600, 220, 280, 120);
    top_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top_));
  }
  ~HomePageScreenTest() override {
    views_.reset();
    UninitWhiteboardRenderer();
  }

  // Turns the room, the base loop and Qt's until `done` or 15 s.
  bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      room_.Pump();
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (done())
        return true;
      if (timer.elapsed() > 15000)
        return false;
    }
  }
  size_t DocCount() {
    std::vector<IWBDoc*> docs;
    alice_->engine.GetDocuments(&docs);
    return docs.size();
  }
  // The analysis window as the screen shows it.
  QImage GrabAnalysis() {
    return conf::GrabScreenRect(
        QRect(analysis_->mapToGlobal(QPoint(0, 0)), analysis_->size()));
  }
  bool ShowsBackground(const QImage& grab) {
    if (grab.size() != analysis_->size())
      return false;
    for (int y = 0; y < grab.height(); ++y) {
      for (int x = 0; x < grab.width(); ++x) {
        if ((grab.pixel(x, y) | 0xFF000000u) != kBackColor)
          return false;
      }
    }
    return true;
  }

  base::MessageLoop loop_;
  WbInitializer initializer_{false};
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  QWidget top_;
  QWidget* host_ = nullptr;
  LoggingAnalysisWindow* analysis_ = nullptr;
  WBViewsHomePageWindow* home_ = nullptr;
  std::unique_ptr<WBViews> views_;
  std::unique_ptr<qttest::RecordingTabBarTarget> tabs_;
};

TEST_F(HomePageScreenTest, ReportsReachTheWindowOnlyForItsDocument) {
  QImage before;
  ASSERT_TRUE(WaitFor([&] {
    before = GrabAnalysis();
    return ShowsBackground(before);
  }));
  struct Case {
    const char* name;
    // Whether the window is turned to another document once the
    // controller has set the new one.
    bool other_document;
  } kCases[] = {
      {"the document the controller set", false},
      {"another document", true},
      {"the set document again", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const size_t docs = DocCount();
    tabs_->requests.clear();
    analysis_->reports.clear();
    QTest::mouseClick(home_->new_button(), Qt::LeftButton);
    EXPECT_EQ(tabs_->requests, std::vector<std::string>{"new Test Document"});
    const std::vector<WBID> tasks = views_->GetAnalysisTaskIds();
    ASSERT_EQ(tasks.size(), 1u);
    const WBID task = tasks[0];
    EXPECT_EQ(analysis_->GetDocId(), task);
    const WBID other(task.number + 100, "zed");
    if (c.other_document) {
      analysis_->SetDocId(other);
      analysis_->reports.clear();
    }
    ASSERT_TRUE(WaitFor([&] {
      return !views_->HasAnalysisTasks() && DocCount() == docs + 1 &&
             room_.EveryoneLoaded(docs + 1);
    }));
    if (c.other_document) {
      EXPECT_TRUE(analysis_->reports.empty()) << analysis_->reports.front();
      EXPECT_EQ(analysis_->GetDocId(), other);
    } else {
      // Every page's progress and the end, all about the set document.
      ASSERT_FALSE(analysis_->reports.empty());
      EXPECT_EQ(analysis_->reports.back(), "end " + IdText(task) + " 0");
      int progress = 0;
      for (const std::string& report : analysis_->reports) {
        EXPECT_NE(report.find(" " + IdText(task) + " "), std::string::npos)
            << report;
        progress += report.rfind("progress ", 0) == 0 ? 1 : 0;
      }
      EXPECT_GT(progress, 0);
    }
    // The screen shows the window as it was before any report.
    const QImage after = GrabAnalysis();
    EXPECT_TRUE(ShowsBackground(after));
    EXPECT_EQ(after, before);
  }
}

TEST_F(HomePageScreenTest, OpenDocumentReachesTheEngineWithTheChosenPath) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // A picture the image analyser makes a one-page document of, under a
  // name with Latin, CJK and a space in it.
  const std::string base_name = "Tafel \xC3\xBC \xE7\x99\xBD\xE6\x9D\xBF";
  const std::string file_name = base_name + ".png";
  const std::string path = dir.GetPath().value() + "/" + file_name;
  QImage picture(64, 48, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
  ASSERT_TRUE(std::filesystem::exists(path));

  // The dialog starts in the working folder: the file's, so that its name
  // alone is typed.
  qttest::ScopedCurrentDir in_folder(
      QString::fromStdString(dir.GetPath().value()));
  auto choose = [&](QFileDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    qttest::TypeText(edit, QString::fromStdString(file_name));
    QPushButton* open = qttest::DialogButton(dialog, QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
  };

  // While a new document is still being made, no dialog opens.
  {
    qttest::FileDialogWatcher dialogs(choose);
    QTest::mouseClick(home_->new_button(), Qt::LeftButton);
    ASSERT_TRUE(views_->HasAnalysisTasks());
    QTest::mouseClick(home_->open_button(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(tabs_->requests, std::vector<std::string>{"new Test Document"});
    ASSERT_TRUE(WaitFor([&] {
      return !views_->HasAnalysisTasks() && views_->GetTabInfos().size() == 1;
    }));
  }
  // A cancelled dialog opens nothing.
  {
    qttest::FileDialogWatcher dialogs;
    tabs_->requests.clear();
    QTest::mouseClick(home_->open_button(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(tabs_->requests.empty());
    EXPECT_FALSE(views_->HasAnalysisTasks());
  }
  // The chosen file is opened by the engine under its own name.
  {
    qttest::FileDialogWatcher dialogs(choose);
    const size_t docs = DocCount();
    QTest::mouseClick(home_->open_button(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(tabs_->requests, std::vector<std::string>{"open " + path + "|"});
    const std::vector<WBID> tasks = views_->GetAnalysisTaskIds();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(analysis_->GetDocId(), tasks[0]);
    EXPECT_EQ(alice_->engine.GetImportSourcePath(tasks[0]), path);
    EXPECT_EQ(alice_->engine.GetImportName(tasks[0]), file_name);
    ASSERT_TRUE(WaitFor([&] {
      return !views_->HasAnalysisTasks() && DocCount() == docs + 1 &&
             views_->GetTabInfos().size() == docs + 1;
    }));
    // The new document's tab carries the file's name and type.
    int tabs_of_file = 0;
    std::string tab_list;
    for (const WbTabInfo& info : views_->GetTabInfos()) {
      tabs_of_file += info.name == file_name && info.fileType == ".png";
      tab_list += " [" + info.name + "|" + info.fileType + "]";
    }
    EXPECT_EQ(tabs_of_file, 1) << tab_list;
    ASSERT_FALSE(analysis_->reports.empty());
    EXPECT_EQ(analysis_->reports.back(), "end " + IdText(tasks[0]) + " 0");
  }
}

}  // namespace
}  // namespace wb
