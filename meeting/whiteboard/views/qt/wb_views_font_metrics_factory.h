// The Qt font-metrics factory: metrics of the font made by ToQFont, or with
// an inner kind-1 factory what that one makes. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_FONT_METRICS_FACTORY_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_FONT_METRICS_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {

class WBViewsFontMetricsFactory : public uibase::WbFontMetricsPumpFactory {
 public:
  explicit WBViewsFontMetricsFactory(bool skia_fallback);
  ~WBViewsFontMetricsFactory() override;

  std::unique_ptr<uibase::WbFontMetricsPump> CreateFontMetrics(
      const uibase::WbFont& font) override;
  // Without an inner factory: a Qt metrics' copy, other kinds null.
  std::unique_ptr<uibase::WbFontMetricsPump> CopyFontMetrics(
      const uibase::WbFontMetricsPump& metrics) override;

  uibase::SkiaWbFontMetricsPumpFactory* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<uibase::SkiaWbFontMetricsPumpFactory> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_FONT_METRICS_FACTORY_H_
