// The IP camera PTZ over the real "onvif" plug-in beside this program,
// steering the project's test camera on loopback.
#include "core/vv/ipcamera_ptz.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// A camera on loopback that the test can stall: while held it accepts a
// connection and answers nothing; otherwise it passes each connection to
// the test camera behind it. One connection at a time, as the plug-in asks.
class HeldCamera {
 public:
  explicit HeldCamera(int camera_port) : camera_port_(camera_port) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address),
                    &length) != 0 ||
        pipe(stop_) != 0) {
      ADD_FAILURE() << "no loopback listener";
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&HeldCamera::Serve, this);
  }

  ~HeldCamera() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
      [[maybe_unused]] ssize_t n = write(stop_[1], "x", 1);
      thread_.join();
    }
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
  }

  int port() const { return port_; }

  void Hold(bool held) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      held_ = held;
    }
    changed_.notify_all();
  }

  // Waits until a connection is held unanswered (false after 10 s).
  bool WaitHolding() {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(10),
                             [this] { return holding_; });
  }

  bool holding() {
    std::lock_guard<std::mutex> hold(lock_);
    return holding_;
  }

  size_t accepted() {
    std::lock_guard<std::mutex> hold(lock_);
    return accepted_;
  }

 private:
  void Serve() {
    for (;;) {
      pollfd entries[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(entries, 2, -1) < 0 || (entries[1].revents & POLLIN))
        return;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0)
        continue;
      bool stopping = false;
      {
        std::unique_lock<std::mutex> hold(lock_);
        ++accepted_;
        holding_ = held_;
        changed_.notify_all();
        changed_.wait(hold, [this] { return !held_ || stopping_; });
        holding_ = false;
        stopping = stopping_;
      }
      if (!stopping)
        Relay(client);
      close(client);
      if (stopping)
        return;
    }
  }

  // Passes the request on and the whole answer back once the camera has
  // closed, naming this camera's port for the other's: the plug-in then
  // comes here for every service.
  void Relay(int client) {
    const int camera = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(camera_port_));
    std::string answer;
    if (connect(camera, reinterpret_cast<sockaddr*>(&address),
                sizeof(address)) == 0) {
      char buffer[16384];
      bool client_open = true;
      for (;;) {
        pollfd entries[2] = {{camera, POLLIN, 0},
                             {client_open ? client : -1, POLLIN, 0}};
        if (poll(entries, 2, 10000) <= 0)
          break;
        if (entries[0].revents) {
          const ssize_t n = recv(camera, buffer, sizeof(buffer), 0);
          if (n <= 0)
            break;
          answer.append(buffer, static_cast<size_t>(n));
        }
        if (entries[1].revents) {
          const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
          if (n <= 0)
            client_open = false;
          else
            send(camera, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
        }
      }
    }
    close(camera);
    const std::string from = "127.0.0.1:" + std::to_string(camera_port_);
    const std::string to = "127.0.0.1:" + std::to_string(port_);
    // Equal lengths keep the Content-Length true.
    EXPECT_EQ(from.size(), to.size());
    for (size_t at = answer.find(from); at != std::string::npos;
         at = answer.find(from, at + to.size())) {
      answer.replace(at, from.size(), to);
    }
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  const int camera_port_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool held_ = false;
  bool holding_ = false;
  bool stopping_ = false;
  size_t accepted_ = 0;
};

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

  void TearDown() override {
    // Abandoned workers end before their camera goes.
    held_.reset();
    EXPECT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  }

  std::unique_ptr<PTZInterface> Create(const std::string& password) {
    return CreateAt(camera_->http_port(), password, &log_);
  }

  // Through a camera the test may stall, held from the start when `held`.
  std::unique_ptr<PTZInterface> CreateHeld(bool held, PTZObserverLog* log) {
    held_ = std::make_unique<HeldCamera>(camera_->http_port());
    held_->Hold(held);
    return CreateAt(held_->port(), onvif::test::kCameraPassword, log);
  }

  std::unique_ptr<PTZInterface> CreateAt(int port,
                                         const std::string& password,
                                         PTZObserverLog* log) {
    IPCameraPTZParams params;
    params.port = port;
    params.host = "127.0.0.1";
    params.user = onvif::test::kCameraUser;
    params.password = password;
    // In the list before the open starts.
    return CreateIPCameraPTZ(params, log);
  }

  base::MessageLoop loop_;
  PTZObserverLog log_;
  std::unique_ptr<onvif::test::OnvifTestCamera> camera_;
  std::unique_ptr<HeldCamera> held_;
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
  // Each after the one before has been answered: motions that wait are
  // replaced by newer ones.
  size_t events = 1;
  for (const Move& move : kMoves) {
    ptz->StartMove(kPTZUpRight, {move.pan, move.pan});
    log_.WaitFor(++events);
  }
  ptz->StartZoomIn(7);
  log_.WaitFor(++events);
  ptz->StartZoomOut(7);
  log_.WaitFor(++events);
  ptz->Stop();
  log_.WaitFor(++events);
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

// Destroying at once returns at once; the worker still runs the open, and
// tells nothing of it.
TEST_F(IPCameraPTZTest, DestroyingAtOnceLeavesTheOpenToTheWorker) {
  Create(onvif::test::kCameraPassword).reset();
  ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  EXPECT_FALSE(camera_->RequestsOf("GetProfiles").empty());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(log_.events.empty());
}

// A camera that takes the connection and never answers is left at once,
// with its queued moves, and nothing it did later is told.
TEST_F(IPCameraPTZTest, AStalledCameraIsLeftAtOnce) {
  std::unique_ptr<PTZInterface> ptz = CreateHeld(true, &log_);
  ASSERT_TRUE(held_->WaitHolding());
  for (int i = 0; i < 10; ++i)
    ptz->StartMove(kPTZLeft, {10, 10});
  ptz->Stop();
  const auto start = std::chrono::steady_clock::now();
  ptz.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Left while the camera still held the open's request.
  EXPECT_TRUE(held_->holding());
  held_->Hold(false);
  ASSERT_TRUE(WaitForIPCameraPTZWorkers(std::chrono::seconds(30)));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(log_.events.empty());
  EXPECT_TRUE(camera_->RequestsOf("ContinuousMove").empty());
  EXPECT_TRUE(camera_->RequestsOf("Stop").empty());
}

// A stalled camera delays no other camera: each has its own worker.
TEST_F(IPCameraPTZTest, AStalledCameraDelaysNoOther) {
  PTZObserverLog stalled_log;
  std::unique_ptr<PTZInterface> stalled = CreateHeld(true, &stalled_log);
  ASSERT_TRUE(held_->WaitHolding());
  stalled->StartMove(kPTZLeft, {10, 10});
  std::unique_ptr<PTZInterface> honest = Create(onvif::test::kCameraPassword);
  honest->Stop();
  EXPECT_EQ(log_.WaitFor(2),
            (std::vector<std::string>{"opened 0", "response"}));
  // All while the first request of the other one is still unanswered.
  EXPECT_TRUE(held_->holding());
  EXPECT_EQ(held_->accepted(), 1u);
  EXPECT_TRUE(stalled_log.events.empty());
  stalled.reset();
  honest.reset();
}

// While the camera answers one request, of the motions that come only the
// newest waits, and of the presets the newest kMaxPendingPresets, in call
// order; every operation is answered, sent or dropped.
TEST_F(IPCameraPTZTest, OnlyTheNewestWaitingMotionIsSent) {
  std::unique_ptr<PTZInterface> ptz = CreateHeld(false, &log_);
  ASSERT_EQ(log_.WaitFor(1), (std::vector<std::string>{"opened 0"}));
  held_->Hold(true);
  ptz->StartMove(kPTZUp, {63, 63});
  ASSERT_TRUE(held_->WaitHolding()) << held_->accepted();
  for (int32_t pan = 1; pan <= 9; ++pan)
    ptz->StartMove(kPTZLeft, {pan, pan});
  ptz->StartZoomIn(3);
  ptz->Stop();
  const size_t kPresets = kMaxPendingPresets + 2;
  for (size_t i = 1; i <= kPresets; ++i)
    ptz->SetPreset("", "p" + std::to_string(i));
  const size_t operations = 1 + 9 + 2 + kPresets;
  held_->Hold(false);
  EXPECT_EQ(log_.WaitFor(1 + operations).size(), 1 + operations);

  std::vector<RecordedRequest> moves;
  for (const RecordedRequest& request : camera_->RequestsOf("ContinuousMove")) {
    if (request.authorized)
      moves.push_back(request);
  }
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(std::atof(moves[0].values.at("Velocity.PanTilt@y").c_str()), 1.0,
              1e-6);
  size_t stops = 0;
  for (const RecordedRequest& request : camera_->RequestsOf("Stop"))
    stops += request.authorized;
  EXPECT_EQ(stops, 1u);
  std::vector<std::string> names;
  for (const auto& preset : camera_->presets())
    names.push_back(preset.name);
  EXPECT_EQ(names, (std::vector<std::string>{"p3", "p4", "p5", "p6"}));
}

}  // namespace
}  // namespace vv
