// The item pop-up over the main drawing window on a private X server with
// openbox: selecting a drawn item offers the options bar beside it once
// the show timer runs, the bar shows on the framebuffer, and choices from
// its menus reach the engine's page as update and order commands, which a
// second client of an in-process room receives.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/options_menu_choice.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_test_views.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

constexpr uint32_t kBackColor = 0xFF525659u;
constexpr uint32_t kFill = 0xFFE0C000u;

// What the second client's engine reports about items.
class ItemLog : public IWBClientObserver {
 public:
  void OnItemAdded(IWBDoc*, IWBPage*, IWBItem*, IWBItem* item) override {
    added.push_back(item);
  }
  void OnItemsUpdated(IWBDoc*,
                      IWBPage*,
                      const std::vector<IWBItem*>& items,
                      uint32_t mask) override {
    updates.push_back({items, mask});
  }
  void OnItemOrdered(IWBDoc*, IWBPage*, IWBItem*, IWBItem* item) override {
    ordered.push_back(item);
  }
  struct Update {
    std::vector<IWBItem*> items;
    uint32_t mask;
  };
  std::vector<IWBItem*> added;
  std::vector<Update> updates;
  std::vector<IWBItem*> ordered;
};

class WbViewsPopupMenuScreenTest : public ::testing::Test {
 protected:
  WbViewsPopupMenuScreenTest() {
    InitWhiteboardRenderer(std::make_unique<WbViewsRenderEngine>());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    WBID id;
    EXPECT_EQ(0,
              alice_->engine.NewDocument("board", "board", 400, 300, 1, &id));
    EXPECT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    doc_ = alice_->engine.FindDocument(id);
    alice_->engine.SetActiveDocument(doc_);
    room_.Pump();
    bob_->engine.AddObserver(&bobLog_);
    // Real pointer moves stay off the window.
    QCursor::setPos(1000, 760);
    top_.move(40, 40);
    top_.resize(700, 500);
    views_ = std::make_unique<qttest::QtTestViews>(&alice_->engine);
    EXPECT_TRUE(views_->Initialize(&top_, kBackColor, nullptr, nullptr, &popup_,
                                   nullptr, true));
    top_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top_));
    room_.Pump();
  }
  ~WbViewsPopupMenuScreenTest() override {
    bob_->engine.RemoveObserver(&bobLog_);
    views_.reset();
    UninitWhiteboardRenderer();
  }

  WBViewsMainWindow* Window() { return views_->main_window(); }
  IWBToolBar::Target* Tools() {
    return static_cast<IWBViews*>(views_.get())->GetToolBarTarget();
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
  QPoint At(const WBPoint& p) {
    const gfx::Point w = Window()->PageToWindowPoint(0, gfx::Point(p.x, p.y));
    return QPoint(w.x(), w.y());
  }
  // A left drag from `from` to `to` in page units.
  void Drag(const WBPoint& from, const WBPoint& to) {
    const QPoint a = At(from);
    const QPoint b = At(to);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, a);
    for (const QPoint& p : {(a + b) / 2, b}) {
      QMouseEvent move(QEvent::MouseMove, p, Window()->mapToGlobal(p),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Window(), &move);
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, b);
  }
  void DrawEllipse(const WBPoint& from, const WBPoint& to) {
    Tools()->SetTool(kToolSelect);
    Tools()->StartDrawing();
    Tools()->SetItemType(kItemEllipse);
    const size_t before = bobLog_.added.size();
    Drag(from, to);
    ASSERT_TRUE(WaitFor([&] { return bobLog_.added.size() > before; }));
  }
  void Select(const WBPoint& from, const WBPoint& to) {
    Tools()->SetTool(kToolSelect);
    Tools()->StopDrawing();
    Drag(from, to);
  }
  std::vector<IWBItem*> Drawn(IWBPage* page) {
    std::vector<IWBItem*> drawn;
    for (IWBItem* item : page->GetItems()) {
      if (!item->IsContent())
        drawn.push_back(item);
    }
    return drawn;
  }
  IWBPage* BobPage() {
    std::vector<IWBDoc*> docs;
    bob_->engine.GetDocuments(&docs);
    return docs.empty() ? nullptr : docs[0]->GetPage(0);
  }
  // Presses the bar's button; once its menu runs, triggers the entry of
  // `path` (an entry, then one of its submenu) and closes the menu.
  bool Choose(WBViewsOptionsToolbar::Button button,
              const std::vector<QString>& path) {
    return qttest::ChooseFromOptionsBar(popup_.options_toolbar(), button, path);
  }
  // The share of the fill colour's pixels on the screen within `rect` of
  // the window.
  double FillShare(const QRect& rect) {
    QWidget* viewport = views_->scroll_area()->viewport();
    const QRect in_viewport(Window()->mapTo(viewport, rect.topLeft()),
                            rect.size());
    const QImage grab = conf::GrabScreenRect(QRect(
        viewport->mapToGlobal(in_viewport.topLeft()), in_viewport.size()));
    if (grab.isNull() || grab.width() * grab.height() == 0)
      return -1.0;
    int filled = 0;
    for (int y = 0; y < grab.height(); ++y) {
      for (int x = 0; x < grab.width(); ++x)
        filled += (grab.pixel(x, y) | 0xFF000000u) == kFill ? 1 : 0;
    }
    return static_cast<double>(filled) / (grab.width() * grab.height());
  }
  // Alice's last command sent to the room, when it is a C.
  template <typename C>
  std::unique_ptr<C> LastSent() {
    if (alice_->sent.empty())
      return nullptr;
    const std::vector<uint8_t>& bytes = alice_->sent.back();
    std::unique_ptr<WBCommand> command =
        ReadCommand(bytes.data(), bytes.size());
    if (!dynamic_cast<C*>(command.get()))
      return nullptr;
    return std::unique_ptr<C>(static_cast<C*>(command.release()));
  }
  // Selects the item in the rectangle and lets the bar appear.
  WBViewsOptionsToolbar* OfferBar(const WBPoint& from, const WBPoint& to) {
    Select(from, to);
    if (!popup_.IsShown() || !popup_.show_timer())
      return nullptr;
    QMetaObject::invokeMethod(&popup_, "OnTimeWithShowOptionsToolbar");
    return popup_.options_toolbar();
  }

  base::MessageLoop loop_;
  WbInitializer initializer_{false};
  test::Room room_;
  test::RoomClient* alice_ = nullptr;
  test::RoomClient* bob_ = nullptr;
  IWBDoc* doc_ = nullptr;
  ItemLog bobLog_;
  WbViewsPopupMenu popup_;
  QWidget top_;
  std::unique_ptr<qttest::QtTestViews> views_;
};

TEST_F(WbViewsPopupMenuScreenTest, ASelectedItemIsOfferedTheBarBesideIt) {
  ASSERT_TRUE(kDisplay);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(popup_.GetTarget(), Window()->popup_target());
  DrawEllipse({40, 40}, {120, 100});
  EXPECT_FALSE(popup_.IsShown());
  Select({30, 30}, {130, 110});
  ASSERT_TRUE(popup_.IsShown());
  WBViewsOptionsToolbar* bar = popup_.options_toolbar();
  ASSERT_NE(bar, nullptr);
  // Waiting: on the window, not yet shown, and only the slot shows it.
  EXPECT_EQ(bar->parentWidget(), Window());
  EXPECT_FALSE(bar->isVisible());
  ASSERT_NE(popup_.show_timer(), nullptr);
  EXPECT_EQ(popup_.show_timer()->interval(), 500);
  // The shapes' attributes: brush, pen and order buttons.
  EXPECT_EQ(bar->flags(), 0x1F);
  EXPECT_EQ(bar->size(), QSize(20, 110));
  uibase::WbItem* item = Window()->GetDocument()->FindSelectedImageItem(0);
  ASSERT_NE(item, nullptr);
  const gfx::Rect rect = Window()->PageToWindowRect(0, item->GetRect());
  EXPECT_EQ(bar->pos(), QPoint(rect.right() + 20, rect.y()));
  ASSERT_TRUE(
      QMetaObject::invokeMethod(&popup_, "OnTimeWithShowOptionsToolbar"));
  EXPECT_TRUE(bar->isVisible());
  // On the screen: the round shrink button's blue and the buttons' white.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top_));
  const QRgb blue = qRgb(101, 156, 224);
  ASSERT_TRUE(WaitFor([&] {
    const QImage grab = conf::GrabScreenRect(
        QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    return !grab.isNull() && grab.pixel(12, 5) == blue &&
           grab.pixel(2, 31) == qRgb(255, 255, 255) &&
           grab.pixel(2, 91) == qRgb(255, 255, 255);
  }));
  // A selection elsewhere takes the bar away.
  Select({300, 250}, {390, 290});
  EXPECT_FALSE(popup_.IsShown());
}

TEST_F(WbViewsPopupMenuScreenTest,
       ChoicesReachThePageAsUpdateAndOrderCommands) {
  ASSERT_TRUE(kDisplay);
  // Filled solid in an opaque colour, so a pattern shows.
  WBItemDrawConfig fill = Tools()->GetItemDrawConfig(kItemEllipse);
  fill.brushColor = static_cast<int32_t>(kFill);
  fill.brushStyle = Qt::SolidPattern;
  Tools()->SetItemDrawConfig(kItemEllipse, fill);
  DrawEllipse({40, 40}, {120, 100});
  DrawEllipse({200, 40}, {280, 100});
  ASSERT_EQ(Drawn(doc_->GetPage(0)).size(), 2u);
  IWBItem* first = Drawn(doc_->GetPage(0))[0];
  ASSERT_NE(OfferBar({30, 30}, {130, 110}), nullptr);
  ASSERT_EQ(Window()->GetDocument()->FindSelectedImageItem(0)->engine_item(),
            first);
  const int32_t style = first->GetBrushStyle();
  ASSERT_NE(style, Qt::CrossPattern);

  // The pattern already set: nothing is sent.
  const int updates = alice_->SentCount(kUpdateItem);
  ASSERT_TRUE(
      Choose(WBViewsOptionsToolbar::kBrushButton,
             {"Style", WBViewsOptionsToolbar::kBrushStyleNames[style]}));
  room_.Pump();
  EXPECT_EQ(alice_->SentCount(kUpdateItem), updates);
  // Another pattern: one update command with its mask and the item. The
  // style itself has no field on the wire, so the peer hears of the update
  // without that bit.
  // Before: the middle of the ellipse is all fill on the screen.
  const QRect middle(At({70, 60}), At({90, 80}));
  ASSERT_TRUE(WaitFor([&] { return FillShare(middle) == 1.0; }));
  ASSERT_TRUE(WaitFor([&] { return popup_.options_toolbar() != nullptr; }));
  ASSERT_TRUE(
      Choose(WBViewsOptionsToolbar::kBrushButton, {"Style", "CrossPattern"}));
  // After: the page shows between the pattern's lines.
  EXPECT_TRUE(WaitFor([&] {
    const double share = FillShare(middle);
    return share > 0.0 && share < 0.5;
  }));
  ASSERT_TRUE(WaitFor([&] { return !bobLog_.updates.empty(); }));
  ASSERT_EQ(alice_->SentCount(kUpdateItem), updates + 1);
  const auto update = LastSent<UpdateItemCommand>();
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->mask, static_cast<uint32_t>(kDrawBrushStyle));
  ASSERT_EQ(update->items.size(), 1u);
  EXPECT_EQ(update->items[0].id, first->GetKey().id);
  EXPECT_EQ(first->GetBrushStyle(), Qt::CrossPattern);
  ASSERT_EQ(bobLog_.updates[0].items.size(), 1u);
  EXPECT_EQ(bobLog_.updates[0].items[0], Drawn(BobPage())[0]);

  // A pen width: the peer's item takes it.
  if (!popup_.options_toolbar()) {
    ASSERT_NE(OfferBar({30, 30}, {130, 110}), nullptr);
  }
  ASSERT_TRUE(Choose(WBViewsOptionsToolbar::kPenButton, {"Width", "5"}));
  ASSERT_TRUE(WaitFor([&] { return bobLog_.updates.size() >= 2; }));
  EXPECT_EQ(bobLog_.updates[1].mask, static_cast<uint32_t>(kDrawPenWidth));
  EXPECT_EQ(first->GetPenWidth(), 5.0f);
  EXPECT_EQ(Drawn(BobPage())[0]->GetPenWidth(), 5.0f);

  // "Top": one order command, and the first ellipse is on top for both.
  const int orders = alice_->SentCount(kOrderItem);
  if (!popup_.options_toolbar()) {
    ASSERT_NE(OfferBar({30, 30}, {130, 110}), nullptr);
  }
  ASSERT_TRUE(Choose(WBViewsOptionsToolbar::kOrderButton, {"Top"}));
  ASSERT_TRUE(
      WaitFor([&] { return alice_->SentCount(kOrderItem) == orders + 1; }));
  const auto order = LastSent<OrderItemCommand>();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->orderType, kOrderTop);
  EXPECT_EQ(order->item.id, first->GetKey().id);
  ASSERT_TRUE(WaitFor([&] { return !bobLog_.ordered.empty(); }));
  EXPECT_EQ(Drawn(doc_->GetPage(0)).back(), first);
  EXPECT_EQ(bobLog_.ordered[0], Drawn(BobPage()).back());
  EXPECT_EQ(Drawn(BobPage()).size(), 2u);
}

}  // namespace
}  // namespace wb
