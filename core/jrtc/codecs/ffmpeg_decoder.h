// H.264 and VP8 decoding through FFmpeg's own decoders, without frame
// threading so that each picture comes out of the Decode call that completes
// it. Pictures of other pixel formats are converted to I420. One thread at a
// time.
#ifndef CORE_JRTC_CODECS_FFMPEG_DECODER_H_
#define CORE_JRTC_CODECS_FFMPEG_DECODER_H_

#include <memory>
#include <vector>

#include "core/jrtc/api/i420_buffer.h"
#include "core/jrtc/api/video_decoder.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace jrtc {

class FfmpegDecoder : public VideoDecoder {
 public:
  FfmpegDecoder();
  ~FfmpegDecoder() override;

  int InitDecode(int codec_type,
                 int width,
                 int height,
                 int max_framerate) override;
  void RegisterDecodeCompleteCallback(DecodedImageCallback* callback) override;
  int Decode(const EncodedImage& image,
             bool missing_frames,
             int64_t render_time_ms) override;
  int Release() override;

 private:
  int DeliverFrames(const EncodedImage& image, int64_t render_time_ms);
  // A buffer of the size that no frame holds any more, or a new one.
  I420Buffer* FreeBuffer(int width, int height);

  DecodedImageCallback* callback_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVFrame* av_frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int codec_type_ = 0;
  // Output pictures, reused once the frames made from them are gone.
  std::vector<std::unique_ptr<I420Buffer>> buffers_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_FFMPEG_DECODER_H_
