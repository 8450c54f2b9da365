// The Qt font-metrics pump over a QFontMetrics. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_QFONT_METRICS_WRAPPER_H_
#define MEETING_WHITEBOARD_VIEWS_QT_QFONT_METRICS_WRAPPER_H_

#include <QFontMetrics>

#include "meeting/whiteboard/views/ui_base/wb_font_metrics_pump.h"

namespace wb {

class QFontMetricsWrapper : public uibase::WbFontMetricsPump {
 public:
  explicit QFontMetricsWrapper(const QFontMetrics& metrics)
      : metrics_(metrics) {}

  int GetKind() const override;
  // One unit: that character's advance; otherwise the whole string's. 0 for
  // no text.
  int TextWidth(const char16_t* text, int length) const override;
  // Ascent plus descent, each rounded.
  int Height() const override;

  const QFontMetrics& metrics() const { return metrics_; }

 private:
  QFontMetrics metrics_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_QFONT_METRICS_WRAPPER_H_
