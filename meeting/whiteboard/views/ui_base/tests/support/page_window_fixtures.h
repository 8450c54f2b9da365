// Stand-ins for what the platform side gives a page window, for the tests,
// the fuzz target and the benchmark: a renderer that draws nothing (or
// keeps its completions), a scroll view with two bars, a native painter
// that paints the window into a kind-1 image of its own, and a window whose
// hooks answer with fixed values (the fixed page width, margins and zoom
// it is given; pages placed at 0). UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_PAGE_WINDOW_FIXTURES_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_PAGE_WINDOW_FIXTURES_H_

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "meeting/whiteboard/renderer/wb_renderer.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_scroll_view.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace uibase {
namespace testing {

// Draws nothing into its targets (the window's white shows) and says the
// page was drawn, or, when `async`, keeps the completion for the test.
class TestRenderer : public IWBRenderer {
 public:
  void Initialize(int, int, int, const WBDocAttributes*) override {}
  void SetPageInfo(int, int, int, int, int, int, int, int) override {}
  bool SetPageData(int, const scoped_refptr<base::WrappedMemory>&) override {
    return true;
  }
  bool SetCacheSize(int, int) override { return false; }
  void PreparePage(int page, int, int, PreparedCallback) override {
    prepared.push_back(page);
  }
  void ClearCache() override {}
  void Render(int page,
              const gfx::Rect*,
              base::ImageBuffer*,
              PageReadyCallback ready,
              bool* drawn) override {
    renders.push_back(page);
    if (async) {
      pending.push_back(ready);
      *drawn = false;
    } else {
      *drawn = true;
    }
  }
  void SynchronousRender(int, const gfx::Rect*, base::ImageBuffer*) override {}
  void StartPlay(PlayClient*, int, int) override {}
  void StopPlay() override {}
  void FinishStep() override {}
  void PlayStep(int, int, int) override {}
  void RenderPlay(const gfx::Rect*,
                  base::ImageBuffer*,
                  PageReadyCallback,
                  bool* drawn) override {
    *drawn = true;
  }
  void SetPlaySize(int, int) override {}
  bool IsPlaying() override { return false; }
  bool HasPlayContent() override { return false; }
  bool IsAnimating() override { return false; }
  std::string GetText() override { return std::string(); }

  bool async = false;
  std::vector<int> renders;
  std::vector<int> prepared;
  std::vector<PageReadyCallback> pending;
};

class TestScrollBar : public WbScrollBar {
 public:
  void SetPosition(int p) override { position = p; }
  int GetPosition() const override { return position; }
  int position = 0;
};

class TestScrollView : public WbScrollView {
 public:
  void AddObserver(Observer* o) override {
    for (Observer* known : observers) {
      if (known == o)
        return;
    }
    observers.push_back(o);
  }
  void RemoveObserver(Observer* o) override {
    for (Observer*& known : observers) {
      if (known == o)
        known = nullptr;
    }
  }
  WbScrollBar* GetHorizontalScrollBar() override { return &horizontal; }
  WbScrollBar* GetVerticalScrollBar() override { return &vertical; }
  gfx::Size GetViewportSize() const override { return viewport; }
  void SetContentSize(const gfx::Size& size) override { content = size; }

  void Resize(const gfx::Size& size) {
    viewport = size;
    for (Observer* o : observers) {
      if (o)
        o->OnScrollViewResized(size);
    }
  }
  void ScrollTo(int y) {
    const int dy = y - vertical.position;
    vertical.position = y;
    for (Observer* o : observers) {
      if (o)
        o->OnScrollViewScrolled(0, dy);
    }
  }
  int ObserverCount() const {
    int n = 0;
    for (Observer* o : observers)
      n += o != nullptr;
    return n;
  }

  std::vector<Observer*> observers;
  TestScrollBar horizontal;
  TestScrollBar vertical;
  gfx::Size viewport;
  gfx::Size content;
};

// The widget: a kind-1 image of the content's size that the window's
// render hook paints into, and a record of what it was asked to repaint.
class PaintingPainter : public WbNativePainter {
 public:
  void RepaintRect(const gfx::Rect& rect) override {
    repaints.push_back(rect);
    Paint(rect);
  }
  void Repaint() override {
    ++wholeRepaints;
    if (image)
      Paint(gfx::Rect(image->GetSize()));
  }
  void UpdateRect(const gfx::Rect& rect) override { updates.push_back(rect); }
  void Update() override { ++wholeUpdates; }
  void SetRenderer(WbRenderer* r) override { renderer = r; }
  WbRenderer* GetRenderer() const override { return renderer; }
  void SetEventTarget(WbEventTarget* t) override { target = t; }
  WbEventTarget* GetEventTarget() const override { return target; }
  int GetKind() const override { return kPumpKindSkia; }

  void Resize(const gfx::Size& size) {
    image = std::make_unique<WbImage>(size);
    image->Fill(WbColor(0xFF000000u));
  }
  void Paint(const gfx::Rect& rect) {
    if (!renderer || !image)
      return;
    WbCanvas canvas(*image);
    renderer->Render(canvas, rect);
  }
  uint32_t Pixel(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, image->GetConstPixelRow(y) + x * 4, 4);
    return v;
  }

  WbRenderer* renderer = nullptr;
  WbEventTarget* target = nullptr;
  std::unique_ptr<WbImage> image;
  std::vector<gfx::Rect> repaints;
  std::vector<gfx::Rect> updates;
  int wholeRepaints = 0;
  int wholeUpdates = 0;
};

// Hooks with fixed values; the layout hooks read the fields below.
class TestWindow : public WbWindow {
 public:
  TestWindow(std::unique_ptr<PaintingPainter> painter,
             const WbWindowConfig& config,
             const gfx::Insets& margins)
      : WbWindow(nullptr, std::move(painter), config, margins),
        nextMargins(margins) {}
  // The scroll view, if any, must still exist.
  ~TestWindow() override {
    GetScrollTarget()->SetScrollView(nullptr);
    SetDocument(nullptr);
  }

  PaintingPainter* widget() const {
    return static_cast<PaintingPainter*>(painter());
  }
  const PageEntry* Entry(int page) const { return EntryAt(page); }
  using WbWindow::OnPageRendered;
  using WbWindow::RefreshPageNow;

  int32_t GetWindowType() const override { return type; }
  void OnScrollViewWheel(const WbWheelEvent&, bool*) override {}
  void OnScrollViewKeyPress(const WbKeyEvent&, bool*) override {}
  void OnScrollBarPressed() override {}
  void OnScrollBarReleased() override {}
  void OnItemsMoving(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsMoveFinished(int32_t) override {}
  void OnItemsDeleting(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsDeleteFinished(int32_t) override {}

  int type = 0;
  int32_t fixedWidth = -1;
  gfx::Insets nextMargins;
  double nextZoom = 1.0;
  std::vector<std::string> calls;
  int overlays = 0;

 protected:
  void OnDocumentChanging(WbDoc*, WbDoc*) override {
    calls.push_back("changing");
  }
  void OnDocumentChanged(WbDoc*, WbDoc*) override {
    calls.push_back("changed");
  }
  void OnPageReset(int32_t page) override {
    calls.push_back("reset " + std::to_string(page));
  }
  void PaintPageOverlay(int32_t, WbCanvas&, const gfx::Rect&) override {
    ++overlays;
  }
  void OnItemRemoved(int32_t page, IWBItem*) override {
    calls.push_back("removed " + std::to_string(page));
  }
  void OnResized() override { calls.push_back("resized"); }
  void OnScrolled() override { calls.push_back("scrolled"); }
  void PrepareLayout() override {
    set_fixed_page_width(fixedWidth);
    set_margins(nextMargins);
  }
  void UpdateZoom() override { SetZoomFactor(nextZoom); }
  void UpdatePageOffset(int32_t) override { set_page_offset_y(0); }
  int32_t GetPageTop(int32_t) const override { return 0; }
  void UpdateContentSize() override {
    if (scroll_view())
      scroll_view()->SetContentSize(GetContentSize());
  }
  void ScrollToViewPosition() override {}
  void UpdateSlideShow() override {}
  void OnVisiblePagesChanged() override { calls.push_back("visible"); }
};

// The main drawing window's configuration.
inline const WbWindowConfig kMainWindowConfig{gfx::Insets(3, 5, 7, 5), 4, 50, 4,
                                              16.0f};

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_PAGE_WINDOW_FIXTURES_H_
