// vv::MediaRecoder: the conference media recorder over one video mixer and
// one audio mixer of the media engine (see media_record_interface.h).
//
// Threads: every operation, the mixers' first-frame notices and the sinks'
// OnStart and OnStop on the owning thread; the mixed pictures on the video
// mixer's thread and the mixed sound on the audio mixer's, each handed to
// the sinks that are not paused with the sink lock held. So a sink must not
// call back into the recorder from a data call, and once PauseSink returned
// no data call to that sink runs until ResumeSink.
#ifndef CORE_VV_RECORD_MEDIA_RECORDER_H_
#define CORE_VV_RECORD_MEDIA_RECORDER_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/video/video_mixer.h"
#include "core/vv/voice/audio_mixer.h"

namespace vv {

class MediaRecoder : public MediaRecordInterface,
                     public VideoMixerInterface::Observer,
                     public AudioMixerInterface::Observer,
                     public VideoMixerInterface::MixedCallback,
                     public AudioMixerInterface::MixedCallback {
 public:
  MediaRecoder();
  MediaRecoder(const MediaRecoder&) = delete;
  MediaRecoder& operator=(const MediaRecoder&) = delete;
  ~MediaRecoder() override;

  // MediaRecordSource:
  void AddSink(MediaRecordSink* sink) override;
  void RemoveSink(MediaRecordSink* sink) override;
  // VideoSourceInterface: the composed pictures while recording.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  // MediaRecordInterface:
  int Start(const MediaRecordFormat& format) override;
  int Stop() override;
  MediaRecordFormat GetFormat() override;
  void SetLayoutType(int layout_type) override;
  void SetScaleMode(int scale_mode) override;
  void SetBackgroundImage(const base::FilePath& path) override;
  void AddVideoSource(VideoSourceInterface* source) override;
  void InsertVideoSource(VideoSourceInterface* source, int index) override;
  void MoveVideoSource(VideoSourceInterface* source, int index) override;
  void RemoveVideoSource(VideoSourceInterface* source) override;
  int GetVideoSourceCount() override;
  bool HasVideoSources() override;
  VideoSourceInterface* GetVideoSource(int index) override;
  bool ContainsVideoSource(VideoSourceInterface* source) override;
  int GetVideoSourceIndex(VideoSourceInterface* source) override;
  void AddAudioSource(AudioSourceInterface* source) override;
  void RemoveAudioSource(AudioSourceInterface* source) override;

 private:
  class SourceImpl : public MediaRecordSink::Source {
   public:
    explicit SourceImpl(MediaRecoder* recorder) : recorder_(recorder) {}
    void PauseSink(MediaRecordSink* sink) override;
    void ResumeSink(MediaRecordSink* sink) override;

   private:
    MediaRecoder* const recorder_;
  };
  struct SinkEntry {
    MediaRecordSink* sink;
    bool paused;
  };

  void OnFirstFrameVideoDataArrived() override;
  void OnFirstFrameAudioDataArrived() override;
  void OnMixedVideo(const VideoFrame& frame,
                    const base::TimeTicks& time) override;
  void OnMixedAudio(const media::AudioBus* audio,
                    const base::TimeTicks& time) override;
  void OnMediaArrived();
  void Begin();
  void SetPaused(MediaRecordSink* sink, bool paused);
  std::vector<SinkEntry>::iterator FindSink(MediaRecordSink* sink);

  bool start_requested_ = false;
  MediaRecordFormat format_;
  bool media_arrived_ = false;
  bool running_ = false;
  std::unique_ptr<VideoMixerInterface> video_mixer_;
  std::unique_ptr<AudioMixerInterface> audio_mixer_;
  std::unique_ptr<SourceImpl> source_;
  std::vector<SinkEntry> sinks_;
  base::Lock sinks_lock_;
  // The preview sinks.
  std::vector<VideoSinkInterface*> preview_sinks_;
  base::Lock preview_lock_;
};

}  // namespace vv

#endif  // CORE_VV_RECORD_MEDIA_RECORDER_H_
