// ss::ProviderInterface: the sharer's side of a screen share, between a
// desktop capture device and the screen-share client module. Started with a
// client, it hands every captured image (JPEG mode, video mode 0) or every
// wanted I420 frame (video mode, any other value) to a desktop frame
// encoder and passes the encoder's output to the client; it relays the
// device's notices to its observers and plays viewers' remote-control
// records (remote_input.h) into the local desktop.
//
// The operations are called on the client module's threads; observers are
// added, removed and notified on the thread that made the provider.
#ifndef MEETING_SCREENSHARE_CORE_PROVIDER_INTERFACE_H_
#define MEETING_SCREENSHARE_CORE_PROVIDER_INTERFACE_H_

#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "core/vv/desktop_capturer/desktop_capture_impl.h"
#include "input/input_injector.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace ss {

class ProviderInterface {
 public:
  class Observer {
   public:
    virtual void OnFrameRateChanged(int frame_rate) = 0;
    virtual void OnCaptureSizeChanged(int width, int height) = 0;
    virtual void OnCaptureError() = 0;
    virtual ~Observer() = default;
  };

  // Receives the encoder's results: JPEG frames on the capture thread,
  // encoded video on the media library's thread.
  class Client {
   public:
    virtual void OnDesktopFrameEncoded(std::unique_ptr<DesktopFrame> frame,
                                       bool full) = 0;
    virtual bool OnVideoFrameEncoded(scoped_refptr<base::WrappedMemory> image,
                                     bool key_frame) = 0;
    virtual ~Client() = default;
  };

  virtual ~ProviderInterface() = default;

  // An observer is held once.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  // Forwarded to the current device.
  virtual bool SelectSource(int source_id) = 0;
  virtual int SetExcludedWindow(int window) = 0;
  // A different value replaces a running encoder at once.
  virtual void SetVideoMode(int mode) = 0;
  virtual void SetQuality(int quality) = 0;
  // A client starts sharing (false when started already), null stops it
  // (false when stopped). `continuous`: in video mode every frame is
  // encoded, not only requested ones.
  virtual bool SetClient(Client* client, bool continuous) = 0;
  // One frame is wanted; `key_frame`: complete (a key frame, or a full
  // frame in JPEG mode).
  virtual void RequestFrame(bool key_frame) = 0;
  virtual bool IsStarted() = 0;
  virtual bool IsWindowCapture() = 0;
  virtual int GetVideoMode() = 0;
  virtual int GetQuality() = 0;
  virtual vv::DesktopCaptureInterface* GetCapturer() = 0;
  // Lends the provider another device; returns the previous one.
  virtual vv::DesktopCaptureInterface* SetCapturer(
      vv::DesktopCaptureInterface* device) = 0;
  // Plays one remote-control record: -1 while stopped, while a single
  // window is captured, for a record shorter than 30 bytes, for a mouse
  // record while the device reports a zero size, and when input cannot be
  // played at all (said once in the log); 0 otherwise. What the records
  // press stays held until they release it, ReleaseRemoteInput is called or
  // the share stops; a release of what they did not press is not played.
  virtual int InjectInputEvent(const uint8_t* record, int size) = 0;
  // Releases every key and button that played records hold down.
  virtual void ReleaseRemoteInput() = 0;
};

// A provider over `capturer` (not owned, outlives the provider), not
// started, video mode 1, quality 100, playing input through XTest.
std::unique_ptr<ProviderInterface> CreateProvider(
    vv::DesktopCaptureInterface* capturer);
// The same with the given input injector.
std::unique_ptr<ProviderInterface> CreateProvider(
    vv::DesktopCaptureInterface* capturer,
    std::unique_ptr<InputInjector> injector);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_PROVIDER_INTERFACE_H_
