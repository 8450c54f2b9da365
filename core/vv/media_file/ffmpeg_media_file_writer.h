// vv::FFMpegMediaFileWriter: the program's media file writer. I420 pictures
// and 16-bit sound are encoded with FFmpeg (the container's default codecs)
// and multiplexed into an mp4 file, an flv file or an flv live stream.
//
// Threads: made, initialised and deleted on the owner's thread. The
// multiplexer (header, packets, trailer) runs on the recorder pool's thread,
// the video encoder on writer pool B's, the audio encoder on writer pool
// A's; frames may come from any thread and never wait for encoding. Only
// the newest picture waits while one is encoded (faster pictures are
// dropped); every sound block is queued. Sound timestamps count samples;
// a picture is stamped with its capture time on the sound's clock (where
// the sound played when it was taken, from the blocks' capture times), so
// dropped pictures leave gaps and sound and picture stay together under
// load. A picture without a time follows the last one by one frame, and
// the sound starts where its first block's time falls after the first
// picture's.
//
// A writer for encoded pictures (`encoded_video` set) has no video encoder:
// each H.264 access unit is copied into the file on the multiplexer's
// thread. The file is opened at once, but its header waits for the first
// key frame that carries the parameter sets (the stream's codec parameters
// come from them); pictures before it, and sound, are dropped. VP8
// pictures, which neither container keeps, are decoded and encoded again
// as H.264 on the multiplexer's thread, at the first key frame's size. Picture
// timestamps come from the frames' 90 kHz timestamps, counted from the
// first picture written.
//
// Deleting the writer detaches the encoders and queues the close on the
// multiplexer's thread, after every packet already queued: the encoders are
// drained (the pictures held for look-ahead and the last partial sound
// frame are written), then the trailer, then the file is closed.
#ifndef CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_
#define CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_

#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/time.h"
#include "core/vv/media_file/media_file_writer.h"

namespace base {
class TickClock;
}  // namespace base

namespace vv {

class FFMpegMediaFileWriter : public MediaFileWriter {
 public:
  // Without the media engine's pools every Initialize is false.
  FFMpegMediaFileWriter(ErrorCallback error_callback,
                        NewFileCallback new_file_callback);
  FFMpegMediaFileWriter(const FFMpegMediaFileWriter&) = delete;
  FFMpegMediaFileWriter& operator=(const FFMpegMediaFileWriter&) = delete;
  ~FFMpegMediaFileWriter() override;

  bool Initialize(const MediaRecordFileParams& params,
                  const MediaRecordFormat& format,
                  OpenedCallback callback) override;
  void OnVideoFrame(const VideoFrame& frame,
                    const base::TimeTicks& time) override;
  void OnAudioFrame(const scoped_refptr<base::RefCountedBytes>& pcm,
                    int32_t frames,
                    int32_t sample_rate,
                    int32_t channels,
                    const base::TimeTicks& time) override;
  // Written only by a writer made for encoded pictures.
  void OnEncodedVideoFrame(const EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records) override;

  // How long a live output's network call (connecting, a write, the
  // close) may wait before it is given up: an address that accepts and
  // never answers fails the open with the live code, a stalled one fails
  // the write. 10 s unless set; process-wide, for writers opened later.
  static void SetLiveTimeoutForTesting(base::TimeDelta timeout);

  // The clock of the duration limit; before Initialize. Not owned.
  void SetTickClockForTesting(const base::TickClock* clock);
  // Returns once every picture and sound block given so far is encoded and
  // its packets are written (or dropped).
  void FlushForTesting();

  // The callbacks as given; they are consumed when they run.
  const ErrorCallback& error_callback() const;
  const NewFileCallback& new_file_callback() const;

 private:
  class Core;
  class VideoEncoder;
  class AudioEncoder;

  scoped_refptr<Core> core_;
  scoped_refptr<VideoEncoder> video_;
  scoped_refptr<AudioEncoder> audio_;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_
