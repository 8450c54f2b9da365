// The UI document over engines of a test room: its entries follow every
// local and received edit in the engine page's order with the observer
// calls in order, its selection and hit tests, picture insertion from real
// files, text editing marks, and its side of the renderer (page
// backgrounds handed over, render requests, placeholders read back from
// the pixels).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/analysed_page.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_payload.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_render_engine.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace wb {
namespace uibase {
namespace ui_doc_test {

using test::Room;
using test::RoomClient;

// Records what the UI document asks of its renderer.
class RecordingRenderer : public IWBRenderer {
 public:
  std::vector<std::string>* log;
  explicit RecordingRenderer(std::vector<std::string>* l) : log(l) {}

  void Initialize(int count,
                  int width,
                  int height,
                  const WBDocAttributes* attributes) override {
    log->push_back("init " + std::to_string(count) + " " +
                   std::to_string(width) + "x" + std::to_string(height) + " " +
                   std::to_string(attributes ? attributes->source_size() : -1));
  }
  void SetPageInfo(int page,
                   int w,
                   int h,
                   int steps,
                   int kind,
                   int iw,
                   int ih,
                   int stride) override {
    log->push_back("info " + std::to_string(page) + " " + std::to_string(w) +
                   "x" + std::to_string(h) + " s" + std::to_string(steps) +
                   " f" + std::to_string(kind) + " " + std::to_string(iw) +
                   "x" + std::to_string(ih) + " r" + std::to_string(stride));
  }
  bool SetPageData(int page,
                   const scoped_refptr<base::WrappedMemory>& data) override {
    log->push_back("data " + std::to_string(page) + " " +
                   std::to_string(data ? data->size() : -1));
    return true;
  }
  bool SetCacheSize(int width, int height) override {
    const bool changed = width != cacheW || height != cacheH;
    cacheW = width;
    cacheH = height;
    return changed;
  }
  void PreparePage(int page, int, int, PreparedCallback) override {
    log->push_back("prepare " + std::to_string(page));
  }
  void ClearCache() override { log->push_back("clear"); }
  void Render(int page,
              const gfx::Rect* rect,
              base::ImageBuffer*,
              PageReadyCallback,
              bool* drawn) override {
    log->push_back("render " + std::to_string(page) + " " +
                   std::to_string(rect->width()) + "x" +
                   std::to_string(rect->height()));
    if (drawn)
      *drawn = true;
  }
  void SynchronousRender(int, const gfx::Rect*, base::ImageBuffer*) override {}
  void StartPlay(PlayClient*, int, int) override { log->push_back("play"); }
  void StopPlay() override { log->push_back("stop"); }
  void FinishStep() override {}
  void PlayStep(int page, int step, int) override {
    log->push_back("step " + std::to_string(page) + " " + std::to_string(step));
  }
  void RenderPlay(const gfx::Rect*,
                  base::ImageBuffer*,
                  PageReadyCallback,
                  bool* drawn) override {
    log->push_back("frame");
    if (drawn)
      *drawn = true;
  }
  void SetPlaySize(int, int) override {}
  bool IsPlaying() override { return false; }
  bool HasPlayContent() override { return false; }
  bool IsAnimating() override { return false; }
  std::string GetText() override { return std::string(); }

  int cacheW = 0;
  int cacheH = 0;
};

// Hands the engine's page and item events to the UI document, as the view
// controller does.
class Forwarder : public IWBClientObserver {
 public:
  WbDoc* ui = nullptr;
  // The update event as the engine sent it.
  std::string lastUpdate;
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
    lastUpdate = "updated " + std::to_string(page->GetIndex()) + " " +
                 std::to_string(items.size()) + " m" + std::to_string(mask);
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

// Names every observer call with its page and, where it has them, the count
// of its items and its mask.
class LogObserver : public WbDoc::Observer {
 public:
  std::vector<std::string> calls;
  void Add(const std::string& name, int32_t page, size_t n = 0) {
    calls.push_back(name + " " + std::to_string(page) +
                    (n ? " " + std::to_string(n) : std::string()));
  }
  void OnPageDownloadProgress(int32_t p, int32_t r, int32_t t, bool) override {
    calls.push_back("progress " + std::to_string(p) + " " + std::to_string(r) +
                    "/" + std::to_string(t));
  }
  void OnPageLoaded(int32_t p) override { Add("loaded", p); }
  void OnItemAdded(int32_t p, IWBItem*, IWBItem*) override { Add("added", p); }
  void OnItemsMoving(int32_t p, IWBItem* const*, size_t n) override {
    Add("moving", p, n);
  }
  void OnItemsMoved(int32_t p, IWBItem* const*, size_t n) override {
    Add("moved", p, n);
  }
  void OnItemsMoveFinished(int32_t p) override { Add("move-finished", p); }
  void OnItemsDeleting(int32_t p, IWBItem* const*, size_t n) override {
    Add("deleting", p, n);
  }
  void OnItemsDeleted(int32_t p, IWBItem* const*, size_t n) override {
    Add("deleted", p, n);
  }
  void OnItemsDeleteFinished(int32_t p) override { Add("delete-finished", p); }
  void OnItemsUpdated(int32_t p,
                      IWBItem* const*,
                      size_t n,
                      uint32_t m) override {
    Add("updated", p, n);
    calls.back() += " m" + std::to_string(m);
  }
  void OnTextEdited(int32_t p, IWBItem*, const WBTextEdit&) override {
    Add("text", p);
  }
  void OnItemOrdered(int32_t p, IWBItem*, IWBItem*) override {
    Add("ordered", p);
  }
};

class WbDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureGuiApplication();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    room_.Pump();
    WBID id;
    ASSERT_EQ(0, alice_->engine.NewDocument("board", "board", pageWidth_,
                                            pageHeight_, pageCount_, &id));
    ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
    doc_ = alice_->FirstDoc();
    ASSERT_NE(nullptr, doc_);
    ui_ = realRenderer_
              ? std::make_unique<WbDoc>(&alice_->engine, doc_)
              : std::make_unique<WbDoc>(&alice_->engine, doc_, MakeRenderer());
    forwarder_.ui = ui_.get();
    alice_->engine.AddObserver(&forwarder_);
    ui_->AddObserver(&log_);
  }
  void TearDown() override {
    if (ui_)
      ui_->RemoveObserver(&log_);
    alice_->engine.RemoveObserver(&forwarder_);
    ui_.reset();
  }

  virtual std::unique_ptr<IWBRenderer> MakeRenderer() {
    return std::make_unique<RecordingRenderer>(&rendererLog_);
  }
  IWBPage* AlicePage(int i) { return doc_->GetPage(i); }
  IWBPage* BobPage(int i) { return bob_->FirstDoc()->GetPage(i); }

  // The entries are the engine page's non-content items, in order.
  void ExpectMirror(int page, const std::string& where) {
    std::vector<IWBItem*> expected;
    for (IWBItem* item : AlicePage(page)->GetItems()) {
      if (!item->IsContent())
        expected.push_back(item);
    }
    std::vector<IWBItem*> got;
    for (const WbDocItemEntry& e : ui_->pages()[page]->entries)
      got.push_back(e.item->engine_item());
    EXPECT_EQ(expected, got) << where;
  }
  IWBItem* BobItemAt(int page, int n) { return BobPage(page)->GetItemAt(n); }

  // The document's own renderer, made for its kind.
  bool realRenderer_ = false;
  int32_t pageCount_ = 2;
  int32_t pageWidth_ = 1600;
  int32_t pageHeight_ = 1200;
  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  testing::SkiaBackendScope backend_;
  Room room_;
  RoomClient* alice_ = nullptr;
  RoomClient* bob_ = nullptr;
  WBClientDoc* doc_ = nullptr;
  std::vector<std::string> rendererLog_;
  std::unique_ptr<WbDoc> ui_;
  Forwarder forwarder_;
  LogObserver log_;
};

TEST_F(WbDocTest, StartsWithLoadedPagesAndTheirBackgrounds) {
  ASSERT_EQ(2u, ui_->pages().size());
  EXPECT_EQ("init 2 1600x1200 " + std::to_string(doc_->GetInfo().number),
            rendererLog_.at(0));
  // Each loaded page's background went to the renderer at construction.
  int infos = 0;
  for (const std::string& line : rendererLog_)
    infos += line.rfind("info ", 0) == 0;
  EXPECT_EQ(2, infos);
  for (int p = 0; p < 2; ++p) {
    EXPECT_TRUE(ui_->IsPageLoaded(p));
    EXPECT_FALSE(ui_->IsPageWaiting(p));
    ExpectMirror(p, "start");
  }
  EXPECT_TRUE(log_.calls.empty());
  EXPECT_FALSE(ui_->IsValidPageIndex(2));
  EXPECT_FALSE(ui_->IsValidPageIndex(-1));
}

// Received and local edits, one after another; after each the mirror
// equals the page and the observer heard exactly the listed calls.
TEST_F(WbDocTest, MirrorFollowsReceivedAndLocalEditsInOrder) {
  struct Step {
    std::string name;
    std::function<void()> act;
    std::vector<std::string> calls;
    int page = 0;
  };
  const int current = doc_->GetActivePageIndex();
  ASSERT_EQ(0, current);
  std::vector<Step> steps;
  // Bob adds one drawn item of every type to page 0 and two to page 1.
  for (uint32_t type = 0; type <= 13; ++type) {
    steps.push_back(
        {"add type " + std::to_string(type),
         [this, type] {
           ASSERT_EQ(0, BobPage(0)->AddItem(
                            test::MakeSampleItem(type, type, false).release()));
         },
         {"added 0"}});
  }
  // A content item added by a peer has no entry and no call.
  steps.push_back({"add content",
                   [this] {
                     ASSERT_EQ(
                         0, BobPage(0)->AddItem(
                                test::MakeSampleItem(3, 99, true).release()));
                   },
                   {}});
  for (int i = 0; i < 2; ++i) {
    steps.push_back(
        {"add page 1",
         [this, i] {
           ASSERT_EQ(0, BobPage(1)->AddItem(
                            test::MakeSampleItem(3, 40 + i, false).release()));
         },
         {"added 1"},
         1});
  }
  steps.push_back({"received move",
                   [this] { BobPage(0)->MoveItems({BobItemAt(0, 2)}, 5, 6); },
                   {"moving 0 1", "moved 0 1", "move-finished 0"}});
  steps.push_back(
      {"local move",
       [this] {
         AlicePage(0)->MoveItem(AlicePage(0)->GetItemAt(3), {10, 10}, {50, 40});
       },
       {"moving 0 1", "moved 0 1", "move-finished 0"}});
  // Not the current page: no moving and no finished call.
  steps.push_back({"move page 1",
                   [this] { BobPage(1)->MoveItems({BobItemAt(1, 1)}, 1, 1); },
                   {"moved 1 1"},
                   1});
  for (uint32_t mask : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x40u}) {
    steps.push_back({"restyle " + std::to_string(mask),
                     [this, mask] {
                       WBItemDrawConfig config;
                       config.penColor = 0x123456;
                       config.penWidth = 3;
                       config.brushColor = 0x654321;
                       config.brushStyle = 1;
                       config.penStyle = 2;
                       config.arrowType = 1;
                       config.font.pixelSize = 20;
                       BobPage(0)->UpdateItems(
                           {BobItemAt(0, 1), BobItemAt(0, 9)}, mask, config);
                     },
                     {"engine update"}});
  }
  for (int32_t order : {0, 1, 2, 3}) {
    steps.push_back(
        {"order " + std::to_string(order),
         [this, order] { BobPage(0)->OrderItem(BobItemAt(0, 5), order); },
         {"ordered 0"}});
  }
  // To the bottom: over the page background, so the entry goes first.
  steps.push_back({"order over background",
                   [this] {
                     BobPage(0)->OrderItem(
                         BobItemAt(0, BobPage(0)->GetItemCount() - 1), 1);
                   },
                   {"ordered 0"}});
  steps.push_back(
      {"text edit",
       [this] {
         IWBItem* text = nullptr;
         for (IWBItem* item : BobPage(0)->GetItems())
           if (item->GetType() == kItemText && !item->IsContent())
             text = item;
         ASSERT_NE(nullptr, text);
         WBTextEdit edit;
         edit.op = kTextInsert;
         edit.position = static_cast<int32_t>(text->GetText().size());
         edit.end = edit.position;
         edit.newText = u"hi";
         edit.newLength = static_cast<int32_t>(text->GetText().size() + 2);
         edit.charBefore = text->GetText().empty() ? 0 : text->GetText().back();
         ASSERT_EQ(0, BobPage(0)->EditText(text, edit));
       },
       {"text 0"}});
  steps.push_back(
      {"received delete",
       [this] {
         BobPage(0)->DeleteItems({BobItemAt(0, 1), BobItemAt(0, 4)});
       },
       {"deleting 0 2", "deleted 0 2", "delete-finished 0"}});
  steps.push_back(
      {"local delete page 1",
       [this] { AlicePage(1)->DeleteItems({AlicePage(1)->GetItemAt(1)}); },
       {"deleted 1 1"},
       1});

  for (const Step& step : steps) {
    log_.calls.clear();
    forwarder_.lastUpdate.clear();
    step.act();
    room_.Pump();
    std::vector<std::string> expected = step.calls;
    // Updates pass on the items and mask the engine reported.
    for (std::string& call : expected) {
      if (call == "engine update")
        call = forwarder_.lastUpdate;
    }
    if (step.name.rfind("restyle", 0) == 0) {
      EXPECT_NE("", forwarder_.lastUpdate) << step.name;
    }
    EXPECT_EQ(expected, log_.calls) << step.name;
    ExpectMirror(step.page, step.name);
  }
  // The first entry is the one ordered over the background.
  EXPECT_EQ(AlicePage(0)->GetItemAt(1),
            ui_->pages()[0]->entries.front().item->engine_item());
}

// A received add goes right above its anchor, wherever that is: the
// entries follow, also when the anchor is the page background or a peer's
// content item, which have no entry, and when the anchor is unknown (the
// item goes on top).
TEST_F(WbDocTest, ReceivedAddsTakeTheirAnchorsPlace) {
  auto* page = static_cast<WBClientPage*>(AlicePage(0));
  uint32_t seed = 200;
  auto receive = [&](uint32_t type, bool content, IWBItem* anchor) {
    std::unique_ptr<WBItemImpl> item =
        test::MakeSampleItem(type, ++seed, content);
    AddItemCommand command;
    command.item.item = item->GetKey();
    if (anchor)
      command.anchor = anchor->GetKey();
    else
      command.anchor.id = WBID(999999, "nobody");
    const std::vector<uint8_t> record = test::RecordOf(*item);
    command.data = test::BlockOf(record);
    command.total = static_cast<int32_t>(record.size());
    command.endOffset = command.total;
    ASSERT_EQ(0, page->ApplyAddItem(command));
  };
  IWBItem* background = page->GetItemAt(0);
  ASSERT_NE(nullptr, background);
  ASSERT_TRUE(background->IsContent());
  receive(3, false, nullptr);
  receive(7, false, nullptr);
  ASSERT_EQ(3, page->GetItemCount());
  ExpectMirror(0, "on top");
  struct Step {
    std::string name;
    std::function<IWBItem*()> anchor;
    uint32_t type;
    bool content;
  };
  const Step steps[] = {
      {"above the lowest drawn item", [&] { return page->GetItemAt(1); }, 0,
       false},
      {"above the background", [&] { return page->GetItemAt(0); }, 8, false},
      {"a peer's content item in the middle",
       [&] { return page->GetItemAt(2); }, 3, true},
      {"above that content item", [&] { return page->GetItemAt(3); }, 6, false},
      {"above the top item",
       [&] { return page->GetItemAt(page->GetItemCount() - 1); }, 1, false},
  };
  for (const Step& step : steps) {
    const int32_t before = page->GetItemCount();
    IWBItem* anchor_item = step.anchor();
    receive(step.type, step.content, anchor_item);
    ASSERT_EQ(before + 1, page->GetItemCount()) << step.name;
    ExpectMirror(0, step.name);
  }
}

TEST_F(WbDocTest, PageDataInChunksLoadsWhenComplete) {
  ASSERT_EQ(0,
            BobPage(1)->AddItem(test::MakeSampleItem(7, 1, false).release()));
  room_.Pump();
  log_.calls.clear();
  IWBPage* page = AlicePage(1);
  ui_->OnPageDataChanged(page, 1, 4, true);
  EXPECT_EQ(std::vector<std::string>{"progress 1 1/4"}, log_.calls);
  log_.calls.clear();
  EXPECT_EQ(1, ui_->pages()[1]->received);
  EXPECT_EQ(4, ui_->pages()[1]->total);
  EXPECT_TRUE(ui_->IsPageWaiting(1));
  rendererLog_.clear();
  ui_->OnPageDataChanged(page, 4, 4, true);
  EXPECT_EQ((std::vector<std::string>{"progress 1 4/4", "loaded 1"}),
            log_.calls);
  EXPECT_EQ(0, ui_->pages()[1]->received);
  EXPECT_EQ(0, ui_->pages()[1]->total);
  EXPECT_FALSE(ui_->IsPageWaiting(1));
  ExpectMirror(1, "reloaded");
  ASSERT_EQ(2u, rendererLog_.size());
  EXPECT_EQ(0u, rendererLog_[0].rfind("info 1 1600x1200", 0));
  // A page past the records is ignored.
  log_.calls.clear();
  ui_->OnPageDataChanged(nullptr, 1, 1, true);
  EXPECT_TRUE(log_.calls.empty());
}

TEST_F(WbDocTest, SelectionAndHitTests) {
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(0xFF000000);
  config.penWidth = 2;
  IWBItem* a =
      ui_->AddRectItem(0, kItemRectangle, {300, 300}, {100, 100}, config);
  IWBItem* b =
      ui_->AddRectItem(0, kItemRectangle, {500, 500}, {600, 600}, config);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  // The corners were normalised.
  EXPECT_EQ((WBPoint{100, 100}), a->GetStartPoint());
  EXPECT_EQ((WBPoint{300, 300}), a->GetEndPoint());
  ExpectMirror(0, "added");

  EXPECT_EQ(a, ui_->HitTestItem(0, {100, 200}));
  EXPECT_EQ(nullptr, ui_->HitTestItem(0, {1000, 1000}));
  // Width 0: the 1 x 1 rectangle at the first point.
  EXPECT_FALSE(
      ui_->SelectItemsInRect(0, {100, 150}, {100, 900}, false).IsEmpty());
  EXPECT_EQ(std::vector<WbItem*>{ui_->FindSelectedImageItem(0)},
            ui_->GetSelectedItems(0));
  ASSERT_NE(nullptr, ui_->FindSelectedImageItem(0));
  EXPECT_EQ(a, ui_->FindSelectedImageItem(0)->engine_item());
  // Toggle over an empty area: nothing changes, nothing to repaint.
  EXPECT_TRUE(
      ui_->SelectItemsInRect(0, {900, 900}, {1000, 1000}, true).IsEmpty());
  EXPECT_TRUE(ui_->HasSelection(0));
  EXPECT_EQ(1u, ui_->GetSelectedItems(0).size());
  // Toggle over both: a off, b on.
  EXPECT_FALSE(ui_->SelectItemsInRect(0, {0, 0}, {700, 700}, true).IsEmpty());
  ASSERT_EQ(1u, ui_->GetSelectedItems(0).size());
  EXPECT_EQ(b, ui_->GetSelectedItems(0)[0]->engine_item());
  EXPECT_FALSE(ui_->SelectAll(0).IsEmpty());
  EXPECT_EQ(nullptr, ui_->FindSelectedImageItem(0));
  gfx::Rect bounds;
  EXPECT_EQ(2u, ui_->GetSelectionWithBounds(0, &bounds).size());
  EXPECT_TRUE(bounds.Contains(gfx::Rect(100, 100, 500, 500)));
  EXPECT_TRUE(ui_->ClearSelection(-1).IsEmpty());
  EXPECT_FALSE(ui_->HasSelection(0));
  EXPECT_FALSE(ui_->SelectItem(0, b).IsEmpty());
  EXPECT_TRUE(ui_->SelectItem(0, b).IsEmpty());
  EXPECT_FALSE(ui_->DeselectItem(0, b).IsEmpty());
  EXPECT_TRUE(ui_->DeselectItem(0, b).IsEmpty());

  // Selected items move through the engine, which reports back.
  ui_->SelectItem(0, b);
  log_.calls.clear();
  ui_->MoveSelectedItems(0, 10, 20);
  EXPECT_EQ((WBPoint{510, 520}), b->GetStartPoint());
  EXPECT_EQ(3u, log_.calls.size());
  room_.Pump();
  EXPECT_EQ((WBPoint{510, 520}),
            BobItemAt(0, BobPage(0)->GetItemCount() - 1)->GetStartPoint());
  ui_->DeleteSelectedItems(0);
  ExpectMirror(0, "deleted selected");
  EXPECT_EQ(nullptr, ui_->HitTestItem(0, {510, 560}));
  ui_->DeleteItemsInRect(0, {0, 0}, {120, 120});
  ExpectMirror(0, "deleted in rect");
  EXPECT_TRUE(ui_->pages()[0]->entries.empty());
  room_.Pump();
  EXPECT_EQ(alice_->Digest(), bob_->Digest());
}

// The items an area shows follow received adds, moves and deletions, far
// apart on the page and off it; an item wholly under an opaque fill above
// it there is not among them, and is again once the fill goes. Only the
// thin lines of items shown need room.
TEST_F(WbDocTest, ItemsShownInAnAreaFollowChangesAndLeaveOutHiddenOnes) {
  const auto add = [&](uint32_t type, WBPoint a, WBPoint b, uint32_t brush,
                       float width) {
    IWBItem* item = bob_->engine.CreateItem(type);
    WBItemDrawConfig config;
    config.penColor = static_cast<int32_t>(0xFF000000u);
    config.penWidth = width;
    config.penStyle = 1;
    config.brushColor = static_cast<int32_t>(brush);
    config.brushStyle = brush ? 1 : 0;
    item->SetDrawConfig(0x1F, config);
    item->SetCorners(a, b);
    ASSERT_EQ(0, BobPage(0)->AddItem(item));
    room_.Pump();
  };
  // Alice's item of Bob's.
  const auto mine = [&](IWBItem* bobs) -> IWBItem* {
    for (int n = 0; n < BobPage(0)->GetItemCount(); ++n) {
      if (BobItemAt(0, n) == bobs)
        return AlicePage(0)->GetItemAt(n);
    }
    return nullptr;
  };
  const auto top = [&] { return BobItemAt(0, BobPage(0)->GetItemCount() - 1); };
  add(kItemRectangle, {100, 100}, {140, 140}, 0, 1);
  IWBItem* outline = top();
  add(kItemEllipse, {400, 400}, {460, 460}, 0x80FF0000u, 3);
  IWBItem* ellipse = top();
  add(kItemRectangle, {90, 90}, {200, 200}, 0xFF3060A0u, 3);
  IWBItem* box = top();
  // Bottom first, as drawn.
  const auto shown = [&](const gfx::Rect& area, float pixel) {
    std::vector<IWBItem*> items;
    for (const WbItem* item : ui_->GetItemsShownIn(0, area, true, true, pixel))
      items.push_back(item->engine_item());
    return items;
  };
  const gfx::Rect kUnderBox(110, 110, 20, 20);
  const gfx::Rect kEllipse(410, 410, 40, 40);
  const gfx::Rect kFar(3000, -2000, 100, 100);
  EXPECT_EQ((std::vector<IWBItem*>{mine(box)}), shown(kUnderBox, 1.0f));
  // Without a pixel size, or drawn other than plainly, nothing is hidden.
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline), mine(box)}),
            shown(kUnderBox, 0.0f));
  std::vector<IWBItem*> all;
  for (const WbItem* item :
       ui_->GetItemsShownIn(0, kUnderBox, true, false, 1.0f))
    all.push_back(item->engine_item());
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline), mine(box)}), all);
  EXPECT_EQ((std::vector<IWBItem*>{mine(ellipse)}), shown(kEllipse, 1.0f));
  // The outline's pen is the thin one; its pixels lie a little past it.
  const auto thin_ink = [&](float pixel) {
    gfx::Rect ink(1, 2, 3, 4);
    ui_->GetItemsShownIn(0, kUnderBox, true, true, pixel, 1.01f, &ink);
    return ink;
  };
  EXPECT_EQ(gfx::Rect(), thin_ink(1.0f));
  const gfx::Rect outline_ink = thin_ink(0.0f);
  EXPECT_TRUE(outline_ink.Contains(gfx::Rect(100, 100, 40, 40)))
      << outline_ink.ToString();
  EXPECT_FALSE(outline_ink.Contains(gfx::Rect(90, 90, 110, 110)))
      << outline_ink.ToString();

  // The box moves over the ellipse, which it now hides.
  ASSERT_EQ(0, BobPage(0)->MoveItems({box}, 300, 300));
  room_.Pump();
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline)}), shown(kUnderBox, 1.0f));
  EXPECT_EQ(outline_ink, thin_ink(1.0f));
  EXPECT_EQ((std::vector<IWBItem*>{mine(box)}), shown(kEllipse, 1.0f));
  // The outline moves far off the page and back.
  ASSERT_EQ(0, BobPage(0)->MoveItems({outline}, 2900, -2100));
  room_.Pump();
  EXPECT_TRUE(shown(kUnderBox, 1.0f).empty());
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline)}), shown(kFar, 1.0f));
  ASSERT_EQ(0, BobPage(0)->MoveItems({outline}, -2900, 2100));
  room_.Pump();
  EXPECT_TRUE(shown(kFar, 1.0f).empty());
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline)}), shown(kUnderBox, 1.0f));
  // The box goes: the ellipse shows again; a box like it comes back where
  // it first was and hides the outline again.
  ASSERT_EQ(0, BobPage(0)->DeleteItems({box}));
  room_.Pump();
  EXPECT_EQ((std::vector<IWBItem*>{mine(ellipse)}), shown(kEllipse, 1.0f));
  add(kItemRectangle, {90, 90}, {200, 200}, 0xFF3060A0u, 3);
  box = top();
  EXPECT_EQ((std::vector<IWBItem*>{mine(box)}), shown(kUnderBox, 1.0f));
  EXPECT_EQ((std::vector<IWBItem*>{mine(ellipse)}), shown(kEllipse, 1.0f));
  // The whole page holds every item once, in order.
  EXPECT_EQ((std::vector<IWBItem*>{mine(outline), mine(ellipse), mine(box)}),
            shown({0, 0, 1600, 1200}, 0.0f));
  EXPECT_TRUE(shown(gfx::Rect(), 1.0f).empty());
  EXPECT_TRUE(ui_->GetItemsShownIn(7, kUnderBox, true, true, 1.0f).empty());
}

TEST_F(WbDocTest, AddCommandsRefuseWhatCannotBeMade) {
  WBItemDrawConfig config;
  EXPECT_EQ(nullptr, ui_->AddCurveItem(0, kItemCurve, {{1, 1}}, config));
  IWBItem* curve =
      ui_->AddCurveItem(0, kItemCurve, {{1, 1}, {5, 9}, {20, 3}}, config);
  ASSERT_NE(nullptr, curve);
  EXPECT_EQ(3u, curve->GetPoints().size());
  IWBItem* text = ui_->AddTextItem(0, {40, 50}, {10, 20}, config);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(kItemText, text->GetType());
  EXPECT_EQ((WBPoint{10, 20}), text->GetStartPoint());
  IWBItem* line = ui_->AddLineItem(0, kItemLine, {40, 50}, {10, 20}, config);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ((WBPoint{40, 50}), line->GetStartPoint());
  EXPECT_EQ(nullptr, ui_->InsertImagePixels(0, nullptr, 4, 4, 16));
  const std::vector<uint32_t> pixels(4 * 3, 0xFF00FF00u);
  EXPECT_EQ(nullptr,
            ui_->InsertImagePixels(
                0, reinterpret_cast<const uint8_t*>(pixels.data()), 0, 3, 16));
  IWBItem* picture = ui_->InsertImagePixels(
      0, reinterpret_cast<const uint8_t*>(pixels.data()), 4, 3, 16);
  ASSERT_NE(nullptr, picture);
  // Centred on the page.
  EXPECT_EQ((WBPoint{798, 598}), picture->GetStartPoint());
  ExpectMirror(0, "adds");
  room_.Pump();
  EXPECT_EQ(alice_->Digest(), bob_->Digest());
  ui_->ClearAnnotations(0);
  EXPECT_TRUE(ui_->pages()[0]->entries.empty());
  ExpectMirror(0, "cleared");
}

TEST_F(WbDocTest, InsertImageFileByExtensionAndFit) {
  // A 3000 x 1000 JPEG is scaled down to the page's width, keeping its
  // proportions, and centred down it.
  std::vector<uint8_t> pixels(3000u * 1000u * 4u, 0x80);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(
      base::JpegCodec::Encode(pixels.data(), 3000, 1000, 3000 * 4, 90, &jpeg));
  struct Case {
    std::string name;
    bool accepted;
  };
  const std::vector<Case> cases = {{"wide.JPEG", true},
                                   {"wide.jpg", true},
                                   {"wide.gif", false},
                                   {"wide.ico", false},
                                   {"wide.webp", false}};
  for (const Case& c : cases) {
    const base::FilePath path = dir_.GetPath().Append(c.name);
    ASSERT_TRUE(base::WriteFile(path, std::string(jpeg.begin(), jpeg.end())));
    const size_t before = ui_->pages()[0]->entries.size();
    IWBItem* item = ui_->InsertImageFile(0, path.value());
    EXPECT_EQ(c.accepted, item != nullptr) << c.name;
    EXPECT_EQ(before + (c.accepted ? 1 : 0), ui_->pages()[0]->entries.size())
        << c.name;
    if (!item)
      continue;
    // The engine sizes the picture; the fit scales what is wider than the
    // page down to its width, the height in proportion, and centres it.
    IWBItem* unfitted = alice_->engine.CreateImageItemFromFile(path.value());
    ASSERT_NE(nullptr, unfitted);
    const WBRect raw = unfitted->GetBounds();
    alice_->engine.DestroyItem(&unfitted);
    ASSERT_GT(raw.width, 1600);
    ASSERT_LT(raw.height, 1200);
    const int32_t height =
        static_cast<int32_t>(std::llround(raw.height * 1600.0 / raw.width));
    const int32_t top = (1200 - height) / 2;
    EXPECT_EQ((WBPoint{0, top}), item->GetStartPoint()) << c.name;
    EXPECT_EQ((WBPoint{1600, top + height}), item->GetEndPoint()) << c.name;
  }
  EXPECT_EQ(nullptr,
            ui_->InsertImageFile(0, dir_.GetPath().Append("none.png").value()));
  ExpectMirror(0, "pictures");
}

// A picture larger than the page on either axis keeps its proportions,
// wholly inside the page; one that fits keeps its size, centred.
TEST_F(WbDocTest, InsertedPicturesKeepTheirProportions) {
  struct Case {
    int32_t width, height;
    WBPoint start, end;
  } const kCases[] = {
      // Page 1600 x 1200.
      {800, 3000, {640, 0}, {960, 1200}},
      {3200, 2400, {0, 0}, {1600, 1200}},
      {4000, 1000, {0, 400}, {1600, 800}},
      {400, 300, {600, 450}, {1000, 750}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint32_t> pixels(
        static_cast<size_t>(c.width) * static_cast<size_t>(c.height),
        0xFF00FF00u);
    IWBItem* picture = ui_->InsertImagePixels(
        0, reinterpret_cast<const uint8_t*>(pixels.data()), c.width, c.height,
        c.width * 4);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(c.start, picture->GetStartPoint());
    EXPECT_EQ(c.end, picture->GetEndPoint());
  }
}

TEST_F(WbDocTest, TextEditReplacesTheItemOnce) {
  WBItemDrawConfig config;
  config.font.pixelSize = 16;
  IWBItem* text = ui_->AddTextItem(0, {10, 10}, {200, 60}, config);
  ASSERT_NE(nullptr, text);
  WbItem* before = ui_->pages()[0]->entries.back().item.get();
  auto first = CreateWbItem(text);
  WbItem* editor = first.get();
  EXPECT_TRUE(ui_->BeginTextEdit(0, std::move(first)));
  EXPECT_TRUE(ui_->pages()[0]->entries.back().editing);
  EXPECT_EQ(editor, ui_->pages()[0]->entries.back().item.get());
  EXPECT_NE(before, editor);
  // A second editor for the same item is refused and the first kept.
  EXPECT_FALSE(ui_->BeginTextEdit(0, CreateWbItem(text)));
  EXPECT_EQ(editor, ui_->pages()[0]->entries.back().item.get());
  EXPECT_TRUE(ui_->EndTextEdit(0, text));
  EXPECT_FALSE(ui_->pages()[0]->entries.back().editing);
  EXPECT_NE(editor, ui_->pages()[0]->entries.back().item.get());
  EXPECT_TRUE(ui_->EndTextEdit(0, text));
  EXPECT_FALSE(ui_->EndTextEdit(0, AlicePage(0)->GetItemAt(0)));
}

TEST_F(WbDocTest, RenderRequestsAndViewport) {
  rendererLog_.clear();
  ui_->RequestPageRender(0, 100, 100, PreparedCallback());
  ui_->RequestPageRender(0, 100, 100, PreparedCallback());
  EXPECT_EQ((std::vector<std::string>{"prepare 0", "prepare 0"}), rendererLog_);
  EXPECT_TRUE(ui_->IsPageRequested(0));
  EXPECT_FALSE(ui_->AreAllPagesRequested());
  ui_->SetRenderViewport(300, 200);  // The first size resets.
  EXPECT_TRUE(ui_->HasNoPageRequested());
  ui_->RequestPageRender(0, 300, 200, PreparedCallback());
  ui_->RequestPageRender(1, 300, 200, PreparedCallback());
  EXPECT_TRUE(ui_->AreAllPagesRequested());
  ui_->SetRenderViewport(300, 200);
  EXPECT_TRUE(ui_->IsPageRequested(1));
  ui_->SetRenderViewport(301, 200);
  EXPECT_TRUE(ui_->HasNoPageRequested());
  ui_->RequestPageRender(1, 300, 200, PreparedCallback());
  ui_->ClearRenderCache();
  EXPECT_TRUE(ui_->HasNoPageRequested());

  WbImage image(50, 40);
  bool drawn = false;
  rendererLog_.clear();
  ui_->RenderPage(0, false, image, gfx::Rect(10, 10, 30, 20),
                  PageReadyCallback(), &drawn);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(std::vector<std::string>{"render 0 30x20"}, rendererLog_);
}

// Blank pages have no steps: the next step after the current page's last
// is the next page, which the document switches to and plays; while it
// plays, a page render without the whole-page flag draws the play frame.
TEST_F(WbDocTest, SlidePlayStepsOnAndRendersFrames) {
  WBPlayState play;
  play.playing = 1;
  ASSERT_EQ(0, doc_->PlaySlide(play));
  room_.Pump();
  ASSERT_TRUE(ui_->IsDocPlaying());
  ASSERT_EQ(0, ui_->GetCurrentPageIndex());
  // Each step of a page, then the next page.
  for (int32_t page = 0; page < 2; ++page) {
    const int32_t count = AlicePage(page)->GetSlideSteps().count;
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 8);
    for (int32_t step = AlicePage(page)->GetSlideSteps().current + 1;
         step < count; ++step) {
      EXPECT_EQ(page, ui_->GetNextStepPageIndex());
      ui_->PlayNextStep();
      room_.Pump();
      EXPECT_EQ(step, AlicePage(page)->GetSlideSteps().current);
      EXPECT_EQ(page, doc_->GetActivePageIndex());
    }
    EXPECT_EQ(page + 1, ui_->GetNextStepPageIndex());
    ui_->PlayNextStep();
    room_.Pump();
    // Past the last page nothing is switched.
    EXPECT_EQ(1, doc_->GetActivePageIndex()) << page;
  }
  WbImage image(40, 30);
  rendererLog_.clear();
  ui_->RenderPage(1, false, image, gfx::Rect(0, 0, 40, 30), PageReadyCallback(),
                  nullptr);
  ui_->RenderPage(1, true, image, gfx::Rect(0, 0, 40, 30), PageReadyCallback(),
                  nullptr);
  EXPECT_EQ((std::vector<std::string>{"frame", "render 1 40x30"}),
            rendererLog_);

  class Client : public IWBRenderer::PlayClient {
   public:
    base::ImageBuffer* BeginPaint(int) override { return nullptr; }
    void EndPaint(int, base::ImageBuffer*, const gfx::Rect*) override {}
  } client;
  rendererLog_.clear();
  ui_->StopSlidePlay();  // None set: nothing.
  ui_->StartSlidePlay(&client, 10, 10);
  ui_->StartSlidePlay(&client, 10, 10);
  EXPECT_TRUE(ui_->HasPlayClient());
  ui_->StopSlidePlay();
  ui_->StopSlidePlay();
  EXPECT_FALSE(ui_->HasPlayClient());
  EXPECT_EQ((std::vector<std::string>{"play", "stop"}), rendererLog_);
  ui_->PlayPageStep(1, 2);
  EXPECT_EQ("step 1 2", rendererLog_.back());
}

// Restarting resets the current page's step and plays its first one;
// playing a page from its start shows its step 0, a page without steps
// or beyond the document changes nothing.
TEST_F(WbDocTest, RestartPlayAndPlayPageFromStart) {
  WBPlayState play;
  play.playing = 1;
  ASSERT_EQ(0, doc_->PlaySlide(play));
  room_.Pump();
  // Three steps a page, none played yet.
  for (int p = 0; p < 2; ++p) {
    WBSlideStep steps;
    steps.count = 3;
    steps.current = -1;
    AlicePage(p)->GetSlideSteps() = steps;
  }
  ASSERT_EQ(0, doc_->GetActivePageIndex());
  ui_->PlayNextStep();
  ui_->PlayNextStep();
  room_.Pump();
  ASSERT_EQ(1, AlicePage(0)->GetSlideSteps().current);

  ui_->RestartPlay();
  room_.Pump();
  EXPECT_EQ(0, doc_->GetActivePageIndex());
  EXPECT_EQ(0, AlicePage(0)->GetSlideSteps().current);
  EXPECT_EQ(3, AlicePage(0)->GetSlideSteps().count);

  ui_->PlayPageFromStart(1);
  room_.Pump();
  EXPECT_EQ(1, doc_->GetActivePageIndex());
  EXPECT_EQ(0, AlicePage(1)->GetSlideSteps().current);
  EXPECT_EQ(3, AlicePage(1)->GetSlideSteps().count);

  ui_->PlayNextStep();
  room_.Pump();
  ASSERT_EQ(1, AlicePage(1)->GetSlideSteps().current);
  ui_->PlayPageFromStart(2);
  ui_->PlayPageFromStart(-1);
  WBSlideStep none;
  none.count = 0;
  none.current = -1;
  AlicePage(0)->GetSlideSteps() = none;
  ui_->PlayPageFromStart(0);
  room_.Pump();
  EXPECT_EQ(1, doc_->GetActivePageIndex());
  EXPECT_EQ(1, AlicePage(1)->GetSlideSteps().current);
}

// The download ring at 1 of 4: the red arc covers only the quarter from
// twelve to three o'clock, and "25%" is written in the middle.
TEST_F(WbDocTest, PlaceholderRingShowsTheReceivedShare) {
  struct Case {
    int32_t received;
    bool redQuarter;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    ui_->OnPageDataChanged(AlicePage(1), c.received, 4, true);
    WbImage image(200, 200);
    image.Fill(WbColor(0xFFFFFFFFu));
    {
      WbCanvas canvas(image);
      WbPlaceholderLayout layout{0, 0, 200, 200, 30, 20};
      ui_->DrawPagePlaceholder(1, canvas, layout);
    }
    auto pixel = [&](int x, int y) {
      uint32_t v;
      std::memcpy(&v, image.GetConstPixelRow(y) + x * 4, 4);
      return v;
    };
    const uint32_t red = 0xFFFF6B6Bu;
    const uint32_t grey = 0xFF617576u;
    // Points in the ring (radius ~85) at 45 degrees of each quadrant.
    const int d = 60;
    EXPECT_EQ(c.redQuarter ? red : grey, pixel(100 + d, 100 - d)) << c.received;
    EXPECT_EQ(grey, pixel(100 - d, 100 - d)) << c.received;
    EXPECT_EQ(grey, pixel(100 + d, 100 + d)) << c.received;
    EXPECT_EQ(grey, pixel(100 - d, 100 + d)) << c.received;
    // Ink of the text inside the white disc, none at its rim.
    int ink = 0;
    for (int y = 85; y < 115; ++y)
      for (int x = 70; x < 130; ++x)
        ink += (pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(ink, 10) << c.received;
    EXPECT_EQ(0xFFFFFFFFu, pixel(100, 50)) << c.received;
    // The text is exactly the share: the disc's middle equals that text
    // drawn alone with the placeholder's pen and font, and differs from
    // the neighbouring shares.
    auto text_alone = [](const char* text) {
      WbImage alone(200, 200);
      alone.Fill(WbColor(0xFFFFFFFFu));
      WbCanvas canvas(alone);
      WbPaintState state;
      state.SetPen(WbPen(WbColor::Named(2)));
      WBFontDesc font;
      font.family = "Times New Roman";
      font.pixelSize = 20.0f;
      state.SetFont(WbFont(font));
      base::string16 text16;
      for (const char* t = text; *t; ++t)
        text16.push_back(static_cast<char16_t>(*t));
      canvas.DrawText(gfx::Rect(0, 0, 200, 200), 0x84, text16, state);
      return alone;
    };
    auto middle_equals = [&](const WbImage& other) {
      for (int y = 70; y < 130; ++y) {
        if (std::memcmp(image.GetConstPixelRow(y) + 60 * 4,
                        other.GetConstPixelRow(y) + 60 * 4, 80 * 4) != 0)
          return false;
      }
      return true;
    };
    const char* share = c.received == 1 ? "25%" : "0%";
    EXPECT_TRUE(middle_equals(text_alone(share))) << share;
    for (const char* other : {"24%", "26%", "25", "1%", "0", "100%"}) {
      if (std::strcmp(other, share) != 0) {
        EXPECT_FALSE(middle_equals(text_alone(other))) << other;
      }
    }
  }
}

// Paints a block of the page's own colour in the picture's top-left
// corner, so each file shows which page's background it got; optionally
// hands the painting to the UI thread and waits for it there, as the
// empty-page renderer does.
class BlockRenderer : public RecordingRenderer {
 public:
  BlockRenderer(std::vector<std::string>* log, bool* destroyed)
      : RecordingRenderer(log), destroyed_(destroyed) {
    ui_ = base::ThreadTaskRunnerHandle::Get();
  }
  ~BlockRenderer() override {
    // Last released on the UI thread, where the room waits.
    EXPECT_TRUE(ui_->BelongsToCurrentThread());
    if (destroyed_)
      *destroyed_ = true;
    if (onDestroyed)
      onDestroyed();
  }
  static uint32_t ColorOf(int page) {
    return 0xFF000000u | static_cast<uint32_t>(page * 20 + 10) << 16 | 0x40;
  }
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override {
    if (onUiThread) {
      base::WaitableEvent done;
      ui_->PostTask(FROM_HERE,
                    base::BindOnce(
                        [](BlockRenderer* self, base::WaitableEvent* e) {
                          self->onUiThread();
                          e->Signal();
                        },
                        base::Unretained(this), &done));
      done.Wait();
    }
    for (int y = 0; y < std::min(20, rect->height()); ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(
          reinterpret_cast<uint8_t*>(target->pixels()) + y * target->stride());
      std::fill(row, row + std::min(20, rect->width()), ColorOf(page));
    }
  }
  std::function<void()> onUiThread;
  std::function<void()> onDestroyed;

 private:
  scoped_refptr<base::SingleThreadTaskRunner> ui_;
  bool* destroyed_;
};

class SaveListener : public IWBClientObserver {
 public:
  explicit SaveListener(Room* room) : room_(room) {}
  void OnDocSaveProgress(IWBDoc*, int saved, int count) override {
    heard.emplace_back(saved, count);
    if (onProgress)
      onProgress(saved, count);
    room_->Wake();
  }
  bool Ended() const {
    return !heard.empty() && (heard.back().first == -1 ||
                              heard.back().first == heard.back().second);
  }
  std::vector<std::pair<int, int>> heard;
  std::function<void(int, int)> onProgress;

 private:
  Room* room_;
};

class WbDocExportTest : public WbDocTest {
 protected:
  WbDocExportTest() {
    pageCount_ = 12;
    pageWidth_ = 320;
    pageHeight_ = 240;
  }
  std::unique_ptr<IWBRenderer> MakeRenderer() override {
    auto renderer =
        std::make_unique<BlockRenderer>(&rendererLog_, &rendererDestroyed_);
    block_ = renderer.get();
    return renderer;
  }
  bool Export(const std::string& name, SaveListener* listener) {
    ui_->SaveAsImages(dir_.GetPath().Append(name), listener);
    return room_.RunUntil([&] { return listener->Ended(); }, 20000);
  }
  // The decoded picture, or empty.
  static std::vector<uint32_t> Decode(const base::FilePath& path,
                                      bool png,
                                      int* w,
                                      int* h) {
    std::string bytes;
    if (!base::ReadFileToString(path, &bytes))
      return {};
    std::vector<uint8_t> out;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const bool ok =
        png ? base::PngCodec::Decode(data, bytes.size(),
                                     base::PngCodec::FORMAT_BGRA, &out, w, h)
            : base::JpegCodec::Decode(data, bytes.size(),
                                      base::JpegCodec::FORMAT_BGRA, &out, w, h);
    if (!ok)
      return {};
    std::vector<uint32_t> pixels(out.size() / 4);
    std::memcpy(pixels.data(), out.data(), pixels.size() * 4);
    return pixels;
  }
  static bool Near(uint32_t a, uint32_t b, int tolerance = 12) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((a >> shift) & 0xFF) -
                    static_cast<int>((b >> shift) & 0xFF);
      if (d > tolerance || d < -tolerance)
        return false;
    }
    return true;
  }
  int FilesIn() {
    int n = 0;
    base::FileEnumerator files(dir_.GetPath(), false,
                               base::FileEnumerator::FILES);
    for (base::FilePath p = files.Next(); !p.empty(); p = files.Next())
      ++n;
    return n;
  }

  BlockRenderer* block_ = nullptr;
  bool rendererDestroyed_ = false;
};

// Twelve pages: board01.jpg to board12.jpg, each with its own background
// block, the white page and its item where the item lies on the page.
TEST_F(WbDocExportTest, TwelvePagesGiveNumberedPicturesInOrder) {
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(0xFF0000FFu);
  config.penWidth = 1;
  config.brushColor = static_cast<int32_t>(0xFF0000FFu);
  config.brushStyle = 1;
  for (int p = 0; p < 12; ++p) {
    ASSERT_NE(nullptr, ui_->AddRectItem(p, kItemRectangle, {100 + p * 10, 100},
                                        {140 + p * 10, 140}, config));
  }
  SaveListener listener(&room_);
  ASSERT_TRUE(Export("board.jpg", &listener));
  std::vector<std::pair<int, int>> expected;
  for (int i = 1; i <= 12; ++i)
    expected.emplace_back(i, 12);
  EXPECT_EQ(expected, listener.heard);
  EXPECT_FALSE(ui_->IsSaving());
  for (int p = 0; p < 12; ++p) {
    char name[32];
    std::snprintf(name, sizeof(name), "board%02d.jpg", p + 1);
    int w = 0, h = 0;
    const std::vector<uint32_t> px =
        Decode(dir_.GetPath().Append(name), false, &w, &h);
    ASSERT_EQ(320u * 240u, px.size()) << name;
    EXPECT_TRUE(Near(BlockRenderer::ColorOf(p), px[10 * w + 10])) << name;
    EXPECT_TRUE(Near(0xFFFFFFFFu, px[200 * w + 300])) << name;
    // The rectangle at its page place, white just beside it.
    EXPECT_TRUE(Near(0xFF0000FFu, px[120 * w + 120 + p * 10])) << name;
    EXPECT_TRUE(Near(0xFFFFFFFFu, px[120 * w + 90 + p * 10])) << name;
  }
  EXPECT_EQ(12, FilesIn());
}

// Each file holds exactly the encoder's bytes for its page's picture: white,
// the page's background and its items, painted here the same way.
TEST_F(WbDocExportTest, EachFileHoldsTheEncodedPagePicture) {
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(0xFF20A040u);
  config.penWidth = 3;
  config.brushColor = static_cast<int32_t>(0xFFC04020u);
  config.brushStyle = 1;
  for (int p = 0; p < 12; p += 3) {
    ASSERT_NE(nullptr, ui_->AddRectItem(p, kItemEllipse, {30 + p * 15, 40},
                                        {150 + p * 10, 200}, config));
  }
  struct Case {
    const char* name;
    const char* page;
    bool png;
  } kCases[] = {{"board.jpg", "board%02d.jpg", false},
                {"board.png", "board%02d.png", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SaveListener listener(&room_);
    ASSERT_TRUE(Export(c.name, &listener));
    ASSERT_EQ(std::make_pair(12, 12), listener.heard.back());
    for (int p = 0; p < 12; ++p) {
      base::ImageBuffer picture(320, 240);
      ASSERT_NE(nullptr, picture.pixels());
      std::fill(picture.pixels(), picture.pixels() + 320 * 240, 0xFFFFFFFFu);
      const gfx::Rect destination(320, 240);
      block_->SynchronousRender(p, &destination, &picture);
      {
        WbImage view = WbImage::MakeView(picture);
        WbCanvas canvas(view);
        ui_->DrawItems(p, canvas, true, WbPaintState());
      }
      const auto* pixels = reinterpret_cast<const uint8_t*>(picture.pixels());
      std::vector<uint8_t> expected;
      ASSERT_TRUE(
          c.png ? base::PngCodec::Encode(pixels, base::PngCodec::FORMAT_NATIVE,
                                         gfx::Size(320, 240), picture.stride(),
                                         true, {}, &expected)
                : base::JpegCodec::Encode(pixels, 320, 240, picture.stride(),
                                          100, &expected));
      char name[32];
      std::snprintf(name, sizeof(name), c.page, p + 1);
      std::string written;
      ASSERT_TRUE(base::ReadFileToString(dir_.GetPath().Append(name), &written))
          << name;
      EXPECT_EQ(std::string(expected.begin(), expected.end()), written) << name;
    }
  }
}

TEST_F(WbDocExportTest, SecondExportWhileRunningChangesNothing) {
  SaveListener first(&room_);
  SaveListener second(&room_);
  ui_->SaveAsImages(dir_.GetPath().Append("a.png"), &first);
  ui_->SaveAsImages(dir_.GetPath().Append("b.png"), &second);
  ASSERT_TRUE(room_.RunUntil([&] { return first.Ended(); }, 20000));
  EXPECT_TRUE(second.heard.empty());
  EXPECT_EQ(12, FilesIn());
  // After it, a new one runs; an upper-case name still writes JPEG.
  ASSERT_TRUE(Export("BOARD.JPG", &second));
  EXPECT_EQ(12, second.heard.back().first);
  int w = 0, h = 0;
  EXPECT_EQ(320u * 240u,
            Decode(dir_.GetPath().Append("BOARD05.JPG"), false, &w, &h).size());
  // The PNG pictures are opaque and exact.
  const std::vector<uint32_t> px =
      Decode(dir_.GetPath().Append("a07.png"), true, &w, &h);
  ASSERT_EQ(320u * 240u, px.size());
  EXPECT_EQ(BlockRenderer::ColorOf(6), px[5 * w + 5]);
  EXPECT_EQ(0xFFFFFFFFu, px[239 * w + 319]);
}

TEST_F(WbDocExportTest, CancelFromTheProgressLeavesThePagesBefore) {
  SaveListener listener(&room_);
  listener.onProgress = [&](int saved, int) {
    if (saved == 3)
      ui_->CancelSave();
  };
  ui_->SaveAsImages(dir_.GetPath().Append("board.jpg"), &listener);
  ASSERT_TRUE(
      room_.RunUntil([&] { return listener.heard.size() == 3; }, 20000));
  EXPECT_FALSE(ui_->IsSaving());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 12}, {2, 12}, {3, 12}}),
            listener.heard);
  EXPECT_EQ(3, FilesIn());
  EXPECT_TRUE(base::PathExists(dir_.GetPath().Append("board03.jpg")));
  // The document can export again.
  SaveListener again(&room_);
  ASSERT_TRUE(Export("again.png", &again));
  EXPECT_EQ(12, again.heard.back().first);
}

// The save thread waits for a painting on the UI thread, which cancels and
// destroys the document: neither waits for the save thread.
TEST_F(WbDocExportTest, CancelWhileThePaintingWaitsOnThisThread) {
  SaveListener listener(&room_);
  bool cancelled = false;
  block_->onUiThread = [&] {
    if (cancelled)
      return;
    cancelled = true;
    ui_->CancelSave();
    forwarder_.ui = nullptr;
    ui_->RemoveObserver(&log_);
    ui_.reset();
  };
  block_->onDestroyed = [this] { room_.Wake(); };
  ui_->SaveAsImages(dir_.GetPath().Append("board.jpg"), &listener);
  ASSERT_TRUE(room_.RunUntil([&] { return rendererDestroyed_; }, 20000));
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(0, FilesIn());
}

TEST_F(WbDocExportTest, WriteFailuresReportOnceAndKeepEarlierPictures) {
  SaveListener missing(&room_);
  ASSERT_TRUE(Export("no-such-folder/board.png", &missing));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, 12}}), missing.heard);
  EXPECT_FALSE(ui_->IsSaving());

  // A file-size limit: the first page cannot be written; the earlier
  // picture of that name stays whole and no partial file is left.
  const base::FilePath earlier = dir_.GetPath().Append("board01.jpg");
  const std::string old_bytes(5000, 'x');
  ASSERT_TRUE(base::WriteFile(earlier, old_bytes));
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  SaveListener limited(&room_);
  const bool ended = Export("board.jpg", &limited);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(ended);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, 12}}), limited.heard);
  std::string now;
  ASSERT_TRUE(base::ReadFileToString(earlier, &now));
  EXPECT_EQ(old_bytes, now);
  EXPECT_EQ(1, FilesIn());
  // A second export succeeds.
  SaveListener fine(&room_);
  ASSERT_TRUE(Export("board.jpg", &fine));
  EXPECT_EQ(12, fine.heard.back().first);
  EXPECT_EQ(12, FilesIn());
}

// A page that cannot be written after others were: the pages before it
// stay, neither it nor the page painted ahead of it leaves a file, and the
// failure is heard once, after the pages written.
TEST_F(WbDocExportTest, FailureAfterWrittenPagesEndsThere) {
  // A folder in place of the fourth page's name takes no rename.
  ASSERT_TRUE(base::CreateDirectory(dir_.GetPath().Append("board04.jpg")));
  SaveListener listener(&room_);
  ASSERT_TRUE(Export("board.jpg", &listener));
  EXPECT_FALSE(ui_->IsSaving());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(
      (std::vector<std::pair<int, int>>{{1, 12}, {2, 12}, {3, 12}, {-1, 12}}),
      listener.heard);
  EXPECT_EQ(3, FilesIn());
  EXPECT_TRUE(base::PathExists(dir_.GetPath().Append("board03.jpg")));
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("board05.jpg")));
  // Each written page is whole and has its own background.
  for (int p = 0; p < 3; ++p) {
    char name[32];
    std::snprintf(name, sizeof(name), "board%02d.jpg", p + 1);
    int w = 0, h = 0;
    const std::vector<uint32_t> px =
        Decode(dir_.GetPath().Append(name), false, &w, &h);
    ASSERT_EQ(320u * 240u, px.size()) << name;
    EXPECT_TRUE(Near(BlockRenderer::ColorOf(p), px[10 * w + 10])) << name;
  }
  // The document exports again; by its end a write queued behind the
  // failure would have run: still no later page of the first export.
  SaveListener again(&room_);
  ASSERT_TRUE(Export("again.jpg", &again));
  EXPECT_EQ(12, again.heard.back().first);
  EXPECT_FALSE(base::PathExists(dir_.GetPath().Append("board05.jpg")));
  EXPECT_EQ(3 + 12, FilesIn());
}

class WbDocExportOnePageTest : public WbDocExportTest {
 protected:
  WbDocExportOnePageTest() { pageCount_ = 1; }
};

TEST_F(WbDocExportOnePageTest, OnePageWritesThePathItself) {
  SaveListener listener(&room_);
  ASSERT_TRUE(Export("board.png", &listener));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), listener.heard);
  EXPECT_TRUE(base::PathExists(dir_.GetPath().Append("board.png")));
  EXPECT_EQ(1, FilesIn());
  // Neither JPEG nor PNG: painted and reported, no file.
  SaveListener other(&room_);
  ASSERT_TRUE(Export("board.bmp", &other));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), other.heard);
  EXPECT_EQ(1, FilesIn());
}

// A page wider than the codecs take is not made: the export ends with -1
// and writes nothing; it can be asked again and ends the same way.
class WbDocExportHugePageTest : public WbDocExportTest {
 protected:
  WbDocExportHugePageTest() {
    pageCount_ = 2;
    pageWidth_ = 8193;
    pageHeight_ = 4;
  }
};

TEST_F(WbDocExportHugePageTest, EndsWithFailureAndNoFile) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    SaveListener listener(&room_);
    ASSERT_TRUE(Export("huge.png", &listener));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, 2}}), listener.heard);
    EXPECT_FALSE(ui_->IsSaving());
    EXPECT_EQ(0, FilesIn());
  }
}

// A loaded page holding one background item, for the payload choice.
class BackgroundPage : public IWBPage {
 public:
  explicit BackgroundPage(IWBItem* background) : item_(background) {}
  bool IsLoaded() const override { return true; }
  bool IsCurrent() const override { return false; }
  int32_t GetIndex() const override { return 1; }
  const WBID& GetId() const override { return id_; }
  int32_t GetItemCount() const override { return item_ ? 1 : 0; }
  std::vector<IWBItem*> GetItems() const override {
    return item_ ? std::vector<IWBItem*>{item_} : std::vector<IWBItem*>{};
  }
  IWBItem* GetItemAt(int32_t n) const override {
    return n == 0 ? item_ : nullptr;
  }
  int AddItem(IWBItem*) override { return -1; }
  int MoveItem(IWBItem*, const WBPoint&, const WBPoint&) override { return -1; }
  int MoveItems(const std::vector<IWBItem*>&, int32_t, int32_t) override {
    return -1;
  }
  int UpdateItems(const std::vector<IWBItem*>&,
                  uint32_t,
                  const WBItemDrawConfig&) override {
    return -1;
  }
  int DeleteItems(const std::vector<IWBItem*>&) override { return -1; }
  int OrderItem(IWBItem*, int32_t) override { return -1; }
  int EditText(IWBItem*, const WBTextEdit&) override { return -1; }
  int32_t GetState() const override { return kPageLoaded; }
  int32_t GetWidth() const override { return 700; }
  int32_t GetHeight() const override { return 500; }
  int32_t GetDrawnItemCount() const override { return 0; }
  int GetDataProgress(int32_t*, int32_t*) const override { return 0; }
  WBSlideStep& GetSlideSteps() override { return steps_; }
  void ResetSlideStep() override {}

 private:
  IWBItem* item_;
  WBID id_;
  WBSlideStep steps_{4, -1};
};

// Which of a background's two payloads reaches the renderer: an image's
// primary one when its format decodes, else the secondary one when that
// does, else nothing; other types hand over their primary one whatever its
// format.
constexpr uint32_t kUntyped = static_cast<uint32_t>(-1);

// A data item as it reads back from a record whose type is above 13.
class UntypedBackground : public WBItemData {
 public:
  UntypedBackground() : WBItemData(kItemData, true) {}
  uint32_t GetType() const override { return kUntyped; }
};

TEST_F(WbDocTest, BackgroundPayloadChoice) {
  struct Case {
    uint32_t type;
    int32_t primary;
    int32_t secondary;
    std::string handed;  // "" nothing, else the renderer's two calls.
  };
  const std::vector<Case> cases = {
      {kItemImage, 1, 2, "info 1 700x500 s4 f1 640x480 r2560|data 1 5"},
      {kItemImage, 2, -1, "info 1 700x500 s4 f2 640x480 r2560|data 1 5"},
      {kItemImage, 4, 1, "info 1 700x500 s4 f1 640x480 r2560|data 1 3"},
      {kItemImage, 7, 3, "info 1 700x500 s4 f3 640x480 r2560|data 1 3"},
      {kItemImage, 9, 2, "info 1 700x500 s4 f2 640x480 r2560|data 1 3"},
      {kItemImage, -1, 1, "info 1 700x500 s4 f1 640x480 r2560|data 1 3"},
      {kItemImage, 4, -1, ""},
      {kItemImage, 9, 7, ""},
      // A data item reports no primary format or picture size of its own.
      {kItemData, 4, 1, "info 1 700x500 s4 f-1 0x0 r2560|data 1 5"},
      {kItemData, -1, 2, "info 1 700x500 s4 f-1 0x0 r2560|data 1 5"},
      // An untyped background (a record naming a type above 13) offers its
      // secondary payload when its format is usable, else nothing.
      {kUntyped, -1, 1, "info 1 700x500 s4 f1 0x0 r2560|data 1 3"},
      {kUntyped, -1, 3, "info 1 700x500 s4 f3 0x0 r2560|data 1 3"},
      {kUntyped, -1, 4, ""},
      {kUntyped, -1, -1, ""},
  };
  WBItemFactoryClient factory;
  for (const Case& c : cases) {
    std::unique_ptr<WBItemImpl> item =
        c.type == kUntyped ? std::make_unique<UntypedBackground>()
                           : factory.Create(c.type);
    ASSERT_NE(nullptr, item);
    AnalysedPage page;
    page.pixelWidth = 640;
    page.pixelHeight = 480;
    page.width = 640;
    page.height = 480;
    page.primaryFormat = c.primary;
    page.secondaryFormat = c.secondary;
    page.primaryData = test::BlockOf({1, 2, 3, 4, 5});
    page.secondaryData = test::BlockOf({6, 7, 8});
    item->SetPayload(page, true);
    const WBItemPayloadInfo info = item->GetPayloadInfo();
    ASSERT_EQ(c.type == kItemImage ? c.primary : -1, info.primaryFormat);
    ASSERT_EQ(c.type == kUntyped ? -1 : static_cast<int32_t>(c.type),
              info.type);
    ASSERT_EQ(c.secondary, info.secondaryFormat);
    BackgroundPage fake(item.get());
    rendererLog_.clear();
    ui_->LoadPageIntoRenderer(&fake);
    std::string handed;
    for (const std::string& line : rendererLog_)
      handed += (handed.empty() ? "" : "|") + line;
    // The stride is the item's own; only its presence is compared.
    const std::string expected = c.handed;
    if (expected.empty()) {
      EXPECT_EQ("", handed) << c.type << " " << c.primary << " " << c.secondary;
      continue;
    }
    const std::string stride = " r" + std::to_string(info.stride);
    std::string want = expected;
    want.replace(want.find(" r2560"), 6, stride);
    EXPECT_EQ(want, handed) << c.type << " " << c.primary << " " << c.secondary;
  }
  BackgroundPage empty(nullptr);
  rendererLog_.clear();
  ui_->LoadPageIntoRenderer(&empty);
  EXPECT_TRUE(rendererLog_.empty());
}

// The views' render engine without decoders: blank pages need none.
class BlankPagesEngine : public WbRenderEngine {
 public:
  bool DrawEncodedImage(base::ImageBuffer*,
                        const gfx::Rect*,
                        const uint8_t*,
                        int,
                        int) override {
    return false;
  }
  void DrawPixels(base::ImageBuffer*,
                  const gfx::Rect*,
                  const uint8_t*,
                  int,
                  int,
                  int,
                  const gfx::Rect*) override {}
  bool SupportsKind(int) override { return false; }
};

// The blank document's own renderer paints each page on the UI thread
// while the save thread waits: every picture is the white page with its
// number in the bottom right corner and the item at its place.
class WbDocExportRealRendererTest : public WbDocExportTest {
 protected:
  WbDocExportRealRendererTest() {
    InitWhiteboardRenderer(std::make_unique<BlankPagesEngine>());
    realRenderer_ = true;
    pageCount_ = 3;
  }
  ~WbDocExportRealRendererTest() override { UninitWhiteboardRenderer(); }
};

TEST_F(WbDocExportRealRendererTest, PagesShowTheirNumbersAndItems) {
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(0xFF00C000u);
  config.penWidth = 1;
  config.brushColor = static_cast<int32_t>(0xFF00C000u);
  config.brushStyle = 1;
  ASSERT_NE(nullptr,
            ui_->AddRectItem(1, kItemRectangle, {20, 20}, {60, 60}, config));
  SaveListener listener(&room_);
  ASSERT_TRUE(Export("real.png", &listener));
  ASSERT_EQ((std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}),
            listener.heard);
  std::vector<std::vector<bool>> inks;
  for (int p = 1; p <= 3; ++p) {
    int w = 0, h = 0;
    const std::string name = "real" + std::to_string(p) + ".png";
    const std::vector<uint32_t> px =
        Decode(dir_.GetPath().Append(name), true, &w, &h);
    ASSERT_EQ(320u * 240u, px.size()) << name;
    int corner_ink = 0, other_ink = 0, green = 0;
    std::vector<bool> ink(px.size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = px[y * w + x];
        if (v == 0xFF00C000u) {
          ++green;
          continue;
        }
        const bool dark = (v & 0xFF) < 0x80;
        ink[y * w + x] = dark;
        if (dark)
          ++(x >= w / 2 && y >= h / 2 ? corner_ink : other_ink);
      }
    }
    EXPECT_GT(corner_ink, 5) << name;
    EXPECT_EQ(0, other_ink) << name;
    // The item only on the second page, at its place.
    EXPECT_EQ(p == 2 ? 40 * 40 : 0, green) << name;
    if (p == 2) {
      EXPECT_EQ(0xFF00C000u, px[20 * w + 20]);
      EXPECT_EQ(0xFF00C000u, px[59 * w + 59]);
      EXPECT_EQ(0xFFFFFFFFu, px[60 * w + 60]);
    }
    inks.push_back(ink);
  }
  // Each page carries its own number.
  EXPECT_NE(inks[0], inks[1]);
  EXPECT_NE(inks[1], inks[2]);
}

// The names of this process's threads.
std::vector<std::string> ThreadNames() {
  std::vector<std::string> names;
  base::FileEnumerator tasks(base::FilePath("/proc/self/task"), false,
                             base::FileEnumerator::DIRECTORIES);
  for (base::FilePath t = tasks.Next(); !t.empty(); t = tasks.Next()) {
    std::string name;
    if (base::ReadFileToString(t.Append("comm"), &name))
      names.push_back(name.substr(0, name.find('\n')));
  }
  return names;
}

// A document without pages exports nothing: no thread is started, no file
// is written and the listener hears nothing.
TEST(WbDocExportNoPages, StartsNoThread) {
  base::MessageLoop loop;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  test::ClientContext client;
  NewDocCommand empty = test::ClientContext::MakeNewDoc(0);
  WBClientDoc doc(&client.context, empty.info);
  ASSERT_EQ(0, doc.GetPageCount());
  std::vector<std::string> log;
  WbDoc ui(nullptr, &doc, std::make_unique<RecordingRenderer>(&log));
  class Listener : public IWBClientObserver {
   public:
    void OnDocSaveProgress(IWBDoc*, int saved, int count) override {
      heard.emplace_back(saved, count);
    }
    std::vector<std::pair<int, int>> heard;
  } listener;
  auto saving_threads = [] {
    int n = 0;
    for (const std::string& name : ThreadNames())
      n += name == "WBSaveDoc";
    return n;
  };
  const int before = saving_threads();
  ui.SaveAsImages(dir.GetPath().Append("empty.png"), &listener);
  EXPECT_FALSE(ui.IsSaving());
  EXPECT_EQ(before, saving_threads());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(listener.heard.empty());
  base::FileEnumerator files(dir.GetPath(), false, base::FileEnumerator::FILES);
  EXPECT_TRUE(files.Next().empty());
  // A cancel without an export is harmless too.
  ui.CancelSave();
  EXPECT_FALSE(ui.IsSaving());
}

// Pages of different sizes in one document: each file has its own page's
// size, white all over but for its background block, whichever size the
// page before it had.
TEST(WbDocExportPageSizes, EachFileHasItsPagesSize) {
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  testing::SkiaBackendScope backend;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const gfx::Size kSizes[] = {{320, 240}, {200, 100}, {200, 100},
                              {320, 240}, {12, 300},  {320, 240}};
  const int count = static_cast<int>(std::size(kSizes));
  test::ClientContext client;
  NewDocCommand command = test::ClientContext::MakeNewDoc(count);
  for (int i = 0; i < count; ++i) {
    command.pages[static_cast<size_t>(i)].width = kSizes[i].width();
    command.pages[static_cast<size_t>(i)].height = kSizes[i].height();
  }
  std::unique_ptr<WBClientDoc> doc = client.LoadDoc(command);
  ASSERT_NE(nullptr, doc);
  std::vector<std::string> log;
  auto ui = std::make_unique<WbDoc>(
      nullptr, doc.get(), std::make_unique<BlockRenderer>(&log, nullptr));
  class Listener : public IWBClientObserver {
   public:
    void OnDocSaveProgress(IWBDoc*, int saved, int count) override {
      heard.emplace_back(saved, count);
      if (saved == -1 || saved == count)
        loop.Quit();
    }
    std::vector<std::pair<int, int>> heard;
    base::RunLoop loop;
  } listener;
  ui->SaveAsImages(dir.GetPath().Append("sizes.png"), &listener);
  listener.loop.Run();
  ASSERT_EQ(std::make_pair(count, count), listener.heard.back());
  for (int p = 0; p < count; ++p) {
    const std::string name = "sizes" + std::to_string(p + 1) + ".png";
    SCOPED_TRACE(name);
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(dir.GetPath().Append(name), &bytes));
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_TRUE(base::PngCodec::Decode(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
        base::PngCodec::FORMAT_BGRA, &out, &w, &h));
    ASSERT_EQ(kSizes[p], gfx::Size(w, h));
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, &out[static_cast<size_t>((y * w + x) * 4)], 4);
        const uint32_t expected =
            x < 20 && y < 20 ? BlockRenderer::ColorOf(p) : 0xFFFFFFFFu;
        wrong += pixel != expected;
      }
    }
    EXPECT_EQ(0, wrong);
  }
  ui.reset();
  base::RunLoop().RunUntilIdle();
}

TEST(WbDocFileNames, PageNumbersPadToTheCountsDigits) {
  struct Case {
    int32_t pages;
    int32_t index;
    std::string name;
  };
  // The names need only the page count: a document of that many pages.
  for (const Case& c :
       {Case{9, 0, "/d/board1.png"}, Case{12, 0, "/d/board01.png"},
        Case{12, 11, "/d/board12.png"}, Case{100, 6, "/d/board007.png"}}) {
    base::MessageLoop loop;
    Room room;
    RoomClient* alice = room.Join("alice");
    room.Pump();
    WBID id;
    ASSERT_EQ(0, alice->engine.NewDocument("b", "b", 16, 16, c.pages, &id));
    ASSERT_TRUE(room.RunUntil([&] { return room.EveryoneLoaded(1); }));
    std::vector<std::string> log;
    WbDoc ui(&alice->engine, alice->FirstDoc(),
             std::make_unique<RecordingRenderer>(&log));
    EXPECT_EQ(
        c.name,
        ui.MakePageFileName(base::FilePath("/d/board.png"), c.index).value());
    EXPECT_EQ("/d/x" + c.name.substr(8, c.name.size() - 12),
              ui.MakePageFileName(base::FilePath("/d/x"), c.index).value());
  }
}

// Bob's copy of alice's document before any page data arrived: its pages
// wait, render white without asking the renderer, and show "Waiting..."
// centred in the placeholder square.
TEST(WbDocWaitingPage, RendersWhiteAndShowsWaiting) {
  testing::EnsureGuiApplication();
  base::MessageLoop loop;
  testing::SkiaBackendScope backend;
  Room room;
  room.holdPageDataAnswers = true;
  RoomClient* alice = room.Join("alice");
  RoomClient* bob = room.Join("bob");
  room.Pump();
  WBID id;
  ASSERT_EQ(0, alice->engine.NewDocument("b", "b", 200, 150, 2, &id));
  ASSERT_TRUE(room.RunUntil([&] { return bob->FirstDoc() != nullptr; }));
  IWBDoc* doc = bob->FirstDoc();
  const int32_t state = doc->GetPage(0)->GetState();
  ASSERT_TRUE(state == kPageNoContent || state == kPageDataMissing) << state;
  std::vector<std::string> log;
  WbDoc ui(&bob->engine, doc, std::make_unique<RecordingRenderer>(&log));
  EXPECT_FALSE(ui.IsPageLoaded(0));
  EXPECT_TRUE(ui.IsPageWaiting(0));
  EXPECT_TRUE(ui.pages()[0]->entries.empty());

  auto pixel = [](const WbImage& image, int x, int y) {
    uint32_t v;
    std::memcpy(&v, image.GetConstPixelRow(y) + x * 4, 4);
    return v;
  };
  WbImage image(60, 50);
  image.Fill(WbColor(0xFF000000u));
  bool drawn = true;
  log.clear();
  ui.RenderPage(0, true, image, gfx::Rect(10, 10, 30, 20), PageReadyCallback(),
                &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(log.empty());
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x < 40 && y >= 10 && y < 30;
      ASSERT_EQ(inside ? 0xFFFFFFFFu : 0xFF000000u, pixel(image, x, y))
          << x << "," << y;
    }
  }

  WbImage square(200, 200);
  square.Fill(WbColor(0xFFFFFFFFu));
  {
    WbCanvas canvas(square);
    ui.DrawPagePlaceholder(0, canvas,
                           WbPlaceholderLayout{0, 0, 200, 200, 30, 20});
  }
  int left = 200, right = -1, top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if ((pixel(square, x, y) & 0xFF) >= 0x80)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left);
  // Wide as a word, low as a line, and in the middle.
  EXPECT_GT(right - left, 40);
  EXPECT_LT(bottom - top, 30);
  EXPECT_NEAR(100, (left + right) / 2, 4);
  EXPECT_NEAR(100, (top + bottom) / 2, 4);
}

}  // namespace ui_doc_test
}  // namespace uibase
}  // namespace wb
