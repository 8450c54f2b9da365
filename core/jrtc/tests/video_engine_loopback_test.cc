// A send stream and a receive stream of one engine joined by a loopback
// transport: pictures go in at the source and come out at the sink.
#include <atomic>
#include <vector>

#include "base/lock.h"
#include "base/waitable_event.h"
#include "core/jrtc/api/engine_interface.h"
#include "core/jrtc/api/factory_interface.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/api/video_engine.h"
#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "core/jrtc/video/video_source_broadcaster.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// Carries packets to a receive stream, optionally losing some.
class LoopbackTransport : public Transport {
 public:
  explicit LoopbackTransport(VideoEngine* engine) : engine_(engine) {}

  int SendRtp(int stream_id,
              const CopyOnWriteBuffer& packet,
              const PacketOptions& options) override {
    base::AutoLock lock(lock_);
    last_stream_id = stream_id;
    ++packets;
    if (options.key_frame && options.last_packet)
      ++key_frames;
    RtpHeader header;
    EXPECT_EQ(ParseRtpHeader(packet.data(), packet.size(), &header),
              RtpParseResult::kOk);
    EXPECT_LE(packet.size(), 1200u);
    if (drop_next > 0) {
      --drop_next;
      return 0;
    }
    if (receive_id > 0)
      engine_->DeliverPacket(receive_id, packet, options.value);
    return 0;
  }

  base::Lock lock_;
  VideoEngine* const engine_;
  int receive_id = 0;
  int drop_next = 0;
  int last_stream_id = -1;
  int packets = 0;
  int key_frames = 0;
};

class CountingSink : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    base::AutoLock lock(lock_);
    widths.push_back(frame.width());
    if (static_cast<int>(widths.size()) >= wanted)
      done.Signal();
    arrived.Signal();
  }
  int count() {
    base::AutoLock lock(lock_);
    return static_cast<int>(widths.size());
  }

  base::Lock lock_;
  std::vector<int> widths;
  int wanted = 1;
  base::WaitableEvent done{base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED};
  // Signalled at every picture; paces the senders of the tests.
  base::WaitableEvent arrived{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                              base::WaitableEvent::InitialState::NOT_SIGNALED};
};

class RecordingListener : public VideoEngine::Listener {
 public:
  void OnVideoSizeChanged(int stream_id, int width, int height) override {
    base::AutoLock lock(lock_);
    sizes.push_back({stream_id, width, height});
  }
  void OnKeyFrameRequested(int stream_id) override {
    requests.fetch_add(1);
    if (on_request)
      on_request(stream_id);
  }
  struct Size {
    int stream_id, width, height;
  };
  base::Lock lock_;
  std::vector<Size> sizes;
  std::atomic<int> requests{0};
  std::function<void(int)> on_request;
};

class VideoEngineLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = FactoryInterface::Create();
    ASSERT_EQ(factory_->Init(nullptr, 0, 0, 0), 0);
    engine_ = factory_->CreateEngine();
    ASSERT_EQ(engine_->Init(), 0);
    video_ = engine_->GetVideoEngine();
    EXPECT_EQ(video_->SetUp(1), 0);
  }
  void TearDown() override {
    factory_->DeleteEngine(engine_);
    EXPECT_EQ(engine_, nullptr);
    factory_->Uninit();
    FactoryInterface::Delete(factory_);
    EXPECT_EQ(factory_, nullptr);
  }

  VideoCodec Codec(int index) {
    VideoCodec codec;
    EXPECT_EQ(video_->GetCodecList()->GetCodec(index, &codec), 0);
    codec.width = 320;
    codec.height = 240;
    codec.start_bitrate = 500;
    codec.min_bitrate = 100;
    codec.max_bitrate = 800;
    return codec;
  }

  FactoryInterface* factory_ = nullptr;
  EngineInterface* engine_ = nullptr;
  VideoEngine* video_ = nullptr;
};

TEST_F(VideoEngineLoopbackTest, CodecListAndBadCalls) {
  const VideoCodecList* list = video_->GetCodecList();
  ASSERT_EQ(list->Count(), 3);
  VideoCodec codec;
  EXPECT_EQ(list->GetCodec(3, &codec), -1);
  EXPECT_EQ(list->GetCodec(-1, &codec), -1);
  ASSERT_EQ(list->GetCodec(2, &codec), 0);
  EXPECT_EQ(codec.type, kVideoCodecVP8);
  EXPECT_STREQ(codec.name, "VP8");

  int id = 77;
  VideoCodec unknown;
  unknown.type = kVideoCodecVP9;
  EXPECT_EQ(video_->CreateSendStream(&id, nullptr, nullptr, 1, unknown),
            nullptr);
  EXPECT_EQ(id, 0);
  struct Case {
    const char* name;
    int result;
  } kCases[] = {
      {"DeleteSendStream", video_->DeleteSendStream(5)},
      {"SetEncoderMode", video_->SetEncoderMode(5, 1)},
      {"SetSending", video_->SetSending(5, true)},
      {"RequestKeyFrame", video_->RequestKeyFrame(5)},
      {"SetEncoderRates", video_->SetEncoderRates(5, 100, 30)},
      {"DeleteReceiveStream", video_->DeleteReceiveStream(5)},
      {"ResetReceiveStream", video_->ResetReceiveStream(5)},
      {"DeliverPacket", video_->DeliverPacket(5, CopyOnWriteBuffer(4), 3)},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.result, -1) << c.name;
  EXPECT_EQ(factory_->Init(nullptr, 1, 0, 0), -1);
}

TEST_F(VideoEngineLoopbackTest, PicturesTravelFromSourceToSink) {
  for (int index : {0, 2}) {  // H.264, VP8
    SCOPED_TRACE(index);
    VideoSourceBroadcaster source;
    LoopbackTransport transport(video_);
    RecordingListener listener;
    CountingSink sink;
    sink.wanted = 10;

    int receive_id = 0;
    VideoSourceInterface* received = nullptr;
    ASSERT_EQ(video_->CreateReceiveStream(&receive_id, &received, &listener),
              0);
    ASSERT_GT(receive_id, 0);
    received->AddOrUpdateSink(&sink, VideoSinkWants());
    transport.receive_id = receive_id;

    int send_id = 0;
    VideoSendStreamControl* control = video_->CreateSendStream(
        &send_id, &transport, &source, kSendContinuous, Codec(index));
    ASSERT_TRUE(control);
    ASSERT_GT(send_id, 0);
    EXPECT_EQ(source.sink_count(), 1u);
    // Not sending yet: pictures are ignored.
    source.OnFrame(testing::MakeSyntheticFrame(320, 240, 0));
    ASSERT_EQ(video_->SetSending(send_id, true), 0);
    for (int i = 1; !sink.done.IsSignaled() && i < 400; ++i) {
      source.OnFrame(testing::MakeSyntheticFrame(320, 240, i));
      sink.done.TimedWait(base::TimeDelta::FromMilliseconds(5));
    }
    ASSERT_TRUE(sink.done.IsSignaled());
    {
      base::AutoLock lock(transport.lock_);
      EXPECT_EQ(transport.last_stream_id, send_id);
      EXPECT_GE(transport.key_frames, 1);
    }
    int width = 0, height = 0;
    EXPECT_EQ(video_->GetReceiveVideoSize(receive_id, &width, &height), 0);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    {
      base::AutoLock lock(listener.lock_);
      ASSERT_EQ(listener.sizes.size(), 1u);
      EXPECT_EQ(listener.sizes[0].stream_id, receive_id);
      EXPECT_EQ(listener.sizes[0].width, 320);
    }
    received->RemoveSink(&sink);
    EXPECT_EQ(video_->DeleteSendStream(send_id), 0);
    EXPECT_EQ(source.sink_count(), 0u);
    EXPECT_EQ(video_->DeleteReceiveStream(receive_id), 0);
  }
}

TEST_F(VideoEngineLoopbackTest, LossBringsAKeyFrameRequestAndRecovery) {
  VideoSourceBroadcaster source;
  LoopbackTransport transport(video_);
  RecordingListener listener;
  CountingSink sink;
  int receive_id = 0;
  VideoSourceInterface* received = nullptr;
  ASSERT_EQ(video_->CreateReceiveStream(&receive_id, &received, &listener), 0);
  received->AddOrUpdateSink(&sink, VideoSinkWants());
  transport.receive_id = receive_id;
  int send_id = 0;
  ASSERT_TRUE(video_->CreateSendStream(&send_id, &transport, &source,
                                       kSendContinuous, Codec(0)));
  // The receiver's request reaches the sender as the video module would
  // carry it.
  listener.on_request = [&](int) { video_->RequestKeyFrame(send_id); };
  video_->SetSending(send_id, true);
  sink.wanted = 3;
  int i = 0;
  for (; !sink.done.IsSignaled() && i < 400; ++i) {
    source.OnFrame(testing::MakeSyntheticFrame(320, 240, i));
    sink.done.TimedWait(base::TimeDelta::FromMilliseconds(5));
  }
  ASSERT_TRUE(sink.done.IsSignaled());
  const int key_frames_before = [&] {
    base::AutoLock lock(transport.lock_);
    transport.drop_next = 1;
    return transport.key_frames;
  }();
  // Keep sending until the request came and a new key frame got through.
  const int frames_before = sink.count();
  for (int k = 0; k < 600; ++k, ++i) {
    source.OnFrame(testing::MakeSyntheticFrame(320, 240, i));
    sink.arrived.TimedWait(base::TimeDelta::FromMilliseconds(20));
    base::AutoLock lock(transport.lock_);
    if (listener.requests.load() > 0 &&
        transport.key_frames > key_frames_before &&
        sink.count() > frames_before + 2)
      break;
  }
  EXPECT_GE(listener.requests.load(), 1);
  {
    base::AutoLock lock(transport.lock_);
    EXPECT_GT(transport.key_frames, key_frames_before);
  }
  EXPECT_GT(sink.count(), frames_before + 2);
  received->RemoveSink(&sink);
  EXPECT_EQ(video_->DeleteSendStream(send_id), 0);
}

TEST_F(VideoEngineLoopbackTest, OnRequestModeSendsOnePicturePerRequest) {
  VideoSourceBroadcaster source;
  LoopbackTransport transport(video_);
  int send_id = 0;
  VideoSendStreamControl* control = video_->CreateSendStream(
      &send_id, &transport, &source, kSendOnRequest, Codec(0));
  ASSERT_TRUE(control);
  video_->SetSending(send_id, true);
  for (int i = 0; i < 5; ++i)
    source.OnFrame(testing::MakeSyntheticFrame(320, 240, i));
  // Deleting the stream joins its encoder thread, so counts are final after.
  control->RequestFrame();
  source.OnFrame(testing::MakeSyntheticFrame(320, 240, 5));
  source.OnFrame(testing::MakeSyntheticFrame(320, 240, 6));
  EXPECT_EQ(video_->DeleteSendStream(send_id), 0);
  base::AutoLock lock(transport.lock_);
  EXPECT_EQ(transport.key_frames, 1);  // exactly one picture went out
  EXPECT_GT(transport.packets, 0);
}

}  // namespace
}  // namespace jrtc
