/*
 * Translates the settings' text look into the two structures that the video module takes, packing
 * each colour into one number on the way, and hands back the module's answer unchanged.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_video_text_style.h"

namespace conf {

// Red 255, green 128 and blue 0 give 0xFF8000.
Rgb TextColorOf(const VideoTextConfig& config) {
  return static_cast<Rgb>(config.text_red) << 16 |
         static_cast<Rgb>(config.text_green) << 8 | config.text_blue;
}

Rgb FrameColorOf(const VideoTextConfig& config) {
  return static_cast<Rgb>(config.frame_red) << 16 |
         static_cast<Rgb>(config.frame_green) << 8 | config.frame_blue;
}

int32_t SetVideoTextStyle(Video* video,
                          const VideoTextConfig& config,
                          int32_t position,
                          int32_t x_offset,
                          int32_t y_offset) {
  VideoTextStyle style;
  style.values[0] = config.reserved;
  style.values[1] = position;
  style.values[2] = x_offset;
  style.values[3] = y_offset;
  // The flags are passed as 0 or 1 in the order bold, underline, italic.
  style.bytes[0] = config.bold ? 1 : 0;
  style.bytes[1] = config.underline ? 1 : 0;
  style.bytes[2] = config.italic ? 1 : 0;
  style.face = config.font_family;
  VideoTextPlacement colours;
  // The colours travel in the placement structure, while the position and offsets went into the
  // style's values above.
  colours.first = static_cast<int32_t>(TextColorOf(config));
  colours.second = static_cast<int32_t>(FrameColorOf(config));
  return video->SetVideoTextStyle(style, colours);
}

}  // namespace conf
