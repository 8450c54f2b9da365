#include "core/vv/media_engine.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/feature_list.h"
#include "base/message_loop.h"
#include "base/system_monitor.h"
#include "core/vv/device_monitor.h"
#include "core/vv/rtc/tests/support/test_media_library.h"
#include "core/vv/vv_thread_pool.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using Calls = std::vector<std::string>;

class FakeCameraModule : public rtc::VideoCaptureModuleInterface {
 public:
  // `last_call` (may be null) gets the library's last call when the module
  // goes, which tells whether the factory went first.
  FakeCameraModule(int* alive,
                   rtc::TestMediaLibrary* library = nullptr,
                   std::string* last_call = nullptr)
      : alive_(alive), library_(library), last_call_(last_call) {
    ++*alive_;
  }
  ~FakeCameraModule() override {
    --*alive_;
    if (library_ && last_call_ && !library_->calls().empty())
      *last_call_ = library_->calls().back();
  }

 private:
  int* const alive_;
  rtc::TestMediaLibrary* const library_;
  std::string* const last_call_;
};

class MediaEngineTest : public testing::Test {
 protected:
  void TearDown() override { base::FeatureList::ClearInstanceForTesting(); }

  base::MessageLoop loop_;
  rtc::TestMediaLibrary library_;
};

TEST_F(MediaEngineTest, StartAndStopBringServicesUpAndDown) {
  EXPECT_EQ(GetRecorderThreadPool(), nullptr);
  std::unique_ptr<MediaEngine> engine = MediaEngine::Start();
  ASSERT_NE(engine, nullptr);
  EXPECT_NE(base::SystemMonitor::Get(), nullptr);
  EXPECT_NE(GetAudioThreadPool(), nullptr);
  EXPECT_NE(GetRecorderThreadPool(), nullptr);
  EXPECT_EQ(engine->camera_module(), nullptr);
  EXPECT_EQ(library_.calls(), (Calls{"CreateFactory", "Init(null,0,0,0)"}));

  // A second engine while one runs would share and tear down its pools.
  EXPECT_EQ(MediaEngine::Start(), nullptr);

  engine.reset();
  EXPECT_EQ(library_.calls(), (Calls{"CreateFactory", "Init(null,0,0,0)",
                                     "Uninit", "DeleteFactory"}));
  EXPECT_EQ(library_.factories_alive, 0);
  EXPECT_EQ(GetAudioThreadPool(), nullptr);
  EXPECT_EQ(GetRecorderThreadPool(), nullptr);
  // The system monitor stays for the process; a later start keeps it.
  base::SystemMonitor* monitor = base::SystemMonitor::Get();
  ASSERT_NE(monitor, nullptr);
  engine = MediaEngine::Start();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(base::SystemMonitor::Get(), monitor);
}

TEST_F(MediaEngineTest, FailedStartsLeaveNothingRunning) {
  const struct Case {
    const char* name;
    bool make_factory;
    int factory_init_result;
    bool thread_starts_fail;
    Calls calls;
  } kCases[] = {
      {"no factory", false, 0, false, {"CreateFactory"}},
      {"factory does not initialise",
       true,
       -1,
       false,
       {"CreateFactory", "Init(null,0,0,0)", "DeleteFactory"}},
      {"pools do not start", true, 0, true, {"CreateFactory", "DeleteFactory"}},
  };
  for (const Case& c : kCases) {
    rtc::TestMediaLibrary library;
    library.make_factory = c.make_factory;
    library.factory_init_result = c.factory_init_result;
    ThreadPool::SetFailThreadStartsForTesting(c.thread_starts_fail);
    EXPECT_EQ(MediaEngine::Start(), nullptr) << c.name;
    ThreadPool::SetFailThreadStartsForTesting(false);
    EXPECT_EQ(library.calls(), c.calls) << c.name;
    EXPECT_EQ(library.factories_alive, 0) << c.name;
    EXPECT_EQ(GetAudioThreadPool(), nullptr) << c.name;
    EXPECT_EQ(GetRecorderThreadPool(), nullptr) << c.name;
  }
  // Nothing is left that blocks the next start.
  EXPECT_NE(MediaEngine::Start(), nullptr);

  rtc::MediaLibrary* installed = rtc::SetMediaLibrary(nullptr);
  EXPECT_EQ(MediaEngine::Start(), nullptr);
  rtc::SetMediaLibrary(installed);
}

TEST_F(MediaEngineTest, CameraModuleOnlyWithTheFeature) {
  int cameras = 0;
  std::string last_call_at_camera_death;
  MediaEngine::Dependencies dependencies;
  dependencies.make_camera_module = base::BindRepeating(
      [](int* alive, rtc::TestMediaLibrary* library, std::string* last_call)
          -> std::unique_ptr<rtc::VideoCaptureModuleInterface> {
        return std::make_unique<FakeCameraModule>(alive, library, last_call);
      },
      &cameras, &library_, &last_call_at_camera_death);
  {
    std::unique_ptr<MediaEngine> engine = MediaEngine::Start(dependencies);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(cameras, 0);
    EXPECT_EQ(library_.init_camera_module, nullptr);
  }
  base::FeatureList::InitializeInstance("MediaFoundationVideoCapture", "");
  {
    std::unique_ptr<MediaEngine> engine = MediaEngine::Start(dependencies);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(library_.init_camera_module, engine->camera_module());
    EXPECT_NE(engine->camera_module(), nullptr);
  }
  // Destroyed last, after the factory.
  EXPECT_EQ(cameras, 0);
  EXPECT_EQ(last_call_at_camera_death, "DeleteFactory");
  EXPECT_EQ(library_.calls().back(), "DeleteFactory");
}

TEST_F(MediaEngineTest, EngineRootsByTheEngineObjectsInit) {
  std::unique_ptr<MediaEngine> engine = MediaEngine::Start();
  ASSERT_NE(engine, nullptr);
  const struct Case {
    int init_result;
    bool root;
  } kCases[] = {{-1, false}, {-2, true}, {1, true}, {0, true}};
  for (const Case& c : kCases) {
    library_.engine_init_result = c.init_result;
    const Calls before = library_.calls();
    const size_t deletes_before =
        std::count(before.begin(), before.end(), "DeleteEngine");
    std::unique_ptr<VVEngineInterface> root = engine->CreateVVEngine();
    const Calls calls = library_.calls();
    const size_t deletes =
        std::count(calls.begin(), calls.end(), "DeleteEngine");
    EXPECT_EQ(root != nullptr, c.root) << c.init_result;
    if (!root) {
      EXPECT_EQ(deletes, deletes_before + 1) << c.init_result;
      EXPECT_EQ(library_.engines_alive, 0);
      continue;
    }
    ASSERT_EQ(library_.engines.size(), 1u);
    rtc::TestMediaLibrary::TestEngine* object = library_.engines[0];
    EXPECT_EQ(root->GetJRtcEngine(), object);
    EXPECT_EQ(object->init_calls, 1);
    EXPECT_EQ(object->video_engine_.options, std::vector<int>{1});
    EXPECT_NE(GetDeviceMonitor(), nullptr);
    const int terminations = library_.terminations;
    root.reset();
    EXPECT_EQ(library_.terminations, terminations + 1);
    EXPECT_EQ(library_.engines_alive, 0);
    EXPECT_EQ(GetDeviceMonitor(), nullptr);
  }
}

TEST_F(MediaEngineTest, LogLevelReachesTheLibraryWithoutAnEngine) {
  SetJRtcLogLevel(3);
  EXPECT_EQ(library_.min_log_level, 3);
}

}  // namespace
}  // namespace vv
