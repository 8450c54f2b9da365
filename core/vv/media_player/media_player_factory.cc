#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"

namespace vv {

std::unique_ptr<MediaPlayInterface> CreateMediaPlayer(bool recording) {
  // No VLC player is built yet: the plug-in's player comes with it.
  return std::make_unique<FFMpegPlayer>(recording);
}

}  // namespace vv
