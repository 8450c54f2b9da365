/*
 * Maps layouts to channel counts through a table and counts to layouts through a switch. The two
 * are not inverses: several layouts share a count, and the guess settles on one.
 */
#include "media/audio/channel_layout.h"

namespace media {

int ChannelLayoutToChannelCount(ChannelLayout layout) {
  // Indexed by the enum's value, so entries must follow its order; the assertion catches a wrong
  // length but not a wrong order.
  static constexpr int kChannels[] = {0, 0, 1, 2, 3, 3, 4, 4, 4, 5, 6,
                                      5, 6, 7, 8, 8, 2, 3, 4, 5, 6, 6,
                                      6, 7, 7, 7, 7, 8, 8, 0, 3, 5, 0};
  static_assert(sizeof(kChannels) / sizeof(kChannels[0]) ==
                CHANNEL_LAYOUT_MAX + 1);
  if (layout < 0 || layout > CHANNEL_LAYOUT_MAX)
    return 0;
  return kChannels[layout];
}

ChannelLayout GuessChannelLayout(int channels) {
  switch (channels) {
    case 1:
      return CHANNEL_LAYOUT_MONO;
    case 2:
      return CHANNEL_LAYOUT_STEREO;
    case 3:
      return CHANNEL_LAYOUT_SURROUND;
    case 4:
      return CHANNEL_LAYOUT_QUAD;
    case 5:
      return CHANNEL_LAYOUT_5_0;
    case 6:
      return CHANNEL_LAYOUT_5_1;
    case 7:
      return CHANNEL_LAYOUT_6_1;
    case 8:
      return CHANNEL_LAYOUT_7_1;
    default:
      return CHANNEL_LAYOUT_UNSUPPORTED;
  }
}

}  // namespace media
