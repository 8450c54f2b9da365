// TACSerial: TAC frames, eleven bytes: '*', the address as two uppercase
// hexadecimal characters, six command bytes and the sum of the nine bytes
// before as two hexadecimal characters. Every command but a move is followed
// by a trailer frame (command 750900, no checksum). The channel runs in reply
// mode: each frame waits for the camera's answer to the one before.
// Presets, power and auto scan send nothing.
#ifndef VV_PTZ_TAC_SERIAL_H_
#define VV_PTZ_TAC_SERIAL_H_

#include <array>

#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

class TACSerial : public SerialWrapper {
 public:
  TACSerial(PTZInterface* controller,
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
  using Command = std::array<uint8_t, 6>;

  std::vector<uint8_t> Frame(const Command& command, bool checksum) const;
  // The command frame, then the trailer.
  void SendWithTrailer(const Command& command);

  std::array<uint8_t, 2> address_chars_;
};

}  // namespace vv

#endif  // VV_PTZ_TAC_SERIAL_H_
