#include "core/vv/video/text_style.h"

#include "core/vv/video/codec_values.h"

namespace vv {

TextStyle::TextStyle() : font_name(GetDefaultFontFaceName()) {}

}  // namespace vv
