// The control object of one library send stream, returned at its creation
// and valid until the stream is deleted.
#ifndef CORE_JRTC_API_VIDEO_SEND_STREAM_CONTROL_H_
#define CORE_JRTC_API_VIDEO_SEND_STREAM_CONTROL_H_

namespace jrtc {

// Send modes: with kSendOnRequest the stream sends one picture per
// RequestFrame call; with any other value every picture the source gives.
inline constexpr int kSendOnRequest = 0;
inline constexpr int kSendContinuous = 1;

class VideoSendStreamControl {
 public:
  virtual void SetSendMode(int mode) = 0;
  // In on-request mode: send the next picture.
  virtual void RequestFrame() = 0;

 protected:
  virtual ~VideoSendStreamControl() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_SEND_STREAM_CONTROL_H_
