// A camera back end the program gives the library (FactoryInterface::Init):
// when there is one, the video engine's camera list and capturers come from
// it instead of the library's own V4L2 capture. The library calls it from
// its own threads, never from the module's capture thread. Records are
// passed by pointer.
#ifndef CORE_JRTC_API_VIDEO_CAPTURE_MODULE_INTERFACE_H_
#define CORE_JRTC_API_VIDEO_CAPTURE_MODULE_INTERFACE_H_

#include <cstdint>

#include "core/jrtc/api/records.h"

namespace jrtc {

class VideoCapturer;

class VideoCaptureModuleInterface {
 public:
  // Slots 0 and 1: not called by the library.
  virtual void Reserved0() {}
  virtual void Reserved1() {}
  virtual int NumOfDevices() = 0;
  // Fills `device` for a valid index and returns 0; non-zero when nothing
  // was filled (the camera is then not listed).
  virtual int GetDeviceName(int index, DeviceName* device) = 0;
  // Lists the cameras again.
  virtual int ResetCaptureDevices() = 0;
  // 0 for a camera it does not know (matched by id).
  virtual int NumOfSupportedFormats(const DeviceName* device) = 0;
  // Fills `format` for a valid index and returns 0; non-zero when nothing
  // was filled (the capability is then not offered).
  virtual int GetSupportedFormat(const DeviceName* device,
                                 int index,
                                 VideoFormat* format) = 0;
  // Slot 7: not called by the library.
  virtual int Reserved7(int32_t) { return 0; }
  // Slot 8: not called by the library.
  virtual int Reserved8(int32_t, int32_t, int32_t) { return -1; }
  // A capturer of the camera (made with CreateVideoCapturePrxoy), or null.
  virtual VideoCapturer* Create(const DeviceName* device) = 0;
  virtual void Delete(VideoCapturer* capturer) = 0;
  // Slots 11 to 13: not called by the library.
  virtual int Reserved11(int32_t, int32_t, int32_t) { return 0; }
  virtual bool Reserved12() { return false; }
  virtual bool Reserved13() { return true; }

 protected:
  virtual ~VideoCaptureModuleInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_CAPTURE_MODULE_INTERFACE_H_
