// WBBasicRenderer: what every renderer that draws whole pages shares: the
// document's figures, the cache manager (owned), drawing from the cache
// when it renders in the background and through SynchronousRender when it
// does not, and a simple play mode (one page at a time, no steps).
// UI thread, except SynchronousRender as each renderer allows.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_BASIC_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_BASIC_RENDERER_H_

#include <memory>

#include "base/sequence_checker.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/renderer/wb_cache_manager.h"
#include "meeting/whiteboard/renderer/wb_renderer.h"

namespace wb {

class WBBasicRenderer : public IWBRenderer {
 public:
  WBBasicRenderer();
  WBBasicRenderer(const WBBasicRenderer&) = delete;
  WBBasicRenderer& operator=(const WBBasicRenderer&) = delete;
  ~WBBasicRenderer() override;

  // Replaces (and deletes) any manager installed before.
  void SetCacheManager(std::unique_ptr<WBCacheManager> manager);
  WBCacheManager* cache_manager() const { return cacheManager_.get(); }

  void Initialize(int page_count,
                  int page_width,
                  int page_height,
                  const WBDocAttributes* attributes) override;
  void SetPageInfo(int page,
                   int content_width,
                   int content_height,
                   int step_count,
                   int image_kind,
                   int image_width,
                   int image_height,
                   int image_stride) override;
  bool SetCacheSize(int width, int height) override;
  void PreparePage(int page,
                   int width,
                   int height,
                   PreparedCallback prepared) override;
  void ClearCache() override;
  void Render(int page,
              const gfx::Rect* rect,
              base::ImageBuffer* target,
              PageReadyCallback ready,
              bool* drawn) override;
  void StartPlay(PlayClient* client, int width, int height) override;
  void StopPlay() override;
  void FinishStep() override;
  void PlayStep(int page, int step, int) override;
  void RenderPlay(const gfx::Rect* rect,
                  base::ImageBuffer* target,
                  PageReadyCallback ready,
                  bool* drawn) override;
  void SetPlaySize(int width, int height) override;
  bool IsPlaying() override;
  bool HasPlayContent() override;
  bool IsAnimating() override;
  std::string GetText() override;

  int page_count() const { return pageCount_; }
  int page_width() const { return pageWidth_; }
  int page_height() const { return pageHeight_; }
  const WBDocAttributes& attributes() const { return attributes_; }
  int play_page() const { return playPage_; }

 protected:
  SEQUENCE_CHECKER(sequence_checker_);

 private:
  void RefreshPlay();
  void OnPlayPageReady(int bound_page,
                       int bound_width,
                       int bound_height,
                       int page,
                       const base::ImageBuffer* image,
                       bool cancelled);

  int pageCount_ = 0;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  WBDocAttributes attributes_;
  int playWidth_ = 0;
  int playHeight_ = 0;
  int playPage_ = -1;
  PlayClient* playClient_ = nullptr;
  std::unique_ptr<WBCacheManager> cacheManager_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_BASIC_RENDERER_H_
