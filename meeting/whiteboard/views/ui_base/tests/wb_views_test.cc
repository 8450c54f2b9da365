// The view controller over real engines of a test room: documents made by
// the blank-document analyser and whiteboard files opened through the file
// analyser, followed with their tasks and tabs to their ends; the engine's
// events reaching UI documents, windows, bars and host in order; the bars'
// targets. Bars, analysis window and windows record every call into one
// log.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_engine_flags.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_bars.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_native_painter.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_views.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace uibase {
namespace views_test {

using test::RoomClient;
using testing::CallLog;
using testing::RecordingAnalysisWindow;
using testing::RecordingTabBar;
using testing::RecordingToolBar;

// Both LoggingWindow objects are built with this one configuration. None of the expectations below
// depends on its numbers, since the layout hooks of LoggingWindow are empty.
const WbWindowConfig kConfig{gfx::Insets(3, 5, 7, 5), 4, 50, 4, 16.0f};

// A null document becomes "none", so the first document shown in a window reads "doc none>board"
// and a window losing its last one reads "doc only>none". The name is read at the moment of the
// call, so the pointer must still be valid then.
std::string DocText(WbDoc* doc) {
  return doc ? doc->GetDocName() : std::string("none");
}

// A page window that writes what the controller hands it into the log.
class LoggingWindow : public WbWindow {
 public:
  // The type, 0 or 1, ends up in the prefix of each entry this window writes. The log is borrowed,
  // not owned, and has to outlive the window, because detaching the document during destruction
  // can still write to it.
  LoggingWindow(WbViews* views, int type, CallLog* log)
      : WbWindow(views,
                 std::make_unique<testing::RecordingNativePainter>(),
                 kConfig,
                 gfx::Insets()),
        type_(type),
        log_(log) {}
  // The document is detached here and not left to the base class, because virtual calls made from
  // a base destructor no longer reach the overrides of this class. At this point the object is
  // still a complete LoggingWindow, so the document hooks land in it.
  ~LoggingWindow() override { SetDocument(nullptr); }

  int32_t GetWindowType() const override { return type_; }
  void OnScrollViewWheel(const WbWheelEvent&, bool*) override {}
  void OnScrollViewKeyPress(const WbKeyEvent&, bool*) override {}
  void OnScrollBarPressed() override {}
  void OnScrollBarReleased() override {}
  void OnItemsMoving(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsMoveFinished(int32_t) override {}
  void OnItemsDeleting(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsDeleteFinished(int32_t) override {}

  // Old value first, then new, each as mode/value. A change to mode 0 and value 2000 on the main
  // window therefore ends in ">0/2000" after "win0 zoom " and the old zoom.
  void OnDocViewZoomed(const WBZoom& old_zoom,
                       const WBZoom& new_zoom) override {
    Log("zoom " + testing::ZoomText(old_zoom) + ">" +
        testing::ZoomText(new_zoom));
  }
  void OnDocViewRotated(int32_t old_rotation, int32_t new_rotation) override {
    Log("rotated " + std::to_string(old_rotation) + ">" +
        std::to_string(new_rotation));
  }
  void OnCurrentPageChanged(int32_t old_page, int32_t new_page) override {
    Log("page " + std::to_string(old_page) + ">" + std::to_string(new_page));
  }
  void ExecutePageCommand(int32_t command) override {
    Log("page-command " + std::to_string(command));
  }
  void ShowPage(int32_t page) override {
    Log("show-page " + std::to_string(page));
  }
  void ExecuteZoomCommand(int32_t command) override {
    Log("zoom-command " + std::to_string(command));
  }
  void SetZoom(const WBZoom& zoom) override {
    Log("set-zoom " + testing::ZoomText(zoom));
  }
  void SetRotation(int32_t rotation) override {
    Log("set-rotation " + std::to_string(rotation));
  }

 protected:
  void OnDocumentChanging(WbDoc*, WbDoc*) override {}
  // Both pointers may be null, and DocText covers that. The old name is deliberately taken from
  // the object itself: the row "closing the shown tab" expects "win0 doc first>second", which
  // needs the closed document's name to be readable at this point.
  void OnDocumentChanged(WbDoc* old_doc, WbDoc* new_doc) override {
    // The old document must still be alive here.
    Log("doc " + DocText(old_doc) + ">" + DocText(new_doc));
  }
  void OnPageReset(int32_t) override {}
  void PaintPageOverlay(int32_t, WbCanvas&, const gfx::Rect&) override {}
  void OnItemRemoved(int32_t, IWBItem*) override {}
  void OnResized() override {}
  void OnScrolled() override {}
  void PrepareLayout() override {}
  void UpdateZoom() override {}
  void UpdatePageOffset(int32_t) override {}
  int32_t GetPageTop(int32_t) const override { return 0; }
  void UpdateContentSize() override {}
  void ScrollToViewPosition() override {}
  void UpdateSlideShow() override {}
  void OnVisiblePagesChanged() override {}

 private:
  // The prefix is "win0 " for the main window and "win1 " for the thumbnails. Tests filter by
  // "win" to see both windows and by "win0 doc" to follow one, so changing this text changes what
  // those filters match.
  void Log(const std::string& text) {
    log_->push_back("win" + std::to_string(type_) + " " + text);
  }

  int type_;
  CallLog* log_;
};

// The platform half: two windows, hooks logged.
class LoggingViews : public WbViews {
 public:
  LoggingViews(IWBClient* engine, CallLog* log) : WbViews(engine), log_(log) {}
  // Uninitialize runs here, while this is still a LoggingViews with its windows in place. Called
  // from the base destructor, it could no longer dispatch to DestroyPlatformViews below, and main_
  // and thumbs_ would already be gone.
  ~LoggingViews() override { Uninitialize(); }

  IWBViews* GetViews() override { return nullptr; }
  // The out-parameters stay untouched, so the bars and the analysis window that the test passed to
  // Initialize are the ones in use. The order in windows_ matters: it puts the main window first,
  // and the expected logs list win0 before win1 for each broadcast.
  void CreatePlatformViews(void*,
                           IWBToolBar**,
                           IWBTabBar**,
                           IWBAnalysisWindow**,
                           IWBPopupMenu*,
                           int32_t) override {
    log_->push_back("create");
    main_ = std::make_unique<LoggingWindow>(this, 0, log_);
    thumbs_ = std::make_unique<LoggingWindow>(this, 1, log_);
    windows_ = {main_.get(), thumbs_.get()};
  }
  // The raw pointers in windows_ are dropped before their owners are reset, so the list at no time
  // holds a destroyed window. The windows then go in the reverse order of their creation.
  void DestroyPlatformViews() override {
    log_->push_back("destroy");
    windows_.clear();
    thumbs_.reset();
    main_.reset();
  }
  // The three view hooks and the thumbnail hook record the switch and do nothing else. Where "view
  // doc" stands among the "tab" and "win" entries is what the tests check.
  void OnShowDocumentView() override { log_->push_back("view doc"); }
  void OnShowHomePage() override { log_->push_back("view home"); }
  void OnShowAnalysisView() override { log_->push_back("view analysis"); }
  void OnThumbViewShown(bool shown) override {
    log_->push_back(std::string("view thumbs ") + (shown ? "on" : "off"));
  }

  LoggingWindow* main() const { return main_.get(); }

 private:
  CallLog* log_;
  std::unique_ptr<LoggingWindow> main_;
  std::unique_ptr<LoggingWindow> thumbs_;
};

// One object plays three observer roles, so what the host hears lands in the same log as bar and
// window calls and can be compared in order. It receives just those events for which it was
// registered; a row that adds it as a state observer gets no page events through it.
class StateLog : public IWBViews::WBStateChangeObserver,
                 public IWBViews::DocRunStateChangeObserver,
                 public WbViewModeObserver {
 public:
  explicit StateLog(CallLog* log) : log_(log) {}
  void OnSyncWB() override { log_->push_back("host synced"); }
  void OnEngineStopped(int code) override {
    log_->push_back("host stopped " + std::to_string(code));
  }
  void OnAuthorityChanged(bool authority) override {
    log_->push_back(std::string("host authority ") + (authority ? "1" : "0"));
  }
  void OnLockChanged(bool locked) override {
    log_->push_back(std::string("host lock ") + (locked ? "1" : "0"));
  }
  void OnSyncModeChanged(int mode) override {
    log_->push_back("host mode " + std::to_string(mode));
  }
  // The page ids are left out of the entry, which holds the document number and the two indexes,
  // as in "host page 7 0>1" for document 7. A test may therefore pass the same page id for the old
  // and the new page.
  void OnPageChanged(const WBID& doc,
                     int32_t old_index,
                     const WBID&,
                     int32_t new_index,
                     const WBID&) override {
    log_->push_back("host page " + std::to_string(doc.number) + " " +
                    std::to_string(old_index) + ">" +
                    std::to_string(new_index));
  }
  void OnDocNameChanged(const WBID& doc, const std::string& name) override {
    log_->push_back("host name " + std::to_string(doc.number) + " " + name);
  }
  void OnViewModeChanged(int32_t mode) override {
    log_->push_back("host mode-view " + std::to_string(mode));
  }

 private:
  CallLog* log_;
};

// Entries of `log` that start with one of the prefixes, in order.
std::vector<std::string> Only(const CallLog& log,
                              const std::vector<std::string>& prefixes) {
  // Filtering lets a test state the order of the entries it cares about without listing unrelated
  // traffic. A prefix can also be passed to show that nothing of that kind was written: a stray
  // "win" entry would then turn up in the result and break the comparison.
  std::vector<std::string> kept;
  for (const std::string& entry : log) {
    for (const std::string& prefix : prefixes) {
      // Searching backwards from position 0 can match at the very start only, so this is a
      // starts-with test. The prefix "tab" keeps "tab home", while "view" keeps "view doc" and
      // "view thumbs on" alike.
      if (entry.rfind(prefix, 0) == 0) {
        kept.push_back(entry);
        // Stops at the first matching prefix, so an entry that fits two of them, say "tab" and
        // "tab remove", is still kept once.
        break;
      }
    }
  }
  return kept;
}

// Whether `part` appears in `whole` in its order, maybe with others between.
bool IsSubsequence(const std::vector<std::string>& part,
                   const std::vector<std::string>& whole) {
  // Greedy matching in one pass: `next` is the index of the entry still looked for. With part {a,
  // c} and whole {a, b, c} it goes to 1 at a, stays at b and reaches 2 at c, which equals the
  // size, so the answer is true. An empty part gives true at once.
  size_t next = 0;
  for (const std::string& entry : whole) {
    // The size check comes first because, once everything has matched, part[next] would read past
    // the end while the rest of `whole` is still being walked.
    if (next < part.size() && entry == part[next])
      ++next;
  }
  return next == part.size();
}

// The fixture holds a room with two participants. The views sit on alice's engine, so what she
// does herself appears as local events, while bob supplies documents that arrive from another
// participant. Tests run the room with Pump or RunUntil and then read log_.
class WbViewsTest : public ::testing::Test {
 protected:
  // The renderer is started before anyone joins and is stopped in the destructor. The progress
  // hook wakes the room because several conditions handed to RunUntil look for a "tab progress"
  // entry, which the tab bar writes and not the room itself.
  WbViewsTest() {
    InitWhiteboardRenderer(nullptr);
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    tabBar_.onProgress = [this] { room_.Wake(); };
  }
  // The views have to go before the renderer is shut down. Left to member destruction, views_
  // would be torn down after this body, with its windows and painters outliving the renderer they
  // were made under.
  ~WbViewsTest() override {
    views_.reset();
    UninitWhiteboardRenderer();
  }

  // With false the controller exists but has no bars, windows or UI documents, which is the state
  // the "not initialised" rows need. Assigning to views_ builds the new controller before the old
  // one is destroyed, so a test that calls this twice resets views_ first to avoid two controllers
  // on one engine.
  void MakeViews(bool initialise = true) {
    views_ = std::make_unique<LoggingViews>(&alice_->engine, &log_);
    if (initialise)
      Initialise();
  }
  // Answers what Initialize answers, so a test can check a second round. The popup menu is null
  // here, and the colour is the one that back_color() is later compared with.
  bool Initialise() {
    return views_->Initialize(nullptr, 0xFF112233u, &toolBar_, &tabBar_,
                              nullptr, &analysis_, 0);
  }

  // A blank document made by `who` and loaded everywhere.
  IWBDoc* Board(RoomClient* who, const std::string& name, int pages = 2) {
    // The count is taken before the document is made, so the wait below is for exactly one more.
    // With one document present, `before` is 1 and the wait ends when everyone has loaded 2.
    const size_t before = DocCount(alice_);
    WBID id;
    EXPECT_EQ(0, who->engine.NewDocument(name, name, 200, 150, pages, &id));
    EXPECT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(before + 1); },
                               20000));
    // The result is alice's copy even when bob made the document, because the views under test
    // look documents up by the pointers of her engine. It is null if the document did not arrive.
    return alice_->engine.FindDocument(id);
  }
  static size_t DocCount(RoomClient* who) {
    std::vector<IWBDoc*> docs;
    who->engine.GetDocuments(&docs);
    return docs.size();
  }
  // Starts a blank document through the tab bar's target.
  WBID StartBoard(const std::string& name, int* result) {
    // The result code is left to the caller. The last task id is taken to be the new one, which
    // holds when the start succeeded; a refused start while another task is pending would return
    // that older task's id, and with no task at all the id is empty.
    views_->tab_bar_target()->NewDocument(name, result);
    const std::vector<WBID> ids = views_->GetAnalysisTaskIds();
    return ids.empty() ? WBID() : ids.back();
  }
  bool WaitForDoc(const WBID& id) {
    // Two things must hold: the controller has its UI document, and everyone has loaded as many
    // documents as alice has. Her count is asked again at each check because it grows when the
    // awaited document arrives; a count taken beforehand would be one short.
    return room_.RunUntil(
        [&] {
          return views_->FindUIDocById(id) &&
                 room_.EveryoneLoaded(DocCount(alice_));
        },
        20000);
  }

  // Members are destroyed in reverse order, so the message loop goes last and the log outlives the
  // bars and the views that write to it through plain pointers. Keep log_ above the recording
  // objects when adding members.
  base::MessageLoop loop_;
  testing::SkiaBackendScope backend_;
  test::Room room_;
  RoomClient* alice_ = nullptr;
  RoomClient* bob_ = nullptr;
  CallLog log_;
  RecordingToolBar toolBar_{&log_};
  RecordingTabBar tabBar_{&log_};
  RecordingAnalysisWindow analysis_{&log_};
  std::unique_ptr<LoggingViews> views_;
  base::ScopedTempDir dir_;
};

// Three documents exist before the controller does, so their tabs must come from walking the
// engine's list during Initialize and not from events.
TEST_F(WbViewsTest, InitializeBindsOnceAndBuildsOneUIDocumentPerEngineDoc) {
  Board(alice_, "one");
  Board(alice_, "two");
  Board(alice_, "three");
  // Clearing the active document is what makes Initialize end on the home page. With one active,
  // the log would show "view doc" and the windows receiving it, as in the next test.
  ASSERT_EQ(0, alice_->engine.SetActiveDocument(nullptr));
  MakeViews();
  ASSERT_EQ(views_->docs().size(), 3u);
  std::vector<std::string> expected = {"create"};
  for (const auto& doc : views_->docs())
    expected.push_back("tab add-doc " +
                       testing::TabText(views_->MakeTabInfo(*doc)));
  expected.push_back("view home");
  // "win" is among the prefixes although no such entry is expected: the windows must not be handed
  // a document while the home page is shown.
  EXPECT_EQ(Only(log_, {"create", "tab", "view", "win"}), expected);
  ASSERT_EQ(views_->docs().size(), 3u);
  std::vector<std::string> names;
  for (const auto& doc : views_->docs())
    names.push_back(doc->GetDocName());
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
  ASSERT_EQ(tabBar_.tabs.size(), 3u);
  EXPECT_EQ(tabBar_.tabs[1].second.name, "two");
  EXPECT_EQ(tabBar_.tabs[2].second.name, "three");
  EXPECT_EQ(toolBar_.GetTarget(), views_->tool_bar_target());
  EXPECT_EQ(tabBar_.GetTarget(), views_->tab_bar_target());
  EXPECT_EQ(analysis_.GetTarget(), views_->analysis_window_target());
  EXPECT_EQ(views_->GetTabBarTarget(), views_->tab_bar_target());
  EXPECT_EQ(views_->back_color(), 0xFF112233u);
  EXPECT_EQ(views_->GetShownDoc(), nullptr);

  // A second Initialize answers false and binds nothing new.
  const size_t calls = log_.size();
  // The second call passes a different tool bar and colour. That neither takes effect is seen from
  // three sides: the log has not grown, the other bar has no target, and tool_bar() is still the
  // first one.
  RecordingToolBar other(&log_);
  EXPECT_FALSE(
      views_->Initialize(nullptr, 0, &other, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(log_.size(), calls);
  EXPECT_EQ(other.GetTarget(), nullptr);
  EXPECT_EQ(views_->tool_bar(), &toolBar_);

  // Uninitialize unbinds and drops the UI documents; a new Initialize
  // rebuilds them from the engine.
  views_->Uninitialize();
  EXPECT_EQ(toolBar_.GetTarget(), nullptr);
  EXPECT_TRUE(views_->docs().empty());
  EXPECT_EQ(views_->GetMainWindow(), nullptr);
  // The recording bar's list is emptied by hand, so the three tabs counted below can come only
  // from the second Initialize.
  tabBar_.tabs.clear();
  EXPECT_TRUE(Initialise());
  EXPECT_EQ(views_->docs().size(), 3u);
  EXPECT_EQ(tabBar_.tabs.size(), 3u);
}

TEST_F(WbViewsTest, InitializeShowsTheActiveDocument) {
  IWBDoc* board = Board(alice_, "board");
  ASSERT_EQ(0, alice_->engine.SetActiveDocument(board));
  MakeViews();
  // Tab texts have the form name#number, for instance "board#7" for document number 7. The number
  // comes from the engine, so it has to be read from the document and cannot be written into the
  // expectation.
  const std::string tab = "board#" + std::to_string(board->GetId().number);
  // The order is the contract here: the tab exists before the view switches, the view switches
  // before the tab is activated, and the windows receive the document last, main window before
  // thumbnails.
  EXPECT_EQ(Only(log_, {"tab", "view", "win"}),
            (std::vector<std::string>{
                "tab add-doc " + tab, "view doc", "tab activate-doc " + tab,
                "win0 doc none>board", "win1 doc none>board"}));
  EXPECT_EQ(views_->GetShownDoc()->GetDoc(), board);
  EXPECT_EQ(views_->GetCurrentTabInfo().name, "board");
}

// Needed because of a circle: DocCase names the fixture in its function type, and the fixture
// takes DocCase as its parameter type.
class WbViewsDocTest;

// One table row. The name becomes the test's name after cleaning, so it has to stay unique within
// its table even once spaces and punctuation have turned into underscores.
struct DocCase {
  std::string name;
  std::function<void(WbViewsDocTest&)> run;
};

// The rows are lambdas outside the class and cannot reach protected members, so the using
// declarations make the inherited ones public. A row that needs another fixture member needs
// another line here.
class WbViewsDocTest : public WbViewsTest,
                       public ::testing::WithParamInterface<DocCase> {
 public:
  using WbViewsTest::alice_;
  using WbViewsTest::analysis_;
  using WbViewsTest::Board;
  using WbViewsTest::bob_;
  using WbViewsTest::dir_;
  using WbViewsTest::DocCount;
  using WbViewsTest::log_;
  using WbViewsTest::MakeViews;
  using WbViewsTest::room_;
  using WbViewsTest::StartBoard;
  using WbViewsTest::tabBar_;
  using WbViewsTest::views_;
  using WbViewsTest::WaitForDoc;
};

// The row runs in a fresh fixture, so rows share no documents, log or settings. A failing ASSERT
// inside a row returns from its lambda, which ends that row.
TEST_P(WbViewsDocTest, Runs) {
  GetParam().run(*this);
}

// Leaving out the count means finished. For document number 7, ProgressOf(doc, "board", 2) gives
// "tab progress board#7 2/2", and with done 1 and count 2 it gives "tab progress board#7 1/2".
std::string ProgressOf(IWBDoc* doc,
                       const std::string& name,
                       int done,
                       int count = -1) {
  return "tab progress " + name + "#" + std::to_string(doc->GetId().number) +
         " " + std::to_string(done) + "/" +
         std::to_string(count < 0 ? done : count);
}

// These rows cover refused calls, limits and whole journeys from task to document. The lambdas
// capture nothing and work on the fixture passed to them, so the table can be built once and
// reused.
const std::vector<DocCase> kDocCases = {
    {"not initialised",
     [](WbViewsDocTest& t) {
       t.MakeViews(false);
       // Starting from 5 makes an unwritten result visible: a call that returned without setting
       // it would fail the comparison with -1. Later rows set 5 again before a call for the same
       // reason.
       int result = 5;
       t.views_->NewDocument("x", &result);
       EXPECT_EQ(result, -1);
       result = 5;
       t.views_->OpenDocument("/nowhere.ewb", "", &result);
       EXPECT_EQ(result, -1);
       // A null result pointer is allowed; the call must simply do nothing here, as the empty log
       // shows.
       t.views_->NewDocument("x", nullptr);
       EXPECT_FALSE(t.views_->HasAnalysisTasks());
       EXPECT_TRUE(t.log_.empty());
     }},
    {"a new document runs as a task to its document",
     [](WbViewsDocTest& t) {
       t.MakeViews();
       t.log_.clear();
       int result = 5;
       const WBID id = t.StartBoard("fresh", &result);
       EXPECT_EQ(result, 0);
       ASSERT_TRUE(t.views_->HasAnalysisTasks());
       // The task's id is already the id of the document to come, which is why the same number is
       // used for the task tab here and for the document tab at the end of the row.
       const std::string tab = "fresh#" + std::to_string(id.number);
       EXPECT_EQ(
           Only(t.log_, {"analysis set", "view", "tab"}),
           (std::vector<std::string>{
               "analysis set " + std::to_string(id.number), "view analysis",
               "tab add-task " + tab, "tab activate-task " + tab}));
       EXPECT_TRUE(t.views_->analysis_window_target()->HasAnalysisTasks());
       EXPECT_EQ(t.views_->analysis_window_target()->GetAnalysisTaskIds(),
                 std::vector<WBID>{id});
       ASSERT_TRUE(t.WaitForDoc(id));
       EXPECT_FALSE(t.views_->HasAnalysisTasks());
       EXPECT_EQ(t.analysis_.GetDocId(), WBID());
       // The task tab went, the document tab came.
       ASSERT_EQ(t.tabBar_.tabs.size(), 1u);
       EXPECT_EQ(t.tabBar_.tabs[0].first, kTabDocument);
       EXPECT_EQ(t.tabBar_.tabs[0].second.id, id);
       // The end of the analysis, with code 0 for success, has to be logged before the tab
       // removal, so that the analysis window hears the outcome while the task still has its tab.
       const CallLog ends = Only(t.log_, {"analysis end", "tab remove"});
       ASSERT_FALSE(ends.empty());
       EXPECT_EQ(ends.front(),
                 "analysis end " + std::to_string(id.number) + " 0");
     }},
    {"a new document while a task is pending",
     [](WbViewsDocTest& t) {
       t.MakeViews();
       int result = 5;
       const WBID first = t.StartBoard("first", &result);
       ASSERT_EQ(result, 0);
       const size_t calls = t.log_.size();
       result = 5;
       t.views_->NewDocument("second", &result);
       EXPECT_EQ(result, kViewsTaskPending);
       // The refusal must be silent: no tab, no view switch and no call to the analysis window.
       // The unchanged log size covers them together.
       EXPECT_EQ(t.log_.size(), calls);
       // The engine answers the open itself while it analyses.
       result = 5;
       t.views_->OpenDocument("/tmp/anything.ewb", "", &result);
       EXPECT_EQ(result, kWBImportRunning);
       EXPECT_EQ(t.views_->GetAnalysisTaskIds(), std::vector<WBID>{first});
       // Running the first task to its document shows that the two refused calls did not disturb
       // it.
       ASSERT_TRUE(t.WaitForDoc(first));
     }},
    {"save as by extension",
     [](WbViewsDocTest& t) {
       IWBDoc* board = t.Board(t.alice_, "board");
       t.alice_->engine.SetActiveDocument(board);
       t.MakeViews();
       ASSERT_TRUE(t.dir_.CreateUniqueTempDir());
       const std::string base = t.dir_.GetPath().value() + "/out";
       // The entry pairs a tab kind with a document's info. Two lines further on the same info is
       // reused with the home kind, which shows that the kind is checked and not just whether the
       // document can be found.
       WbTabEntry entry{kTabDocument, t.views_->GetTabInfo(board->GetId())};
       int result = 5;
       t.views_->SaveDocumentAsByTab(entry, base + ".bmp", &result);
       EXPECT_EQ(result, -1);
       WbTabEntry home{kTabHome, entry.info};
       t.views_->SaveDocumentAsByTab(home, base + ".png", &result);
       EXPECT_EQ(result, kViewsNotADocumentTab);
       result = 5;
       t.views_->SaveDocumentAs(nullptr, base + ".ewb", &result);
       EXPECT_EQ(result, -1);
       EXPECT_TRUE(Only(t.log_, {"tab progress"}).empty());
       // ".ewb" goes to the engine's save, whose progress reaches the tab.
       result = 5;
       // Mixed case is used on purpose. The extension is recognised without regard to case, while
       // the file keeps the spelling given, so the check below looks for "out.Ewb".
       t.views_->SaveCurrentDocumentAs(base + ".Ewb", &result);
       EXPECT_EQ(result, 0);
       ASSERT_TRUE(t.room_.RunUntil(
           [&] {
             // The board has the default two pages, so 2/2 is the last progress report and marks
             // the end of the save.
             return !Only(t.log_, {ProgressOf(board, "board", 2)}).empty();
           },
           20000));
       EXPECT_TRUE(base::PathExists(base::FilePath(base + ".Ewb")));
       // Capital ".PNG" is a picture export, its progress also on the tab.
       t.log_.clear();
       result = 5;
       t.views_->tab_bar_target()->SaveDocumentAsByTab(entry, base + ".PNG",
                                                       &result);
       EXPECT_EQ(result, 0);
       // This wait works because the log was cleared after the first save. That save left an
       // identical 2/2 entry, and with it still there the condition would hold before the export
       // had done anything.
       ASSERT_TRUE(t.room_.RunUntil(
           [&] {
             return !Only(t.log_, {ProgressOf(board, "board", 2)}).empty();
           },
           20000));
       WbDoc* doc = t.views_->FindUIDoc(board);
       EXPECT_TRUE(base::PathExists(
           doc->MakePageFileName(base::FilePath(base + ".PNG"), 1)));
       // One report per page, in order: 1/2 and then 2/2. An export writes a file for each page
       // under a name derived from the chosen one, which is why MakePageFileName is used to find
       // it.
       EXPECT_EQ(Only(t.log_, {"tab progress"}),
                 (std::vector<std::string>{ProgressOf(board, "board", 1, 2),
                                           ProgressOf(board, "board", 2)}));
     }},
    {"a second picture export while one runs is busy",
     [](WbViewsDocTest& t) {
       IWBDoc* board = t.Board(t.alice_, "board");
       t.alice_->engine.SetActiveDocument(board);
       t.MakeViews();
       ASSERT_TRUE(t.dir_.CreateUniqueTempDir());
       const std::string base = t.dir_.GetPath().value() + "/busy";
       int result = 5;
       t.views_->SaveCurrentDocumentAs(base + ".png", &result);
       ASSERT_EQ(result, 0);
       // The first export has been started but the room has not run since, so it is still going.
       // Both picture formats are tried, as the limit is one export at a time and not one per
       // format.
       for (const char* ext : {".png", ".jpg"}) {
         result = 5;
         t.views_->SaveCurrentDocumentAs(base + "-again" + ext, &result);
         EXPECT_EQ(result, kViewsExportRunning) << ext;
       }
       // A whiteboard file is the engine's save, not an export: it goes.
       result = 5;
       t.views_->SaveCurrentDocumentAs(base + ".ewb", &result);
       EXPECT_EQ(result, 0);
       WbDoc* doc = t.views_->FindUIDoc(board);
       // Waits on the document's saving state and not on progress entries, because an export and
       // an engine save are under way together and both report to the same tab.
       ASSERT_TRUE(t.room_.RunUntil([&] { return !doc->IsSaving(); }, 20000));
       EXPECT_FALSE(base::PathExists(
           doc->MakePageFileName(base::FilePath(base + "-again.jpg"), 1)));
       // Once it has ended the next export starts.
       result = 5;
       t.views_->SaveCurrentDocumentAs(base + "-again.jpg", &result);
       EXPECT_EQ(result, 0);
       ASSERT_TRUE(t.room_.RunUntil([&] { return !doc->IsSaving(); }, 20000));
       EXPECT_TRUE(base::PathExists(
           doc->MakePageFileName(base::FilePath(base + "-again.jpg"), 1)));
     }},
    {"a document not fully loaded cannot be saved",
     [](WbViewsDocTest& t) {
       IWBDoc* board = t.Board(t.alice_, "board");
       t.MakeViews();
       WbDoc* doc = t.views_->FindUIDoc(board);
       ASSERT_NE(doc, nullptr);
       // Bob's copy while its pages are held back: not ready.
       t.room_.holdPageDataAnswers = true;
       WBID id;
       ASSERT_EQ(0,
                 t.bob_->engine.NewDocument("late", "late", 200, 150, 3, &id));
       // Waits for the UI document alone. Board or WaitForDoc would not get through here, since
       // both also need the pages to be loaded and those answers are being held back.
       ASSERT_TRUE(t.room_.RunUntil(
           [&] { return t.views_->FindUIDocById(id) != nullptr; }, 20000));
       WbDoc* late = t.views_->FindUIDocById(id);
       ASSERT_FALSE(late->GetDoc()->IsReady());
       ASSERT_TRUE(t.dir_.CreateUniqueTempDir());
       for (const char* ext : {".ewb", ".png", ".jpg"}) {
         int result = 5;
         t.views_->SaveDocumentAs(late, t.dir_.GetPath().value() + "/l" + ext,
                                  &result);
         EXPECT_EQ(result, -1) << ext;
       }
       // Holding is switched off before the queued answers are let go, so the document can finish
       // loading and the room is left without withheld messages.
       t.room_.holdPageDataAnswers = false;
       t.room_.ReleaseHeld(t.room_.held_count());
     }},
    {"new document settings",
     [](WbViewsDocTest& t) {
       t.MakeViews();
       WbNewDocSettings settings;
       settings.importOption = 3;
       settings.pageCountHint = 0;
       settings.pageWidth = 800;
       settings.pageHeight = 0;
       t.views_->tab_bar_target()->SetNewDocSettings(settings);
       const WbNewDocSettings stored =
           t.views_->tab_bar_target()->GetNewDocSettings();
       // Out-of-range values are replaced and the rest is kept. A page count hint of 0 becomes 10.
       // The page size counts as a pair: height 0 also discards the width 800, giving 1122 by
       // 1587. The import option 3 passes through unchanged.
       EXPECT_EQ(stored.importOption, 3);
       EXPECT_EQ(stored.pageCountHint, 10);
       EXPECT_EQ(stored.pageWidth, 1122);
       EXPECT_EQ(stored.pageHeight, 1587);
       // These values are within range, so they must come back exactly, and the document made from
       // them has 3 pages of width 793.
       settings.pageCountHint = 3;
       settings.pageWidth = 793;
       settings.pageHeight = 1122;
       t.views_->SetNewDocSettings(settings);
       EXPECT_EQ(t.views_->GetNewDocSettings(), settings);
       // A new document gets them.
       int result = 5;
       const WBID id = t.StartBoard("a4", &result);
       ASSERT_EQ(result, 0);
       ASSERT_TRUE(t.WaitForDoc(id));
       IWBDoc* doc = t.alice_->engine.FindDocument(id);
       EXPECT_EQ(doc->GetPageCount(), 3);
       EXPECT_EQ(doc->GetPage(0)->GetWidth(), 793);
     }},
    {"closing the shown tab",
     [](WbViewsDocTest& t) {
       IWBDoc* first = t.Board(t.alice_, "first");
       IWBDoc* second = t.Board(t.alice_, "second");
       t.alice_->engine.SetActiveDocument(first);
       t.MakeViews();
       t.log_.clear();
       // The request names both the tab to close and its successor. The infos are collected before
       // the close, since looking up the closed document's id afterwards would give the blank info
       // of an unknown id.
       WbTabClose close;
       close.kind = kTabDocument;
       close.closed = t.views_->GetTabInfo(first->GetId());
       close.next = t.views_->GetTabInfo(second->GetId());
       t.views_->tab_bar_target()->CloseTab(close);
       t.room_.Pump();
       // Only the main window is followed, so the relative order of window switch and tab removal
       // can be read off the first two entries. If the tab went first, the window might still be
       // showing a document on its way out.
       const CallLog seen = Only(t.log_, {"win0 doc", "tab remove-doc"});
       ASSERT_GE(seen.size(), 2u);
       // The windows get the next document while the closed one lives.
       EXPECT_EQ(seen[0], "win0 doc first>second");
       EXPECT_EQ(seen[1], "tab remove-doc " + testing::TabText(close.closed));
       EXPECT_EQ(t.views_->docs().size(), 1u);
       EXPECT_EQ(t.views_->GetShownDoc()->GetDoc()->GetId(), second->GetId());
     }},
    {"unknown ids",
     [](WbViewsDocTest& t) {
       t.Board(t.alice_, "board");
       t.MakeViews();
       // An unknown id gives a blank info with number -1 and not the number asked for. Callers can
       // therefore recognise a miss by the id alone.
       const WbTabInfo info = t.views_->GetTabInfo(WBID(12345, "nobody"));
       EXPECT_TRUE(info.name.empty());
       EXPECT_TRUE(info.fileType.empty());
       EXPECT_EQ(info.id.number, -1);
       EXPECT_TRUE(info.id.owner.empty());
       // Both counters are needed: alice's sent messages show that nothing went to the room, and
       // the log size shows that nothing changed on screen.
       const size_t sent = t.alice_->sent.size();
       const size_t calls = t.log_.size();
       t.views_->tab_bar_target()->CancelTask(WBID(12345, "nobody"));
       t.room_.Pump();
       EXPECT_EQ(t.alice_->sent.size(), sent);
       EXPECT_EQ(t.log_.size(), calls);
       EXPECT_EQ(t.DocCount(t.alice_), 1u);
       // Renaming or activating an unknown document changes nothing.
       WbTabEntry entry{kTabDocument, WbTabInfo{"x", "", WBID(999, "x")}};
       // The entry has the document kind but an id no engine document has, so it passes the check
       // on the kind and has to be stopped at the lookup.
       t.views_->RenameDocument(entry, "renamed");
       t.views_->ActivateTab(entry);
       t.room_.Pump();
       EXPECT_EQ(t.log_.size(), calls);
       EXPECT_EQ(t.alice_->sent.size(), sent);
     }},
    {"a whiteboard file opened through the file analyser",
     [](WbViewsDocTest& t) {
       IWBDoc* board = t.Board(t.alice_, "saved");
       t.alice_->engine.SetActiveDocument(board);
       t.MakeViews();
       ASSERT_TRUE(t.dir_.CreateUniqueTempDir());
       // The upper-case extension must still lead to the file analyser, and the tab reports it as
       // ".ewb" in lower case, both while it is a task and once it is a document.
       const std::string path = t.dir_.GetPath().value() + "/Saved.EWB";
       int result = 5;
       t.views_->SaveCurrentDocumentAs(path, &result);
       ASSERT_EQ(result, 0);
       ASSERT_TRUE(t.room_.RunUntil(
           [&] {
             return !Only(t.log_, {ProgressOf(board, "saved", 2)}).empty();
           },
           20000));
       t.log_.clear();
       result = 5;
       t.views_->tab_bar_target()->OpenDocument(path, "", &result);
       ASSERT_EQ(result, 0);
       ASSERT_EQ(t.views_->GetAnalysisTaskIds().size(), 1u);
       // The id is taken while the task is running; afterwards the list is empty. The opened
       // document appears under this same id.
       const WBID id = t.views_->GetAnalysisTaskIds()[0];
       EXPECT_EQ(t.tabBar_.tabs.back().first, kTabTask);
       EXPECT_EQ(t.tabBar_.tabs.back().second.fileType, ".ewb");
       EXPECT_EQ(Only(t.log_, {"view"}),
                 std::vector<std::string>{"view analysis"});
       ASSERT_TRUE(t.WaitForDoc(id));
       EXPECT_FALSE(t.views_->HasAnalysisTasks());
       EXPECT_EQ(t.views_->GetTabInfo(id).fileType, ".ewb");
       EXPECT_EQ(t.views_->FindUIDocById(id)->GetDoc()->GetPageCount(), 2);
       // One tab for the document that was saved and one for the copy opened from the file. A task
       // tab left behind would make it three.
       EXPECT_EQ(t.tabBar_.tabs.size(), 2u);
     }},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases,
                         WbViewsDocTest,
                         ::testing::ValuesIn(kDocCases),
                         [](const ::testing::TestParamInfo<DocCase>& info) {
                           std::string name;
                           // Test names may hold letters, digits and underscores only, so "save as
                           // by extension" becomes "save_as_by_extension". The cast to unsigned
                           // char matters because isalnum is undefined for negative values other
                           // than EOF, which a plain char can hold.
                           for (char c : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c))
                                         ? c
                                         : '_';
                           return name;
                         });

// Engine events, each row with the bar, window and relay calls in order.
const std::vector<DocCase> kEventCases = {
    {"a received document that is not active",
     [](WbViewsDocTest& t) {
       IWBDoc* mine = t.Board(t.alice_, "mine");
       t.alice_->engine.SetActiveDocument(mine);
       t.MakeViews();
       t.log_.clear();
       IWBDoc* theirs = t.Board(t.bob_, "theirs");
       ASSERT_NE(theirs, nullptr);
       // A precondition for what follows: bob's document must not have become alice's active one,
       // or the log would rightly show a view switch and window entries too.
       ASSERT_EQ(t.alice_->engine.GetActiveDocument(), mine);
       // With the three prefixes together, this says that the new tab is the sole visible effect:
       // no activation, no window change and no switch of view.
       EXPECT_EQ(
           Only(t.log_, {"tab", "win", "view"}),
           std::vector<std::string>{"tab add-doc theirs#" +
                                    std::to_string(theirs->GetId().number)});
       EXPECT_EQ(t.views_->docs().size(), 2u);
       EXPECT_EQ(t.views_->GetShownDoc()->GetDoc(), mine);
       ASSERT_NE(t.views_->FindUIDoc(theirs), nullptr);
     }},
    {"an import finishing under its shown task tab",
     [](WbViewsDocTest& t) {
       t.MakeViews();
       int result = 5;
       const WBID id = t.StartBoard("made", &result);
       ASSERT_EQ(result, 0);
       t.log_.clear();
       ASSERT_TRUE(t.WaitForDoc(id));
       const std::string n = std::to_string(id.number);
       const std::string tab = "made#" + n;
       const CallLog seen =
           Only(t.log_, {"analysis end", "analysis set", "tab", "view", "win"});
       // The analysis ends (its window forgets the task, the task tab goes);
       // the document comes with its tab, in front when the engine made it
       // active.
       std::vector<std::string> expected = {
           "analysis end " + n + " 0", "analysis set -1",
           "tab remove-task " + tab, "tab add-doc " + tab};
       // Whether the new document becomes active is the engine's decision, so the second half is
       // expected only when it did. The views follow the engine here and do not bring the document
       // forward themselves.
       if (t.alice_->engine.GetActiveDocument() &&
           t.alice_->engine.GetActiveDocument()->GetId() == id) {
         expected.insert(expected.end(),
                         {"view doc", "tab activate-doc " + tab,
                          "win0 doc none>made", "win1 doc none>made"});
       }
       // Other entries may lie between the expected ones, so order is checked and not equality.
       // The comparison after it is stricter: the first three entries must be exactly the end of
       // the task, with nothing before or between them.
       EXPECT_TRUE(IsSubsequence(expected, seen))
           << ::testing::PrintToString(seen);
       // The task's end comes first.
       EXPECT_EQ(
           std::vector<std::string>(seen.begin(), seen.begin() + 3),
           std::vector<std::string>(expected.begin(), expected.begin() + 3));
       EXPECT_FALSE(t.views_->HasAnalysisTasks());
       ASSERT_EQ(t.tabBar_.tabs.size(), 1u);
       EXPECT_EQ(t.tabBar_.tabs[0].first, kTabDocument);
     }},
    {"closing the last document",
     [](WbViewsDocTest& t) {
       IWBDoc* only = t.Board(t.alice_, "only");
       t.alice_->engine.SetActiveDocument(only);
       t.MakeViews();
       t.log_.clear();
       // `next` keeps its default because no other document is left to show, and this is what
       // leads to the home page.
       WbTabClose close;
       close.kind = kTabDocument;
       close.closed = t.views_->GetTabInfo(only->GetId());
       const std::string tab = testing::TabText(close.closed);
       t.views_->tab_bar_target()->CloseTab(close);
       t.room_.Pump();
       const CallLog seen = Only(t.log_, {"tab", "view", "win"});
       // The engine may first report that no document is active; the close
       // itself ends with the tab gone and the home page in front.
       ASSERT_GE(seen.size(), 5u);
       // The windows let go of the document first. Checking two entries at the front and three at
       // the back, with at least five in total, keeps the two ranges apart while leaving room for
       // entries between them.
       EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 2),
                 (std::vector<std::string>{"win0 doc only>none",
                                           "win1 doc only>none"}));
       EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
                 (std::vector<std::string>{"tab remove-doc " + tab, "view home",
                                           "tab home"}));
       EXPECT_TRUE(t.views_->docs().empty());
       EXPECT_TRUE(t.tabBar_.tabs.empty());
       EXPECT_EQ(t.views_->GetShownDoc(), nullptr);
     }},
    {"zoom of a document not shown and of the shown one",
     [](WbViewsDocTest& t) {
       IWBDoc* shown = t.Board(t.alice_, "shown");
       IWBDoc* other = t.Board(t.alice_, "other");
       t.alice_->engine.SetActiveDocument(shown);
       t.MakeViews();
       t.log_.clear();
       // The zoom is kept per document, and the engine reports a change for hidden documents too.
       // Such a report must not reach the windows, which are showing another one.
       ASSERT_EQ(0, t.alice_->engine.SetZoom(other, WBZoom(0, 1500)));
       EXPECT_TRUE(Only(t.log_, {"win"}).empty());
       const WBZoom before = t.alice_->engine.GetZoom(shown);
       ASSERT_EQ(0, t.alice_->engine.SetZoom(shown, WBZoom(0, 2000)));
       // The old value is asked from the engine rather than assumed, so the row does not depend on
       // the zoom a new document starts with. The events arrive within the SetZoom call, which is
       // why the room is not run first.
       const std::string change = testing::ZoomText(before) + ">0/2000";
       EXPECT_EQ(Only(t.log_, {"win"}),
                 (std::vector<std::string>{"win0 zoom " + change,
                                           "win1 zoom " + change}));
       EXPECT_EQ(t.views_->tool_bar_target()->GetZoom().value, 2000);
       t.log_.clear();
       ASSERT_EQ(0, t.alice_->engine.SetRotation(shown, 90));
       ASSERT_EQ(0, t.alice_->engine.SetRotation(other, 180));
       // Two rotations are set but one pair of entries is expected: the turn of `other` to 180 is
       // dropped, and the tool bar's answer stays at the shown document's 90.
       EXPECT_EQ(Only(t.log_, {"win"}),
                 (std::vector<std::string>{"win0 rotated 0>90",
                                           "win1 rotated 0>90"}));
       EXPECT_EQ(t.views_->tool_bar_target()->GetRotation(), 90);
       // A page switch of the shown document reaches both windows.
       t.log_.clear();
       ASSERT_EQ(0, shown->SwitchPage(1, true));
       EXPECT_EQ(Only(t.log_, {"win"}),
                 (std::vector<std::string>{"win0 page 0>1", "win1 page 0>1"}));
     }},
    {"state relayed while not initialised",
     [](WbViewsDocTest& t) {
       t.MakeViews(false);
       StateLog host(&t.log_);
       // The same observer is added twice on purpose. The expected list has each event once, so
       // the second registration must have no effect, and the single removal at the end must be
       // enough to silence it.
       t.views_->AddStateChangeObserver(&host);
       t.views_->AddStateChangeObserver(&host);
       ASSERT_EQ(0, t.alice_->engine.SetAuthority(false));
       ASSERT_EQ(0, t.alice_->engine.Lock());
       ASSERT_EQ(0, t.alice_->engine.SetSyncMode(2));
       // Synced and disconnected are fed straight to the observer the controller offers to the
       // engine, so the relay can be tested without breaking the room's connection.
       t.views_->client_observer()->OnWhiteboardSynced();
       t.views_->client_observer()->OnDisconnected(-3);
       EXPECT_EQ(Only(t.log_, {"host"}),
                 (std::vector<std::string>{"host authority 0", "host lock 1",
                                           "host mode 2", "host synced",
                                           "host stopped -3"}));
       // Document events need the views initialised.
       t.log_.clear();
       // The engine does receive bob's document, but without Initialize there is no UI document
       // list to extend. A later Initialize would pick it up from the engine.
       t.Board(t.bob_, "unseen");
       EXPECT_TRUE(Only(t.log_, {"tab", "win", "view"}).empty());
       EXPECT_TRUE(t.views_->docs().empty());
       t.views_->RemoveStateChangeObserver(&host);
       ASSERT_EQ(0, t.alice_->engine.Unlock());
       EXPECT_TRUE(Only(t.log_, {"host"}).empty());
     }},
    {"progress of a task not shown reaches nobody",
     [](WbViewsDocTest& t) {
       t.MakeViews();
       int result = 5;
       const WBID id = t.StartBoard("quiet", &result);
       ASSERT_EQ(result, 0);
       // The analysis window turns to something else.
       t.analysis_.SetDocId(WBID(4242, "elsewhere"));
       // Cleared after turning the analysis window away, so the log holds nothing but what the
       // task itself causes from here on.
       t.log_.clear();
       ASSERT_TRUE(t.WaitForDoc(id));
       EXPECT_TRUE(
           Only(t.log_, {"analysis begin", "analysis progress", "analysis end"})
               .empty());
       EXPECT_FALSE(t.views_->HasAnalysisTasks());
       // The tab bar must still lose the task tab even though the analysis window is on another
       // id; the two are told independently.
       EXPECT_EQ(Only(t.log_, {"tab remove-task"}),
                 std::vector<std::string>{"tab remove-task quiet#" +
                                          std::to_string(id.number)});
       // The window's id is reset only when it belongs to the finished task. Here it is a
       // different one and must survive, or the user would lose what the window is showing.
       EXPECT_EQ(t.analysis_.GetDocId(), WBID(4242, "elsewhere"));
     }},
    {"a page change updates the tool bar and reaches the host",
     [](WbViewsDocTest& t) {
       IWBDoc* shown = t.Board(t.alice_, "shown");
       IWBDoc* other = t.Board(t.alice_, "other");
       t.alice_->engine.SetActiveDocument(shown);
       t.MakeViews();
       StateLog host(&t.log_);
       t.views_->AddDocRunStateChangeObserver(&host);
       t.log_.clear();
       const WBID page = shown->GetPage(1)->GetId();
       IWBViews::DocRunStateChangeObserver* relay =
           t.views_->run_state_observer();
       // Six events go in. A page change reaches the host for either document, the tool bar for
       // the shown one only. The slide step on page 1 appears as "tool page 1>1". The slide show
       // of `other` leaves no entry, that of `shown` gives "tool show on", and the last call
       // reports the shown document moving from the empty id, -1, to this one.
       relay->OnPageChanged(shown->GetId(), 0, page, 1, page);
       relay->OnPageChanged(other->GetId(), 0, page, 1, page);
       relay->OnSlideStepChanged(shown->GetId(), 1, page, 0, 1, page, 1);
       relay->OnSlideShowChanged(other->GetId(), 0, page, 0, 0, page, 1);
       relay->OnSlideShowChanged(shown->GetId(), 0, page, 0, 0, page, 1);
       relay->OnShownDocChanged(WBID(), shown->GetId());
       const std::string s = std::to_string(shown->GetId().number);
       const std::string o = std::to_string(other->GetId().number);
       EXPECT_EQ(Only(t.log_, {"tool", "host"}),
                 (std::vector<std::string>{
                     "tool page 0>1", "host page " + s + " 0>1",
                     "host page " + o + " 0>1", "tool page 1>1", "tool show on",
                     "tool shown -1>" + shown->GetId().owner + ":" + s}));
       // A rename reaches the shown tab and the host.
       t.log_.clear();
       // The rename is made on the engine's document and not through the views, so the tab text
       // and the host entry both have to come from the engine's event.
       ASSERT_EQ(0, shown->SetDocName("renamed"));
       EXPECT_EQ(Only(t.log_, {"tab update", "host name"}),
                 (std::vector<std::string>{"tab update renamed#" + s,
                                           "host name " + s + " renamed"}));
       t.views_->RemoveDocRunStateChangeObserver(&host);
     }},
};

// A second table for the same Runs body. The prefix Events keeps its tests apart from those of
// EdgeCases.
INSTANTIATE_TEST_SUITE_P(Events,
                         WbViewsDocTest,
                         ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<DocCase>& info) {
                           std::string name;
                           for (char c : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c))
                                         ? c
                                         : '_';
                           return name;
                         });

TEST_F(WbViewsTest, ToolSettersNotifyOnceWithOldThenNew) {
  MakeViews();
  IWBToolBar::Target* target = views_->tool_bar_target();
  log_.clear();
  // These three calls set what a new controller already has: the hand tool, item type 3 and no
  // drawing. A setter that changes nothing must not notify, hence the empty result.
  target->SetTool(kToolHand);
  target->SetItemType(3);
  target->StopDrawing();
  EXPECT_TRUE(Only(log_, {"tool"}).empty());
  // Four changes, each made twice, must give four notifications: tool 0 to 2, drawing on, type 3
  // to 7, drawing off. StartDrawing and StopDrawing follow the same rule as the setters with
  // values.
  target->SetTool(kToolEraser);
  target->SetTool(kToolEraser);
  target->StartDrawing();
  target->StartDrawing();
  target->SetItemType(7);
  target->SetItemType(7);
  target->StopDrawing();
  target->StopDrawing();
  EXPECT_EQ(Only(log_, {"tool"}),
            (std::vector<std::string>{"tool tool 0>2", "tool drawing on",
                                      "tool type 3>7", "tool drawing off"}));
  EXPECT_EQ(target->GetTool(), kToolEraser);
  EXPECT_EQ(target->GetItemType(), 7);
  EXPECT_FALSE(target->IsDrawing());

  // "Single arrow" as the conference tool bar chooses it.
  log_.clear();
  // Choosing a shape on the bar sets several things at once through the target: the tool goes from
  // 2 to 1, drawing starts and the type goes from 7 to 0. The arrow type lands in the line's own
  // draw configuration.
  toolBar_.ChooseShape(kItemLine, 1);
  EXPECT_EQ(Only(log_, {"tool"}),
            (std::vector<std::string>{"tool tool 2>1", "tool drawing on",
                                      "tool type 7>0"}));
  EXPECT_EQ(target->GetTool(), kToolSelect);
  EXPECT_TRUE(target->IsDrawing());
  EXPECT_EQ(target->GetItemType(), kItemLine);
  EXPECT_EQ(target->GetItemDrawConfig(kItemLine).arrowType, 1);
  EXPECT_EQ(target->GetItemDrawConfig(kItemLine).penStyle, 1);
  // Other types keep theirs.
  EXPECT_EQ(target->GetItemDrawConfig(kItemRectangle).arrowType, 0);
}

TEST_F(WbViewsTest, DrawConfigurationsByIndex) {
  MakeViews();
  IWBToolBar::Target* target = views_->tool_bar_target();
  // Valid indexes run from 0 to kDrawConfigCount - 1. The marker and the text differ from the
  // common defaults: the marker in pen width and colour, the text in pen colour and in having
  // brush style 0.
  for (int i = 0; i < kDrawConfigCount; ++i) {
    SCOPED_TRACE(i);
    const WBItemDrawConfig& config = target->GetItemDrawConfig(i);
    EXPECT_EQ(config.penWidth, i == kItemMarker ? 5.0f : 1.0f);
    EXPECT_EQ(static_cast<uint32_t>(config.penColor),
              i == kItemMarker ? 0xFF00FF00u
              : i == kItemText ? 0xFF000000u
                               : 0xFF41719Cu);
    EXPECT_EQ(static_cast<uint32_t>(config.brushColor), 0x7D5B9BD5u);
    EXPECT_EQ(config.brushStyle, i == kItemText ? 0 : 1);
    EXPECT_EQ(config.penStyle, 1);
    EXPECT_EQ(config.font.family, "Times New Roman");
    EXPECT_EQ(config.font.weight, 50);
    EXPECT_NEAR(config.font.pixelSize, 26.667f, 0.001f);
  }
  const WBItemDrawConfig& eight = target->GetItemDrawConfig(8);
  const WBItemDrawConfig& nine = target->GetItemDrawConfig(9);
  EXPECT_NE(&nine, &eight);
  // Indexes outside the range, here 9 and -1, answer with the same fallback object, which equals a
  // default-made configuration. The addresses are compared to show that it is not one of the real
  // slots.
  EXPECT_EQ(&nine, &target->GetItemDrawConfig(-1));
  EXPECT_EQ(nine, WBItemDrawConfig());

  WBItemDrawConfig red;
  red.penColor = static_cast<int32_t>(0xFFFF0000u);
  red.penWidth = 4.0f;
  red.font.family = "Serif";
  // Copies are stored, since GetItemDrawConfig returns references. Holding those would compare
  // each slot with itself and hide a change.
  std::vector<WBItemDrawConfig> before;
  for (int i = 0; i < kDrawConfigCount; ++i)
    before.push_back(target->GetItemDrawConfig(i));
  // Writes outside the range are ignored. A write to -1 or 9 must reach neither a neighbouring
  // slot nor the shared fallback, which would otherwise change the answer for each later bad
  // index.
  target->SetItemDrawConfig(9, red);
  target->SetItemDrawConfig(-1, red);
  for (int i = 0; i < kDrawConfigCount; ++i)
    EXPECT_EQ(target->GetItemDrawConfig(i), before[static_cast<size_t>(i)]);
  EXPECT_EQ(target->GetItemDrawConfig(9), WBItemDrawConfig());
  target->SetItemDrawConfig(8, red);
  EXPECT_EQ(target->GetItemDrawConfig(8), red);
  EXPECT_EQ(target->GetItemDrawConfig(8).font.family, "Serif");
  EXPECT_EQ(target->GetItemDrawConfig(9), WBItemDrawConfig());
  // The line style writes only the line's pen style and arrow type.
  target->SetLineStyle(3, 2);
  // The pen width is checked beside the two written values: it must still be the line's default of
  // 1.0, so SetLineStyle edits the configuration in place and does not replace it.
  EXPECT_EQ(target->GetItemDrawConfig(kItemLine).penStyle, 3);
  EXPECT_EQ(target->GetItemDrawConfig(kItemLine).arrowType, 2);
  EXPECT_EQ(target->GetItemDrawConfig(kItemLine).penWidth, 1.0f);
}

TEST_F(WbViewsTest, AnswersWithoutAShownDocument) {
  // The answers have to be the same before Initialize and after it with no document shown, so one
  // body serves both. The tool bar's target works in either state.
  for (bool initialised : {false, true}) {
    SCOPED_TRACE(initialised);
    MakeViews(initialised);
    IWBToolBar::Target* target = views_->tool_bar_target();
    EXPECT_EQ(target->GetZoom().mode, 0);
    // Zoom values count thousandths: 1000 goes with the scale 1.0 checked next.
    EXPECT_EQ(target->GetZoom().value, 1000);
    EXPECT_EQ(target->GetZoomScale(), 1.0);
    EXPECT_EQ(target->GetCurrentPageIndex(), -1);
    EXPECT_EQ(target->GetDocPageCount(), 0);
    EXPECT_EQ(target->GetRotation(), 0);
    EXPECT_EQ(target->GetDocName(), "");
    EXPECT_FALSE(target->IsSlidePlaying());
    EXPECT_FALSE(target->IsCurrentPageLoaded());
    EXPECT_FALSE(target->IsDocFullyLoaded());
    EXPECT_FALSE(target->InsertImageFile("/nowhere.png"));
    const uint32_t pixel = 0xFFFFFFFFu;
    // The arguments are width, height and bytes per row: one pixel of four bytes gives 4. With no
    // document there is no page to put the picture on, so the call answers false.
    EXPECT_FALSE(target->InsertImagePixels(
        reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4));
    target->ClearCurrentPage();
    // Without platform views there is no window to tell; with them the
    // windows get the command and decide themselves.
    target->ExecutePageCommand(kPageCommandNext);
    EXPECT_EQ(Only(log_, {"win"}).size(), initialised ? 2u : 0u);
    EXPECT_EQ(views_->tab_bar_target()->GetCurrentTabInfo().id.number, -1);
    // The old controller goes before the log is cleared, so the entries of its teardown do not
    // leak into the second round, and it is gone before the next one is made.
    views_.reset();
    log_.clear();
  }
}

TEST_F(WbViewsTest, ShownDocumentAnswersAndBroadcasts) {
  IWBDoc* shown = Board(alice_, "shown", 3);
  alice_->engine.SetActiveDocument(shown);
  MakeViews();
  IWBToolBar::Target* target = views_->tool_bar_target();
  EXPECT_EQ(target->GetDocName(), "shown");
  EXPECT_EQ(target->GetDocPageCount(), 3);
  EXPECT_EQ(target->GetCurrentPageIndex(), 0);
  EXPECT_TRUE(target->IsCurrentPageLoaded());
  EXPECT_TRUE(target->IsDocFullyLoaded());
  log_.clear();
  target->ExecutePageCommand(kPageCommandNext);
  target->ShowPage(2);
  target->ExecuteZoomCommand(kZoomCommandIn);
  target->SetZoom(WbZoomState(1, 0));
  target->SetRotation(270);
  // Five commands, two windows: each command reaches win0 and win1 before the next one is sent.
  // The numbers are the raw command values, 1 for the next page and 3 for zooming in.
  EXPECT_EQ(Only(log_, {"win"}),
            (std::vector<std::string>{
                "win0 page-command 1", "win1 page-command 1",
                "win0 show-page 2", "win1 show-page 2", "win0 zoom-command 3",
                "win1 zoom-command 3", "win0 set-zoom 1/0", "win1 set-zoom 1/0",
                "win0 set-rotation 270", "win1 set-rotation 270"}));
  // Inserting a picture on the loaded page sends it to the room.
  const std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00u);
  // The logging windows record commands without acting on them, so ShowPage(2) has not moved the
  // document. The current page is still 0, and that is where the picture must arrive.
  const size_t items = views_->GetShownDoc()->pages()[0]->entries.size();
  // A row of 16 pixels at four bytes each is 64 bytes, the last argument.
  EXPECT_TRUE(target->InsertImagePixels(
      reinterpret_cast<const uint8_t*>(pixels.data()), 16, 16, 64));
  room_.Pump();
  EXPECT_EQ(views_->GetShownDoc()->pages()[0]->entries.size(), items + 1);
  // Equal digests mean that the item was not just added locally but reached bob as well; he is the
  // second to join and so has index 1.
  EXPECT_EQ(room_.clients()[1]->Digest(), alice_->Digest());
  target->ClearCurrentPage();
  room_.Pump();
  EXPECT_EQ(views_->GetShownDoc()->pages()[0]->entries.size(), items);
  EXPECT_EQ(room_.clients()[1]->Digest(), alice_->Digest());
}

TEST_F(WbViewsTest, ImageInsertionRefusedWhileThePageDownloads) {
  Board(alice_, "mine");
  MakeViews();
  room_.holdPageDataAnswers = true;
  WBID id;
  ASSERT_EQ(0, bob_->engine.NewDocument("late", "late", 200, 150, 2, &id));
  // Waits until the UI document exists, not until it is loaded, because the page answers are held
  // back and loading cannot finish.
  ASSERT_TRUE(room_.RunUntil(
      [&] { return views_->FindUIDocById(id) != nullptr; }, 20000));
  WbDoc* late = views_->FindUIDocById(id);
  // The document is brought forward while still incomplete. The checks below depend on it being
  // both shown and unloaded; had the page arrived, the insertion would be accepted.
  views_->ActivateTab(WbTabEntry{kTabDocument, views_->GetTabInfo(id)});
  room_.Pump();
  ASSERT_EQ(views_->GetShownDoc(), late);
  ASSERT_FALSE(late->IsPageLoaded(late->GetCurrentPageIndex()));
  IWBToolBar::Target* target = views_->tool_bar_target();
  EXPECT_FALSE(target->IsCurrentPageLoaded());
  EXPECT_FALSE(target->IsDocFullyLoaded());
  // Counted after the room has settled, so a later increase could come only from the two insert
  // calls.
  const size_t sent = alice_->sent.size();
  const uint32_t pixel = 0xFFFFFFFFu;
  EXPECT_FALSE(target->InsertImagePixels(
      reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4));
  EXPECT_FALSE(target->InsertImageFile("/nowhere.png"));
  room_.Pump();
  EXPECT_EQ(alice_->sent.size(), sent);
  // As in the saving row, the hold ends before the queued answers are released, so the room can
  // deliver them before teardown.
  room_.holdPageDataAnswers = false;
  room_.ReleaseHeld(room_.held_count());
  room_.Pump();
}

TEST_F(WbViewsTest, ThumbnailsChangeOnlyWhenTheEngineReportsBack) {
  // The setting travels with the active document.
  IWBDoc* board = Board(alice_, "board");
  alice_->engine.SetActiveDocument(board);
  room_.Pump();
  MakeViews();
  log_.clear();
  IWBToolBar::Target* target = views_->tool_bar_target();
  EXPECT_FALSE(target->IsThumbnailShown());
  // The views do not switch the strip themselves. The request goes to the engine, and its report
  // makes them tell the platform and then the tool bar. Hence a repeated request, for which the
  // engine reports nothing, leaves the log empty.
  target->ShowThumbnails(true);
  EXPECT_EQ(Only(log_, {"view thumbs", "tool thumbs"}),
            (std::vector<std::string>{"view thumbs on", "tool thumbs on"}));
  EXPECT_TRUE(target->IsThumbnailShown());
  // The engine already holds the value: no report, nothing changes.
  log_.clear();
  target->ShowThumbnails(true);
  EXPECT_TRUE(log_.empty());
  // Turning it off is the same round trip.
  target->ShowThumbnails(false);
  EXPECT_EQ(Only(log_, {"view thumbs", "tool thumbs"}),
            (std::vector<std::string>{"view thumbs off", "tool thumbs off"}));
  EXPECT_FALSE(target->IsThumbnailShown());
  // A report the views did not ask for (another participant's) shows the
  // strip just the same, also while not initialised.
  log_.clear();
  views_->Uninitialize();
  // After Uninitialize the tool bar is no longer bound, so the report reaches the platform hook
  // alone and "tool thumbs on" is missing from the expected list.
  views_->client_observer()->OnShowThumbView(true);
  EXPECT_EQ(Only(log_, {"view thumbs", "tool thumbs"}),
            std::vector<std::string>{"view thumbs on"});
}

}  // namespace views_test
}  // namespace uibase
}  // namespace wb
