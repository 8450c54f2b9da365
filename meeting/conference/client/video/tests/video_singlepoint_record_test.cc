// The video side of single-point recording without a room: the bounded
// packet store, the record stream device's replay from the last key frame,
// and the single-point record manager's streams, holds, notifications and
// tear-down.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/common/single_point_media_recorder.h"
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"
#include "meeting/conference/client/video/tests/support/h264_stream_frames.h"
#include "meeting/conference/client/video/video_packet_store.h"
#include "meeting/conference/client/video/video_record_stream_device.h"
#include "meeting/conference/client/video/video_singlepoint_record_manager.h"

namespace conf {
namespace {

vv::EncodedVideoFrame StoreFrame(bool key, size_t size, uint16_t sequence) {
  vv::EncodedVideoFrame frame;
  frame.key_frame = key;
  frame.sequence = sequence;
  frame.payload = base::MakeRefCounted<base::RefCountedBytes>(size);
  return frame;
}

// One frame of `stream` as the room carries it: a small access unit whose
// slice bytes and 90 kHz timestamp follow from `sequence`.
MediaStream DeviceFrame(H264StreamFrames* stream, bool key, uint16_t sequence) {
  return stream->Frame(H264StreamFrames::SyntheticAccessUnit(
                           key, static_cast<uint8_t>(sequence)),
                       key, uint32_t{sequence} * 3000, sequence);
}

// Collects what a source hands on; the source's thread.
class SequenceReceiver : public vv::VideoPacketReceiver {
 public:
  void OnVideoFrame(const vv::EncodedVideoFrame& frame,
                    const std::vector<uint64_t>& records) override {
    sequences.push_back(frame.sequence);
    payloads.emplace_back(frame.payload->front(),
                          frame.payload->front() + frame.payload->size());
    timestamps.push_back(records.empty() ? -1 : int64_t(records.front()));
  }
  std::vector<uint16_t> sequences;
  std::vector<std::vector<uint8_t>> payloads;
  std::vector<int64_t> timestamps;
};

TEST(VideoPacketStoreTest, KeepsTheGroupSinceTheLastKeyFrameWithinItsBounds) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, size_t>> frames;  // key flag, size
    size_t kept_frames;
    size_t kept_bytes;
  } kCases[] = {
      {"nothing before the first key frame", {{false, 10}, {false, 10}}, 0, 0},
      {"a group", {{false, 5}, {true, 10}, {false, 3}, {false, 4}}, 3, 17},
      {"a key frame starts again", {{true, 10}, {false, 3}, {true, 7}}, 1, 7},
      {"past the byte bound: empty until a key frame",
       {{true, VideoPacketStore::kMaxBytes - 10}, {false, 20}, {false, 5}},
       0,
       0},
      {"exactly at the byte bound",
       {{true, VideoPacketStore::kMaxBytes}},
       1,
       VideoPacketStore::kMaxBytes},
      {"a key frame larger than the bound",
       {{true, VideoPacketStore::kMaxBytes + 1}, {false, 5}},
       0,
       0},
      {"recovers at the next key frame",
       {{true, VideoPacketStore::kMaxBytes}, {false, 1}, {true, 8}, {false, 2}},
       2,
       10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    VideoPacketStore store;
    uint16_t sequence = 0;
    for (const auto& [key, size] : c.frames)
      store.Add(StoreFrame(key, size, sequence++));
    EXPECT_EQ(store.frames().size(), c.kept_frames);
    EXPECT_EQ(store.bytes(), c.kept_bytes);
  }

  // The frame count bound: a group that never gets its next key frame
  // stops at kMaxFrames and the store empties.
  VideoPacketStore store;
  EXPECT_TRUE(store.Add(StoreFrame(true, 1, 0)));
  for (size_t i = 1; i < VideoPacketStore::kMaxFrames; ++i)
    ASSERT_TRUE(store.Add(StoreFrame(false, 1, static_cast<uint16_t>(i))));
  EXPECT_EQ(store.frames().size(), VideoPacketStore::kMaxFrames);
  EXPECT_FALSE(store.Add(StoreFrame(false, 1, 9999)));
  EXPECT_EQ(store.frames().size(), 0u);
  EXPECT_FALSE(store.Add(StoreFrame(false, 1, 10000)));
  EXPECT_TRUE(store.Add(StoreFrame(true, 1, 10001)));
  EXPECT_EQ(store.frames().front().sequence, 10001);
}

TEST(VideoRecordStreamDeviceTest, ALateReceiverStartsAtTheLastKeyFrame) {
  VideoRecordStreamDevice device;
  H264StreamFrames stream;
  device.InputPacket(DeviceFrame(&stream, false, 1));
  device.InputPacket(DeviceFrame(&stream, true, 2));
  device.InputPacket(DeviceFrame(&stream, false, 3));
  MediaStream empty;
  device.InputPacket(empty);
  EXPECT_EQ(device.stored_frames(), 2u);

  SequenceReceiver late;
  device.AddPacketReceiver(&late);
  device.AddPacketReceiver(&late);
  EXPECT_EQ(device.receiver_count(), 1u);
  EXPECT_EQ(late.sequences, (std::vector<uint16_t>{2, 3}));
  device.InputPacket(DeviceFrame(&stream, false, 4));
  EXPECT_EQ(late.sequences, (std::vector<uint16_t>{2, 3, 4}));
  // The pictures come back as they were encoded, with their timestamps.
  EXPECT_EQ(late.payloads.front(),
            H264StreamFrames::SyntheticAccessUnit(true, 2));
  EXPECT_EQ(late.payloads.back(),
            H264StreamFrames::SyntheticAccessUnit(false, 4));
  EXPECT_EQ(late.timestamps, (std::vector<int64_t>{6000, 9000, 12000}));

  device.ClearPackets();
  EXPECT_EQ(device.stored_frames(), 0u);
  SequenceReceiver after_clear;
  device.AddPacketReceiver(&after_clear);
  EXPECT_TRUE(after_clear.sequences.empty());
  device.RemovePacketReceiver(&late);
  device.InputPacket(DeviceFrame(&stream, true, 5));
  EXPECT_EQ(late.sequences.back(), 4);
  EXPECT_EQ(after_clear.sequences, (std::vector<uint16_t>{5}));
}

TEST(VideoRecordStreamDeviceTest, RebuildsPicturesFromTheRoomsFrames) {
  struct Case {
    const char* what;
    size_t slice_bytes;
    size_t max_packet_size;
  } kCases[] = {
      {"one packet", 16, 1200},
      {"many packets", 20000, 1200},
      {"packets just past the slice", 1190, 1200},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    VideoRecordStreamDevice device;
    H264StreamFrames stream(c.max_packet_size);
    SequenceReceiver receiver;
    device.AddPacketReceiver(&receiver);
    const std::vector<uint8_t> key =
        H264StreamFrames::SyntheticAccessUnit(true, 9, c.slice_bytes);
    const std::vector<uint8_t> delta =
        H264StreamFrames::SyntheticAccessUnit(false, 10, c.slice_bytes);
    device.InputPacket(stream.Frame(key, true, 0xfffff000u, 1));
    device.InputPacket(stream.Frame(delta, false, 0x00000100u, 2));
    ASSERT_EQ(receiver.payloads.size(), 2u);
    EXPECT_EQ(receiver.payloads[0], key);
    EXPECT_EQ(receiver.payloads[1], delta);
    EXPECT_EQ(receiver.timestamps,
              (std::vector<int64_t>{0xfffff000u, 0x00000100u}));
    device.RemovePacketReceiver(&receiver);
  }

  // What is not a frame bundle of H.264 packets gives nothing and harms
  // nothing after it.
  VideoRecordStreamDevice device;
  SequenceReceiver receiver;
  device.AddPacketReceiver(&receiver);
  for (int32_t tag : {0, 3, 7}) {
    MediaStream junk;
    junk.frame_tag = tag;
    junk.key_frame = true;
    const std::vector<uint8_t> bytes(300, 0xee);
    junk.payload =
        base::MakeRefCounted<base::RefCountedBytes>(bytes.data(), bytes.size());
    device.InputPacket(junk);
  }
  EXPECT_TRUE(receiver.payloads.empty());
  EXPECT_EQ(device.stored_frames(), 0u);
  H264StreamFrames stream;
  device.InputPacket(DeviceFrame(&stream, true, 3));
  EXPECT_EQ(receiver.sequences, (std::vector<uint16_t>{3}));
  device.RemovePacketReceiver(&receiver);
}

class SinglePointObserver : public VideoSinglePointRecordManager::Observer {
 public:
  void OnDeviceRecordStarted(const std::string& account,
                             uint32_t device_id) override {
    events.push_back("+" + account + "/" + std::to_string(device_id));
  }
  void OnDeviceRecordStopped(const std::string& account,
                             uint32_t device_id) override {
    events.push_back("-" + account + "/" + std::to_string(device_id));
  }
  std::vector<std::string> events;
};

class VideoSinglePointManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    context_ = SinglePointRecordContext::Create(
        temp_.GetPath().Append("sp").value(), vv::MediaRecordFileParams(),
        TestFormat(), files_.Factory());
    ASSERT_TRUE(context_);
    manager_ = std::make_unique<VideoSinglePointRecordManager>(nullptr);
    manager_->AddObserver(&observer_);
  }
  void TearDown() override {
    manager_.reset();
    context_.reset();
  }
  std::vector<std::string> Events() {
    base::RunLoop().RunUntilIdle();
    return std::exchange(observer_.events, {});
  }
  vv::SinglePointMediaRecorder* RecorderOf(const std::string& account) {
    return static_cast<vv::SinglePointMediaRecorder*>(
        context_->RecorderOf(account));
  }

  base::MessageLoop loop_;
  base::ScopedTempDir temp_;
  TestMediaRecordFiles files_;
  std::unique_ptr<SinglePointRecordContext> context_;
  std::unique_ptr<VideoSinglePointRecordManager> manager_;
  SinglePointObserver observer_;
};

TEST_F(VideoSinglePointManagerTest, StreamsOfTheSelectionHoldTheirParticipant) {
  VideoRecordStreamDevice ann_camera, ann_screen, bob_camera, carl_camera;
  manager_->Add("ann", 1, &ann_camera);
  manager_->Add("ann", 1, &ann_screen);  // same key: ignored
  manager_->Add("ann", 2, &ann_screen);
  manager_->Add("bob", 1, &bob_camera);
  manager_->Add("carl", 1, &carl_camera);
  EXPECT_TRUE(Events().empty()) << "nothing runs yet";

  manager_->Start(context_.get(), kRecordCustomSelection, {"ann", "bob"});
  // Reported later, in the order decided, never inside Start.
  EXPECT_TRUE(observer_.events.empty());
  EXPECT_EQ(Events(), (std::vector<std::string>{"+ann/1", "+ann/2", "+bob/1"}));
  EXPECT_EQ(context_->entry_count(), 2u);
  EXPECT_EQ(context_->UseCount("ann"), 2);
  EXPECT_FALSE(manager_->IsRecording("carl", 1));
  // ann's recorder took her first stream's source and kept it.
  EXPECT_EQ(RecorderOf("ann")->media_stream(), &ann_camera);
  EXPECT_EQ(ann_camera.receiver_count(), 1u);
  EXPECT_EQ(ann_screen.receiver_count(), 0u);
  EXPECT_EQ(carl_camera.receiver_count(), 0u);

  // Frames of the attached stream reach the participant's file, which
  // starts with the first key frame and gets it with the next frame.
  H264StreamFrames ann_stream;
  ann_camera.InputPacket(DeviceFrame(&ann_stream, true, 7));
  scoped_refptr<TestMediaRecordFile> ann_file =
      files_.Get(context_->PathFor("ann"));
  ASSERT_TRUE(ann_file);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(ann_file->opened(), 1);
  ann_camera.InputPacket(DeviceFrame(&ann_stream, false, 8));
  EXPECT_EQ(ann_file->sequences(), (std::vector<uint16_t>{7, 8}));

  // A second Start while one runs changes nothing.
  manager_->Start(context_.get(), kRecordAllUsers, {});
  EXPECT_TRUE(Events().empty());

  // Removing ann's second stream detaches whichever source is attached.
  manager_->Remove("ann", 2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"-ann/2"}));
  EXPECT_EQ(RecorderOf("ann")->media_stream(), nullptr);
  EXPECT_EQ(context_->UseCount("ann"), 1);
  manager_->Remove("nobody", 1);
  EXPECT_TRUE(Events().empty());

  manager_->Stop();
  EXPECT_EQ(Events(), (std::vector<std::string>{"-ann/1", "-bob/1"}));
  EXPECT_EQ(context_->entry_count(), 0u) << "Stop releases every hold";
  EXPECT_EQ(ann_file->closed(), 1);
  EXPECT_EQ(bob_camera.receiver_count(), 0u);
  // After Stop, removing a stream calls no recorder.
  manager_->Remove("bob", 1);
  EXPECT_TRUE(Events().empty());

  // A later Start takes new holds for the qualifying streams.
  manager_->Start(context_.get(), kRecordAllUsers, {});
  EXPECT_EQ(Events(), (std::vector<std::string>{"+ann/1", "+carl/1"}));
  EXPECT_EQ(context_->UseCount("ann"), 1);
  manager_->Stop();
  Events();
}

TEST_F(VideoSinglePointManagerTest,
       DestroyingTheManagerWhileRecordingDetaches) {
  VideoRecordStreamDevice camera;
  manager_->Add("ann", 1, &camera);
  manager_->Start(context_.get(), kRecordAllUsers, {});
  ASSERT_EQ(camera.receiver_count(), 1u);
  // Another stream of ann (the voice side) keeps her entry alive.
  RecordUserHandle voice_hold = context_->AcquireUser("ann");
  vv::SinglePointMediaRecorder* recorder = RecorderOf("ann");

  manager_.reset();
  EXPECT_EQ(camera.receiver_count(), 0u);
  EXPECT_EQ(recorder->media_stream(), nullptr);
  EXPECT_EQ(context_->UseCount("ann"), 1) << "its own hold is released";
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer_.events.empty())
      << "a report posted before the manager died is dropped";
  // The device can go now without the recorder noticing.
  H264StreamFrames stream;
  camera.InputPacket(DeviceFrame(&stream, true, 1));
  EXPECT_EQ(files_.Get(context_->PathFor("ann"))->frame_count(), 0u);
}

TEST_F(VideoSinglePointManagerTest,
       ApplySpeakActsOnTheFirstStreamOfTheAccount) {
  VideoRecordStreamDevice first, second;
  manager_->Add("ann", 1, &first);
  manager_->Add("ann", 2, &second);
  manager_->OnApplySpeak("ann");
  EXPECT_TRUE(Events().empty()) << "no recording runs";
  // Without shared data no attendee speaks: mode 1 records nobody.
  manager_->Start(context_.get(), kRecordAllSpeakers, {});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(context_->entry_count(), 0u);
  manager_->OnApplySpeak("ann");
  manager_->OnApplySpeak("bob");
  EXPECT_TRUE(Events().empty());
  manager_->Stop();
}

}  // namespace
}  // namespace conf
