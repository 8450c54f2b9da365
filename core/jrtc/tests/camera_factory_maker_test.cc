// The cameras the library's factory gives its engine objects: an installed
// maker's for every engine object made while it is installed, this
// machine's once it is taken away, and an engine object keeps the cameras
// it was made with.
#include "core/jrtc/camera_factory_maker.h"

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "core/jrtc/api/engine_interface.h"
#include "core/jrtc/api/factory_interface.h"
#include "core/jrtc/api/video_engine.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"

namespace jrtc {
namespace {

// The names of the cameras an engine object lists.
std::vector<std::string> ListedCameras(EngineInterface* engine) {
  VideoDeviceManager* cameras =
      engine->GetVideoEngine()->GetVideoDeviceManager();
  std::vector<std::string> names;
  for (int i = 0; i < cameras->GetDeviceCount(); ++i) {
    DeviceName camera;
    if (cameras->GetDevice(i, &camera) == 0)
      names.push_back(camera.name);
  }
  return names;
}

bool ListsFakeCamera(EngineInterface* engine) {
  for (const std::string& name : ListedCameras(engine)) {
    if (name == "Fake Camera")
      return true;
  }
  return false;
}

class CameraFactoryMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = FactoryInterface::Create();
    ASSERT_EQ(factory_->Init(nullptr, 0, 0, 0), 0);
  }
  void TearDown() override {
    for (EngineInterface*& engine : engines_)
      factory_->DeleteEngine(engine);
    factory_->Uninit();
    FactoryInterface::Delete(factory_);
    // The slot is the process's: the next test starts without a maker.
    SetCameraFactoryMaker(CameraFactoryMaker());
  }

  EngineInterface* MakeEngine() {
    engines_.push_back(factory_->CreateEngine());
    return engines_.back();
  }

  // Installs a maker over one fake device layer that counts its calls;
  // `give_none` makes it answer with no factory.
  void InstallFakeMaker(bool give_none) {
    SetCameraFactoryMaker(base::BindRepeating(
        [](std::shared_ptr<media::FakeV4L2Device> device, int* calls,
           bool give_none)
            -> std::unique_ptr<media::VideoCaptureDeviceFactory> {
          ++*calls;
          if (give_none)
            return nullptr;
          return media::VideoCaptureDeviceFactory::CreateWithDevice(device);
        },
        device_, &calls_, give_none));
  }

  FactoryInterface* factory_ = nullptr;
  std::vector<EngineInterface*> engines_;
  std::shared_ptr<media::FakeV4L2Device> device_ =
      std::make_shared<media::FakeV4L2Device>();
  int calls_ = 0;
};

TEST_F(CameraFactoryMakerTest, EngineObjectsTakeTheInstalledCameras) {
  InstallFakeMaker(false);
  EngineInterface* first = MakeEngine();
  EngineInterface* second = MakeEngine();
  EXPECT_EQ(2, calls_);
  EXPECT_EQ(std::vector<std::string>{"Fake Camera"}, ListedCameras(first));
  EXPECT_EQ(std::vector<std::string>{"Fake Camera"}, ListedCameras(second));

  // Taken away: new engine objects list this machine's cameras, which are
  // never the fake one, and the maker is not asked again; the engine
  // objects made before keep theirs.
  SetCameraFactoryMaker(CameraFactoryMaker());
  EngineInterface* later = MakeEngine();
  EXPECT_EQ(2, calls_);
  EXPECT_FALSE(ListsFakeCamera(later));
  EXPECT_EQ(std::vector<std::string>{"Fake Camera"}, ListedCameras(first));
}

TEST_F(CameraFactoryMakerTest, AMakerThatMakesNoneLeavesTheMachinesCameras) {
  InstallFakeMaker(true);
  EngineInterface* engine = MakeEngine();
  EXPECT_EQ(1, calls_);
  EXPECT_FALSE(ListsFakeCamera(engine));
  // The list still answers, whatever this machine has.
  VideoDeviceManager* cameras =
      engine->GetVideoEngine()->GetVideoDeviceManager();
  EXPECT_EQ(cameras->GetDeviceCount(), cameras->Refresh());
}

}  // namespace
}  // namespace jrtc
