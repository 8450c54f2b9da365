// The document tab bar as a host's tab bar of the view set, with the two
// engines of an in-process room: the controller's records add, activate
// and remove its tabs, and presses on them reach the controller, whose
// answers move the active tab. The program's other file starts the server.
#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"

namespace wb {
namespace {

constexpr uint32_t kBackColor = 0xFF525659u;

class WbViewsTabBarRoomTest : public ::testing::Test {
 protected:
  WbViewsTabBarRoomTest() {
    InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
  }
  ~WbViewsTabBarRoomTest() override {
    // The controller detaches from the host's bar before the bar goes.
    views_.reset();
    top_.reset();
    UninitWhiteboardRenderer();
  }

  WBID NewDocument(test::RoomClient* client,
                   const std::string& name,
                   const std::string& file_name,
                   size_t docs) {
    WBID id;
    EXPECT_EQ(0, client->engine.NewDocument(name, file_name, 400, 300, 2, &id));
    EXPECT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(docs); }));
    return id;
  }

  void Start() {
    top_ = std::make_unique<QWidget>();
    top_->move(40, 40);
    top_->resize(760, 560);
    auto* layout = new QVBoxLayout(top_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new WBViewsTabBar(nullptr);
    bar_->setFixedHeight(WBViewsTabBar::TabHeight());
    layout->addWidget(bar_);
    auto* host = new QWidget;
    layout->addWidget(host, 1);
    top_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
    views_ = std::make_unique<WBViews>(&alice_->engine);
    ASSERT_TRUE(views_->Initialize(host, kBackColor, nullptr, bar_, nullptr,
                                   nullptr, true));
    ASSERT_EQ(bar_->GetTarget(),
              static_cast<IWBViews*>(views_.get())->GetTabBarTarget());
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

  // "name+" for the active tab, home first.
  std::vector<std::string> Tabs() const {
    std::vector<std::string> shown;
    auto text = [](WBViewsTabBarButton* tab) {
      return tab->title().toStdString() + (tab->IsActive() ? "+" : "");
    };
    shown.push_back(text(bar_->home_tab()));
    for (WBViewsTabBarButton* tab : bar_->tabs())
      shown.push_back(text(tab));
    return shown;
  }
  WBViewsTabBarButton* Tab(const std::string& title) const {
    for (WBViewsTabBarButton* tab : bar_->tabs()) {
      if (tab->title().toStdString() == title)
        return tab;
    }
    return nullptr;
  }
  void Press(WBViewsTabBarButton* tab, QPoint at = QPoint(30, 15)) {
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, at);
  }

  base::MessageLoop loop_;
  WbInitializer initializer_{false};
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  std::unique_ptr<QWidget> top_;
  WBViewsTabBar* bar_ = nullptr;
  std::unique_ptr<WBViews> views_;
};

TEST_F(WbViewsTabBarRoomTest, TheControllersRecordsAndAnswersMoveTheTabs) {
  // Two documents of one name: separate tabs.
  const WBID first = NewDocument(alice_, "Plan", "plan", 1);
  const WBID second = NewDocument(alice_, "Plan", "plan", 2);
  alice_->engine.SetActiveDocument(alice_->engine.FindDocument(first));
  room_.Pump();
  Start();
  IWBTabBar::Target* target = bar_->GetTarget();
  ASSERT_EQ(Tabs(), (std::vector<std::string>{"Home", "Plan+", "Plan"}));
  EXPECT_EQ(bar_->tabs()[0]->tab_info(), target->GetTabInfo(first));
  EXPECT_EQ(bar_->tabs()[1]->tab_info(), target->GetTabInfo(second));
  // Blank documents come from no file: the icon of an unknown type.
  for (WBViewsTabBarButton* tab : bar_->tabs()) {
    EXPECT_EQ(tab->tab_info().fileType, "");
    EXPECT_EQ(tab->icon().cacheKey(),
              WbImageResourceCache::Instance()
                  ->GetPixmap(QStringLiteral("script.png"))
                  ->cacheKey());
  }

  // A peer's document gets a tab at the end.
  const WBID third = NewDocument(bob_, "Notes", "notes", 3);
  ASSERT_TRUE(WaitFor([&] { return bar_->tabs().size() == 3; }));
  EXPECT_EQ(bar_->tabs()[2]->tab_info(), target->GetTabInfo(third));
  EXPECT_EQ(bar_->tabs()[0]->tab_info().id, first);

  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> tabs;
    WBID active;  // number -1: none
  } kSteps[] = {
      {"the second Plan",
       [&] { Press(bar_->tabs()[1]); },
       {"Home", "Plan", "Plan+", "Notes"},
       second},
      {"the active tab again: nothing",
       [&] { Press(bar_->tabs()[1]); },
       {"Home", "Plan", "Plan+", "Notes"},
       second},
      {"home",
       [&] { Press(bar_->home_tab()); },
       {"Home+", "Plan", "Plan", "Notes"},
       WBID()},
      {"the peer's document",
       [&] { Press(Tab("Notes")); },
       {"Home", "Plan", "Plan", "Notes+"},
       third},
      // Closing the second Plan: the next is Notes after it, and the first
      // Plan keeps its tab.
      {"the second Plan's close icon",
       [&] { Press(bar_->tabs()[1], bar_->tabs()[1]->CloseRect().center()); },
       {"Home", "Plan", "Notes+"},
       third},
      {"the last document's close icon: the one before it",
       [&] { Press(Tab("Notes"), Tab("Notes")->CloseRect().center()); },
       {"Home", "Plan+"},
       first},
      {"the only document's: home",
       [&] { Press(Tab("Plan"), Tab("Plan")->CloseRect().center()); },
       {"Home+"},
       WBID()},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_TRUE(WaitFor([&] { return Tabs() == s.tabs; }));
    EXPECT_EQ(Tabs(), s.tabs);
    IWBDoc* active = alice_->engine.GetActiveDocument();
    EXPECT_EQ(active ? active->GetId() : WBID(), s.active);
  }
  // Everyone closed the documents.
  EXPECT_TRUE(WaitFor([&] { return bob_->engine.GetDocumentCount() == 0; }));
}

}  // namespace
}  // namespace wb
