// WBNullRenderer: the renderer of blank documents (kind 1): a white page
// with its number in the bottom-right corner. It never renders in the
// background. Drawing always happens on the UI thread: SynchronousRender
// from another thread waits there until the UI thread has drawn (the UI
// thread must not be waiting for that thread meanwhile).
#ifndef MEETING_WHITEBOARD_RENDERER_WB_NULL_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_NULL_RENDERER_H_

#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/renderer/wb_basic_renderer.h"

namespace wb {

class WBNullRenderer : public WBBasicRenderer {
 public:
  // The label box's size and its distance from the drawn rectangle's
  // right and bottom edges.
  static constexpr int kLabelWidth = 60;
  static constexpr int kLabelHeight = 30;
  static constexpr int kLabelMargin = 10;
  // Qt's AlignRight | AlignBottom.
  static constexpr int kLabelFlags = 0x42;

  WBNullRenderer();
  ~WBNullRenderer() override;

  // The page number's font for a rectangle `rect_width` wide on a page
  // `page_width` wide: 10 points a page width, between 6 and 20 points
  // (at 96 pixels per 72 points), bold Arial.
  static WBFontDesc LabelFont(int rect_width, int page_width);

  // Ignores the data; true for every page.
  bool SetPageData(int page,
                   const scoped_refptr<base::WrappedMemory>& data) override;
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_NULL_RENDERER_H_
