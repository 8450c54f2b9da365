// IWBRenderer: the page renderer of one whiteboard document, as the UI
// document drives it: the document's figures, each page's description and
// data as they arrive, the size at which pages are cached, drawing pages
// into the caller's buffers, and slide play through a PlayClient.
// Renderers report no errors: a page that cannot be drawn leaves the
// target as it was or white, and callers learn only whether page pixels
// were drawn. UI thread, except SynchronousRender (also the export thread).
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDERER_H_

#include <string>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/renderer/wb_renderer_callbacks.h"

namespace wb {

struct WBDocAttributes;

class IWBRenderer {
 public:
  // What a play view paints into; implemented by the main whiteboard window.
  class PlayClient {
   public:
    virtual ~PlayClient() = default;
    // A new buffer over the view of `page` (the caller owns it), or null.
    virtual base::ImageBuffer* BeginPaint(int page) = 0;
    // Takes the buffer back and shows it; an empty `dirty` is the whole
    // page.
    virtual void EndPaint(int page,
                          base::ImageBuffer* image,
                          const gfx::Rect* dirty) = 0;
  };

  virtual ~IWBRenderer() = default;

  virtual void Initialize(int page_count,
                          int page_width,
                          int page_height,
                          const WBDocAttributes* attributes) = 0;
  virtual void SetPageInfo(int page,
                           int content_width,
                           int content_height,
                           int step_count,
                           int image_kind,
                           int image_width,
                           int image_height,
                           int image_stride) = 0;
  virtual bool SetPageData(int page,
                           const scoped_refptr<base::WrappedMemory>& data) = 0;
  virtual bool SetCacheSize(int width, int height) = 0;
  virtual void PreparePage(int page,
                           int width,
                           int height,
                           PreparedCallback prepared) = 0;
  virtual void ClearCache() = 0;
  virtual void Render(int page,
                      const gfx::Rect* rect,
                      base::ImageBuffer* target,
                      PageReadyCallback ready,
                      bool* drawn) = 0;
  virtual void SynchronousRender(int page,
                                 const gfx::Rect* rect,
                                 base::ImageBuffer* target) = 0;
  virtual void StartPlay(PlayClient* client, int width, int height) = 0;
  virtual void StopPlay() = 0;
  virtual void FinishStep() = 0;
  // The third argument is passed as 1 and read by no renderer.
  virtual void PlayStep(int page, int step, int) = 0;
  virtual void RenderPlay(const gfx::Rect* rect,
                          base::ImageBuffer* target,
                          PageReadyCallback ready,
                          bool* drawn) = 0;
  virtual void SetPlaySize(int width, int height) = 0;
  virtual bool IsPlaying() = 0;
  virtual bool HasPlayContent() = 0;
  virtual bool IsAnimating() = 0;
  virtual std::string GetText() = 0;
};

// One play-mode paint: BeginPaint at construction, EndPaint at Commit when
// a buffer was given.
class PlayPaintScope {
 public:
  PlayPaintScope(IWBRenderer::PlayClient* client,
                 int page,
                 const gfx::Rect& dirty);
  PlayPaintScope(const PlayPaintScope&) = delete;
  PlayPaintScope& operator=(const PlayPaintScope&) = delete;
  // A buffer not committed is deleted.
  ~PlayPaintScope();

  base::ImageBuffer* buffer() const { return buffer_; }
  void Commit();

 private:
  IWBRenderer::PlayClient* const client_;
  const int page_;
  const gfx::Rect dirty_;
  base::ImageBuffer* buffer_ = nullptr;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDERER_H_
