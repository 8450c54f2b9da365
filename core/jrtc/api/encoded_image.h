// One encoded picture: the bitstream of a frame as an encoder produced it
// (H.264 in Annex B form, VP8 as a raw frame), with its type and timing.
#ifndef CORE_JRTC_API_ENCODED_IMAGE_H_
#define CORE_JRTC_API_ENCODED_IMAGE_H_

#include <cstddef>
#include <cstdint>

#include "core/jrtc/api/copy_on_write_buffer.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/api/video_rotation.h"

namespace jrtc {

enum FrameType {
  kEmptyFrame = 0,
  kVideoFrameKey = 3,
  kVideoFrameDelta = 4,
};

class EncodedImage {
 public:
  EncodedImage() = default;
  explicit EncodedImage(int codec_type) : codec_type_(codec_type) {}

  // Owning handles for callers across the library boundary.
  static EncodedImage* Create(int codec_type);
  static void Delete(EncodedImage* image);

  // Takes a copy of received bytes and learns the codec from them: an H.264
  // Annex B stream or a VP8 key frame is recognised; anything else keeps the
  // codec type the image had. The frame type follows from the bytes.
  void Load(const uint8_t* data, size_t size);

  int codec_type() const { return codec_type_; }
  void set_codec_type(int type) { codec_type_ = type; }
  int frame_type() const { return frame_type_; }
  void set_frame_type(int type) { frame_type_ = type; }
  bool is_key_frame() const { return frame_type_ == kVideoFrameKey; }

  int width() const { return width_; }
  int height() const { return height_; }
  void set_size(int width, int height) {
    width_ = width;
    height_ = height;
  }
  uint32_t rtp_timestamp() const { return rtp_timestamp_; }
  void set_rtp_timestamp(uint32_t timestamp) { rtp_timestamp_ = timestamp; }
  int64_t capture_time_us() const { return capture_time_us_; }
  void set_capture_time_us(int64_t time) { capture_time_us_ = time; }
  VideoRotation rotation() const { return rotation_; }
  void set_rotation(VideoRotation rotation) { rotation_ = rotation; }

  const uint8_t* data() const { return buffer_.data(); }
  size_t size() const { return buffer_.size(); }
  const CopyOnWriteBuffer& buffer() const { return buffer_; }
  void set_buffer(CopyOnWriteBuffer buffer) { buffer_ = std::move(buffer); }

  // A new handle sharing the encoded bytes, which the caller frees with
  // CopyOnWriteBuffer::Delete; null when the image holds no bytes.
  CopyOnWriteBuffer* GetEncodedBuffer() const;

 private:
  int codec_type_ = kVideoCodecGeneric;
  int frame_type_ = kEmptyFrame;
  int width_ = 0;
  int height_ = 0;
  uint32_t rtp_timestamp_ = 0;
  int64_t capture_time_us_ = 0;
  VideoRotation rotation_ = kVideoRotation_0;
  CopyOnWriteBuffer buffer_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_ENCODED_IMAGE_H_
