// vv::MediaPlayInterface: a player of one media file or network stream that
// is at once a frame source and a sample source, and one external video and
// one external audio device, so the conference adds what it plays like a
// camera and a microphone. Made by vv::CreateMediaPlayer; destroying it
// closes what it plays and gives its device id back.
//
// Threads: a player belongs to the thread that makes it, which must run a
// single-thread task runner; every operation but the sink registrations is
// called there, and every observer event is delivered there (never after
// the player is gone). Sinks may be added and removed on any thread; video
// sinks are called on the player's picture thread, audio sinks on its sound
// thread, each under the player's lock for that kind, so a sink must not
// register with the same player from inside a delivery.
#ifndef CORE_VV_INCLUDE_MEDIA_PLAY_INTERFACE_H_
#define CORE_VV_INCLUDE_MEDIA_PLAY_INTERFACE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/time.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/video_source_interface.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace vv {

// Player states of GetState.
enum MediaPlayState : int32_t {
  kMediaPlayClosed = -1,  // never opened, open failed, error or time-out
  kMediaPlayOpening = 0,
  kMediaPlayPlaying = 1,
  kMediaPlayPaused = 2,
  // Opened, then closed while nothing consumed it; reopens when a sink
  // comes back (FFmpeg player only).
  kMediaPlaySuspended = 3,
};

// The two device bases ask the same name question; each side answers for
// its own device here.
class MediaPlayVideoDevice : public ExternalVideoDeviceInterface {
 public:
  MediaPlayVideoDevice() : ExternalVideoDeviceInterface(nullptr) {}
  DeviceName GetDeviceName() final { return GetVideoDeviceName(); }
  virtual DeviceName GetVideoDeviceName() = 0;
  // Replaces the video device's name when not empty.
  void set_video_display_name(const std::string& name) {
    video_display_name_ = name;
  }

 protected:
  std::string video_display_name_;
};

class MediaPlayAudioDevice : public ExternalAudioDeviceInterface {
 public:
  explicit MediaPlayAudioDevice(bool recording)
      : ExternalAudioDeviceInterface(0, false, recording, nullptr) {}
  DeviceName GetDeviceName() final { return GetAudioDeviceName(); }
  virtual DeviceName GetAudioDeviceName() = 0;
};

class MediaPlayInterface : public VideoSourceInterface,
                           public AudioSourceInterface,
                           public MediaPlayVideoDevice,
                           public MediaPlayAudioDevice {
 public:
  // Not owned by the player. Every id is the player's device id.
  class Observer {
   public:
    // 0 success; -1 for a time-out or a failed start, else the engine's
    // own code.
    virtual void OnOpened(uint16_t id, int32_t result) = 0;
    // Playback failed after it started, or a reopen failed; state -1.
    virtual void OnError(uint16_t id, int32_t error) = 0;
    virtual void OnVideoAvailable(uint16_t id) = 0;
    virtual void OnAudioAvailable(uint16_t id) = 0;
    virtual void OnDurationChanged(uint16_t id, int64_t duration_ms) = 0;
    // At most one per position interval.
    virtual void OnPositionChanged(uint16_t id, int64_t position_ms) = 0;
    // The end was reached; the state stays.
    virtual void OnEnded(uint16_t id) = 0;

   protected:
    virtual ~Observer() = default;
  };

  explicit MediaPlayInterface(bool recording)
      : MediaPlayAudioDevice(recording) {}
  ~MediaPlayInterface() override = default;

  // `buffering` is how much may be buffered before playing (zero for local
  // files); `position_interval` the least time between position reports;
  // an open not done after a positive `open_timeout` fails with -1. 0 when
  // accepted, -1 when the player is not closed (nothing changes) or the
  // open cannot start.
  virtual int32_t OpenUri(const std::string& address,
                          const std::string& user,
                          const std::string& password,
                          Observer* observer,
                          base::TimeDelta buffering,
                          base::TimeDelta position_interval,
                          base::TimeDelta open_timeout) = 0;
  // A local file; its path is never read as an address.
  virtual int32_t OpenFile(const std::string& path,
                           Observer* observer,
                           base::TimeDelta position_interval) = 0;
  // -1 unless playing (true) or paused (false).
  virtual int32_t Pause(bool pause) = 0;
  virtual int32_t GetState() = 0;
  // Milliseconds; -1 unless playing or paused.
  virtual int64_t GetPosition() = 0;
  virtual int32_t Seek(int64_t position_ms) = 0;
  // Milliseconds; 0 when unknown or not playing or paused.
  virtual int64_t GetDuration() = 0;

  // Both devices are kind 6 and share the player's id.
  int GetKind() override { return 6; }
  uint16_t GetId() override = 0;
};

// A VLC player while the "vlc" plug-in is loaded, else an FFmpeg player.
// `recording` is the audio device's recording flag.
std::unique_ptr<MediaPlayInterface> CreateMediaPlayer(bool recording);

}  // namespace vv

#endif  // CORE_VV_INCLUDE_MEDIA_PLAY_INTERFACE_H_
