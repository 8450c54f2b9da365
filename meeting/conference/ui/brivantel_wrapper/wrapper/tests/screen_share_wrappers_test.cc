// The screen-share wrappers: the provider wrapper over the module's own
// capture-error callback (fan-out, a tool bar removing itself inside the
// event, nothing reaching a destroyed wrapper, the engine without the
// module refusing), and the viewer wrapper leaving the program's Qt
// application alone.
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_provider_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_viewer_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/capturing_modules.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// A bar is listed for as long as it lives: the constructor adds it and the destructor takes it
// out. The wrapper must therefore outlive its bars, which is why the tests declare it first.
class ToolBar final : public ConfScreenShareProviderWrapper::Observer {
 public:
  ToolBar(std::string name,
          std::vector<std::string>* log,
          ConfScreenShareProviderWrapper* wrapper)
      : name_(std::move(name)), log_(log), wrapper_(wrapper) {
    wrapper_->AddObserver(this);
  }
  // Also runs for a bar that has already removed itself, as `first` does below, so removing an
  // unlisted observer has to be harmless.
  ~ToolBar() { wrapper_->RemoveObserver(this); }
  // The name is logged before the removal, so a bar still shows up for the event in which it
  // leaves.
  void OnCaptureError() override {
    log_->push_back(name_);
    if (remove_self)
      wrapper_->RemoveObserver(this);
  }
  bool remove_self = false;

 private:
  const std::string name_;
  std::vector<std::string>* const log_;
  ConfScreenShareProviderWrapper* const wrapper_;
};

class ScreenShareWrappersTest : public testing::Test {
 protected:
  void SetUp() override { EnsureUiThread(); }
  // A fixture member, so it outlives the wrappers made in the test bodies; their destructors still
  // call into it.
  CapturingSSProvider module_;
  std::vector<std::string> log_;
};

TEST_F(ScreenShareWrappersTest, CaptureErrorsReachTheListedToolBars) {
  ConfScreenShareProviderWrapper wrapper(&module_);
  EXPECT_EQ(wrapper.provider(), &module_);
  // An ASSERT, since current() reads the back of `given` and needs at least one entry.
  ASSERT_EQ(module_.given.size(), 1u);
  // None listed: nothing happens.
  module_.current().Run(-1);
  EXPECT_TRUE(log_.empty());

  ToolBar first("first", &log_, &wrapper);
  ToolBar second("second", &log_, &wrapper);
  // The constructor has listed `first` already; adding it again must not make it hear one event
  // twice.
  wrapper.AddObserver(&first);
  first.remove_self = true;
  module_.current().Run(-1);
  module_.current().Run(-1);
  // The first run logs "first" and "second", and `first` drops out during it; the second run logs
  // "second" alone.
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(ScreenShareWrappersTest, NoCaptureErrorReachesADestroyedWrapper) {
  auto wrapper = std::make_unique<ConfScreenShareProviderWrapper>(&module_);
  {
    ToolBar bar("bar", &log_, wrapper.get());
    module_.current().Run(-1);
  }
  wrapper.reset();
  // The constructor gave the live callback and the destructor a null one, which makes two.
  ASSERT_EQ(module_.given.size(), 2u);
  EXPECT_TRUE(module_.current().is_null());
  // A copy the provider kept finds the wrapper gone.
  module_.given.front().Run(-1);
  EXPECT_EQ(log_, std::vector<std::string>{"bar"});
}

TEST_F(ScreenShareWrappersTest, TheEngineWithoutTheModuleRefuses) {
  EngineImpl* engine = new EngineImpl();
  engine->AddRef();
  {
    ConfScreenShareProviderWrapper provider(engine);
    ConfScreenShareViewerWrapper viewer(engine);
    // Without the module the wrappers still hand out an object to call; its requests answer -1 or
    // false.
    EXPECT_EQ(provider.provider()->SetCaptureTarget(1), -1);
    EXPECT_EQ(provider.provider()->ShareCaptureAudio(true), -1);
    EXPECT_FALSE(provider.provider()->IsCaptureAudioShared());
    EXPECT_FALSE(viewer.viewer()->AddSharerSink("bob", nullptr));
    EXPECT_EQ(viewer.viewer()->SendControlCommand("bob", "x"), -1);
  }
  // ReleaseEngine takes the address of an Engine pointer, and that of an EngineImpl pointer does
  // not convert to it, hence the second variable.
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

TEST_F(ScreenShareWrappersTest, TheViewerLeavesTheProgramsApplicationAlone) {
  QCoreApplication* const application = QCoreApplication::instance();
  ASSERT_NE(application, nullptr);
  CapturingSSViewer viewer_module;
  {
    ConfScreenShareViewerWrapper viewer(&viewer_module);
    EXPECT_EQ(viewer.viewer(), &viewer_module);
    EXPECT_EQ(QCoreApplication::instance(), application);
    EXPECT_FALSE(ConfScreenShareViewerWrapper::OwnsApplication());
  }
  EXPECT_EQ(QCoreApplication::instance(), application);
  // Its loops still run: a posted task is carried out.
  bool ran = false;
  // A queued call is only posted here; `ran` stays false until PumpUntil lets the event loop
  // deliver it.
  QMetaObject::invokeMethod(
      application, [&ran] { ran = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(PumpUntil([&ran] { return ran; }));
}

}  // namespace
}  // namespace conf
