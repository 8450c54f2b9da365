// What the media player and the "vlc" plug-in agree on: the interface name,
// the instance's table of operations (the instance starts with a pointer to
// it) and the callback shapes, which are libVLC's own so the plug-in can
// pass them straight through. Texts are 8-bit and NUL-terminated.
#ifndef CORE_VV_MEDIA_PLAYER_VLC_PLUGIN_API_H_
#define CORE_VV_MEDIA_PLAYER_VLC_PLUGIN_API_H_

#include <cstdint>

namespace vv {

constexpr char kVlcInterfaceName[] = "IVlcPlayer";

struct VlcPluginInstance;

// Pictures of more pixels than this (4096 x 2304) are not played: the
// decoder's threads each hold several of them, so a few kilobytes naming
// 8192 x 4320 would hold gigabytes.
constexpr int64_t kVlcMaxPicturePixels = 4096 * 2304;

// What the parse of an item found.
enum VlcParseResult : int32_t {
  kVlcParsePlayable = 0,
  // It plays without its video, whose pictures are beyond the bound above.
  kVlcParseVideoRefused = 1,
  // It cannot be played: it could not be read, or it has only video beyond
  // the bound.
  kVlcParseFailed = -1,
};

using VlcParsedCallback = void (*)(int32_t result, void* opaque);
// The player met an error it cannot go on from (the item could not be
// opened or read); libVLC's thread.
using VlcErrorCallback = void (*)(void* opaque);
using VlcDurationCallback = void (*)(int64_t milliseconds, void* opaque);
using VlcEndCallback = void (*)(void* opaque);
using VlcTimeCallback = void (*)(int64_t milliseconds, void* opaque);
using VlcAudioPlayCallback = void (*)(void* context,
                                      const void* samples,
                                      unsigned count,
                                      int64_t pts_us);
using VlcAudioFormatCallback = int (*)(void** context,
                                       char* format,
                                       unsigned* rate,
                                       unsigned* channels);
using VlcAudioCleanupCallback = void (*)(void* context);
using VlcVideoFormatCallback = unsigned (*)(void** context,
                                            char* chroma,
                                            unsigned* width,
                                            unsigned* height,
                                            unsigned* pitches,
                                            unsigned* lines);
using VlcVideoLockCallback = void* (*)(void* context, void** planes);
using VlcVideoDisplayCallback = void (*)(void* context, void* picture);
using VlcVideoCleanupCallback = void (*)(void* context);

// In slot order; slot 5 is reserved.
struct VlcOperations {
  int32_t (*open)(VlcPluginInstance* self,
                  const char* address,
                  VlcParsedCallback parsed,
                  VlcDurationCallback duration,
                  VlcErrorCallback error,
                  int32_t buffering_ms,
                  void* opaque);
  // Any callback may be null: without end or time those events are not
  // told; without the sound ones (play and format) the item plays without
  // sound, and without the picture ones (format, lock and display) without
  // pictures.
  void (*set_callbacks)(VlcPluginInstance* self,
                        VlcEndCallback end,
                        VlcTimeCallback time,
                        VlcAudioPlayCallback audio_play,
                        VlcAudioFormatCallback audio_format,
                        VlcAudioCleanupCallback audio_cleanup,
                        VlcVideoFormatCallback video_format,
                        VlcVideoLockCallback video_lock,
                        VlcVideoDisplayCallback video_display,
                        VlcVideoCleanupCallback video_cleanup,
                        void* reserved,
                        void* audio_context,
                        void* video_context);
  int32_t (*play)(VlcPluginInstance* self);
  void (*set_pause)(VlcPluginInstance* self, int32_t pause);
  void (*stop)(VlcPluginInstance* self);
  void* reserved;
  void (*set_volume)(VlcPluginInstance* self, float percent);
  int64_t (*get_time)(VlcPluginInstance* self);
  void (*set_time)(VlcPluginInstance* self, int64_t milliseconds);
  int64_t (*get_length)(VlcPluginInstance* self);
};

struct VlcPluginInstance {
  const VlcOperations* operations;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_VLC_PLUGIN_API_H_
