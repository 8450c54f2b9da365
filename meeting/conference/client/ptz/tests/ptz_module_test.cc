// The camera-control module through the engine facade's conf::Ptz, over
// real serial controllers on pseudo-terminals: the test end reads the
// frames with the protocols' decoder and answers them where the protocol
// waits for replies.
#include "meeting/conference/client/ptz/ptz_module.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/time.h"
#include "core/jbase/component_registry.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "core/vv/serial_ptz.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace conf {
namespace {

using Lines = std::vector<std::string>;

// The three callbacks as lines: "opened <key> <result>", "error <key>
// <code>", "completed <key>".
class CallbackLog {
 public:
  PtzCallbacks All() {
    PtzCallbacks callbacks;
    callbacks.notification1 = Opened();
    callbacks.notification2 = base::BindRepeating(
        [](CallbackLog* log, uint32_t device, int32_t error) {
          log->Add("error " + std::to_string(device) + " " +
                   std::to_string(error));
        },
        base::Unretained(this));
    callbacks.notification3 = Completed();
    return callbacks;
  }
  base::RepeatingCallback<void(uint32_t, int32_t)> Opened() {
    return base::BindRepeating(
        [](CallbackLog* log, uint32_t device, int32_t result) {
          log->Add("opened " + std::to_string(device) + " " +
                   std::to_string(result));
        },
        base::Unretained(this));
  }
  base::RepeatingCallback<void(uint32_t)> Completed() {
    return base::BindRepeating(
        [](CallbackLog* log, uint32_t device) {
          log->Add("completed " + std::to_string(device));
        },
        base::Unretained(this));
  }

  // The lines once there are `count` (fewer after the deadline).
  const Lines& WaitFor(size_t count) {
    waiter_.WaitFor([&] { return lines_.size() >= count; },
                    base::TimeDelta::FromSeconds(20));
    return lines_;
  }
  const Lines& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  void Add(std::string line) {
    lines_.push_back(std::move(line));
    waiter_.Quit();
  }
  LoopWaiter waiter_;
  Lines lines_;
};

PtzSerialSettings Serial(int32_t protocol,
                         int32_t address,
                         const std::string& port) {
  PtzSerialSettings settings;
  settings.protocol = protocol;
  settings.logic_address = address;
  settings.baud_rate = 9600;
  settings.serial_port = port;
  return settings;
}

class PtzModuleTest : public testing::Test {
 protected:
  PtzModuleTest()
      : module_(std::make_unique<PtzModule>(base::BindRepeating(
            [](PtzModuleTest* test,
               const vv::SerialPTZParams& params,
               vv::PTZInterface::Observer* observer) {
              std::unique_ptr<vv::PTZInterface> device =
                  vv::CreateSerialPTZ(params, observer);
              test->made_.push_back(device.get());
              return device;
            },
            base::Unretained(this)))),
        ptz_(module_.get()) {}

  // Reads `count` frames of `protocol` carrying `address`, answering each
  // where the protocol waits for replies (TAC), counting the answers.
  Lines ReadFrames(device::PtyPair& pair,
                   int32_t protocol,
                   const std::string& address,
                   size_t count) {
    const Lines frames = vv::ReadCameraFrames(pair, protocol, address, count);
    if (protocol == vv::kTAC)
      answers_ += frames.size();
    return frames;
  }

  base::MessageLoop loop_;
  CallbackLog log_;
  // The controllers the module made, in order.
  std::vector<vv::PTZInterface*> made_;
  std::unique_ptr<PtzModule> module_;
  Ptz* ptz_;
  size_t answers_ = 0;
};

TEST(PtzKeyIdentityTest, OnlyTheDecimalWritingOfAnIdentity) {
  const struct {
    const char* key;
    std::optional<uint32_t> identity;
  } kCases[] = {
      {"0", 0u},
      {"7", 7u},
      {"131075", 0x20003u},
      {"4294967295", std::numeric_limits<uint32_t>::max()},
      {"4294967296", std::nullopt},
      {"-1", std::nullopt},
      {"+7", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"007", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {"camera", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PtzKeyIdentity(c.key), c.identity);
  }
}

// The open is taken at once; the port's absence arrives later, and the
// controller stays until it is closed.
TEST_F(PtzModuleTest, AMissingPortAnswersAtOnceThenFailsThroughTheCallback) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  EXPECT_EQ(0, ptz_->OpenSerialPtz(
                   "7", Serial(vv::kPelcoD, 1, pair.dir() + "/missing")));
  EXPECT_EQ(1u, module_->controller_count());
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_EQ(log_.WaitFor(1), (Lines{"opened 7 -1"}));
  // Still listed: commands are taken (and dropped by the controller).
  EXPECT_EQ(0, ptz_->Stop("7"));
  EXPECT_EQ(0, ptz_->ClosePtz("7"));
  EXPECT_EQ(-1, ptz_->ClosePtz("7"));
  EXPECT_EQ(-1, ptz_->Stop("7"));
  EXPECT_EQ(0u, module_->controller_count());
}

// One controller per identity, of either kind.
TEST_F(PtzModuleTest, ASecondAddForAnIdentityIsRefused) {
  device::PtyPair first, second;
  ASSERT_TRUE(first.ok() && second.ok());
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  ASSERT_EQ(0,
            ptz_->OpenSerialPtz("3", Serial(vv::kPelcoD, 1, first.cam_path())));
  EXPECT_EQ(log_.WaitFor(1), (Lines{"opened 3 0"}));
  EXPECT_EQ(
      -1, ptz_->OpenSerialPtz("3", Serial(vv::kPelcoP, 2, second.cam_path())));
  PtzCameraParameters camera;
  camera.port = 80;
  camera.address = "127.0.0.1";
  EXPECT_EQ(-1, ptz_->OpenCameraPtz("3", camera));
  EXPECT_EQ(1u, module_->controller_count());
  EXPECT_EQ(1u, made_.size());
  // The first controller is the one that stays.
  EXPECT_EQ(0, ptz_->Stop("3"));
  EXPECT_EQ(ReadFrames(first, vv::kPelcoD, "1", 1), (Lines{"stop"}));
  EXPECT_TRUE(second.NothingWithin(50));
  EXPECT_EQ(log_.lines(), (Lines{"opened 3 0"}));
}

// Every command of conf::Ptz, as each protocol's frames; a stop after each
// marks where its frames end, so a command that sends nothing shows as
// nothing. TAC answers each frame: each answer is a completed callback.
TEST_F(PtzModuleTest, EveryCommandReachesTheController) {
  using Run = std::function<int32_t(Ptz*, const std::string&)>;
  const struct {
    const char* name;
    Run run;
    Lines pelco_d, visca, tac;
  } kCommands[] = {
      {"move up-left 10",
       [](Ptz* p, const std::string& k) {
         return p->StartMove(k, vv::kPTZUpLeft, 10);
       },
       {"move up-left pan 10 tilt 10"},
       {"move up-left pan 10 tilt 10"},
       {"move up-left pan 80 tilt 80"}},
      {"move down-right 20",
       [](Ptz* p, const std::string& k) {
         return p->StartMove(k, vv::kPTZDownRight, 20);
       },
       {"move down-right pan 20 tilt 20"},
       {"move down-right pan 20 tilt 20"},
       {"move down-right pan 160 tilt 160"}},
      {"zoom in 5",
       [](Ptz* p, const std::string& k) { return p->StartZoomIn(k, 5); },
       {"zoom in"},
       {"zoom in 5"},
       {"zoom in", "trailer"}},
      {"zoom out 2",
       [](Ptz* p, const std::string& k) { return p->StartZoomOut(k, 2); },
       {"zoom out"},
       {"zoom out 2"},
       {"zoom out", "trailer"}},
      {"set preset 3",
       [](Ptz* p, const std::string& k) { return p->SetPreset(k, 3, 0); },
       {"set preset 3"},
       {"set preset 3"},
       {}},
      {"goto preset 12",
       [](Ptz* p, const std::string& k) { return p->GotoPreset(k, 12, 0); },
       {"goto preset 12"},
       {"goto preset 12"},
       {}},
      {"power on",
       [](Ptz* p, const std::string& k) { return p->Power(k, true); },
       {},
       {"power on"},
       {}},
      {"power off",
       [](Ptz* p, const std::string& k) { return p->Power(k, false); },
       {},
       {"power off"},
       {}},
      {"bright up",
       [](Ptz* p, const std::string& k) { return p->BrightIncrease(k); },
       {"iris open"},
       {"backlight on"},
       {"bright up", "trailer"}},
      {"bright down",
       [](Ptz* p, const std::string& k) { return p->BrightDecrease(k); },
       {"iris close"},
       {"backlight off"},
       {"bright down", "trailer"}},
      {"white balance",
       [](Ptz* p, const std::string& k) { return p->AWB(k); },
       {},
       {},
       {"white balance", "trailer"}},
      {"auto scan",
       [](Ptz* p, const std::string& k) { return p->AutoScan(k); },
       {"goto preset 99"},
       {},
       {}},
  };
  const struct {
    int32_t protocol;
    const char* key;
    Lines stop;
  } kProtocols[] = {
      {vv::kPelcoD, "1", {"stop"}},
      {vv::kVisca, "65538", {"move stop pan 24 tilt 23", "zoom stop"}},
      {vv::kTAC, "4294967295", {"stop", "trailer"}},
  };
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  for (const auto& p : kProtocols) {
    SCOPED_TRACE(p.key);
    device::PtyPair pair;
    ASSERT_TRUE(pair.ok());
    log_.Clear();
    answers_ = 0;
    ASSERT_EQ(
        0, ptz_->OpenSerialPtz(p.key, Serial(p.protocol, 2, pair.cam_path())));
    ASSERT_EQ(log_.WaitFor(1), (Lines{"opened " + std::string(p.key) + " 0"}));
    for (const auto& c : kCommands) {
      SCOPED_TRACE(c.name);
      const Lines& expected = p.protocol == vv::kPelcoD  ? c.pelco_d
                              : p.protocol == vv::kVisca ? c.visca
                                                         : c.tac;
      EXPECT_EQ(0, c.run(ptz_, p.key));
      EXPECT_EQ(0, ptz_->Stop(p.key));
      Lines want = expected;
      want.insert(want.end(), p.stop.begin(), p.stop.end());
      EXPECT_EQ(ReadFrames(pair, p.protocol, "2", want.size()), want);
    }
    Lines want = {"opened " + std::string(p.key) + " 0"};
    want.insert(want.end(), answers_, "completed " + std::string(p.key));
    EXPECT_EQ(log_.WaitFor(want.size()), want);
    EXPECT_EQ(0, ptz_->ClosePtz(p.key));
    EXPECT_TRUE(pair.NothingWithin(50));
  }
}

// Keys without a controller, and keys that are no identity, are refused by
// every operation and reach no controller.
TEST_F(PtzModuleTest, CommandsForUnknownKeysAreRefused) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  ASSERT_EQ(0,
            ptz_->OpenSerialPtz("5", Serial(vv::kPelcoD, 1, pair.cam_path())));
  ASSERT_EQ(log_.WaitFor(1), (Lines{"opened 5 0"}));
  for (const char* key : {"6", "05", "+5", "5 ", "", "-5", "camera"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(-1, ptz_->StartMove(key, vv::kPTZUp, 10));
    EXPECT_EQ(-1, ptz_->StartZoomOut(key, 1));
    EXPECT_EQ(-1, ptz_->StartZoomIn(key, 1));
    EXPECT_EQ(-1, ptz_->Stop(key));
    EXPECT_EQ(-1, ptz_->SetPreset(key, 1, 0));
    EXPECT_EQ(-1, ptz_->GotoPreset(key, 1, 0));
    EXPECT_EQ(-1, ptz_->Power(key, true));
    EXPECT_EQ(-1, ptz_->BrightIncrease(key));
    EXPECT_EQ(-1, ptz_->BrightDecrease(key));
    EXPECT_EQ(-1, ptz_->AWB(key));
    EXPECT_EQ(-1, ptz_->AutoScan(key));
    EXPECT_EQ(-1, ptz_->ClosePtz(key));
  }
  // A key that is no identity gets no controller either.
  EXPECT_EQ(-1, ptz_->OpenSerialPtz("camera",
                                    Serial(vv::kPelcoD, 1, pair.cam_path())));
  EXPECT_EQ(1u, module_->controller_count());
  EXPECT_TRUE(pair.NothingWithin(50));
  // The listed one still works.
  EXPECT_EQ(0, ptz_->GotoPreset("5", 4, 0));
  EXPECT_EQ(ReadFrames(pair, vv::kPelcoD, "1", 1), (Lines{"goto preset 4"}));
}

// Closing a controller closes its port (the test end sees the hang-up);
// closing it again is refused; the module's end closes the others.
TEST_F(PtzModuleTest, ClosePtzClosesThePortOnce) {
  using CamEnd = device::PtyPair::CamEnd;
  device::PtyPair first(CamEnd::kHangsUpOnClose);
  device::PtyPair second(CamEnd::kHangsUpOnClose);
  ASSERT_TRUE(first.ok() && second.ok());
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  ASSERT_EQ(0,
            ptz_->OpenSerialPtz("1", Serial(vv::kVisca, 1, first.cam_path())));
  ASSERT_EQ(
      0, ptz_->OpenSerialPtz("2", Serial(vv::kPelcoP, 1, second.cam_path())));
  log_.WaitFor(2);
  EXPECT_EQ(log_.lines().size(), 2u);
  // A frame across shows the pair passes bytes, so it hangs up at the close.
  EXPECT_EQ(0, ptz_->Power("1", true));
  EXPECT_EQ(ReadFrames(first, vv::kVisca, "1", 1), (Lines{"power on"}));
  EXPECT_EQ(0, ptz_->ClosePtz("1"));
  EXPECT_TRUE(first.HungUpWithin(10000));
  EXPECT_EQ(-1, ptz_->ClosePtz("1"));
  EXPECT_FALSE(second.HungUpWithin(50));
  EXPECT_EQ(0, ptz_->AutoScan("2"));
  EXPECT_EQ(ReadFrames(second, vv::kPelcoP, "1", 1), (Lines{"auto scan"}));
  module_.reset();
  EXPECT_TRUE(second.HungUpWithin(10000));
}

// Events go only to callbacks that are set, and only for listed
// controllers.
TEST_F(PtzModuleTest, EventsWithoutCallbacksAreDropped) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  // Only the completed callback: the open's result is dropped, and the
  // answer's callback, which comes after it, is the only line.
  PtzCallbacks partial;
  partial.notification3 = log_.Completed();
  ASSERT_EQ(0, ptz_->SetCallbacks(partial));
  ASSERT_EQ(0, ptz_->OpenSerialPtz("9", Serial(vv::kTAC, 1, pair.cam_path())));
  EXPECT_EQ(0, ptz_->AWB("9"));
  EXPECT_EQ(ReadFrames(pair, vv::kTAC, "1", 2),
            (Lines{"white balance", "trailer"}));
  EXPECT_EQ(log_.WaitFor(2), (Lines{"completed 9", "completed 9"}));
  ASSERT_EQ(1u, made_.size());
  vv::PTZInterface* listed = made_[0];

  // No callbacks at all (as the wrapper leaves them when it goes): each
  // event of the listed controller is dropped.
  log_.Clear();
  ASSERT_EQ(0, ptz_->SetCallbacks(PtzCallbacks()));
  module_->OnPTZOpened(listed, 0);
  module_->OnPTZError(listed, 5);
  module_->OnPTZResponse(listed);
  EXPECT_TRUE(log_.lines().empty());

  // With callbacks, a controller that is not listed still gets none.
  ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  std::unique_ptr<vv::PTZInterface> stranger =
      vv::CreateSerialPTZ(vv::SerialPTZParams{7, 1, 0, pair.cam_path()});
  module_->OnPTZOpened(stranger.get(), 0);
  module_->OnPTZError(stranger.get(), 5);
  module_->OnPTZResponse(stranger.get());
  EXPECT_TRUE(log_.lines().empty());
  module_->OnPTZError(listed, 5);
  EXPECT_EQ(log_.lines(), (Lines{"error 9 5"}));
}

// A callback may close its own controller.
TEST_F(PtzModuleTest, ACallbackMayCloseTheController) {
  PtzCallbacks callbacks = log_.All();
  callbacks.notification1 = base::BindRepeating(
      [](Ptz* ptz, base::RepeatingCallback<void(uint32_t, int32_t)> opened,
         uint32_t device, int32_t result) {
        opened.Run(device, result);
        EXPECT_EQ(0, ptz->ClosePtz(std::to_string(device)));
        // Replacing the callbacks from inside one is taken too.
        EXPECT_EQ(0, ptz->SetCallbacks(PtzCallbacks()));
      },
      ptz_, log_.Opened());
  ASSERT_EQ(0, ptz_->SetCallbacks(callbacks));
  ASSERT_EQ(
      0, ptz_->OpenSerialPtz("4", Serial(vv::kVisca, 1, "/nonexistent/ttyS0")));
  EXPECT_EQ(log_.WaitFor(1), (Lines{"opened 4 -1"}));
  EXPECT_EQ(0u, module_->controller_count());
  EXPECT_EQ(-1, ptz_->Stop("4"));
}

// A network camera's control goes through the "onvif" plug-in beside this
// program to the project's test camera on loopback: the open with the
// camera's login, a completed callback after every command, the commands as
// the camera's PTZ service received them; a wrong login opens nothing.
class PtzModuleNetworkCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    // As the media engine's start does.
    ASSERT_TRUE(base::RegisterComponent(base::COMPONENT_ONVIF, "onvif"));
    onvif::test::CameraDescription description =
        onvif::test::CameraWithProfiles(1);
    description.login = onvif::test::CameraLogin::kHttpDigest;
    description.user = onvif::test::kCameraUser;
    description.password = onvif::test::kCameraPassword;
    camera_ = onvif::test::StartCamera(description);
    ASSERT_TRUE(camera_);
    ASSERT_EQ(0, ptz_->SetCallbacks(log_.All()));
  }

  PtzCameraParameters Camera(const std::string& password) const {
    PtzCameraParameters camera;
    camera.port = camera_->http_port();
    camera.address = "127.0.0.1";
    camera.user_name = onvif::test::kCameraUser;
    camera.password = password;
    return camera;
  }

  // The answered (second, authorised) attempts of `operation`.
  std::vector<std::map<std::string, std::string>> Answered(
      const std::string& operation) const {
    std::vector<std::map<std::string, std::string>> answered;
    for (const onvif::test::RecordedRequest& request :
         camera_->RequestsOf(operation)) {
      if (request.authorized)
        answered.push_back(request.values);
    }
    return answered;
  }

  base::MessageLoop loop_;
  CallbackLog log_;
  std::unique_ptr<onvif::test::OnvifTestCamera> camera_;
  PtzModule module_;
  Ptz* ptz_ = &module_;
};

TEST_F(PtzModuleNetworkCameraTest, CommandsReachTheCameraWithItsLogin) {
  ASSERT_EQ(0, ptz_->OpenCameraPtz("9", Camera(onvif::test::kCameraPassword)));
  EXPECT_EQ(-1, ptz_->OpenCameraPtz("9", Camera(onvif::test::kCameraPassword)));
  EXPECT_EQ(log_.WaitFor(1), (Lines{"opened 9 0"}));
  // Each motion after the one before has been answered: a waiting one is
  // replaced by a newer one.
  EXPECT_EQ(0, ptz_->StartMove("9", vv::kPTZUp, 63));
  log_.WaitFor(2);
  EXPECT_EQ(0, ptz_->StartZoomIn("9", 7));
  log_.WaitFor(3);
  EXPECT_EQ(0, ptz_->Stop("9"));
  EXPECT_EQ(0, ptz_->SetPreset("9", 4, 0));
  EXPECT_EQ(0, ptz_->GotoPreset("9", 4, 0));
  EXPECT_EQ(log_.WaitFor(6),
            (Lines{"opened 9 0", "completed 9", "completed 9", "completed 9",
                   "completed 9", "completed 9"}));

  const auto moves = Answered("ContinuousMove");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_NEAR(std::atof(moves[0].at("Velocity.PanTilt@y").c_str()), 1.0, 1e-6);
  EXPECT_NEAR(std::atof(moves[1].at("Velocity.Zoom@x").c_str()), 1.0, 1e-6);
  EXPECT_EQ(Answered("Stop").size(), 1u);
  // The preset's number is its name; the go-to finds it by that name.
  ASSERT_EQ(camera_->presets().size(), 1u);
  EXPECT_EQ(camera_->presets()[0].name, "4");
  const auto gotos = Answered("GotoPreset");
  ASSERT_EQ(gotos.size(), 1u);
  EXPECT_EQ(gotos[0].at("PresetToken"), camera_->presets()[0].token);

  EXPECT_EQ(0, ptz_->ClosePtz("9"));
  EXPECT_EQ(-1, ptz_->Stop("9"));
  EXPECT_EQ(0u, module_.controller_count());
}

TEST_F(PtzModuleNetworkCameraTest, AWrongLoginOpensNothing) {
  ASSERT_EQ(0, ptz_->OpenCameraPtz("9", Camera("wrong")));
  EXPECT_EQ(log_.WaitFor(1), (Lines{"opened 9 -1"}));
  EXPECT_EQ(0, ptz_->StartMove("9", vv::kPTZLeft, 10));
  EXPECT_EQ(log_.WaitFor(2), (Lines{"opened 9 -1", "completed 9"}));
  EXPECT_TRUE(Answered("ContinuousMove").empty());
  // The controller stays listed until it is closed, as a serial one does.
  EXPECT_EQ(1u, module_.controller_count());
}

}  // namespace
}  // namespace conf
