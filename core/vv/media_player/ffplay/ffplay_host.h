// The process's host of the playback core: locks, conditions and threads of
// the kit, and the core's events and pictures handed to the FFPlayHost that
// each playback was opened with (its host context).
#ifndef CORE_VV_MEDIA_PLAYER_FFPLAY_FFPLAY_HOST_H_
#define CORE_VV_MEDIA_PLAYER_FFPLAY_FFPLAY_HOST_H_

#include <cstdint>

#include "core/vv/media_player/ffplay/ffplay.h"

namespace vv {

// Implemented by the FFmpeg player. The four events come on "read_thread",
// the pictures on "render_thread"; both only until FFPlayStop returns.
class FFPlayHost {
 public:
  virtual void FFPlayOpened(int result,
                            FFPlayState* audio_handle,
                            int has_audio,
                            int channels,
                            int sample_rate,
                            int has_video,
                            int width,
                            int height,
                            int rotation) = 0;
  virtual void FFPlayEnded() = 0;
  virtual void FFPlayError(int code) = 0;
  virtual void FFPlayUpdatePos(int64_t position) = 0;
  virtual void FFPlayPackedFrame(const uint8_t* pixels,
                                 int row_bytes,
                                 int width,
                                 int height) = 0;
  virtual void FFPlayPlanarFrame(const uint8_t* y,
                                 int y_stride,
                                 const uint8_t* u,
                                 int u_stride,
                                 const uint8_t* v,
                                 int v_stride,
                                 int width,
                                 int height,
                                 int flip) = 0;
  // A top-down 4:2:0 picture lent until FFPlayReleasePicture(picture).
  virtual void FFPlayLentPlanarFrame(FFPlayPicture* picture,
                                     const uint8_t* y,
                                     int y_stride,
                                     const uint8_t* u,
                                     int u_stride,
                                     const uint8_t* v,
                                     int v_stride,
                                     int width,
                                     int height) = 0;

 protected:
  virtual ~FFPlayHost() = default;
};

// Installs the host operations; called once at media engine start, before
// any player opens. Playbacks must then be opened with an FFPlayHost* as
// their host context.
void InitFFmpegPlayer();

// The table InitFFmpegPlayer installs, for tests that stand between the
// core and the host.
const FFPlayOperations& FFPlayHostOperations();

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_FFPLAY_FFPLAY_HOST_H_
