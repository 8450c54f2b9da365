// The capture and encode parameters a local video starts with, and the
// capture sizes offered for a device kind: pure functions on the device's
// formats and the room's size limits.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_START_PARAMS_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_START_PARAMS_H_

#include <cstdint>
#include <vector>

#include "core/vv/video/video_format.h"
#include "meeting/conference/client/video/local_video_param.h"
#include "meeting/conference/common/engine/engine_interface_types.h"

namespace conf {

// Whether devices of `kind` (bits 16 to 19 of a device id) are screens,
// players and other inputs that keep every format and encode at their
// capture size, unlike cameras.
bool KindKeepsAllFormats(int32_t kind);

// Sizes compare by width first: `a` is larger when its width is larger, or
// the widths are equal and its area is larger.
bool IsLargerVideoSize(const VideoResolution& a, const VideoResolution& b);

// The largest format the device list may keep: 3840 x 2160 when the room
// allows 4K, else 1920 x 1080.
VideoResolution MaxFormatSize(bool allow_4k);
// A maximum video size with a width or height below 1 stands for
// 3840 x 2160.
VideoResolution EffectiveMaxVideoSize(const VideoResolution& max_video_size);
// The room's maximum video size for the own attendee: attendees of client
// types 0, 1 and 6 without the privileged flag (bit 20) are held to the
// attendee size, everybody else to the privileged one. Both are packed,
// the width in the high 16 bits and the height in the low ones.
VideoResolution MaxVideoSizeOf(uint32_t client_type,
                               uint32_t attendee_flags,
                               uint32_t attendee_packed,
                               uint32_t privileged_packed);

// `input` scaled down by a fraction n/d until its area fits `target`'s
// area (unchanged in scale when it already fits), each dimension first
// rounded down to a multiple of 2d. A 4K input and a 921600-pixel target
// give the target itself. Sizes with a dimension outside 1..65535 give
// 0 x 0.
VideoResolution ScaleVideoSize(const VideoResolution& input,
                               const VideoResolution& target);

// Keeps `param` within what the device offers and the room allows: a
// listed capture format, a rotation of 0, 90, 180 or 270, an encode size
// within the capture size and `max_video_size`, an encode frame rate of 1
// to 30 and at most the capture rate, a bit-rate percentage of 0 to 100.
void NormaliseLocalVideoParam(const std::vector<vv::VideoFormat>& formats,
                              const VideoResolution& max_video_size,
                              LocalVideoParam* param);

struct LocalVideoStartParams {
  // The device's formats that the room allows.
  std::vector<vv::VideoFormat> formats;
  LocalVideoParam param;
};

// What a local video of `kind` starts with when work starts: its largest
// allowed format as capture, the encode size of the device's
// `capability_sizes` (the last one), else the capture size (cameras above
// 640 scaled to 640 x 480 or 480 x 640), then normalised.
LocalVideoStartParams StartParamsOf(
    int32_t kind,
    const std::vector<vv::VideoFormat>& formats,
    const std::vector<VideoResolution>& capability_sizes,
    const VideoResolution& max_format_size,
    const VideoResolution& max_video_size,
    const LocalVideoParam& param);

// The capture sizes offered for a device of `kind` wanting `wanted`: the
// wanted size (cameras only within the maximum), then the standard sizes
// below it, each in the wanted size's shape, without repeats.
std::vector<VideoResolution> CaptureSizesForKind(
    int32_t kind,
    const VideoResolution& wanted,
    const VideoResolution& max_video_size);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_START_PARAMS_H_
