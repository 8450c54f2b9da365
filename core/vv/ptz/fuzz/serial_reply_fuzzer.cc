// A TAC camera on a real pseudo-terminal (the channel's own port over
// termios, reply mode) that answers the channel's frames with any bytes in
// any pieces, or not at all, while the channel is asked for moves and the
// reply clock moves on. Everything the camera reads is whole frames, one
// after another; and afterwards, once every frame still queued is
// answered, an honest stop goes out and its trailer follows its reply.
//
// Input: records of one byte of kind and its values: 0 to 3 a command, 4 a
// reply of the next byte's count of bytes, 5 the camera reads what came,
// 6 the clock moves by ten times the next byte in milliseconds.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/vv/ptz/serial_wrapper.h"
#include "core/vv/ptz/tests/support/serial_rig.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFrame = 11;
const Bytes kTacStop = {0x2A, 0x30, 0x31, 0x37, 0x36, 0x30,
                        0x30, 0x30, 0x30, 0x42, 0x38};
const Bytes kTacTrailer = {0x2A, 0x30, 0x31, 0x37, 0x35, 0x30,
                           0x39, 0x30, 0x30, 0x30, 0x30};

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The camera's end of the line: the pseudo-terminal's master side.
class Camera {
 public:
  Camera() {
    int slave = -1;
    char name[256] = {};
    Require(openpty(&master_, &slave, name, nullptr, nullptr) == 0, "a pty");
    path_ = name;
    // The channel opens the line by name; this descriptor only keeps it.
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Camera() { close(master_); }
  const std::string& path() const { return path_; }

  void Reply(const Bytes& bytes) {
    if (!bytes.empty())
      (void)!write(master_, bytes.data(), bytes.size());
  }
  // Reads what came without waiting, each byte checked for its place in a
  // frame, and drops the whole frames.
  void Drain() {
    uint8_t buffer[4096];
    ssize_t got;
    while ((got = read(master_, buffer, sizeof(buffer))) > 0)
      Take(buffer, static_cast<size_t>(got));
    pending_.clear();
  }
  // The next whole frame, waiting up to `wait_ms` in all; empty when none
  // came.
  Bytes NextFrame(int wait_ms) {
    // libFuzzer's alarm may cut a wait short; that is no silence, and the
    // wait goes on to its deadline.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (pending_.size() < kFrame) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd watch{master_, POLLIN, 0};
      const int ready = left.count() > 0
                            ? poll(&watch, 1, static_cast<int>(left.count()))
                            : poll(&watch, 1, 0);
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0)
        return {};
      uint8_t buffer[256];
      const ssize_t got = read(master_, buffer, sizeof(buffer));
      if (got < 0 && (errno == EINTR || errno == EAGAIN))
        continue;
      if (got <= 0)
        return {};
      Take(buffer, static_cast<size_t>(got));
    }
    Bytes frame(pending_.begin(), pending_.begin() + kFrame);
    pending_.erase(pending_.begin(), pending_.begin() + kFrame);
    return frame;
  }

 private:
  void Take(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      Require((bytes[i] == '*') == (frame_.size() == 0),
              "frames reach the camera whole, one after another");
      frame_.push_back(bytes[i]);
      if (frame_.size() == kFrame) {
        pending_.insert(pending_.end(), frame_.begin(), frame_.end());
        frame_.clear();
      }
    }
  }

  int master_ = -1;
  std::string path_;
  Bytes frame_;
  Bytes pending_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Camera camera;
  base::SimpleTestTickClock clock;
  vv::SerialRig rig;
  vv::SerialPTZParams params;
  params.protocol = vv::kTAC;
  params.address = 1;
  params.port = camera.path();
  rig.Create(params, &clock);
  Require(rig.log().WaitFor(1).front() == "opened 0", "the line opens");

  auto advance = [&](int ms) {
    clock.Advance(base::TimeDelta::FromMilliseconds(ms));
    rig.timers()->RunDueTasks();
    rig.Do([](vv::SerialWrapper*) {});
  };
  size_t at = 0;
  auto byte = [&] { return at < size ? data[at++] : uint8_t{0}; };
  for (int events = 0; events < 48 && at < size; ++events) {
    const uint8_t kind = byte() % 7;
    switch (kind) {
      case 0:
        rig.Do([](vv::SerialWrapper* s) { s->Stop(); });
        break;
      case 1:
        rig.Do([](vv::SerialWrapper* s) { s->AWB(); });
        break;
      case 2: {
        const int speed = byte();
        rig.Do([speed](vv::SerialWrapper* s) {
          s->StartMove(vv::kPTZUp, {speed, speed});
        });
        break;
      }
      case 3: {
        const int speed = byte();
        rig.Do([speed](vv::SerialWrapper* s) { s->StartZoomIn(speed); });
        break;
      }
      case 4: {
        const size_t count = std::min<size_t>(byte(), size - at);
        camera.Reply(Bytes(data + at, data + at + count));
        at += count;
        break;
      }
      case 5:
        camera.Drain();
        break;
      default:
        advance(10 * byte());
        break;
    }
  }

  // An honest camera now: it answers every frame it gets. A frame it had
  // read without answering holds the channel until its reply time runs
  // out; the next command then resumes the queue. The honest stop goes out
  // within a bound, and its trailer is the frame after it.
  camera.Drain();
  rig.Do([](vv::SerialWrapper* s) { s->Stop(); });
  bool stopped = false;
  for (int turns = 0; turns < 150 && !stopped; ++turns) {
    const Bytes frame = camera.NextFrame(50);
    if (frame.empty()) {
      advance(
          static_cast<int>(vv::SerialWrapper::kReplyTimeout.InMilliseconds()));
      rig.Do([](vv::SerialWrapper* s) { s->Stop(); });
      continue;
    }
    stopped = frame == kTacStop;
    camera.Reply({0x06});
  }
  Require(stopped, "the honest stop goes out");
  Require(camera.NextFrame(5000) == kTacTrailer,
          "the stop's trailer follows its reply");
  rig.Destroy();
  return 0;
}
