// WBPptRenderer: the renderer of presentation documents (kind 4). Every
// page is a slide whose data holds its shapes and background; the pictures
// are copied into one slide store at arrival. Slides are drawn as still
// pages (synchronously, or through the page cache on "WBCacheManager"),
// and in play mode each request for a slide and a step reveals the next
// shape with its entrance effect, steps back, or jumps; the effect's steps
// run on the slide play manager's "DrawAnimated" thread and reach the play
// client on the UI thread as changed rectangles.
//
// Page indices outside the slides are ignored. A slide record that is cut
// or inconsistent keeps the shapes read before the fault.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_PPT_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_PPT_RENDERER_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "base/tick_clock.h"
#include "meeting/whiteboard/renderer/anim_slide.h"
#include "meeting/whiteboard/renderer/slide_animator.h"
#include "meeting/whiteboard/renderer/wb_anim_renderer.h"
#include "meeting/whiteboard/renderer/wb_cache_manager.h"
#include "meeting/whiteboard/renderer/wb_renderer.h"

namespace wb {

class WBPptRenderer : public IWBRenderer, public WBAnimRenderer {
 public:
  class PPTCacheRenderer : public WBCacheProvider::CacheRenderer,
                           public SlidePictureSource {
   public:
    PPTCacheRenderer();
    bool IsReady() override;
    bool Render(int page, base::ImageBuffer* image) override;
    std::unique_ptr<jgdi::GdiImage> DecodePicture(int64_t offset,
                                                  uint32_t length,
                                                  int kind) override;

    // UI thread.
    void SetUp(int count, int width, int height, uint32_t payload);
    // False for a page outside the slides.
    bool LoadSlide(int page, const uint8_t* data, size_t size);
    void ReleaseStorage();
    // Any thread, for slides whose data has arrived; false for a page
    // outside the slides.
    bool DrawSlide(int page, const gfx::Rect& rect, base::ImageBuffer* target);

    int slide_width() const { return slideWidth_; }
    int slide_height() const { return slideHeight_; }
    int slide_count() const { return static_cast<int>(slides_.size()); }
    AnimSlide* slide(int page) {
      return slides_[static_cast<size_t>(page)].get();
    }
    // Tests: the store's written size.
    int64_t stored_bytes();
    void set_storage_for_testing(scoped_refptr<base::DataMemoryStorage> s);

   private:
    ~PPTCacheRenderer() override;

    int slideWidth_ = 0;
    int slideHeight_ = 0;
    std::vector<std::unique_ptr<AnimSlide>> slides_;
    scoped_refptr<base::DataMemoryStorage> storage_;
    // Guards the storage; taken for every picture decoded.
    base::Lock lock_;
    // Guards the slide records while they are read from page data and
    // while still pages are drawn from them; taken before `lock_`.
    base::Lock slidesLock_;
  };

  // Slides beyond this many are not kept (their pages draw nothing).
  static constexpr int kMaxSlides = 100000;
  // The slide store reserves at most this much for the document's stated
  // size at first; it grows as pictures arrive.
  static constexpr uint32_t kMaxInitialPayload = 64u << 20;

  WBPptRenderer();
  ~WBPptRenderer() override;

  // Tests: the clock that paces the steps (not owned; outlives this).
  void SetTickClockForTesting(const base::TickClock* clock) { clock_ = clock; }

  // IWBRenderer:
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
  bool SetPageData(int page,
                   const scoped_refptr<base::WrappedMemory>& data) override;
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
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override;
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

  // WBAnimRenderer:
  void NextFrame(std::unique_ptr<AnimFrame>* frame,
                 int play_id,
                 bool* done) override;
  void ApplyFrame(int play_id,
                  bool done,
                  std::unique_ptr<AnimFrame> frame) override;

  PPTCacheRenderer* cache_renderer() const { return cacheRenderer_.get(); }
  int current_slide() const { return currentSlide_; }
  int next_position() const { return nextPosition_; }
  int step_total() const {
    return static_cast<int>(std::min<int64_t>(stepTotal_, 2147483647));
  }
  SlideAnimator* animator() const { return animator_.get(); }

 private:
  bool CurrentValid() const;
  AnimSlide* Current() { return cacheRenderer_->slide(currentSlide_); }
  void StopCurrentAnim();
  void ShowCurrent();
  void Record(int position);
  void StepForward(int position);
  void StepBack(int position);
  void Jump(int page, int step, int position);

  const base::TickClock* clock_;
  // The true sum; positions are compared with it cut to the int range.
  int64_t stepTotal_ = 0;
  int currentSlide_ = -1;
  int nextPosition_ = 0;
  scoped_refptr<PPTCacheRenderer> cacheRenderer_;
  std::unique_ptr<WBCacheManager> cacheManager_;
  std::unique_ptr<SlideAnimator> animator_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_PPT_RENDERER_H_
