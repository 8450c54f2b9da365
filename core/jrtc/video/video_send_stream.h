// One library send stream: takes the frames of its source, encodes them on
// its own thread ("JrtcVideoEncoder") and hands the RTP packets to its
// Transport on that thread.
//
// The source delivers on its own thread; the stream keeps only the newest
// picture that waits for the encoder, so a slow encoder skips pictures
// instead of queueing them. Control calls come from any thread.
#ifndef CORE_JRTC_VIDEO_VIDEO_SEND_STREAM_H_
#define CORE_JRTC_VIDEO_VIDEO_SEND_STREAM_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "base/thread.h"
#include "core/jrtc/api/transport.h"
#include "core/jrtc/api/video_encoder.h"
#include "core/jrtc/api/video_send_stream_control.h"
#include "core/jrtc/api/video_source_interface.h"
#include "core/jrtc/rtp_video/video_rtp_packetizer.h"

namespace jrtc {

class VideoSendStream : public VideoSendStreamControl,
                        public VideoSinkInterface,
                        public EncodedImageCallback {
 public:
  struct Stats {
    int64_t frames_encoded = 0;
    int64_t frames_skipped = 0;
    int64_t packets_sent = 0;
    int64_t key_frames = 0;
  };

  // `codec` must be of a type the encoder factory offers (checked by the
  // engine). Attaches itself to `source` at once.
  VideoSendStream(int stream_id,
                  Transport* transport,
                  VideoSourceInterface* source,
                  int send_mode,
                  const VideoCodec& codec);
  ~VideoSendStream() override;

  void SetEncoderMode(int mode);
  void SetCodec(const VideoCodec& codec);
  void SetRates(int bitrate_kbps, int frame_rate);
  void SetSending(bool sending);
  void RequestKeyFrame();
  Stats stats() const;

  // VideoSendStreamControl:
  void SetSendMode(int mode) override;
  void RequestFrame() override;

  // VideoSinkInterface (source thread):
  void OnFrame(const VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

 private:
  struct Settings {
    VideoCodec codec;
    int encoder_mode = 0;
    std::optional<std::pair<int, int>> rates;
  };

  // On the encoder thread.
  void EncodePending();
  bool EnsureEncoder(const Settings& settings, const VideoFrame& frame);
  void OnEncodedImage(const EncodedImage* image) override;
  void DestroyEncoder();

  const int stream_id_;
  Transport* const transport_;
  VideoSourceInterface* const source_;

  mutable base::Lock lock_;
  Settings settings_;
  uint64_t settings_version_ = 1;
  int send_mode_;
  bool sending_ = false;
  bool frame_requested_ = false;
  bool key_frame_requested_ = false;
  std::optional<VideoFrame> pending_;
  bool encode_posted_ = false;
  Stats stats_;

  // Encoder thread state.
  VideoEncoder* encoder_ = nullptr;
  uint64_t encoder_version_ = 0;
  int encoder_width_ = 0;
  int encoder_height_ = 0;
  std::unique_ptr<VideoRtpPacketizer> packetizer_;
  SEQUENCE_CHECKER(encoder_sequence_);

  base::Thread thread_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VIDEO_VIDEO_SEND_STREAM_H_
