// CreateRenderer: the page renderer of a document by its kind. Renderers are
// destroyed before the renderer tear-down.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/renderer/wb_renderer.h"

namespace wb {

// 1 empty pages, 2 images; null for every other kind (PDF, presentation and
// DICOM renderers are not built yet, so kinds 3 to 5 give null too).
std::unique_ptr<IWBRenderer> CreateRenderer(int kind);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_
