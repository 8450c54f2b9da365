// ViscaSerial: VISCA frames: a header byte 80 plus the address (1 to 7; the
// params' address is narrowed into that range), the command and the
// terminator FF. A byte with its top bit set inside a frame would end it or
// start another, so presets from 128 up send nothing, as a name that is no
// number does. White balance and auto scan send nothing.
#ifndef VV_PTZ_VISCA_SERIAL_H_
#define VV_PTZ_VISCA_SERIAL_H_

#include <initializer_list>

#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

class ViscaSerial : public SerialWrapper {
 public:
  ViscaSerial(PTZInterface* controller,
              scoped_refptr<PTZObserverList> observers,
              scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
              const SerialPTZParams& params);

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
  void Send(std::initializer_list<uint8_t> command);
  void SendPreset(uint8_t operation, const std::string& name);

  const uint8_t header_;
};

}  // namespace vv

#endif  // VV_PTZ_VISCA_SERIAL_H_
