// The IP camera PTZ over the real "onvif" plug-in beside this program,
// steering the project's test camera on loopback.
#include "core/vv/ipcamera_ptz.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/component_registry.h"
#include "core/vv/tests/support/ptz_observer_log.h"
#include "gtest/gtest.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace vv {
namespace {

using onvif::test::CameraDescription;
using onvif::test::CameraLogin;
using onvif::test::RecordedRequest;

class IPCameraPTZTest : public testing::Test {
 protected:
  void SetUp() override {
    // As the media engine's start does.
    ASSERT_TRUE(base::RegisterComponent(base::COMPONENT_ONVIF, "onvif"));
    CameraDescription description = onvif::test::CameraWithProfiles(2);
    description.login = CameraLogin::kHttpDigest;
    description.user = onvif::test::kCameraUser;
    description.password = onvif::test::kCameraPassword;
    camera_ = onvif::test::StartCamera(description);
    ASSERT_TRUE(camera_);
  }

  std::unique_ptr<PTZInterface> Create(const std::string& password) {
    IPCameraPTZParams params;
    params.port = camera_->http_port();
    params.host = "127.0.0.1";
    params.user = onvif::test::kCameraUser;
    params.password = password;
    // In the list before the open starts.
    return CreateIPCameraPTZ(params, &log_);
  }

  base::MessageLoop loop_;
  PTZObserverLog log_;
  std::unique_ptr<onvif::test::OnvifTestCamera> camera_;
};

std::vector<std::string> Repeat(const std::string& event, size_t count) {
  return std::vector<std::string>(count, event);
}

// Each operation reaches the camera as the plug-in turns it into a request,
// and a response follows each.
TEST_F(IPCameraPTZTest, OperationsReachTheCameraWithAResponseAfterEach) {
  std::unique_ptr<PTZInterface> ptz = Create(onvif::test::kCameraPassword);
  EXPECT_EQ(ptz->GetPTZType(), 1);
  struct Move {
    int32_t pan;
    double velocity;
  } kMoves[] = {{0, 0.0}, {32, 32.0 / 63}, {63, 1.0}, {100, 1.0}};
  for (const Move& move : kMoves)
    ptz->StartMove(kPTZUpRight, {move.pan, move.pan});
  ptz->StartZoomIn(7);
  ptz->StartZoomOut(7);
  ptz->Stop();
  {
    std::string token = "3", name = "3";
    ptz->SetPreset(token, name);
  }  // the controller keeps its own copies
  ptz->GotoPreset("3", "3");
  std::vector<std::string> expected = {"opened 0"};
  const std::vector<std::string> responses = Repeat("response", 9);
  expected.insert(expected.end(), responses.begin(), responses.end());
  EXPECT_EQ(log_.WaitFor(10), expected);
  for (PTZInterface* source : log_.sources)
    EXPECT_EQ(source, ptz.get());

  const std::vector<RecordedRequest> moves =
      camera_->RequestsOf("ContinuousMove");
  // The first attempt of each request is refused for the digest, the second
  // is answered: take the answered ones.
  std::vector<std::map<std::string, std::string>> answered;
  for (const RecordedRequest& request : moves) {
    if (request.authorized)
      answered.push_back(request.values);
  }
  ASSERT_EQ(answered.size(), 6u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(kMoves[i].pan);
    EXPECT_NEAR(std::atof(answered[i].at("Velocity.PanTilt@x").c_str()),
                kMoves[i].velocity, 1e-6);
    EXPECT_NEAR(std::atof(answered[i].at("Velocity.PanTilt@y").c_str()),
                kMoves[i].velocity, 1e-6);
  }
  EXPECT_NEAR(std::atof(answered[4].at("Velocity.Zoom@x").c_str()), 1.0, 1e-6);
  EXPECT_NEAR(std::atof(answered[5].at("Velocity.Zoom@x").c_str()), -1.0, 1e-6);
  EXPECT_EQ(camera_->RequestsOf("Stop").back().values.at("PanTilt"), "true");
  // SetPreset("3", "3") made a preset named 3; GotoPreset found it by name.
  ASSERT_EQ(camera_->presets().size(), 1u);
  EXPECT_EQ(camera_->presets()[0].name, "3");
  EXPECT_EQ(camera_->RequestsOf("SetPreset").back().values.at("PresetName"),
            "3");
  EXPECT_EQ(camera_->RequestsOf("GotoPreset").back().values.at("PresetToken"),
            camera_->presets()[0].token);
  EXPECT_FALSE(onvif::test::AnyRequestHolds(*camera_, "p@ss:w"));
}

// The serial-only operations do nothing here: no request and no report.
TEST_F(IPCameraPTZTest, DefaultsSendNothing) {
  std::unique_ptr<PTZInterface> ptz = Create(onvif::test::kCameraPassword);
  ASSERT_EQ(log_.WaitFor(1), (std::vector<std::string>{"opened 0"}));
  const size_t before = camera_->requests().size();
  ptz->Power(true);
  ptz->BrightIncrease();
  ptz->BrightDecrease();
  ptz->AWB();
  ptz->AutoScan();
  // A marker after them: its response is the next event.
  ptz->Stop();
  EXPECT_EQ(log_.WaitFor(2),
            (std::vector<std::string>{"opened 0", "response"}));
  const std::vector<RecordedRequest> requests = camera_->requests();
  ASSERT_GT(requests.size(), before);
  for (size_t i = before; i < requests.size(); ++i)
    EXPECT_EQ(requests[i].operation, "Stop");
}

// A refused open reports -1; later operations still answer, but nothing
// reaches the camera's PTZ service.
TEST_F(IPCameraPTZTest, ARefusedOpenStillAnswersEachOperation) {
  std::unique_ptr<PTZInterface> ptz = Create("wrong");
  ptz->StartMove(kPTZLeft, {10, 10});
  ptz->Stop();
  EXPECT_EQ(log_.WaitFor(3),
            (std::vector<std::string>{"opened -1", "response", "response"}));
  EXPECT_TRUE(camera_->RequestsOf("ContinuousMove").empty());
  EXPECT_TRUE(camera_->RequestsOf("Stop").empty());
}

// Destroying at once still lets the open run first, then returns.
TEST_F(IPCameraPTZTest, DestroyingAtOnceWaitsForTheOpen) {
  Create(onvif::test::kCameraPassword).reset();
  EXPECT_FALSE(camera_->RequestsOf("GetProfiles").empty());
  // Nothing more is told: the observer is gone with the controller.
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace vv
