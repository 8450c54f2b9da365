#include "meeting/whiteboard/views/qt/wb_views_module.h"

#include <utility>

#include "core/jpdf/pdf_sdk.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"

namespace wb {
namespace {

// Keeps the PDF library set up for its lifetime.
class PdfSdkGuard {
 public:
  PdfSdkGuard() { jpdf::InitializeSDK(); }
  PdfSdkGuard(const PdfSdkGuard&) = delete;
  PdfSdkGuard& operator=(const PdfSdkGuard&) = delete;
  ~PdfSdkGuard() { jpdf::ShutdownSDK(); }
};

struct ModuleState {
  std::unique_ptr<WbInitializer> initializer;
  std::unique_ptr<IWBClipboard> clipboard;
  std::unique_ptr<PdfSdkGuard> pdf;
};

ModuleState& Module() {
  static ModuleState state;
  return state;
}

}  // namespace

void CreateWBViews(std::unique_ptr<IWBClipboard> clipboard,
                   int caret_blink_ms,
                   bool skia_fallback) {
  ModuleState& module = Module();
  // Checked before anything is made: a second initialiser would register
  // its factories over the first one's and clear them when it went.
  if (module.initializer)
    return;
  auto render_engine = std::make_unique<WbViewsRenderEngine>();
  module.initializer = std::make_unique<WbInitializer>(skia_fallback);
  module.pdf = std::make_unique<PdfSdkGuard>();
  module.clipboard =
      clipboard ? std::move(clipboard) : module.initializer->CreateClipboard();
  uibase::SetClipboard(module.clipboard.get());
  if (caret_blink_ms < 1)
    caret_blink_ms = module.initializer->GetCaretBlinkTime();
  uibase::SetCaretFlashTime(caret_blink_ms);
  InitWhiteboardRenderer(std::move(render_engine));
}

void DestroyWBViews() {
  ModuleState& module = Module();
  if (!module.initializer)
    return;
  // No window or UI document may outlive the renderers, the pictures and
  // the pump factories.
  WBViews::UninitializeAll();
  UninitWhiteboardRenderer();
  uibase::SetClipboard(nullptr);
  module.clipboard.reset();
  module.initializer.reset();
  module.pdf.reset();
}

bool IsWBViewsCreated() {
  return Module().initializer != nullptr;
}

std::unique_ptr<WBViews> MakeWBViews(IWBClient* engine) {
  return std::make_unique<WBViews>(engine);
}

}  // namespace wb
