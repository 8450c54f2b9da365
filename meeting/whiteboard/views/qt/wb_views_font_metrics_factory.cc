/*
 * Makes and copies font metrics, either through Qt or through the inner Skia factory. The
 * constructor settles this once by filling inner_ or leaving it null, and both methods test it
 * first.
 */
#include "meeting/whiteboard/views/qt/wb_views_font_metrics_factory.h"

#include "meeting/whiteboard/views/qt/qfont_metrics_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

namespace wb {

WBViewsFontMetricsFactory::WBViewsFontMetricsFactory(bool skia_fallback) {
  if (skia_fallback)
    inner_ = std::make_unique<uibase::SkiaWbFontMetricsPumpFactory>();
}

WBViewsFontMetricsFactory::~WBViewsFontMetricsFactory() = default;

std::unique_ptr<uibase::WbFontMetricsPump>
WBViewsFontMetricsFactory::CreateFontMetrics(const uibase::WbFont& font) {
  if (inner_)
    return inner_->CreateFontMetrics(font);
  return std::make_unique<QFontMetricsWrapper>(
      QFontMetrics(ToQFont(font.desc())));
}

std::unique_ptr<uibase::WbFontMetricsPump>
WBViewsFontMetricsFactory::CopyFontMetrics(
    const uibase::WbFontMetricsPump& metrics) {
  if (inner_)
    return inner_->CopyFontMetrics(metrics);
  // Both the class and the reported kind have to match before metrics() is read; dynamic_cast
  // gives null for any other class.
  const auto* qt_metrics = dynamic_cast<const QFontMetricsWrapper*>(&metrics);
  if (!qt_metrics || metrics.GetKind() != uibase::kPumpKindQt)
    return nullptr;
  return std::make_unique<QFontMetricsWrapper>(qt_metrics->metrics());
}

}  // namespace wb
