// The whiteboard's Qt view set in a plain top-level window of the
// program's data center, on a private X server with openbox, in a room of
// the loopback servers: the data center enters as "chair", two headless
// clients (bob and carol) share its whiteboard. What the others do shows
// on the framebuffer, what the test does with the mouse and keys as a user
// reaches the others: bob's document becomes a tab with its pages and
// pictures, strokes, shapes and texts drawn through the tools reach bob
// and carol with the page points the window's mapping gives, carol's
// ellipse shows and is restyled and restacked through the item pop-up, the
// page strip and the page bar switch everybody's pages once chair holds
// the sync right, the tab's close box closes the document for everyone and
// the home page makes the next one; a late client ends with the boards of
// the others and the server's store.
//
// Every wait is on a printed line or on what the window shows; the steps
// run in order.
#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/integration/tests/xcb/whiteboard_views_room.h"

namespace conf {
namespace {

constexpr char kDave[] = "dave";

constexpr uint32_t kStrokePen = 0xFFB01060u;
constexpr uint32_t kShapePen = 0xFF2050A0u;
constexpr uint32_t kShapeBrush = 0xFF10B0F0u;
constexpr uint32_t kTextPen = 0xFF101010u;
constexpr uint32_t kEllipseBrush = 0xFFE0C000u;
// The attendee flag of the sync right.
constexpr uint32_t kSyncRightFlag = 0x20;

// One item the test draws with the mouse (page points: the press, the
// moves, the release at the last) with the tool's configuration.
struct DrawnItem {
  const char* name;
  int32_t type;
  std::vector<wb::WBPoint> points;
  uint32_t pen;
  float width;
  uint32_t brush;  // 0: no fill
  const char* text;
};

std::vector<wb::WBPoint> Zigzag(int count, int x, int y) {
  std::vector<wb::WBPoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back({x + i * 9, y + (i % 2) * 24});
  return points;
}

class WhiteboardViewsMilestoneTest : public WhiteboardViewsRoomTest {
 protected:
  struct Step {
    const char* name;
    void (WhiteboardViewsMilestoneTest::*run)();
  };
  static const Step kSteps[];

  void DescribeRoom(testserver::RoomDescription* room) override {
    room->roles[kCarol] = 0;
    room->roles[kDave] = 0;
  }

  // The steps.

  void ChairEntersAndThePeersJoinItsWhiteboard() {
    ASSERT_NO_FATAL_FAILURE(EnterWithViews());
  }

  void BobsDocumentBecomesTheActiveTab() {
    const json made = Run(kBob, {{"op", "wb_new_document"},
                                 {"name", "plan"},
                                 {"width", 800},
                                 {"height", 600},
                                 {"pages", 3}});
    doc_ = made.value("id", json());
    ASSERT_TRUE(doc_.is_object()) << made;
    for (const char* peer : kPeers) {
      Expect(peer, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc_}}),
             "the new document");
      ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(peer, doc_));
    }
    ASSERT_TRUE(Until([&] {
      wb::WBViewsTabBarButton* tab = DocTab("plan");
      return tab && tab->IsActive() && views_->document_view()->isVisible() &&
             Window() && ChairDoc() && ChairDoc()->IsReady();
    })) << "no active tab for bob's document";
    EXPECT_FALSE(views_->home_page()->isVisible());
    EXPECT_FALSE(views_->own_tab_bar()->home_tab()->IsActive());

    // The strip follows the engine's flag.
    EXPECT_FALSE(views_->thumbnail_area()->isVisible());
    ASSERT_EQ(0, Engine()->ShowThumbView(true));
    ASSERT_TRUE(Until([&] { return views_->thumbnail_area()->isVisible(); }));

    // White pages in the main window, three white pictures in the strip.
    wb::WBViewsThumbnailWindow* strip = views_->thumbnail_window();
    ASSERT_NE(strip, nullptr);
    QWidget* strip_view = views_->thumbnail_area()->viewport();
    const std::vector<wb::WBPoint> on_page = {{40, 40}, {400, 200}, {700, 120}};
    const auto shown = [&] {
      const QImage grab = Grab();
      for (const wb::WBPoint& p : on_page) {
        if (!grab.rect().contains(InGrab(At(p))) ||
            Opaque(grab.pixel(InGrab(At(p)))) != kPageWhite) {
          return false;
        }
      }
      const QImage pictures = GrabScreenRect(
          QRect(strip_view->mapToGlobal(QPoint(0, 0)), strip_view->size()));
      for (int32_t page = 0; page < 3; ++page) {
        const gfx::Rect r = strip->GetPageRect(page);
        const QPoint centre = strip->mapTo(
            strip_view, QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2));
        if (r.IsEmpty() || !pictures.rect().contains(centre) ||
            Opaque(pictures.pixel(centre)) != kPageWhite) {
          return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(Until(shown)) << "the pages and their pictures are not shown";
    EXPECT_EQ(strip->GetPageRect(1).y() > strip->GetPageRect(0).bottom(), true);
    EXPECT_EQ(strip->GetPageRect(2).y() > strip->GetPageRect(1).bottom(), true);
  }

  void StrokesShapesAndTextsReachThePeers() {
    const DrawnItem kDrawn[] = {
        {"stroke", wb::kItemCurve, Zigzag(30, 60, 300), kStrokePen, 6, 0,
         nullptr},
        {"rectangle",
         wb::kItemRectangle,
         {{80, 80}, {240, 200}},
         kShapePen,
         3,
         kShapeBrush,
         nullptr},
        {"text", wb::kItemText, {{300, 420}}, kTextPen, 1, 0, "Hello"},
    };
    for (const DrawnItem& d : kDrawn) {
      SCOPED_TRACE(d.name);
      wb::WBItemDrawConfig config = Tools()->GetItemDrawConfig(d.type);
      config.penColor = static_cast<int32_t>(d.pen);
      config.penWidth = d.width;
      config.penStyle = 1;
      if (d.brush) {
        config.brushColor = static_cast<int32_t>(d.brush);
        config.brushStyle = 1;
      }
      if (d.text) {
        config.font.family = "DejaVu Sans";
        config.font.pixelSize = 28;
      }
      Tools()->SetItemDrawConfig(d.type, config);
      Tools()->SetTool(wb::kToolSelect);
      Tools()->StartDrawing();
      Tools()->SetItemType(d.type);
      const wb::WBItemDrawConfig want = Tools()->GetItemDrawConfig(d.type);

      std::vector<QPoint> widget;
      for (const wb::WBPoint& p : d.points)
        widget.push_back(At(p));
      Press(widget.front());
      for (size_t i = 1; i < widget.size(); ++i)
        Move(widget[i]);
      Release(widget.back());
      if (d.text) {
        ASSERT_TRUE(Until([&] { return Window()->text_editor() != nullptr; }));
        QTest::keyClicks(Window(), QString::fromUtf8(d.text));
      }

      json id;
      for (const char* peer : kPeers) {
        const json added = Expect(
            peer,
            [&](const json& line) {
              return WbEvent("OnItemAdded", {{"doc", doc_}})(line) &&
                     line["item"].value("type", -1) == d.type;
            },
            std::string("the ") + d.name);
        ASSERT_TRUE(added.contains("item")) << added;
        if (id.is_null())
          id = IdOf(added["item"]);
        EXPECT_EQ(id, IdOf(added["item"])) << peer;
        if (d.text) {
          Expect(
              peer,
              [&](const json& line) {
                return WbEvent("OnTextEdited", {{"doc", doc_}})(line) &&
                       line.value("text", std::string()) == d.text;
              },
              "the text typed");
        }
      }
      items_[d.name] = id;
      if (d.text)
        Window()->StopTextEditing();

      for (const char* peer : kPeers) {
        SCOPED_TRACE(peer);
        const json item = Item(peer, id);
        EXPECT_EQ(d.type, item.value("type", -1));
        EXPECT_EQ(want.penColor,
                  static_cast<int32_t>(item["pen"].value("color", 0u)));
        if (d.type == wb::kItemCurve) {
          ASSERT_EQ(widget.size(), item["points"].size());
          for (size_t k = 0; k < widget.size(); ++k) {
            const wb::WBPoint p = Mapped(widget[k]);
            EXPECT_EQ(json::array({p.x, p.y}), item["points"][k]) << k;
          }
        }
        if (d.type == wb::kItemRectangle) {
          const wb::WBPoint a = Mapped(widget.front());
          const wb::WBPoint b = Mapped(widget.back());
          const json& c = item["corners"];
          EXPECT_EQ(std::min(a.x, b.x),
                    std::min(Coord(c, 0, 0), Coord(c, 1, 0)));
          EXPECT_EQ(std::max(a.x, b.x),
                    std::max(Coord(c, 0, 0), Coord(c, 1, 0)));
          EXPECT_EQ(std::min(a.y, b.y),
                    std::min(Coord(c, 0, 1), Coord(c, 1, 1)));
          EXPECT_EQ(std::max(a.y, b.y),
                    std::max(Coord(c, 0, 1), Coord(c, 1, 1)));
          EXPECT_EQ(want.brushColor,
                    static_cast<int32_t>(item["brush"].value("color", 0u)));
          EXPECT_EQ(want.brushStyle, item["brush"].value("style", -1));
        }
        if (d.type != wb::kItemText) {
          EXPECT_EQ(want.penWidth, item["pen"].value("width", 0.0f));
          EXPECT_EQ(want.penStyle, item["pen"].value("style", -1));
        } else {
          EXPECT_EQ(d.text, item.value("text", std::string()));
          EXPECT_EQ(want.font.family, item["font"].value("family", ""));
          EXPECT_EQ(want.font.pixelSize, item["font"].value("size", 0.0f));
          const json& c = item["corners"];
          const wb::WBPoint a = Mapped(widget.front());
          EXPECT_EQ(a.x, std::min(Coord(c, 0, 0), Coord(c, 1, 0)));
          EXPECT_EQ(a.y, std::min(Coord(c, 0, 1), Coord(c, 1, 1)));
        }
      }

      // On the screen: the pen along the stroke, the brush inside the
      // shape, the text's colour in the box.
      if (d.type == wb::kItemCurve) {
        EXPECT_TRUE(Until([&] {
          const QImage grab = Grab();
          for (size_t k = 1; k < widget.size(); ++k) {
            if (!ShowsNear(grab, InGrab((widget[k - 1] + widget[k]) / 2),
                           d.pen)) {
              return false;
            }
          }
          return true;
        })) << "the stroke is not on the screen";
      } else if (d.type == wb::kItemRectangle) {
        const QRect inside =
            QRect(widget.front(), widget.back()).adjusted(8, 8, -8, -8);
        EXPECT_TRUE(Until([&] { return ShareOf(inside, d.brush) > 0.95; }))
            << "the rectangle's brush is not on the screen";
      } else {
        wb::IWBItem* text = nullptr;
        for (wb::IWBItem* item : ChairDoc()->GetPage(0)->GetItems()) {
          if (item->GetType() == wb::kItemText)
            text = item;
        }
        ASSERT_NE(text, nullptr);
        const QRect box(At(text->GetStartPoint()), At(text->GetEndPoint()));
        // Drawn smoothly: dark pixels where the letters are.
        EXPECT_TRUE(Until([&] {
          return ShareWhere(box.normalized(), [](QRgb pixel) {
                   return qRed(pixel) < 0x60 && qGreen(pixel) < 0x60 &&
                          qBlue(pixel) < 0x60;
                 }) > 0.01;
        })) << "the text is not on the screen";
      }
    }
  }

  void CarolsEllipseIsRestyledAndRestackedThroughThePopup() {
    const wb::WBPoint from = {420, 80};
    const wb::WBPoint to = {580, 200};
    const json added = Run(
        kCarol, {{"op", "wb_add_item"},
                 {"doc", doc_},
                 {"page", 0},
                 {"type", wb::kItemEllipse},
                 {"corners", {{from.x, from.y}, {to.x, to.y}}},
                 {"pen", {{"color", kShapePen}, {"width", 2.0}, {"style", 1}}},
                 {"brush", {{"color", kEllipseBrush}, {"style", 1}}}});
    const json ellipse = IdOf(added.value("item", json::object()));
    items_["ellipse"] = ellipse;
    Expect(
        kBob,
        [&](const json& line) {
          return WbEvent("OnItemAdded", {{"doc", doc_}})(line) &&
                 IdOf(line["item"]) == ellipse;
        },
        "carol's ellipse");
    // On the chair's screen inside its mapped rectangle.
    const QRect middle(At({480, 120}), At({520, 160}));
    ASSERT_TRUE(Until([&] { return ShareOf(middle, kEllipseBrush) == 1.0; }))
        << "carol's ellipse is not on the screen";
    EXPECT_EQ(ShareOf(QRect(At({400, 60}), At({410, 70})), kEllipseBrush), 0.0);

    // Selected, its options bar is offered beside it.
    wb::WBViewsOptionsToolbar* bar = OfferBar({410, 70}, {590, 210});
    ASSERT_NE(bar, nullptr);
    wb::uibase::WbItem* selected =
        Window()->GetDocument()->FindSelectedImageItem(0);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(WbIdOf(ellipse), selected->engine_item()->GetKey().id);
    const gfx::Rect rect = Window()->PageToWindowRect(0, selected->GetRect());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pos(), QPoint(rect.right() + 20, rect.y()));

    // A pattern from the brush menu: the peers hear of the update; the
    // chair's ellipse shows the page between the pattern's lines.
    ASSERT_TRUE(wb::qttest::ChooseFromOptionsBar(
        bar, wb::WBViewsOptionsToolbar::kBrushButton,
        {OptionText("Style"), OptionText("CrossPattern")}));
    // The pattern travels in the update's style tail: the peers take it
    // as the chair has it.
    for (const json& line : ExpectPeersTell("OnItemsUpdated", ellipse)) {
      EXPECT_EQ(static_cast<uint32_t>(wb::kDrawBrushStyle),
                line.value("mask", 0xFFFFFFFFu))
          << line;
    }
    for (const char* peer : kPeers) {
      EXPECT_EQ(static_cast<int>(Qt::CrossPattern),
                Item(peer, ellipse)["brush"].value("style", -1))
          << peer;
    }
    EXPECT_EQ(Qt::CrossPattern, selected->engine_item()->GetBrushStyle());
    EXPECT_TRUE(Until([&] {
      const double share = ShareOf(middle, kEllipseBrush);
      return share > 0.0 && share < 0.5;
    })) << "the pattern is not on the screen";

    // "Bottom", then "Top": restacked everywhere.
    for (const char* order : {"Bottom", "Top"}) {
      SCOPED_TRACE(order);
      if (!Popup()->options_toolbar() ||
          !Popup()->options_toolbar()->isVisible()) {
        bar = OfferBar({410, 70}, {590, 210});
      } else {
        bar = Popup()->options_toolbar();
      }
      ASSERT_NE(bar, nullptr);
      ASSERT_TRUE(wb::qttest::ChooseFromOptionsBar(
          bar, wb::WBViewsOptionsToolbar::kOrderButton, {OptionText(order)}));
      ExpectPeersTell("OnItemOrdered", ellipse);
      for (const char* peer : kPeers) {
        const json items =
            Run(peer, {{"op", "wb_digest"},
                       {"doc", doc_}})["digest"]["pages"][0]["items"];
        // The ellipse's place among the items drawn before it.
        std::map<json, size_t> place;
        for (size_t i = 0; i < items.size(); ++i)
          place[items[i]["key"]["id"]] = i;
        ASSERT_TRUE(place.count(ellipse)) << peer << ": " << items;
        for (const char* other : {"stroke", "rectangle", "text"}) {
          ASSERT_TRUE(place.count(items_[other])) << other;
          EXPECT_EQ(std::string(order) == "Top",
                    place[ellipse] > place[items_[other]])
              << peer << ", " << other << ": " << items;
        }
      }
    }
    ExpectConverged({kBob, kCarol}, doc_);
  }

  void PagesSwitchForEverybodyWithTheSyncRight() {
    // Chair asks for the sync right; the server gives it to the room's
    // host at once.
    ASSERT_EQ(0, business()->ApplySyncRight(true));
    ASSERT_TRUE(Until([&] {
      const std::optional<QConfAttendee> own = Seen(kChair);
      return own && (own->Get().flags() & kSyncRightFlag) != 0 &&
             Engine()->GetSyncMode() == 1;
    })) << "chair never held the sync right: flags "
        << (Seen(kChair) ? Seen(kChair)->Get().flags() : 0u) << ", sync mode "
        << Engine()->GetSyncMode();

    // The page bar's next button.
    wb::WBViewsWorkspace* space = views_->workspace();
    QWidget* updown = space->toolbar(wb::WBViewsWorkspace::kUpDownBar);
    if (!updown || !updown->isVisible()) {
      const QPoint over = Window()->mapFrom(
          space, space->BarRect(wb::WBViewsWorkspace::kUpDownBar).center());
      QMouseEvent move(QEvent::MouseMove, over, Window()->mapToGlobal(over),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(Window(), &move);
      updown = space->toolbar(wb::WBViewsWorkspace::kUpDownBar);
    }
    ASSERT_NE(updown, nullptr);
    if (QPropertyAnimation* slide =
            space->slide(wb::WBViewsWorkspace::kUpDownBar)) {
      slide->setCurrentTime(slide->duration());
    }
    wb::WBViewsThumbnailWindow* strip = views_->thumbnail_window();
    const gfx::Rect third = strip->GetPageRect(2);
    struct Switch {
      const char* how;
      QWidget* widget;
      QPoint at;
      int32_t page;
    } const kSwitches[] = {
        // The bar's fourth button.
        {"the next button", updown, QPoint(19, 154 + 19), 1},
        {"the third picture", strip,
         QPoint(third.x() + third.width() / 2, third.y() + third.height() / 2),
         2},
    };
    for (const Switch& s : kSwitches) {
      SCOPED_TRACE(s.how);
      QTest::mouseClick(s.widget, Qt::LeftButton, {}, s.at);
      EXPECT_TRUE(
          Until([&] { return ChairDoc()->GetActivePageIndex() == s.page; }));
      for (const char* peer : kPeers) {
        Expect(
            peer,
            [&](const json& line) {
              return WbEvent("OnPageSwitched", {{"doc", doc_}})(line) &&
                     line["page"].value("index", -1) == s.page;
            },
            "chair's page switch");
        EXPECT_EQ(s.page, Run(peer, {{"op", "wb_state"}})["documents"][0].value(
                              "active_page", -1))
            << peer;
      }
    }
  }

  void TheCloseBoxClosesTheDocumentForEveryone() {
    wb::WBViewsTabBarButton* tab = DocTab("plan");
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton, {}, tab->CloseRect().center());
    for (const char* peer : kPeers)
      Expect(peer, WbEvent("OnCloseDoc", {{"doc", doc_}}), "the close");
    EXPECT_TRUE(Until([&] {
      return !DocTab("plan") && views_->home_page()->isVisible() &&
             !Engine()->FindDocument(WbIdOf(doc_));
    })) << "the home page is not back";
    EXPECT_TRUE(views_->own_tab_bar()->home_tab()->IsActive());
  }

  void TheHomePageMakesADocumentBothPeersSee() {
    QTest::mouseClick(views_->home_page()->new_button(), Qt::LeftButton);
    json made;
    for (const char* peer : kPeers) {
      const json line = Expect(
          peer,
          [&](const json& l) {
            return WbEvent("OnNewDoc", {{"result", 0}})(l) &&
                   l["doc"].value("owner", "") == kChair;
          },
          "chair's new document");
      if (made.is_null())
        made = line.value("doc", json());
      EXPECT_EQ(made, line.value("doc", json())) << peer;
    }
    ASSERT_TRUE(made.is_object());
    doc_ = made;
    for (const char* peer : kPeers)
      ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(peer, doc_));
    EXPECT_TRUE(Until([&] {
      wb::WBViewsTabBarButton* tab = nullptr;
      for (wb::WBViewsTabBarButton* t : views_->own_tab_bar()->tabs()) {
        if (t->kind() != 0)
          tab = t;
      }
      return tab && tab->IsActive() && views_->document_view()->isVisible();
    })) << "the new document's tab";
    ExpectConverged({kBob, kCarol}, doc_);
  }

  void ALateClientEndsWithTheStoresBoard() {
    ASSERT_NO_FATAL_FAILURE(EnterPeer(kDave));
    Expect(kDave, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc_}}),
           "the document");
    ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(kDave, doc_));
    ExpectConverged({kBob, kCarol, kDave}, doc_);
  }

  std::map<std::string, json> items_;
};

const WhiteboardViewsMilestoneTest::Step
    WhiteboardViewsMilestoneTest::kSteps[] = {
        {"chair enters and the peers join its whiteboard",
         &WhiteboardViewsMilestoneTest::
             ChairEntersAndThePeersJoinItsWhiteboard},
        {"bob's document becomes the active tab",
         &WhiteboardViewsMilestoneTest::BobsDocumentBecomesTheActiveTab},
        {"strokes, shapes and texts reach the peers",
         &WhiteboardViewsMilestoneTest::StrokesShapesAndTextsReachThePeers},
        {"carol's ellipse is restyled and restacked through the pop-up",
         &WhiteboardViewsMilestoneTest::
             CarolsEllipseIsRestyledAndRestackedThroughThePopup},
        {"pages switch for everybody with the sync right",
         &WhiteboardViewsMilestoneTest::
             PagesSwitchForEverybodyWithTheSyncRight},
        {"the close box closes the document for everyone",
         &WhiteboardViewsMilestoneTest::
             TheCloseBoxClosesTheDocumentForEveryone},
        {"the home page makes a document both peers see",
         &WhiteboardViewsMilestoneTest::TheHomePageMakesADocumentBothPeersSee},
        {"a late client ends with the store's board",
         &WhiteboardViewsMilestoneTest::ALateClientEndsWithTheStoresBoard},
};

TEST_F(WhiteboardViewsMilestoneTest, TheViewSetDrawsWithPeersOfTheRoom) {
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    (this->*step.run)();
    if (HasFatalFailure() || HasFailure())
      FAIL() << "stopped at: " << step.name;
  }
  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

}  // namespace
}  // namespace conf
