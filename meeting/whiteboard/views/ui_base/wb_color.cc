/*
 * Packs colour components into one 32-bit word, replaces single bytes of it and looks up named
 * colours by index.
 */
#include "meeting/whiteboard/views/ui_base/wb_color.h"

namespace wb {
namespace uibase {

// The index is the colour's number, so the order must stay; 0 and 1 are a second white and black.
const uint32_t kNamedColors[kNamedColorCount] = {
    0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF808080,
    0xFFA0A0A4, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
    0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, 0xFF800000, 0xFF008000,
    0xFF000080, 0xFF008080, 0xFF800080, 0xFF808000, 0x00000000,
};

WbColor::WbColor(int red, int green, int blue, int alpha)
    : argb_((static_cast<uint32_t>(alpha & 0xFF) << 24) |
            (static_cast<uint32_t>(red & 0xFF) << 16) |
            (static_cast<uint32_t>(green & 0xFF) << 8) |
            static_cast<uint32_t>(blue & 0xFF)) {}

WbColor WbColor::Named(int index) {
  if (index < 0 || static_cast<size_t>(index) >= kNamedColorCount)
    return WbColor();
  return WbColor(kNamedColors[index]);
}

void WbColor::GetComponents(int* red, int* green, int* blue, int* alpha) const {
  if (red)
    *red = this->red();
  if (green)
    *green = this->green();
  if (blue)
    *blue = this->blue();
  if (alpha)
    *alpha = this->alpha();
}

void WbColor::SetComponent(int shift, int value) {
  // Clears the byte at the shift, then fills it: shift 8 with value 0x12 turns 0xFF808080 into
  // 0xFF801280.
  argb_ = (argb_ & ~(0xFFu << shift)) |
          (static_cast<uint32_t>(value & 0xFF) << shift);
}

}  // namespace uibase
}  // namespace wb
