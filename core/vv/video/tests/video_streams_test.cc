// Send and receive streams through the real library: camera, encoder, a
// test transport, decoder and sinks.
#include <memory>
#include <vector>

#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_receive_stream.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

class ReceiveSizeRecorder : public VideoRecvStreamInterface::Observer {
 public:
  void OnReceiveStreamVideoSizeChanged(VideoRecvStreamInterface*,
                                       const VideoSize& size) override {
    sizes.push_back(size);
  }
  std::vector<VideoSize> sizes;
};

class VideoStreamsPipelineTest : public ::testing::Test {
 protected:
  VideoEngine* engine() { return env_.video_engine(); }

  pipeline_testing::VideoPipelineEnvironment env_;
};

TEST_F(VideoStreamsPipelineTest, PacketsDecodeAtTwoSinksWithTheirRotations) {
  for (const char* payload : {"VP8", "H264"}) {
    SCOPED_TRACE(payload);
    std::unique_ptr<VideoCaptureInterface> capturer =
        engine()->CreateCapturer(env_.CameraName());
    ASSERT_NE(capturer, nullptr);
    std::unique_ptr<VideoRecvStreamInterface> receiver =
        engine()->CreateRecvStream();
    ASSERT_NE(receiver, nullptr);
    ReceiveSizeRecorder sizes;
    receiver->AddObserver(&sizes);
    pipeline_testing::LoopbackVideoTransport transport(env_.wake());
    transport.set_receiver(receiver.get());

    pipeline_testing::RecordingVideoSink upright(env_.wake());
    pipeline_testing::RecordingVideoSink turned(env_.wake());
    EXPECT_EQ(receiver->SetSinkRotation(&turned, kVideoRotation_90), -1);
    receiver->AddOrUpdateVideoSink(&upright, VideoSinkWants());
    receiver->AddOrUpdateVideoSink(&turned, VideoSinkWants());
    receiver->AddOrUpdateVideoSink(&turned, VideoSinkWants());  // one entry
    EXPECT_EQ(receiver->SetSinkRotation(&turned, kVideoRotation_90), 0);
    EXPECT_EQ(receiver->GetSinkRotation(&turned), kVideoRotation_90);
    EXPECT_EQ(receiver->GetSinkRotation(&upright), kVideoRotation_0);
    EXPECT_EQ(receiver->SetSinkMirror(&upright, VideoMirror{false, true}), 0);
    EXPECT_EQ(receiver->GetSinkMirror(&upright), (VideoMirror{false, true}));

    std::unique_ptr<VideoSendStreamInterface> sender =
        engine()->CreateSendStreamForCapturer(capturer.get(), &transport, 1,
                                              env_.Codec(payload, 640, 480));
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->Start(), 0);
    EXPECT_EQ(capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000),
              kVideoCaptureStarting);
    ASSERT_TRUE(env_.RunUntil([&] {
      return upright.frames() >= 5 && turned.frames() >= 5 &&
             !sizes.sizes.empty();
    }));
    EXPECT_EQ(upright.last_size(), (VideoSize{640, 480}));
    EXPECT_EQ(turned.last_size(), (VideoSize{480, 640}));
    EXPECT_EQ(sizes.sizes.front(), (VideoSize{640, 480}));
    EXPECT_EQ(receiver->GetVideoSize(), (VideoSize{640, 480}));
    EXPECT_EQ(transport.stream_ids(), std::vector<int>{sender->GetStreamId()});
    EXPECT_EQ(transport.last_sub_stream_id(), -1);

    // A removed sink hears nothing more.
    receiver->RemoveVideoSink(&turned);
    const int turned_frames = turned.frames();
    const int upright_frames = upright.frames();
    ASSERT_TRUE(
        env_.RunUntil([&] { return upright.frames() >= upright_frames + 3; }));
    EXPECT_EQ(turned.frames(), turned_frames);
    EXPECT_EQ(receiver->SetSinkRotation(&turned, kVideoRotation_180), -1);

    sender->Stop();
    capturer->Stop();
    transport.set_receiver(nullptr);
    receiver->RemoveVideoSink(&upright);
    receiver->RemoveObserver(&sizes);
  }
}

TEST_F(VideoStreamsPipelineTest, ADecodedStreamFeedsAFrameSendStream) {
  // camera -> first send stream -> first receive stream -> second send
  // stream (reading the receive stream as a frame source) -> second
  // receive stream -> sink.
  std::unique_ptr<VideoCaptureInterface> capturer =
      engine()->CreateCapturer(env_.CameraName());
  ASSERT_NE(capturer, nullptr);
  std::unique_ptr<VideoRecvStreamInterface> middle =
      engine()->CreateRecvStream();
  std::unique_ptr<VideoRecvStreamInterface> last = engine()->CreateRecvStream();
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(middle->GetStreamId(), 0);
  EXPECT_EQ(last->GetStreamId(), 1);
  pipeline_testing::LoopbackVideoTransport first_hop(env_.wake());
  pipeline_testing::LoopbackVideoTransport second_hop(env_.wake());
  first_hop.set_receiver(middle.get());
  second_hop.set_receiver(last.get());
  pipeline_testing::RecordingVideoSink sink(env_.wake());
  last->AddOrUpdateVideoSink(&sink, VideoSinkWants());

  std::unique_ptr<VideoSendStreamInterface> camera_sender =
      engine()->CreateSendStreamForCapturer(capturer.get(), &first_hop, 1,
                                            env_.Codec("VP8", 640, 480));
  std::unique_ptr<VideoSendStreamInterface> relay_sender =
      engine()->CreateFrameSendStream(middle.get(), &second_hop, 1,
                                      env_.Codec("VP8", 640, 480));
  ASSERT_NE(camera_sender, nullptr);
  ASSERT_NE(relay_sender, nullptr);
  EXPECT_EQ(camera_sender->GetStreamId(), 0);
  EXPECT_EQ(relay_sender->GetStreamId(), 1);
  EXPECT_EQ(camera_sender->Start(), 0);
  EXPECT_EQ(relay_sender->Start(), 0);
  EXPECT_EQ(relay_sender->RequestKeyFrame(true), 0);
  capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  ASSERT_TRUE(env_.RunUntil([&] { return sink.frames() >= 5; }));
  EXPECT_EQ(sink.last_size(), (VideoSize{640, 480}));
  EXPECT_EQ(second_hop.stream_ids(), std::vector<int>{1});

  relay_sender.reset();
  camera_sender.reset();
  capturer->Stop();
  first_hop.set_receiver(nullptr);
  second_hop.set_receiver(nullptr);
  last->RemoveVideoSink(&sink);
}

TEST_F(VideoStreamsPipelineTest, StoppedStreamsSendNothing) {
  std::unique_ptr<VideoCaptureInterface> capturer =
      engine()->CreateCapturer(env_.CameraName());
  ASSERT_NE(capturer, nullptr);
  pipeline_testing::LoopbackVideoTransport transport(env_.wake());
  std::unique_ptr<VideoSendStreamInterface> sender =
      engine()->CreateSendStreamForCapturer(capturer.get(), &transport, 1,
                                            env_.Codec("VP8", 640, 480));
  ASSERT_NE(sender, nullptr);
  pipeline_testing::RecordingVideoSink sink(env_.wake());
  capturer->AddOrUpdateVideoSink(&sink, VideoSinkWants());
  capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  ASSERT_TRUE(env_.RunUntil([&] { return sink.frames() >= 10; }));
  EXPECT_EQ(transport.packets(), 0);
  EXPECT_EQ(sender->Start(), 0);
  ASSERT_TRUE(env_.RunUntil([&] { return transport.packets() > 0; }));
  capturer->Stop();
  capturer->RemoveVideoSink(&sink);
}

}  // namespace
}  // namespace vv
