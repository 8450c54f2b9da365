/*
 * Picks the player backend at each call: VLC when IsVLCAvailable() holds, FFmpeg otherwise, owned
 * by the caller either way.
 */
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/vlc_player.h"
#include "core/vv/player_backends.h"

namespace vv {

std::unique_ptr<MediaPlayInterface> CreateMediaPlayer(bool recording) {
  if (IsVLCAvailable())
    return std::make_unique<VLCPlayer>(recording);
  return std::make_unique<FFMpegPlayer>(recording);
}

}  // namespace vv
