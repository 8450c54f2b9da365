// The page renderers' process-wide state: the default render engine, the
// UI thread's task runner (kept in wb_ui_task_runner.h), the renderers' scratch
// folder and the page cache thread, the slide play manager's "DrawAnimated"
// thread and the "WBPictureDecode" thread, where large pictures of the pages'
// items are decoded away from the UI thread. The views start it once on the UI
// thread (with their inner engine) and tear it down there before they go;
// renderers made by the factory must be destroyed before the tear-down.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDERER_STARTUP_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDERER_STARTUP_H_

#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"

#include "meeting/whiteboard/renderer/wb_render_engine.h"

namespace wb {

class DefaultRenderEngine;

// Start-up; a second call while started keeps everything and destroys
// `engine` at once. The scratch folder is the designed name inside a fresh
// private folder of the renderers' own (see WBScratchFolder), so it never
// meets the analysers' folder or anything another user planted.
void InitWhiteboardRenderer(std::unique_ptr<IWBRenderEngine> engine);
// Stops the slide play thread, the cache thread and the picture thread (which
// first runs what was posted to it), deletes the scratch folder with its
// private parent and destroys the engine; nothing before a start-up.
void UninitWhiteboardRenderer();

bool IsWhiteboardRendererInitialized();
// Null before start-up and after tear-down.
DefaultRenderEngine* GetDefaultRenderEngine();
// The picture thread's runner, for work on the default render engine that
// the UI thread hands off: the engine outlives every task posted there. Null
// before start-up and after tear-down.
scoped_refptr<base::SingleThreadTaskRunner> GetPictureDecodeTaskRunner();
// Empty when no folder could be made.
std::string GetRendererTempDir();
// The counter's value before an atomic increment.
int NextPlayId();

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDERER_STARTUP_H_
