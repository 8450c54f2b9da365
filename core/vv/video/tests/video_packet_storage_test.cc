// The packet store of stream send streams, and a stream send stream that
// sends one frame per request.
#include "core/vv/video/video_packet_storage.h"

#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "core/vv/rtc/tests/support/test_media_library.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "core/vv/video/video_engine.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using pipeline_testing::LabelledPacket;

std::vector<int> Drain(VideoPacketStorage* storage,
                       VideoPacketStorage::Consumer* consumer) {
  std::vector<int> labels;
  while (const MediaPacket* packet = storage->GetNextPacket(consumer))
    labels.push_back(packet->buffer->Get().cdata()[0]);
  return labels;
}

TEST(VideoPacketStorageTest, KeepsTheLastKeyFrameAndWhatFollows) {
  VideoPacketStorage storage;
  VideoPacketStorage::Consumer reader;
  ASSERT_TRUE(storage.RegConsumer(&reader));
  EXPECT_FALSE(storage.RegConsumer(&reader));
  // Key frame 1-2, frame 3, then key frame 4-5.
  storage.AddPacket(LabelledPacket(1, true, false));
  storage.AddPacket(LabelledPacket(2, true, true));
  storage.AddPacket(LabelledPacket(3, false, true));
  EXPECT_EQ(Drain(&storage, &reader), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(storage.frame_count(), 2u);
  // A waiting reader starts at the next frame.
  storage.AddPacket(LabelledPacket(4, true, false));
  storage.AddPacket(LabelledPacket(5, true, true));
  EXPECT_EQ(storage.frame_count(), 1u);
  EXPECT_EQ(Drain(&storage, &reader), (std::vector<int>{4, 5}));
  // A new reader reads from the oldest stored frame, the key frame.
  VideoPacketStorage::Consumer late;
  ASSERT_TRUE(storage.RegConsumer(&late));
  EXPECT_EQ(Drain(&storage, &late), (std::vector<int>{4, 5}));
  storage.UnregConsumer(&late);
}

TEST(VideoPacketStorageTest, AFrameWithoutItsKeyFrameIsDropped) {
  VideoPacketStorage storage;
  VideoPacketStorage::Consumer reader;
  ASSERT_TRUE(storage.RegConsumer(&reader));
  storage.AddPacket(LabelledPacket(1, false, false));
  storage.AddPacket(LabelledPacket(2, false, true));  // "Lost video key frame."
  EXPECT_EQ(storage.frame_count(), 0u);
  EXPECT_TRUE(Drain(&storage, &reader).empty());
  storage.AddPacket(LabelledPacket(3, true, true));
  EXPECT_EQ(Drain(&storage, &reader), (std::vector<int>{3}));
}

// A stream fed from the test thread.
class PushedStream : public MediaStreamInterface {
 public:
  void AddSink(Sink* sink) override { sinks.push_back(sink); }
  void RemoveSink(Sink* sink) override { std::erase(sinks, sink); }
  void Feed(uint8_t label, bool key_frame, bool last_packet) {
    for (Sink* sink : sinks)
      sink->OnStreamPacket(-1, LabelledPacket(label, key_frame, last_packet));
  }
  std::vector<Sink*> sinks;
};

class LabelTransport : public Transport {
 public:
  int32_t SendPacket(int32_t stream_id,
                     int32_t sub,
                     MediaPacket packet) override {
    EXPECT_EQ(sub, -1);
    ids.push_back(stream_id);
    labels.push_back(packet.buffer->Get().cdata()[0]);
    return 0;
  }
  std::vector<int> ids;
  std::vector<int> labels;
};

TEST(VideoPacketStorageTest, OnRequestModeSendsOneFramePerRequest) {
  base::MessageLoop loop;
  rtc::TestMediaLibrary library;
  rtc::TestMediaLibrary::TestEngine engine(0, nullptr);
  VideoEngine video_engine(&engine);
  PushedStream stream;
  LabelTransport transport;
  std::unique_ptr<VideoSendStreamInterface> sender =
      video_engine.CreateStreamSendStream(&stream, &transport);
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(sender->SetSendMode(0), 0);
  stream.Feed(1, true, true);  // not started: not even stored
  EXPECT_TRUE(stream.sinks.empty());
  ASSERT_EQ(sender->Start(), 0);
  ASSERT_EQ(stream.sinks.size(), 1u);

  stream.Feed(2, true, false);
  stream.Feed(3, true, true);  // key frame 2-3, nobody asked
  EXPECT_TRUE(transport.labels.empty());
  // Two requests before the next packet make one frame.
  sender->RequestKeyFrame(false);
  sender->RequestKeyFrame(false);
  stream.Feed(4, false, false);
  stream.Feed(5, false, true);
  EXPECT_EQ(transport.labels, (std::vector<int>{2, 3}));
  transport.labels.clear();
  sender->RequestKeyFrame(false);
  stream.Feed(6, false, true);
  EXPECT_EQ(transport.labels, (std::vector<int>{4, 5}));
  transport.labels.clear();
  // From the key frame again: the stored key frame, from its first packet.
  sender->RequestKeyFrame(true);
  stream.Feed(7, false, true);
  EXPECT_EQ(transport.labels, (std::vector<int>{2, 3}));
  transport.labels.clear();
  // Continuous mode sends what is left, then every packet.
  sender->SetSendMode(1);
  stream.Feed(8, false, true);
  EXPECT_EQ(transport.labels, (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_EQ(transport.ids.front(), sender->GetStreamId());
  sender->Stop();
  EXPECT_TRUE(stream.sinks.empty());
}

}  // namespace
}  // namespace vv
