#include "meeting/conference/ui/brivantel_wrapper/conf_startup_restrictions.h"

namespace conf {

uint32_t StartupRestrictionsFor(const ConfStartupOptions& options) {
  uint32_t flags = 0;
  if (options.disable_screen_share())
    flags |= StartupRestrictionBit(1);
  // Recording is restricted only when every way of recording is.
  if (options.record_restriction_10() && options.disable_mix_record() &&
      options.record_restriction_12() && options.disable_screen_record()) {
    flags |= StartupRestrictionBit(2);
  }
  if (options.disable_video_rounds())
    flags |= StartupRestrictionBit(3);
  // Whiteboard, file share and media player all off set flag 4 besides
  // the three flags of their own.
  if (options.disable_whiteboard() && options.disable_file_share() &&
      options.disable_media_player()) {
    return flags | StartupRestrictionBit(4) | StartupRestrictionBit(5) |
           StartupRestrictionBit(6) | StartupRestrictionBit(7);
  }
  if (options.disable_whiteboard())
    flags |= StartupRestrictionBit(5);
  if (options.disable_media_player())
    flags |= StartupRestrictionBit(6);
  if (options.disable_file_share())
    flags |= StartupRestrictionBit(7);
  return flags;
}

}  // namespace conf
