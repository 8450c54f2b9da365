// ss::Provider: the implementation of ss::ProviderInterface. In JPEG mode it
// is the device's capture callback and every captured image is encoded on
// the capture thread under the lock; in video mode it is one of the device's
// video sinks and a frame is encoded on the delivery thread when it is wanted
// (continuous, or requested). One lock guards the encoder and the request
// flags against the capture path; the encoder is always destroyed under it
// before the client is cleared, so no result reaches a cleared client.
#ifndef MEETING_SCREENSHARE_CORE_PROVIDER_H_
#define MEETING_SCREENSHARE_CORE_PROVIDER_H_

#include <memory>

#include "base/lock.h"
#include "base/observer_list.h"
#include "core/vv/video/video_sink_interface.h"
#include "input/releasing_input_injector.h"
#include "meeting/screenshare/core/desktop_frame_encoder.h"
#include "meeting/screenshare/core/desktop_frame_encoder_callback.h"
#include "meeting/screenshare/core/provider_interface.h"

namespace ss {

class Provider final : public ProviderInterface,
                       public vv::DesktopCaptureInterface::Callback,
                       public vv::DesktopCaptureInterface::Observer,
                       public vv::VideoSinkInterface,
                       public DesktopFrameEncoderCallback {
 public:
  Provider(vv::DesktopCaptureInterface* capturer,
           std::unique_ptr<InputInjector> injector);
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  ~Provider() override;

  // ProviderInterface:
  void AddObserver(ProviderInterface::Observer* observer) override;
  void RemoveObserver(ProviderInterface::Observer* observer) override;
  bool SelectSource(int source_id) override;
  int SetExcludedWindow(int window) override;
  void SetVideoMode(int mode) override;
  void SetQuality(int quality) override;
  bool SetClient(Client* client, bool continuous) override;
  void RequestFrame(bool key_frame) override;
  bool IsStarted() override;
  bool IsWindowCapture() override;
  int GetVideoMode() override;
  int GetQuality() override;
  vv::DesktopCaptureInterface* GetCapturer() override;
  vv::DesktopCaptureInterface* SetCapturer(
      vv::DesktopCaptureInterface* device) override;
  int InjectInputEvent(const uint8_t* record, int size) override;
  void ReleaseRemoteInput() override;

  // vv::DesktopCaptureInterface::Callback:
  void OnCaptureResult(vv::DesktopCaptureInterface* capture,
                       int result,
                       jrtc::DesktopFrame* frame) override;

  // vv::DesktopCaptureInterface::Observer:
  void OnFrameRateChanged(int frame_rate) override;
  void OnFrameSizeChanged(int width, int height) override;
  void OnCaptureError() override;

  // vv::VideoSinkInterface:
  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

  // DesktopFrameEncoderCallback:
  void OnDesktopFrameEncoded(std::unique_ptr<DesktopFrame> frame,
                             bool full) override;
  void OnVideoFrameEncoded(scoped_refptr<base::WrappedMemory> image,
                           bool key_frame) override;

 private:
  enum class Attachment { kNone, kCallback, kSink };

  // A new encoder for the current mode and quality at `frame_rate`, in
  // place of the old one. Takes the lock.
  void ReplaceEncoder(int frame_rate);
  void Attach(vv::DesktopCaptureInterface* device, int max_frame_rate);
  void Detach(vv::DesktopCaptureInterface* device);

  int video_mode_ = 1;
  int quality_ = 100;
  bool continuous_ = false;
  bool frame_requested_ = false;
  bool key_frame_requested_ = false;
  Client* client_ = nullptr;
  vv::DesktopCaptureInterface* capturer_;
  // The device the observer face is registered with.
  vv::DesktopCaptureInterface* const observed_;
  Attachment attachment_ = Attachment::kNone;
  std::unique_ptr<DesktopFrameEncoder> encoder_;
  base::ObserverList<ProviderInterface::Observer> observers_;
  base::Lock lock_;
  ReleasingInputInjector injector_;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_PROVIDER_H_
