// The conference whiteboard window in a room of the loopback servers: the
// program's data center enters as chair and shows the window on a private
// X server with openbox; bob and carol are headless brivantel-test-client
// peers. "Mark" opens the view tool bar over bob's document; a pen stroke
// and a rectangle drawn with the mouse reach both peers as items of their
// types; a fill chosen from the item tool bar for the hollow rectangle
// reaches them with its colour and its style; every peer's board is then
// the room's.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_graphical_tool_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_page.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_item_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "tests/integration/tests/xcb/whiteboard_window_room.h"

namespace conf {
namespace {

// Closes the pop-up menu that opens next, after picking its entry of
// `data`.
void PickFromNextMenu(int data) {
  QTimer::singleShot(0, [data] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    for (QAction* action : menu->actions()) {
      if (!action->data().isNull() && action->data().toInt() == data) {
        action->trigger();
        break;
      }
    }
    menu->close();
  });
}

class WhiteboardWindowRoomTest : public WhiteboardWindowRoomFixture {
 protected:
  static wb::IWBToolBar::Target* Target() { return WbToolBarTarget(); }
  static wb::WBViewsMainWindow* Win() {
    WhiteboardWrapper* wrapper = WbWrapper();
    return wrapper && wrapper->views() ? wrapper->views()->main_window()
                                       : nullptr;
  }
  static WhiteboardViewToolbar* Bar() {
    return WhiteboardViewToolbar::instance();
  }
  void ClickTool(int id) {
    QTest::mouseClick(Bar()->tool_group()->button(id), Qt::LeftButton);
  }
  QPoint OnWindow(const wb::WBPoint& p) {
    const gfx::Point w = Win()->PageToWindowPoint(
        Target()->GetCurrentPageIndex(), gfx::Point(p.x, p.y));
    return QPoint(w.x(), w.y());
  }
  void Stroke(const std::vector<wb::WBPoint>& points) {
    QTest::mousePress(Win(), Qt::LeftButton, Qt::NoModifier,
                      OnWindow(points.front()));
    for (size_t i = 1; i < points.size(); ++i) {
      const QPoint p = OnWindow(points[i]);
      QMouseEvent move(QEvent::MouseMove, p, Win()->mapToGlobal(p),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Win(), &move);
    }
    QTest::mouseRelease(Win(), Qt::LeftButton, Qt::NoModifier,
                        OnWindow(points.back()));
  }
  // Both peers' OnItemAdded of the next item; bob's line.
  json ExpectAddedEverywhere(uint32_t type, const std::string& what) {
    json bobs;
    for (const char* peer : kPeers) {
      const json line = Expect(
          peer,
          [&](const json& l) {
            return WbEvent("OnItemAdded", {{"doc", doc_}})(l) &&
                   l["item"].value("type", 99u) == type;
          },
          what);
      if (std::string(peer) == kBob)
        bobs = line;
    }
    return bobs;
  }

  // Chair enters and shows the whiteboard window; both peers enter, bob
  // makes a document, the chair opens it and "Mark" shows the view tool
  // bar.
  void OpenBobsDocumentAndMark() {
    ASSERT_NO_FATAL_FAILURE(EnterChairWithWindow());
    for (const char* peer : kPeers)
      ASSERT_NO_FATAL_FAILURE(EnterPeer(peer));
    ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
    Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
           "the right to make documents");
    ASSERT_NO_FATAL_FAILURE(MakeBobsDocument("plan", 1));

    auto* tabs = window_->findChild<QTabBar*>("wb_doc_tabbar");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(Until([&] { return tabs->count() == 2; }));
    tabs->tabBarClicked(1);
    ASSERT_TRUE(Until([&] {
      return window_->pages()->currentIndex() ==
                 WhiteboardWindow::kDocumentPageIndex &&
             Target() && Target()->IsCurrentPageLoaded() && Win() &&
             Win()->isVisible();
    })) << "bob's document never showed";
    page_ = static_cast<WhiteboardDocumentPage*>(
        window_->pages()->widget(WhiteboardWindow::kDocumentPageIndex));
    ASSERT_NE(page_, nullptr);
    auto* mark = window_->findChild<QPushButton*>("doc_mark_button");
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->isEnabled());
    QTest::mouseClick(mark, Qt::LeftButton);
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Bar()));
  }

  WhiteboardDocumentPage* page_ = nullptr;
};

TEST_F(WhiteboardWindowRoomTest, DrawingAndRestylesReachThePeers) {
  ASSERT_NO_FATAL_FAILURE(OpenBobsDocumentAndMark());

  // The pen: a stroke of 30 points.
  ClickTool(WhiteboardViewToolbar::kFluorescentPen);
  std::vector<wb::WBPoint> stroke;
  for (int i = 0; i < 30; ++i)
    stroke.push_back({60 + 8 * i, 80 + (i % 5) * 6});
  Stroke(stroke);
  ExpectAddedEverywhere(wb::kItemMarker, "the pen's stroke");

  // A hollow rectangle from the graphical menu.
  wb::WBItemDrawConfig hollow = Target()->GetItemDrawConfig(wb::kItemRectangle);
  hollow.brushStyle = 0;
  Target()->SetItemDrawConfig(wb::kItemRectangle, hollow);
  PickFromNextMenu(WBGraphicalToolMenu::kRectangle);
  ClickTool(WhiteboardViewToolbar::kGraphical);
  Stroke({{300, 220}, {400, 280}, {500, 360}});
  const json rectangle =
      IdOf(ExpectAddedEverywhere(wb::kItemRectangle, "the rectangle")["item"]);
  for (const char* peer : kPeers)
    EXPECT_EQ(0, Item(peer, rectangle)["brush"].value("style", -1)) << peer;

  // Selected, it offers the item tool bar; a fill from it makes the
  // rectangle solid on every board.
  Target()->SetTool(wb::kToolSelect);
  Target()->StopDrawing();
  const QPoint edge = OnWindow({300, 290});
  QTest::mousePress(Win(), Qt::LeftButton, Qt::NoModifier, edge);
  QTest::mouseRelease(Win(), Qt::LeftButton, Qt::NoModifier, edge);
  ASSERT_TRUE(Until([&] {
    return page_->item_toolbar() && page_->item_toolbar_timer()->isActive();
  })) << "selecting the rectangle offered no item tool bar";
  page_->item_toolbar_timer()->stop();
  QMetaObject::invokeMethod(page_->item_toolbar_timer(), "timeout");
  WhiteboardItemToolbar* bar = page_->item_toolbar();
  ASSERT_TRUE(bar->isVisible());
  {
    WBFillSytleMenu fill(true, bar->config(), bar);
    auto* green = fill.findChild<QPushButton*>("green_button");
    ASSERT_NE(green, nullptr);
    green->click();
  }
  for (const json& line : ExpectPeersTell("OnItemsUpdated", rectangle)) {
    EXPECT_EQ(static_cast<uint32_t>(wb::kDrawBrushColor | wb::kDrawBrushStyle),
              line.value("mask", 0u))
        << line;
  }
  // Solid on the chair's board and on the peers'.
  wb::IWBPage* page = ChairDoc() ? ChairDoc()->GetPage(0) : nullptr;
  ASSERT_NE(page, nullptr);
  wb::IWBItem* own = nullptr;
  for (wb::IWBItem* item : page->GetItems()) {
    if (item->GetKey().id == WbIdOf(rectangle))
      own = item;
  }
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(1, own->GetBrushStyle());
  for (const char* peer : kPeers) {
    const json item = Item(peer, rectangle);
    EXPECT_EQ(1, item["brush"].value("style", -1)) << peer << ": " << item;
  }
  ExpectConverged({kBob, kCarol}, doc_);
}

}  // namespace
}  // namespace conf
