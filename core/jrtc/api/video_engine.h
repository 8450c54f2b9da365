// The library's video engine: the codec list, and the send and receive
// streams, addressed by the ids the engine gives them.
//
// Every operation may be called from any thread. Streams run on threads of
// their own: a send stream encodes and calls its Transport on its thread, a
// receive stream reassembles, decodes and feeds its sinks and its Listener
// on its thread.
#ifndef CORE_JRTC_API_VIDEO_ENGINE_H_
#define CORE_JRTC_API_VIDEO_ENGINE_H_

#include "core/jrtc/api/copy_on_write_buffer.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/api/transport.h"
#include "core/jrtc/api/video_send_stream_control.h"
#include "core/jrtc/api/video_source_interface.h"

namespace jrtc {

class VideoCapturer;
class VideoRenderer;

// Makes window renderers (see core/jrtc/render). UI thread.
class VideoRenderModule {
 public:
  // The engine's render option; the value is kept and read back by
  // GetOption. 0.
  virtual int SetOption(int value) = 0;
  virtual int GetOption() const = 0;
  // `window` is a QWidget*; `reserved` must be 0. Null for a null window.
  virtual VideoRenderer* CreateRenderer(void* window,
                                        int index,
                                        int fill_mode,
                                        const RenderLayout& region,
                                        bool flag,
                                        int reserved) = 0;
  // Frees the renderer and sets the pointer to null.
  virtual void DeleteRenderer(VideoRenderer*& renderer) = 0;

 protected:
  virtual ~VideoRenderModule() = default;
};

// The cameras of the machine and their capturers (see core/jrtc/capture).
// Pixel types use the library's video type numbers: 1 I420, 3 RGB24, 5
// ARGB, 9 YUY2, 10 YV12, 11 UYVY, 12 MJPEG, 13 NV21, 14 NV12.
class VideoDeviceManager {
 public:
  // Lists the cameras again; returns how many there are.
  virtual int Refresh() = 0;
  virtual int GetDeviceCount() const = 0;
  // -1 for an index out of range.
  virtual int GetDevice(int index, DeviceName* device) const = 0;
  virtual int GetCapabilityCount(const DeviceName& device) = 0;
  virtual int GetCapability(const DeviceName& device,
                            int index,
                            VideoFormat* format) = 0;
  // Null when the device is not a listed camera.
  virtual VideoCapturer* CreateCapturer(const DeviceName& device) = 0;
  // Frees the capturer and sets the pointer to null.
  virtual void DeleteCapturer(VideoCapturer*& capturer) = 0;

 protected:
  virtual ~VideoDeviceManager() = default;
};

// A snapshot of the codecs the engine offers.
class VideoCodecList {
 public:
  virtual int Count() const = 0;
  // Fills `codec` with entry `index`; -1 for an index out of range.
  virtual int GetCodec(int index, VideoCodec* codec) const = 0;

 protected:
  virtual ~VideoCodecList() = default;
};

class VideoEngine {
 public:
  // Implemented by the owner of a receive stream; called on the stream's
  // thread.
  class Listener {
   public:
    // The decoded picture size changed.
    virtual void OnVideoSizeChanged(int stream_id, int width, int height) = 0;
    // Pictures were lost and the sender should send a key frame; the owner
    // carries the request to the sender (RequestKeyFrame there).
    virtual void OnKeyFrameRequested(int /*stream_id*/) {}

   protected:
    virtual ~Listener() = default;
  };

  // The engine's set-up value (kept; 1 is the value its owner gives).
  virtual int SetUp(int value) = 0;

  virtual const VideoCodecList* GetCodecList() = 0;
  virtual VideoRenderModule* GetRenderModule() = 0;
  virtual VideoDeviceManager* GetVideoDeviceManager() = 0;

  // Send streams. Created stopped, in send mode `stream_mode` (see
  // video_send_stream_control.h), encoding with `codec`. The source's
  // frames reach the stream through a sink the stream adds to `source`
  // and removes again when it is deleted. Null (and `*stream_id` 0) when
  // `codec` names no codec the library has.
  virtual VideoSendStreamControl* CreateSendStream(int* stream_id,
                                                   Transport* transport,
                                                   VideoSourceInterface* source,
                                                   int stream_mode,
                                                   const VideoCodec& codec) = 0;
  // A send stream that reads a camera capturer's pictures itself;
  // `capture_handle` is the capturer's GetNativeHandle. The capturer
  // outlives the stream. Null for a null handle.
  virtual VideoSendStreamControl* CreateCapturerSendStream(
      int* stream_id,
      Transport* transport,
      void* capture_handle,
      int stream_mode,
      const VideoCodec& codec) = 0;
  virtual int DeleteSendStream(int stream_id) = 0;
  // 0: real-time tuning (no look-ahead); 1: quality tuning for content
  // that tolerates latency. Takes effect from the next picture.
  virtual int SetEncoderMode(int stream_id, int mode) = 0;
  virtual int SetSendCodec(int stream_id, const VideoCodec& codec) = 0;
  // Target bit rate in kbit/s and frame rate; out-of-range rates are
  // clamped to the codec's bounds.
  virtual int SetEncoderRates(int stream_id,
                              int bitrate_kbps,
                              int frame_rate) = 0;
  virtual int SetSending(int stream_id, bool sending) = 0;
  virtual int RequestKeyFrame(int stream_id) = 0;

  // Receive streams. `*stream` becomes the stream's frame source.
  virtual int CreateReceiveStream(int* stream_id,
                                  VideoSourceInterface** stream,
                                  Listener* listener) = 0;
  virtual int DeleteReceiveStream(int stream_id) = 0;
  // Forgets buffered packets and decoder state; the next picture must be a
  // key frame.
  virtual int ResetReceiveStream(int stream_id) = 0;
  virtual int GetReceiveVideoSize(int stream_id, int* width, int* height) = 0;
  // Hands one received RTP packet to the stream; `value` is the one the
  // sender put in the packet's options (the codec type). The packet is
  // shared, not copied; the call returns at once.
  virtual int DeliverPacket(int stream_id,
                            const CopyOnWriteBuffer& packet,
                            int value) = 0;

 protected:
  virtual ~VideoEngine() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_ENGINE_H_
