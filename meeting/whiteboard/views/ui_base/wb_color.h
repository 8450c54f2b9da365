// A 32-bit drawing colour 0xAARRGGBB, not premultiplied, and the twenty named
// colours (Qt's global colour numbering: 2 black, 3 white, 19 transparent).
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COLOR_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COLOR_H_

#include <cstddef>
#include <cstdint>

namespace wb {
namespace uibase {

inline constexpr size_t kNamedColorCount = 20;
extern const uint32_t kNamedColors[kNamedColorCount];

class WbColor {
 public:
  constexpr WbColor() = default;
  constexpr explicit WbColor(uint32_t argb) : argb_(argb) {}
  // Each component is taken modulo 256; alpha 255 when not given.
  WbColor(int red, int green, int blue, int alpha = 255);
  // An index outside 0..19 gives transparent black.
  static WbColor Named(int index);

  uint32_t argb() const { return argb_; }
  int alpha() const { return static_cast<int>(argb_ >> 24); }
  int red() const { return static_cast<int>((argb_ >> 16) & 0xFF); }
  int green() const { return static_cast<int>((argb_ >> 8) & 0xFF); }
  int blue() const { return static_cast<int>(argb_ & 0xFF); }
  void set_alpha(int alpha) { SetComponent(24, alpha); }
  void set_red(int red) { SetComponent(16, red); }
  void set_green(int green) { SetComponent(8, green); }
  void set_blue(int blue) { SetComponent(0, blue); }
  // A null out-parameter is skipped.
  void GetComponents(int* red, int* green, int* blue, int* alpha) const;

  friend bool operator==(WbColor a, WbColor b) { return a.argb_ == b.argb_; }
  friend bool operator!=(WbColor a, WbColor b) { return a.argb_ != b.argb_; }

 private:
  void SetComponent(int shift, int value);

  uint32_t argb_ = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COLOR_H_
