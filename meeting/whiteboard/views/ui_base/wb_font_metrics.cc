#include "meeting/whiteboard/views/ui_base/wb_font_metrics.h"

#include <algorithm>
#include <cstdint>

#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

namespace wb {
namespace uibase {
namespace {

std::unique_ptr<WbFontMetricsPump> CopyOf(const WbFontMetricsPump* pump) {
  WbFontMetricsPumpFactory* factory = GetFontMetricsPumpFactory();
  return factory && pump ? factory->CopyFontMetrics(*pump) : nullptr;
}

}  // namespace

WbFontMetrics::WbFontMetrics(const WbFont& font) {
  if (WbFontMetricsPumpFactory* factory = GetFontMetricsPumpFactory())
    pump_ = factory->CreateFontMetrics(font);
}

WbFontMetrics::WbFontMetrics(const WbFontMetrics& other)
    : pump_(CopyOf(other.pump_.get())) {}

WbFontMetrics& WbFontMetrics::operator=(const WbFontMetrics& other) {
  if (this != &other)
    pump_ = CopyOf(other.pump_.get());
  return *this;
}

WbFontMetrics::~WbFontMetrics() = default;

int WbFontMetrics::GetKind() const {
  return pump_ ? pump_->GetKind() : 0;
}

int WbFontMetrics::TextWidth(char16_t character) const {
  return TextWidth(&character, 1);
}

int WbFontMetrics::TextWidth(const base::string16& text) const {
  return TextWidth(text.data(),
                   static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)));
}

int WbFontMetrics::TextWidth(const char16_t* text, int length) const {
  return pump_ ? pump_->TextWidth(text, length) : 0;
}

int WbFontMetrics::Height() const {
  return pump_ ? pump_->Height() : 0;
}

}  // namespace uibase
}  // namespace wb
