// Any bytes as a Motion-JPEG file: the factory's format and up to 50
// pictures read from it. Nothing crashes, memory stays bounded, and every
// picture delivered is of the announced size, at most 8,192 a side.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "media/video/file_video_capture_device.h"
#include "media/video/mjpeg_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      "/tmp/mjpeg_file_fuzzer_" + std::to_string(getpid()) + ".mjpeg";
  const base::FilePath file(path);
  if (!base::WriteFile(file,
                       std::string(reinterpret_cast<const char*>(data), size)))
    return 0;
  media::FileVideoCaptureDeviceFactory factory(file);
  std::vector<media::VideoCaptureFormat> formats;
  factory.GetSupportedFormats(media::VideoCaptureDeviceDescriptor(), &formats);
  media::MjpegFileReader reader;
  const bool opened = reader.Open(file);
  if (opened != !formats.empty())
    abort();
  if (!opened)
    return 0;
  const gfx::Size picture = reader.size();
  if (formats[0].frame_size != picture || picture.width() < 1 ||
      picture.height() < 1 ||
      picture.width() > media::MjpegFileReader::kMaxSide ||
      picture.height() > media::MjpegFileReader::kMaxSide)
    abort();
  const size_t i420 = static_cast<size_t>(picture.width()) * picture.height() +
                      2 * static_cast<size_t>((picture.width() + 1) / 2) *
                          ((picture.height() + 1) / 2);
  std::vector<uint8_t> frame;
  for (int i = 0; i < 50 && reader.ReadNext(&frame); ++i) {
    if (frame.size() != i420)
      abort();
  }
  return 0;
}
