// The IP camera PTZ over a stand-in plug-in beside this program, which
// records each call: the handle that the open gives is what every later
// call uses, and it is closed only when the open gave one.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "core/jbase/component_registry.h"
#include "core/vv/ipcamera_ptz.h"
#include "core/vv/tests/support/ptz_observer_log.h"
#include "gtest/gtest.h"
#include "plugins/onvif/tests/support/fake_onvif_control.h"

namespace vv {
namespace {

using onvif::test::TakeFakeLog;

std::unique_ptr<PTZInterface> Create(PTZObserverLog* log) {
  IPCameraPTZParams params;
  params.port = 8080;
  params.host = "10.0.0.5";
  params.user = "admin";
  params.password = "secret";
  // In the list before the open starts: without an instance it ends at
  // once.
  return CreateIPCameraPTZ(params, log);
}

// First in the program: the controllers share one instance for the process,
// made on the first open that can make one.
TEST(IPCameraPTZWithoutInstanceTest, CallsAreSkippedAndTheOpenFails) {
  base::MessageLoop loop;
  ASSERT_TRUE(base::RegisterComponent(base::COMPONENT_ONVIF, "onvif"));
  onvif::test::FakeAllowInstances(false);
  TakeFakeLog();
  PTZObserverLog log;
  std::unique_ptr<PTZInterface> ptz = Create(&log);
  ptz->StartMove(kPTZUp, {1, 1});
  EXPECT_EQ(log.WaitFor(2),
            (std::vector<std::string>{"opened -1", "response"}));
  ptz.reset();
  ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  EXPECT_EQ(TakeFakeLog(), "CreateInstance refused\nCreateInstance refused\n");
  onvif::test::FakeAllowInstances(true);
}

class IPCameraPTZFakePluginTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(base::RegisterComponent(base::COMPONENT_ONVIF, "onvif"));
    onvif::test::FakeAllowInstances(true);
    TakeFakeLog();
  }

  // The log without the one instance's creation, which only the first
  // controller of the program sees.
  std::string Calls() {
    std::string log = TakeFakeLog();
    const std::string creation = "CreateInstance\n";
    if (log.rfind(creation, 0) == 0)
      log.erase(0, creation.size());
    return log;
  }

  base::MessageLoop loop_;
  PTZObserverLog log_;
};

TEST_F(IPCameraPTZFakePluginTest, EveryCallUsesTheOpenedHandle) {
  onvif::test::FakePtzHandle(5);
  std::unique_ptr<PTZInterface> ptz = Create(&log_);
  // Each after the one before has been answered: a waiting motion is
  // replaced by a newer one.
  ptz->StartMove(kPTZDownLeft, {10, 20});
  log_.WaitFor(2);
  ptz->StartZoomOut(2);
  log_.WaitFor(3);
  ptz->StartZoomIn(3);
  log_.WaitFor(4);
  ptz->Stop();
  ptz->SetPreset("tok", "name");
  ptz->GotoPreset("tok", "name");
  ptz->Power(false);
  EXPECT_EQ(log_.WaitFor(7).size(), 7u);
  ptz.reset();
  ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  EXPECT_EQ(Calls(),
            "PtzOpen 10.0.0.5 8080 admin secret\n"
            "PtzMove 5 6 10 20\n"
            "PtzZoomOut 5 2\n"
            "PtzZoomIn 5 3\n"
            "PtzStop 5\n"
            "PtzSetPreset 5 tok name\n"
            "PtzGotoPreset 5 tok name\n"
            "PtzClose 5\n");
}

TEST_F(IPCameraPTZFakePluginTest, DestroyedAtOnceClosesWhatOpened) {
  struct Case {
    int32_t handle;
    const char* calls;
  } kCases[] = {
      {9, "PtzOpen 10.0.0.5 8080 admin secret\nPtzClose 9\n"},
      {0, "PtzOpen 10.0.0.5 8080 admin secret\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.handle);
    onvif::test::FakePtzHandle(c.handle);
    Create(&log_).reset();
    // The worker ends by itself.
    ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(IPCameraPTZFakePluginTest, AFailedOpenPassesHandleZeroOn) {
  onvif::test::FakePtzHandle(0);
  std::unique_ptr<PTZInterface> ptz = Create(&log_);
  ptz->Stop();
  EXPECT_EQ(log_.WaitFor(2),
            (std::vector<std::string>{"opened -1", "response"}));
  ptz.reset();
  ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  EXPECT_EQ(Calls(), "PtzOpen 10.0.0.5 8080 admin secret\nPtzStop 0\n");
}

}  // namespace
}  // namespace vv
