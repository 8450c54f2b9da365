// vv::SinglePointMediaRecorder: one participant's single-point recorder, a
// record source. It takes the whole encoded frames of at most one packet
// source and hands them on unchanged, from the first key frame on, with
// the mix of its audio sources converted to 16-bit PCM, to its sinks.
// Nothing is decoded or encoded here.
//
// Each sink gets video from a key frame on: a sink added while recording
// first gets the frames since the last key frame, one resumed after a
// pause waits for the next key frame, and so do all when another stream is
// attached. Audio goes only to sinks that have
// had their first frame.
//
// Threads: every operation and the destructor on the thread that made it
// (it needs a task runner). Frames arrive on the packet source's thread
// and mixed audio on the audio pool thread; both reach the sinks under the
// recorder's sink lock, so a sink's data operations must not call back
// into the recorder. Lock order: the receiver's lock, then the sink lock.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "core/vv/voice/audio_mixer.h"
#include "meeting/conference/client/common/single_point_record_interfaces.h"

namespace vv {

class SinglePointMediaRecorder : public SinglePointMediaRecordInterface,
                                 public AudioMixerInterface::Observer,
                                 public AudioMixerInterface::MixedCallback {
 public:
  // The packet source's receiver: keeps the frames since the last key
  // frame and hands them to the recorder's sinks while delivering.
  class RtpPacketRecviver : public VideoPacketReceiver {
   public:
    // More frames than this since a key frame are not kept for sinks that
    // join later; they wait for the next key frame.
    static constexpr size_t kMaxKeptFrames = 900;

    explicit RtpPacketRecviver(SinglePointMediaRecorder* owner);
    RtpPacketRecviver(const RtpPacketRecviver&) = delete;
    RtpPacketRecviver& operator=(const RtpPacketRecviver&) = delete;
    ~RtpPacketRecviver() override;

    // VideoPacketReceiver, on the source's thread.
    void OnVideoFrame(const EncodedVideoFrame& frame,
                      const std::vector<uint64_t>& records) override;

    // Owner thread. Starting delivers the kept frames, from their key
    // frame, with the next frame; stopping waits for a delivery running.
    void SetDelivering(bool delivering);
    // Hands the kept frames to `sink`'s entry when it has had no frame.
    void CatchUp(MediaRecordSink* sink);
    // A new stream: its frames do not continue the old one's, so the kept
    // frames go and every sink waits for the new stream's key frame.
    void Restart();

    struct Kept {
      EncodedVideoFrame frame;
      std::vector<uint64_t> records;
    };

    VideoPacketSource* stream = nullptr;  // owner thread

   private:
    void NoticeFirstKeyFrame();

    SinglePointMediaRecorder* const owner_;
    const scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
    base::Lock lock_;
    bool key_frame_seen_ = false;  // lock_
    bool delivering_ = false;      // lock_
    // From the last key frame on (when its front is one); `delivered_` of
    // them have gone to the sinks.
    std::deque<Kept> kept_;  // lock_
    size_t delivered_ = 0;   // lock_
    base::WeakPtr<RtpPacketRecviver> weak_this_;
    base::WeakPtrFactory<RtpPacketRecviver> weak_factory_{this};
  };

  SinglePointMediaRecorder();
  SinglePointMediaRecorder(const SinglePointMediaRecorder&) = delete;
  SinglePointMediaRecorder& operator=(const SinglePointMediaRecorder&) = delete;
  ~SinglePointMediaRecorder() override;

  // MediaRecordSource.
  void AddSink(MediaRecordSink* sink) override;
  void RemoveSink(MediaRecordSink* sink) override;
  // SinglePointMediaRecordInterface.
  int Start(const MediaRecordFormat& format) override;
  int Stop() override;
  MediaRecordFormat GetFormat() override;
  void SetMediaStream(VideoPacketSource* source) override;
  void AddAudioSource(AudioSourceInterface* source) override;
  void RemoveAudioSource(AudioSourceInterface* source) override;

  VideoPacketSource* media_stream() const;
  bool HasAudioSource(AudioSourceInterface* source) const;
  // Sinks started and frames being delivered.
  bool recording() const;

  // AudioMixerInterface::Observer, on the audio pool thread.
  void OnFirstFrameAudioDataArrived() override {}
  // AudioMixerInterface::MixedCallback, on the audio pool thread.
  void OnMixedAudio(const media::AudioBus* audio,
                    const base::TimeTicks& time) override;

 private:
  class SinkHandle;
  struct SinkEntry {
    MediaRecordSink* sink = nullptr;
    bool paused = false;
    // The sink has had a key frame and takes every frame and the audio.
    bool synced = false;
  };

  // Owner thread, when the receiver saw its first key frame.
  void OnFirstKeyFrame();
  void BeginRecording();
  // The receiver's lock held.
  void DeliverLocked(const EncodedVideoFrame& frame,
                     const std::vector<uint64_t>& records);
  void CatchUpLocked(MediaRecordSink* sink,
                     const std::deque<RtpPacketRecviver::Kept>& frames,
                     size_t count);
  void UnsyncSinks();
  void PauseSink(MediaRecordSink* sink);
  void ResumeSink(MediaRecordSink* sink);
  SinkEntry* FindLocked(MediaRecordSink* sink);

  // Owner thread.
  bool started_ = false;
  MediaRecordFormat format_;
  bool video_ready_ = false;
  bool sinks_started_ = false;
  std::unique_ptr<RtpPacketRecviver> receiver_;
  std::unique_ptr<AudioMixerInterface> audio_mixer_;
  std::unique_ptr<SinkHandle> source_;

  mutable base::Lock sinks_lock_;
  // Changed on the owner thread under sinks_lock_; the media threads walk
  // it under sinks_lock_.
  std::vector<SinkEntry> sinks_;
  SEQUENCE_CHECKER(sequence_checker_);
};

std::unique_ptr<SinglePointMediaRecordInterface>
CreateSinglePointMediaRecorder();

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_MEDIA_RECORDER_H_
