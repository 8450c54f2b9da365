// vv::VLCPlayer: the media player over the "vlc" plug-in, which demuxes and
// decodes. The player lends the plug-in an I420 buffer per picture and
// hands each filled one to the video sinks on the plug-in's thread; sound
// comes as 16-bit chunks that the "VLCPlayer" thread buffers in a ring and
// gives to the audio sinks in 10-ms blocks. Plug-in notices become observer
// events on the owner thread. It has no suspension and no error event:
// failures are told through OnOpened only.
#ifndef CORE_VV_MEDIA_PLAYER_VLC_PLAYER_H_
#define CORE_VV_MEDIA_PLAYER_VLC_PLAYER_H_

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
#include "core/jbase/ring_buffer.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/vlc_plugin_api.h"

namespace vv {

class I420Buffer;

class VLCPlayer : public MediaPlayInterface {
 public:
  explicit VLCPlayer(bool recording);
  VLCPlayer(const VLCPlayer&) = delete;
  VLCPlayer& operator=(const VLCPlayer&) = delete;
  ~VLCPlayer() override;

  // The plug-in's address for a local path.
  static std::string FileAddress(const std::string& path);
  // The answers to the plug-in's format proposals. Sound becomes 16-bit
  // interleaved ("S16N") within 16,000..48,000 Hz and 1..2 channels. Only
  // I420 pictures of sides 1..8,192 and at most kVlcMaxPicturePixels are
  // accepted (false otherwise, touching nothing), with their plane pitches
  // and line counts.
  static void NegotiateAudioFormat(char* format,
                                   unsigned* rate,
                                   unsigned* channels);
  static bool NegotiateVideoFormat(const char* chroma,
                                   unsigned width,
                                   unsigned height,
                                   unsigned* pitches,
                                   unsigned* lines);

  // The picture callbacks the plug-in is given and their context, for the
  // format fuzzer, which plays the plug-in's part. The lock callback lends
  // nothing (null planes) unless the last format was accepted; the display
  // callback passes on only what was lent.
  struct PictureCallbacks {
    VlcVideoFormatCallback format;
    VlcVideoLockCallback lock;
    VlcVideoDisplayCallback display;
    void* context;
  };
  PictureCallbacks GetPictureCallbacksForTesting();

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
  int32_t GetState() override { return state_; }
  int64_t GetPosition() override;
  int32_t Seek(int64_t position_ms) override;
  int64_t GetDuration() override;
  uint16_t GetId() override;

  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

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
  struct VideoContext;
  struct AudioContext;

  // Plug-in callbacks, on the plug-in's threads.
  static void OnParsed(int32_t result, void* opaque);
  static void OnDuration(int64_t ms, void* opaque);
  static void OnPlayerError(void* opaque);
  static void OnEnd(void* opaque);
  static void OnTime(int64_t ms, void* opaque);
  static void OnAudioPlay(void* context,
                          const void* samples,
                          unsigned count,
                          int64_t delay_us);
  static int OnAudioFormat(void** context,
                           char* format,
                           unsigned* rate,
                           unsigned* channels);
  static void OnAudioCleanup(void* context);
  static unsigned OnVideoFormat(void** context,
                                char* chroma,
                                unsigned* width,
                                unsigned* height,
                                unsigned* pitches,
                                unsigned* lines);
  static void* OnVideoLock(void* context, void** planes);
  static void OnVideoDisplay(void* context, void* picture);
  static void OnVideoCleanup(void* context);

  // Owner thread.
  void StartPlaying(int32_t parse_result);
  void OnOpenTimeout();
  // Ends an open or a playing that cannot go on, telling the observer once.
  void Fail();
  void OnVideoFormatTask(int width, int height);
  void OnAudioFormatTask(int rate, int channels);
  void InternalClose();
  void StartPump(int rate, int channels);

  // "VLCPlayer" thread.
  void SetUpRing(int rate, int channels);
  void ResetRing();
  void Append(std::vector<uint8_t> bytes);
  void AudioTick(int rate, int channels);

  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  const scoped_refptr<base::SingleThreadTaskRunner> owner_;

  // Read by the plug-in's threads.
  std::atomic<int32_t> state_{kMediaPlayClosed};
  Observer* observer_ = nullptr;
  base::TimeDelta position_interval_;
  double volume_ = 1.0;
  base::Lock format_lock_;
  int picture_width_ = 0;   // format_lock_
  int picture_height_ = 0;  // format_lock_
  int audio_rate_ = 0;      // format_lock_
  int audio_channels_ = 0;  // format_lock_

  VlcPluginInstance* instance_ = nullptr;
  std::unique_ptr<VideoContext> video_context_;
  std::unique_ptr<AudioContext> audio_context_;
  std::unique_ptr<base::Thread> thread_;
  std::unique_ptr<base::FakeWorker> audio_pump_;

  // "VLCPlayer" thread only.
  std::vector<uint8_t> scratch_;
  std::unique_ptr<base::RingBuffer> ring_;

  // The plug-in's time-notice thread only.
  base::TimeTicks last_position_report_;
  // Owner thread: whether this open's playing was started.
  bool play_started_ = false;

  base::Lock video_lock_;
  std::vector<VideoSinkInterface*> video_sinks_;  // video_lock_
  base::Lock audio_lock_;
  std::vector<AudioSinkInterface*> audio_sinks_;  // audio_lock_

  base::WeakPtr<VLCPlayer> weak_self_;
  base::WeakPtrFactory<VLCPlayer> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_VLC_PLAYER_H_
