// The five Qt factories registered process-wide for the object's lifetime,
// as the platform initialiser registers them, without its application and
// pictures.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_REGISTERED_QT_BACKEND_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_REGISTERED_QT_BACKEND_H_

#include "meeting/whiteboard/views/qt/wb_views_canvas_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_font_metrics_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_image_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_path_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"

namespace wb {
namespace qttest {

class RegisteredQtBackend {
 public:
  explicit RegisteredQtBackend(bool skia_fallback);
  RegisteredQtBackend(const RegisteredQtBackend&) = delete;
  RegisteredQtBackend& operator=(const RegisteredQtBackend&) = delete;
  ~RegisteredQtBackend();

  WBViewsPathFactory path;
  WBViewsImageFactory image;
  WBViewsRegionFactory region;
  WBViewsCanvasFactory canvas;
  WBViewsFontMetricsFactory font_metrics;
};

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_REGISTERED_QT_BACKEND_H_
