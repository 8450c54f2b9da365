// The "vlc" plug-in: one libVLC media player per instance, its pictures and
// sound handed to the caller's callbacks through libVLC's vmem and amem
// outputs, and its parse, duration, time, end and error events passed on.
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/jbase/plugin_interface.h"
#include "core/vv/media_player/vlc_plugin_api.h"

namespace {

using vv::VlcOperations;
using vv::VlcPluginInstance;

struct Instance {
  VlcPluginInstance base;
  libvlc_instance_t* vlc = nullptr;
  libvlc_media_t* media = nullptr;
  libvlc_media_player_t* player = nullptr;
  void* opaque = nullptr;
  vv::VlcParsedCallback parsed = nullptr;
  vv::VlcDurationCallback duration = nullptr;
  vv::VlcErrorCallback error = nullptr;
  vv::VlcEndCallback end = nullptr;
  vv::VlcTimeCallback time = nullptr;
  vv::VlcAudioPlayCallback audio_play = nullptr;
  vv::VlcAudioFormatCallback audio_format = nullptr;
  vv::VlcAudioCleanupCallback audio_cleanup = nullptr;
  vv::VlcVideoFormatCallback video_format = nullptr;
  vv::VlcVideoLockCallback video_lock = nullptr;
  vv::VlcVideoDisplayCallback video_display = nullptr;
  vv::VlcVideoCleanupCallback video_cleanup = nullptr;
  void* audio_context = nullptr;
  void* video_context = nullptr;
  // The volume as a linear gain, applied here to every block of sound
  // before the caller gets it: libVLC's own volume reaches its output only
  // once that has opened, after the first sound. Set on the caller's
  // thread, read on libVLC's sound thread.
  std::atomic<float> gain{1.0f};
  // What the sound format callback settled on (libVLC's sound thread).
  std::atomic<unsigned> channels{0};
  std::atomic<bool> s16{false};
  // The gained copy of a block (libVLC's sound thread only).
  std::vector<int16_t> scaled;
};

Instance* Self(VlcPluginInstance* self) {
  return reinterpret_cast<Instance*>(self);
}

// A failed or timed-out parse cannot be played, nor a parsed item without
// a track (a network item's parse is skipped); one whose video pictures are
// beyond the bound plays without its video when it has sound.
int32_t ParseResult(Instance* self, int status) {
  if (status == libvlc_media_parsed_status_failed ||
      status == libvlc_media_parsed_status_timeout)
    return vv::kVlcParseFailed;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(self->media, &tracks);
  if (count == 0 && status == libvlc_media_parsed_status_done)
    return vv::kVlcParseFailed;
  bool too_large = false, sound = false;
  for (unsigned i = 0; i < count; i++) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type == libvlc_track_audio)
      sound = true;
    if (track->i_type == libvlc_track_video && track->video &&
        static_cast<int64_t>(track->video->i_width) * track->video->i_height >
            vv::kVlcMaxPicturePixels)
      too_large = true;
  }
  if (count > 0)
    libvlc_media_tracks_release(tracks, count);
  if (!too_large)
    return vv::kVlcParsePlayable;
  if (!sound)
    return vv::kVlcParseFailed;
  libvlc_media_add_option(self->media, ":no-video");
  return vv::kVlcParseVideoRefused;
}

void OnMediaEvent(const libvlc_event_t* event, void* data) {
  Instance* self = static_cast<Instance*>(data);
  if (event->type == libvlc_MediaParsedChanged) {
    self->parsed(ParseResult(self, event->u.media_parsed_changed.new_status),
                 self->opaque);
  } else if (event->type == libvlc_MediaDurationChanged) {
    if (event->u.media_duration_changed.new_duration > 0)
      self->duration(event->u.media_duration_changed.new_duration,
                     self->opaque);
  }
}

void OnPlayerEvent(const libvlc_event_t* event, void* data) {
  Instance* self = static_cast<Instance*>(data);
  if (event->type == libvlc_MediaPlayerEndReached) {
    if (self->end)
      self->end(self->opaque);
  } else if (event->type == libvlc_MediaPlayerTimeChanged) {
    if (self->time)
      self->time(event->u.media_player_time_changed.new_time, self->opaque);
  } else if (event->type == libvlc_MediaPlayerEncounteredError) {
    self->error(self->opaque);
  }
}

// libVLC's own callback shapes, forwarding to the caller's.
void AudioPlay(void* data, const void* samples, unsigned count, int64_t pts) {
  Instance* self = static_cast<Instance*>(data);
  const float gain = self->gain.load();
  const size_t values = static_cast<size_t>(count) * self->channels.load();
  if (gain != 1.0f && self->s16.load() && values > 0) {
    self->scaled.resize(values);
    const auto* in = static_cast<const int16_t*>(samples);
    for (size_t i = 0; i < values; i++) {
      const float v = std::round(static_cast<float>(in[i]) * gain);
      self->scaled[i] =
          static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    samples = self->scaled.data();
  }
  // The caller wants how long until the samples are due.
  self->audio_play(self->audio_context, samples, count, pts - libvlc_clock());
}

int AudioSetup(void** data, char* format, unsigned* rate, unsigned* channels) {
  Instance* self = static_cast<Instance*>(*data);
  void* context = self->audio_context;
  const int result = self->audio_format(&context, format, rate, channels);
  self->channels = *channels;
  self->s16 = std::memcmp(format, "S16N", 4) == 0;
  return result;
}

void AudioCleanup(void* data) {
  Instance* self = static_cast<Instance*>(data);
  if (self->audio_cleanup)
    self->audio_cleanup(self->audio_context);
}

unsigned VideoSetup(void** data,
                    char* chroma,
                    unsigned* width,
                    unsigned* height,
                    unsigned* pitches,
                    unsigned* lines) {
  Instance* self = static_cast<Instance*>(*data);
  void* context = self->video_context;
  // Pictures are asked for as I420 whatever the decoder gives (J420 from
  // Motion-JPEG, RGB from PNG...): libVLC converts them on its way out.
  std::memcpy(chroma, "I420", 4);
  return self->video_format(&context, chroma, width, height, pitches, lines);
}

void VideoCleanup(void* data) {
  Instance* self = static_cast<Instance*>(data);
  if (self->video_cleanup)
    self->video_cleanup(self->video_context);
}

void* VideoLock(void* data, void** planes) {
  Instance* self = static_cast<Instance*>(data);
  return self->video_lock(self->video_context, planes);
}

void VideoUnlock(void*, void*, void* const*) {}

void VideoDisplay(void* data, void* picture) {
  Instance* self = static_cast<Instance*>(data);
  self->video_display(self->video_context, picture);
}

void Release(Instance* self) {
  if (self->player) {
    libvlc_media_player_stop(self->player);
    libvlc_media_player_release(self->player);
    self->player = nullptr;
  }
  if (self->media) {
    libvlc_event_manager_t* events = libvlc_media_event_manager(self->media);
    libvlc_event_detach(events, libvlc_MediaParsedChanged, OnMediaEvent, self);
    libvlc_event_detach(events, libvlc_MediaDurationChanged, OnMediaEvent,
                        self);
    libvlc_media_parse_stop(self->media);
    libvlc_media_release(self->media);
    self->media = nullptr;
  }
}

int32_t VlcOpen(VlcPluginInstance* base,
                const char* address,
                vv::VlcParsedCallback parsed,
                vv::VlcDurationCallback duration,
                vv::VlcErrorCallback error,
                int32_t buffering_ms,
                void* opaque) {
  Instance* self = Self(base);
  if (!self->vlc || self->media || !address || !parsed || !duration || !error)
    return -1;
  self->media = libvlc_media_new_location(self->vlc, address);
  if (!self->media)
    return -1;
  if (buffering_ms > 0) {
    const std::string option =
        ":network-caching=" + std::to_string(buffering_ms);
    libvlc_media_add_option(self->media, option.c_str());
  }
  self->parsed = parsed;
  self->duration = duration;
  self->error = error;
  self->opaque = opaque;
  libvlc_event_manager_t* events = libvlc_media_event_manager(self->media);
  libvlc_event_attach(events, libvlc_MediaParsedChanged, OnMediaEvent, self);
  libvlc_event_attach(events, libvlc_MediaDurationChanged, OnMediaEvent, self);
  self->player = libvlc_media_player_new_from_media(self->media);
  if (self->player) {
    libvlc_event_attach(libvlc_media_player_event_manager(self->player),
                        libvlc_MediaPlayerEncounteredError, OnPlayerEvent,
                        self);
  }
  // Local items only: a network stream is not read ahead (parsing it would
  // wait for its data), and its duration comes once it plays.
  if (!self->player || libvlc_media_parse_with_options(
                           self->media, libvlc_media_parse_local, 5000) != 0) {
    Release(self);
    return -1;
  }
  return 0;
}

void VlcSetCallbacks(VlcPluginInstance* base,
                     vv::VlcEndCallback end,
                     vv::VlcTimeCallback time,
                     vv::VlcAudioPlayCallback audio_play,
                     vv::VlcAudioFormatCallback audio_format,
                     vv::VlcAudioCleanupCallback audio_cleanup,
                     vv::VlcVideoFormatCallback video_format,
                     vv::VlcVideoLockCallback video_lock,
                     vv::VlcVideoDisplayCallback video_display,
                     vv::VlcVideoCleanupCallback video_cleanup,
                     void*,
                     void* audio_context,
                     void* video_context) {
  Instance* self = Self(base);
  if (!self->player)
    return;
  self->end = end;
  self->time = time;
  self->audio_play = audio_play;
  self->audio_format = audio_format;
  self->audio_cleanup = audio_cleanup;
  self->video_format = video_format;
  self->video_lock = video_lock;
  self->video_display = video_display;
  self->video_cleanup = video_cleanup;
  self->audio_context = audio_context;
  self->video_context = video_context;
  libvlc_event_manager_t* events =
      libvlc_media_player_event_manager(self->player);
  libvlc_event_attach(events, libvlc_MediaPlayerEndReached, OnPlayerEvent,
                      self);
  libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, OnPlayerEvent,
                      self);
  // Sound and pictures go only to a caller who takes them: without the
  // callbacks for them the item plays without them (libVLC would otherwise
  // call through the missing ones, or open an output of its own).
  if (audio_play && audio_format) {
    libvlc_audio_set_callbacks(self->player, AudioPlay, nullptr, nullptr,
                               nullptr, nullptr, self);
    libvlc_audio_set_format_callbacks(self->player, AudioSetup, AudioCleanup);
  } else {
    libvlc_media_add_option(self->media, ":no-audio");
  }
  if (video_format && video_lock && video_display) {
    libvlc_video_set_callbacks(self->player, VideoLock, VideoUnlock,
                               VideoDisplay, self);
    libvlc_video_set_format_callbacks(self->player, VideoSetup, VideoCleanup);
  } else {
    libvlc_media_add_option(self->media, ":no-video");
  }
}

int32_t VlcPlay(VlcPluginInstance* base) {
  Instance* self = Self(base);
  return self->player ? libvlc_media_player_play(self->player) : -1;
}

void VlcSetPause(VlcPluginInstance* base, int32_t pause) {
  Instance* self = Self(base);
  if (self->player)
    libvlc_media_player_set_pause(self->player, pause ? 1 : 0);
}

void VlcStop(VlcPluginInstance* base) {
  Release(Self(base));
}

// The caller's percent is a linear gain, up to twice the sound's own level.
void VlcSetVolume(VlcPluginInstance* base, float percent) {
  Instance* self = Self(base);
  if (!(percent > 0))
    percent = 0;
  self->gain = std::min(percent, 200.0f) / 100.0f;
}

int64_t VlcGetTime(VlcPluginInstance* base) {
  Instance* self = Self(base);
  return self->player ? libvlc_media_player_get_time(self->player) : -1;
}

void VlcSetTime(VlcPluginInstance* base, int64_t milliseconds) {
  Instance* self = Self(base);
  if (self->player)
    libvlc_media_player_set_time(self->player, milliseconds);
}

int64_t VlcGetLength(VlcPluginInstance* base) {
  Instance* self = Self(base);
  return self->player ? libvlc_media_player_get_length(self->player) : 0;
}

libvlc_instance_t* g_vlc = nullptr;

constexpr VlcOperations kOperations = {
    VlcOpen, VlcSetCallbacks, VlcPlay,    VlcSetPause, VlcStop,
    nullptr, VlcSetVolume,    VlcGetTime, VlcSetTime,  VlcGetLength,
};

}  // namespace

extern "C" {

// One libVLC for the process: making one scans libVLC's own modules, which
// is too slow to repeat per open, and releasing it unloads modules that keep
// allocations. The plug-in is linked to stay mapped when it is unloaded, so
// a later load finds the same libVLC.
__attribute__((visibility("default"))) bool mtpInitialize() {
  if (g_vlc)
    return true;
  // No window, no interface, no subtitles, no sound device (not even
  // probed): pictures and sound go only to the callbacks.
  const char* const arguments[] = {"--quiet",
                                   "--intf=dummy",
                                   "--no-xlib",
                                   "--no-osd",
                                   "--no-spu",
                                   "--no-stats",
                                   "--no-video-title-show",
                                   "--aout=adummy"};
  g_vlc = libvlc_new(static_cast<int>(sizeof(arguments) / sizeof(arguments[0])),
                     arguments);
  return g_vlc != nullptr;
}

__attribute__((visibility("default"))) void mtpUninitialize() {}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  const size_t length = sizeof(vv::kVlcInterfaceName);
  if (index != 0 || !buffer || size < static_cast<int>(length))
    return false;
  std::memcpy(buffer, vv::kVlcInterfaceName, length);
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(
    const char* interface_name) {
  if (!g_vlc || !interface_name ||
      std::strcmp(interface_name, vv::kVlcInterfaceName))
    return nullptr;
  Instance* instance = new Instance;
  instance->base.operations = &kOperations;
  instance->vlc = g_vlc;
  return instance;
}

__attribute__((visibility("default"))) void mtpDestroyInstance(void* opaque) {
  Instance* instance = static_cast<Instance*>(opaque);
  if (!instance)
    return;
  Release(instance);
  delete instance;
}

}  // extern "C"
