/*
 * Checks an encoder's settings before a codec is opened, and wraps a finished bitstream with the
 * size, timing and rotation of its frame.
 */
#include "core/jrtc/codecs/encoder_common.h"

#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/codecs/rtp_time.h"

namespace jrtc {

bool ValidEncoderSettings(const VideoCodec& codec, int type) {
  // The lower bound of 2 matters to the H.264 encoder, which clears the low bit of each side: a
  // width of 1 would become 0.
  return codec.type == type && codec.width >= 2 && codec.height >= 2 &&
         codec.width <= I420BufferInterface::kMaxDimension &&
         codec.height <= I420BufferInterface::kMaxDimension &&
         codec.max_framerate >= 1 && codec.start_bitrate >= 1;
}

EncodedImage MakeEncodedImage(int type,
                              const uint8_t* data,
                              size_t size,
                              bool key_frame,
                              int width,
                              int height,
                              const VideoFrame& frame) {
  EncodedImage image(type);
  image.set_buffer(CopyOnWriteBuffer(data, size));
  image.set_frame_type(key_frame ? kVideoFrameKey : kVideoFrameDelta);
  image.set_size(width, height);
  image.set_capture_time_us(frame.timestamp_us());
  // For example, 33333 us gives (299997 + 50) / 100 = 3000 ticks.
  image.set_rtp_timestamp(RtpTimestampFromUs(frame.timestamp_us()));
  image.set_rotation(frame.rotation());
  return image;
}

}  // namespace jrtc
