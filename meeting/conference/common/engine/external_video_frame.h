// One raw picture that the engine client pushes into a local video source
// of the external-device interface: `size` bytes of a `width` x `height`
// picture whose rows lie `stride` bytes apart, in the pixel format the
// source was described with, and a value of the client's own.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_EXTERNAL_VIDEO_FRAME_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_EXTERNAL_VIDEO_FRAME_H_

#include <cstddef>
#include <cstdint>

namespace conf {

struct ExternalVideoFrame {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int32_t value = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_EXTERNAL_VIDEO_FRAME_H_
