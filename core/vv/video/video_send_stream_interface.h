// vv::VideoSendStreamInterface: one outgoing video. Every packet leaves
// through the application's vv::Transport as SendPacket(stream id, -1,
// packet). Made by the video engine, owned by the caller.
#ifndef CORE_VV_VIDEO_VIDEO_SEND_STREAM_INTERFACE_H_
#define CORE_VV_VIDEO_VIDEO_SEND_STREAM_INTERFACE_H_

#include "core/vv/video/video_codec.h"

namespace vv {

class VideoSendStreamInterface {
 public:
  virtual ~VideoSendStreamInterface() = default;

  virtual int GetStreamId() = 0;
  virtual int SetEncoderMode(int mode) = 0;
  // 0, or -1 without a library stream.
  virtual int SetSendMode(int mode) = 0;
  virtual int SetEncoderConfig(const VideoCodec& codec) = 0;
  virtual int SetEncoderRates(int first, int second) = 0;
  virtual int Start() = 0;
  virtual void Stop() = 0;
  // true: a key frame from the encoder; false: the next frame in on-request
  // send mode. 0, or -1 without a library stream.
  virtual int RequestKeyFrame(bool from_key_frame) = 0;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SEND_STREAM_INTERFACE_H_
