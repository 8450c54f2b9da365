// What the video module draws over its previews, on the real pipeline and
// the loopback servers: the text each text type, the debug switch and the
// preview mode give a local preview and a remote viewer, the statistics
// line over a local preview in the style's place and colour, the disabled
// picture of preview mode, a remote viewer's waiting picture in a window
// renderer until the pictures come, and a viewer's text drawn by that
// renderer at the window's scale, whatever the picture's size.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/video/local_video.h"
#include "meeting/conference/client/video/remote_video.h"
#include "meeting/conference/client/video/remote_video_viewer.h"
#include "meeting/conference/client/video/tests/support/preview_pictures.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/client/video/video_look_images.h"

namespace conf {
namespace {

using preview_testing::CapturingSink;

class VideoPreviewTextsTest : public VideoRoomTest {
 protected:
  void SetUp() override {
    VideoRoomTest::SetUp();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
  }
  void TearDown() override {
    VideoRoomTest::TearDown();
    ResetVideoLookImagesForTesting();
  }

  // The own record's show text of `device`.
  static void SetOwnShowText(RoomSharedData* store,
                             uint32_t device,
                             const std::string& text) {
    QConfAttendee own = store->GetOwnAttendee();
    bool listed = false;
    for (const VideoDeviceState& each : own.Get().video_devices())
      listed = listed || each.device_id() == device;
    if (!listed)
      own.Mutable()->add_video_devices()->set_device_id(device);
    own.SetVideoDeviceShowText(device, text);
    store->SetOwnAttendee(own);
  }
  // Another attendee's record with the show text of `device`.
  static void SetShowText(RoomSharedData* store,
                          const std::string& account,
                          uint32_t device,
                          const std::string& text) {
    QConfAttendee attendee;
    attendee.Mutable()->mutable_base()->set_account(account);
    attendee.Mutable()->add_video_devices()->set_device_id(device);
    attendee.SetVideoDeviceShowText(device, text);
    // Published as its owner publishes a camera that others may see.
    attendee.SetVideoDevicePreviewProhibited(device, false);
    ASSERT_TRUE(store->AddAttendee(attendee) ||
                store->UpdateAttendee(attendee));
  }

  base::ScopedTempDir dir_;
};

TEST_F(VideoPreviewTextsTest, TextTypesDebugAndPreviewModeChooseTheText) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  SetOwnShowText(shared_data_[0].get(), camera, "Desk");
  SetShowText(shared_data_[1].get(), "ann", camera, "Desk");
  CapturingSink preview;
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  RemoteVideoViewer* viewer = nullptr;
  bob->AddRemoteVideoViewer(&viewer, "ann", camera, 320, 240);
  ASSERT_NE(nullptr, viewer);
  ASSERT_TRUE(RunUntil([&] {
    return bob->remote()->GetState("ann", camera).subscribed &&
           viewer->frames() >= 1 && preview.count() >= 1;
  }));

  // "*" stands for the statistics or clock text the tick built.
  struct Case {
    int32_t type;
    const char* custom;
    bool debug;
    bool preview_mode;
    const char* local;
    const char* remote;
  } kCases[] = {
      {-1, "", false, false, "", ""},
      {0, "", false, false, "Desk", "Desk"},
      {1, "Room", false, false, "Room", "Room"},
      {4, "Room", false, false, "DeskRoom", "DeskRoom"},
      {5, "Room", false, false, "Desk", "DeskRoom"},  // 5 is 4 for remotes
      {7, "", false, false, "", ""},
      {1, "Room", false, true, "", "Room"},  // preview mode: local only
      {2, "", false, false, "*", "*"},       // the date and time
      {3, "", false, false, "*", "*"},       // show text, date and time
      {0, "", true, false, "*", "*"},        // the statistics line
      {0, "", true, true, "*", "*"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " debug " << c.debug
                                    << " preview " << c.preview_mode);
    for (VideoModuleImpl* module : {ann, bob}) {
      EXPECT_EQ(0, module->SetVideoTextType(c.type, c.custom));
      EXPECT_EQ(0, module->ShowVideoDebugInfo(c.debug));
    }
    EXPECT_EQ(0, ann->SetPreviewMode(c.preview_mode));
    ann->OnTimer();
    bob->OnTimer();
    const std::string local = ann->local()->GetPreviewText(camera);
    const std::string remote = viewer->text();
    if (std::string(c.local) == "*") {
      EXPECT_FALSE(local.empty());
      EXPECT_EQ(ann->local()->GetStatisticsText(camera), local);
    } else {
      EXPECT_EQ(c.local, local);
    }
    if (std::string(c.remote) == "*") {
      EXPECT_FALSE(remote.empty());
      EXPECT_EQ(bob->remote()->GetStatisticsText("ann", camera), remote);
    } else {
      EXPECT_EQ(c.remote, remote);
    }
  }
  // Type 3 leads with the show text; the tick's line says what it counts.
  EXPECT_EQ(0, bob->ShowVideoDebugInfo(false));
  EXPECT_EQ(0, bob->SetVideoTextType(3, ""));
  bob->OnTimer();
  EXPECT_EQ(0u, viewer->text().rfind("Desk ", 0)) << viewer->text();

  // A new show text shows at once, without waiting for the tick.
  EXPECT_EQ(0, bob->SetVideoTextType(0, ""));
  EXPECT_EQ(0, ann->SetVideoTextType(0, ""));
  EXPECT_EQ(0, ann->ShowVideoDebugInfo(false));
  EXPECT_EQ(0, ann->SetPreviewMode(false));
  SetOwnShowText(shared_data_[0].get(), camera, "Window");
  SetShowText(shared_data_[1].get(), "ann", camera, "Window");
  ann->OnVideoShowTextChanged("ann", camera);
  bob->OnVideoShowTextChanged("ann", camera);
  EXPECT_EQ("Window", ann->local()->GetPreviewText(camera));
  EXPECT_EQ("Window", viewer->text());

  // A viewer's own text holds over the text type, not over the debug line.
  EXPECT_EQ(0, bob->SetVideoTextType(0, ""));
  EXPECT_EQ(0, bob->SetRemoteVideoText("ann", camera, "Mine", 1));
  bob->OnTimer();
  EXPECT_EQ("Mine", viewer->text());
  EXPECT_EQ(0, bob->ShowVideoDebugInfo(true));
  bob->OnTimer();
  EXPECT_NE("Mine", viewer->text());
  EXPECT_EQ(0, ann->local()->RemovePreview(camera, &preview));
  EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(viewer));
}

TEST_F(VideoPreviewTextsTest, LocalPreviewDrawsItsTextAndDisabledPicture) {
  VideoModuleImpl* ann = AddModule("ann");
  const uint32_t camera = CameraId();
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  CapturingSink preview;
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  // Black pictures in preview mode, with the statistics line in the
  // bottom-right corner in red.
  EXPECT_EQ(0, ann->SetPreviewMode(true));
  VideoTextStyle style;
  style.values[0] = 24;  // pixels
  style.values[1] = 3;   // bottom right
  style.bytes[0] = 1;    // bold
  style.face = "Sans";
  EXPECT_EQ(0, ann->SetVideoTextStyle(style, {0xff0000, 0}));
  EXPECT_EQ(0, ann->ShowVideoDebugInfo(true));
  ann->OnTimer();
  ASSERT_FALSE(ann->local()->GetPreviewText(camera).empty());
  scoped_refptr<vv::I420Buffer> black;
  preview_testing::PictureDiff diff;
  ASSERT_TRUE(RunUntil([&] {
    scoped_refptr<vv::I420Buffer> shown = preview.last();
    if (!shown)
      return false;
    black = vv::I420Buffer::Create(shown->Width(), shown->Height());
    vv::I420Buffer::SetBlack(black.get());
    diff = preview_testing::Compare(*black, *shown);
    return diff.count > 0;
  }));
  const scoped_refptr<vv::I420Buffer> shown = preview.last();
  EXPECT_EQ(640, shown->Width());
  EXPECT_TRUE(diff.Inside(160, 240, 640, 480))
      << diff.left << "," << diff.top << " " << diff.right << ","
      << diff.bottom;
  EXPECT_TRUE(preview_testing::HasChroma(*shown, 90, 240));

  // With a disabled picture, preview mode shows it, at once and for every
  // picture of the camera.
  const base::FilePath disabled = preview_testing::WriteSolidImage(
      dir_.GetPath(), "local_disabled.png", 64, 48, preview_testing::kGreen);
  ASSERT_FALSE(disabled.empty());
  LocalVideo::SetDisabledImagePath(disabled.value());
  EXPECT_EQ(0, ann->SetPreviewMode(false));
  EXPECT_EQ(0, ann->SetPreviewMode(true));
  EXPECT_EQ(64, preview.last()->Width());
  const size_t before = preview.count();
  ASSERT_TRUE(RunUntil([&] { return preview.count() >= before + 3; }));
  EXPECT_EQ(64, preview.last()->Width());
  // Preview mode off: the camera's own pictures again.
  EXPECT_EQ(0, ann->SetPreviewMode(false));
  ASSERT_TRUE(RunUntil([&] { return preview.last()->Width() == 640; }));
  EXPECT_EQ(0, ann->local()->RemovePreview(camera, &preview));
}

TEST_F(VideoPreviewTextsTest, ViewerShowsTheWaitingPictureUntilPicturesCome) {
  const base::FilePath wait = preview_testing::WriteSolidImage(
      dir_.GetPath(), "viewer_wait.png", 32, 32, preview_testing::kBlue);
  ASSERT_FALSE(wait.empty());
  RemoteVideo::SetWaitImagePath(wait.value());
  VideoModuleImpl* ann = AddModule("ann");
  VideoModuleImpl* bob = AddModule("bob", &clock_);
  // bob's clock moves only when the test says: paced frames would wait on
  // it for ever, so his arrive at once.
  ASSERT_EQ(0, bob->EnableVideoJitter(false));
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  const uint32_t camera = CameraId();
  bob->OnVideoShowerAdded(AnnShower());
  QWidget window;
  window.resize(320, 240);
  window.show();
  vv::VideoRenderer* made = nullptr;
  ASSERT_EQ(0, bob->CreateRenderer(&made, &window, 0, 0, 320, 240));
  std::unique_ptr<vv::VideoRenderer> renderer(made);
  RemoteVideoViewer* viewer = nullptr;
  bob->AddRemoteVideoViewer(&viewer, "ann", camera, 320, 240);
  ASSERT_NE(nullptr, viewer);
  viewer->SetRenderer(renderer.get());
  const auto drawn = [&](int width) {
    vv::VideoSize size;
    return renderer->GetVideoSize(&size) == 0 && size.width == width;
  };

  // Ann sends nothing yet: 5 s later the waiting picture fills the window.
  clock_.Advance(base::TimeDelta::FromSeconds(4));
  bob->OnTimer();
  EXPECT_EQ(0, viewer->overlay()->idle_stage());
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  bob->OnTimer();
  EXPECT_EQ(1, viewer->overlay()->idle_stage());
  ASSERT_TRUE(RunUntil([&] { return drawn(32); }));
  const QImage waiting = window.grab().toImage();
  const QRgb centre = waiting.pixel(160, 120);
  EXPECT_LT(qRed(centre), 60);
  EXPECT_GT(qBlue(centre), 200);

  // Her pictures replace it (in the small layer the viewer asks for).
  ann->local()->SetSendMode(true);
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  ann->OnVideoShowerAdded(AnnShower());
  ASSERT_TRUE(RunUntil([&] { return drawn(320) && viewer->frames() >= 3; }));
  EXPECT_EQ(0, viewer->overlay()->idle_stage());
  viewer->SetRenderer(nullptr);
  EXPECT_EQ(0, bob->RemoveRemoteVideoViewer(viewer));
}

// Rows of the window's top band holding a pixel of the text's red.
int RedTextRows(const QImage& shown) {
  int rows = 0;
  for (int y = 0; y < std::min(shown.height(), 80); ++y) {
    for (int x = 0; x < shown.width() / 2; ++x) {
      const QRgb pixel = shown.pixel(x, y);
      if (qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(VideoPreviewTextsTest, ViewerTextReadsAtTheWindowsScale) {
  VideoModuleImpl* bob = AddModule("bob");
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  vv::TextStyle style;
  style.text_color = vv::Color(255, 0, 0);
  style.second_color = vv::Color(0, 0, 0);
  // A big picture in a strip's cell would shrink a text laid into it to a
  // few rows; a small one in a big window would blow it up.
  struct Case {
    int window_width, window_height, picture_width, picture_height;
  } kCases[] = {{160, 90, 1280, 720}, {960, 540, 160, 90}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.window_width << " window, "
                                    << c.picture_width << " picture");
    QWidget window;
    window.resize(c.window_width, c.window_height);
    window.show();
    vv::VideoRenderer* made = nullptr;
    ASSERT_EQ(0, bob->CreateRenderer(&made, &window, 0, 0, c.window_width,
                                     c.window_height));
    std::unique_ptr<vv::VideoRenderer> renderer(made);
    RemoteVideoViewer viewer("ann", CameraId(), c.window_width,
                             c.window_height);
    viewer.SetText("Ann Desk", style, vv::OverlayPosition());
    viewer.SetRenderer(renderer.get());
    viewer.OnFrame(preview_testing::FrameOf(preview_testing::Solid(
        c.picture_width, c.picture_height, preview_testing::kBlue)));
    ASSERT_TRUE(RunUntil([&] {
      vv::VideoSize size;
      return renderer->GetVideoSize(&size) == 0 &&
             size.width == c.picture_width;
    }));
    const QImage shown = window.grab().toImage();
    const int rows = RedTextRows(shown);
    EXPECT_GE(rows, 8) << "at least a small font's letters";
    EXPECT_LE(rows, 20) << "not scaled up with the picture";
    // The band behind the text darkens the picture there, not elsewhere.
    EXPECT_LT(qBlue(shown.pixel(1, 1)), 200);
    EXPECT_GT(qBlue(shown.pixel(c.window_width - 2, c.window_height - 2)), 200);
    viewer.SetRenderer(nullptr);
  }
}

}  // namespace
}  // namespace conf
