// The wrapper over the real view set of an engine of an in-process room:
// the views' calls reach every observer in order, a walk survives
// observers that remove themselves, add others or delete the wrapper, and
// a synchronisation of the whole whiteboard keeps the local zoom choice.
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .window_manager = true});

// Logs what it hears under its name; `react` runs inside the home event.
class Listener : public WhiteboardWrapperObserver {
 public:
  Listener(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}

  void OnHomeTabActivated() override {
    log_->push_back(name_ + ":home");
    if (react)
      react();
  }
  void OnDocumentAdded(const wb::WbTabInfo& info) override {
    log_->push_back(name_ + ":added " + info.name);
  }
  void OnDocumentActivated(const wb::WbTabInfo& info) override {
    log_->push_back(name_ + ":activated " + info.name);
  }
  void OnWBSynced() override {
    log_->push_back(name_ + ":synced");
    if (on_synced)
      on_synced();
  }
  void OnRunIntPairChanged(const wb::WBID&, int32_t, int32_t) override {
    log_->push_back(name_ + ":run pair");
  }
  void OnToolBarValue(bool shown) override {
    log_->push_back(name_ + (shown ? ":thumbs on" : ":thumbs off"));
  }
  void OnQueryPopupMenu(bool* visible, bool* handled) override {
    *visible = popup_shown;
    *handled = true;
  }

  std::function<void()> react;
  std::function<void()> on_synced;
  bool popup_shown = false;

 private:
  const std::string name_;
  std::vector<std::string>* const log_;
};

class WhiteboardRelayTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    ASSERT_TRUE(Start(QuietSetting()));
    wrapper_ = WbDataCenter::GetInstance(false)->wrapper();
    ASSERT_NE(wrapper_, nullptr);
  }
  void ShowHome() { static_cast<wb::IWBTabBar*>(wrapper_)->ShowHome(); }

  WhiteboardWrapper* wrapper_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(WhiteboardRelayTest, ObserversHearInOrderOnceEach) {
  Listener a("a", &log_), b("b", &log_);
  wrapper_->AddObserver(&a);
  wrapper_->AddObserver(&b);
  wrapper_->AddObserver(&a);  // kept once
  Listener unknown("unknown", &log_);
  wrapper_->RemoveObserver(&unknown);  // changes nothing
  ShowHome();
  EXPECT_EQ(log_, (std::vector<std::string>{"a:home", "b:home"}));
  wrapper_->RemoveObserver(&a);
  wrapper_->RemoveObserver(&b);
}

TEST_F(WhiteboardRelayTest, AWalkSurvivesChangesOfItsList) {
  Listener a("a", &log_), b("b", &log_), c("c", &log_), late("late", &log_);
  // a leaves inside the walk, b adds a late one, which hears the same walk.
  a.react = [&] { wrapper_->RemoveObserver(&a); };
  b.react = [&] { wrapper_->AddObserver(&late); };
  wrapper_->AddObserver(&a);
  wrapper_->AddObserver(&b);
  wrapper_->AddObserver(&c);
  ShowHome();
  EXPECT_EQ(log_, (std::vector<std::string>{"a:home", "b:home", "c:home",
                                            "late:home"}));
  log_.clear();
  b.react = nullptr;
  ShowHome();
  EXPECT_EQ(log_, (std::vector<std::string>{"b:home", "c:home", "late:home"}));
  for (Listener* l : {&b, &c, &late})
    wrapper_->RemoveObserver(l);
}

TEST_F(WhiteboardRelayTest, AWalkEndsWhenAnObserverDeletesTheWrapper) {
  Listener a("a", &log_), b("b", &log_);
  a.react = [] { WbDataCenter::GetInstance(false)->Uninitialize(); };
  wrapper_->AddObserver(&a);
  wrapper_->AddObserver(&b);
  ShowHome();
  EXPECT_EQ(log_, (std::vector<std::string>{"a:home"}));
  EXPECT_EQ(WbDataCenter::GetInstance(false)->wrapper(), nullptr);
}

TEST_F(WhiteboardRelayTest, ASyncKeepsTheLocalZoomChoiceBeforeTelling) {
  Listener a("a", &log_);
  bool flag_when_told = true;
  a.on_synced = [&] { flag_when_told = alice_->engine.IsIgnoringRemoteZoom(); };
  wrapper_->AddObserver(&a);
  alice_->engine.SetIgnoreRemoteZoom(true);
  ASSERT_FALSE(WbDataCenter::GetInstance(false)->setting()->refuse_sync_scale);
  static_cast<wb::IWBViews::WBStateChangeObserver*>(wrapper_)->OnSyncWB();
  EXPECT_FALSE(flag_when_told);
  EXPECT_FALSE(alice_->engine.IsIgnoringRemoteZoom());
  EXPECT_EQ(log_, (std::vector<std::string>{"a:synced"}));
  wrapper_->RemoveObserver(&a);
}

TEST_F(WhiteboardRelayTest, TheToolBarsRunPairReachesNobody) {
  Listener a("a", &log_);
  wrapper_->AddObserver(&a);
  auto* bar = static_cast<wb::IWBToolBar*>(wrapper_);
  bar->OnRunStateValues(1, 2);
  bar->OnThumbViewShown(true);
  static_cast<wb::IWBViews::DocRunStateChangeObserver*>(wrapper_)
      ->OnRunStateValues(wb::WBID(1, "bob"), 1, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"a:thumbs on", "a:run pair"}));
  // The pop-up's question is answered by the observers.
  auto* popup = static_cast<wb::IWBPopupMenu*>(wrapper_);
  EXPECT_FALSE(popup->IsShown());
  a.popup_shown = true;
  EXPECT_TRUE(popup->IsShown());
  wrapper_->RemoveObserver(&a);
}

// The real views drive the faces once initialised: bob's document is
// announced and activated; without views Initialize answers false.
TEST_F(WhiteboardRelayTest, TheViewsDriveTheFaces) {
  Listener a("a", &log_);
  wrapper_->AddObserver(&a);
  QWidget host;
  host.resize(640, 480);
  host.show();
  ASSERT_TRUE(wrapper_->Initialize(&host));
  EXPECT_NE(wrapper_->GetTabBarTarget(), nullptr);
  EXPECT_NE(wrapper_->GetToolBarTarget(), nullptr);
  EXPECT_NE(wrapper_->GetAnalysisTarget(), nullptr);
  log_.clear();
  NewDocument(bob_, "lesson", 3, 1);
  ASSERT_TRUE(WaitFor([&] {
    return std::find(log_.begin(), log_.end(), "a:added lesson") != log_.end();
  })) << ::testing::PrintToString(log_);
  wrapper_->Uninitialize();
  EXPECT_EQ(wrapper_->GetTabBarTarget(), nullptr);
  wrapper_->RemoveObserver(&a);
}

// Without the engine's whiteboard there are no views: the library does not
// start, and a wrapper of its own has nothing to initialise.
TEST_F(WhiteboardRelayTest, WithoutAWhiteboardThereAreNoViews) {
  UninitWhiteboardWrapper();
  EXPECT_FALSE(InitWhiteboardWrapper(QString(), nullptr, QuietSetting(), "en",
                                     "light", &launcher_));
  ASSERT_NE(WbDataCenter::GetInstance(false), nullptr);
  EXPECT_FALSE(WbDataCenter::GetInstance(false)->IsInitialized());
  EXPECT_EQ(WbDataCenter::GetInstance(false)->wrapper(), nullptr);
  {
    WhiteboardWrapper without(nullptr);
    EXPECT_EQ(without.views(), nullptr);
    QWidget host;
    EXPECT_FALSE(without.Initialize(&host));
    EXPECT_EQ(without.GetTabBarTarget(), nullptr);
  }
  // A later start with the whiteboard runs again.
  EXPECT_TRUE(Start(QuietSetting()));
  EXPECT_NE(WbDataCenter::GetInstance(false)->wrapper()->views(), nullptr);
}

}  // namespace
