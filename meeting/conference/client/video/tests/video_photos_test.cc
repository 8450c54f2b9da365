// Photos through the Video interface: of an open local camera and of a
// received remote video, written as picture files of the stream's size;
// devices and videos that have nothing to take a picture from answer -2000.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

// Photo reports, in order.
struct PhotoReports {
  void Record(int32_t result, const std::string& file) {
    results.push_back(result);
    files.push_back(file);
  }
  PhotoTakenCallback Callback() {
    return base::BindRepeating(&PhotoReports::Record, base::Unretained(this));
  }
  std::vector<int32_t> results;
  std::vector<std::string> files;
};

class VideoPhotosTest : public VideoRoomTest {
 protected:
  void SetUp() override {
    VideoRoomTest::SetUp();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
  }
  std::string PathOf(const std::string& name) const {
    return dir_.GetPath().Append(name).value();
  }

  // One report of success, and the camera's picture in the file.
  static void ExpectOnePictureWritten(const PhotoReports& reports,
                                      const std::string& file) {
    EXPECT_EQ(reports.results, std::vector<int32_t>{0});
    EXPECT_EQ(reports.files, std::vector<std::string>{file});
    const QImage picture(QString::fromStdString(file));
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 480);
  }

  base::ScopedTempDir dir_;
};

TEST_F(VideoPhotosTest, AnOpenLocalCameraTakesAPhoto) {
  VideoModuleImpl* ann = AddModule("ann");
  Video* video = ann;
  const uint32_t camera = CameraId();
  PhotoReports reports;
  const std::string file = PathOf("local.jpg");
  // Not a device, and a device that is not open: nothing to take it from.
  EXPECT_EQ(video->TakeLocalPhoto(0x00F00000u, file, reports.Callback()),
            -2000);
  EXPECT_EQ(video->TakeLocalPhoto(camera, file, reports.Callback()), -2000);

  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  ASSERT_EQ(video->TakeLocalPhoto(camera, file, reports.Callback()), 0);
  ASSERT_TRUE(RunUntil([&] { return !reports.results.empty(); }));
  ExpectOnePictureWritten(reports, file);
}

TEST_F(VideoPhotosTest, AReceivedRemoteVideoTakesAPhoto) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  Video* video = bob;
  const uint32_t camera = CameraId();
  PhotoReports reports;
  const std::string file = PathOf("remote.png");
  EXPECT_EQ(video->TakeRemotePhoto("carl", camera, file, reports.Callback()),
            -2000);
  EXPECT_EQ(video->TakeRemotePhoto("ann", camera + 1, file, reports.Callback()),
            -2000);

  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 640, 480), 0);
  ASSERT_TRUE(RunUntil([&] { return sink.frames() >= 2; }));
  ASSERT_EQ(video->TakeRemotePhoto("ann", camera, file, reports.Callback()), 0);
  ASSERT_TRUE(RunUntil([&] { return !reports.results.empty(); }));
  ExpectOnePictureWritten(reports, file);
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

}  // namespace
}  // namespace conf
