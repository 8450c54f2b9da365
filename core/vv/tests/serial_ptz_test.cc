#include "core/vv/serial_ptz.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/vv/tests/support/ptz_observer_log.h"
#include "core/vv/vv_thread_pool.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

using Bytes = std::vector<uint8_t>;

// How many of this process's descriptors are open on `path`'s device.
int OpenDescriptorsOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path device = std::filesystem::canonical(path, error);
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code link_error;
    if (std::filesystem::read_symlink(entry.path(), link_error) == device)
      ++count;
  }
  return count;
}

class SerialPTZTest : public testing::Test {
 protected:
  SerialPTZParams Params(int32_t protocol, const std::string& port) {
    SerialPTZParams params;
    params.protocol = protocol;
    params.address = 1;
    params.port = port;
    return params;
  }

  base::MessageLoop loop_;
  PTZObserverLog log_;
};

// Commands given before the port opened go out after it, in call order.
TEST_F(SerialPTZTest, CommandsBeforeTheOpenAreSentInOrder) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  // The port appears only once the observer is in, so the open cannot end
  // before it.
  const std::string port = pair.dir() + "/late";
  std::unique_ptr<PTZInterface> ptz = CreateSerialPTZ(Params(kPelcoD, port));
  EXPECT_EQ(ptz->GetPTZType(), 1);
  ptz->AddObserver(&log_);
  ptz->StartMove(kPTZRight, {100, 0});
  {
    std::string token = "t", name = "3";
    ptz->GotoPreset(token, name);
  }  // the controller keeps its own copies
  ptz->Stop();
  ASSERT_EQ(symlink(pair.cam_path().c_str(), port.c_str()), 0);
  EXPECT_EQ(pair.Read(21), (Bytes{0xFF, 0x01, 0x00, 0x02, 0x3F, 0x00, 0x42,  //
                                  0xFF, 0x01, 0x00, 0x07, 0x00, 0x03, 0x0B,  //
                                  0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(log_.WaitFor(1), (std::vector<std::string>{"opened 0"}));
  EXPECT_EQ(log_.sources[0], ptz.get());
  EXPECT_EQ(OpenDescriptorsOf(pair.cam_path()), 1);
  ptz->RemoveObserver(&log_);
  ptz.reset();
  // The port closed with the controller.
  EXPECT_EQ(OpenDescriptorsOf(pair.cam_path()), 0);
}

// Two controllers on two ports share the one PTZ thread; each port gets its
// frames in call order. (Observers added after an open has ended do not hear
// of it, so the ports appear only after the observers are in.)
TEST_F(SerialPTZTest, TwoControllersShareThePtzThread) {
  device::PtyPair a, b;
  ASSERT_TRUE(a.ok() && b.ok());
  const std::string port_a = a.dir() + "/late";
  const std::string port_b = b.dir() + "/late";
  std::unique_ptr<PTZInterface> first = CreateSerialPTZ(Params(kVisca, port_a));
  std::unique_ptr<PTZInterface> second =
      CreateSerialPTZ(Params(kPelcoP, port_b));
  first->AddObserver(&log_);
  second->AddObserver(&log_);
  first->Power(true);
  second->AutoScan();
  first->BrightIncrease();
  ASSERT_EQ(symlink(a.cam_path().c_str(), port_a.c_str()), 0);
  ASSERT_EQ(symlink(b.cam_path().c_str(), port_b.c_str()), 0);
  EXPECT_EQ(a.Read(12), (Bytes{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF,  //
                               0x81, 0x01, 0x04, 0x33, 0x02, 0xFF}));
  EXPECT_EQ(b.Read(8), (Bytes{0xA0, 0x01, 0x20, 0x00, 0x00, 0x00, 0xAF, 0x2E}));
  log_.WaitFor(2);
  EXPECT_EQ(log_.events, (std::vector<std::string>{"opened 0", "opened 0"}));
  // One open each.
  EXPECT_EQ(std::count(log_.sources.begin(), log_.sources.end(), first.get()),
            1);
  EXPECT_EQ(std::count(log_.sources.begin(), log_.sources.end(), second.get()),
            1);
  first->RemoveObserver(&log_);
  second->RemoveObserver(&log_);
}

// An observer given at creation hears an open that has ended before the
// creator could add one; one added afterwards does not.
TEST_F(SerialPTZTest, AnObserverGivenAtCreationHearsAnImmediateOpen) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  PTZObserverLog late;
  std::unique_ptr<PTZInterface> ptz =
      CreateSerialPTZ(Params(kPelcoD, pair.cam_path()), &log_);
  // Behind the open on the PTZ thread: the open's completion, posted by
  // the open, runs before the second hop.
  scoped_refptr<base::SingleThreadTaskRunner> ptz_runner =
      GetSerialThreadPool()->GetModuleTaskRunner(ptz.get());
  ASSERT_TRUE(ptz_runner);
  base::WaitableEvent opened(base::WaitableEvent::ResetPolicy::MANUAL);
  ptz_runner->PostTask(
      FROM_HERE, base::BindOnce(
                     [](scoped_refptr<base::SingleThreadTaskRunner> runner,
                        base::WaitableEvent* opened) {
                       runner->PostTask(
                           FROM_HERE,
                           base::BindOnce(&base::WaitableEvent::Signal,
                                          base::Unretained(opened)));
                     },
                     ptz_runner, base::Unretained(&opened)));
  opened.Wait();
  ptz->AddObserver(&late);
  EXPECT_EQ(log_.WaitFor(1), (std::vector<std::string>{"opened 0"}));
  EXPECT_EQ(log_.sources[0], ptz.get());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(late.events.empty());
  ptz->RemoveObserver(&late);
  ptz->RemoveObserver(&log_);
}

// Destroyed while its open is being retried: it returns, and the observer
// never hears of the open.
TEST_F(SerialPTZTest, DestroyedWhileOpening) {
  std::unique_ptr<PTZInterface> ptz =
      CreateSerialPTZ(Params(kTAC, "/nonexistent/ttyS0"));
  ptz->AddObserver(&log_);
  ptz->Stop();
  ptz->RemoveObserver(&log_);
  ptz.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(log_.events.empty());
}

// A protocol without an encoder takes every operation and does nothing.
TEST_F(SerialPTZTest, UnknownProtocolIsInert) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  std::unique_ptr<PTZInterface> ptz =
      CreateSerialPTZ(Params(7, pair.cam_path()));
  ptz->AddObserver(&log_);
  ptz->StartMove(kPTZUp, {1, 1});
  ptz->StartZoomIn(1);
  ptz->StartZoomOut(1);
  ptz->Stop();
  ptz->SetPreset("1", "1");
  ptz->GotoPreset("1", "1");
  ptz->Power(true);
  ptz->BrightIncrease();
  ptz->BrightDecrease();
  ptz->AWB();
  ptz->AutoScan();
  ptz->RemoveObserver(&log_);
  ptz.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(log_.events.empty());
  EXPECT_TRUE(pair.NothingWithin(50));
}

TEST(SerialPTZLimitsTest, SpeedAndZoomMaxima) {
  struct Case {
    int32_t protocol;
    int32_t pan, tilt, zoom;
  } cases[] = {
      {kTAC, 63, 63, -1},    {kVisca, 24, 23, 7}, {kPelcoP, 63, 63, -1},
      {kPelcoD, 63, 63, -1}, {5, -1, -1, -1},     {-1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    EXPECT_EQ(GetPTZSpeedRange(c.protocol).pan, c.pan);
    EXPECT_EQ(GetPTZSpeedRange(c.protocol).tilt, c.tilt);
    EXPECT_EQ(GetPTZZoomSpeedMax(c.protocol), c.zoom);
  }
}

TEST(SerialPTZLimitsTest, PortNamesAreListedOnce) {
  const std::vector<std::string> first = GetSerialPortNames();
  for (const std::string& name : first)
    EXPECT_EQ(name.rfind("/dev/tty", 0), 0u) << name;
  EXPECT_EQ(GetSerialPortNames(), first);
}

}  // namespace
}  // namespace vv
