// Remote control on the sharer's module without network: 1093 records
// reach its receive path, play through the real provider into a recording
// injector or, on a private Xvfb, through XTest, and the module's test
// clock runs the input budget. A flood plays a bounded number of events;
// the moment control ends, in each way it can, nothing queued plays and no
// key or button stays down, and a new controller finds nothing held.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "input/tests/support/x_held_input.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/conference/client/screenshare/screenshare_messages.h"
#include "meeting/conference/client/screenshare/tests/support/screen_share_probe.h"
#include "meeting/screenshare/core/remote_input.h"
#include "meeting/screenshare/core/remote_input_budget.h"
#include "meeting/screenshare/core/tests/support/fake_capture_device.h"
#include "meeting/screenshare/core/tests/support/recording_injector.h"
#include "meeting/screenshare/core/tests/support/remote_input_records.h"

namespace conf {
namespace {

constexpr uint32_t kStream = 7;
constexpr int kBurst = ss::RemoteInputBudget::kBurst;

// The key-down records that modify the sharer's own typing, and a button.
const std::vector<std::vector<uint8_t>>& Presses() {
  static const std::vector<std::vector<uint8_t>> presses = {
      ss::test::KeyRecord(130, 0x10),  // Shift
      ss::test::KeyRecord(130, 0x11),  // Ctrl
      ss::test::KeyRecord(130, 0x12),  // Alt
      ss::test::KeyRecord(130, 0x41),  // A
      ss::test::MouseRecord(102, 10, 10),
  };
  return presses;
}

std::vector<uint8_t> Wheel(int16_t data) {
  return ss::test::MouseRecord(100, 10, 10, data);
}

// Ann shares stream 7 and lets Bob control it. Her module's provider is the
// real one over a fake device; it plays into a recorder, or into the Xvfb
// display when `on_x` is set.
class RemoteControlTest : public ::testing::Test {
 protected:
  void Start(bool on_x) {
    held_.reset();
    screen_.reset();
    if (on_x) {
      screen_ = std::make_unique<jrtc::testing::XvfbDisplay>(320, 240);
      ASSERT_TRUE(screen_->ok()) << "Xvfb did not start";
      held_ = std::make_unique<input_test::XHeldInput>(screen_->display());
      ASSERT_TRUE(held_->ok());
    }
    ScreenShareModuleImpl::Options options;
    options.provider_factory = base::BindRepeating(
        [](ss::test::RecordingInjector** recorder, bool on_x,
           vv::DesktopCaptureInterface* device) {
          if (on_x)
            return ss::CreateProvider(device, CreateXTestInputInjector());
          auto injector =
              std::make_unique<ss::test::RecordingInjector>(320, 240);
          *recorder = injector.get();
          return ss::CreateProvider(device, std::move(injector));
        },
        &recorder_, on_x);
    options.clock = &clock_;
    module_ = std::make_unique<ScreenShareModuleImpl>(&data_, &device_, nullptr,
                                                      options);
    module_->OnScreenSharerAdded(Sharer("ann", kStream));
    Receive(kScreenShareRegisterAnswer, WrittenBytes([](base::ByteStream& s) {
              WriteSharerAnswer(s, 0, Sharer("ann", kStream).Get());
            }));
    ASSERT_TRUE(module_->IsLocalShareRegistered());
  }

  void TearDown() override {
    module_.reset();
    base::RunLoop().RunUntilIdle();
  }

  void Receive(uint16_t id, const std::vector<uint8_t>& body) {
    module_->OnReceiveMessage(0, id, body.data(),
                              static_cast<uint32_t>(body.size()));
  }

  // `account`'s record arrives; it plays once this thread runs its tasks.
  void Control(const std::vector<uint8_t>& record,
               const std::string& account = "bob") {
    Receive(kScreenShareRemoteControl, WrittenBytes([&](base::ByteStream& s) {
              WriteRemoteControlToSharer(s, kStream, account, record.data(),
                                         record.size());
            }));
  }

  static void RunTasks() { base::RunLoop().RunUntilIdle(); }

  void NameController(const std::string& account) {
    QConfAttendee own = data_.GetOwnAttendee();
    own.Mutable()->set_remote_desktop_controller(account);
    data_.SetOwnAttendee(own);
  }

  // Calls of the recorder since `from` that match `call`.
  size_t Count(const std::string& call, size_t from = 0) {
    size_t count = 0;
    for (size_t i = from; i < recorder_->calls.size(); ++i)
      count += recorder_->calls[i] == call;
    return count;
  }

  // What is down: the X server's keys and buttons, or what the recorder's
  // calls leave pressed.
  std::set<std::string> Held() {
    std::set<std::string> held;
    if (held_) {
      for (int key : held_->Keys())
        held.insert("key " + std::to_string(key));
      for (int button : held_->Buttons())
        held.insert("button " + std::to_string(button));
      return held;
    }
    for (const std::string& call : recorder_->calls) {
      const size_t space = call.find(' ');
      const std::string verb = call.substr(0, space);
      const std::string what = call.substr(space + 1);
      if (verb == "key+")
        held.insert("key " + what);
      else if (verb == "key-")
        held.erase("key " + what);
      else if (verb == "down")
        held.insert("button " + what);
      else if (verb == "up")
        held.erase("button " + what);
    }
    return held;
  }

  std::unique_ptr<jrtc::testing::XvfbDisplay> screen_;
  std::unique_ptr<input_test::XHeldInput> held_;
  base::MessageLoop loop_;
  base::SimpleTestTickClock clock_;
  LocalSharedData data_{"ann", "bob"};
  ss::test::FakeCaptureDevice device_{320, 240, 10};
  ss::test::RecordingInjector* recorder_ = nullptr;
  std::unique_ptr<ScreenShareModuleImpl> module_;
};

TEST_F(RemoteControlTest, AFloodPlaysABoundedNumberOfEvents) {
  Start(false);
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    int records;
    const char* click;
    int clicks_per_record;
  } const kCases[] = {
      // Each says the wheel turned 273 notches.
      {"wheel", Wheel(32767), 3000, "down 4", ss::kMaxWheelNotches},
      {"double clicks", ss::test::MouseRecord(104, 10, 10), 50000, "down 1", 2},
  };
  uint64_t dropped = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int events =
        ss::RemoteInputEventCount(c.record.data(), c.record.size());
    const int admitted = kBurst / events;
    // One burst, then the same a second later: each plays what the budget
    // holds, the rest is dropped and counted.
    for (int second = 0; second < 2; ++second) {
      clock_.Advance(base::TimeDelta::FromSeconds(1));
      const size_t from = recorder_->calls.size();
      for (int i = 0; i < c.records; ++i)
        Control(c.record);
      RunTasks();
      EXPECT_EQ(Count(c.click, from),
                static_cast<size_t>(admitted * c.clicks_per_record));
      dropped += static_cast<uint64_t>(c.records - admitted);
      EXPECT_EQ(module_->dropped_remote_input(), dropped);
    }
  }
  EXPECT_TRUE(Held().empty());
}

// Each way control can end, on the recorder and on the X display.
class RemoteControlEndsTest : public RemoteControlTest,
                              public ::testing::WithParamInterface<bool> {
 protected:
  void End(const std::string& how) {
    if (how == "taken back") {
      // The own side ends it at once; the record still names Bob until
      // the server answers.
      module_->OnBeingControlled("bob", false);
    } else if (how == "controller stopped") {
      NameController(std::string());
      module_->OnBeingControlled("bob", false);
    } else if (how == "share stopped") {
      module_->OnScreenSharerRemoved("ann");
    } else if (how == "controller left") {
      module_->OnAttendeeLeft("bob");
    } else if (how == "channel closed") {
      module_->OnChannelClosed(0);
    } else {
      module_->OnModuleStopwork();
    }
  }
};

TEST_P(RemoteControlEndsTest, NothingQueuedPlaysAndNothingStaysDown) {
  for (const char* how : {"taken back", "controller stopped", "share stopped",
                          "controller left", "channel closed", "room left"}) {
    SCOPED_TRACE(how);
    module_.reset();
    NameController("bob");
    Start(GetParam());
    if (HasFatalFailure())
      return;
    for (const std::vector<uint8_t>& press : Presses())
      Control(press);
    RunTasks();
    ASSERT_EQ(Held().size(), Presses().size());
    const size_t before = recorder_ ? recorder_->calls.size() : 0;
    // Queued, not played yet, when control ends.
    for (int i = 0; i < 20; ++i)
      Control(Wheel(120));
    End(how);
    RunTasks();
    EXPECT_EQ(Held(), std::set<std::string>());
    if (recorder_) {
      EXPECT_EQ(Count("down 4", before), 0u);
    }
    // What Bob sends now is refused.
    for (const std::vector<uint8_t>& press : Presses())
      Control(press);
    RunTasks();
    EXPECT_EQ(Held(), std::set<std::string>());
    recorder_ = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(RecorderAndX,
                         RemoteControlEndsTest,
                         ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OnXvfb")
                                             : std::string("OnRecorder");
                         });

TEST_P(RemoteControlEndsTest, ANewControllerFindsNothingHeld) {
  Start(GetParam());
  for (const std::vector<uint8_t>& press : Presses())
    Control(press);
  RunTasks();
  ASSERT_EQ(Held().size(), Presses().size());
  // The room hands control to Carl without a word about Bob.
  NameController("carl");
  module_->OnBeingControlled("carl", true);
  Control(ss::test::MouseRecord(101, 20, 20), "carl");
  RunTasks();
  EXPECT_EQ(Held(), std::set<std::string>());
  // Carl's own presses play and stay his.
  Control(ss::test::KeyRecord(130, 0x10), "carl");
  RunTasks();
  EXPECT_EQ(Held().size(), 1u);
}

TEST_F(RemoteControlTest, AnEndedControllerWaitsToBeGivenControlAgain) {
  Start(false);
  const std::vector<uint8_t> move = ss::test::MouseRecord(101, 20, 20);
  auto moves = [&] { return recorder_->calls.size(); };
  module_->OnBeingControlled("bob", false);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool plays;
  } const kSteps[] = {
      // The record still names Bob until the server's answer.
      {"before the answer", [] {}, false},
      {"a tick before the answer", [&] { module_->OnTimer(0); }, false},
      {"given control again", [&] { module_->OnBeingControlled("bob", true); },
       true},
      {"ended again", [&] { module_->OnBeingControlled("bob", false); }, false},
      // The answer cleared the record; a tick later the record names him
      // again (after a re-entry, say): he controls anew.
      {"record cleared",
       [&] {
         NameController(std::string());
         module_->OnTimer(0);
         NameController("bob");
       },
       true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    step.act();
    const size_t before = moves();
    Control(move);
    RunTasks();
    EXPECT_EQ(moves() > before, step.plays);
  }
}

}  // namespace
}  // namespace conf
