// Start parameters of local videos: format filtering, encode size choice,
// normalising and size scaling.
#include "meeting/conference/client/video/local_video_start_params.h"

#include <algorithm>
#include <utility>

namespace conf {

namespace {

constexpr VideoResolution kStartParamsLargest = {3840, 2160};
constexpr VideoResolution kStartParamsFullHd = {1920, 1080};
constexpr VideoResolution kStartParamsCameraLandscape = {640, 480};
constexpr VideoResolution kStartParamsCameraPortrait = {480, 640};
constexpr int32_t kStartParamsCameraBound = 640;
constexpr int64_t kStartParamsFullHdArea = 1920 * 1080;
constexpr int64_t kStartParamsSpecialTargetArea = 921600;
// Sizes are carried in 16 bits on the wire; larger ones are not sizes.
constexpr int32_t kStartParamsMaxDimension = 65535;
constexpr uint32_t kStartParamsPrivilegedFlag = 0x100000u;
// Widest first, and written in landscape. CaptureSizesForKind swaps the sides of its own copy for
// portrait, so this order is also the order of the offered sizes.
constexpr VideoResolution kStartParamsCandidates[] = {
    {1920, 1080}, {1280, 720}, {960, 540}, {640, 480}, {320, 240}, {176, 144},
};

// Widened before multiplying, because 65535 x 65535 does not fit in 32 bits.
int64_t AreaOf(const VideoResolution& size) {
  return static_cast<int64_t>(size.width) * size.height;
}

bool SameSize(const VideoResolution& a, const VideoResolution& b) {
  return a.width == b.width && a.height == b.height;
}

// Mirror of IsLargerVideoSize: width decides and area only breaks ties. So 640 x 480 is smaller
// than 960 x 100 although it has more pixels, and two equal sizes are neither smaller nor larger.
bool IsSmallerVideoSize(const VideoResolution& a, const VideoResolution& b) {
  return a.width < b.width || (a.width == b.width && AreaOf(a) < AreaOf(b));
}

bool ValidDimension(int32_t value) {
  return value >= 1 && value <= kStartParamsMaxDimension;
}

VideoResolution Portrait(const VideoResolution& size) {
  return {std::min(size.width, size.height), std::max(size.width, size.height)};
}

VideoResolution Landscape(const VideoResolution& size) {
  return {std::max(size.width, size.height), std::min(size.width, size.height)};
}

// Copies the four capture fields together, so that they describe one real format and not a mix of
// two.
void TakeFormat(const vv::VideoFormat& format, LocalVideoParam* param) {
  param->capture_width = format.width;
  param->capture_height = format.height;
  param->capture_frame_rate = format.frame_rate;
  param->capture_mode = format.pixel_type;
}

// Falls back in steps: an exact match stays, then the first format of the same size, then the
// first one at least as wide, then the last in the list. The result depends on the list's order.
// Wanting 800 x 600 from 640 x 480 and 1280 x 720 gives 1280 x 720; wanting 1920 x 1080 gives 1280
// x 720 too, as the last entry.
void NormaliseCaptureFormat(const std::vector<vv::VideoFormat>& formats,
                            LocalVideoParam* param) {
  // With no formats there is nothing to match, so the capture fields stay as given. This also
  // keeps the step back from end() below valid.
  if (formats.empty())
    return;
  const bool listed = std::any_of(
      formats.begin(), formats.end(), [&](const vv::VideoFormat& f) {
        return f.width == param->capture_width &&
               f.height == param->capture_height &&
               f.frame_rate == param->capture_frame_rate &&
               f.pixel_type == param->capture_mode;
      });
  if (listed)
    return;
  auto format = std::find_if(formats.begin(), formats.end(),
                             [&](const vv::VideoFormat& f) {
                               return f.width == param->capture_width &&
                                      f.height == param->capture_height;
                             });
  if (format == formats.end()) {
    format = std::find_if(formats.begin(), formats.end(),
                          [&](const vv::VideoFormat& f) {
                            return f.width >= param->capture_width;
                          });
  }
  if (format == formats.end())
    format = formats.end() - 1;
  TakeFormat(*format, param);
}

}  // namespace

bool KindKeepsAllFormats(int32_t kind) {
  return kind == 1 || kind == 5 || kind == 6 || kind == 7 || kind == 9;
}

bool IsLargerVideoSize(const VideoResolution& a, const VideoResolution& b) {
  return a.width > b.width || (a.width == b.width && AreaOf(a) > AreaOf(b));
}

VideoResolution MaxFormatSize(bool allow_4k) {
  return allow_4k ? kStartParamsLargest : kStartParamsFullHd;
}

VideoResolution EffectiveMaxVideoSize(const VideoResolution& max_video_size) {
  if (max_video_size.width < 1 || max_video_size.height < 1)
    return kStartParamsLargest;
  return max_video_size;
}

// Both conditions must hold for the attendee size: a listed client type with the flag set still
// gets the privileged one. 0x050002D0 unpacks to 1280 x 720, and a packed 0 becomes 3840 x 2160
// through EffectiveMaxVideoSize.
VideoResolution MaxVideoSizeOf(uint32_t client_type,
                               uint32_t attendee_flags,
                               uint32_t attendee_packed,
                               uint32_t privileged_packed) {
  const bool plain =
      (client_type == 0 || client_type == 1 || client_type == 6) &&
      (attendee_flags & kStartParamsPrivilegedFlag) == 0;
  const uint32_t packed = plain ? attendee_packed : privileged_packed;
  return EffectiveMaxVideoSize({static_cast<int32_t>(packed >> 16),
                                static_cast<int32_t>(packed & 0xFFFFu)});
}

VideoResolution ScaleVideoSize(const VideoResolution& input,
                               const VideoResolution& target) {
  if (!ValidDimension(input.width) || !ValidDimension(input.height) ||
      !ValidDimension(target.width) || !ValidDimension(target.height)) {
    return {0, 0};
  }
  const int64_t input_area = AreaOf(input);
  const int64_t target_area = AreaOf(target);
  // The steps below would take 3840 x 2160 past this target, from 3/8 (1166400 pixels) to 1/4,
  // which is 960 x 540. Here a target of 1280 x 720 is met exactly. The test is on areas, so the
  // target comes back in its own shape, whatever the input's.
  if (input_area == AreaOf(kStartParamsLargest) &&
      target_area == kStartParamsSpecialTargetArea) {
    return target;
  }
  int64_t n = 1;
  int64_t d = 1;
  // The fraction runs 1, 3/4, 1/2, 3/8, 1/4 and so on; for inputs with the full HD area it starts
  // at 2/3 and runs 2/3, 1/2, 1/3, 1/4. For 1920 x 1080 and a 640 x 480 target, 2/3 leaves 921600
  // pixels and 1/2 leaves 518400, both above 307200. 1/3 leaves 230400, so the result is 640 x
  // 360.
  if (target_area < input_area) {
    if (input_area == kStartParamsFullHdArea) {
      n = 2;
      d = 3;
    }
    // Ends: d doubles every second step, so the scaled area reaches 0.
    while (input_area * n * n / (d * d) > target_area) {
      if (n % 3 == 0 && d % 2 == 0) {
        n /= 3;
        d /= 2;
      } else {
        n *= 3;
        d *= 4;
      }
    }
  }
  // A multiple of 2d divides by d to an even number, so both results are even. It holds for
  // unscaled sizes too: with n and d at 1, 641 x 481 becomes 640 x 480. A dimension shorter than
  // 2d becomes 0.
  const int64_t m = 2 * d;
  const int64_t width = input.width - input.width % m;
  const int64_t height = input.height - input.height % m;
  return {static_cast<int32_t>(n * (width / d)),
          static_cast<int32_t>(n * (height / d))};
}

void NormaliseLocalVideoParam(const std::vector<vv::VideoFormat>& formats,
                              const VideoResolution& max_video_size,
                              LocalVideoParam* param) {
  // Must come first: the encode size and frame rate below are bounded by the capture format this
  // settles on.
  NormaliseCaptureFormat(formats, param);
  const int32_t rotation = param->rotation;
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
    param->rotation = 0;
  // One dimension too large replaces both, so the encode size takes the capture's shape instead of
  // being cut on one side.
  if (param->encode_width > param->capture_width ||
      param->encode_height > param->capture_height) {
    param->encode_width = param->capture_width;
    param->encode_height = param->capture_height;
  }
  const VideoResolution encode = {param->encode_width, param->encode_height};
  // A maximum without a positive width and height sets no limit here. Otherwise the maximum
  // replaces the encode size as a whole, turned to its orientation: 1280 x 720 under a maximum of
  // 640 x 480 becomes 640 x 480, not 640 x 360. A square size counts as portrait.
  if (max_video_size.width > 0 && max_video_size.height > 0 &&
      IsLargerVideoSize(encode, max_video_size)) {
    const VideoResolution bounded = encode.height < encode.width
                                        ? Landscape(max_video_size)
                                        : Portrait(max_video_size);
    param->encode_width = bounded.width;
    param->encode_height = bounded.height;
  }
  param->encode_frame_rate = std::clamp(param->encode_frame_rate, 1, 30);
  // A capture rate below 1 would stop the encoder altogether; it sends at
  // least one frame a second.
  const int32_t capture_rate =
      std::max(1, static_cast<int32_t>(param->capture_frame_rate));
  // Sending faster than the camera captures gains nothing: 30 wanted from a 15 frame capture
  // becomes 15.
  if (capture_rate < param->encode_frame_rate)
    param->encode_frame_rate = capture_rate;
  param->bitrate_percent = std::clamp(param->bitrate_percent, 0, 100);
}

LocalVideoStartParams StartParamsOf(
    int32_t kind,
    const std::vector<vv::VideoFormat>& formats,
    const std::vector<VideoResolution>& capability_sizes,
    const VideoResolution& max_format_size,
    const VideoResolution& max_video_size,
    const LocalVideoParam& param) {
  LocalVideoStartParams start;
  start.param = param;
  const bool keeps_all = KindKeepsAllFormats(kind);
  for (const vv::VideoFormat& format : formats) {
    if (keeps_all ||
        !IsLargerVideoSize({format.width, format.height}, max_format_size)) {
      start.formats.push_back(format);
    }
  }
  // A reference into the result, so every change below lands in start.param while the caller's
  // param stays as it was.
  LocalVideoParam& chosen = start.param;
  if (!start.formats.empty()) {
    // Width decides, then height, then frame rate. Formats equal in all three but different in
    // pixel type give the first one listed, as max_element keeps the earliest of equals.
    const auto largest = std::max_element(
        start.formats.begin(), start.formats.end(),
        [](const vv::VideoFormat& a, const vv::VideoFormat& b) {
          if (a.width != b.width)
            return a.width < b.width;
          if (a.height != b.height)
            return a.height < b.height;
          return a.frame_rate < b.frame_rate;
        });
    TakeFormat(*largest, &chosen);
  }
  const VideoResolution capture = {chosen.capture_width, chosen.capture_height};
  VideoResolution encode = capture;
  // Kinds that keep all formats ignore the capability sizes and take the capture rate, which
  // normalising then limits to 30. Other kinds keep the encode rate from the given param.
  if (keeps_all) {
    chosen.encode_frame_rate = static_cast<int32_t>(chosen.capture_frame_rate);
  } else if (!capability_sizes.empty()) {
    encode = capability_sizes.back();
  } else if (capture.width > kStartParamsCameraBound ||
             capture.height > kStartParamsCameraBound) {
    encode = ScaleVideoSize(capture, capture.height < capture.width
                                         ? kStartParamsCameraLandscape
                                         : kStartParamsCameraPortrait);
  }
  chosen.encode_width = encode.width;
  chosen.encode_height = encode.height;
  // Given the filtered list, so a format the room refuses cannot return as the capture format. It
  // also cuts a capability size that exceeds the capture size.
  NormaliseLocalVideoParam(start.formats, max_video_size, &chosen);
  return start;
}

// Wanting 1280 x 720 under a 1920 x 1080 maximum offers 1280 x 720, 960 x 540, 640 x 360, 320 x
// 180 and 160 x 90.
std::vector<VideoResolution> CaptureSizesForKind(
    int32_t kind,
    const VideoResolution& wanted,
    const VideoResolution& max_video_size) {
  const bool portrait = wanted.width < wanted.height;
  VideoResolution max = EffectiveMaxVideoSize(max_video_size);
  // Sizes compare by width first, so a portrait size has to be held against a portrait maximum.
  // Against 1280 x 720, a wanted 1080 x 1920 would pass as the narrower one.
  if (portrait)
    max = Portrait(max);
  const bool keeps_all = KindKeepsAllFormats(kind);
  std::vector<VideoResolution> sizes;
  if (keeps_all || !IsLargerVideoSize(wanted, max))
    sizes.push_back(wanted);
  for (VideoResolution candidate : kStartParamsCandidates) {
    if (portrait)
      std::swap(candidate.width, candidate.height);
    if (!IsSmallerVideoSize(candidate, wanted))
      continue;
    if (!keeps_all && !IsSmallerVideoSize(candidate, max) &&
        !SameSize(candidate, max)) {
      continue;
    }
    // The candidate serves as an area to fit, and the wanted size gives the shape.
    const VideoResolution size = ScaleVideoSize(wanted, candidate);
    // Different candidates can scale to one size. For a wanted 1000 x 300, both 960 x 540 and 640
    // x 480 have more pixels, so both give 1000 x 300 again.
    const bool known = std::any_of(
        sizes.begin(), sizes.end(),
        [&](const VideoResolution& s) { return SameSize(s, size); });
    if (!known)
      sizes.push_back(size);
  }
  return sizes;
}

}  // namespace conf
