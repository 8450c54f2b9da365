// vv::TextStyle and vv::OverlayPosition: the look and place of a text
// overlay (watermarks, renderer texts), and vv::RectF, a region of a picture
// in fractions of its size.
#ifndef CORE_VV_VIDEO_TEXT_STYLE_H_
#define CORE_VV_VIDEO_TEXT_STYLE_H_

#include <cstdint>
#include <string>

namespace vv {

struct Color {
  Color() = default;
  // Opaque.
  Color(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
  Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
      : red(r), green(g), blue(b), alpha(a) {}

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;
};

struct TextStyle {
  // White text on black, library-chosen size, plain, in the default face.
  TextStyle();

  Color text_color{255, 255, 255};
  Color second_color{0, 0, 0};
  int32_t font_size = -1;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  // UTF-8.
  std::string font_name;
};

struct OverlayPosition {
  int32_t position = 0;  // placement code
  int32_t x_offset = 0;
  int32_t y_offset = 0;
};

struct RectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 1.0f;
  float bottom = 1.0f;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_TEXT_STYLE_H_
