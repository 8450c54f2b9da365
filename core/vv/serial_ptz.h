// SerialPTZ: the pan-tilt-zoom controller of a camera on a serial port. It
// owns the protocol encoder of its params (which is also the port channel)
// on the PTZ thread, the one thread of the serial pool that all camera
// control of the process shares. Every operation only posts a task there, in
// call order; outcomes reach the observers on their own threads.
//
// Made and destroyed on a thread with a task runner (in practice the UI
// thread), never on the PTZ thread: destruction waits until the PTZ thread
// has destroyed the encoder, so tasks posted before it have run. There is no
// reopen: a controller whose port failed to open stays inert. A protocol
// outside 0 to 3 makes no encoder and its operations do nothing.
//
// The open starts at creation, so an observer added after the open has
// ended does not hear of it. An observer given to the constructor is in the
// list before the open starts and always hears its result; one that needs
// the result must come that way (adding it right after creation races with
// a port that opens at once).
#ifndef CORE_VV_SERIAL_PTZ_H_
#define CORE_VV_SERIAL_PTZ_H_

#include <memory>
#include <string>
#include <vector>

#include "base/single_thread_task_runner.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/serial_wrapper.h"
#include "core/vv/ptz_controller_base.h"

namespace vv {

class SerialPTZ : public PTZControllerBase {
 public:
  // `observer` (may be null) is added, on the calling thread, before the
  // open starts.
  explicit SerialPTZ(const SerialPTZParams& params,
                     Observer* observer = nullptr);
  SerialPTZ(const SerialPTZ&) = delete;
  SerialPTZ& operator=(const SerialPTZ&) = delete;
  ~SerialPTZ() override;

  void StartMove(int32_t direction, const PTZSpeed& speed) override;
  void StartZoomOut(int32_t speed) override;
  void StartZoomIn(int32_t speed) override;
  void Stop() override;
  void SetPreset(const std::string& token, const std::string& name) override;
  void GotoPreset(const std::string& token, const std::string& name) override;
  void Power(bool on) override;
  void BrightIncrease() override;
  void BrightDecrease() override;
  void AWB() override;
  void AutoScan() override;

 private:
  static void CreateEncoder(
      SerialPTZ* self,
      scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
      std::unique_ptr<SerialPTZParams> params);
  // Posts `op` to run on the encoder, if there is one, on the PTZ thread.
  void Post(base::OnceCallback<void(SerialWrapper*)> op);

  // Made, used and destroyed on the PTZ thread only.
  std::unique_ptr<SerialWrapper> encoder_;
};

std::unique_ptr<PTZInterface> CreateSerialPTZ(
    const SerialPTZParams& params,
    PTZInterface::Observer* observer = nullptr);

// The speed maxima of a protocol: 63 and 63 for TAC, Pelco-P and Pelco-D,
// 24 and 23 for VISCA, -1 and -1 for any other value.
PTZSpeed GetPTZSpeedRange(int32_t protocol);
// 7 for VISCA, -1 for every other protocol.
int32_t GetPTZZoomSpeedMax(int32_t protocol);
// The machine's serial ports by device path, as first listed in this
// process; ports that appear later are not seen. Any thread.
std::vector<std::string> GetSerialPortNames();

}  // namespace vv

#endif  // CORE_VV_SERIAL_PTZ_H_
