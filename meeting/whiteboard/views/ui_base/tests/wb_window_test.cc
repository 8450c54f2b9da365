// The page window through a test window that answers its hooks with fixed
// values, as the main window and the thumbnail strip will: the layout and
// conversions, the visible-page walk and its anchor, the cached page images
// and their pixels (cell background, white page, shadow, items at their
// places), how little each document event repaints, and completions that
// arrive late or for pages that are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/renderer/window_shadow_painter.h"
#include "meeting/whiteboard/views/ui_base/tests/support/page_window_fixtures.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace uibase {
namespace window_test {

using test::Room;
using test::RoomClient;

using testing::PaintingPainter;
using testing::TestRenderer;
using testing::TestScrollView;
using testing::TestWindow;

const WbWindowConfig& kMainConfig = testing::kMainWindowConfig;

std::unique_ptr<TestWindow> MakeWindow(const WbWindowConfig& config,
                                       const gfx::Insets& margins) {
  return std::make_unique<TestWindow>(std::make_unique<PaintingPainter>(),
                                      config, margins);
}

// A received document of the given page sizes (its pages wait for data).
struct PagedDoc {
  PagedDoc(int32_t doc_width,
           int32_t doc_height,
           const std::vector<gfx::Size>& pages) {
    NewDocCommand command =
        test::ClientContext::MakeNewDoc(static_cast<int32_t>(pages.size()));
    command.info.value2 = doc_width;
    command.info.value3 = doc_height;
    for (size_t i = 0; i < pages.size(); ++i) {
      command.pages[i].width = pages[i].width();
      command.pages[i].height = pages[i].height();
    }
    doc = client.LoadDoc(command);
    if (doc)
      ui = std::make_unique<WbDoc>(nullptr, doc.get(),
                                   std::make_unique<TestRenderer>());
  }
  test::ClientContext client;
  std::unique_ptr<WBClientDoc> doc;
  std::unique_ptr<WbDoc> ui;
};

// Negative sides cannot be written into a NewDoc's page; the engine's page
// answers them as sent, which the layout counts as 0.
TEST(WbWindowLayout, GeometryOfPagesCellsAndContent) {
  struct Case {
    std::string name;
    int32_t docW, docH;
    std::vector<gfx::Size> pages;
    bool playing;
    int32_t fixedWidth;
    double zoom;
    gfx::Insets margins;
    std::vector<gfx::Rect> rects;
    std::vector<int32_t> extras;
    gfx::Size cell;
    gfx::Size content;
    gfx::Size contentSize;
  };
  const Case kCases[] = {
      {"two pages",
       800,
       600,
       {{800, 600}, {400, 600}},
       false,
       -1,
       1.0,
       {},
       {{5, 3, 800, 600}, {205, 617, 400, 600}},
       {0, 0},
       {810, 614},
       {810, 1228},
       {810, 1228}},
      {"zoom 1.5 with margins",
       800,
       600,
       {{800, 600}, {400, 600}},
       false,
       -1,
       1.5,
       {57, 0, 0, 0},
       {{5, 3, 800, 600}, {205, 617, 400, 600}},
       {0, 0},
       {810, 614},
       {810, 1228},
       {1215, 1899}},
      {"slide play centres the lower page",
       800,
       600,
       {{800, 600}, {800, 400}},
       true,
       -1,
       1.0,
       {},
       {{5, 3, 800, 600}, {5, 717, 800, 400}},
       {0, 200},
       {810, 614},
       {810, 1228},
       {810, 614}},
      {"fixed width 150",
       600,
       450,
       {{600, 450}},
       false,
       150,
       1.0,
       {},
       {{5, 3, 150, 113}},
       {0},
       {160, 127},
       {160, 127},
       {160, 127}},
      {"page without area",
       800,
       600,
       {{0, 0}, {800, 600}},
       false,
       -1,
       1.0,
       {},
       {{405, 3, 0, 0}, {5, 17, 800, 600}},
       {0, 0},
       {810, 614},
       {810, 628},
       {810, 628}},
      {"document without width, fixed width",
       0,
       600,
       {{800, 600}},
       false,
       150,
       1.0,
       {},
       {{5, 3, 0, 0}},
       {0},
       {10, 14},
       {10, 14},
       {10, 14}},
  };
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PagedDoc paged(c.docW, c.docH, c.pages);
    ASSERT_NE(nullptr, paged.ui);
    if (c.playing) {
      WBPlayState state;
      state.playing = 1;
      ASSERT_EQ(0, paged.doc->PlaySlide(state));
      ASSERT_TRUE(paged.ui->IsDocPlaying());
    }
    auto window = MakeWindow(kMainConfig, c.margins);
    window->fixedWidth = c.fixedWidth;
    window->nextZoom = c.zoom;
    window->SetDocument(paged.ui.get());
    const WbWindow::PageLayout& layout = window->layout();
    ASSERT_EQ(c.rects.size(), layout.pages.size());
    for (size_t i = 0; i < c.rects.size(); ++i) {
      EXPECT_EQ(c.rects[i], layout.pages[i]->rect) << i;
      EXPECT_EQ(c.extras[i], layout.pages[i]->extra) << i;
    }
    EXPECT_EQ(c.cell, layout.cellSize);
    EXPECT_EQ(c.content, layout.contentSize);
    EXPECT_EQ(c.contentSize, window->GetContentSize());
    // Without a scroll view nothing is on screen.
    EXPECT_TRUE(window->visible_pages().empty());
    EXPECT_EQ(-1, window->anchor_page());
  }
}

TEST(WbWindowLayout, ConversionsAndZoomThatCannotBeUsed) {
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  PagedDoc paged(800, 600, {{800, 600}, {0, 600}});
  ASSERT_NE(nullptr, paged.ui);
  auto window = MakeWindow(kMainConfig, {57, 0, 0, 0});
  window->nextZoom = 2.0;
  window->SetDocument(paged.ui.get());
  ASSERT_EQ(2.0, window->zoom());
  // Page 0 at layout (5, 3), zoomed by 2; the vertical place (and with it
  // the top margin) is the subclass's, 0 here.
  EXPECT_EQ(gfx::Rect(10, 6, 1600, 1200), window->GetPageRect(0));
  EXPECT_EQ(gfx::Rect(0, 0, 1620, 1228), window->GetPageCellRect(0));
  EXPECT_EQ(gfx::Rect(10, 6, 1600, 1200), window->GetPageRectInCell(0));
  EXPECT_EQ(gfx::Point(10 + 200, 6 + 100),
            window->PageToWindowPoint(0, {100, 50}));
  EXPECT_EQ(gfx::Rect(10 + 20, 6 + 40, 60, 80),
            window->PageToWindowRect(0, {10, 20, 30, 40}));
  EXPECT_EQ(gfx::Point(100, 50), window->WindowToPagePoint(0, {210, 106}));
  // The placeholder square of radius 50, centred on the page.
  EXPECT_EQ(gfx::Rect(810 - 50, 606 - 50, 100, 100),
            window->GetPlaceholderRect(0));
  // A page without width answers its origin both ways.
  const gfx::Rect empty = window->GetPageRect(1);
  EXPECT_EQ(0, empty.width());
  EXPECT_EQ(empty.origin(), window->PageToWindowPoint(1, {100, 50}));
  EXPECT_EQ(empty.origin(),
            window->PageToWindowRect(1, {10, 20, 30, 40}).origin());
  EXPECT_EQ(gfx::Point(), window->WindowToPagePoint(1, {500, 2000}));
  // A zoom that would be infinite or NaN keeps the last one.
  TestScrollView view;
  window->GetScrollTarget()->SetScrollView(&view);
  for (double bad : {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0.0}) {
    window->nextZoom = bad;
    view.Resize({400, 300});
    EXPECT_EQ(2.0, window->zoom()) << bad;
  }
  // A second scroll view is refused while one is set.
  TestScrollView other;
  window->GetScrollTarget()->SetScrollView(&other);
  EXPECT_EQ(&view, window->scroll_view());
  EXPECT_EQ(0, other.ObserverCount());
  window->GetScrollTarget()->SetScrollView(nullptr);
  EXPECT_EQ(0, view.ObserverCount());
  window->GetScrollTarget()->SetScrollView(&other);
  EXPECT_EQ(&other, window->scroll_view());
  EXPECT_EQ(1, other.ObserverCount());
  window->GetScrollTarget()->SetScrollView(nullptr);
}

// A page still on its way shows white with its placeholder, and its
// download progress repaints only the placeholder; a cell too large for an
// image shows the background colour and asks the renderer for nothing.
TEST(WbWindowPaint, WaitingAndOversizedPages) {
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  testing::SkiaBackendScope backend;
  PagedDoc paged(200, 150, {{200, 150}, {200, 9000}});
  ASSERT_NE(nullptr, paged.ui);
  ASSERT_TRUE(paged.ui->IsPageWaiting(0));
  auto* renderer = static_cast<TestRenderer*>(paged.ui->renderer());
  TestScrollView view;
  view.viewport = {210, 400};
  auto window = MakeWindow(kMainConfig, {});
  window->GetScrollTarget()->SetScrollView(&view);
  window->SetDocument(paged.ui.get());
  ASSERT_EQ((std::vector<int32_t>{0, 1}), window->visible_pages());
  PaintingPainter* widget = window->widget();
  widget->Resize(window->GetContentSize());
  widget->Repaint();
  EXPECT_NE(nullptr, window->Entry(0)->image);
  EXPECT_EQ(nullptr, window->Entry(1)->image);
  EXPECT_TRUE(renderer->renders.empty());
  EXPECT_EQ((std::vector<int>{0}), renderer->prepared);

  const gfx::Rect square = window->GetPlaceholderRect(0);
  EXPECT_EQ(gfx::Rect(55, 28, 100, 100), square);
  int ink = 0, white = 0, outside_ink = 0;
  const gfx::Rect page = window->GetPageRect(0);
  for (int y = page.y(); y < page.bottom(); ++y) {
    for (int x = page.x(); x < page.right(); ++x) {
      const uint32_t v = widget->Pixel(x, y);
      const bool dark = (v & 0xFF) < 0x80;
      if (square.Contains(x, y))
        ink += dark;
      else
        outside_ink += dark;
      white += v == 0xFFFFFFFFu;
    }
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(0, outside_ink);
  EXPECT_GT(white, 200 * 150 - 100 * 100);

  // The oversized cell's visible part is the background colour.
  const gfx::Rect cell = gfx::IntersectRects(window->GetPageCellRect(1),
                                             gfx::Rect(0, 0, 210, 400));
  int background = 0;
  for (int y = cell.y(); y < cell.bottom(); ++y) {
    for (int x = cell.x(); x < cell.right(); ++x)
      background += widget->Pixel(x, y) == window->background_color();
  }
  EXPECT_EQ(cell.width() * cell.height(), background);

  const int whole = widget->wholeRepaints;
  paged.ui->OnPageDataChanged(paged.doc->GetPage(0), 1, 4, true);
  EXPECT_EQ((std::vector<gfx::Rect>{square}), widget->repaints);
  EXPECT_EQ(whole, widget->wholeRepaints);
  window->GetScrollTarget()->SetScrollView(nullptr);
}

// Pages of 100 x h without insets or spacing, one cell per page.
TEST(WbWindowVisiblePages, WalkAndAnchor) {
  struct Case {
    int32_t pageHeight;
    int viewport;
    int scroll;
    std::vector<int32_t> visible;
    int32_t anchor;
  };
  const Case kCases[] = {
      // 100 rows against 100: the upper page stays the anchor.
      {100, 200, 0, {0, 1}, 0},
      // 100 rows against 101: the lower one.
      {101, 201, 1, {0, 1}, 1},
      // 101 against 99.
      {101, 200, 0, {0, 1}, 0},
      {100, 150, 250, {2, 3}, 3},
      {100, 100, 500, {5}, 5},
      {100, 301, 700, {7, 8, 9, 10}, 7},
  };
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.pageHeight) + " " +
                 std::to_string(c.viewport) + " " + std::to_string(c.scroll));
    PagedDoc paged(100, c.pageHeight,
                   std::vector<gfx::Size>(12, gfx::Size(100, c.pageHeight)));
    ASSERT_NE(nullptr, paged.ui);
    TestScrollView view;
    auto window = MakeWindow(WbWindowConfig{}, {});
    view.viewport = {100, c.viewport};
    window->GetScrollTarget()->SetScrollView(&view);
    window->SetDocument(paged.ui.get());
    EXPECT_EQ(gfx::Size(100, 12 * c.pageHeight), view.content);
    view.ScrollTo(c.scroll);
    EXPECT_EQ(c.visible, window->visible_pages());
    EXPECT_EQ(c.anchor, window->anchor_page());
    EXPECT_EQ("scrolled", window->calls.back());
  }
}

// Hands the engine's page and item events to the UI document, as the view
// controller will.
class Forwarder : public IWBClientObserver {
 public:
  WbDoc* ui = nullptr;
  void OnPageDataProgress(IWBDoc*,
                          IWBPage* page,
                          int32_t received,
                          int32_t total,
                          bool flag) override {
    if (ui)
      ui->OnPageDataChanged(page, received, total, flag);
  }
  void OnItemAdded(IWBDoc*, IWBPage* page, IWBItem* a, IWBItem* i) override {
    if (ui)
      ui->OnItemsAdded(page, a, i);
  }
  void OnItemsDeleted(IWBDoc*,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items) override {
    if (ui)
      ui->OnItemsDeleted(page, items);
  }
  void OnItemsMoved(IWBDoc*,
                    IWBPage* page,
                    const std::vector<IWBItem*>& items) override {
    if (ui)
      ui->OnItemsMoved(page, items);
  }
  void OnItemsUpdated(IWBDoc*,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items,
                      uint32_t mask) override {
    if (ui)
      ui->OnItemsUpdated(page, items, mask);
  }
  void OnItemOrdered(IWBDoc*, IWBPage* page, IWBItem* a, IWBItem* i) override {
    if (ui)
      ui->OnItemsOrdered(page, a, i);
  }
  void OnTextEdited(IWBDoc*,
                    IWBPage* page,
                    IWBItem* item,
                    const WBTextEdit& edit) override {
    if (ui)
      ui->OnTextEdited(page, item, edit);
  }
};

constexpr uint32_t kGreen = 0xFF00C000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

int Luma(uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) +
                          (argb & 0xFF));
}

// Alice's loaded document of pages 200 x 150 in a test room, shown by a
// window whose widget is as large as its content.
class WbWindowPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApplication();
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    WBID id;
    ASSERT_EQ(0, alice_->engine.NewDocument("b", "b", 200, 150, 3, &id));
    ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    auto renderer = std::make_unique<TestRenderer>();
    renderer_ = renderer.get();
    ui_ = std::make_unique<WbDoc>(&alice_->engine, alice_->FirstDoc(),
                                  std::move(renderer));
    forwarder_.ui = ui_.get();
    alice_->engine.AddObserver(&forwarder_);
    window_ = MakeWindow(kMainConfig, {});
    view_.viewport = {210, 2 * 164};
    window_->GetScrollTarget()->SetScrollView(&view_);
    window_->SetDocument(ui_.get());
    Show();
  }
  void TearDown() override {
    window_.reset();
    alice_->engine.RemoveObserver(&forwarder_);
    ui_.reset();
  }

  // Resizes the widget to the content and paints it whole.
  void Show() {
    widget()->Resize(window_->GetContentSize());
    widget()->Repaint();
  }
  PaintingPainter* widget() { return window_->widget(); }
  IWBPage* BobPage(int i) { return bob_->FirstDoc()->GetPage(i); }
  IWBItem* AddGreenRect(int page, WBPoint a, WBPoint b) {
    WBItemDrawConfig config;
    config.penColor = static_cast<int32_t>(kGreen);
    config.penWidth = 1;
    config.brushColor = static_cast<int32_t>(kGreen);
    config.brushStyle = 1;
    return ui_->AddRectItem(page, kItemRectangle, a, b, config);
  }
  // The pixels of the content rectangle equal to `color`.
  int Count(const gfx::Rect& rect, uint32_t color) {
    int n = 0;
    for (int y = rect.y(); y < rect.bottom(); ++y) {
      for (int x = rect.x(); x < rect.right(); ++x)
        n += widget()->Pixel(x, y) == color;
    }
    return n;
  }

  base::MessageLoop loop_;
  testing::SkiaBackendScope backend_;
  Room room_;
  RoomClient* alice_ = nullptr;
  RoomClient* bob_ = nullptr;
  TestRenderer* renderer_ = nullptr;
  std::unique_ptr<WbDoc> ui_;
  Forwarder forwarder_;
  TestScrollView view_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(WbWindowPaintTest, PaintsCellBackgroundPageShadowAndItems) {
  ASSERT_EQ((std::vector<int32_t>{0, 1}), window_->visible_pages());
  ASSERT_NE(nullptr, AddGreenRect(0, {20, 20}, {60, 60}));
  for (double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    window_->nextZoom = zoom;
    view_.Resize({static_cast<int>(210 * zoom), static_cast<int>(328 * zoom)});
    Show();
    const uint32_t background = window_->background_color();
    auto z = [zoom](int v) { return static_cast<int>(v * zoom); };
    // Page 0 at (5, 3) in its cell: white, the item at its place.
    EXPECT_EQ(kWhite, widget()->Pixel(z(5 + 150), z(3 + 100)));
    EXPECT_EQ(z(40) * z(40), Count({z(25), z(23), z(40), z(40)}, kGreen));
    EXPECT_EQ(z(40) * z(40), Count({0, 0, z(210), z(164)}, kGreen));
    // Below the shadow band: the spacing in the background colour.
    EXPECT_EQ(background, widget()->Pixel(z(100), z(3 + 150 + 7) + 1));
    // The shadow darkens towards the page, from the cell's colour.
    const int row = z(80);
    EXPECT_LT(Luma(widget()->Pixel(z(5) - 1, row)),
              Luma(widget()->Pixel(0, row)));
    EXPECT_LE(Luma(widget()->Pixel(0, row)), Luma(background) + 3);
    EXPECT_LT(Luma(widget()->Pixel(z(100), z(153) + 1)),
              Luma(widget()->Pixel(z(100), z(160) - 1)) + 1);
    // Page 1 carries no item.
    EXPECT_EQ(0, Count({0, z(164), z(210), z(164)}, kGreen));
  }
}

TEST_F(WbWindowPaintTest, ImagesFollowTheViewAndTheShadowPainterTheZoom) {
  view_.viewport = {210, 164};
  view_.Resize(view_.viewport);
  Show();
  ASSERT_EQ((std::vector<int32_t>{0}), window_->visible_pages());
  EXPECT_NE(nullptr, window_->Entry(0)->image);
  EXPECT_EQ(nullptr, window_->Entry(1)->image);
  ASSERT_NE(nullptr, window_->shadow_painter());
  // Insets up to 7: a band of 7 * 1.5 + 1.
  EXPECT_EQ(11u, window_->shadow_painter()->size());
  const WindowShadowPainter* first = window_->shadow_painter();
  widget()->Repaint();
  EXPECT_EQ(first, window_->shadow_painter());

  const size_t renders = renderer_->renders.size();
  view_.ScrollTo(200);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), window_->visible_pages());
  EXPECT_EQ(nullptr, window_->Entry(0)->image);
  view_.ScrollTo(0);
  EXPECT_EQ(nullptr, window_->Entry(0)->image);
  widget()->Repaint();
  EXPECT_NE(nullptr, window_->Entry(0)->image);
  EXPECT_EQ(renders + 1, renderer_->renders.size());

  window_->nextZoom = 2.0;
  view_.Resize({420, 328});
  EXPECT_EQ(nullptr, window_->Entry(0)->image);
  Show();
  EXPECT_EQ(22u, window_->shadow_painter()->size());
}

TEST_F(WbWindowPaintTest, EventsRepaintOnlyWhatTheyTouch) {
  ASSERT_NE(nullptr, window_->Entry(0)->image);
  const size_t renders = renderer_->renders.size();
  const int whole = widget()->wholeRepaints;

  // A received add is drawn into the cached image; only its bounds grown
  // by 10 are repainted.
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(kGreen);
  config.penWidth = 1;
  config.brushColor = static_cast<int32_t>(kGreen);
  config.brushStyle = 1;
  IWBItem* bobs = bob_->engine.CreateItem(kItemRectangle);
  ASSERT_NE(nullptr, bobs);
  bobs->SetCorners({100, 50}, {120, 80});
  bobs->SetDrawConfig(0x1F, config);
  ASSERT_EQ(0, BobPage(0)->AddItem(bobs));
  room_.Pump();
  IWBPage* page = alice_->FirstDoc()->GetPage(0);
  IWBItem* mine = page->GetItemAt(page->GetItemCount() - 1);
  ASSERT_EQ(1u, widget()->repaints.size());
  gfx::Rect expected =
      window_->PageToWindowRect(0, ui_->GetItemPaintBounds(0, mine));
  EXPECT_TRUE(expected.Contains(gfx::Rect(105, 53, 20, 30)))
      << expected.ToString();
  expected.Inset(-10, -10);
  EXPECT_EQ(expected, widget()->repaints[0]);
  EXPECT_EQ(renders, renderer_->renders.size());
  EXPECT_EQ(whole, widget()->wholeRepaints);
  EXPECT_EQ(20 * 30, Count({105, 53, 20, 30}, kGreen));

  // A received move renders again only where the item was and is, without
  // the renderer, and repaints that area alone.
  const gfx::Rect before =
      window_->PageToWindowRect(0, ui_->GetItemPaintBounds(0, mine));
  BobPage(0)->MoveItems({BobPage(0)->GetItemAt(page->GetItemCount() - 1)}, 40,
                        0);
  room_.Pump();
  EXPECT_EQ(whole, widget()->wholeRepaints);
  EXPECT_EQ(renders, renderer_->renders.size());
  ASSERT_EQ(2u, widget()->repaints.size());
  const gfx::Rect after =
      window_->PageToWindowRect(0, ui_->GetItemPaintBounds(0, mine));
  EXPECT_TRUE(widget()->repaints[1].Contains(gfx::UnionRects(before, after)))
      << widget()->repaints[1].ToString();
  EXPECT_FALSE(widget()->repaints[1].Contains(gfx::Rect(0, 0, 210, 164)));
  EXPECT_EQ(0, Count({105, 53, 20, 30}, kGreen));
  EXPECT_EQ(20 * 30, Count({145, 53, 20, 30}, kGreen));

  // Under the re-entrancy flag updates and text edits do nothing; a move
  // still refreshes.
  window_->SetReentrancyGuard(true);
  config.brushColor = static_cast<int32_t>(0xFF0000C0u);
  BobPage(0)->UpdateItems({BobPage(0)->GetItemAt(page->GetItemCount() - 1)},
                          0x1F, config);
  room_.Pump();
  EXPECT_EQ(2u, widget()->repaints.size());
  EXPECT_FALSE(window_->Entry(0)->dirty);
  BobPage(0)->MoveItems({BobPage(0)->GetItemAt(page->GetItemCount() - 1)}, 0,
                        1);
  room_.Pump();
  EXPECT_EQ(3u, widget()->repaints.size());
  EXPECT_EQ(whole, widget()->wholeRepaints);
  window_->SetReentrancyGuard(false);

  // A change on a page out of view repaints nothing.
  ASSERT_EQ(0, BobPage(2)->AddItem(bob_->engine.CreateItem(kItemRectangle)));
  room_.Pump();
  EXPECT_EQ(3u, widget()->repaints.size());
  EXPECT_EQ(whole, widget()->wholeRepaints);

  // A delete tells the subclass each removed item before the repaint.
  window_->calls.clear();
  BobPage(0)->DeleteItems({BobPage(0)->GetItemAt(page->GetItemCount() - 1)});
  room_.Pump();
  EXPECT_EQ((std::vector<std::string>{"removed 0"}), window_->calls);
  EXPECT_EQ(4u, widget()->repaints.size());
  EXPECT_EQ(whole, widget()->wholeRepaints);
  EXPECT_EQ(0, Count({0, 0, 210, 164}, kGreen));

  // A received text edit does nothing under the flag and renders again
  // only the text's area without it.
  std::unique_ptr<WBItemImpl> sample =
      test::MakeSampleItem(kItemText, 5, false);
  sample->SetCorners({20, 20}, {120, 60});
  ASSERT_EQ(0, BobPage(0)->AddItem(sample.release()));
  room_.Pump();
  IWBItem* text = BobPage(0)->GetItemAt(BobPage(0)->GetItemCount() - 1);
  const int before_edits = widget()->wholeRepaints;
  const size_t renders_before_edits = renderer_->renders.size();
  for (bool guarded : {true, false}) {
    window_->SetReentrancyGuard(guarded);
    WBTextEdit edit;
    edit.op = kTextSet;
    edit.newText = guarded ? u"x" : u"yz";
    edit.newLength = static_cast<int32_t>(edit.newText.size());
    const size_t repaints = widget()->repaints.size();
    ASSERT_EQ(0, BobPage(0)->EditText(text, edit));
    room_.Pump();
    EXPECT_EQ(before_edits, widget()->wholeRepaints);
    EXPECT_EQ(renders_before_edits, renderer_->renders.size());
    EXPECT_EQ(repaints + (guarded ? 0 : 1), widget()->repaints.size());
  }
  window_->SetReentrancyGuard(false);
}

// Received changes on a page of overlapping items of every kind render
// again only their area, and the widget then shows exactly the picture of
// the whole page rendered again: one change after another, at two zooms.
TEST_F(WbWindowPaintTest, AChangeRenderedInPartGivesTheWholeRendersPicture) {
  struct Made {
    uint32_t type;
    WBPoint a, b;
    uint32_t pen, brush;
    float width;
  };
  // Bottom first. Translucent fills and the marker blend with what lies
  // below; the width-1 strokes take the back end's thin-line path.
  const Made kItems[] = {
      {kItemRectangle, {20, 20}, {90, 70}, 0xFF00C000u, 0xFF00C000u, 1},
      {kItemEllipse, {60, 40}, {140, 110}, 0xFFC00000u, 0x80C00000u, 3},
      {kItemCurve, {10, 100}, {190, 30}, 0xFF0000C0u, 0, 1},
      {kItemRhombus, {100, 10}, {170, 80}, 0xFF806000u, 0xFFE0C000u, 2},
      {kItemCurve, {30, 130}, {170, 60}, 0xC0008080u, 0, 7},
      {kItemRoundRectangle, {120, 90}, {195, 145}, 0xFF404040u, 0x6040C040u, 4},
      {kItemMarker, {5, 60}, {195, 75}, 0x80FFFF00u, 0, 12},
      {kItemLine, {15, 140}, {185, 5}, 0xFF000000u, 0, 1},
  };
  std::vector<IWBItem*> items;
  for (const Made& made : kItems) {
    IWBItem* item = bob_->engine.CreateItem(made.type);
    ASSERT_NE(nullptr, item);
    WBItemDrawConfig config;
    config.penColor = static_cast<int32_t>(made.pen);
    config.penWidth = made.width;
    config.penStyle = 1;
    config.brushColor = static_cast<int32_t>(made.brush);
    config.brushStyle = made.brush ? 1 : 0;
    item->SetDrawConfig(0x1F, config);
    if (made.type == kItemCurve || made.type == kItemMarker) {
      std::vector<WBPoint> points;
      for (int i = 0; i <= 12; ++i) {
        points.push_back(
            {made.a.x + (made.b.x - made.a.x) * i / 12,
             made.a.y + (made.b.y - made.a.y) * i / 12 + (i % 2 ? 9 : -9)});
      }
      item->SetPoints(std::move(points));
    } else {
      item->SetCorners(made.a, made.b);
    }
    ASSERT_EQ(0, BobPage(0)->AddItem(item));
    items.push_back(item);
  }
  std::unique_ptr<WBItemImpl> text = test::MakeSampleItem(kItemText, 9, false);
  text->SetCorners({40, 80}, {160, 120});
  items.push_back(text.get());
  ASSERT_EQ(0, BobPage(0)->AddItem(text.release()));
  // An opaque box on top hides what lies under it, a small ellipse
  // wholly.
  const Made kCovered[] = {
      {kItemEllipse, {130, 100}, {170, 130}, 0xFF800080u, 0xFFF0F0F0u, 3},
      {kItemRectangle, {110, 85}, {200, 150}, 0xFF000000u, 0xFF3060A0u, 2},
  };
  for (const Made& made : kCovered) {
    IWBItem* item = bob_->engine.CreateItem(made.type);
    WBItemDrawConfig config;
    config.penColor = static_cast<int32_t>(made.pen);
    config.penWidth = made.width;
    config.penStyle = 1;
    config.brushColor = static_cast<int32_t>(made.brush);
    config.brushStyle = 1;
    item->SetDrawConfig(0x1F, config);
    item->SetCorners(made.a, made.b);
    items.push_back(item);
    ASSERT_EQ(0, BobPage(0)->AddItem(item));
  }
  room_.Pump();

  enum Kind { kMove, kRestyle, kDelete, kOrder };
  struct Case {
    const char* name;
    Kind kind;
    size_t item;
    WBPoint by;
  };
  const Case kCases[] = {
      {"an ellipse moved over the items above and below it",
       kMove,
       1,
       {25, 10}},
      {"the bottom item moved, still under the others", kMove, 0, {15, 15}},
      {"a thin stroke moved across the others", kMove, 2, {-4, 7}},
      {"a wide stroke moved partly off the page", kMove, 4, {120, 0}},
      {"a rhombus moved partly above the page", kMove, 3, {10, -40}},
      {"the marker moved over the items below it", kMove, 6, {0, 30}},
      {"a text moved", kMove, 8, {-25, 20}},
      {"a thin line restyled wide and blue", kRestyle, 7, {}},
      {"the ellipse restyled", kRestyle, 1, {}},
      {"the rounded box moved partly out from under the opaque box",
       kMove,
       5,
       {-20, 4}},
      {"a wide stroke partly under the opaque box moved", kMove, 4, {-30, -20}},
      {"the opaque box restyled", kRestyle, 10, {}},
      {"the bottom item brought to the top", kOrder, 0, {}},
      {"a deletion uncovers the items below", kDelete, 5, {}},
      {"the moved-off stroke deleted", kDelete, 4, {}},
      {"the box on top deleted", kDelete, 10, {}},
  };
  auto pixels = [this] {
    std::vector<uint32_t> all;
    const gfx::Size size = widget()->image->GetSize();
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x)
        all.push_back(widget()->Pixel(x, y));
    }
    return all;
  };
  for (double zoom : {1.0, 1.5}) {
    SCOPED_TRACE(zoom);
    window_->nextZoom = zoom;
    view_.Resize({static_cast<int>(210 * zoom), static_cast<int>(328 * zoom)});
    Show();
    // Items added on top are drawn over the shadow where they reach past
    // the page; the whole page rendered again is where the changes start.
    window_->RefreshPageNow(0);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      // The second zoom finds the first one's deleted items gone.
      if (!items[c.item])
        continue;
      const std::vector<uint32_t> unchanged = pixels();
      const size_t renders = renderer_->renders.size();
      const int whole = widget()->wholeRepaints;
      widget()->repaints.clear();
      IWBItem* item = items[c.item];
      // Each zoom restyles and restacks in its own way.
      const bool first_zoom = zoom == 1.0;
      WBItemDrawConfig config;
      config.penColor =
          static_cast<int32_t>(first_zoom ? 0xFF2040E0u : 0xFFE04020u);
      config.penWidth = first_zoom ? 9 : 1;
      config.brushColor =
          static_cast<int32_t>(first_zoom ? 0xA0E02040u : 0xFF20E040u);
      switch (c.kind) {
        case kMove:
          ASSERT_EQ(0, BobPage(0)->MoveItems({item}, c.by.x, c.by.y));
          break;
        case kRestyle:
          ASSERT_EQ(0, BobPage(0)->UpdateItems({item}, 0x0B, config));
          break;
        case kOrder:
          ASSERT_EQ(0, BobPage(0)->OrderItem(
                           item, first_zoom ? kOrderTop : kOrderBottom));
          break;
        case kDelete:
          ASSERT_EQ(0, BobPage(0)->DeleteItems({item}));
          items[c.item] = nullptr;
          break;
      }
      room_.Pump();
      EXPECT_EQ(renders, renderer_->renders.size());
      EXPECT_EQ(whole, widget()->wholeRepaints);
      ASSERT_EQ(1u, widget()->repaints.size());
      const std::vector<uint32_t> in_part = pixels();
      EXPECT_NE(unchanged, in_part);
      window_->RefreshPageNow(0);
      const std::vector<uint32_t> rendered = pixels();
      ASSERT_EQ(rendered.size(), in_part.size());
      int differing = 0;
      size_t first = 0;
      for (size_t i = 0; i < rendered.size(); ++i) {
        if (rendered[i] != in_part[i] && differing++ == 0)
          first = i;
      }
      const int width = widget()->image->GetSize().width();
      EXPECT_EQ(0, differing)
          << "first at (" << first % width << ", " << first / width
          << "), repainted " << widget()->repaints[0].ToString();
    }
  }
}

// An item a peer places below others cannot be drawn over the cached
// image: the page is rendered again and the item shows under the upper one.
TEST_F(WbWindowPaintTest, AnAddBelowTheTopRendersThePageAgain) {
  constexpr uint32_t kBlue = 0xFF0000C0u;
  constexpr uint32_t kRed = 0xFFC00000u;
  WBItemDrawConfig config;
  config.penWidth = 1;
  config.brushStyle = 1;
  config.penColor = config.brushColor = static_cast<int32_t>(kBlue);
  IWBItem* upper = bob_->engine.CreateItem(kItemRectangle);
  upper->SetCorners({100, 50}, {140, 90});
  upper->SetDrawConfig(0x1F, config);
  ASSERT_EQ(0, BobPage(0)->AddItem(upper));
  room_.Pump();
  ASSERT_EQ(kBlue, widget()->Pixel(5 + 120, 3 + 70));
  const int whole = widget()->wholeRepaints;
  const size_t renders = renderer_->renders.size();
  widget()->repaints.clear();

  auto* page = static_cast<WBClientPage*>(alice_->FirstDoc()->GetPage(0));
  std::unique_ptr<WBItemImpl> lower =
      test::MakeSampleItem(kItemRectangle, 77, false);
  lower->SetCorners({110, 60}, {130, 80});
  config.penColor = config.brushColor = static_cast<int32_t>(kRed);
  lower->SetDrawConfig(0x1F, config);
  AddItemCommand command;
  command.item.item = lower->GetKey();
  command.anchor = page->GetItemAt(0)->GetKey();
  const std::vector<uint8_t> record = test::RecordOf(*lower);
  command.data = test::BlockOf(record);
  command.total = static_cast<int32_t>(record.size());
  command.endOffset = command.total;
  ASSERT_EQ(0, page->ApplyAddItem(command));
  EXPECT_EQ(whole + 1, widget()->wholeRepaints);
  EXPECT_EQ(renders + 1, renderer_->renders.size());
  EXPECT_TRUE(widget()->repaints.empty());
  EXPECT_EQ(kBlue, widget()->Pixel(5 + 120, 3 + 70));
  EXPECT_EQ(0, Count({0, 0, 210, 164}, kRed));
}

TEST_F(WbWindowPaintTest, LateCompletionsAndCompletionsForPagesThatAreGone) {
  renderer_->async = true;
  window_->nextZoom = 1.0;
  view_.Resize({210, 164});
  // Force the page to be rendered again, now asynchronously.
  view_.ScrollTo(200);
  view_.ScrollTo(0);
  widget()->Repaint();
  ASSERT_EQ(1u, renderer_->pending.size());
  base::ImageBuffer red(200, 150);
  ASSERT_NE(nullptr, red.pixels());
  for (int i = 0; i < 200 * 150; ++i)
    red.pixels()[i] = 0xFFC00000u;
  const int whole = widget()->wholeRepaints;
  struct Late {
    int page;
    bool failed;
  };
  for (const Late& late : {Late{3, false}, Late{-1, false}, Late{0, true}}) {
    renderer_->pending[0].Run(late.page, &red, late.failed);
    EXPECT_EQ(whole, widget()->wholeRepaints) << late.page;
  }
  EXPECT_EQ(0, Count({5, 3, 200, 150}, 0xFFC00000u));
  renderer_->pending[0].Run(0, &red, false);
  EXPECT_EQ(whole + 1, widget()->wholeRepaints);
  EXPECT_EQ(200 * 150, Count({5, 3, 200, 150}, 0xFFC00000u));
  // The window goes; its completion arrives later and finds nothing.
  PageReadyCallback late = renderer_->pending[0];
  window_.reset();
  late.Run(0, &red, false);
}

}  // namespace window_test
}  // namespace uibase
}  // namespace wb
