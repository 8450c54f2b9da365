// The whiteboard module of this process in a room of the loopback servers
// with two brivantel-test-client peers, its engine's documents mirrored by
// UI documents shown in a page window, as the views will show them: the
// peers make a document, draw a stroke, a rectangle, a text box they edit
// and a 64 x 64 picture, and move, restyle and delete each other's items.
// After each step (waited on the module's events) the UI document's entries
// are the page's drawn items in order, and the window's page image equals
// the same items drawn through their UI items on a white page.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/client/whiteboard/tests/support/whiteboard_room_test.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/tests/support/page_window_fixtures.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"

namespace conf {
namespace {

using nlohmann::json;
using wb::uibase::WbCanvas;
using wb::uibase::WbDoc;
using wb::uibase::WbImage;
using wb::uibase::testing::PaintingPainter;
using wb::uibase::testing::TestRenderer;
using wb::uibase::testing::TestScrollView;
using wb::uibase::testing::TestWindow;

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;
const base::TimeDelta kPeerWait = base::TimeDelta::FromSeconds(90);

// The view controller's part for the module's engine: a UI document and a
// window for the first document, the events forwarded to it.
class Views : public wb::IWBClientObserver {
 public:
  Views(wb::IWBClient* engine, WhiteboardProbe* module)
      : engine_(engine), module_(module) {}
  ~Views() override { Close(); }

  void Close() {
    window.reset();
    ui.reset();
  }
  void OnNewDoc(int result, wb::IWBDoc* doc, wb::IWBDoc*, bool) override {
    if (result == 0 && doc && !ui) {
      ui = std::make_unique<WbDoc>(engine_, doc,
                                   std::make_unique<TestRenderer>());
      window = std::make_unique<TestWindow>(
          std::make_unique<PaintingPainter>(),
          wb::uibase::testing::kMainWindowConfig, gfx::Insets());
      view.viewport = {kWidth + 10, kHeight + 14};
      window->GetScrollTarget()->SetScrollView(&view);
      window->SetDocument(ui.get());
      window->widget()->Resize(window->GetContentSize());
    }
    module_->Wake();
  }
  void OnPageDataProgress(wb::IWBDoc* doc,
                          wb::IWBPage* page,
                          int32_t received,
                          int32_t total,
                          bool flag) override {
    if (Mine(doc))
      ui->OnPageDataChanged(page, received, total, flag);
    module_->Wake();
  }
  void OnItemAdded(wb::IWBDoc* doc,
                   wb::IWBPage* page,
                   wb::IWBItem* anchor,
                   wb::IWBItem* item) override {
    if (Mine(doc))
      ui->OnItemsAdded(page, anchor, item);
    module_->Wake();
  }
  void OnItemsDeleted(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items) override {
    if (Mine(doc))
      ui->OnItemsDeleted(page, items);
    module_->Wake();
  }
  void OnItemsMoved(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    const std::vector<wb::IWBItem*>& items) override {
    if (Mine(doc))
      ui->OnItemsMoved(page, items);
    module_->Wake();
  }
  void OnItemsUpdated(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items,
                      uint32_t mask) override {
    if (Mine(doc))
      ui->OnItemsUpdated(page, items, mask);
    module_->Wake();
  }
  void OnItemOrdered(wb::IWBDoc* doc,
                     wb::IWBPage* page,
                     wb::IWBItem* anchor,
                     wb::IWBItem* item) override {
    if (Mine(doc))
      ui->OnItemsOrdered(page, anchor, item);
    module_->Wake();
  }
  void OnTextEdited(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    wb::IWBItem* item,
                    const wb::WBTextEdit& edit) override {
    if (Mine(doc))
      ui->OnTextEdited(page, item, edit);
    module_->Wake();
  }

  TestScrollView view;
  std::unique_ptr<WbDoc> ui;
  std::unique_ptr<TestWindow> window;

 private:
  bool Mine(wb::IWBDoc* doc) const { return ui && ui->GetDoc() == doc; }

  wb::IWBClient* const engine_;
  WhiteboardProbe* const module_;
};

class WhiteboardUiRoomTest : public WhiteboardRoomTest {
 protected:
  void SetUp() override {
    wb::uibase::testing::EnsureGuiApplication();
    // The peers enter as chairs: they may make documents.
    room_.roles["carol"] = 2;
    room_.roles["dave"] = 2;
    WhiteboardRoomTest::SetUp();
    if (HasFatalFailure())
      return;
    backend_ = std::make_unique<wb::uibase::testing::SkiaBackendScope>();
    // Pictures decode through the renderers' default engine.
    wb::InitWhiteboardRenderer(nullptr);
  }
  void TearDown() override {
    if (views_) {
      engine()->RemoveObserver(views_.get());
      views_.reset();
    }
    for (auto& [account, process] : peers_)
      process->Quit();
    peers_.clear();
    wb::UninitWhiteboardRenderer();
    backend_.reset();
    WhiteboardRoomTest::TearDown();
  }

  // The next line of the peer that `match` takes, the module's loop
  // running in slices meanwhile (a peer's line wakes nothing here).
  std::optional<json> WaitLine(integration::ClientProcess* process,
                               const integration::ClientProcess::Match& match) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + kPeerWait;
    while (base::TimeTicks::Now() < deadline) {
      std::optional<json> line =
          process->WaitFor(match, base::TimeDelta::FromMilliseconds(2));
      if (line)
        return line;
      module_->RunUntil([] { return false; },
                        base::TimeDelta::FromMilliseconds(5));
    }
    return std::nullopt;
  }

  bool StartPeer(const std::string& account) {
    auto process = std::make_unique<integration::ClientProcess>(account);
    if (!process->Start({})) {
      ADD_FAILURE() << account << " did not start\n" << process->Transcript();
      return false;
    }
    const json entry = integration::RoomEntryStep(*server_, room_, account);
    process->Send(entry);
    if (!WaitLine(process.get(),
                  integration::Event("entry_result", {{"result", 0}}))) {
      ADD_FAILURE() << account << " did not enter\n" << process->Transcript();
      return false;
    }
    if (!WaitLine(process.get(),
                  integration::Event("wb", {{"what", "OnWhiteboardSynced"}}))) {
      ADD_FAILURE() << account << "'s whiteboard never synced\n"
                    << process->Transcript();
      return false;
    }
    peers_[account] = std::move(process);
    return true;
  }

  // Waits until the peer has loaded the document's first page.
  bool PeerLoaded(const std::string& account) {
    const json doc = doc_;
    return WaitLine(peers_.at(account).get(),
                    [doc](const json& line) {
                      return line.value("event", std::string()) == "wb" &&
                             line.value("what", std::string()) ==
                                 "OnPageDataProgress" &&
                             line.value("doc", json()) == doc &&
                             line.value("received", -1) ==
                                 line.value("size", -2);
                    })
        .has_value();
  }

  // Waits until the peer has the other peer's `item`, so that it can act
  // on it.
  void PeerSees(const std::string& account, const json& item) {
    const json number = item.value("number", json());
    const json owner = item.value("owner", json());
    EXPECT_TRUE(
        WaitLine(peers_.at(account).get(),
                 [&](const json& line) {
                   if (line.value("event", std::string()) != "wb" ||
                       line.value("what", std::string()) != "OnItemAdded")
                     return false;
                   const json added = line.value("item", json::object());
                   return added.value("number", json()) == number &&
                          added.value("owner", json()) == owner;
                 })
            .has_value())
        << account << " never got " << item.dump();
  }

  // The peer's answer to `step`; a failure when it refuses.
  json Run(const std::string& account, const json& step) {
    integration::ClientProcess* process = peers_.at(account).get();
    const std::string op = step.value("op", std::string());
    process->Send(step);
    std::optional<json> answer = WaitLine(process, [op](const json& line) {
      return line.value("event", std::string()) == "step" &&
             line.value("op", std::string()) == op;
    });
    EXPECT_TRUE(answer && answer->value("result", -1) == 0)
        << account << " " << step.dump() << ": "
        << (answer ? answer->dump() : "no answer") << "\n"
        << process->Transcript();
    return answer ? *answer : json::object();
  }
  json On(json step) {
    step["doc"] = doc_;
    step["page"] = 0;
    return step;
  }

  wb::IWBPage* Page() {
    return views_->ui ? views_->ui->GetDoc()->GetPage(0) : nullptr;
  }
  // The UI entries are the page's drawn items in order.
  bool Mirrored() {
    wb::IWBPage* page = Page();
    if (!page || !page->IsLoaded())
      return false;
    std::vector<wb::IWBItem*> drawn;
    for (wb::IWBItem* item : page->GetItems()) {
      if (!item->IsContent())
        drawn.push_back(item);
    }
    std::vector<wb::IWBItem*> entries;
    for (const auto& e : views_->ui->pages()[0]->entries)
      entries.push_back(e.item->engine_item());
    return entries == drawn;
  }
  // Waits until the page holds `count` drawn items and the entries follow.
  void ExpectMirrored(size_t count, const std::string& where) {
    EXPECT_TRUE(module_->RunUntil(
        [&] {
          wb::IWBPage* page = Page();
          return page && views_->ui->pages()[0]->entries.size() == count &&
                 Mirrored();
        },
        kPeerWait))
        << where;
  }

  // The window's page, painted now, against the page's items drawn through
  // their UI items on a white page.
  void ExpectPageImage(const std::string& where) {
    TestWindow* window = views_->window.get();
    window->widget()->Repaint();
    const auto* entry = window->Entry(0);
    ASSERT_TRUE(entry && entry->image) << where;
    const gfx::Rect in_cell = window->GetPageRectInCell(0);
    ASSERT_EQ(gfx::Size(kWidth, kHeight), in_cell.size()) << where;
    WbImage reference(kWidth, kHeight);
    reference.Fill(wb::uibase::WbColor(0xFFFFFFFFu));
    {
      WbCanvas canvas(reference);
      wb::uibase::WbPaintState state;
      state.set_render_hint(wb::uibase::kRenderHintAntialiasing);
      for (wb::IWBItem* item : Page()->GetItems()) {
        if (item->IsContent())
          continue;
        std::unique_ptr<wb::uibase::WbItem> ui_item =
            wb::uibase::CreateWbItem(item);
        ui_item->Draw(canvas, gfx::Point(), state);
      }
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* got =
          entry->image->GetConstPixelRow(in_cell.y() + y) + in_cell.x() * 4;
      differing += std::memcmp(got, reference.GetConstPixelRow(y),
                               static_cast<size_t>(kWidth) * 4) != 0;
    }
    EXPECT_EQ(0, differing) << where << ": rows differ";
  }
  uint32_t PagePixel(int x, int y) {
    const auto* entry = views_->window->Entry(0);
    const gfx::Rect in_cell = views_->window->GetPageRectInCell(0);
    uint32_t v = 0;
    std::memcpy(
        &v,
        entry->image->GetConstPixelRow(in_cell.y() + y) + (in_cell.x() + x) * 4,
        4);
    return v;
  }

  std::unique_ptr<wb::uibase::testing::SkiaBackendScope> backend_;
  std::unique_ptr<Views> views_;
  std::map<std::string, std::unique_ptr<integration::ClientProcess>> peers_;
  json doc_;
};

TEST_F(WhiteboardUiRoomTest, PeersDrawingAppearInTheUiDocumentAndThePage) {
  ASSERT_NO_FATAL_FAILURE(Join("ann"));
  views_ = std::make_unique<Views>(engine(), module_);
  engine()->AddObserver(views_.get());
  ASSERT_TRUE(StartPeer("carol"));
  ASSERT_TRUE(StartPeer("dave"));

  const json made = Run("carol", {{"op", "wb_new_document"},
                                  {"name", "plan"},
                                  {"width", kWidth},
                                  {"height", kHeight},
                                  {"pages", 1}});
  doc_ = made["id"];
  ASSERT_TRUE(doc_.is_object()) << made;
  ASSERT_TRUE(module_->RunUntil([&] { return Page() && Page()->IsLoaded(); },
                                kPeerWait))
      << "the module never loaded the peer's document";
  ExpectMirrored(0, "the new document");
  ASSERT_TRUE(PeerLoaded("carol"));
  ASSERT_TRUE(PeerLoaded("dave"));

  const json pen = {{"color", 0xff2040a0u}, {"width", 3.0}, {"style", 1}};
  const json stroke =
      Run("carol", On({{"op", "wb_add_item"},
                       {"type", 1},
                       {"points", {{20, 20}, {60, 40}, {100, 30}, {140, 60}}},
                       {"corners", {{20, 20}, {140, 60}}},
                       {"pen", pen}}))["item"];
  ExpectMirrored(1, "stroke");
  ExpectPageImage("stroke");

  const json rect = Run(
      "dave", On({{"op", "wb_add_item"},
                  {"type", 3},
                  {"corners", {{200, 100}, {300, 180}}},
                  {"pen", pen},
                  {"brush", {{"color", 0xff00c000u}, {"style", 1}}}}))["item"];
  ExpectMirrored(2, "rectangle");
  ExpectPageImage("rectangle");
  EXPECT_EQ(0xff00c000u, PagePixel(250, 140));

  const json text = Run("carol", On({{"op", "wb_add_item"},
                                     {"type", 8},
                                     {"corners", {{20, 200}, {180, 260}}},
                                     {"pen", {{"color", 0xff000000u}}},
                                     {"text", "Plan"}}))["item"];
  ExpectMirrored(3, "text");
  PeerSees("dave", text);
  Run("dave", On({{"op", "wb_edit_text"},
                  {"item", text},
                  {"edit_op", 0},
                  {"position", 4},
                  {"text", " B"}}));
  ASSERT_TRUE(module_->RunUntil(
      [&] {
        for (wb::IWBItem* item : Page()->GetItems()) {
          if (item->GetType() == wb::kItemText)
            return item->GetText() == u"Plan B";
        }
        return false;
      },
      kPeerWait));
  ExpectMirrored(3, "text edit");
  ExpectPageImage("text edit");

  const json picture =
      Run("dave", On({{"op", "wb_add_item"},
                      {"type", 10},
                      {"width", 64},
                      {"height", 64},
                      {"argb", 0xffc02020u},
                      {"corners", {{320, 20}, {384, 84}}}}))["item"];
  ExpectMirrored(4, "picture");
  ExpectPageImage("picture");

  // Each moves, restyles and deletes the other's items.
  PeerSees("dave", stroke);
  Run("dave", On({{"op", "wb_move_items"},
                  {"items", {stroke}},
                  {"dx", 10},
                  {"dy", 100}}));
  ASSERT_TRUE(module_->RunUntil(
      [&] {
        for (wb::IWBItem* item : Page()->GetItems()) {
          if (item->GetType() == wb::kItemCurve)
            return item->GetBounds().y >= 110;
        }
        return false;
      },
      kPeerWait));
  ExpectMirrored(4, "move");
  ExpectPageImage("move");

  PeerSees("carol", rect);
  Run("carol", On({{"op", "wb_update_items"},
                   {"items", {rect}},
                   {"mask", 0x1F},
                   {"config",
                    {{"pen", pen},
                     {"brush", {{"color", 0xff2020c0u}, {"style", 1}}}}}}));
  ASSERT_TRUE(module_->RunUntil(
      [&] { return PagePixel(250, 140) == 0xff2020c0u; }, kPeerWait))
      << "the restyled rectangle never showed";
  ExpectMirrored(4, "restyle");
  ExpectPageImage("restyle");

  PeerSees("carol", picture);
  Run("carol", On({{"op", "wb_delete_items"}, {"items", {picture}}}));
  ExpectMirrored(3, "delete");
  ExpectPageImage("delete");
  Run("dave", On({{"op", "wb_delete_items"}, {"items", {text}}}));
  ExpectMirrored(2, "delete text");
  ExpectPageImage("delete text");
}

}  // namespace
}  // namespace conf
