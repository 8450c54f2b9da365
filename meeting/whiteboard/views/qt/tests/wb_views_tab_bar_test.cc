/*
 * Checks the tab bar of the whiteboard window at two levels: a single tab button with its signals,
 * layout and painting, and the bar that holds the buttons. In the bar tests, records go in through
 * calls such as AddDocument and ActivateDocument, and presses come out as calls on a recording
 * target that stands in for the controller. The bar changes its tabs on those incoming calls, so a
 * press alone leaves them as they were unless the target answers it. The image cache is shared
 * state: it has to exist before the tabs that take pictures from it, and two tests need it absent.
 * Clicks that depend on the layout come after the events have been processed.
 */
#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace wb {
namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  // Qt drops the filter when either object is destroyed, so a counter may go before its widget, or
  // outlive a tab that is removed while being counted.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    // Returning false passes the event on, so the widget still paints as it would without the
    // counter.
    return false;
  }
};

// The controller's side of the bar: every request it gets.
class RecordingTarget : public IWBTabBar::Target {
 public:
  void NewDocument(const std::string&, int*) override {}
  void OpenDocument(const std::string& path,
                    const std::string& password,
                    int* result) override {
    opened.push_back(path);
    passwords.push_back(password);
    // The pointer is kept but not written through, so a test can check which pointer the bar
    // passed, null included.
    result_pointers.push_back(result);
  }
  void SaveDocumentAsByTab(const WbTabEntry&,
                           const std::string&,
                           int*) override {}
  void SaveCurrentDocumentAs(const std::string&, int*) override {}
  void CancelDocumentSave(const WbTabEntry&) override {}
  void CancelTask(const WBID&) override {}
  void CloseTab(const WbTabClose& close) override {
    closed.push_back(close);
    // The request is stored before the callback runs, so it stays on record even when the callback
    // removes the tab that caused it. The check is needed because calling an empty std::function
    // throws.
    if (onClose)
      onClose(close);
  }
  void ActivateTab(const WbTabEntry& entry) override {
    activated.push_back(entry);
  }
  void RenameDocument(const WbTabEntry&, const std::string&) override {}
  void SetNewDocSettings(const WbNewDocSettings&) override {}
  // These queries answer with empty records; the tests hand their records to the bar directly.
  WbTabInfo GetTabInfo(const WBID&) const override { return {}; }
  WbTabInfo GetCurrentTabInfo() const override { return {}; }
  std::vector<WbTabInfo> GetTabInfos() const override { return {}; }
  WbNewDocSettings GetNewDocSettings() const override { return {}; }

  std::vector<std::string> opened;
  std::vector<std::string> passwords;
  std::vector<int*> result_pointers;
  std::vector<WbTabClose> closed;
  std::vector<WbTabEntry> activated;
  // Answers a close at once, as the controller does.
  std::function<void(const WbTabClose&)> onClose;
};

// The bar gets the address of this object at construction, so changing the flag in the middle of a
// test changes what the next press on the open button meets.
class FakeAnalysis : public IWBAnalysisWindow::Target {
 public:
  bool HasAnalysisTasks() const override { return running; }
  std::vector<WBID> GetAnalysisTaskIds() const override { return {}; }
  bool running = false;
};

// A record as the controller builds it from a document of the room.
WbTabInfo Record(const std::string& name,
                 const std::string& extension,
                 int32_t number,
                 const std::string& owner = "bob") {
  // Just the name, type and id are filled in and the other fields keep their defaults, so two
  // records built from the same arguments compare equal. The tests rely on this when they compare
  // a request with a freshly built record.
  WbTabInfo info;
  info.name = name;
  info.fileType = extension;
  info.id = WBID(number, owner);
  return info;
}

// An opaque square. The default side of 12 is the icon width that the layout figures in the tests
// below are worked out from.
QPixmap Solid(QColor colour, int size = 12) {
  QPixmap pixmap(size, size);
  pixmap.fill(colour);
  return pixmap;
}

// Unlike the fixture of the bar tests, this one makes no image cache. Each test creates its own or
// goes without, because the layout of a button depends on it.
class WbViewsTabBarButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { qttest::EnsureApplication(); }
};

// Runs real clicks through a button and counts its two signals. Activation is asked for by an
// inactive tab alone, while the close icon of a document or an import works whether the tab is
// active or not.
TEST_F(WbViewsTabBarButtonTest, PressesEmitByKindStateAndPlace) {
  WbImageResourceCache cache;
  enum Place { kMiddle, kCloseIcon };
  struct Case {
    const char* name;
    int32_t kind;
    bool active;
    Place place;
    int presses;
    int activations;
    int closes;
  } kCases[] = {
      {"home tab, inactive, middle", kTabHome, false, kMiddle, 3, 3, 0},
      {"home tab, inactive, where a close icon would be", kTabHome, false,
       kCloseIcon, 2, 2, 0},
      {"home tab, active", kTabHome, true, kMiddle, 2, 0, 0},
      {"document, inactive, middle", kTabDocument, false, kMiddle, 2, 2, 0},
      {"document, inactive, close icon", kTabDocument, false, kCloseIcon, 1, 0,
       1},
      {"document, active, middle", kTabDocument, true, kMiddle, 2, 0, 0},
      {"document, active, close icon", kTabDocument, true, kCloseIcon, 1, 0, 1},
      {"import, inactive, close icon", kTabTask, false, kCloseIcon, 1, 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh button for each case, so neither the state nor the signal counts carry over.
    WBViewsTabBarButton tab(c.kind, Solid(Qt::red), QStringLiteral("Plan"));
    tab.resize(160, 30);
    tab.SetActive(c.active);
    tab.show();
    // The close icon of the bundle sits inside the right skin piece's
    // columns' left neighbours, centred vertically.
    const QRect close(160 - 8 - 16, (30 - 16 + 1) / 2, 16, 16);
    // For this tab of 160 by 30 the expected rectangle covers columns 136 to 151 and rows 7 to 22,
    // as (30 - 16 + 1) / 2 is 7 in whole numbers. A home tab cannot be closed and reports an empty
    // rectangle.
    if (c.kind == kTabHome)
      EXPECT_TRUE(tab.CloseRect().isEmpty());
    else
      EXPECT_EQ(tab.CloseRect(), close);
    QSignalSpy activations(&tab, &WBViewsTabBarButton::onActive);
    QSignalSpy closes(&tab, &WBViewsTabBarButton::onClose);
    // The centre of the icon is (143, 14). The home tab is pressed at the same point, where it has
    // no icon, and has to treat the press as one on its middle.
    const QPoint at = c.place == kMiddle ? QPoint(80, 15) : close.center();
    // Repeated clicks show that the button does not mark itself active: three presses on an
    // inactive home tab give three activations, not one.
    for (int i = 0; i < c.presses; ++i)
      QTest::mouseClick(&tab, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(activations.count(), c.activations);
    EXPECT_EQ(closes.count(), c.closes);
    // The signals carry the button itself, which is how a receiver of several tabs' signals can
    // tell them apart.
    for (const auto& signal : activations)
      EXPECT_EQ(signal.at(0).value<WBViewsTabBarButton*>(), &tab);
    for (const auto& signal : closes)
      EXPECT_EQ(signal.at(0).value<WBViewsTabBarButton*>(), &tab);
    // Pressing changes no state: the tab bar does.
    EXPECT_EQ(tab.IsActive(), c.active);
  }
}

// Elision is checked by comparing pictures: the long title has to look exactly like its elided
// form and different from the same text without the ellipsis.
TEST_F(WbViewsTabBarButtonTest, ALongTitleIsDrawnElidedAndItsToolTipIsWhole) {
  WbImageResourceCache cache;
  const QString long_title = QStringLiteral(
      "Quarterly planning of the northern region, second draft with notes");
  WBViewsTabBarButton tab(kTabDocument, Solid(Qt::red), long_title);
  tab.resize(180, 30);
  // Left piece 8, icon 12, gap 5; the close icon at 180 - 8 - 16, gap 5.
  const QRect text(8 + 12 - 1 + 5, 0, (180 - 8 - 16 - 5) - (8 + 12 - 1 + 5) + 1,
                   30);
  // With a width of 180 the text runs from column 24 to column 151, which makes 128 columns. The
  // right edge counts as inside, hence the + 1.
  EXPECT_EQ(tab.TextRect(), text);
  const QString elided =
      tab.fontMetrics().elidedText(long_title, Qt::ElideRight, text.width());
  // Both checks guard the comparison below. If the title fitted in the test's font, nothing would
  // be elided and equal pictures would prove nothing.
  ASSERT_NE(elided, long_title);
  ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
  // A tab whose title is the elided text, which fits, draws the same.
  WBViewsTabBarButton shorter(kTabDocument, Solid(Qt::red), elided);
  // Size, icon, kind and state are the same for both tabs, so any difference between the pictures
  // comes from the title.
  shorter.resize(tab.size());
  const QImage drawn = tab.grab().toImage();
  EXPECT_EQ(drawn, shorter.grab().toImage());
  // And the title's own start, cut without the ellipsis, draws otherwise.
  WBViewsTabBarButton cut(kTabDocument, Solid(Qt::red),
                          elided.left(elided.size() - 1));
  cut.resize(tab.size());
  EXPECT_NE(drawn, cut.grab().toImage());
  EXPECT_EQ(qttest::ShownText(tab.toolTip()), long_title);
}

// Qt tool tips may be read as rich text, so a title has to reach the user as literal characters.
// The third title, for instance, must show its entity spelled out and not turned into a bare
// ampersand.
TEST_F(WbViewsTabBarButtonTest, TheToolTipShowsATitleThatLooksLikeMarkupAsIt) {
  const QString kTitles[] = {
      QStringLiteral("<img src=\"http://example.invalid/x.png\">report"),
      QStringLiteral("<b>bold</b> & <a href=\"x\">link</a>"),
      QStringLiteral("a &amp; b"),
      QStringLiteral("plain"),
  };
  for (const QString& title : kTitles) {
    SCOPED_TRACE(title.toStdString());
    // Neither an icon nor an image cache is needed here, as nothing is drawn.
    WBViewsTabBarButton tab(kTabDocument, QPixmap(), title);
    EXPECT_EQ(qttest::ShownText(tab.toolTip()), title);
  }
}

TEST_F(WbViewsTabBarButtonTest, SetActivePaintsOnlyWhenTheValueChanges) {
  WbImageResourceCache cache;
  WBViewsTabBarButton tab(kTabDocument, Solid(Qt::red), QStringLiteral("Plan"));
  tab.resize(160, 30);
  tab.show();
  // The first showing causes paints of its own. They have to be over before the counter is
  // attached, or they would be added to the steps' counts.
  ASSERT_TRUE(qttest::WaitUntil([&] { return tab.isVisible(); }));
  QCoreApplication::processEvents();
  PaintCounter paints(&tab);
  struct Step {
    // The counts are running totals. The first step sets the value a new tab already has and so
    // paints nothing; after that each real change adds one, up to 2.
    bool active;
    int paints_after;
  } kSteps[] = {{false, 0}, {true, 1}, {true, 1}, {false, 2}, {false, 2}};
  for (const Step& s : kSteps) {
    tab.SetActive(s.active);
    // At once, not through the event queue.
    EXPECT_EQ(paints.count, s.paints_after);
    EXPECT_EQ(tab.IsActive(), s.active);
  }
  // Catches a repaint that was merely queued: the total has to stay at 2 after the pending events
  // have run.
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 2);
}

// Covers the fallback layout: without the skin pieces the icon and the close icon move out to the
// tab's edges, and the gaps of 5 beside the text remain.
TEST_F(WbViewsTabBarButtonTest, WithoutTheBundleItStillDrawsIconCloseAndTitle) {
  // A cache left alive by another test would supply the skin pieces and shift the positions below,
  // so the test stops here if there is one.
  ASSERT_EQ(WbImageResourceCache::Instance(), nullptr);
  WBViewsTabBarButton tab(kTabDocument, Solid(Qt::red), QStringLiteral("Plan"));
  tab.resize(160, 30);
  const QRect close = tab.CloseRect();
  ASSERT_FALSE(close.isEmpty());
  // No right piece: the close icon ends at the right edge.
  EXPECT_EQ(close.right(), 159);
  // The parts over a blank backdrop.
  QImage drawn(tab.size(), QImage::Format_ARGB32);
  // Starting from full transparency lets a non-zero alpha stand for "painted". DrawChildren
  // without the window background flag keeps the widget's background from filling the picture.
  drawn.fill(Qt::transparent);
  tab.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  // Counts the painted pixels of an area. Both loops include the last row and column, because
  // QRect's bottom and right lie inside the rectangle.
  auto painted = [&](const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x)
        count += qAlpha(drawn.pixel(x, y)) != 0;
    }
    return count;
  };
  // The icon at the left edge, centred vertically.
  const int icon_top = (30 - 12 + 1) / 2;
  // icon_top is 19 / 2 = 9, so the icon covers rows 9 to 20 and columns 0 to 11. Two opposite
  // corners show its place, and the count of 144 shows that it is whole.
  EXPECT_EQ(drawn.pixel(0, icon_top), qRgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(11, icon_top + 11), qRgb(255, 0, 0));
  EXPECT_EQ(painted(QRect(0, icon_top, 12, 12)), 144);
  EXPECT_GT(painted(close), 0);
  const QRect text = tab.TextRect();
  // The text starts at column 16, five past the icon's last column, and ends five before the close
  // icon. The three areas are therefore apart, which lets the total below be a plain sum.
  EXPECT_EQ(text.left(), 11 + 5);
  EXPECT_EQ(text.right(), close.left() - 5);
  EXPECT_GT(painted(text), 0);
  // Nothing else.
  EXPECT_EQ(painted(drawn.rect()), 144 + painted(close) + painted(text));
}

class WbViewsTabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    // The cache comes before the bar so that the tabs find their pictures when they are made.
    cache_ = std::make_unique<WbImageResourceCache>();
    bar_ = std::make_unique<WBViewsTabBar>(&analysis_);
    bar_->SetTarget(&target_);
    bar_->resize(900, WBViewsTabBar::TabHeight());
    bar_->show();
  }
  void TearDown() override {
    // The reverse of SetUp: the bar and its tabs go while the cache still exists. The target and
    // the analysis, which the bar was given by address, are members declared ahead of it and
    // outlive it too.
    bar_.reset();
    cache_.reset();
  }

  // "name+" for an active tab, "name" otherwise, home first.
  std::vector<std::string> Tabs() const {
    // With home inactive and a single active document "Plan" this gives {"Home", "Plan+"}, so one
    // comparison checks titles, order and the active tab together.
    std::vector<std::string> shown;
    auto text = [](WBViewsTabBarButton* tab) {
      return tab->title().toStdString() + (tab->IsActive() ? "+" : "");
    };
    shown.push_back(text(bar_->home_tab()));
    for (WBViewsTabBarButton* tab : bar_->tabs())
      shown.push_back(text(tab));
    return shown;
  }

  std::unique_ptr<WbImageResourceCache> cache_;
  FakeAnalysis analysis_;
  RecordingTarget target_;
  std::unique_ptr<WBViewsTabBar> bar_;
};

TEST_F(WbViewsTabBarTest, HomeTabAndOpenButtonAtStart) {
  EXPECT_EQ(WBViewsTabBar::TabHeight(), 30);
  // The home tab is active from the start, with no call to ShowHome.
  EXPECT_EQ(Tabs(), std::vector<std::string>{"Home+"});
  EXPECT_EQ(bar_->home_tab()->width(), 80);
  EXPECT_EQ(bar_->home_tab()->kind(), kTabHome);
  EXPECT_TRUE(bar_->home_tab()->CloseRect().isEmpty());
  EXPECT_EQ(bar_->open_button()->size(), QSize(22, 22));
  EXPECT_EQ(bar_->open_button()->toolTip(), QStringLiteral("New document"));
  EXPECT_EQ(bar_->GetTarget(), &target_);
}

// A plain test without the fixture, whose SetUp would create the cache. The bar is also built with
// a null analysis window here.
TEST(WbViewsTabBarNoBundleTest, WithoutTheBundleTheTabsStillShow) {
  qttest::EnsureApplication();
  ASSERT_EQ(WbImageResourceCache::Instance(), nullptr);
  EXPECT_EQ(WBViewsTabBar::TabHeight(), 30);
  WBViewsTabBar bar(nullptr);
  bar.resize(600, 30);
  bar.AddDocument(Record("Plan", ".pdf", 1));
  bar.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.home_tab()->height(), 30);
  ASSERT_EQ(bar.tabs().size(), 1u);
  EXPECT_EQ(bar.tabs()[0]->height(), 30);
  // There is no cache to take the picture from, so the icon is null, yet the tab keeps its height
  // and can still be closed.
  EXPECT_TRUE(bar.tabs()[0]->icon().isNull());
  EXPECT_FALSE(bar.tabs()[0]->CloseRect().isEmpty());
  EXPECT_EQ(bar.open_button()->toolTip(), QStringLiteral("New document"));
}

// One bar goes through the whole list, so each step starts from the tabs the step before it left,
// and moving or dropping a step changes what the later ones expect. Tabs are matched by kind, id
// and file type; the name plays no part.
TEST_F(WbViewsTabBarTest, AddRemoveAndActivateFollowTheControllersRecords) {
  enum Op {
    kAddDoc,
    kAddImport,
    kRemoveDoc,
    kRemoveImport,
    kActivateDoc,
    kActivateImport,
    kShowHome,
    kUpdate,
    kProgress
  };
  // A change of the active tab costs two paints, one for the tab that loses the mark and one for
  // the tab that gains it. Activating a tab that is already active, or a record that matches no
  // tab, costs none.
  struct Step {
    const char* name;
    Op op;
    WbTabInfo info;
    std::vector<std::string> tabs;
    // Paint events of all tabs the step causes at once.
    int paints;
  } kSteps[] = {
      {"a document", kAddDoc, Record("Plan", ".pdf", 1), {"Home+", "Plan"}, 0},
      {"another of the same name",
       kAddDoc,
       Record("Plan", ".pdf", 2),
       {"Home+", "Plan", "Plan"},
       0},
      {"an import",
       kAddImport,
       Record("Sheet", ".xls", 7, "carol"),
       {"Home+", "Plan", "Plan", "Sheet"},
       0},
      {"activating the second",
       kActivateDoc,
       Record("Plan", ".pdf", 2),
       {"Home", "Plan", "Plan+", "Sheet"},
       2},
      {"again: nothing",
       kActivateDoc,
       Record("Plan", ".pdf", 2),
       {"Home", "Plan", "Plan+", "Sheet"},
       0},
      {"another name, same id and type: the same tab",
       kActivateDoc,
       Record("Renamed", ".pdf", 2),
       {"Home", "Plan", "Plan+", "Sheet"},
       0},
      {"the same id of another type matches nothing",
       kActivateDoc,
       Record("Plan", ".doc", 1),
       {"Home", "Plan", "Plan+", "Sheet"},
       0},
      {"the same number of another owner matches nothing",
       kActivateDoc,
       Record("Plan", ".pdf", 1, "carol"),
       {"Home", "Plan", "Plan+", "Sheet"},
       0},
      {"the import",
       kActivateImport,
       Record("Sheet", ".xls", 7, "carol"),
       {"Home", "Plan", "Plan", "Sheet+"},
       2},
      {"removing the first leaves the second",
       kRemoveDoc,
       Record("Plan", ".pdf", 1),
       {"Home", "Plan", "Sheet+"},
       0},
      {"removing by another name",
       kRemoveDoc,
       Record("Gone", ".pdf", 2),
       {"Home", "Sheet+"},
       0},
      {"removing an unknown tab",
       kRemoveImport,
       Record("Sheet", ".xls", 8),
       {"Home", "Sheet+"},
       0},
      {"home", kShowHome, {}, {"Home+", "Sheet"}, 2},
      {"home again", kShowHome, {}, {"Home+", "Sheet"}, 0},
      {"a new name keeps the tab as it is",
       kUpdate,
       Record("Renamed", ".xls", 7, "carol"),
       {"Home+", "Sheet"},
       0},
      {"progress shows nothing",
       kProgress,
       Record("Sheet", ".xls", 7, "carol"),
       {"Home+", "Sheet"},
       0},
      {"the import removed",
       kRemoveImport,
       Record("x", ".xls", 7, "carol"),
       {"Home+"},
       0},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    std::vector<std::unique_ptr<PaintCounter>> counters;
    // The counters are made anew from the tabs present before the step. A tab that the step itself
    // adds has no counter, so its first paint is not in the sum.
    counters.push_back(std::make_unique<PaintCounter>(bar_->home_tab()));
    for (WBViewsTabBarButton* tab : bar_->tabs())
      counters.push_back(std::make_unique<PaintCounter>(tab));
    switch (s.op) {
      case kAddDoc:
        bar_->AddDocument(s.info);
        break;
      case kAddImport:
        bar_->AddImport(s.info);
        break;
      case kRemoveDoc:
        bar_->RemoveDocument(s.info);
        break;
      case kRemoveImport:
        bar_->RemoveImport(s.info);
        break;
      case kActivateDoc:
        bar_->ActivateDocument(s.info);
        break;
      case kActivateImport:
        bar_->ActivateImport(s.info);
        break;
      case kShowHome:
        bar_->ShowHome();
        break;
      case kUpdate:
        bar_->UpdateDocTab(s.info);
        break;
      case kProgress:
        // Progress of 3 out of 9 must change neither the title nor the picture of the tab.
        bar_->SetDocProgress(s.info, 3, 9);
        break;
    }
    // Summed before any events are processed, so the total holds the immediate repaints and not
    // the queued ones that a new layout brings.
    int paints = 0;
    for (const auto& counter : counters)
      paints += counter->count;
    EXPECT_EQ(paints, s.paints);
    EXPECT_EQ(Tabs(), s.tabs);
    // The tabs follow the home tab in order, ahead of the open button.
    int x = bar_->home_tab()->geometry().right();
    // The layout places added and remaining tabs through queued events, so their positions are
    // read after those have run.
    QCoreApplication::processEvents();
    for (WBViewsTabBarButton* tab : bar_->tabs()) {
      // right() is the last column inside a tab, so a strictly greater x means that neighbours do
      // not overlap.
      EXPECT_GT(tab->x(), x);
      EXPECT_GE(tab->width(), 80);
      EXPECT_LE(tab->width(), 250);
      EXPECT_EQ(tab->height(), 30);
      x = tab->geometry().right();
    }
    EXPECT_GT(bar_->open_button()->x(), x);
    // Having the bar as parent makes it the owner: Qt deletes the tabs together with it.
    for (WBViewsTabBarButton* tab : bar_->tabs())
      EXPECT_EQ(tab->parent(), bar_.get());
  }
}

TEST_F(WbViewsTabBarTest, TheIconFollowsTheExtension) {
  struct Case {
    const char* extension;
    const char* icon;
  } kCases[] = {
      {".pdf", "pdf.png"},
      {".ett", "excel.png"},
      {".et", "excel.png"},
      {".xls", "excel.png"},
      {".csv", "excel.png"},
      {".xlsx", "excel.png"},
      {".wps", "word.png"},
      {".wpt", "word.png"},
      {".doc", "word.png"},
      {".dot", "word.png"},
      {".dotx", "word.png"},
      {".docx", "word.png"},
      {".dps", "ppt.png"},
      {".dpt", "ppt.png"},
      {".ppt", "ppt.png"},
      {".pot", "ppt.png"},
      {".pps", "ppt.png"},
      {".pptx", "ppt.png"},
      {".jpg", "image.png"},
      {".png", "image.png"},
      {".bmp", "image.png"},
      {".gif", "image.png"},
      {".jpeg", "image.png"},
      {".tif", "image.png"},
      {".tiff", "image.png"},
      {".wmf", "image.png"},
      {".emf", "image.png"},
      // Compared as written: the controller lowers extensions itself.
      {".PDF", "script.png"},
      {".txt", "script.png"},
      {"", "script.png"},
      {"pdf", "script.png"},
  };
  // Each tab gets a number of its own, so no two records stand for the same document.
  int number = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(WBViewsTabBar::IconName(c.extension), QString(c.icon));
    bar_->AddDocument(Record("Doc", c.extension, ++number));
    const QPixmap& icon = bar_->tabs().back()->icon();
    const QPixmap* wanted = cache_->GetPixmap(c.icon);
    // Null pixmaps share the cache key 0, so without this check a picture missing from the bundle
    // would pass the comparison below.
    ASSERT_FALSE(wanted->isNull());
    // Equal keys mean that the tab shows the cache's own picture and not a scaled or redrawn one.
    EXPECT_EQ(icon.cacheKey(), wanted->cacheKey());
  }
}

// The tab to show after a close is the first document to the right, failing that the nearest
// document to the left, and failing that none. An import is not proposed in these cases, even when
// it is the direct neighbour.
TEST_F(WbViewsTabBarTest, PressesBecomeRequestsWithTheNextTab) {
  // D documents, I imports, in bar order.
  struct Case {
    const char* name;
    std::vector<int32_t> kinds;
    // An index counted from 0, while next_number is a record number counted from 1. Closing index
    // 2 of document, document, import, document, document therefore expects 4, the document just
    // after it.
    size_t closed;
    int32_t next_number;  // -1: none
  } kCases[] = {
      {"the only tab", {kTabDocument}, 0, -1},
      {"the only import", {kTabTask}, 0, -1},
      {"a document after it", {kTabDocument, kTabDocument}, 0, 2},
      {"the last: the one before", {kTabDocument, kTabDocument}, 1, 1},
      {"between two imports, a document further left",
       {kTabDocument, kTabTask, kTabTask, kTabTask},
       2,
       1},
      {"the first after it beats the nearest before",
       {kTabDocument, kTabDocument, kTabTask, kTabDocument, kTabDocument},
       2,
       4},
      {"the nearest before",
       {kTabDocument, kTabDocument, kTabDocument, kTabTask},
       3,
       3},
      {"imports only", {kTabTask, kTabTask}, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new bar for each case lets positions and numbers start afresh; the shared target is
    // emptied for the same reason.
    bar_ = std::make_unique<WBViewsTabBar>(&analysis_);
    bar_->SetTarget(&target_);
    target_.closed.clear();
    int32_t number = 0;
    for (int32_t kind : c.kinds) {
      const WbTabInfo info = Record("T", ".pdf", ++number);
      // Documents and imports share one counter, so a tab's number is its position plus one
      // whatever its kind.
      kind == kTabDocument ? bar_->AddDocument(info) : bar_->AddImport(info);
    }
    WBViewsTabBarButton* tab = bar_->tabs()[c.closed];
    // Called directly and not through a click, so the bar needs neither showing nor a layout here.
    bar_->OnClose(tab);
    ASSERT_EQ(target_.closed.size(), 1u);
    const WbTabClose& close = target_.closed[0];
    EXPECT_EQ(close.kind, c.kinds[c.closed]);
    EXPECT_EQ(close.closed, tab->tab_info());
    const WbTabInfo next =
        c.next_number == -1 ? WbTabInfo() : Record("T", ".pdf", c.next_number);
    EXPECT_EQ(close.next, next);
    // This holds for the cases without a next tab too, because a default record has the number -1.
    EXPECT_EQ(close.next.id.number, c.next_number);
    // The tab stays until the controller removes it.
    EXPECT_EQ(bar_->tabs().size(), c.kinds.size());
  }

  // Presses reach the target through the tab's signals; without a target
  // they go nowhere.
  bar_ = std::make_unique<WBViewsTabBar>(&analysis_);
  bar_->resize(900, 30);
  bar_->show();
  bar_->AddImport(Record("Sheet", ".xls", 7, "carol"));
  // Gives the tab its final size, which the position of the close icon follows from.
  QCoreApplication::processEvents();
  WBViewsTabBarButton* tab = bar_->tabs()[0];
  // The point (40, 15) is on the middle part even of the narrowest tab: at a width of 80 the close
  // icon starts at column 56.
  QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
  QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier,
                    tab->CloseRect().center());
  EXPECT_TRUE(target_.activated.empty());
  // The last case of the loop left its request here, and the count below is meant for the presses
  // that follow.
  target_.closed.clear();
  bar_->SetTarget(&target_);
  QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
  QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier,
                    tab->CloseRect().center());
  QTest::mouseClick(bar_->home_tab(), Qt::LeftButton);
  // One request from three clicks: the click on the close icon is not an activation as well, and
  // the home tab was already active.
  ASSERT_EQ(target_.activated.size(), 1u);
  EXPECT_EQ(target_.activated[0].kind, kTabTask);
  EXPECT_EQ(target_.activated[0].info, Record("Sheet", ".xls", 7, "carol"));
  ASSERT_EQ(target_.closed.size(), 1u);
  EXPECT_EQ(target_.closed[0].closed, Record("Sheet", ".xls", 7, "carol"));
  // The active home tab asks for nothing; inactive, it asks for home.
  bar_->ActivateImport(Record("Sheet", ".xls", 7, "carol"));
  QTest::mouseClick(bar_->home_tab(), Qt::LeftButton);
  ASSERT_EQ(target_.activated.size(), 2u);
  EXPECT_EQ(target_.activated[1].kind, kTabHome);
  // The home tab stands for no document, so its request carries the number of an empty record.
  EXPECT_EQ(target_.activated[1].info.id.number, -1);
  // Home was asked for but not shown: the import stays active until the controller answers.
  EXPECT_TRUE(bar_->tabs()[0]->IsActive());
}

// The target answers from within the bar's own call, so the tab is removed while its mouse event
// is still being handled.
TEST_F(WbViewsTabBarTest, TheControllerMayRemoveATabInsideItsOwnPress) {
  target_.onClose = [&](const WbTabClose& close) {
    bar_->RemoveDocument(close.closed);
    bar_->ActivateDocument(close.next);
  };
  bar_->AddDocument(Record("Plan", ".pdf", 1));
  bar_->AddDocument(Record("Notes", ".doc", 2));
  bar_->ActivateDocument(Record("Plan", ".pdf", 1));
  QCoreApplication::processEvents();
  // A QPointer turns null when its object is deleted, so the test can watch for the deletion
  // without touching a dead tab.
  QPointer<WBViewsTabBarButton> tab = bar_->tabs()[0];
  // Press and release on the close icon: the tab is gone from the bar at
  // once and deleted once its events are handled.
  QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier,
                    tab->CloseRect().center());
  // QTest sends the press and the release to the same widget pointer, so a tab deleted outright
  // during the press would be gone when the release arrives.
  ASSERT_EQ(target_.closed.size(), 1u);
  EXPECT_EQ(target_.closed[0].next, Record("Notes", ".doc", 2));
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"Home", "Notes+"}));
  EXPECT_TRUE(tab.isNull() || !tab->isVisible());
  // Deferred deletions wait for an event loop, and none is running in the test, so they are
  // delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tab.isNull());
}

// Runs `act` on the shown file dialog from the first turn of the event
// loop: inside the dialog's own loop when one opens (it shows before its
// loop runs), after the press otherwise. Whether there was one.
void OnDialog(const std::function<void(QFileDialog*)>& act, bool* seen) {
  *seen = false;
  // Has to be armed before the click, because the click does not return while a dialog's loop
  // runs. The function is copied into the timer, but `seen` is kept as a pointer and must stay
  // valid until the timer fires.
  QTimer::singleShot(0, [act, seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
      if (dialog && dialog->isVisible()) {
        *seen = true;
        // Handles the first visible file dialog and stops, since the action may close it.
        act(dialog);
        return;
      }
    }
  });
}

TEST_F(WbViewsTabBarTest, TheOpenButtonSendsTheChosenPathInUtf8) {
  // The test drives the dialog through its child widgets, which a native dialog of the platform
  // does not offer.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Chinese and accented letters and a space, so that a conversion through a narrower encoding
  // would show up as a wrong path.
  const QString name = QStringLiteral("会议纪要 résumé.pdf");
  const QString path = dir.filePath(name);
  {
    // The inner block closes the file, and so writes it out, before any dialog is opened.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
  }

  // While an import runs: no dialog, no request.
  analysis_.running = true;
  bool seen = false;
  OnDialog([](QFileDialog* dialog) { dialog->reject(); }, &seen);
  QTest::mouseClick(bar_->open_button(), Qt::LeftButton);
  EXPECT_FALSE(seen);
  // No dialog means no loop has run yet, so the timer is still waiting. Running it here lets it
  // find nothing; left pending, it would fire in the next dialog and reject that one.
  QCoreApplication::processEvents();
  EXPECT_FALSE(seen);
  EXPECT_TRUE(target_.opened.empty());

  // A cancelled dialog asks for nothing.
  analysis_.running = false;
  OnDialog([](QFileDialog* dialog) { dialog->reject(); }, &seen);
  QTest::mouseClick(bar_->open_button(), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(target_.opened.empty());

  // Accepted through its own widgets: the path entered and "Open" pressed.
  QString start_directory;
  OnDialog(
      [&](QFileDialog* dialog) {
        // Noted while the dialog is up and compared after the click returns, when the dialog is no
        // longer at hand.
        start_directory = dialog->directory().absolutePath();
        auto* edit =
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(buttons, nullptr);
        // As pasted: QTest types ASCII keys only.
        edit->setText(path);
        // Pressing the real button sends the path through the dialog's own acceptance, which
        // setting a result from outside would bypass.
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
      },
      &seen);
  QTest::mouseClick(bar_->open_button(), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_EQ(start_directory, QDir::current().absolutePath());
  ASSERT_EQ(target_.opened.size(), 1u);
  // The comparison is on bytes. The line after it decodes them again up to the first null byte,
  // which shows that the path is also whole as a C string.
  EXPECT_EQ(target_.opened[0], path.toUtf8().toStdString());
  EXPECT_EQ(QString::fromUtf8(target_.opened[0].c_str()), path);
  EXPECT_EQ(target_.passwords[0], "");
  // The bar asks for no result to be written back, so a target has to expect a null pointer here.
  EXPECT_EQ(target_.result_pointers[0], nullptr);
}

}  // namespace
}  // namespace wb
