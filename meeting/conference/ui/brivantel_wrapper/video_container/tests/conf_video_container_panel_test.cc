// The video area panel on the offscreen platform without an engine: cells
// are taken from the panel and marked in use, since the layouts depend on
// nothing but the cells' flags. Cell counts and rectangles of the twenty
// screen layouts, the waiting list, releases, moves and their bounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_tool_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 675;

class VideoContainerPanelTest : public testing::Test {
 protected:
  void SetUp() override { EnsureUiThread(); }
  void TearDown() override { ConfDataCenter::DestroyInstance(); }

  // A panel in code 1 with `videos` cells in use, then switched to `code`.
  std::unique_ptr<PanelWindow> PanelWith(int code, int videos) {
    auto window = std::make_unique<PanelWindow>(0, kWidth, kHeight);
    EXPECT_TRUE(window->WaitLaidOut());
    window->panel()->SetScreenLayout(1);
    for (int i = 0; i < videos; ++i)
      EXPECT_TRUE(window->FillCell("a" + std::to_string(i), i));
    window->panel()->SetScreenLayout(code);
    return window;
  }
};

// Cells inside the area, apart from each other (the picture-in-picture
// layouts put the small picture over the large one).
void ExpectCellsApart(const std::vector<QRect>& rects,
                      bool overlay,
                      const std::string& what) {
  const QRect area(0, 0, kWidth, kHeight);
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_TRUE(area.contains(rects[i])) << what << " cell " << i;
    EXPECT_FALSE(rects[i].isEmpty()) << what << " cell " << i;
    for (size_t j = i + 1; j < rects.size() && !overlay; ++j) {
      // Grown by the 1 px spacing less one, neighbours still do not touch.
      EXPECT_FALSE(rects[i].intersects(rects[j]))
          << what << " cells " << i << " and " << j;
      EXPECT_FALSE(rects[i].adjusted(0, 0, 1, 1).intersects(rects[j]) &&
                   rects[j].adjusted(0, 0, 1, 1).intersects(rects[i]))
          << what << " cells " << i << " and " << j << " touch";
    }
  }
}

// Every code with 1 to 25 videos: how many cells show, how many are in use
// and how many videos wait, by what each layout does with the cells.
TEST_F(VideoContainerPanelTest, EveryLayoutWithOneToTwentyFiveVideos) {
  struct Rule {
    int code;
    // Places of a layout with a fixed number of them (0: they follow the
    // videos); the picture-in-picture layouts drop every cell and, without
    // a control center to reopen them, leave all videos waiting and one
    // empty cell in the area.
    int places;
    bool picture_in_picture;
    // Layouts whose places follow the videos in a square grid.
    bool square;
  } kRules[] = {
      {1, 0, false, false},   {2, 2, true, false},   {3, 0, false, false},
      {4, 0, false, false},   {5, 0, false, false},  {6, 2, true, false},
      {7, 3, false, false},   {8, 3, false, false},  {9, 5, false, false},
      {10, 5, false, false},  {11, 0, false, false}, {12, 0, false, false},
      {13, 0, false, true},   {14, 1, false, false}, {15, 2, false, false},
      {16, 4, false, false},  {17, 9, false, false}, {18, 16, false, false},
      {19, 25, false, false}, {20, 0, false, false},
  };
  for (const Rule& rule : kRules) {
    for (int videos = 1; videos <= 25; ++videos) {
      const std::string what =
          "code " + std::to_string(rule.code) + ", " + std::to_string(videos);
      std::unique_ptr<PanelWindow> window = PanelWith(rule.code, videos);
      ConfVideoContainerPanel* panel = window->panel();
      const std::vector<QRect> rects = window->CellRects();
      const int waiting = static_cast<int>(panel->waiting_list().size());
      if (rule.picture_in_picture) {
        EXPECT_EQ(1u, rects.size()) << what;
        EXPECT_EQ(0, window->NonEmptyCells()) << what;
        EXPECT_EQ(videos, waiting) << what;
      } else if (rule.places > 0) {
        EXPECT_EQ(static_cast<size_t>(rule.places), rects.size()) << what;
        EXPECT_EQ(std::min(videos, rule.places), window->NonEmptyCells())
            << what;
        EXPECT_EQ(std::max(0, videos - rule.places), waiting) << what;
      } else if (rule.square) {
        int side = 1;
        while (side * side < videos)
          ++side;
        EXPECT_EQ(static_cast<size_t>(side * side), rects.size()) << what;
        EXPECT_EQ(videos, window->NonEmptyCells()) << what;
        EXPECT_EQ(0, waiting) << what;
      } else {
        EXPECT_GE(rects.size(), static_cast<size_t>(videos)) << what;
        EXPECT_EQ(videos, window->NonEmptyCells()) << what;
        EXPECT_EQ(0, waiting) << what;
      }
      ExpectCellsApart(rects, rule.picture_in_picture, what);
    }
  }
}

TEST_F(VideoContainerPanelTest, CellRectanglesOfTheGridAndPictureLayouts) {
  struct Case {
    int code;
    int videos;
    std::vector<QRect> rects;
    int waiting;
    // Cells taken after the switch.
    int filled_after = 0;
  } kCases[] = {
      {14, 3, {{0, 0, 1200, 675}}, 2},
      {16,
       4,
       {{0, 0, 599, 337},
        {600, 0, 600, 337},
        {0, 338, 599, 337},
        {600, 338, 600, 337}},
       0},
      {13,
       5,
       {{0, 0, 399, 224},
        {400, 0, 399, 224},
        {800, 0, 400, 224},
        {0, 225, 399, 224},
        {400, 225, 399, 224},
        {800, 225, 400, 224},
        {0, 450, 399, 225},
        {400, 450, 399, 225},
        {800, 450, 400, 225}},
       0},
      // Two 4:3 cells side by side, centred, the odd pixel in the gap.
      {15, 2, {{0, 113, 599, 449}, {601, 113, 599, 449}}, 0},
      // The whole area, and a 180 x 135 picture at the bottom right.
      {2, 1, {{0, 0, 1200, 675}, {1020, 540, 180, 135}}, 1, 2},
      {6, 3, {{0, 0, 1200, 675}, {1020, 540, 180, 135}}, 3, 2},
      {6, 3, {{0, 0, 1200, 675}}, 3, 0},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<PanelWindow> window = PanelWith(c.code, c.videos);
    for (int i = 0; i < c.filled_after; ++i)
      EXPECT_TRUE(window->FillCell("b" + std::to_string(i), i));
    EXPECT_FALSE(c.filled_after > 0 && window->FillCell("c", 0))
        << "the picture-in-picture layouts take two videos";
    EXPECT_EQ(c.rects, window->CellRects()) << "code " << c.code;
    EXPECT_EQ(static_cast<size_t>(c.waiting),
              window->panel()->waiting_list().size())
        << "code " << c.code;
  }
}

TEST_F(VideoContainerPanelTest, AnUnknownCodeLeavesTheCellsWhereTheyWere) {
  std::unique_ptr<PanelWindow> window = PanelWith(16, 4);
  const std::vector<QRect> before = window->CellRects();
  for (int code : {0, 21, -5}) {
    window->panel()->SetScreenLayout(code);
    EXPECT_EQ(before, window->CellRects()) << code;
  }
  EXPECT_TRUE(window->FillCell("late", 9)) << "no limit without a layout";
  const std::vector<QRect> after = window->CellRects();
  ASSERT_EQ(5u, after.size());
  EXPECT_EQ(before, std::vector<QRect>(after.begin(), after.begin() + 4));
}

// The empty cells a layout adds show as placeholders only where the layout
// has a fixed number of places: the strip beside the whiteboard, a
// following layout, shows just its two cameras.
TEST_F(VideoContainerPanelTest, OnlyFixedLayoutsShowTheirEmptyCells) {
  PanelWindow window(0, 142, 720);
  ASSERT_TRUE(window.WaitLaidOut());
  ConfVideoContainerPanel* panel = window.panel();
  panel->SetScreenLayout(1);
  ASSERT_TRUE(window.FillCell("bob", 1));
  ASSERT_TRUE(window.FillCell("carol", 1));
  struct Step {
    int code;
    size_t cells;
    bool placeholders_shown;
  } kSteps[] = {{1, 6, false}, {17, 9, true}, {13, 4, false}, {1, 6, false}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(testing::Message() << "code " << step.code);
    panel->SetScreenLayout(step.code);
    const std::vector<ConfVideoWindowContainer*> cells = panel->VisibleCells();
    ASSERT_EQ(step.cells, cells.size());
    int shown_empty = 0, hidden_empty = 0;
    for (ConfVideoWindowContainer* cell : cells) {
      auto* cell_window = dynamic_cast<QWidget*>(cell->native_window());
      ASSERT_NE(nullptr, cell_window);
      if (!cell->IsFlagged()) {
        EXPECT_TRUE(cell_window->isVisible()) << cell->account();
        continue;
      }
      (cell_window->isVisible() ? shown_empty : hidden_empty) += 1;
    }
    const int empty = static_cast<int>(step.cells) - 2;
    EXPECT_EQ(step.placeholders_shown ? empty : 0, shown_empty);
    EXPECT_EQ(step.placeholders_shown ? 0 : empty, hidden_empty);
  }
  // A cell taken again shows at once, wherever it stands.
  ASSERT_TRUE(window.FillCell("dave", 1));
  int shown = 0;
  for (ConfVideoWindowContainer* cell : panel->VisibleCells()) {
    if (dynamic_cast<QWidget*>(cell->native_window())->isVisible())
      ++shown;
  }
  EXPECT_EQ(3, shown);
}

TEST_F(VideoContainerPanelTest, ReleasingACellKeepsThePinnedOnesInPlace) {
  std::unique_ptr<PanelWindow> window = PanelWith(13, 3);
  ConfVideoContainerPanel* panel = window->panel();
  std::vector<ConfVideoWindowContainer*> cells = panel->VisibleCells();
  ASSERT_EQ(4u, cells.size());
  // The third is pinned (as a round-tour slot would be).
  cells[2]->SetOccupied(true);
  panel->ReleaseVideoWindow(cells[0]);
  cells = panel->VisibleCells();
  ASSERT_EQ(4u, cells.size());
  EXPECT_TRUE(cells[0]->IsFlagged()) << "an empty cell took its place";
  EXPECT_EQ("a1", cells[1]->account());
  EXPECT_EQ("a2", cells[2]->account());
  EXPECT_TRUE(panel->waiting_list().empty()) << "a released video waits not";
  // After the last pinned cell nothing is put in place of a released one.
  cells[2]->SetOccupied(false);
  panel->ReleaseVideoWindow(cells[2]);
  cells = panel->VisibleCells();
  EXPECT_EQ(std::string("a1"), cells[1]->account());
  for (ConfVideoWindowContainer* cell : cells)
    EXPECT_NE("a2", cell->account());
}

TEST_F(VideoContainerPanelTest, MovesStayInsideTheCellsALayoutTakes) {
  struct Case {
    const char* what;
    int code;
    int index;
    bool moved;
    int children;
  } kCases[] = {
      {"inside a fixed grid", 16, 3, true, 4},
      {"beyond a fixed grid", 16, 4, false, 4},
      {"a host's huge index", 13, 5000000, false, 4},
      // Seven cells make a 3 x 3 grid, whose two missing ones are added.
      {"cells appended as needed", 13, 6, true, 9},
      {"the limit of following layouts", 13, 25, false, 4},
      {"onto the picture-in-picture places", 2, 1, false, 1},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<PanelWindow> window = PanelWith(c.code, 3);
    ConfVideoContainerPanel* panel = window->panel();
    ConfVideoWindowContainer* first = panel->VisibleCells()[0];
    panel->MoveVideoWindow(first, c.index);
    EXPECT_EQ(c.children, panel->root()->child_count()) << c.what;
    EXPECT_EQ(c.moved, panel->root()->IndexOfChild(first) == c.index) << c.what;
  }
}

TEST_F(VideoContainerPanelTest, TheWaitingListTakesEachVideoOnce) {
  std::unique_ptr<PanelWindow> window = PanelWith(1, 2);
  ConfVideoContainerPanel* panel = window->panel();
  ConfVideoWindowContainer* cell = panel->VisibleCells()[1];
  panel->AddToWaitingList(cell);
  panel->AddToWaitingList(cell);
  ASSERT_EQ(1u, panel->waiting_list().size());
  EXPECT_EQ("a1", panel->waiting_list().front().account);
  panel->ShowWaitingVideos(0);
  EXPECT_EQ(1u, panel->waiting_list().size());
  panel->RemoveVideoRecord("a1", 1);
  EXPECT_TRUE(panel->waiting_list().empty());
  // Found only while shown, and never by -1.
  EXPECT_EQ(cell, panel->FindVideoWindowById(cell->GetID()));
  EXPECT_EQ(nullptr, panel->FindVideoWindowById(-1));
  EXPECT_EQ(cell, panel->FindVideoWindow("a1", 1));
  cell->set_kind(ConfVideoWindowContainer::kTourSlot);
  EXPECT_EQ(nullptr, panel->FindVideoWindow("a1", 1))
      << "a round-tour slot is not an account's window";
}

TEST_F(VideoContainerPanelTest, ThePanelRegistersAsItsFramesVideoArea) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  EXPECT_EQ(nullptr, center->FindVideoArea(3));
  {
    PanelWindow window(3, 400, 300);
    EXPECT_EQ(window.panel(), center->FindVideoArea(3));
    EXPECT_EQ(nullptr, center->FindVideoArea(0));
    EXPECT_EQ("video_root_window",
              window.panel()
                  ->findChild<QWidget*>("video_root_window")
                  ->objectName()
                  .toStdString());
  }
  EXPECT_EQ(nullptr, center->FindVideoArea(3));
}

// The tool strips by their key: one strip a key, two for the same video in
// two cells; an ordinary cell's strip carries the close button and the more
// button, which this version shows disabled with its tool tip, a tour slot's
// only the close button; the close button reports the strip's own key and
// closes it.
TEST_F(VideoContainerPanelTest, ToolStripsByTheirKey) {
  ConfVideoToolWindow* first =
      ConfVideoToolWindow::FindOrCreate(3, 0, "bob", 7, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, ConfVideoToolWindow::FindOrCreate(3, 0, "bob", 7, true));
  EXPECT_EQ(nullptr, ConfVideoToolWindow::FindOrCreate(4, 0, "bob", 7, false));
  ConfVideoToolWindow* second =
      ConfVideoToolWindow::FindOrCreate(4, 0, "bob", 7, true);
  ConfVideoToolWindow* tour =
      ConfVideoToolWindow::FindOrCreate(5, 1, "bob", 7, true);
  EXPECT_NE(first, second);
  EXPECT_EQ(3, ConfVideoToolWindow::Count());
  for (ConfVideoToolWindow* strip : {first, second}) {
    auto* more = strip->findChild<QPushButton*>("more_button");
    ASSERT_NE(nullptr, more);
    EXPECT_TRUE(more->isEnabled());
    EXPECT_EQ(QString("More video setting"), more->toolTip());
  }
  EXPECT_EQ(nullptr, tour->findChild<QPushButton*>("more_button"));
  for (ConfVideoToolWindow* strip : {first, second, tour}) {
    EXPECT_NE(nullptr, strip->findChild<QPushButton*>("close_video_button"));
    EXPECT_FALSE(strip->findChild<QPushButton*>("close_video_button")
                     ->toolTip()
                     .isEmpty());
    EXPECT_EQ("CustomDialog", strip->objectName().toStdString());
    EXPECT_TRUE(strip->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(strip->close_timer()->isSingleShot());
  }
  std::vector<std::string> closed;
  QObject::connect(second, &ConfVideoToolWindow::sig_CloseVideo,
                   [&](int id, std::string account, vv::DeviceIdentity device) {
                     closed.push_back(std::to_string(id) + " " + account + " " +
                                      std::to_string(device.value));
                   });
  second->show();
  QTest::mouseClick(second->findChild<QPushButton*>("close_video_button"),
                    Qt::LeftButton);
  EXPECT_EQ((std::vector<std::string>{"4 bob 7"}), closed);
  EXPECT_TRUE(PumpUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ConfVideoToolWindow::Count() == 2;
  }));
  for (ConfVideoToolWindow* strip : {first, tour})
    strip->CloseWidget();
  EXPECT_TRUE(PumpUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ConfVideoToolWindow::Count() == 0;
  }));
}

// The mouse on the panel itself: a click on a video shows its strip, a
// double click pops the video out, a drag swaps two cells.
TEST_F(VideoContainerPanelTest, TheMouseOnTheArea) {
  ConfVideoContainerPanel::SetClickDelayForTesting(0);
  auto window = PanelWith(16, 2);
  ConfVideoContainerPanel* panel = window->panel();
  const auto center_of = [&](int i) {
    auto* cell_window = dynamic_cast<QWidget*>(
        panel->VisibleCells()[static_cast<size_t>(i)]->native_window());
    return panel->mapFromGlobal(
        cell_window->mapToGlobal(cell_window->rect().center()));
  };
  ConfVideoWindowContainer* a0 = panel->VisibleCells()[0];
  ConfVideoWindowContainer* a1 = panel->VisibleCells()[1];
  EXPECT_EQ(a0, panel->CellAt(center_of(0)));
  EXPECT_EQ(nullptr, panel->CellAt(QPoint(-5, -5)));
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, center_of(0));
  EXPECT_TRUE(PumpUntil([] { return ConfVideoToolWindow::Count() == 1; }));
  ConfVideoToolWindow::FindOrCreate(a0->GetID(), 0, "a0", 0, false)->close();
  ASSERT_TRUE(PumpUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ConfVideoToolWindow::Count() == 0;
  }));
  // A double click pops the video out (full screen) and shows no strip:
  // the first click's delayed task finds the double click and does
  // nothing. The events come as the desktop delivers them: a click, then
  // the second press as a double click, then its release.
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, center_of(1));
  QMouseEvent double_click(QEvent::MouseButtonDblClick, center_of(1),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &double_click);
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, center_of(1));
  ASSERT_EQ(1u, panel->popup_windows().size());
  EXPECT_TRUE(panel->popup_windows().front()->close_on_double_click());
  // A later click's strip shows once the first click's task had its turn.
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, center_of(0));
  ASSERT_TRUE(PumpUntil([&] {
    return ConfVideoToolWindow::FindOrCreate(a0->GetID(), 0, "a0", 0, false);
  }));
  EXPECT_EQ(nullptr,
            ConfVideoToolWindow::FindOrCreate(a1->GetID(), 0, "a1", 1, false));
  EXPECT_EQ(1, ConfVideoToolWindow::Count());
  // A drag from one video onto another swaps them.
  QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, center_of(0));
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, center_of(1));
  EXPECT_EQ(a1, panel->VisibleCells()[0]);
  EXPECT_EQ(a0, panel->VisibleCells()[1]);
  // A copy: each close takes the window off the list.
  const std::list<ConfPopupVideoWindow*> popped = panel->popup_windows();
  for (ConfPopupVideoWindow* window : popped)
    window->close();
  EXPECT_TRUE(panel->popup_windows().empty());
  ConfVideoContainerPanel::SetClickDelayForTesting(-1);
}

}  // namespace
}  // namespace conf
