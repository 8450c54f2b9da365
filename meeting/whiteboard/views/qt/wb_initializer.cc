/*
 * Brings up what the whiteboard views need from Qt and takes it down again. The constructor makes
 * the application if there is none, then the picture cache and the factories, and registers raw
 * pointers to objects it owns. The destructor therefore clears each registration before it frees
 * the object behind it, and ends the session last because everything else was made after it.
 */
#include "meeting/whiteboard/views/qt/wb_initializer.h"

#include <errno.h>

#include <QGuiApplication>
#include <QStyleHints>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_canvas_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_clipboard.h"
#include "meeting/whiteboard/views/qt/wb_views_font_metrics_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_image_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_path_factory.h"
#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {

WbInitializer::WbInitializer(bool skia_fallback)
    : session_(std::make_unique<jgdi::GdiplusSession>()) {
  if (!QCoreApplication::instance()) {
    program_name_ = program_invocation_name ? program_invocation_name : "";
    if (program_name_.empty())
      program_name_ = "brivantel";
    // Qt keeps this pointer into program_name_, so the string must not change or move while the
    // application lives.
    argv_[0] = program_name_.data();
    application_ = std::make_unique<QApplication>(argc_, argv_, QT_VERSION);
  }
  // Comes after the application, which the cache needs for the bundle's path and for any pixmap.
  images_ = std::make_unique<WbImageResourceCache>();
  path_factory_ = std::make_unique<WBViewsPathFactory>();
  image_factory_ = std::make_unique<WBViewsImageFactory>(skia_fallback);
  region_factory_ = std::make_unique<WBViewsRegionFactory>(skia_fallback);
  canvas_factory_ = std::make_unique<WBViewsCanvasFactory>(skia_fallback);
  font_metrics_factory_ =
      std::make_unique<WBViewsFontMetricsFactory>(skia_fallback);
  uibase::SetPathPumpFactory(path_factory_.get());
  uibase::SetImagePumpFactory(image_factory_.get());
  uibase::SetRegionPumpFactory(region_factory_.get());
  uibase::SetCanvasPumpFactory(canvas_factory_.get());
  uibase::SetFontMetricsPumpFactory(font_metrics_factory_.get());
  // A virtual call in a constructor runs this class's version, even if a derived class overrides
  // it.
  clipboard_ = CreateClipboard();
  uibase::SetClipboard(clipboard_.get());
  uibase::SetCaretFlashTime(GetCaretBlinkTime());
}

WbInitializer::~WbInitializer() {
  uibase::SetClipboard(nullptr);
  clipboard_.reset();
  uibase::SetPathPumpFactory(nullptr);
  uibase::SetImagePumpFactory(nullptr);
  uibase::SetRegionPumpFactory(nullptr);
  uibase::SetCanvasPumpFactory(nullptr);
  uibase::SetFontMetricsPumpFactory(nullptr);
  // Pixmaps must be gone before the QApplication is, so the cache is dropped well ahead of
  // application_.
  images_.reset();
  // An application that was there before belongs to someone else, and its event loop is left
  // running.
  if (application_)
    QCoreApplication::exit(0);
  font_metrics_factory_.reset();
  canvas_factory_.reset();
  region_factory_.reset();
  image_factory_.reset();
  path_factory_.reset();
  application_.reset();
  session_.reset();
}

std::unique_ptr<IWBClipboard> WbInitializer::CreateClipboard() {
  return std::make_unique<WBViewsClipboard>();
}

int WbInitializer::GetCaretBlinkTime() {
  // The process may run a plain QCoreApplication, which has no style hints to ask.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return 0;
  return QGuiApplication::styleHints()->cursorFlashTime();
}

}  // namespace wb
