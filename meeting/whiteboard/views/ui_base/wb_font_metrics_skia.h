// The kind-1 font metrics, read once when made. This back end draws every
// font in its default family, "DejaVu Sans", so text measures the same on
// every machine; the font's own family is not used. A pixel size that is
// not above 0 (or NaN) gives a font that measures and draws nothing; sizes
// above 1024 pixels are measured and drawn at 1024. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_SKIA_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_SKIA_H_

#include <QFont>
#include <QFontMetricsF>
#include <optional>

#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_pump.h"

namespace wb {
namespace uibase {

inline constexpr char kSkiaDefaultFamily[] = "DejaVu Sans";
inline constexpr int kSkiaMaxPixelSize = 1024;

// The font this back end draws a description with; none when it draws
// nothing.
std::optional<QFont> SkiaQFont(const WbFont& font);

class WbFontMetricsSkia : public WbFontMetricsPump {
 public:
  explicit WbFontMetricsSkia(const WbFont& font);

  int GetKind() const override;
  // floor(advance + 0.5), saturated.
  int TextWidth(const char16_t* text, int length) const override;
  // floor(descent + ascent + 0.5), saturated.
  int Height() const override;

  // Ascent above the baseline as a negative number, descent below it as a
  // positive one.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  const WbFont& font() const { return font_; }

 private:
  WbFont font_;
  std::optional<QFont> qfont_;
  // Made once: layout measures every unit on its own.
  std::optional<QFontMetricsF> metrics_;
  float ascent_ = 0;
  float descent_ = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_FONT_METRICS_SKIA_H_
