// The whiteboard window over the views of an engine of an in-process room,
// in a top-level window on a private X server with openbox: the home page
// at start, the other participant's documents as tabs with the document
// page and its page list, paging with the tool bar, closing tabs with and
// without the question, and new documents from the home page.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QResource>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_tabbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

class WhiteboardWindowTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override { ASSERT_NE(kDisplay, nullptr); }
  void TearDown() override { top_.reset(); }

  void Open(const wb_launcher::WhiteboardSetting& setting = QuietSetting()) {
    ASSERT_TRUE(Start(setting));
    top_ = std::make_unique<QWidget>();
    top_->move(40, 40);
    top_->resize(1000, 760);
    window_ =
        static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top_.get()));
    ASSERT_NE(window_, nullptr);
    top_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
    tabs_ = window_->findChild<QTabBar*>("wb_doc_tabbar");
    ASSERT_NE(tabs_, nullptr);
  }

  int Page() { return window_->pages()->currentIndex(); }
  QComboBox* PageList() { return window_->findChild<QComboBox*>("page_combo"); }
  // `count` tabs, none of them a file's still being imported (which cannot
  // be chosen).
  bool WaitForTabs(int count) {
    return WaitFor([&] {
      if (tabs_->count() != count)
        return false;
      for (int index = 0; index < count; ++index) {
        if (!tabs_->isTabEnabled(index))
          return false;
      }
      return true;
    });
  }
  void Click(const char* name) {
    auto* button = window_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  std::unique_ptr<QWidget> top_;
  WhiteboardWindow* window_ = nullptr;
  QTabBar* tabs_ = nullptr;
};

TEST_F(WhiteboardWindowTest, StartsOnTheHomePage) {
  Open();
  EXPECT_EQ(Page(), WhiteboardWindow::kHomePageIndex);
  ASSERT_EQ(tabs_->count(), 1);
  EXPECT_EQ(tabs_->tabText(0), "Homepage");
  EXPECT_EQ(tabs_->tabButton(0, QTabBar::RightSide), nullptr);
  EXPECT_FALSE(tabs_->tabData(0).isValid());
  auto* title = window_->findChild<QLabel*>("whiteboard_title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Electronic whiteboard");
  EXPECT_TRUE(title->isVisible());
  EXPECT_FALSE(window_->findChild<QWidget*>("task_widget")->isVisible());
}

TEST_F(WhiteboardWindowTest, AnotherParticipantsDocumentGetsItsTabAndPages) {
  Open();
  NewDocument(bob_, "Lesson <b>3</b>", 3, 1);
  ASSERT_TRUE(WaitForTabs(2));
  EXPECT_EQ(tabs_->tabText(1), "  Lesson <b>3</b>");
  // Shown as plain text: the markup of a peer's name is not rendered.
  EXPECT_EQ(tabs_->tabToolTip(1), Qt::convertFromPlainText("Lesson <b>3</b>"));
  EXPECT_FALSE(tabs_->tabToolTip(1).startsWith(" "));

  // Shown: the document page with its page list.
  tabs_->tabBarClicked(1);
  ASSERT_TRUE(WaitFor([&] {
    return Page() == WhiteboardWindow::kDocumentPageIndex &&
           PageList()->count() == 3;
  }));
  EXPECT_EQ(PageList()->itemText(0), "1/3");
  EXPECT_EQ(PageList()->itemText(2), "3/3");
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 0; }));
  Click("next_page_button");
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 1; }));
  EXPECT_EQ(PageList()->currentText(), "2/3");
  Click("previous_page_button");
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 0; }));
  PageList()->activated(2);
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 2; }));
  EXPECT_EQ(alice_->engine.GetActiveDocument() != nullptr, true);

  // Home and back: the tab bar's home tab.
  tabs_->tabBarClicked(0);
  ASSERT_TRUE(
      WaitFor([&] { return Page() == WhiteboardWindow::kHomePageIndex; }));
}

// How many pixels of `widget`, as it paints itself, differ from its first.
int InkedPixels(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  if (image.isNull())
    return 0;
  const QRgb paper = image.pixel(0, 0);
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      inked += image.pixel(x, y) != paper;
  }
  return inked;
}

// The tool bar's previous and next page buttons show their pictures, and
// Page Down and Page Up in the page area turn pages as they do.
TEST_F(WhiteboardWindowTest, PageButtonsShowPicturesAndPageKeysTurnPages) {
  // The program's picture bundle, as the program has it beside itself.
  const QString bundle =
      QStringLiteral(BRV_PROGRAM_FOLDER "/bin/skin/wb_resource.rcc");
  ASSERT_TRUE(QResource::registerResource(bundle));
  struct Unregister {
    QString path;
    ~Unregister() { QResource::unregisterResource(path); }
  } unregister{bundle};
  Open();
  NewDocument(bob_, "Lesson", 3, 1);
  ASSERT_TRUE(WaitForTabs(2));
  tabs_->tabBarClicked(1);
  ASSERT_TRUE(WaitFor([&] {
    return Page() == WhiteboardWindow::kDocumentPageIndex &&
           PageList()->count() == 3 && PageList()->currentIndex() == 0;
  }));
  for (const char* name : {"previous_page_button", "next_page_button"}) {
    SCOPED_TRACE(name);
    auto* button = window_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->toolTip().isEmpty());
    // A 16-pixel arrow, not an empty square.
    EXPECT_GT(InkedPixels(button), 20);
  }
  QWidget* area = WbWrapper()->views()->main_window();
  ASSERT_NE(area, nullptr);
  QTest::keyClick(area, Qt::Key_PageDown);
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 1; }));
  QTest::keyClick(area, Qt::Key_PageUp);
  ASSERT_TRUE(WaitFor([&] { return PageList()->currentIndex() == 0; }));
}

// A presentation's slide show is played from the window's own tool bar:
// play starts it, next step moves it on, stop ends it; a document that is
// no presentation shows no show buttons.
TEST_F(WhiteboardWindowTest, APresentationsShowPlaysFromTheToolBar) {
  const QString bundle =
      QStringLiteral(BRV_PROGRAM_FOLDER "/bin/skin/wb_resource.rcc");
  ASSERT_TRUE(QResource::registerResource(bundle));
  struct Unregister {
    QString path;
    ~Unregister() { QResource::unregisterResource(path); }
  } unregister{bundle};
  Open();
  const wb::WBID board = NewDocument(bob_, "board", 2, 1);
  // Named after its file, as an imported one is: its type is the file's.
  wb::WBID deck;
  ASSERT_EQ(0, bob_->engine.NewDocument("deck.PPTX", "New document", 400, 300,
                                        3, &deck));
  ASSERT_TRUE(WaitForTabs(3));
  auto* play = window_->findChild<QPushButton*>("play_show_button");
  auto* step = window_->findChild<QPushButton*>("next_step_button");
  auto* stop = window_->findChild<QPushButton*>("stop_show_button");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(step, nullptr);
  ASSERT_NE(stop, nullptr);
  const auto shown = [&](const wb::WBID& id) {
    wb::IWBDoc* doc = alice_->engine.FindDocument(id);
    return doc && alice_->engine.GetActiveDocument() == doc &&
           Page() == WhiteboardWindow::kDocumentPageIndex;
  };
  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(board));
  ASSERT_TRUE(WaitFor([&] { return shown(board); }));
  Settle();
  EXPECT_FALSE(play->isVisible());
  EXPECT_FALSE(stop->isVisible());

  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(deck));
  ASSERT_TRUE(WaitFor([&] { return shown(deck) && play->isVisible(); }));
  for (QPushButton* button : {play, step, stop}) {
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->toolTip().isEmpty());
  }
  EXPECT_TRUE(play->isEnabled());
  EXPECT_FALSE(step->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  // Each shows its picture, a button that does nothing now a fainter one.
  const QImage step_off = step->grab().toImage();
  EXPECT_GT(InkedPixels(play), 20);
  EXPECT_GT(InkedPixels(step), 20);
  // The show is the document's own (the engine sends it to the room
  // while it syncs the view).
  wb::IWBDoc* shown_deck = alice_->engine.FindDocument(deck);
  ASSERT_NE(shown_deck, nullptr);

  Click("play_show_button");
  ASSERT_TRUE(WaitFor([&] {
    return shown_deck->GetPlayState().playing != 0 && stop->isEnabled();
  }));
  EXPECT_FALSE(play->isEnabled());
  EXPECT_TRUE(step->isEnabled());
  EXPECT_NE(step->grab().toImage(), step_off);
  const int32_t before = shown_deck->GetActivePageIndex();
  Click("next_step_button");
  ASSERT_TRUE(
      WaitFor([&] { return shown_deck->GetActivePageIndex() == before + 1; }));
  Click("stop_show_button");
  ASSERT_TRUE(WaitFor([&] {
    return shown_deck->GetPlayState().playing == 0 && play->isEnabled();
  }));
  EXPECT_FALSE(stop->isEnabled());
}

// Closing: the first of three activates its right neighbour, the rightmost
// its left one, the last shows the home page; the tab goes only when the
// views say the document did.
TEST_F(WhiteboardWindowTest, ClosingTabsChoosesTheNeighbour) {
  Open();
  NewDocument(bob_, "one", 1, 1);
  NewDocument(bob_, "two", 1, 2);
  NewDocument(bob_, "three", 1, 3);
  ASSERT_TRUE(WaitForTabs(4));
  tabs_->tabBarClicked(1);
  ASSERT_TRUE(WaitFor([&] { return tabs_->currentIndex() == 1; }));
  auto* bar = window_->findChild<WhiteboardTabbar*>("wb_tabbar");
  ASSERT_NE(bar, nullptr);

  bar->OnTabCloseRequested(1);
  ASSERT_TRUE(WaitForTabs(3));
  EXPECT_EQ(tabs_->tabText(1), "  two");
  ASSERT_TRUE(WaitFor([&] { return tabs_->currentIndex() == 1; }));

  tabs_->tabBarClicked(2);
  ASSERT_TRUE(WaitFor([&] { return tabs_->currentIndex() == 2; }));
  bar->OnTabCloseRequested(2);
  ASSERT_TRUE(WaitForTabs(2));
  EXPECT_EQ(tabs_->tabText(1), "  two");
  EXPECT_EQ(Page(), WhiteboardWindow::kDocumentPageIndex);

  bar->OnTabCloseRequested(1);
  ASSERT_TRUE(WaitForTabs(1));
  EXPECT_EQ(Page(), WhiteboardWindow::kHomePageIndex);
  EXPECT_TRUE(WaitFor([&] { return bob_->engine.GetDocumentCount() == 0; }));

  // The home tab is never closed; without the right nothing is.
  bar->OnTabCloseRequested(0);
  NewDocument(bob_, "kept", 1, 1);
  ASSERT_TRUE(WaitForTabs(2));
  launcher_.allow_data_operation = false;
  bar->OnTabCloseRequested(1);
  Settle();
  EXPECT_EQ(tabs_->count(), 2);
}

// "New document" without the dialog: the named default, the settings'
// page size and count, and the document reaches the other participant.
TEST_F(WhiteboardWindowTest, NewDocumentFromTheHomePage) {
  wb_launcher::WhiteboardSetting setting = QuietSetting();
  setting.document_size = kWbPageSizeA4;
  setting.document_page_number = 5;
  Open(setting);
  Click("new_doc_button");
  ASSERT_TRUE(WaitForTabs(2));
  EXPECT_EQ(tabs_->tabText(1), "  New document");
  ASSERT_TRUE(WaitFor([&] {
    wb::WBClientDoc* doc = bob_->FirstDoc();
    return doc && doc->GetPageCount() == 5;
  }));
  EXPECT_EQ(Page(), WhiteboardWindow::kDocumentPageIndex);
  // The file menu's signal runs the same command, the page hidden or not;
  // without the right it asks the host and stops.
  launcher_.allow_data_operation = false;
  const int asked = launcher_.data_operation_queries;
  emit WbDataCenter::GetInstance(false)->control_center()->sig_NewDocument();
  EXPECT_EQ(launcher_.data_operation_queries, asked + 1);
  Settle();
  EXPECT_EQ(alice_->engine.GetDocumentCount(), 1);
}

}  // namespace
