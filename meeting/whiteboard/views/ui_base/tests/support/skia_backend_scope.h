// Registers the kind-1 back end's five factories for a scope, as the views'
// initialiser does, and clears the registry pointers again at its end.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_SKIA_BACKEND_SCOPE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_SKIA_BACKEND_SCOPE_H_

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {
namespace uibase {
namespace testing {

class SkiaBackendScope {
 public:
  // Makes the QGuiApplication first.
  SkiaBackendScope();
  SkiaBackendScope(const SkiaBackendScope&) = delete;
  SkiaBackendScope& operator=(const SkiaBackendScope&) = delete;
  ~SkiaBackendScope();

 private:
  SkiaWbCanvasPumpFactory canvas_;
  SkiaWbPathPumpFactory path_;
  SkiaWbRegionPumpFactory region_;
  SkiaWbImagePumpFactory image_;
  SkiaWbFontMetricsPumpFactory metrics_;
};

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_SKIA_BACKEND_SCOPE_H_
