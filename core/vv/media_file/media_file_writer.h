// vv::MediaFileWriter: what a recording file writes one output file (or
// live stream) through, and vv::MediaRecordFileParams, the settings of a
// recording's output. The owner makes a writer, initialises it once, hands
// it pictures and sound from any thread, and deletes it to end the file.
#ifndef CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_
#define CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "core/vv/include/media_record.h"

namespace base {
class TimeTicks;
}  // namespace base

namespace vv {

class VideoFrame;

struct MediaRecordFileParams {
  // UTF-8 path of the file, or the live address for kind 3.
  std::string path;
  // 0 (and any kind but 1, 2, 3, 5): mp4; 1: flv; 2: no file; 3: flv live
  // stream, never split; 5: mkv.
  int32_t kind = 0;
  // 0..100: where the video bit rate lies between the size's minimum and
  // maximum rate.
  int32_t quality = 80;
  // Non-zero: no writer is made for the file.
  int32_t no_writer = 0;
  // Non-zero: the pictures come already encoded (OnEncodedVideoFrame), as
  // H.264 access units in Annex B form, written as they are from the first
  // key frame that carries its parameter sets, or as VP8 frames, which
  // neither container keeps and which are encoded again as H.264 from the
  // first key frame on; raw pictures are then ignored.
  int32_t encoded_video = 0;
  // 1: split_limit counts minutes; otherwise bytes.
  int32_t split_mode = 0;
  // Size or duration after which the writer asks for a new file; 0 or less
  // for none.
  int64_t split_limit = -1;
  // Number of the file being written, -1 before the first.
  int32_t file_index = -1;
};

class MediaFileWriter {
 public:
  // Run with the file's path and status code 3 when a packet cannot be
  // written to it.
  using ErrorCallback =
      base::RepeatingCallback<void(const std::string& path, int32_t status)>;
  // Run once the file has reached its size or duration limit.
  using NewFileCallback = base::RepeatingCallback<void()>;
  // Run once with the path and 0 (open, header written), 1 (could not be
  // opened) or 2 (a live stream could not be opened).
  using OpenedCallback =
      base::OnceCallback<void(const std::string& path, int32_t result)>;

  virtual ~MediaFileWriter() = default;

  // Once, before any frame. False when the output cannot be set up; the
  // callback then never runs.
  virtual bool Initialize(const MediaRecordFileParams& params,
                          const MediaRecordFormat& format,
                          OpenedCallback callback) = 0;
  // I420 pictures of the format's size; any thread.
  virtual void OnVideoFrame(const VideoFrame& frame,
                            const base::TimeTicks& time) = 0;
  // Interleaved signed 16-bit samples at the format's rate and channels;
  // any thread.
  virtual void OnAudioFrame(const scoped_refptr<base::RefCountedBytes>& pcm,
                            int32_t frames,
                            int32_t sample_rate,
                            int32_t channels,
                            const base::TimeTicks& time) = 0;
  // An encoded picture, any thread. `records`: the 8-byte records that
  // came with it; the first, when there is one, holds the picture's 90 kHz
  // timestamp in its low 32 bits (otherwise the arrival time is taken).
  virtual void OnEncodedVideoFrame(const EncodedVideoFrame& frame,
                                   const std::vector<uint64_t>& records) = 0;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_
