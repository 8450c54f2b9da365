// PTZInterface: the one control interface of every pan-tilt-zoom camera,
// serial or IP. Operations only start work and report nothing to the caller;
// outcomes reach the observers, each on the thread that added it, never
// inside the caller's call.
#ifndef VV_PTZ_PTZ_INTERFACE_H_
#define VV_PTZ_PTZ_INTERFACE_H_

#include <cstdint>
#include <string>

namespace vv {

// Speeds from 0 up to the protocol's maximum (GetPTZSpeedRange).
struct PTZSpeed {
  int32_t pan = 0;
  int32_t tilt = 0;
};

// The direction argument of StartMove.
enum PTZDirection : int32_t {
  kPTZUp = 0,
  kPTZDown = 1,
  kPTZLeft = 2,
  kPTZRight = 3,
  kPTZUpLeft = 4,
  kPTZUpRight = 5,
  kPTZDownLeft = 6,
  kPTZDownRight = 7,
};

enum PTZProtocol : int32_t {
  kTAC = 0,
  kVisca = 1,
  kPelcoP = 2,
  kPelcoD = 3,
};

class PTZInterface {
 public:
  class Observer {
   public:
    // The port opened (0) or opening finally failed (-1); at most once.
    virtual void OnPTZOpened(PTZInterface* ptz, int32_t result) = 0;
    // A write or a read failed, or a reply did not come in time.
    virtual void OnPTZError(PTZInterface* ptz, int32_t error) = 0;
    // A reply was read (only protocols that wait for replies).
    virtual void OnPTZResponse(PTZInterface* ptz) = 0;

   protected:
    virtual ~Observer() = default;
  };

  virtual ~PTZInterface() = default;

  // 1 for serial controllers.
  virtual int32_t GetPTZType() = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual void StartMove(int32_t direction, const PTZSpeed& speed) = 0;
  virtual void StartZoomOut(int32_t speed) = 0;
  virtual void StartZoomIn(int32_t speed) = 0;
  virtual void Stop() = 0;
  // The token identifies an IP camera's preset; a serial camera's preset is
  // the name, its number in decimal.
  virtual void SetPreset(const std::string& token, const std::string& name) = 0;
  virtual void GotoPreset(const std::string& token,
                          const std::string& name) = 0;
  virtual void Power(bool /*on*/) {}
  virtual void BrightIncrease() {}
  virtual void BrightDecrease() {}
  virtual void AWB() {}
  virtual void AutoScan() {}
};

// What a serial controller is made from.
struct SerialPTZParams {
  int32_t protocol = kPelcoD;  // a PTZProtocol
  int32_t address = 0;         // only the low byte is used
  int32_t bitrate = 0;         // bits per second; 0 means 9600
  std::string port;            // a name from GetSerialPortNames
};

}  // namespace vv

#endif  // VV_PTZ_PTZ_INTERFACE_H_
