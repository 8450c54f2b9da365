// The media library's frames and pixel buffers, as the media engine reaches
// them. The library makes and deletes them (see media_library.h); the engine
// only reads sizes and planes and writes into buffers it asked for.
#ifndef CORE_VV_RTC_VIDEO_FRAME_H_
#define CORE_VV_RTC_VIDEO_FRAME_H_

#include <cstdint>

namespace vv::rtc {

// Degrees clockwise; the engine's rotation has the same numbering.
enum VideoRotation : int32_t {
  kVideoRotation_0 = 0,
  kVideoRotation_90 = 90,
  kVideoRotation_180 = 180,
  kVideoRotation_270 = 270,
};

class I420BufferInterface;

class VideoFrameBuffer {
 public:
  virtual ~VideoFrameBuffer() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // The buffer as I420 planes, or null when its pixels are of another kind.
  virtual const I420BufferInterface* GetI420() const { return nullptr; }
};

class I420BufferInterface : public VideoFrameBuffer {
 public:
  const I420BufferInterface* GetI420() const override { return this; }

  virtual const uint8_t* DataY() const = 0;
  virtual const uint8_t* DataU() const = 0;
  virtual const uint8_t* DataV() const = 0;
  virtual uint8_t* MutableDataY() = 0;
  virtual uint8_t* MutableDataU() = 0;
  virtual uint8_t* MutableDataV() = 0;
  virtual int StrideY() const = 0;
  virtual int StrideU() const = 0;
  virtual int StrideV() const = 0;

  int ChromaWidth() const { return (width() + 1) / 2; }
  int ChromaHeight() const { return (height() + 1) / 2; }
};

class VideoFrame {
 public:
  virtual ~VideoFrame() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // Pixels in the picture: width times height.
  virtual int64_t size() const = 0;
  virtual int64_t timestamp_us() const = 0;
  virtual VideoRotation rotation() const = 0;
  // Owned by the frame; valid while the frame lives.
  virtual const VideoFrameBuffer* video_frame_buffer() const = 0;
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_VIDEO_FRAME_H_
