// A net-render box's camera in a conference on the loopback servers: the
// box's encoded pictures, sent over the video connection as 71, become an
// external camera of Ann's video module, which Ann sends into the room and
// Bob renders in the box's tint.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/lock.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/service_clock.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "core/jbase/memory_stream.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/transport.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_send_stream_interface.h"
#include "core/vv/video/video_sink_interface.h"
#include "core/vv/video/video_source_interface.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/fake_conference_media.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

constexpr uint8_t kCameraModuleService = 50;
constexpr uint8_t kCameraHostService = 51;
// Both sizes are even, so each chroma plane is exactly 160 by 120.
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 240;
// The box's pictures: mid grey with a tint far from grey.
constexpr uint8_t kBoxLuma = 120;
// Neutral chroma is 128, so U lies 58 below it and V 62 above. A grey picture or swapped planes
// cannot pass for this tint.
constexpr uint8_t kBoxU = 70;
constexpr uint8_t kBoxV = 190;

// The conference as the module sees it: its cameras join Ann's video
// module; the last one added is kept for the test.
class AnnsCameras : public test::FakeConferenceMedia {
 public:
  explicit AnnsCameras(VideoModuleImpl* video) : video_(video) {}
  void AddCamera(vv::ExternalVideoDeviceInterface* camera) override {
    // The video module gets the camera before camera_ is set, so a test that reads a camera here
    // knows it was already offered to the module.
    added_ = video_->AddExternalVideoDevice(camera);
    std::lock_guard<std::mutex> hold(mutex_);
    camera_ = camera;
  }
  void RemoveCamera(vv::ExternalVideoDeviceInterface* camera) override {
    // Again the video module comes first: a null camera() means the removal call has returned.
    video_->RemoveExternalVideoDevice(camera);
    std::lock_guard<std::mutex> hold(mutex_);
    camera_ = nullptr;
  }
  vv::ExternalVideoDeviceInterface* camera() {
    std::lock_guard<std::mutex> hold(mutex_);
    return camera_;
  }
  int added() const { return added_; }

 private:
  VideoModuleImpl* const video_;
  std::mutex mutex_;
  vv::ExternalVideoDeviceInterface* camera_ = nullptr;
  // Stays -1 until AddCamera has run, which tells a camera that never came from the result 0 the
  // test expects.
  int added_ = -1;
};

// The box's own pictures, pushed by the test to the encoder that stands
// for the box's.
class BoxPictures : public vv::VideoSourceInterface {
 public:
  void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                            const vv::VideoSinkWants& /*wants*/) override {
    base::AutoLock hold(lock_);
    // A sink may call again just to change its wants; listing it twice would deliver each picture
    // to it twice.
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
      sinks_.push_back(sink);
  }
  void RemoveVideoSink(vv::VideoSinkInterface* sink) override {
    base::AutoLock hold(lock_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
  }
  // Builds one flat picture and hands it to the sinks on the calling thread.
  void Push() {
    scoped_refptr<vv::I420Buffer> buffer =
        vv::I420Buffer::Create(kBoxWidth, kBoxHeight);
    // Filled row by row because the stride may be wider than the picture.
    for (int y = 0; y < kBoxHeight; ++y)
      memset(buffer->MutableDataY() + y * buffer->StrideY(), kBoxLuma,
             kBoxWidth);
    // Chroma has half the rows and columns, rounded up: 120 rows of 160 bytes here.
    for (int y = 0; y < (kBoxHeight + 1) / 2; ++y) {
      memset(buffer->MutableDataU() + y * buffer->StrideU(), kBoxU,
             (kBoxWidth + 1) / 2);
      memset(buffer->MutableDataV() + y * buffer->StrideV(), kBoxV,
             (kBoxWidth + 1) / 2);
    }
    base::AutoLock hold(lock_);
    // About 30 pictures a second in media time, however fast the test pushes. Timestamps must keep
    // rising, so the value is a member.
    timestamp_us_ += 33333;
    const vv::VideoFrame frame(buffer, vv::kVideoRotation_0, timestamp_us_);
    // Delivery happens under the lock, so once RemoveVideoSink has returned no picture can still
    // be on its way to that sink.
    for (vv::VideoSinkInterface* sink : sinks_)
      sink->OnFrame(frame);
  }

 private:
  base::Lock lock_;
  std::vector<vv::VideoSinkInterface*> sinks_;
  int64_t timestamp_us_ = 0;
};

// The box's side of its encoder: the packets of each encoded picture go
// to the client as one 71 of the camera "box cam".
class BoxCameraLink : public vv::Transport {
 public:
  explicit BoxCameraLink(test::NetRenderTestHost* host) : host_(host) {}
  // Gathers packets until the one marked last, then sends the whole picture as one message.
  // Earlier packets just return 0, so a picture without a last packet would run into the next.
  int32_t SendPacket(int32_t /*stream_id*/,
                     int32_t /*sub_stream_id*/,
                     vv::MediaPacket packet) override {
    const auto& bytes = packet.buffer->Get();
    std::string body;
    {
      base::AutoLock hold(lock_);
      // Or-ed over the packets: one marked packet makes the whole picture a key picture.
      key_ |= packet.options.key_frame;
      // Copied, since the bytes are needed after this call has returned.
      frames_.emplace_back(reinterpret_cast<const char*>(bytes.data()),
                           bytes.size());
      tags_.push_back(static_cast<uint16_t>(packet.options.short_value));
      if (!packet.options.last_packet)
        return 0;
      base::MemoryStream out;
      out.WriteString("box cam");
      // After the name come the key flag (4 bytes), the packet count (2), and for each packet its
      // size (2), tag (2) and bytes. Two packets of 1000 and 300 bytes take 4 + 2 + 1004 + 304 =
      // 1314 bytes after the name.
      out.WriteInt32(key_ ? 1 : 0);
      out.WriteUInt16(static_cast<uint16_t>(frames_.size()));
      for (size_t i = 0; i < frames_.size(); ++i) {
        // Sizes travel in 16 bits, so a packet must stay below 65536 bytes.
        out.WriteUInt16(static_cast<uint16_t>(frames_[i].size()));
        out.WriteUInt16(tags_[i]);
        out.WriteBytes(frames_[i].data(), frames_[i].size());
      }
      body.assign(reinterpret_cast<const char*>(out.buffer()), out.size());
      ++pictures_;
      // Reset for the next picture; a key flag left set would mark all later ones as key pictures.
      key_ = false;
      frames_.clear();
      tags_.clear();
    }
    // Sent after the lock is released, so pictures() does not wait for the network. The body is a
    // local copy and needs no lock.
    host_->SendOnConnection(netrender::kVideoSourceData, body);
    return 0;
  }
  int pictures() {
    base::AutoLock hold(lock_);
    return pictures_;
  }

 private:
  test::NetRenderTestHost* const host_;
  base::Lock lock_;
  bool key_ = false;
  std::vector<std::string> frames_;
  std::vector<uint16_t> tags_;
  int pictures_ = 0;
};

// The mean chroma of the central half of the last picture Bob rendered.
class TintProbe : public vv::VideoSinkInterface {
 public:
  explicit TintProbe(base::WaitableEvent* wake) : wake_(wake) {}
  void OnFrame(const vv::VideoFrame& frame) override {
    scoped_refptr<vv::VideoFrameBuffer> buffer = frame.Buffer();
    if (!buffer)
      return;
    scoped_refptr<vv::I420Buffer> i420 = buffer->ToI420();
    if (!i420)
      return;
    // Size of the chroma planes, not of the picture: 160 by 120 for a 320 by 240 frame.
    const int width = i420->Width() / 2;
    const int height = i420->Height() / 2;
    int64_t u = 0;
    int64_t v = 0;
    int64_t n = 0;
    // Rows 30 to 89 and columns 40 to 119 give 80 * 60 = 4800 samples. The borders are left out,
    // so edge effects do not shift the mean.
    for (int y = height / 4; y < height * 3 / 4; ++y) {
      for (int x = width / 4; x < width * 3 / 4; ++x) {
        u += i420->DataU()[y * i420->StrideU() + x];
        v += i420->DataV()[y * i420->StrideV() + x];
        ++n;
      }
    }
    // A chroma plane only one sample wide or high has an empty central half; leaving here avoids a
    // division by zero.
    if (!n)
      return;
    {
      // Count and means change together, so a reader that sees the fifth frame does not get the
      // tint of an earlier one.
      base::AutoLock hold(lock_);
      ++frames_;
      u_ = static_cast<int>(u / n);
      v_ = static_cast<int>(v / n);
    }
    // Signalled after the lock is released, so the woken thread can read frames() at once.
    wake_->Signal();
  }
  void OnDiscardedFrame() override {}

  int frames() {
    base::AutoLock hold(lock_);
    return frames_;
  }
  std::pair<int, int> tint() {
    base::AutoLock hold(lock_);
    return {u_, v_};
  }

 private:
  base::WaitableEvent* const wake_;
  base::Lock lock_;
  int frames_ = 0;
  int u_ = -1;
  int v_ = -1;
};

// Ann and Bob live in the room of the base class; the box and Ann's device module share a second
// network engine and talk over loopback. AnnsCameras is the bridge between the two worlds.
class ExternalDeviceCameraRoomTest : public VideoRoomTest {
 protected:
  void SetUp() override {
    VideoRoomTest::SetUp();
    ann_ = AddModule("ann");
    bob_ = AddModule("bob");
    ASSERT_TRUE(StartAndWait(ann_, "ann"));
    ASSERT_TRUE(StartAndWait(bob_, "bob"));
    // Needs Ann's video module, and must exist before the device module, which keeps a pointer to
    // it.
    media_ = std::make_unique<AnnsCameras>(ann_);
    device_engine_ = std::make_unique<IoESharedData>();
    // The host listens for the audio connection over reliable UDP too.
    aio::EngineOptions options = aio::test::NativeOnlyOptions();
    options.rudp_drives = 1;
    options.rudp_table_size = 256;
    ASSERT_TRUE(device_engine_->Initialize(options));
    ASSERT_TRUE(ui_.Start());
    module_ = std::make_unique<ExternalDeviceModule>(
        nullptr, ui_.task_runner(), aio::ServiceClock::GetDefault(),
        base::BindRepeating(&MachineDiscoveryInterfaces), media_.get());
    module_->SetOwnAccount("ann");
    ASSERT_TRUE(
        device_engine_->RegisterHandler(&host_, kCameraHostService, true, 64));
    ASSERT_TRUE(device_engine_->RegisterHandler(
        module_.get(), kCameraModuleService, true, 64));
    // Set only once both handlers are registered; TearDown takes both away or neither.
    registered_ = true;
  }
  void TearDown() override {
    // Already null when the test ran to its end.
    encoder_.reset();
    if (registered_) {
      device_engine_->DeRegisterHandler(kCameraModuleService);
      device_engine_->DeRegisterHandler(kCameraHostService);
    }
    // Null when the base set-up failed early, since TearDown runs even then. The network stops
    // before the module is destroyed.
    if (device_engine_)
      device_engine_->Uninitialize();
    ui_.Stop();
    // The camera leaves Ann's video module before the room goes.
    module_.reset();
    VideoRoomTest::TearDown();
  }

  VideoModuleImpl* ann_ = nullptr;
  VideoModuleImpl* bob_ = nullptr;
  std::unique_ptr<AnnsCameras> media_;
  std::unique_ptr<IoESharedData> device_engine_;
  base::Thread ui_{"ui"};
  test::NetRenderTestHost host_;
  std::unique_ptr<ExternalDeviceModule> module_;
  bool registered_ = false;
  BoxPictures pictures_;
  std::unique_ptr<vv::VideoSendStreamInterface> encoder_;
};

TEST_F(ExternalDeviceCameraRoomTest, TheBoxsCameraIsSeenInTheRoom) {
  ASSERT_TRUE(host_.Open(net::IPAddress::IPv4Localhost(), 0));
  ExternalDeviceInfo info;
  info.kind = kExternalVideoSource;
  info.format = 1;
  info.name = "box cam";
  info.address = "127.0.0.1";
  info.port = host_.video_port();
  // The id comes back in 32 bits, so one with bit 15 set, such as 0x8001 = 32769, is still
  // positive and a failure can be told by its sign.
  const int32_t id = module_->AddPeerDevice(info, 0, false, false);
  ASSERT_GT(id, 0);
  EXPECT_NE(0, id & 0x8000);
  // The box's camera is one of Ann's cameras now.
  vv::ExternalVideoDeviceInterface* camera = media_->camera();
  ASSERT_NE(nullptr, camera);
  EXPECT_EQ(0, media_->added());
  // The id the video module lists the camera under. It differs from the device id above, which is
  // used only towards the device module.
  const uint32_t video_id = camera->GetDeviceInfo().identity.value;
  bool listed = false;
  for (const vv::VideoDeviceInfo& each : ann_->local()->GetDevices())
    listed |= each.identity.value == video_id;
  ASSERT_TRUE(listed);
  // The box has accepted a connection, so the capture message has a way to reach it.
  ASSERT_TRUE(host_.WaitForCount(aio::test::Event::kAccepted, 1));

  // Ann opens it and the room names it for both; Bob wants to see it.
  LocalVideoParam param = CameraParam();
  param.capture_mode = 1;
  ASSERT_EQ(0, ann_->local()->OpenLocalVideo(video_id, param));
  ConfVideoShower shower;
  shower.set_stream_id(kAnnShower + 1);
  shower.set_device(video_id);
  shower.set_account("ann");
  // Both sides need the same shower: Ann to send this camera, Bob to match account and device with
  // his renderer.
  ann_->OnVideoShowerAdded(shower);
  bob_->OnVideoShowerAdded(shower);
  TintProbe probe(env_.wake());
  // The probe is in place before any picture is sent, so none is missed for want of a renderer.
  ASSERT_GE(bob_->remote()->AddRenderer("ann", video_id, &probe, 320, 240), 0);

  // Capturing tells the box (69); from then on it sends its pictures.
  ASSERT_TRUE(host_.WaitForMessages(netrender::kVideoCaptureStarted, 1));
  BoxCameraLink link(&host_);
  encoder_ = env_.video_engine()->CreateFrameSendStream(
      &pictures_, &link, 1, env_.Codec("VP8", kBoxWidth, kBoxHeight));
  ASSERT_NE(nullptr, encoder_);
  ASSERT_EQ(0, encoder_->Start());
  // Decoding can start only at a key frame, so one is asked for at the start.
  ASSERT_EQ(0, encoder_->RequestKeyFrame(true));
  // Each pass pushes a new picture, so the stream goes on until five have been rendered. Pictures
  // lost while the path is still being set up do no harm.
  ASSERT_TRUE(RunUntil([&] {
    pictures_.Push();
    return probe.frames() >= 5;
  }));
  EXPECT_GT(link.pictures(), 0);
  const std::pair<int, int> tint = probe.tint();
  // Lossy coding shifts the colour a little. The accepted ranges, 50 to 90 for U and 170 to 210
  // for V, still exclude the neutral 128.
  EXPECT_NEAR(tint.first, kBoxU, 20);
  EXPECT_NEAR(tint.second, kBoxV, 20);

  // The encoder sends through link, a local of this test, so it must be gone before the test
  // returns.
  encoder_.reset();
  bob_->remote()->SetDelayedRelease(false);
  // Bob's module was given a pointer to probe, also a local, so the renderer is removed here as
  // well.
  ASSERT_EQ(0, bob_->remote()->RemoveRenderer("ann", video_id, &probe));
  // Removing the device takes the camera out of Ann's video module.
  ASSERT_EQ(0, module_->RemoveDevice(static_cast<uint16_t>(id)));
  // Cleared within RemoveDevice. The video module's own state may follow later, which is why the
  // next check waits for it.
  EXPECT_EQ(nullptr, media_->camera());
  ASSERT_TRUE(
      RunUntil([&] { return !ann_->local()->GetState(video_id).exists; }));
}

}  // namespace
}  // namespace conf
