// The recording contract: a record source (a recorder) hands one stream of
// pictures and sound, in one format, to any number of record sinks (files,
// live outputs). The source calls OnStart once its first media arrived, then
// the data operations from its media threads with its sink lock held, then
// OnStop. A sink may pause and resume its own delivery through the handle it
// got in OnStart; once PauseSink returns no data call to it runs until
// ResumeSink.
#ifndef CORE_VV_INCLUDE_MEDIA_RECORD_H_
#define CORE_VV_INCLUDE_MEDIA_RECORD_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace base {
class TimeTicks;
}  // namespace base

namespace vv {

class VideoFrame;

// The format of a recording. The audio half is valid for 8000, 16000,
// 32000, 44100 or 48000 Hz with 1 or 2 channels; the video half for 1 to 30
// pictures per second of at least 4 x 4 pixels.
struct MediaRecordFormat {
  int32_t sample_rate = 16000;
  int32_t channels = 1;
  int32_t frame_rate = 15;
  int32_t width = 0;
  int32_t height = 0;
};

// One whole encoded video frame: the frame bundle of its packets (shared,
// never copied) with the frame's tag, sequence and key flag.
struct EncodedVideoFrame {
  int32_t frame_tag = 0;
  uint16_t sequence = 0;
  bool key_frame = false;
  scoped_refptr<base::RefCountedMemory> payload;
};

class MediaRecordSink {
 public:
  class Source {
   public:
    virtual void PauseSink(MediaRecordSink* sink) = 0;
    virtual void ResumeSink(MediaRecordSink* sink) = 0;
    virtual ~Source() = default;
  };

  virtual ~MediaRecordSink() = default;
  // `source` stays valid until OnStop.
  virtual void OnStart(Source* source, const MediaRecordFormat& format) = 0;
  virtual void OnStop() = 0;
  virtual void OnVideoFrame(const VideoFrame& frame,
                            const base::TimeTicks& time) = 0;
  // Interleaved signed 16-bit samples, `frames` per channel.
  virtual void OnAudioData(const scoped_refptr<base::RefCountedBytes>& pcm,
                           int frames,
                           int sample_rate,
                           int channels,
                           const base::TimeTicks& time) = 0;
  // `records`: the 8-byte records that came with the frame.
  virtual void OnEncodedVideoFrame(const EncodedVideoFrame& frame,
                                   const std::vector<uint64_t>& records) = 0;
};

class MediaRecordSource {
 public:
  virtual ~MediaRecordSource() = default;
  // Sinks are not owned; a sink is removed before it dies.
  virtual void AddSink(MediaRecordSink* sink) = 0;
  virtual void RemoveSink(MediaRecordSink* sink) = 0;
};

}  // namespace vv

#endif  // CORE_VV_INCLUDE_MEDIA_RECORD_H_
