#include "core/jrtc/api/encoded_image.h"

#include "core/jrtc/api/bitstream_probe.h"

namespace jrtc {

EncodedImage* EncodedImage::Create(int codec_type) {
  return new EncodedImage(codec_type);
}

void EncodedImage::Delete(EncodedImage* image) {
  delete image;
}

void EncodedImage::Load(const uint8_t* data, size_t size) {
  buffer_.SetData(data, size);
  if (size == 0) {
    frame_type_ = kEmptyFrame;
    return;
  }
  const size_t start = AnnexBStartCodeLength(data, size);
  if (start > 0 && start < size && (data[start] & 0x80) == 0) {
    codec_type_ = kVideoCodecH264;
    frame_type_ =
        H264AnnexBHasIdr(data, size) ? kVideoFrameKey : kVideoFrameDelta;
    return;
  }
  if (IsVp8KeyFrame(data, size)) {
    codec_type_ = kVideoCodecVP8;
    frame_type_ = kVideoFrameKey;
    return;
  }
  frame_type_ = kVideoFrameDelta;
}

CopyOnWriteBuffer* EncodedImage::GetEncodedBuffer() const {
  if (buffer_.empty())
    return nullptr;
  return CopyOnWriteBuffer::Create(buffer_);
}

}  // namespace jrtc
