// The library's video engine: owns the send and receive streams it made,
// keyed by ids from 1 upwards (0 means "none"), and offers the codec list.
// Every operation takes the engine's lock only to find a stream; the streams
// do their own threading.
#ifndef CORE_JRTC_VIDEO_VIDEO_ENGINE_IMPL_H_
#define CORE_JRTC_VIDEO_VIDEO_ENGINE_IMPL_H_

#include <map>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/api/video_engine.h"

namespace base {
class TickClock;
}

namespace jrtc {

class VideoReceiveStream;
class VideoSendStream;

class VideoEngineImpl : public VideoEngine {
 public:
  // `clock` (not owned) times the receive streams' reorder windows; null for
  // the real clock.
  explicit VideoEngineImpl(const base::TickClock* clock = nullptr);
  ~VideoEngineImpl() override;

  // Deletes every stream.
  void DeleteAllStreams();
  int set_up_value() const { return set_up_value_; }

  // VideoEngine:
  int SetUp(int value) override;
  const VideoCodecList* GetCodecList() override;
  VideoSendStreamControl* CreateSendStream(int* stream_id,
                                           Transport* transport,
                                           VideoSourceInterface* source,
                                           int stream_mode,
                                           const VideoCodec& codec) override;
  int DeleteSendStream(int stream_id) override;
  int SetEncoderMode(int stream_id, int mode) override;
  int SetSendCodec(int stream_id, const VideoCodec& codec) override;
  int SetEncoderRates(int stream_id, int bitrate_kbps, int frame_rate) override;
  int SetSending(int stream_id, bool sending) override;
  int RequestKeyFrame(int stream_id) override;
  int CreateReceiveStream(int* stream_id,
                          VideoSourceInterface** stream,
                          Listener* listener) override;
  int DeleteReceiveStream(int stream_id) override;
  int ResetReceiveStream(int stream_id) override;
  int GetReceiveVideoSize(int stream_id, int* width, int* height) override;
  int DeliverPacket(int stream_id,
                    const CopyOnWriteBuffer& packet,
                    int value) override;

 private:
  class CodecList : public VideoCodecList {
   public:
    CodecList();
    int Count() const override;
    int GetCodec(int index, VideoCodec* codec) const override;

   private:
    std::vector<VideoCodec> codecs_;
  };

  std::shared_ptr<VideoSendStream> FindSend(int stream_id);
  std::shared_ptr<VideoReceiveStream> FindReceive(int stream_id);

  const base::TickClock* const clock_;
  const CodecList codec_list_;
  int set_up_value_ = 0;

  base::Lock lock_;
  int next_send_id_ = 1;
  int next_receive_id_ = 1;
  // Shared so that a call in progress keeps its stream alive while another
  // thread deletes it; the last holder destroys it.
  std::map<int, std::shared_ptr<VideoSendStream>> send_streams_;
  std::map<int, std::shared_ptr<VideoReceiveStream>> receive_streams_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VIDEO_VIDEO_ENGINE_IMPL_H_
