// The video track manager: each admitted recorded session becomes a
// played-back stream device of the video module, its record objects reach
// the device as packets, and the devices are withdrawn at the session's
// end, at Reset and when the manager goes. A camera recorded through the
// module's own record manager plays back into decoded pictures.
#include "meeting/conference/client/video/video_playback.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/common/tests/support/test_play_controller.h"
#include "meeting/conference/client/video/tests/support/preview_pictures.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

// Packets a device hands on: "key/last/bytes".
class PacketLog : public vv::MediaStreamInterface::Sink {
 public:
  void OnStreamPacket(int, vv::MediaPacket packet) override {
    const jrtc::CopyOnWriteBuffer& bytes = packet.buffer->Get();
    packets.push_back(std::to_string(packet.options.key_frame) + "/" +
                      std::to_string(packet.options.last_packet) + "/" +
                      std::string(reinterpret_cast<const char*>(bytes.cdata()),
                                  bytes.size()));
  }
  std::vector<std::string> packets;
};

// A recorded video object: the word (frame tag, sequence), then the body.
std::string VideoObject(uint16_t frame_tag,
                        uint16_t sequence,
                        const std::string& body) {
  std::string object(4, '\0');
  object[0] = static_cast<char>(frame_tag >> 8);
  object[1] = static_cast<char>(frame_tag & 0xFF);
  object[2] = static_cast<char>(sequence >> 8);
  object[3] = static_cast<char>(sequence & 0xFF);
  return object + body;
}

// A grouped body: count, then per packet its size, number and bytes.
std::string GroupedBody(const std::vector<std::string>& packets) {
  auto u16 = [](size_t v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  };
  std::string body = u16(packets.size());
  for (size_t i = 0; i < packets.size(); ++i)
    body += u16(packets[i].size()) + u16(i) + packets[i];
  return body;
}

// Keeps every object the record manager wrote, bytes joined; any thread.
class KeepingRecorder : public rec::IRecorder {
 public:
  struct Object {
    int32_t session_id = 0;
    std::string bytes;
    bool key = false;
  };
  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t,
                 int32_t,
                 const std::string&,
                 const std::string&,
                 int32_t* session_id) override {
    base::AutoLock lock(lock_);
    *session_id = next_++;
    return 0;
  }
  int RemoveSession(int32_t) override { return 0; }
  int RecordData(int32_t session_id,
                 std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                 bool key) override {
    Object object{session_id, {}, key};
    for (const auto& buffer : buffers) {
      object.bytes.append(reinterpret_cast<const char*>(buffer->front()),
                          buffer->size());
    }
    base::AutoLock lock(lock_);
    objects_.push_back(std::move(object));
    return 0;
  }
  std::vector<Object> objects() const {
    base::AutoLock lock(lock_);
    return objects_;
  }
  int key_objects() const {
    base::AutoLock lock(lock_);
    int keys = 0;
    for (const Object& object : objects_)
      keys += object.key ? 1 : 0;
    return keys;
  }

 private:
  ~KeepingRecorder() override = default;

  mutable base::Lock lock_;
  int32_t next_ = 1;
  std::vector<Object> objects_;
};

class VideoPlaybackTest : public VideoRoomTest {
 protected:
  void Data(VideoPlayback* playback,
            int32_t session,
            const std::string& bytes,
            bool key = true) {
    playback->OnSessionData(static_cast<uint32_t>(session), 0, 0,
                            reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint32_t>(bytes.size()), (key) ? 1 : 0);
  }
  // Whether `module` lists a device of that name.
  static bool Listed(VideoModuleImpl* module, const vv::DeviceName& name) {
    for (const vv::VideoDeviceInfo& info : module->local()->GetDevices()) {
      if (info.name == name)
        return true;
    }
    return false;
  }
  // The module's id of the device of that name; 0 when it lists none.
  static uint32_t IdOf(VideoModuleImpl* module, const vv::DeviceName& name) {
    for (const vv::VideoDeviceInfo& info : module->local()->GetDevices()) {
      if (info.name == name)
        return info.identity.value;
    }
    return 0;
  }
  // A camera of `module`'s whose left half is dark (40) and right half
  // bright (200), recorded through the module's record manager as a
  // conference record is made (encoded by the media library, bundled,
  // written with the word; `objects_` from the first key object on), then
  // begun as session 7 of a new track manager of the module's, `played_`.
  void PlayRecordedCamera(VideoModuleImpl* module) {
    module->record()->set_own_account("ann");
    ASSERT_EQ(0, module->AddExternalVideoDevice(&camera_));
    camera_added_to_ = module;
    LocalVideoParam param = CameraParam();
    param.capture_mode = 1;
    ASSERT_EQ(0, module->local()->OpenLocalVideo(
                     camera_.GetDeviceInfo().identity.value, param));
    auto recorder = base::MakeRefCounted<KeepingRecorder>();
    ASSERT_EQ(0, module->record()->Start(recorder, kRecordAllUsers, {}, 0b10));
    ASSERT_TRUE(RunUntil([&] {
      camera_.Push(640, 480);
      return recorder->objects().size() >= 20 && recorder->key_objects() >= 1;
    }));
    module->record()->Stop();
    objects_ = recorder->objects();
    while (!objects_.empty() && !objects_.front().key)
      objects_.erase(objects_.begin());
    ASSERT_GE(objects_.size(), 5u);
    played_ = module->CreateVideoPlayback();
    played_->SetPlayController(&controller_);
    ASSERT_EQ(played_->OnSessionBegin(7, 2, 0, "ann", "12"), 0);
    ASSERT_NE(played_->DeviceOf(7), nullptr);
  }

  void TearDown() override {
    played_.reset();
    if (camera_added_to_) {
      EXPECT_EQ(0, camera_added_to_->RemoveExternalVideoDevice(&camera_));
    }
    VideoRoomTest::TearDown();
  }

  vv::pipeline_testing::RecordingCaptureRunner runner_;
  vv::pipeline_testing::FakeFrameDevice camera_{12, &runner_};
  VideoModuleImpl* camera_added_to_ = nullptr;
  std::vector<KeepingRecorder::Object> objects_;
  TestPlayController controller_;
  std::unique_ptr<VideoPlayback> played_;
};

TEST_F(VideoPlaybackTest, SessionsBecomeDevicesOfTheModule) {
  VideoModuleImpl* ann = AddModule("ann");
  std::unique_ptr<VideoPlayback> playback = ann->CreateVideoPlayback();
  TestPlayController controller;

  // Without a controller every session operation is ignored.
  EXPECT_EQ(playback->OnSessionBegin(1, 2, 1, "ann", "12"), -1);
  EXPECT_EQ(playback->DeviceOf(1), nullptr);
  EXPECT_TRUE(controller.requests.empty());

  EXPECT_TRUE(playback->SetPlayController(&controller));
  playback->SetPlayFilter({"ann"});
  // Another account: no device, but its data is still asked for.
  EXPECT_EQ(playback->OnSessionBegin(2, 2, 1, "bob", "12"), -1);
  EXPECT_EQ(playback->DeviceOf(2), nullptr);
  EXPECT_EQ(playback->OnSessionBegin(1, 2, 3, "ann", "12"), 0);
  vv::VideoStreamInputDevice* device = playback->DeviceOf(1);
  ASSERT_NE(device, nullptr);
  // A second begin keeps the first device.
  EXPECT_EQ(playback->OnSessionBegin(1, 2, 3, "ann", "12"), -1);
  EXPECT_EQ(playback->DeviceOf(1), device);
  EXPECT_EQ(controller.requests,
            (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {1, 2}, {1, 2}}));

  // Listed by the module as a played-back stream (kind 4) whose type is
  // the recorded device's class.
  EXPECT_TRUE(Listed(ann, device->GetDeviceName()));
  const vv::DeviceIdentity identity = device->GetDeviceInfo().identity;
  EXPECT_EQ((identity.value >> 16) & 0xF, 4u);
  EXPECT_EQ((identity.value >> 20) & 0xF, 3u);
  EXPECT_EQ(identity.value & 0xFFFF, device->GetId());
  VideoRenderSubscription* subscription =
      reinterpret_cast<VideoRenderSubscription*>(&controller);
  playback->Subscribe(1, &subscription);
  EXPECT_EQ(subscription, nullptr);

  // The objects, as the record managers write them.
  PacketLog log;
  device->AddSink(&log);
  const struct Case {
    const char* what;
    std::string object;
    bool key;
    std::vector<std::string> packets;
  } kCases[] = {
      {"three bytes", std::string("\0\5\0", 3), true, {}},
      {"frame tag 0", VideoObject(0, 1, "x"), true, {}},
      {"frame tag 31", VideoObject(31, 1, "x"), true, {}},
      {"a single frame", VideoObject(5, 2, "abc"), true, {"1/1/abc"}},
      {"a grouped frame",
       VideoObject(1, 3, GroupedBody({"de", "fgh"})),
       false,
       {"0/0/de", "0/1/fgh"}},
      {"a grouped frame cut short",
       VideoObject(1, 4, GroupedBody({"ij"}).substr(0, 5)),
       false,
       {}},
      {"a tag without frames", VideoObject(20, 5, "kl"), false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    log.packets.clear();
    controller.requests.clear();
    Data(playback.get(), 1, c.object, c.key);
    EXPECT_EQ(log.packets, c.packets);
    EXPECT_EQ(controller.requests,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  }
  // Data of a session without a device is dropped, yet asked for.
  controller.requests.clear();
  Data(playback.get(), 2, VideoObject(5, 1, "zz"));
  EXPECT_EQ(controller.requests,
            (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));
  device->RemoveSink(&log);

  // Without the controller the session stays; a reset controller does not
  // withdraw devices.
  playback->ResetPlayController();
  playback->OnSessionEnd(1, 2, 3);
  EXPECT_EQ(playback->DeviceOf(1), device);
  playback->SetPlayController(&controller);

  // The session's end withdraws its device.
  const vv::DeviceName first_name = device->GetDeviceName();
  playback->OnSessionEnd(1, 2, 3);
  EXPECT_EQ(playback->DeviceOf(1), nullptr);
  EXPECT_FALSE(Listed(ann, first_name));

  // Reset withdraws them all, and old sessions' data goes nowhere.
  playback->SetPlayFilter({});
  ASSERT_EQ(playback->OnSessionBegin(3, 2, 1, "bob", "5"), 0);
  ASSERT_EQ(playback->OnSessionBegin(4, 2, 1, "carl", "5"), 0);
  const vv::DeviceName bob_name = playback->DeviceOf(3)->GetDeviceName();
  const vv::DeviceName carl_name = playback->DeviceOf(4)->GetDeviceName();
  EXPECT_NE(bob_name, carl_name);
  EXPECT_TRUE(Listed(ann, bob_name));
  EXPECT_TRUE(Listed(ann, carl_name));
  playback->Reset();
  EXPECT_EQ(playback->DeviceOf(3), nullptr);
  EXPECT_FALSE(Listed(ann, bob_name));
  EXPECT_FALSE(Listed(ann, carl_name));
  Data(playback.get(), 3, VideoObject(5, 1, "zz"));

  // The manager's end withdraws what is still played.
  ASSERT_EQ(playback->OnSessionBegin(5, 2, 1, "bob", "5"), 0);
  const vv::DeviceName last_name = playback->DeviceOf(5)->GetDeviceName();
  EXPECT_TRUE(Listed(ann, last_name));
  playback.reset();
  EXPECT_FALSE(Listed(ann, last_name));
}

TEST_F(VideoPlaybackTest, ARecordedCameraPlaysBackAsDecodedPictures) {
  VideoModuleImpl* ann = AddModule("ann");
  ASSERT_NO_FATAL_FAILURE(PlayRecordedCamera(ann));

  // Played back: a device of the module, decoded for a local preview.
  vv::VideoStreamInputDevice* device = played_->DeviceOf(7);
  std::unique_ptr<vv::VideoCaptureInterface> viewer =
      env_.video_engine()->CreateCapturer(device->GetDeviceName());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->AsMediaStream(), device);
  preview_testing::CapturingSink pictures;
  viewer->AddOrUpdateVideoSink(&pictures, vv::VideoSinkWants());
  viewer->Start(vv::VideoFormat{}, 1, 5000);

  for (const KeepingRecorder::Object& object : objects_)
    Data(played_.get(), 7, object.bytes, object.key);
  ASSERT_TRUE(RunUntil([&] { return pictures.count() >= 3; }));
  scoped_refptr<vv::I420Buffer> last = pictures.last();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Width(), 640);
  EXPECT_EQ(last->Height(), 480);
  // The recorded picture, within the codec's loss.
  const int dark = last->DataY()[240 * last->StrideY() + 160];
  const int bright = last->DataY()[240 * last->StrideY() + 480];
  EXPECT_NEAR(dark, 40, 12);
  EXPECT_NEAR(bright, 200, 12);
  EXPECT_EQ(controller_.requests.size(), objects_.size() + 1);

  viewer->Stop();
  viewer->RemoveVideoSink(&pictures);
  played_->Reset();
  viewer.reset();
}

TEST_F(VideoPlaybackTest, APlayedBackCameraIsSentIntoTheRoom) {
  VideoModuleImpl* ann = AddModule("ann");
  VideoModuleImpl* bob = AddModule("bob");
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  ASSERT_NO_FATAL_FAILURE(PlayRecordedCamera(ann));

  // Played back, the session is a device of ann's that the module opens
  // with its own start parameters: its size is not known before its
  // pictures come, and nothing is encoded, so it goes in one layer.
  const uint32_t id = IdOf(ann, played_->DeviceOf(7)->GetDeviceName());
  ASSERT_NE(id, 0u);
  ASSERT_EQ(0, ann->OpenLocalDevice(id));
  EXPECT_EQ(0b1, ann->local()->GetState(id).layer_mask);
  ConfVideoShower shower = AnnShower();
  shower.set_stream_id(kAnnShower + 1);
  shower.set_device(id);
  ann->OnVideoShowerAdded(shower);
  bob->OnVideoShowerAdded(shower);
  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", id, &sink, 320, 240), 0);
  ASSERT_TRUE(RunUntil([&] { return ann->local()->GetState(id).registered; }));

  // Bob sees the recorded pictures at their recorded size.
  size_t fed = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (fed < objects_.size()) {
      Data(played_.get(), 7, objects_[fed].bytes, objects_[fed].key);
      ++fed;
    }
    return sink.frames() >= 3;
  })) << fed
      << " of " << objects_.size() << " objects, "
      << ann->local()->GetState(id).frames_sent << " frames sent";
  EXPECT_EQ(sink.last_size(), (vv::VideoSize{640, 480}));
  EXPECT_GT(ann->local()->GetState(id).frames_sent, 0);

  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", id, &sink));
  // Withdrawn, the device's local video closes.
  played_.reset();
  EXPECT_TRUE(RunUntil([&] { return !ann->local()->GetState(id).exists; }));
}

}  // namespace
}  // namespace conf
