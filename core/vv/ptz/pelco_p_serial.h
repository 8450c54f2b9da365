// PelcoPSerial: Pelco-P frames, eight bytes: A0, the address, four data
// bytes, AF and the exclusive-or of the seven bytes before it. Power and
// white balance have no command and send nothing.
#ifndef VV_PTZ_PELCO_P_SERIAL_H_
#define VV_PTZ_PELCO_P_SERIAL_H_

#include <array>

#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

class PelcoPSerial : public SerialWrapper {
 public:
  using SerialWrapper::SerialWrapper;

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
  void Send(const std::array<uint8_t, 4>& command);
};

}  // namespace vv

#endif  // VV_PTZ_PELCO_P_SERIAL_H_
