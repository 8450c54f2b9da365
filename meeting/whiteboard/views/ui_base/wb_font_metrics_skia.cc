#include "meeting/whiteboard/views/ui_base/wb_font_metrics_skia.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

#include "gfx/safe_integer_conversions.h"

namespace wb {
namespace uibase {
namespace {

int RoundHalfUp(double value) {
  return gfx::ClampToInt(std::floor(value + 0.5));
}

}  // namespace

std::optional<QFont> SkiaQFont(const WbFont& font) {
  const float size = font.desc().pixelSize;
  if (!(size > 0))
    return std::nullopt;
  QFont qfont(QString::fromLatin1(kSkiaDefaultFamily));
  qfont.setPixelSize(size >= kSkiaMaxPixelSize
                         ? kSkiaMaxPixelSize
                         : std::max(1, RoundHalfUp(size)));
  qfont.setBold(font.desc().bold != 0);
  qfont.setItalic(font.desc().italic != 0);
  qfont.setUnderline(font.desc().underline != 0);
  qfont.setStrikeOut(font.desc().strikeOut != 0);
  return qfont;
}

WbFontMetricsSkia::WbFontMetricsSkia(const WbFont& font)
    : font_(font), qfont_(SkiaQFont(font)) {
  if (qfont_) {
    metrics_.emplace(*qfont_);
    // Qt's ascent counts upwards; ours is negative above the baseline.
    ascent_ = static_cast<float>(-metrics_->ascent());
    descent_ = static_cast<float>(metrics_->descent());
  }
}

int WbFontMetricsSkia::GetKind() const {
  return kPumpKindSkia;
}

int WbFontMetricsSkia::TextWidth(const char16_t* text, int length) const {
  if (!metrics_ || !text || length <= 0)
    return 0;
  // One unit on its own has no neighbours to shape with: its advance is
  // read from the glyph cache instead of laying out a string (text layout
  // measures every unit this way). Surrogate halves go the string's way.
  const QChar first(static_cast<char16_t>(text[0]));
  if (length == 1 && !first.isSurrogate())
    return RoundHalfUp(metrics_->horizontalAdvance(first));
  return RoundHalfUp(metrics_->horizontalAdvance(
      QString(reinterpret_cast<const QChar*>(text), length)));
}

int WbFontMetricsSkia::Height() const {
  return RoundHalfUp(static_cast<double>(descent_) - ascent_);
}

}  // namespace uibase
}  // namespace wb
