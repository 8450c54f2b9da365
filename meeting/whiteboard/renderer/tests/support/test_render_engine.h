// TestRenderEngine: a small inner render engine over QPainter for the tests
// (the program's own inner engine belongs to the views). It claims picture
// kinds 0 and 2, decodes PNG with Qt's reader, draws buffers, fills and
// text, and counts what it was asked to do.
#ifndef MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_RENDER_ENGINE_H_
#define MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_RENDER_ENGINE_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/renderer/wb_render_engine.h"

namespace wb {
namespace testing {

class TestRenderEngine : public IWBRenderEngine {
 public:
  struct Counts {
    std::atomic<int> encoded{0};
    std::atomic<int> images{0};
    std::atomic<int> fills{0};
    std::atomic<int> texts{0};
    std::atomic<bool> destroyed{false};
  };
  struct TextCall {
    gfx::Rect rect;
    base::string16 text;
    int flags;
    uint32_t color;
    WBFontDesc font;
    std::thread::id thread;
  };

  // `counts` (may be null) outlives the engine.
  explicit TestRenderEngine(Counts* counts = nullptr) : counts_(counts) {}
  ~TestRenderEngine() override;

  bool DrawEncodedImage(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        const uint8_t* data,
                        int size,
                        int kind) override;
  void DrawPixels(base::ImageBuffer* target,
                  const gfx::Rect* rect,
                  const uint8_t* pixels,
                  int width,
                  int height,
                  int stride,
                  const gfx::Rect* source_rect) override;
  void DrawImage(base::ImageBuffer* target,
                 const gfx::Rect* rect,
                 const base::ImageBuffer* source,
                 const gfx::Rect* source_rect) override;
  void FillRect(base::ImageBuffer* target,
                const gfx::Rect* rect,
                uint32_t color) override;
  void DrawText(base::ImageBuffer* target,
                const gfx::Rect* rect,
                const base::string16& text,
                int flags,
                uint32_t color,
                const WBFontDesc& font) override;
  bool SupportsKind(int kind) override { return kind == 0 || kind == 2; }

  std::vector<TextCall> texts() const;

 private:
  Counts* const counts_;
  mutable std::mutex lock_;
  std::vector<TextCall> texts_;
};

}  // namespace testing
}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_TESTS_SUPPORT_TEST_RENDER_ENGINE_H_
