// The fixture of the room tests of the whiteboard's Qt view set: a private X
// server with openbox, a room of the loopback servers that the program's
// data center enters as "chair", headless brivantel-test-client peers (bob,
// carol and whoever a test adds) and the view set in a plain top-level
// window, with the waits on the peers' lines, their steps and the mapping
// between the main window's points and page points. UI thread only.
#ifndef TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_VIEWS_ROOM_H_
#define TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_VIEWS_ROOM_H_

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/whiteboard/common/page_item_rules.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/views/qt/tests/support/options_menu_choice.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_module.h"
#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar_button.h"
#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/integration/tests/support/whiteboard_store_digest.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {

using integration::ClientProcess;
using nlohmann::json;

// An inline variable with a dynamic initializer runs before main, so the display is set up before
// a test body or a QApplication made in main. SetUp stops a test when the result is null.
inline const auto* const kDisplay = InstallXvfbEnvironment(
    {.width = 1600, .height = 900, .window_manager = true});

// These names serve both as room accounts and as the keys under which Client() finds a peer's
// process.
inline constexpr char kChair[] = "chair";
inline constexpr char kBob[] = "bob";
inline constexpr char kCarol[] = "carol";
// Helpers that wait on "both peers" walk this array, so results gathered in a loop come in the
// order bob, carol.
inline const char* const kPeers[] = {kBob, kCarol};

inline constexpr uint32_t kBackColor = 0xFF525659u;
inline constexpr uint32_t kPageWhite = 0xFFFFFFFFu;
inline const base::TimeDelta kLong = base::TimeDelta::FromSeconds(60);

// `fields` is taken by value and its "what" key is overwritten, so callers pass just the extra
// fields that the line must carry.
inline ClientProcess::Match WbEvent(const std::string& what,
                                    json fields = json::object()) {
  fields["what"] = what;
  return integration::Event("wb", std::move(fields));
}

// Cuts an item down to the two keys that identify it, so that == between ids ignores the item's
// other fields. at() throws when a key is missing.
inline json IdOf(const json& item) {
  return {{"number", item.at("number")}, {"owner", item.at("owner")}};
}

// A missing key gives number -1 or an empty owner, but `id` itself must be an object: value()
// throws on a null json.
inline wb::WBID WbIdOf(const json& id) {
  return wb::WBID(id.value("number", -1), id.value("owner", std::string()));
}

// Forces the alpha byte to FF so that colours compare by RGB alone: 0x00525659 and 0xFF525659 both
// become 0xFF525659.
inline uint32_t Opaque(QRgb pixel) {
  return pixel | 0xFF000000u;
}

// A coordinate of the corners [[x, y], [x, y]].
inline int Coord(const json& corners, size_t corner, size_t axis) {
  // With corners [[10, 20], [30, 40]], corner 1 and axis 0 give 30.
  return corners.at(corner).at(axis).get<int>();
}

// Looks the label up in the toolbar's own translation context, so a test finds the same text
// whether or not a translation is loaded. Without one, translate() returns `name` itself.
inline QString OptionText(const char* name) {
  return QCoreApplication::translate("WBViewsOptionsToolbar", name);
}

// A test normally calls EnterWithViews, then MakeBobsDocument, and only then the helpers that work
// on `doc_` or on the main window. A test that needs no widgets can stop at EnterChair.
class WhiteboardViewsRoomTest : public ControlCenterRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    ControlCenterRoomTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be checked
    // for here before going on.
    if (HasFatalFailure())
      return;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Real pointer moves stay off the window.
    QCursor::setPos(1590, 890);
  }

  // googletest calls this even after a fatal failure in SetUp, so each step copes with things
  // never made. The views go before `top_`, the widget they were initialized with, and the peers
  // are killed before the base class takes down the room.
  void TearDown() override {
    views_.reset();
    top_.reset();
    // Tests that only ran EnterChair never called CreateWBViews.
    if (wb::IsWBViewsCreated())
      wb::DestroyWBViews();
    for (auto& [account, client] : clients_)
      client->Kill();
    clients_.clear();
    ControlCenterRoomTest::TearDown();
  }

  // Creates the process object on first use but does not start it; EnterPeer does that. The map
  // holds pointers, so a returned reference stays valid while other accounts are added.
  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  // Turns the data center's loop until `done` holds, at most `timeout`.
  bool Until(const std::function<bool()>& done,
             base::TimeDelta timeout = kLong) {
    return PumpUntil(done, timeout);
  }

  // The first line of `account` that matches, while the data center's loop
  // keeps turning (the peers wait on what it sends).
  json Expect(const std::string& account,
              const ClientProcess::Match& match,
              const std::string& what,
              base::TimeDelta timeout = kLong) {
    // Alternates short waits on the peer with short turns of the data center's loop. One long
    // blocking wait would stall the chair, and with it whatever the peer is waiting for. On
    // timeout the test gets a non-fatal failure with the peer's transcript, and the caller gets a
    // null json.
    const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
    std::optional<json> line;
    while (!line && base::TimeTicks::Now() < deadline) {
      line =
          Client(account).WaitFor(match, base::TimeDelta::FromMilliseconds(5));
      // The condition never holds, so this turns the loop for the full 5 ms.
      if (!line)
        PumpUntil([] { return false; }, base::TimeDelta::FromMilliseconds(5));
    }
    EXPECT_TRUE(line.has_value()) << account << " never saw " << what << "\n"
                                  << Client(account).Transcript();
    return line.value_or(json());
  }

  // Sends one step and returns the peer's answer to it, matched by "op". Pass a non-zero `result`
  // when the step is meant to be refused with that code.
  json Run(const std::string& account, const json& step, int result = 0) {
    const std::string op = step.value("op", std::string());
    if (!Client(account).Send(step)) {
      ADD_FAILURE() << account << " took no step " << op;
      return json();
    }
    // Error lines match too, so a rejected step fails at once with its text instead of running
    // into the timeout.
    const json answer = Expect(
        account,
        [&](const json& line) {
          const std::string event = line.value("event", std::string());
          return line.value("op", std::string()) == op &&
                 (event == "step" || event == "error");
        },
        "the answer to " + op);
    EXPECT_EQ("step", answer.value("event", std::string())) << answer;
    // The default -99999 keeps an answer without a "result" from passing as success.
    EXPECT_EQ(result, answer.value("result", -99999))
        << account << " " << op << ": " << answer;
    return answer;
  }

  // The answer to the entry step, the entry's result and the whiteboard's sync are separate lines.
  // Waiting for the last one means that later whiteboard steps start from a synced board.
  void EnterPeer(const std::string& account) {
    ASSERT_TRUE(Client(account).Start({})) << Client(account).Transcript();
    Run(account, integration::RoomEntryStep(*server_, room_, account));
    Expect(account, integration::Event("entry_result", {{"result", 0}}),
           "its entry");
    Expect(account, WbEvent("OnWhiteboardSynced"), "the whiteboard's sync");
  }

  // Waits until every page of `doc` has loaded on `account`.
  void ExpectPagesLoaded(const std::string& account, const json& doc) {
    const json state = Run(account, {{"op", "wb_state"}});
    // Stays 0 when the peer does not list `doc`, which the assertion below then reports.
    int32_t pages = 0;
    for (const json& listed : state.value("documents", json::array())) {
      if (listed.value("id", json()) == doc)
        pages = listed.value("pages", 0);
    }
    ASSERT_GT(pages, 0) << state;
    for (int32_t index = 0; index < pages; ++index) {
      Expect(
          account,
          [&](const json& line) {
            // The defaults differ (-1 and -2), so a line lacking both sizes does not count as a
            // loaded page.
            return WbEvent("OnPageDataProgress", {{"doc", doc}})(line) &&
                   line["page"].value("index", -1) == index &&
                   line.value("received", -1) == line.value("size", -2);
          },
          "page " + std::to_string(index) + " loaded");
    }
  }

  // Bob makes a document of `pages` pages of 800 x 600 (`doc_`), which
  // loads on both peers.
  void MakeBobsDocument(const std::string& name, int pages) {
    // Bob needs the right to make documents first, which EnterWithViews grants. Only the peers are
    // waited for here, so a test that uses ChairDoc() should wait for it with Until.
    const json made = Run(kBob, {{"op", "wb_new_document"},
                                 {"name", name},
                                 {"width", 800},
                                 {"height", 600},
                                 {"pages", pages}});
    doc_ = made.value("id", json());
    ASSERT_TRUE(doc_.is_object()) << made;
    for (const char* peer : kPeers) {
      Expect(peer, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc_}}),
             "the new document");
      ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(peer, doc_));
    }
  }

  // Every listed client's board of `doc` is the store's.
  void ExpectConverged(const std::vector<std::string>& accounts,
                       const json& doc) {
    // The store is read once, ahead of the clients. A change still on its way would show up as a
    // difference, so wait for the peers to tell of it before calling this.
    const json store = integration::StoreDocumentDigest(*server_, room_, doc);
    // Rules out a match between boards that are merely both empty.
    ASSERT_FALSE(store["pages"].empty()) << store;
    for (const std::string& account : accounts) {
      const json digest =
          Run(account, {{"op", "wb_digest"}, {"doc", doc}})["digest"];
      EXPECT_EQ(store.value("digest", ""), digest.value("digest", ""))
          << account << "'s board differs from the store's\n"
          << account << ": " << digest.dump() << "\nstore: " << store.dump();
    }
  }

  // Has `account` put `item` on a page of `doc_`; pages count from 0.
  json Item(const std::string& account, const json& item, int32_t page = 0) {
    return Run(
        account,
        {{"op", "wb_item"}, {"doc", doc_}, {"page", page}, {"item", item}});
  }

  // The chair's side.
  wb::IWBClientEngine* Engine() {
    return center()->engine_holder()->whiteboard()->GetEngine();
  }
  // Looks the document up afresh on each call, so `doc_` must have been set by MakeBobsDocument.
  wb::IWBDoc* ChairDoc() { return Engine()->FindDocument(WbIdOf(doc_)); }
  wb::WBViewsMainWindow* Window() { return views_->main_window(); }
  wb::IWBToolBar::Target* Tools() { return views_->GetToolBarTarget(); }
  wb::WbViewsPopupMenu* Popup() {
    return dynamic_cast<wb::WbViewsPopupMenu*>(views_->own_popup_menu());
  }
  // Page point to main window point, the coordinates that Press, Move and Release take. Mapped
  // goes the other way. Both work in whole pixels, so at a scale other than 1 a round trip may be
  // slightly off.
  QPoint At(const wb::WBPoint& p, int32_t page = 0) {
    const gfx::Point w =
        Window()->PageToWindowPoint(page, gfx::Point(p.x, p.y));
    return QPoint(w.x(), w.y());
  }
  wb::WBPoint Mapped(const QPoint& w, int32_t page = 0) {
    const gfx::Point p =
        Window()->WindowToPagePoint(page, gfx::Point(w.x(), w.y()));
    return wb::WBPoint{p.x(), p.y()};
  }
  // The main window's visible part on the screen, and where a point of
  // the window lies in it.
  QImage Grab() {
    // The picture is taken from the screen at the viewport's global position, so its pixel (0, 0)
    // is the viewport's corner, not the main window's.
    QWidget* viewport = views_->workspace()->scroll_area()->viewport();
    return GrabScreenRect(
        QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()));
  }
  // The result may be negative or beyond the picture when the point is scrolled out of view, so
  // callers check it against the picture's rectangle.
  QPoint InGrab(const QPoint& window_point) {
    return Window()->mapTo(views_->workspace()->scroll_area()->viewport(),
                           window_point);
  }
  // `p` is a point of the grab, so pass window points through InGrab first. The 3 x 3 search
  // absorbs a pixel of rounding.
  static bool ShowsNear(const QImage& grab, const QPoint& p, uint32_t argb) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        // contains() has to come first, as pixel() is not valid outside the image.
        if (grab.rect().contains(q) && Opaque(grab.pixel(q)) == Opaque(argb))
          return true;
      }
    }
    return false;
  }
  // The share of `rect`'s pixels (window points) that show `argb`.
  double ShareOf(const QRect& rect, uint32_t argb) {
    return ShareWhere(
        rect, [argb](QRgb pixel) { return Opaque(pixel) == Opaque(argb); });
  }
  // The share of them that hold.
  double ShareWhere(const QRect& rect, const std::function<bool(QRgb)>& holds) {
    // Counts over the visible part of `rect` only. If 40 of 100 columns by 50 rows are visible and
    // 500 pixels hold, the share is 500 / 2000 = 0.25. Nothing visible gives -1.0, which is
    // distinct from a visible area with no match, 0.0.
    const QImage grab = Grab();
    const QRect in_grab(InGrab(rect.topLeft()), rect.size());
    const QRect area = in_grab.intersected(grab.rect());
    if (area.isEmpty())
      return -1.0;
    int shown = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x)
        shown += holds(grab.pixel(x, y)) ? 1 : 0;
    }
    return static_cast<double>(shown) / (area.width() * area.height());
  }
  void Press(const QPoint& p) {
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, p);
  }
  // Built by hand so that the event carries the left button as held, which marks it as part of a
  // drag and not a hover. The real pointer stays where SetUp parked it.
  void Move(const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, p, Window()->mapToGlobal(p),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &move);
  }
  void Release(const QPoint& p) {
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, p);
  }
  void Drag(const wb::WBPoint& from, const wb::WBPoint& to) {
    // Both ends are mapped before the press, so nothing the press sets off can shift the target.
    const QPoint a = At(from);
    const QPoint b = At(to);
    Press(a);
    // From (100, 100) to (200, 140) the moves land on (150, 120) and then on the end itself,
    // before the release there.
    Move((a + b) / 2);
    Move(b);
    Release(b);
  }
  // Returns the first tab with that title, passing over tabs of kind 0, or null if there is none.
  wb::WBViewsTabBarButton* DocTab(const QString& title) {
    for (wb::WBViewsTabBarButton* tab : views_->own_tab_bar()->tabs()) {
      if (tab->kind() != 0 && tab->title() == title)
        return tab;
    }
    return nullptr;
  }
  // Both peers tell `what` of the item `id`; their lines.
  std::vector<json> ExpectPeersTell(const std::string& what, const json& id) {
    std::vector<json> lines;
    for (const char* peer : kPeers) {
      lines.push_back(Expect(
          peer,
          [&](const json& line) {
            if (!WbEvent(what, {{"doc", doc_}})(line))
              return false;
            // A line may carry a single "item" or a list of "items"; the list is looked at only
            // when there is no single item object. `id` must hold just number and owner to compare
            // equal.
            if (line.contains("item") && line["item"].is_object())
              return IdOf(line["item"]) == id;
            for (const json& listed : line.value("items", json::array())) {
              if (IdOf(listed) == id)
                return true;
            }
            return false;
          },
          what + " of " + id.dump()));
    }
    return lines;
  }
  // Selects the item in the rectangle and lets its options bar show.
  wb::WBViewsOptionsToolbar* OfferBar(const wb::WBPoint& from,
                                      const wb::WBPoint& to) {
    // The select tool must be active before the drag, or the drag would go to whichever tool was
    // chosen last.
    Tools()->SetTool(wb::kToolSelect);
    Tools()->StopDrawing();
    Drag(from, to);
    wb::WbViewsPopupMenu* popup = Popup();
    // Null tells the caller that the drag brought up no popup, or that no timer for the bar
    // exists.
    if (!popup || !popup->IsShown() || !popup->show_timer())
      return nullptr;
    // Runs the timer's handler directly instead of waiting for it to fire; on the same thread the
    // call completes before this returns. The slot is found by name at run time, so renaming it
    // still compiles.
    QMetaObject::invokeMethod(popup, "OnTimeWithShowOptionsToolbar");
    return popup->options_toolbar();
  }

  // Chair enters and its whiteboard connects.
  void EnterChair() {
    // A return of 0 only says that the entry was started; the account and the whiteboard
    // connection follow as the loop turns. Engine() is checked for null before it is asked.
    ASSERT_EQ(0, business()->EntryConference(EntryInfo(kChair)));
    ASSERT_TRUE(Until([&] {
      return center()->GetSelfAccount() == kChair && Engine() &&
             Engine()->IsConnected();
    })) << "the chair's whiteboard never connected";
  }

  // Chair enters, the view set opens in a plain window on the home page,
  // both peers join the whiteboard and bob may make documents.
  void EnterWithViews() {
    ASSERT_NO_FATAL_FAILURE(EnterChair());

    // The view set with none of a host's bars, in a plain window.
    wb::CreateWBViews(nullptr, 0, false);
    views_ = wb::MakeWBViews(Engine());
    top_ = std::make_unique<QWidget>();
    // The window spans (20, 20) to about (1300, 740), inside the 1600 x 900 screen and clear of
    // the pointer parked at (1590, 890).
    top_->move(20, 20);
    top_->resize(1280, 720);
    ASSERT_TRUE(views_->Initialize(top_.get(), kBackColor, nullptr, nullptr,
                                   nullptr, nullptr, false));
    // The other helpers use these parts without checking them, so a missing one stops the test
    // here.
    ASSERT_NE(views_->own_tab_bar(), nullptr);
    ASSERT_NE(views_->home_page(), nullptr);
    ASSERT_NE(views_->own_analysis_window(), nullptr);
    ASSERT_NE(Popup(), nullptr);
    ASSERT_FALSE(views_->workspace()->floating_toolbars_off());
    top_->show();
    // Grabs read the screen, so the window has to be exposed before pixels are examined.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
    EXPECT_TRUE(views_->home_page()->isVisible());

    for (const char* peer : kPeers)
      ASSERT_NO_FATAL_FAILURE(EnterPeer(peer));
    // Chair lets bob make documents.
    ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
    // Bob must have seen the grant before a test sends his wb_new_document step.
    Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
           "the right to make documents");
  }

  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
  std::unique_ptr<QWidget> top_;
  // Declared after `top_`, so it is also destroyed first, in the same order as in TearDown.
  std::unique_ptr<wb::WBViews> views_;
  // The id of the document made by MakeBobsDocument, null until then.
  json doc_;
};

}  // namespace conf

#endif  // TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_VIEWS_ROOM_H_
