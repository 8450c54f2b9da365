// Fuzzer-made commands fed through a command handler into an engine whose
// every document gets a UI document and a page window (a strip 160 pixels
// wide in a 600-pixel viewport, as the thumbnails show them), the engine's
// page and item events forwarded to the UI documents as the view
// controller forwards them. After every command each window renders its
// visible pages. Nothing may crash, every page image stays within the cell
// limit, and each loaded page's entries are its non-content items in
// order.
//
// Input: a sequence of commands, each a u16 length and that many bytes of
// one serialised command (the seeds are commands recorded from a room).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/views/ui_base/tests/support/page_window_fixtures.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace {

using wb::uibase::WbDoc;
using wb::uibase::testing::PaintingPainter;
using wb::uibase::testing::TestRenderer;
using wb::uibase::testing::TestScrollView;
using wb::uibase::testing::TestWindow;

void Check(bool condition) {
  if (!condition)
    abort();
}

struct Process {
  Process() {
    // The handler's warning for every malformed command would dominate.
    logging::SetMinLogLevel(logging::LOG_ERROR);
    wb::uibase::testing::EnsureGuiApplication();
  }
  base::MessageLoop loop;
  wb::uibase::testing::SkiaBackendScope backend;
};

constexpr int kStripWidth = 160;
const gfx::Size kViewport(170, 600);

// One shown document: its UI document and its window in a scroll view.
struct Shown {
  Shown(wb::IWBClient* engine, wb::IWBDoc* doc) {
    ui = std::make_unique<WbDoc>(engine, doc, std::make_unique<TestRenderer>());
    window = std::make_unique<TestWindow>(
        std::make_unique<PaintingPainter>(),
        wb::uibase::testing::kMainWindowConfig, gfx::Insets(18, 5, 0, 5));
    window->type = 1;
    window->fixedWidth = kStripWidth;
    view.viewport = kViewport;
    window->widget()->Resize(kViewport);
    window->GetScrollTarget()->SetScrollView(&view);
    window->SetDocument(ui.get());
  }
  TestScrollView view;
  std::unique_ptr<WbDoc> ui;
  // Detaches from the view and the document as it goes, before both.
  std::unique_ptr<TestWindow> window;
};

// The view controller's part: a UI document and a window per document, and
// the events forwarded to them.
class Views : public wb::IWBClientObserver {
 public:
  explicit Views(wb::IWBClient* engine) : engine_(engine) {}
  ~Views() override { shown_.clear(); }

  void Show(wb::IWBDoc* doc) {
    if (doc && !shown_.count(doc))
      shown_[doc] = std::make_unique<Shown>(engine_, doc);
  }
  WbDoc* Find(wb::IWBDoc* doc) {
    auto it = shown_.find(doc);
    return it == shown_.end() ? nullptr : it->second->ui.get();
  }

  void OnNewDoc(int, wb::IWBDoc* doc, wb::IWBDoc*, bool) override { Show(doc); }
  void OnCloseDoc(wb::IWBDoc* doc, wb::IWBDoc*) override { shown_.erase(doc); }
  void OnPageDataProgress(wb::IWBDoc* doc,
                          wb::IWBPage* page,
                          int32_t received,
                          int32_t total,
                          bool flag) override {
    if (WbDoc* ui = Find(doc))
      ui->OnPageDataChanged(page, received, total, flag);
  }
  void OnItemAdded(wb::IWBDoc* doc,
                   wb::IWBPage* page,
                   wb::IWBItem* anchor,
                   wb::IWBItem* item) override {
    if (WbDoc* ui = Find(doc))
      ui->OnItemsAdded(page, anchor, item);
  }
  void OnItemsDeleted(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items) override {
    if (WbDoc* ui = Find(doc))
      ui->OnItemsDeleted(page, items);
  }
  void OnItemsMoved(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    const std::vector<wb::IWBItem*>& items) override {
    if (WbDoc* ui = Find(doc))
      ui->OnItemsMoved(page, items);
  }
  void OnItemsUpdated(wb::IWBDoc* doc,
                      wb::IWBPage* page,
                      const std::vector<wb::IWBItem*>& items,
                      uint32_t mask) override {
    if (WbDoc* ui = Find(doc))
      ui->OnItemsUpdated(page, items, mask);
  }
  void OnItemOrdered(wb::IWBDoc* doc,
                     wb::IWBPage* page,
                     wb::IWBItem* anchor,
                     wb::IWBItem* item) override {
    if (WbDoc* ui = Find(doc))
      ui->OnItemsOrdered(page, anchor, item);
  }
  void OnTextEdited(wb::IWBDoc* doc,
                    wb::IWBPage* page,
                    wb::IWBItem* item,
                    const wb::WBTextEdit& edit) override {
    if (WbDoc* ui = Find(doc))
      ui->OnTextEdited(page, item, edit);
  }

  // Every window paints what it shows; then the invariants.
  void PaintAndCheck() {
    for (auto& [doc, shown] : shown_) {
      shown->window->widget()->Repaint();
      const auto& layout = shown->window->layout();
      for (const auto& entry : layout.pages) {
        if (!entry->image)
          continue;
        const gfx::Size size = entry->image->GetSize();
        Check(size.width() <= wb::uibase::kWbMaxCellImageSide &&
              size.height() <= wb::uibase::kWbMaxCellImageSide);
      }
      CheckMirror(doc, *shown->ui);
    }
  }

 private:
  static void CheckMirror(wb::IWBDoc* doc, const WbDoc& ui) {
    const int32_t count = doc->GetPageCount();
    for (int32_t i = 0; i < count; ++i) {
      wb::IWBPage* page = doc->GetPage(i);
      if (!page || !page->IsLoaded() ||
          static_cast<size_t>(i) >= ui.pages().size())
        continue;
      std::vector<wb::IWBItem*> expected;
      for (wb::IWBItem* item : page->GetItems()) {
        if (!item->IsContent())
          expected.push_back(item);
      }
      std::vector<wb::IWBItem*> entries;
      for (const auto& e : ui.pages()[i]->entries)
        entries.push_back(e.item->engine_item());
      Check(entries == expected);
    }
  }

  wb::IWBClient* const engine_;
  std::map<wb::IWBDoc*, std::unique_ptr<Shown>> shown_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Process* process = new Process();
  (void)process;
  wb::test::CommandLog sink;
  // Commands need no analysers: the engine is not initialised, only given
  // its command sink.
  wb::WBClientEngine engine(0, -1);
  engine.SetUserId("alice");
  engine.context().set_command_observer(&sink);
  engine.Start();
  Views views(&engine);
  engine.AddObserver(&views);
  engine.HandleCommand(wb::SyncWBCommand());
  wb::NewDocCommand new_doc =
      wb::test::ClientContext::MakeNewDoc(3, 100, "bob");
  new_doc.flags = 1;
  Check(engine.HandleCommand(new_doc) == 0);
  wb::WBClientDoc* doc = engine.FindClientDoc(new_doc.info.doc);
  Check(doc != nullptr);
  views.Show(doc);
  {
    wb::test::ClientContext source("bob");
    auto source_doc = source.LoadDoc(new_doc, true);
    auto* page = static_cast<wb::WBClientPage*>(source_doc->GetPage(0));
    page->AddItem(wb::test::MakeSampleItem(10, 1, true, 300).release());
    page->AddItem(wb::test::MakeSampleItem(0, 2, false).release());
    page->AddItem(wb::test::MakeSampleItem(3, 3, false).release());
    for (const auto& chunk : wb::test::PageDataCommands(*page, new_doc.info.doc,
                                                        page->GetId(), "bob")) {
      Check(engine.HandleCommand(chunk) == 0);
    }
  }
  views.PaintAndCheck();
  wb::test::CountingHandler handler;
  handler.set_user_id("alice");
  handler.set_engine(&engine);

  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = base::ByteStream::ReadUInt16At(data, at);
    at += 2;
    length = std::min(length, size - at);
    // The guard catches what does not decode; anything else escaping is a
    // fault the fuzzer reports.
    handler.OnReceiveData(data + at, length);
    at += length;
    views.PaintAndCheck();
    sink.Clear();
  }
  engine.RemoveObserver(&views);
  return 0;
}
