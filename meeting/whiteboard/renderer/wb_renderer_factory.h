// CreateRenderer: the page renderer of a document by its kind. Renderers are
// destroyed before the renderer tear-down.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/renderer/wb_renderer.h"

namespace wb {

// 1 empty pages, 2 images, 3 PDF pages, 5 DICOM frames; null for every other
// kind (the presentation renderer is not built yet, so kind 4 gives null).
std::unique_ptr<IWBRenderer> CreateRenderer(int kind);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDERER_FACTORY_H_
