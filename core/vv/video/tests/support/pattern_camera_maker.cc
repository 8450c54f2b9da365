#include "core/vv/video/tests/support/pattern_camera_maker.h"

#include <charconv>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "media/video/video_capture_device_factory.h"

namespace vv {
namespace pipeline_testing {

jrtc::CameraFactoryMaker PatternCameraMaker(PictureTint tint) {
  return PatternCameraMaker(std::make_shared<PatternCamera>(tint));
}

jrtc::CameraFactoryMaker PatternCameraMaker(
    std::shared_ptr<PatternCamera> camera) {
  return base::BindRepeating(
      [](std::shared_ptr<media::V4L2Device> camera) {
        return media::VideoCaptureDeviceFactory::CreateWithDevice(camera);
      },
      std::shared_ptr<media::V4L2Device>(std::move(camera)));
}

namespace {

std::optional<uint8_t> ChromaValue(std::string_view text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value > 255)
    return std::nullopt;
  return static_cast<uint8_t>(value);
}

}  // namespace

std::optional<PictureTint> ParsePictureTint(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos)
    return std::nullopt;
  const std::optional<uint8_t> u = ChromaValue(text.substr(0, comma));
  const std::optional<uint8_t> v = ChromaValue(text.substr(comma + 1));
  if (!u || !v)
    return std::nullopt;
  return PictureTint{*u, *v};
}

}  // namespace pipeline_testing
}  // namespace vv
