// The text drawn over the videos, handed to the video module: the
// settings' text look (face, size, style flags, colours) and its place.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_TEXT_STYLE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_TEXT_STYLE_H_

#include <cstdint>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"

namespace conf {

// The configuration's colours as 0xRRGGBB.
Rgb TextColorOf(const VideoTextConfig& config);
Rgb FrameColorOf(const VideoTextConfig& config);

// `position` is one of the nine places; the offsets move the text from it.
// The video module's answer.
int32_t SetVideoTextStyle(Video* video,
                          const VideoTextConfig& config,
                          int32_t position,
                          int32_t x_offset,
                          int32_t y_offset);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_TEXT_STYLE_H_
