// The whiteboard views' set-up on Qt, for its lifetime: the graphics
// session, a QApplication when the process has no Qt application yet, the
// picture cache over skin/wb_resource.rcc, and the five Qt drawing pump
// factories registered process-wide. With `skia_fallback` images, regions,
// canvases over images and font metrics come from the kind-1 factories;
// kind-1 paths always do. Every window and pump must be gone before it is
// destroyed. UI thread only; one per process.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_INITIALIZER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_INITIALIZER_H_

#include <QApplication>
#include <memory>
#include <string>

#include "meeting/whiteboard/renderer/gdi_functions.h"
#include "meeting/whiteboard/views/ui_base/wb_platform_initializer.h"

namespace wb {

class WBViewsCanvasFactory;
class WBViewsFontMetricsFactory;
class WBViewsImageFactory;
class WBViewsPathFactory;
class WBViewsRegionFactory;
class WbImageResourceCache;

class WbInitializer : public uibase::WbPlatformInitializer {
 public:
  explicit WbInitializer(bool skia_fallback);
  WbInitializer(const WbInitializer&) = delete;
  WbInitializer& operator=(const WbInitializer&) = delete;
  // Clears the registrations, drops the pictures, ends the application it
  // made (leaving its event loops with 0 first), then the session.
  ~WbInitializer() override;

  // A WBViewsClipboard.
  std::unique_ptr<IWBClipboard> CreateClipboard() override;
  // Qt's cursor flash time; 0 without a GUI application.
  int GetCaretBlinkTime() override;

  // Null when the application existed before.
  QApplication* made_application() const { return application_.get(); }

 private:
  std::unique_ptr<jgdi::GdiplusSession> session_;
  // Qt reads the argument vector for the application's whole life.
  int argc_ = 1;
  std::string program_name_;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<WbImageResourceCache> images_;
  std::unique_ptr<WBViewsPathFactory> path_factory_;
  std::unique_ptr<WBViewsImageFactory> image_factory_;
  std::unique_ptr<WBViewsRegionFactory> region_factory_;
  std::unique_ptr<WBViewsCanvasFactory> canvas_factory_;
  std::unique_ptr<WBViewsFontMetricsFactory> font_metrics_factory_;
  // The process-wide clipboard the text editor copies and pastes through.
  std::unique_ptr<IWBClipboard> clipboard_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_INITIALIZER_H_
