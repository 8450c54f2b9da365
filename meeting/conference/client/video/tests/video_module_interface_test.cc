// The video module as the engine's Video interface, on the real pipeline
// (the kit's fake camera, jrtc's codecs) and the loopback servers: device
// records and their absent forms, configurations, the video text rules,
// remote viewers and the receive choice (974 only when it changes), and
// the encoder tuning that makes layers again and announces a changed
// layer mask with 973.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

// The environment's engine, but remote videos get no receive stream: the
// remote video exists without anything to render.
class NoReceiveVideoEngine : public vv::VideoEngineInterface {
 public:
  explicit NoReceiveVideoEngine(vv::VideoEngineInterface* real) : real_(real) {}

  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturerForDevice(
      vv::ExternalVideoDeviceInterface* device) override {
    return real_->CreateCapturerForDevice(device);
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturer(
      const vv::DeviceName& device) override {
    return real_->CreateCapturer(device);
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalFrameCapturer(
      vv::VideoSourceInterface* source,
      vv::VideoCaptureRunner* runner,
      uint16_t device_id) override {
    return real_->CreateExternalFrameCapturer(source, runner, device_id);
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalStreamCapturer(
      vv::MediaStreamInterface* stream,
      vv::VideoCaptureRunner* runner,
      uint16_t device_id) override {
    return real_->CreateExternalStreamCapturer(stream, runner, device_id);
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForDevice(
      vv::ExternalVideoDeviceInterface* device,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override {
    return real_->CreateSendStreamForDevice(device, transport, stream_mode,
                                            codec);
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForCapturer(
      vv::VideoCaptureInterface* capturer,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override {
    return real_->CreateSendStreamForCapturer(capturer, transport, stream_mode,
                                              codec);
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateFrameSendStream(
      vv::VideoSourceInterface* source,
      vv::Transport* transport,
      int stream_mode,
      const vv::VideoCodec& codec) override {
    return real_->CreateFrameSendStream(source, transport, stream_mode, codec);
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateStreamSendStream(
      vv::MediaStreamInterface* stream,
      vv::Transport* transport) override {
    return real_->CreateStreamSendStream(stream, transport);
  }
  std::unique_ptr<vv::VideoRecvStreamInterface> CreateRecvStream() override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoRenderInterface> CreateRenderer(
      void* window,
      int index,
      int fill_mode,
      const vv::RectF& region,
      bool flag) override {
    return real_->CreateRenderer(window, index, fill_mode, region, flag);
  }
  int SetEngineOption(int value) override {
    return real_->SetEngineOption(value);
  }
  vv::VideoDeviceModuleInterface* GetVideoDeviceModule() override {
    return real_->GetVideoDeviceModule();
  }
  vv::VideoCodecModuleInterface* GetVideoCodecModule() override {
    return real_->GetVideoCodecModule();
  }

 private:
  vv::VideoEngineInterface* const real_;
};

class VideoInterfaceTest : public VideoRoomTest {
 protected:
  // Engines a test's modules use besides the environment's. They outlive
  // the modules, which TearDown destroys.
  std::vector<std::unique_ptr<vv::VideoEngineInterface>> engines_;
};

constexpr uint32_t kAbsentCamera = 0x00050007;

TEST_F(VideoInterfaceTest, DeviceRecordsAndTheirAbsentForms) {
  VideoModuleImpl* ann = AddModule("ann");
  Video* video = ann;
  const uint32_t camera = CameraId();
  EXPECT_EQ(1, video->GetLocalVideoDeviceCount());
  EXPECT_EQ(30, video->GetDefaultFrameRate());
  EXPECT_EQ(static_cast<int32_t>(camera),
            video->FindLocalVideoDevice(env_.CameraName().id));
  EXPECT_EQ(-1, video->FindLocalVideoDevice("no such camera"));
  EXPECT_EQ(-1, video->FindLocalVideoDevice(""));

  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, camera);
  EXPECT_EQ(camera, record.id);
  EXPECT_EQ(env_.CameraName().name, record.name);
  EXPECT_EQ(0u, record.flags);
  video->GetLocalVideoDevice(&record, kAbsentCamera);
  EXPECT_EQ(0u, record.id);
  EXPECT_TRUE(record.name.empty());
  EXPECT_TRUE(record.id_string.empty());
  EXPECT_EQ(0, record.config.capture_width);
  EXPECT_EQ(kNoVideoDeviceFlags, record.flags);
  std::vector<LocalVideoDevice> all;
  video->GetLocalVideoDevices(&all);
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(env_.CameraName().id, all[0].id_string);

  int32_t state = 7;
  EXPECT_EQ(-2000, video->GetLocalVideoState(&state, kAbsentCamera));
  EXPECT_EQ(0, video->GetLocalVideoState(&state, camera));
  EXPECT_EQ(0, state);  // not open
  EXPECT_EQ(-2000, video->RestartLocalVideoCapture(camera, "", 0));
  EXPECT_EQ(-2000, video->RestartLocalVideoCapture(kAbsentCamera, "", 0));

  // The camera's own sizes within the limit; below them, the type's list
  // bounded by the largest size any camera offers.
  VideoResolution largest;
  const std::vector<vv::VideoDeviceInfo> devices =
      env_.video_engine()->GetVideoDeviceModule()->GetDevices();
  for (const vv::VideoFormat& format : devices.at(0).formats) {
    if (format.width * format.height > largest.width * largest.height)
      largest = {format.width, format.height};
  }
  ASSERT_GT(largest.width, 320);
  std::vector<VideoResolution> sizes;
  video->GetDeviceResolutions(&sizes, camera, {0, 0});
  ASSERT_FALSE(sizes.empty());
  for (const VideoResolution& size : sizes) {
    EXPECT_LE(size.width, largest.width);
    EXPECT_LE(size.height, largest.height);
  }
  EXPECT_EQ(largest.width, std::max_element(sizes.begin(), sizes.end(),
                                            [](const VideoResolution& a,
                                               const VideoResolution& b) {
                                              return a.width < b.width;
                                            })
                               ->width);
  video->GetDeviceResolutions(&sizes, camera, {320, 240});
  ASSERT_FALSE(sizes.empty());
  for (const VideoResolution& size : sizes) {
    EXPECT_LE(size.width, 320);
    EXPECT_LE(size.height, 240);
  }
  video->GetDeviceResolutions(&sizes, kAbsentCamera, {0, 0});
  EXPECT_TRUE(sizes.empty());

  // The capture formats are the camera's own, in its order.
  std::vector<VideoDeviceFormat> formats(2);
  video->GetDeviceCaptureFormats(&formats, camera);
  ASSERT_EQ(devices.at(0).formats.size(), formats.size());
  for (size_t i = 0; i < formats.size(); ++i) {
    const vv::VideoFormat& own = devices.at(0).formats[i];
    EXPECT_EQ(own.width, formats[i].width) << i;
    EXPECT_EQ(own.height, formats[i].height) << i;
    EXPECT_EQ(own.frame_rate, formats[i].frame_rate) << i;
    EXPECT_EQ(own.pixel_type, formats[i].pixel_format) << i;
  }
  video->GetDeviceCaptureFormats(&formats, kAbsentCamera);
  EXPECT_TRUE(formats.empty());
  video->GetDeviceTypeResolutions(&sizes, 5, {0, 0});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(largest.width, sizes.back().width);
  EXPECT_EQ(largest.height, sizes.back().height);
  video->GetDeviceTypeResolutions(&sizes, 5, {640, 480});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(640, sizes.back().width);
  EXPECT_EQ(480, sizes.back().height);

  // The device module keeps no lists of its own; its flags read false and
  // true.
  std::vector<std::string> modules = {"stale"};
  video->GetDeviceModuleList0(&modules);
  EXPECT_TRUE(modules.empty());
  modules = {"stale"};
  video->GetDeviceModuleList1(&modules);
  EXPECT_TRUE(modules.empty());
  EXPECT_FALSE(video->GetDeviceModuleFlagA());
  EXPECT_TRUE(video->GetDeviceModuleFlagB());

  // Hardware acceleration is no switch of this client.
  const bool accelerated = video->IsHardwareAccelerated();
  EXPECT_EQ(0, video->EnableHardwareAccelerated(!accelerated));
  EXPECT_EQ(accelerated, video->IsHardwareAccelerated());
}

TEST_F(VideoInterfaceTest, CaptureConfigurationsAreKeptAndOpenTheCamera) {
  VideoModuleImpl* ann = AddModule("ann");
  Video* video = ann;
  const uint32_t camera = CameraId();
  VideoCaptureSettings config;
  config.capture_type = 5;
  EXPECT_EQ(-2000, video->GetCaptureConfig(kAbsentCamera, &config));
  EXPECT_EQ(VideoCaptureSettings(), config) << "absent: no configuration";
  EXPECT_EQ(-2000, video->SetCaptureConfig(kAbsentCamera, config));

  // Not set yet: what the camera would open with, never type 0.
  ASSERT_EQ(0, video->GetCaptureConfig(camera, &config));
  EXPECT_NE(0, config.capture_type);
  EXPECT_GT(config.capture_width, 0);
  EXPECT_EQ(0, config.capture_rotation);

  VideoCaptureSettings wanted = config;
  wanted.capture_rotation = 270;
  wanted.capture_mirror_xaxis = 1;
  wanted.encode_width = 320;
  wanted.encode_height = 240;
  wanted.encode_fps = 12;
  wanted.encode_quality = 40;
  EXPECT_EQ(0, video->SetCaptureConfig(camera, wanted));
  ASSERT_EQ(0, video->GetCaptureConfig(camera, &config));
  EXPECT_EQ(wanted, config);
  // The sizes, rate and quality are the device configuration's as well.
  VideoDeviceConfig sizes;
  video->GetVideoDeviceConfig(&sizes, camera);
  EXPECT_EQ(320, sizes.encode_width);
  EXPECT_EQ(12, sizes.frame_rate);
  EXPECT_EQ(40, sizes.quality);

  // Taken into the room, the camera opens turned and mirrored.
  ann->local()->SetSendMode(true);
  ASSERT_EQ(0, ann->OpenLocalDevice(camera));
  const LocalVideoParam param = ann->local()->GetState(camera).param;
  EXPECT_EQ(270, param.rotation);
  EXPECT_EQ(1, param.orientation_flag_1);
  EXPECT_EQ(0, param.orientation_flag_2);
  EXPECT_EQ(320, param.encode_width);
  EXPECT_EQ(0, ann->CloseLocalDevice(camera));
}

TEST_F(VideoInterfaceTest, ConfigurationsAreKeptAndReachTheOpenCamera) {
  VideoModuleImpl* ann = AddModule("ann");
  Video* video = ann;
  const uint32_t camera = CameraId();
  VideoDeviceConfig config;
  video->GetVideoDeviceConfig(&config, kAbsentCamera);
  EXPECT_EQ(0, config.capture_width);
  VideoDeviceConfig wanted;
  wanted.capture_width = 640;
  wanted.capture_height = 480;
  wanted.encode_width = 320;
  wanted.encode_height = 240;
  wanted.frame_rate = 15;
  wanted.quality = 50;
  EXPECT_EQ(-2000, video->SetVideoDeviceConfig(kAbsentCamera, wanted));
  EXPECT_EQ(-2000, video->SetVideoDeviceConfigById("no such camera", wanted));
  // Before the camera opens the configuration is only kept.
  EXPECT_EQ(0, video->SetVideoDeviceConfigById(env_.CameraName().id, wanted));
  video->GetVideoDeviceConfig(&config, camera);
  EXPECT_EQ(320, config.encode_width);
  EXPECT_EQ(15, config.frame_rate);
  video->GetVideoDeviceConfigById(&config, env_.CameraName().id);
  EXPECT_EQ(50, config.quality);

  // Taken into the room, the camera opens with it: one layer at 320x240,
  // though the smaller layers are asked for, and still one once the room
  // has it sent.
  ann->local()->SetSendMode(true);
  ASSERT_EQ(0, ann->OpenLocalDevice(camera));
  EXPECT_EQ(0b001, ann->local()->GetState(camera).layer_mask);
  ann->OnVideoShowerAdded(AnnShower());
  ASSERT_TRUE(ann->local()->GetState(camera).sent);
  EXPECT_EQ(0b001, ann->local()->GetState(camera).layer_mask);
  int32_t state = 0;
  EXPECT_EQ(0, video->GetLocalVideoState(&state, camera));
  EXPECT_EQ(1, state);
  const int64_t builds = ann->local()->GetState(camera).layer_builds;
  // In a room a new encode size makes the layers again at once.
  wanted.encode_width = 640;
  wanted.encode_height = 480;
  EXPECT_EQ(0, video->SetVideoDeviceConfig(camera, wanted));
  EXPECT_EQ(builds + 1, ann->local()->GetState(camera).layer_builds);
  EXPECT_EQ(0b101, ann->local()->GetState(camera).layer_mask);
  EXPECT_EQ(0, video->RestartLocalVideoCapture(camera, "again", 1));
  EXPECT_EQ(0, ann->CloseLocalDevice(camera));
  EXPECT_EQ(-2000, ann->CloseLocalDevice(camera));
}

TEST_F(VideoInterfaceTest, PreviewModeShowsBlackWhileTheCameraGoesOn) {
  VideoModuleImpl* ann = AddModule("ann");
  Video* video = ann;
  const uint32_t camera = CameraId();
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  // The fake camera's pictures are one grey level that rises with every
  // picture, from 16; black ones stay at the bottom.
  vv::pipeline_testing::RecordingVideoSink preview(env_.wake());
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  const auto shows = [&](bool black) {
    for (int round = 0; round < 2; ++round) {
      const int shown = preview.frames();
      if (!RunUntil([&] {
            return preview.frames() >= shown + 2 &&
                   (preview.last_top_left_luma() <= 16) == black;
          })) {
        return false;
      }
    }
    return preview.last_luma_levels() == 1;
  };
  EXPECT_TRUE(shows(false));
  EXPECT_FALSE(video->GetPreviewMode());
  EXPECT_EQ(0, video->SetPreviewMode(true));
  EXPECT_TRUE(video->GetPreviewMode());
  EXPECT_TRUE(shows(true));
  EXPECT_EQ((vv::VideoSize{640, 480}), preview.last_size());
  // The camera goes on for what it sends.
  EXPECT_EQ(0, video->SetPreviewMode(false));
  EXPECT_TRUE(shows(false));
  // Added twice, the preview is still one; removed, it gets nothing more.
  EXPECT_EQ(0, ann->local()->AddPreview(camera, &preview));
  EXPECT_EQ(0, ann->local()->RemovePreview(camera, &preview));
  EXPECT_EQ(0, ann->local()->RemovePreview(camera, &preview));
  EXPECT_EQ(0, ann->local()->AddPreview(camera, &preview));
  EXPECT_EQ(0, ann->local()->CloseLocalVideo(camera));
  EXPECT_EQ(-2000, ann->local()->RemovePreview(camera, &preview));
}

TEST_F(VideoInterfaceTest, TextTypeRules) {
  Video* video = AddModule("ann");
  EXPECT_EQ(-1, video->GetVideoTextType());
  // Applied in order: {type, text, result, type after, text after}.
  struct Case {
    int32_t type;
    const char* text;
    int32_t result;
    int32_t type_after;
    const char* text_after;
  } kCases[] = {
      {2, "", 0, 2, ""},             // no text needed
      {1, "", -2000, 2, ""},         // type 1 needs one; the old type stays
      {1, "hello", 0, 1, "hello"},   //
      {1, "hello", 0, 1, "hello"},   // unchanged
      {4, "", -2000, 1, "hello"},    //
      {5, "room", 0, 5, "room"},     //
      {3, "ignored", 0, 3, "room"},  // other types keep the custom text
      {3, "", 0, 3, "room"},         //
      {0, "", 0, 0, "room"},         //
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " '" << c.text << "'");
    EXPECT_EQ(c.result, video->SetVideoTextType(c.type, c.text));
    EXPECT_EQ(c.type_after, video->GetVideoTextType());
    EXPECT_EQ(c.text_after, video->GetVideoText());
  }
  VideoTextStyle style;
  style.face = "Sans";
  EXPECT_EQ(0, video->SetVideoTextStyle(style, VideoTextPlacement()));
  EXPECT_EQ(0, video->ShowVideoDebugInfo(true));
  EXPECT_TRUE(video->IsVideoDebugInfoShown());
  EXPECT_EQ(0, video->ShowVideoDebugInfo(true));
  EXPECT_TRUE(video->IsVideoDebugInfoShown());
}

TEST_F(VideoInterfaceTest, ShowNamesFromTheAttendeeRecords) {
  VideoModuleImpl* bob = AddModule("bob");
  Video* video = bob;
  RoomSharedData* store = shared_data_.back().get();
  const uint32_t camera = CameraId();
  std::string name = "stale";
  video->GetLocalVideoShowName(&name, kAbsentCamera);
  EXPECT_TRUE(name.empty());
  // A camera without a text of its own shows the own name.
  QConfAttendee own = store->GetOwnAttendee();
  own.Mutable()->set_name("Bob B.");
  store->SetOwnAttendee(own);
  video->GetLocalVideoShowName(&name, camera);
  EXPECT_EQ("Bob B.", name);
  own.Mutable()->add_video_devices()->set_device_id(camera);
  own.SetVideoDeviceShowText(camera, "Desk camera");
  store->SetOwnAttendee(own);
  video->GetLocalVideoShowName(&name, camera);
  EXPECT_EQ("Desk camera", name);

  // Another attendee's video: the text of its device in the record.
  QConfAttendee ann;
  ann.Mutable()->mutable_base()->set_account("ann");
  ann.Mutable()->add_video_devices()->set_device_id(camera);
  ann.SetVideoDeviceShowText(camera, "Ann's camera");
  ASSERT_TRUE(store->AddAttendee(ann) || store->UpdateAttendee(ann));
  video->GetRemoteVideoShowName(&name, "ann", camera);
  EXPECT_EQ("Ann's camera", name);
  video->GetRemoteVideoShowName(&name, "nobody", camera);
  EXPECT_TRUE(name.empty());
}

TEST_F(VideoInterfaceTest, ViewerDrawsIntoAWindowRenderer) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  Video* video = bob;
  QWidget window;
  window.resize(320, 240);
  window.show();
  vv::VideoRenderer* made = nullptr;
  ASSERT_EQ(0, video->CreateRenderer(&made, &window, 0, 0, 320, 240));
  ASSERT_NE(nullptr, made);
  std::unique_ptr<vv::VideoRenderer> renderer(made);
  RemoteVideoViewer* viewer = nullptr;
  video->AddRemoteVideoViewer(&viewer, "ann", camera, 320, 240);
  ASSERT_NE(nullptr, viewer);
  viewer->SetRenderer(renderer.get());
  VideoTextStyle style;
  style.values[0] = 14;
  style.bytes[0] = 1;
  style.face = "Sans";
  EXPECT_EQ(0, video->SetVideoTextStyle(style, {0xffffff, 0}));
  EXPECT_EQ(0, video->SetRemoteVideoText("ann", camera, "Ann", 1));
  ASSERT_TRUE(RunUntil([&] {
    vv::VideoSize drawn;
    return renderer->GetVideoSize(&drawn) == 0 && drawn.width == 320 &&
           viewer->frames() >= 3;
  }));
  viewer->SetRenderer(nullptr);
  EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(viewer));
}

TEST_F(VideoInterfaceTest, RemoteVideoWithoutRenderObject) {
  engines_.push_back(
      std::make_unique<NoReceiveVideoEngine>(env_.video_engine()));
  VideoModuleImpl* bob = AddModule("bob", nullptr, engines_.back().get());
  Video* video = bob;
  const uint32_t camera = CameraId();
  // No remote video at all.
  EXPECT_EQ(-2000, video->SetRemoteVideoText("ann", camera, "hi", 0));
  EXPECT_EQ(-2000, video->SetRemoteVideoRecording("ann", camera, true));
  EXPECT_FALSE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_EQ(-2000,
            video->SetRemoteVideoViewSize("ann", camera, nullptr, 320, 240));
  // A remote video kept for a recording, but with nothing to render.
  bob->remote()->SetModuleRecording("ann", camera, true);
  ASSERT_TRUE(bob->remote()->GetState("ann", camera).exists);
  EXPECT_EQ(-2000, video->SetRemoteVideoText("ann", camera, "hi", 0));
  RemoteVideoViewer* viewer = nullptr;
  video->AddRemoteVideoViewer(&viewer, "ann", camera, 320, 240);
  EXPECT_EQ(nullptr, viewer);
  EXPECT_TRUE(shared_data_.back()->remote_previews.empty());
  // The recording flag is the remote video's; turned off, nothing else
  // keeps the video, which goes.
  EXPECT_TRUE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_EQ(0, video->SetRemoteVideoRecording("ann", camera, true));
  EXPECT_TRUE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_EQ(0, video->SetRemoteVideoRecording("ann", camera, false));
  EXPECT_FALSE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
  EXPECT_EQ(-2000, video->SetRemoteVideoRecording("ann", camera, true));
}

TEST_F(VideoInterfaceTest, ViewSizeSendsTheReceiveChoiceOnlyWhenItChanges) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  // The video goes with its last viewer, not 20 s later.
  bob->remote()->SetDelayedRelease(false);
  const uint32_t camera = CameraId();
  Video* video = bob;
  RemoteVideoViewer* viewer = nullptr;
  video->AddRemoteVideoViewer(&viewer, "ann", camera, 320, 240);
  ASSERT_NE(nullptr, viewer);
  EXPECT_EQ(std::vector<std::string>{"ann/" + std::to_string(camera) + "/1"},
            shared_data_.back()->remote_previews);
  const std::vector<std::pair<std::string, uint32_t>> shown = {{"ann", camera}};
  EXPECT_EQ(shown, bob->GetShownRemoteVideos());
  ASSERT_TRUE(RunUntil([&] {
    return bob->remote()->GetState("ann", camera).subscribed &&
           viewer->frames() >= 3;
  }));
  EXPECT_EQ(2, bob->remote()->GetState("ann", camera).requested_level);
  EXPECT_EQ(0, video->SetRemoteVideoText("ann", camera, "ann's camera", 1));

  // A size of the same class chooses the same layer: nothing is sent; the
  // next, larger one sends one 974, which the server sees after anything
  // the first might have sent.
  EXPECT_EQ(0, video->SetRemoteVideoViewSize("ann", camera, viewer, 300, 200));
  EXPECT_EQ(0, video->SetRemoteVideoViewSize("ann", camera, viewer, 640, 480));
  EXPECT_EQ(1, bob->remote()->GetState("ann", camera).requested_level);
  ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", 1));
  // The receive type takes over: full layer for every remote video.
  EXPECT_EQ(0, video->SetSVCRecvType(3));
  EXPECT_EQ(3, video->GetSVCRecvType());
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
  EXPECT_EQ(0, video->SetSVCRecvType(3));
  EXPECT_EQ(0, video->SetRemoteVideoViewSize("ann", camera, viewer, 160, 120));
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
  EXPECT_EQ(0, video->SetSVCRecvType(0));
  EXPECT_EQ(2, bob->remote()->GetState("ann", camera).requested_level);
  ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", 3));
  EXPECT_EQ(3u, VideoReceived(kUpdatePreviewer, "bob"));
  // Recorded, the video is received in full whatever its viewers.
  EXPECT_FALSE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_EQ(0, video->SetRemoteVideoRecording("ann", camera, true));
  EXPECT_TRUE(video->IsRemoteVideoRecording("ann", camera));
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
  EXPECT_EQ(0, video->SetRemoteVideoRecording("ann", camera, false));
  EXPECT_EQ(2, bob->remote()->GetState("ann", camera).requested_level);
  ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", 5));

  // A viewer of another video, unknown: -2000.
  RemoteVideoViewer stranger("carl", camera, 1, 1);
  EXPECT_EQ(-2000,
            video->SetRemoteVideoViewSize("ann", camera, &stranger, 1, 1));
  EXPECT_EQ(-2000, bob->RemoveRemoteVideoViewer(&stranger));

  // 16 viewers at most; the last one leaving ends the remote preview.
  std::vector<RemoteVideoViewer*> more;
  for (int i = 1; i < 16; ++i) {
    RemoteVideoViewer* next = nullptr;
    video->AddRemoteVideoViewer(&next, "ann", camera, 160, 120);
    ASSERT_NE(nullptr, next) << i;
    more.push_back(next);
  }
  RemoteVideoViewer* full = nullptr;
  video->AddRemoteVideoViewer(&full, "ann", camera, 160, 120);
  EXPECT_EQ(nullptr, full);
  for (RemoteVideoViewer* each : more)
    EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(each));
  EXPECT_EQ(1u, shared_data_.back()->remote_previews.size());
  EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(viewer));
  EXPECT_EQ(std::vector<std::string>({"ann/" + std::to_string(camera) + "/1",
                                      "ann/" + std::to_string(camera) + "/0"}),
            shared_data_.back()->remote_previews);
  EXPECT_TRUE(bob->GetShownRemoteVideos().empty());
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
}

TEST_F(VideoInterfaceTest, EncoderTuningRebuildsLayersAndAnnouncesMasks) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  Video* video = ann;
  RemoteVideoViewer* viewer = nullptr;
  static_cast<Video*>(bob)->AddRemoteVideoViewer(&viewer, "ann", camera, 640,
                                                 480);
  ASSERT_NE(nullptr, viewer);
  ASSERT_TRUE(RunUntil([&] {
    return ann->local()->GetState(camera).registered && viewer->frames() >= 3;
  }));
  EXPECT_EQ(0b101, ann->local()->GetState(camera).layer_mask);
  EXPECT_EQ(1, video->GetEncodeRCMode());
  const int64_t builds = ann->local()->GetState(camera).layer_builds;

  // A new rate-control mode: every encoder is made again; the layers are
  // the same, so no 973, and the pictures go on.
  EXPECT_EQ(0, video->SetEncodeRCMode(0));
  EXPECT_EQ(0, video->GetEncodeRCMode());
  EXPECT_EQ(builds + 1, ann->local()->GetState(camera).layer_builds);
  EXPECT_EQ(0, video->SetEncodeRCMode(0));
  EXPECT_EQ(builds + 1, ann->local()->GetState(camera).layer_builds);
  const int64_t shown = viewer->frames();
  ASSERT_TRUE(RunUntil([&] { return viewer->frames() >= shown + 3; }));

  // The quality scale makes them again too; the degradation preference
  // reaches the running encoders in place.
  EXPECT_EQ(0, video->SetQualityScale(0.5));
  EXPECT_DOUBLE_EQ(0.5, video->GetQualityScale());
  EXPECT_EQ(builds + 2, ann->local()->GetState(camera).layer_builds);
  EXPECT_EQ(0, video->SetDegradationPreference(2));
  EXPECT_EQ(2, video->GetDegradationPreference());
  EXPECT_EQ(builds + 2, ann->local()->GetState(camera).layer_builds);
  EXPECT_EQ(0u, VideoReceived(kUpdateShower, "ann"));

  // Without sub-layers the stream changes to layer 0 alone: 973 with the
  // new mask; and back.
  EXPECT_EQ(0, video->EnableSVCSend(false));
  EXPECT_FALSE(video->IsSVCSendEnabled());
  EXPECT_EQ(0b001, ann->local()->GetState(camera).layer_mask);
  ASSERT_TRUE(WaitVideoReceived(kUpdateShower, "ann", 1));
  EXPECT_EQ(0, video->EnableSVCSend(true));
  EXPECT_EQ(0b101, ann->local()->GetState(camera).layer_mask);
  ASSERT_TRUE(WaitVideoReceived(kUpdateShower, "ann", 2));
  const int64_t again = viewer->frames();
  ASSERT_TRUE(RunUntil([&] { return viewer->frames() >= again + 3; }));
  EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(viewer));
}

}  // namespace
}  // namespace conf
