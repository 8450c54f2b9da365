// vv::FFMpegPlayer: the media player over the playback core. The core
// demuxes, decodes and keeps picture and sound in step on its own threads;
// the player turns its events into observer events on the owner thread,
// its pictures into I420 frames for the video sinks (on the core's
// "render_thread"), and pulls 10 ms of sound every 10 ms on its
// "FFPlayAudio" thread for the audio sinks.
//
// What the core tells is taken as outside data: a sound format beyond the
// bounds below is no sound, a rotation other than a quarter, half or
// three-quarter turn is none, picture sides beyond the core's bound are
// unknown (0), and nothing is told of an open the player has closed.
//
// Five seconds after the last sink went (or after the open, when none was
// ever added) it closes the core and suspends (state 3); the first sink
// added again reopens the same address without telling the observer.
#ifndef CORE_VV_MEDIA_PLAYER_FFMPEG_PLAYER_H_
#define CORE_VV_MEDIA_PLAYER_FFMPEG_PLAYER_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/jbase/fake_worker.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/include/media_play_interface.h"

namespace vv {

struct FFPlayState;
struct FFPlayPicture;

// The sound formats the player pulls (10 ms a block, at least 80 frames);
// a core that tells another plays without sound.
inline constexpr int kFFMpegPlayerMinSampleRate = 8000;
inline constexpr int kFFMpegPlayerMaxSampleRate = 384000;
inline constexpr int kFFMpegPlayerMaxChannels = 8;

class FFMpegPlayer : public MediaPlayInterface {
 public:
  explicit FFMpegPlayer(bool recording);
  FFMpegPlayer(const FFMpegPlayer&) = delete;
  FFMpegPlayer& operator=(const FFMpegPlayer&) = delete;
  ~FFMpegPlayer() override;

  // MediaPlayInterface.
  int32_t OpenUri(const std::string& address,
                  const std::string& user,
                  const std::string& password,
                  Observer* observer,
                  base::TimeDelta buffering,
                  base::TimeDelta position_interval,
                  base::TimeDelta open_timeout) override;
  int32_t OpenFile(const std::string& path,
                   Observer* observer,
                   base::TimeDelta position_interval) override;
  int32_t Pause(bool pause) override;
  int32_t GetState() override;
  int64_t GetPosition() override;
  int32_t Seek(int64_t position_ms) override;
  int64_t GetDuration() override;
  uint16_t GetId() override;

  // Sources, from any thread.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // Devices.
  DeviceName GetVideoDeviceName() override;
  DeviceName GetAudioDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
  AudioFormat GetFormat() override;
  AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double volume) override;
  double GetVolume() override { return volume_; }

 private:
  class Playback;

  struct OpenedEvent {
    int result;
    FFPlayState* audio_handle;
    int has_audio, channels, sample_rate;
    int has_video, width, height, rotation;
  };

  int32_t InternalOpen();
  void InternalClose();
  void OnOpenTimeout(int generation);
  void OnCoreOpened(int generation, OpenedEvent event);
  void AfterFirstOpen(int generation, bool has_audio, bool has_video);
  void OnCoreEnded(int generation);
  void OnCoreError(int generation, int code);
  void OnCoreUpdatePos(int generation, int64_t position);
  void DelaySuspend();
  void OnSuspendDue();
  void OnVideoSinksChanged(bool has_sinks);
  void OnAudioSinksChanged(bool has_sinks);
  void StartAudioPump();
  void AudioTick(int sample_rate, int channels);
  // A decoder's picture lent by the playback core, handed on uncopied.
  void DeliverLent(FFPlayPicture* picture,
                   const uint8_t* y,
                   int y_stride,
                   const uint8_t* u,
                   int u_stride,
                   const uint8_t* v,
                   int v_stride,
                   int width,
                   int height);
  void DeliverFrame(scoped_refptr<class I420Buffer> buffer);
  void DeliverPacked(const uint8_t* pixels,
                     int row_bytes,
                     int width,
                     int height);
  void DeliverPlanar(const uint8_t* y,
                     int y_stride,
                     const uint8_t* u,
                     int u_stride,
                     const uint8_t* v,
                     int v_stride,
                     int width,
                     int height,
                     int flip);

  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_;

  // Owner thread only.
  int32_t state_ = kMediaPlayClosed;
  std::string address_;
  std::string user_;
  std::string password_;
  base::TimeDelta buffering_;
  base::TimeDelta position_interval_;
  base::TimeDelta open_timeout_;
  Observer* observer_ = nullptr;
  // A fraction from 0 to 1, as every sound device of the engine takes it;
  // full volume at first.
  double volume_ = 1.0;
  bool has_video_sinks_ = false;
  bool has_audio_sinks_ = false;
  // Each open gets a new number; events of an older playback are dropped.
  int generation_ = 0;
  std::unique_ptr<Playback> playback_;
  std::unique_ptr<base::Thread> audio_thread_;
  std::unique_ptr<base::FakeWorker> audio_pump_;

  // Read by the picture and sound threads; written on the owner thread
  // while the core runs only at its opened event.
  std::atomic<int> rotation_{0};
  std::atomic<FFPlayState*> audio_handle_{nullptr};
  base::Lock format_lock_;
  int picture_width_ = 0;   // format_lock_
  int picture_height_ = 0;  // format_lock_
  int audio_rate_ = 0;      // format_lock_
  int audio_channels_ = 0;  // format_lock_

  base::Lock video_lock_;
  std::vector<VideoSinkInterface*> video_sinks_;  // video_lock_
  base::Lock audio_lock_;
  std::vector<AudioSinkInterface*> audio_sinks_;  // audio_lock_

  base::WeakPtr<FFMpegPlayer> weak_self_;
  base::WeakPtrFactory<FFMpegPlayer> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_FFMPEG_PLAYER_H_
