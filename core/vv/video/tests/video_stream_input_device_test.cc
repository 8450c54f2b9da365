// The encoded-stream input device: its answers as an external device, and
// sinks that join a running stream at its latest key frame.
#include "core/vv/video/video_stream_input_device.h"

#include <memory>
#include <string>
#include <vector>

#include "core/vv/video/tests/support/fake_external_devices.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using pipeline_testing::LabelledPacket;

class LabelSink : public MediaStreamInterface::Sink {
 public:
  void OnStreamPacket(int channel, MediaPacket packet) override {
    channels.push_back(channel);
    labels.push_back(packet.buffer->Get().cdata()[0]);
    keys.push_back(packet.options.key_frame);
  }
  std::vector<int> channels;
  std::vector<int> labels;
  std::vector<bool> keys;
};

TEST(VideoStreamInputDeviceTest, AnswersAsAPlayedBackOrRemoteStream) {
  const struct Case {
    bool playback;
    int kind;
    const char* word;
  } kCases[] = {{true, 4, "Playback"}, {false, 5, "Remote"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    std::unique_ptr<VideoStreamInputDevice> device =
        CreateVideoStreamInputDevice(c.playback, nullptr);
    const std::string name = c.word + std::to_string(device->GetId());
    EXPECT_EQ(device->GetKind(), c.kind);
    EXPECT_EQ(
        device->GetDeviceName(),
        (DeviceName{name,
                    name + "-Camera-4278ADFD-AB36-46C7-8D50-BA3E41D94B9D"}));
    ASSERT_EQ(device->GetFormats().size(), 1u);
    EXPECT_EQ(device->GetFormats()[0].width, -1);
    EXPECT_EQ(device->GetFormats()[0].height, -1);
    EXPECT_EQ(device->GetFormats()[0].frame_rate, 30.0f);
    EXPECT_EQ(device->GetFormats()[0].pixel_type, 1);
    EXPECT_EQ(device->GetVideoSource(), nullptr);
    EXPECT_EQ(device->GetMediaStream(), device.get());
    EXPECT_EQ(device->GetCaptureRunner(), nullptr);
  }
  // Two devices alive at once never share an id, nor a name.
  auto first = CreateVideoStreamInputDevice(true, nullptr);
  auto second = CreateVideoStreamInputDevice(true, nullptr);
  EXPECT_NE(first->GetId(), second->GetId());
  EXPECT_NE(first->GetDeviceName(), second->GetDeviceName());
}

TEST(VideoStreamInputDeviceTest, ALateSinkStartsAtTheLatestKeyFrame) {
  std::unique_ptr<VideoStreamInputDevice> device =
      CreateVideoStreamInputDevice(true, nullptr);
  LabelSink early;
  device->AddSink(&early);
  // Key frame 1-2, frame 3.
  EXPECT_EQ(device->InputPacket(LabelledPacket(1, true, false)), 0);
  device->InputPacket(LabelledPacket(2, true, true));
  device->InputPacket(LabelledPacket(3, false, true));
  EXPECT_EQ(early.labels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(early.channels, (std::vector<int>{-1, -1, -1}));

  // Joining in the middle of the group: the next packet brings the stored
  // key frame and what followed, then itself.
  LabelSink late;
  device->AddSink(&late);
  EXPECT_TRUE(late.labels.empty());
  device->InputPacket(LabelledPacket(4, false, true));
  EXPECT_EQ(late.labels, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(late.keys, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(early.labels, (std::vector<int>{1, 2, 3, 4}));

  // A sink added twice hears every packet twice; removal drops one record.
  device->AddSink(&late);
  EXPECT_EQ(device->sink_count(), 3u);
  late.labels.clear();
  device->InputPacket(LabelledPacket(5, true, true));
  EXPECT_EQ(late.labels, (std::vector<int>{5, 5}));
  device->RemoveSink(&late);
  device->RemoveSink(&late);
  device->RemoveSink(&late);
  EXPECT_EQ(device->sink_count(), 1u);

  // After Reset a newcomer gets nothing old: the stream starts afresh at
  // the next key frame.
  device->Reset();
  LabelSink after_reset;
  device->AddSink(&after_reset);
  device->InputPacket(LabelledPacket(6, true, true));
  EXPECT_EQ(after_reset.labels, (std::vector<int>{6}));
  EXPECT_EQ(early.labels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  device->RemoveSink(&after_reset);
  device->RemoveSink(&early);
  EXPECT_EQ(device->sink_count(), 0u);
}

// A sink that leaves in the middle of a group and comes back starts again
// at the stored key frame; the one that stayed misses nothing. A sink that
// joins before the first key frame gets nothing of the frames without one.
TEST(VideoStreamInputDeviceTest, ASinkThatComesBackStartsAtTheKeyFrame) {
  std::unique_ptr<VideoStreamInputDevice> device =
      CreateVideoStreamInputDevice(false, nullptr);
  LabelSink stays;
  LabelSink leaves;
  device->AddSink(&stays);
  device->AddSink(&leaves);
  device->InputPacket(LabelledPacket(1, false, true));  // no key frame yet
  EXPECT_TRUE(stays.labels.empty());
  device->InputPacket(LabelledPacket(2, true, false));
  device->InputPacket(LabelledPacket(3, true, true));
  device->InputPacket(LabelledPacket(4, false, false));
  device->RemoveSink(&leaves);
  device->InputPacket(LabelledPacket(5, false, true));
  EXPECT_EQ(leaves.labels, (std::vector<int>{2, 3, 4}));
  device->AddSink(&leaves);
  device->InputPacket(LabelledPacket(6, false, true));
  EXPECT_EQ(leaves.labels, (std::vector<int>{2, 3, 4, 2, 3, 4, 5, 6}));
  EXPECT_EQ(stays.labels, (std::vector<int>{2, 3, 4, 5, 6}));
  device->RemoveSink(&leaves);
  device->RemoveSink(&stays);
}

}  // namespace
}  // namespace vv
