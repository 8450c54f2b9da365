// An IP camera's PTZ controller, over the real "onvif" plug-in beside this
// program, steering the test camera on loopback with any burst of moves,
// zooms, stops and presets (any direction, speed, token and name), now and
// then waiting for the answers. The input's first bytes choose the camera:
// its login, whether it offers PTZ, whether the controller knows the
// password and whether the camera spoils its replies (a DTD, or replies
// beyond the plug-in's bound, sized, chunked or until the close).
//
// Always: the open is told once, first, and succeeds exactly when the
// camera can be steered; every operation is answered exactly once, and no
// error is told; a camera that could not be opened is sent no operation;
// the newest motion is the last one the camera was sent, with the velocity
// its speeds give; then an honest stop is the camera's last request; and
// the controller's worker ends once the controller is gone.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/cancelable_callback.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/component_registry.h"
#include "core/vv/ipcamera_ptz.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace {

using onvif::test::CameraDescription;
using onvif::test::CameraLogin;
using onvif::test::RecordedRequest;

constexpr size_t kMaxOperations = 48;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "ipcamera_ptz_fuzzer: %s\n", what);
    abort();
  }
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Speed() {
    return static_cast<int16_t>(static_cast<uint16_t>(Byte() | Byte() << 8));
  }
  std::string Text() {
    static const char kAlphabet[] = "abcXYZ019 <>&\"'-_";
    std::string text;
    for (size_t n = Byte() % 8; n > 0 && !empty(); n--)
      text.push_back(kAlphabet[Byte() % (sizeof(kAlphabet) - 1)]);
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Counts what the controller tells, on this thread.
class Log : public vv::PTZInterface::Observer {
 public:
  void OnPTZOpened(vv::PTZInterface*, int32_t result) override {
    Check(responses == 0 && opened.empty(), "the open told twice or late");
    opened.push_back(result);
    Wake();
  }
  void OnPTZError(vv::PTZInterface*, int32_t) override {
    Check(false, "an error told");
  }
  void OnPTZResponse(vv::PTZInterface*) override {
    Check(!opened.empty(), "a response before the open");
    ++responses;
    Wake();
  }

  // Runs the loop until `done` holds, or 15 s passed without news.
  template <typename Done>
  bool WaitUntil(Done done) {
    while (!done()) {
      base::RunLoop run_loop;
      quit_ = run_loop.QuitClosure();
      base::CancelableOnceClosure timeout(run_loop.QuitClosure());
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, timeout.callback(), base::TimeDelta::FromSeconds(15));
      const size_t before = responses + opened.size();
      run_loop.Run();
      quit_.Reset();
      if (responses + opened.size() == before && !done())
        return false;
    }
    return true;
  }

  std::vector<int32_t> opened;
  size_t responses = 0;

 private:
  void Wake() {
    if (quit_)
      quit_.Run();
  }

  base::RepeatingClosure quit_;
};

struct Motion {
  // "move", "zoom" or "stop"; empty for none yet.
  std::string kind;
  // Expected velocities.
  double x = 0, y = 0;
  bool valid = false;
};

double Velocity(int32_t speed, int max) {
  return static_cast<double>(std::clamp<int32_t>(speed, 0, max)) / max;
}

Motion Move(int32_t direction, int32_t pan, int32_t tilt) {
  static const int kSigns[8][2] = {{0, 1},  {0, -1}, {-1, 0},  {1, 0},
                                   {-1, 1}, {1, 1},  {-1, -1}, {1, -1}};
  Motion motion{"move"};
  motion.valid = direction >= 0 && direction < 8;
  if (motion.valid) {
    motion.x = kSigns[direction][0] * Velocity(pan, 63);
    motion.y = kSigns[direction][1] * Velocity(tilt, 63);
  }
  return motion;
}

bool Near(const RecordedRequest& request, const char* key, double value) {
  auto it = request.values.find(key);
  return it != request.values.end() &&
         std::abs(std::atof(it->second.c_str()) - value) < 1e-5;
}

bool IsMotion(const RecordedRequest& request) {
  return request.operation == "ContinuousMove" || request.operation == "Stop";
}

// The camera's last motion request is `motion`.
bool ReadsBack(const onvif::test::OnvifTestCamera& camera,
               const Motion& motion) {
  const std::vector<RecordedRequest> requests = camera.requests();
  auto last = std::find_if(requests.rbegin(), requests.rend(), IsMotion);
  if (last == requests.rend())
    return false;
  if (motion.kind == "stop")
    return last->operation == "Stop";
  if (last->operation != "ContinuousMove")
    return false;
  if (motion.kind == "zoom")
    return Near(*last, "Velocity.Zoom@x", motion.x) &&
           !last->values.count("Velocity.PanTilt@x");
  return Near(*last, "Velocity.PanTilt@x", motion.x) &&
         Near(*last, "Velocity.PanTilt@y", motion.y) &&
         !last->values.count("Velocity.Zoom@x");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = [] {
    auto* made = new base::MessageLoop;
    Check(base::RegisterComponent(base::COMPONENT_ONVIF, "onvif"),
          "the plug-in beside the program did not load");
    return made;
  }();
  (void)loop;

  Reader in(data, size);
  const uint8_t setup = in.Byte();
  CameraDescription description =
      onvif::test::CameraWithProfiles(1 + in.Byte() % 3);
  description.login = static_cast<CameraLogin>(setup % 3);
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  description.ptz = !(setup & 0x08);
  const bool wrong_password =
      description.login != CameraLogin::kNone && (setup & 0x10);
  // Now and then every successful reply spoiled: a DTD, or 2 MiB sized,
  // chunked or until the close.
  static const onvif::test::ReplyFault kFaults[] = {
      onvif::test::ReplyFault::kNone,
      onvif::test::ReplyFault::kNone,
      onvif::test::ReplyFault::kNone,
      onvif::test::ReplyFault::kNone,
      onvif::test::ReplyFault::kDtd,
      onvif::test::ReplyFault::kHugeSized,
      onvif::test::ReplyFault::kHugeChunked,
      onvif::test::ReplyFault::kHugeUnsized};
  description.fault = kFaults[setup >> 5];
  const bool steerable = description.ptz && !wrong_password &&
                         description.fault == onvif::test::ReplyFault::kNone;
  std::unique_ptr<onvif::test::OnvifTestCamera> camera =
      onvif::test::StartCamera(description);
  Check(camera != nullptr, "the test camera did not start");

  vv::IPCameraPTZParams params;
  params.host = "127.0.0.1";
  params.port = camera->http_port();
  params.user = onvif::test::kCameraUser;
  params.password = wrong_password ? "not the password" : description.password;
  Log log;
  std::unique_ptr<vv::PTZInterface> ptz = vv::CreateIPCameraPTZ(params, &log);

  size_t operations = 0;
  Motion newest;
  while (!in.empty() && operations < kMaxOperations) {
    switch (in.Byte() % 7) {
      case 0: {
        const int32_t direction = static_cast<int8_t>(in.Byte()) % 10;
        const int32_t pan = in.Speed(), tilt = in.Speed();
        ptz->StartMove(direction, {pan, tilt});
        newest = Move(direction, pan, tilt);
        break;
      }
      case 1:
      case 2: {
        const bool zoom_in = !(in.Byte() & 1);
        const int32_t speed = in.Speed();
        if (zoom_in)
          ptz->StartZoomIn(speed);
        else
          ptz->StartZoomOut(speed);
        newest =
            Motion{"zoom", (zoom_in ? 1 : -1) * Velocity(speed, 7), 0, true};
        break;
      }
      case 3:
        ptz->Stop();
        newest = Motion{"stop", 0, 0, true};
        break;
      case 4: {
        const std::string token = in.Text();
        ptz->SetPreset(token, in.Text());
        break;
      }
      case 5: {
        const std::string token = in.Text();
        ptz->GotoPreset(token, in.Text());
        break;
      }
      case 6: {
        const size_t answered = operations;
        Check(log.WaitUntil([&] {
          return !log.opened.empty() && log.responses >= answered;
        }),
              "operations not answered");
        continue;
      }
    }
    ++operations;
  }
  Check(log.WaitUntil(
            [&] { return !log.opened.empty() && log.responses >= operations; }),
        "operations not answered");
  Check(log.opened.size() == 1 && log.responses == operations,
        "operations answered more than once");
  Check((log.opened[0] == 0) == steerable, "the open's result is wrong");

  if (!steerable) {
    for (const RecordedRequest& request : camera->requests()) {
      Check(!IsMotion(request) && request.operation != "SetPreset" &&
                request.operation != "GotoPreset" &&
                request.operation != "GetPresets",
            "an operation reached a camera that was not opened");
    }
  } else {
    if (newest.valid)
      Check(ReadsBack(*camera, newest), "the newest motion was not sent");
    // The next honest operation is served.
    ptz->Stop();
    Check(log.WaitUntil([&] { return log.responses > operations; }),
          "the honest stop not answered");
    const std::vector<RecordedRequest> requests = camera->requests();
    Check(!requests.empty() && requests.back().operation == "Stop",
          "the honest stop did not reach the camera");
  }
  ptz.reset();
  Check(vv::WaitForIPCameraPTZWorkers(std::chrono::seconds(15)),
        "the worker did not end");
  // Whatever the worker posted before it ended goes nowhere.
  base::RunLoop().RunUntilIdle();
  return 0;
}
