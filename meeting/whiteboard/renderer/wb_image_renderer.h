// WBImageRenderer: the renderer of image documents (kind 2). One record a
// page (the picture's kind, size, stride and data block), drawn through the
// default render engine, always cached in the background by its
// ImageCacheRenderer on the "WBCacheManager" thread. The records are read
// on the cache thread and by SynchronousRender on its caller's thread, and
// written on the UI thread, all under the cache renderer's lock, which is
// held for a whole draw.
//
// Raw pixel pages (kind 0) are drawn only when width and height are above
// 0, the stride is at least 4 x width and (height - 1) x stride + 4 x width
// fits in the block (in 64 bits); their description comes from the room.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_IMAGE_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_IMAGE_RENDERER_H_

#include <vector>

#include "base/lock.h"
#include "meeting/whiteboard/renderer/wb_basic_renderer.h"

namespace wb {

class WBImageRenderer : public WBBasicRenderer {
 public:
  class ImageCacheRenderer : public WBCacheProvider::CacheRenderer {
   public:
    ImageCacheRenderer();
    bool IsReady() override;
    bool Render(int page, base::ImageBuffer* image) override;

    // UI thread.
    void Resize(int count);
    bool Describe(int page, int kind, int width, int height, int stride);
    bool SetData(int page, const scoped_refptr<base::WrappedMemory>& data);
    void ReleaseAll();
    // Any thread: draws the page into `rect` of `target`.
    void Draw(int page, const gfx::Rect* rect, base::ImageBuffer* target);

   private:
    struct Record {
      int kind = -1;
      int width = 0;
      int height = 0;
      int stride = 0;
      scoped_refptr<base::WrappedMemory> data;
    };
    ~ImageCacheRenderer() override;
    // With `rect` null, the whole of `target`; false when nothing was drawn.
    bool DrawLocked(int page, const gfx::Rect* rect, base::ImageBuffer* target);

    base::Lock lock_;
    std::vector<Record> records_;
  };

  // Whether a raw page so described may be read from a block of
  // `block_size` bytes.
  static bool RawPageFits(int width,
                          int height,
                          int stride,
                          int64_t block_size);

  WBImageRenderer();
  ~WBImageRenderer() override;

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
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override;

  ImageCacheRenderer* cache_renderer() const { return cacheRenderer_.get(); }

 private:
  scoped_refptr<ImageCacheRenderer> cacheRenderer_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_IMAGE_RENDERER_H_
