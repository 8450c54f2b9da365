// A record sink for the recording tests: keeps what it is told (the
// encoded frames it gets with their bytes and records, the audio buffers
// with their peak and format) and lets a test wait until enough has
// arrived. One made "unopenable" pauses itself when it starts, as a file
// that cannot be written would. Data calls come from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "meeting/conference/client/common/single_point_record_context.h"

namespace conf {

// The format the recording tests record at: 48 kHz stereo, 320 x 240 at
// 15 pictures a second.
inline vv::MediaRecordFormat TestFormat() {
  return vv::MediaRecordFormat{48000, 2, 15, 320, 240};
}

class TestMediaRecordFile
    : public vv::MediaRecordSink,
      public base::RefCountedThreadSafe<TestMediaRecordFile> {
 public:
  struct Frame {
    bool key_frame = false;
    int32_t frame_tag = 0;
    uint16_t sequence = 0;
    std::string bytes;
    std::vector<uint64_t> records;
  };

  explicit TestMediaRecordFile(const vv::MediaRecordFileParams& params,
                               bool opens = true);

  // vv::MediaRecordSink.
  void OnStart(Source* source, const vv::MediaRecordFormat& format) override;
  void OnStop() override;
  void OnVideoFrame(const vv::VideoFrame& frame,
                    const base::TimeTicks& time) override;
  void OnAudioData(const scoped_refptr<base::RefCountedBytes>& pcm,
                   int frames,
                   int sample_rate,
                   int channels,
                   const base::TimeTicks& time) override;
  void OnEncodedVideoFrame(const vv::EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records) override;

  const vv::MediaRecordFileParams& params() const { return params_; }
  // The sink its source knows: itself, or the sink that hands on to it.
  vv::MediaRecordSink* registered() const { return registered_; }
  void set_registered(vv::MediaRecordSink* sink) { registered_ = sink; }
  // The handle and format of the last OnStart (owner thread).
  Source* source() const { return source_; }
  const vv::MediaRecordFormat& format() const { return format_; }
  int opened() const;
  int closed() const;
  std::vector<Frame> frames() const;
  std::vector<uint16_t> sequences() const;
  size_t frame_count() const;
  int audio_buffers() const;
  // Audio buffers that came before this sink's first frame.
  int audio_before_video() const;
  int picture_frames() const;
  // The sample rate and channels of the last audio buffer.
  int audio_rate() const;
  int audio_channels() const;
  // The largest sample magnitude written so far (0 to 1).
  float audio_peak() const;
  // Waits (without a message loop) for a buffer louder than `peak`.
  bool WaitForAudioAbove(float peak, base::TimeDelta timeout);
  // Forgets the audio heard so far.
  void ClearAudio();

 private:
  friend class base::RefCountedThreadSafe<TestMediaRecordFile>;
  ~TestMediaRecordFile() override;

  const vv::MediaRecordFileParams params_;
  const bool opens_;
  vv::MediaRecordSink* registered_ = this;
  Source* source_ = nullptr;
  vv::MediaRecordFormat format_;
  mutable base::Lock lock_;
  int opened_ = 0;
  int closed_ = 0;
  std::vector<Frame> frames_;
  int audio_buffers_ = 0;
  int audio_before_video_ = 0;
  int picture_frames_ = 0;
  int audio_rate_ = 0;
  int audio_channels_ = 0;
  float audio_peak_ = 0;
  float wanted_peak_ = 2.0f;  // lock_
  base::WaitableEvent loud_audio_;
};

// A packet source that keeps nothing and hands the frames it is fed to its
// receivers, under its lock as a stream device does.
class TestPacketSource : public vv::VideoPacketSource {
 public:
  void AddPacketReceiver(vv::VideoPacketReceiver* receiver) override;
  void RemovePacketReceiver(vv::VideoPacketReceiver* receiver) override;
  void Feed(const vv::EncodedVideoFrame& frame,
            const std::vector<uint64_t>& records = {});
  size_t receiver_count();

 private:
  base::Lock lock_;
  std::vector<vv::VideoPacketReceiver*> receivers_;
};

// A frame of three bytes (the sequence's low byte, 1, 2) with tag 3.
vv::EncodedVideoFrame TestEncodedFrame(bool key, uint16_t sequence);

// Makes test sinks and keeps every one it made, by path: the context owns
// a sink that hands everything on to the kept one, so a test can look at
// what a participant's file heard after the context let go of it. It can
// refuse to make sinks, or make sinks that pause themselves. Outlives the
// contexts it makes sinks for; one thread.
class TestMediaRecordFiles {
 public:
  TestMediaRecordFiles();
  ~TestMediaRecordFiles();

  SinglePointRecordContext::FileFactory Factory();
  // The latest sink made for `path`, or null.
  scoped_refptr<TestMediaRecordFile> Get(const std::string& path) const;
  size_t size() const { return files_.size(); }
  void set_refuse(bool refuse) { refuse_ = refuse; }
  void set_unopenable(bool unopenable) { unopenable_ = unopenable; }

 private:
  std::unique_ptr<vv::MediaRecordSink> Make(
      const vv::MediaRecordFileParams& params);

  bool refuse_ = false;
  bool unopenable_ = false;
  std::map<std::string, scoped_refptr<TestMediaRecordFile>> files_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_MEDIA_RECORD_FILE_H_
