// One library receive stream: takes RTP packets from any thread, and on its
// own thread ("JrtcVideoDecoder") reassembles pictures, decodes them and
// hands the frames to its sinks; size changes and key-frame requests go to
// its listener on that thread.
//
// At most kMaxQueuedPackets packets wait for the thread; more are refused,
// so a stalled decoder cannot make the queue grow without end.
#ifndef CORE_JRTC_VIDEO_VIDEO_RECEIVE_STREAM_H_
#define CORE_JRTC_VIDEO_VIDEO_RECEIVE_STREAM_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/sequence_checker.h"
#include "base/thread.h"
#include "core/jrtc/api/video_decoder.h"
#include "core/jrtc/api/video_engine.h"
#include "core/jrtc/rtp_video/video_frame_assembler.h"
#include "core/jrtc/video/video_source_broadcaster.h"

namespace base {
class TickClock;
}

namespace jrtc {

class VideoReceiveStream : public DecodedImageCallback {
 public:
  static constexpr int kMaxQueuedPackets = 4096;

  struct Stats {
    int64_t packets_received = 0;
    int64_t packets_refused = 0;
    int64_t frames_decoded = 0;
    int64_t decode_errors = 0;
    int64_t key_frame_requests = 0;
  };

  // `clock` (not owned) times the reorder window; null for the real clock.
  VideoReceiveStream(int stream_id,
                     VideoEngine::Listener* listener,
                     const base::TickClock* clock = nullptr);
  ~VideoReceiveStream() override;

  VideoSourceInterface* source() { return &broadcaster_; }

  // Any thread. -1 when the packet is empty or the queue is full.
  int DeliverPacket(const CopyOnWriteBuffer& packet, int codec_type);
  void Reset();
  void GetVideoSize(int* width, int* height) const;
  Stats stats() const;

  // Runs `done` on the stream's thread after everything delivered before
  // (tests wait on it).
  void Flush(base::OnceClosure done);

 private:
  // On the stream's thread.
  void Receive(CopyOnWriteBuffer packet, int codec_type);
  void OnAssembledFrame(const EncodedImage& image, bool after_loss);
  void OnKeyFrameNeeded();
  int OnDecodedImage(VideoFrame& frame) override;
  void ResetOnThread();
  void DestroyDecoder();

  const int stream_id_;
  VideoEngine::Listener* const listener_;
  VideoSourceBroadcaster broadcaster_;

  std::atomic<int> queued_{0};
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::atomic<int64_t> packets_received_{0};
  std::atomic<int64_t> packets_refused_{0};
  std::atomic<int64_t> frames_decoded_{0};
  std::atomic<int64_t> decode_errors_{0};
  std::atomic<int64_t> key_frame_requests_{0};

  // Thread state.
  std::unique_ptr<VideoFrameAssembler> assembler_;
  VideoDecoder* decoder_ = nullptr;
  int decoder_codec_ = 0;
  SEQUENCE_CHECKER(decode_sequence_);

  base::Thread thread_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VIDEO_VIDEO_RECEIVE_STREAM_H_
