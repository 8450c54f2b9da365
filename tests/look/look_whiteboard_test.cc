// The whiteboard's window, menus and dialogs in each theme and language,
// on the private X server's screen of 1280 x 800 or 1920 x 1080, over the
// engine of an in-process whiteboard room in which the other participant opened
// two documents: the window at the size of a restored main frame on its home
// page and on a document, each menu of its tool bars and each dialog,
// checked (look_checks.h) and pictured for the gallery. One case per theme
// and language, a program run of its own.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QResource>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_file_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_graphical_tool_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_item_order_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_line_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_text_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_view_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_new_document_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_task_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "tests/look/look_catalogue.h"
#include "tests/look/look_checks.h"
#include "tests/look/look_run.h"

namespace look {
namespace {

// A name longer than a tab holds.
constexpr char kLongName[] = "Homework of the second week with answers.pdf";

class WhiteboardLook : public wb_testing::WhiteboardRoomTest,
                       public testing::WithParamInterface<Look> {};

// Every tab is named in whole by its tool tip where its caption is cut.
void CheckTabs(QTabBar* tabs, const std::string& what) {
  for (int i = 0; i < tabs->count(); ++i) {
    const QString text = tabs->tabText(i).trimmed();
    const int need = tabs->fontMetrics().horizontalAdvance(text);
    QWidget* close = tabs->tabButton(i, QTabBar::RightSide);
    const int room =
        tabs->tabRect(i).width() - 20 - (close ? close->width() : 0);
    if (need > room) {
      QTextDocument tip;
      tip.setHtml(tabs->tabToolTip(i));
      EXPECT_EQ(tip.toPlainText().replace(QChar::Nbsp, ' ').trimmed(), text)
          << what << ": tab \"" << text.toStdString()
          << "\" is cut without its name in the tool tip \""
          << tabs->tabToolTip(i).toStdString() << "\"";
    }
  }
}

TEST_P(WhiteboardLook, EveryWindowReads) {
  const Look look = GetParam();
  if (!ScreenFits(look))
    GTEST_SKIP()
        << "a case of the other screen size runs as a process of its own";
  ASSERT_TRUE(DisplayReady()) << "openbox did not start";
  const Options options = OptionsFor(look);
  wb_launcher::WhiteboardSetting setting = wb_testing::QuietSetting();
  // The program's embedded sheets and pictures and its whiteboard picture
  // bundle beside it, as the program has them.
  conf::InitConfResources();
  const QString bundle =
      QStringLiteral(BRV_PROGRAM_FOLDER "/bin/skin/wb_resource.rcc");
  ASSERT_TRUE(QResource::registerResource(bundle));
  ASSERT_TRUE(Start(setting, QStringLiteral(BRV_PROGRAM_FOLDER), look.language,
                    look.theme));
  auto top = std::make_unique<QWidget>();
  top->setWindowTitle(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Electronic whiteboard")));
  auto* window =
      static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top.get()));
  ASSERT_NE(window, nullptr);
  auto* tabs = window->findChild<QTabBar*>("wb_doc_tabbar");
  ASSERT_NE(tabs, nullptr);
  NewDocument(bob_, kLongName, 2, 1);
  NewDocument(bob_, "Plan", 1, 2);
  ASSERT_TRUE(WaitFor([&] { return tabs->count() == 3; }));

  const wb::WBItemDrawConfig config;
  const std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>>
      kOpenings = {
          {"WBFileMenu", [](QWidget* p) { return new WBFileMenu(p); }},
          {"WBGraphicalToolMenu",
           [](QWidget* p) { return new WBGraphicalToolMenu(p); }},
          {"WBItemOrderMenu",
           [](QWidget* p) { return new WBItemOrderMenu(p); }},
          {"WBLineSytleMenu",
           [&](QWidget* p) { return new WBLineSytleMenu(false, config, p); }},
          {"WBFillSytleMenu",
           [&](QWidget* p) { return new WBFillSytleMenu(false, config, p); }},
          {"WBTextSytleMenu",
           [&](QWidget* p) { return new WBTextSytleMenu(false, config, p); }},
          {"WBViewMenu", [](QWidget* p) { return new WBViewMenu(p); }},
          {"WBMoreMenu",
           [this](QWidget* p) {
             const wb::IWBDoc* doc = alice_->engine.GetActiveDocument();
             return new WBMoreMenu(doc ? doc->GetId() : wb::WBID(), p);
           }},
          {"WhiteboardNewDocumentDialog",
           [](QWidget* p) { return new WhiteboardNewDocumentDialog(p); }},
          {"WhiteboardTaskDialog",
           [](QWidget* p) { return new WhiteboardTaskDialog(p); }},
      };

  std::set<std::string> opened = {"ConfWhiteboardWindow"};
  QScreen* const screen = QGuiApplication::primaryScreen();
  const std::string size = SizeName(screen).toStdString();
  {
    // The size of a restored main frame's module panel.
    const QRect available = screen->availableGeometry();
    top->setGeometry(
        QRect(available.topLeft() + QPoint(40, 40), available.size() * 3 / 4));
    top->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top.get(), 10000)) << size;
    tabs->tabBarClicked(0);
    ASSERT_TRUE(WaitFor([&] {
      return window->pages()->currentIndex() ==
             WhiteboardWindow::kHomePageIndex;
    }));
    SaveForGallery(
        look, screen, "whiteboard_home",
        CheckWindow(top.get(), "whiteboard home at " + size, options));
    CheckTabs(tabs, "whiteboard at " + size);
    tabs->tabBarClicked(1);
    ASSERT_TRUE(WaitFor([&] {
      return window->pages()->currentIndex() ==
             WhiteboardWindow::kDocumentPageIndex;
    }));
    Settle();
    const QImage document =
        CheckWindow(top.get(), "whiteboard document at " + size, options);
    SaveForGallery(look, screen, "whiteboard_document", document);
    // Around the page, in the viewport and in the margin of the window it
    // scrolls, the views' colour, not the host's ground.
    QWidget* viewport = nullptr;
    for (QWidget* found : window->findChildren<QWidget*>("wb_views_viewport")) {
      if (found->isVisible())
        viewport = found;
    }
    ASSERT_NE(viewport, nullptr);
    const QPoint corner = top->frameGeometry().topLeft();
    for (const QWidget* part : {viewport, viewport->findChild<QWidget*>()}) {
      ASSERT_NE(part, nullptr);
      const QPoint at =
          part->mapToGlobal(QPoint(2, part->height() / 2)) - corner;
      EXPECT_EQ(
          QColor(document.pixel(at)).name().toStdString(),
          QColor(WhiteboardWrapper::kBackColor & 0xFFFFFF).name().toStdString())
          << "around the page at " << size << " in "
          << part->metaObject()->className();
    }
    for (const auto& [name, open] : kOpenings) {
      const std::string what = std::string(name) + " at " + size;
      QPointer<QWidget> shown = open(window);
      ASSERT_NE(shown, nullptr) << what;
      opened.insert(name);
      QImage picture;
      if (auto* menu = qobject_cast<QMenu*>(shown.data()))
        picture = CheckMenu(menu, top->geometry().center(), what, options);
      else {
        shown->show();
        picture = CheckWindow(shown, what, options);
      }
      SaveForGallery(look, screen, name, picture);
      if (shown)
        shown->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (shown)
        delete shown.data();
    }
  }
  RenewGallery();
  EXPECT_EQ(opened, OpenedBy(Opener::kWhiteboard));
  EXPECT_EQ(WbDataCenter::MissingStyleSheetLoads(), 0);
  top.reset();
  QResource::unregisterResource(bundle);
}

INSTANTIATE_TEST_SUITE_P(Themes, WhiteboardLook, EveryLook(), LookName);

}  // namespace
}  // namespace look
