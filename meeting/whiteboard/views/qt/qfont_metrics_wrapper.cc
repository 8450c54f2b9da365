/*
 * Measures UTF-16 text and the font's height through the held QFontMetrics.
 */
#include "meeting/whiteboard/views/qt/qfont_metrics_wrapper.h"

#include <QString>

namespace wb {

int QFontMetricsWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

int QFontMetricsWrapper::TextWidth(const char16_t* text, int length) const {
  if (!text || length <= 0)
    return 0;
  if (length == 1)
    return metrics_.horizontalAdvance(QChar(static_cast<ushort>(text[0])));
  // The length is passed on, so the text needs no terminating zero.
  return metrics_.horizontalAdvance(
      QString(reinterpret_cast<const QChar*>(text), length));
}

int QFontMetricsWrapper::Height() const {
  return metrics_.height();
}

}  // namespace wb
