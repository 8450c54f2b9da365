#include "meeting/conference/ui/brivantel_wrapper/subtitle/tests/support/subtitle_records.h"

namespace conf {

QConfSubtitle RunningSubtitle(const std::string& text,
                              uint32_t level,
                              uint32_t style,
                              int32_t speed,
                              uint32_t background) {
  ConfSubtitle record;
  record.set_state(1);
  record.set_subtitle_text(text);
  record.set_font_size(level);
  record.set_style(style);
  record.set_roll_speed(speed);
  record.set_text_color(0xffffffff);
  record.set_background_color(background);
  return QConfSubtitle(record);
}

}  // namespace conf
