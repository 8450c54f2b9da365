// WBPdfRenderer: the renderer of PDF documents (kind 3). Page 0's data is
// the whole PDF file; the other pages carry none. One PDF engine per
// document, owned by the PDFCacheRenderer, draws pages both through
// SynchronousRender (its caller's thread) and ahead for the page cache on
// the "WBCacheManager" thread. Poppler cannot be stopped inside a page, so
// each page is drawn by a copy of the process (fork) into memory shared
// with it, within a time budget: a page that passes it is ended and shows
// a grey placeholder, then and at every later draw. The cache renderer's
// lock guards the engine and the bytes for each load and for the start of
// each draw, never while a page is drawn; a load or the engine's deletion
// ends the draws running, which show nothing. Every page is scaled to fill
// the whole target.
//
// Page 0's data loads only when the document's version text is "2.0"; the
// password stored with the document opens a locked file. Page 0's data may
// come again: the new file replaces the old one in the same engine, which
// drops the old document before the old bytes are let go.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_PDF_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_PDF_RENDERER_H_

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>

#include "base/lock.h"
#include "base/time.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "core/jpdf/pdf_engine.h"
#include "meeting/whiteboard/renderer/wb_basic_renderer.h"

namespace wb {

class WBPdfRenderer : public WBBasicRenderer {
 public:
  class PDFCacheRenderer : public WBCacheProvider::CacheRenderer,
                           public jpdf::PDFEngine::Loader {
   public:
    PDFCacheRenderer();

    // Cache face: true while the engine exists.
    bool IsReady() override;
    // Draws page `page` over the whole of `image`; cache thread. False
    // without a loaded document holding the page.
    bool Render(int page, base::ImageBuffer* image) override;

    // Loader face, called by the engine only inside Load and RenderPage,
    // which run under the lock. Positions are checked in 64 bits. Each read
    // holds the data's handle only while it copies: page data in a
    // document's storage keeps that storage locked while a handle lives,
    // and the engine keeps the bytes for the document's whole life, so
    // GetData answers null and the engine reads the file once into a copy
    // of its own.
    int ReadBlock(unsigned position,
                  void* destination,
                  unsigned count) override;
    unsigned GetSize() override;
    const void* GetData() override;

    // Makes `data` the document and loads it with `password`; answers the
    // engine's result (0 loaded, also -1 without an engine). UI thread.
    int Load(const scoped_refptr<base::WrappedMemory>& data,
             const std::string& password);
    // Draws page `page` scaled to the whole of `target`, touching only
    // `clip` (null: the whole target). Any thread.
    void Draw(int page, const gfx::Rect* clip, base::ImageBuffer* target);
    // Deletes the engine; later draws do nothing. UI thread.
    void DeleteEngine();

   private:
    ~PDFCacheRenderer() override;
    // Draws as Draw does, within the budget; true when the page or its
    // placeholder was drawn.
    bool DrawBudgeted(int page,
                      const gfx::Rect* clip,
                      base::ImageBuffer* target);
    // What one copy drawing a page gave: the page in the shared pixels,
    // nothing to show, the placeholder of a page known over the budget, a
    // page that has just passed it, or a copy stuck without progress.
    enum class Attempt { kDrawn, kNothing, kPlaceholder, kOverBudget, kStuck };
    // Draws `area` of page `page` scaled to `whole` into `shared` (rows of
    // `stride` bytes) in a copy of this process held to the budget.
    Attempt DrawInCopy(int page,
                       const gfx::Rect& whole,
                       const gfx::Rect& area,
                       int stride,
                       void* shared);
    // Ends the draws running (they show nothing) and forgets the pages
    // over the budget.
    void EndRunningLocked();

    base::Lock lock_;
    jpdf::PDFEngine* engine_;
    scoped_refptr<base::WrappedMemory> data_;
    unsigned size_ = 0;
    // The children drawing pages now, those ended by a load or deletion,
    // and the pages that passed the budget.
    std::set<pid_t> running_;
    std::set<pid_t> ended_;
    std::set<int> over_budget_;
  };

  WBPdfRenderer();
  ~WBPdfRenderer() override;

  bool SetPageData(int page,
                   const scoped_refptr<base::WrappedMemory>& data) override;
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override;

  PDFCacheRenderer* cache_renderer() const { return cacheRenderer_.get(); }

  // The processor time one page may take to draw (ten times it in wall
  // time ends a draw that gets nowhere; a drawing copy stuck on a lock it
  // inherited is ended and the page drawn again), and what a page over it
  // shows (opaque grey, as the target's 32-bit pixels).
  static constexpr base::TimeDelta kRenderBudget =
      base::TimeDelta::FromSeconds(3);
  static constexpr uint32_t kPlaceholderColour = 0xFFD0D0D0u;
  // The budget of every PDF renderer of the process (zero: the default).
  static void SetRenderBudgetForTesting(base::TimeDelta budget);
  // Called on the drawing thread with the drawing copy's process id once a
  // page's draw has started, outside the lock (null: none).
  static void SetRenderStartedHookForTesting(std::function<void(pid_t)> hook);
  // Called in each drawing copy before it draws (null: none).
  static void SetRenderChildHookForTesting(std::function<void()> hook);

  // The version text documents of this renderer carry.
  static constexpr char kVersion[] = "2.0";
  // The attributes' version and password texts.
  static std::string VersionText(const WBDocAttributes& attributes);
  static std::string PasswordText(const WBDocAttributes& attributes);

 private:
  scoped_refptr<PDFCacheRenderer> cacheRenderer_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_PDF_RENDERER_H_
