// A 1280 x 720 Motion-JPEG file of 250 pictures delivered as I420 frames by
// the kit's file camera as fast as it can (pacing off), beside decoding the
// same pictures with libjpeg-turbo alone, in the same run. Goal: the camera
// at most 1.2 times the direct decode.
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "media/video/file_video_capture_device.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPictures = 250;

// The file, made once per run with FFmpeg's Motion-JPEG muxer.
const std::string& ClipPath() {
  static const std::string* path = [] {
    auto* made = new std::string("/tmp/file_camera_bench_" +
                                 std::to_string(getpid()) + ".mjpeg");
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc=s=1280x720:r=25 -frames:v " +
        std::to_string(kPictures) + " -pix_fmt yuvj420p -q:v 3 -f mjpeg '" +
        *made + "'";
    if (std::system(command.c_str()) != 0)
      abort();
    std::atexit([] { std::remove(ClipPath().c_str()); });
    return made;
  }();
  return *path;
}

// Counts frames and wakes the bench when all have come.
class CountingClient : public media::VideoCaptureDevice::Client {
 public:
  struct Count {
    std::mutex mutex;
    std::condition_variable done;
    int frames = 0;
  };
  explicit CountingClient(Count* count) : count_(count) {}
  void OnIncomingCapturedData(const uint8_t* data,
                              size_t length,
                              const media::VideoCaptureFormat&,
                              int,
                              base::TimeTicks,
                              base::TimeDelta) override {
    benchmark::DoNotOptimize(data[length / 2]);
    std::lock_guard<std::mutex> hold(count_->mutex);
    if (++count_->frames == kPictures)
      count_->done.notify_all();
  }
  void OnError(const std::string&) override {}

 private:
  Count* const count_;
};

void BM_FileCameraDelivers(benchmark::State& state) {
  const base::FilePath path(ClipPath());
  for (auto _ : state) {
    media::FileVideoCaptureDevice device(path, /*paced=*/false);
    CountingClient::Count count;
    device.AllocateAndStart(media::VideoCaptureParams(),
                            std::make_unique<CountingClient>(&count));
    {
      std::unique_lock<std::mutex> hold(count.mutex);
      count.done.wait(hold, [&] { return count.frames >= kPictures; });
    }
    device.StopAndDeAllocate();
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_FileCameraDelivers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectDecode(benchmark::State& state) {
  std::string bytes;
  if (!base::ReadFileToString(base::FilePath(ClipPath()), &bytes))
    abort();
  // The pictures, found once by their start and end markers.
  std::vector<std::pair<size_t, size_t>> pictures;
  for (size_t at = 0; (at = bytes.find("\xFF\xD8", at)) != std::string::npos;) {
    const size_t end = bytes.find("\xFF\xD9", at);
    if (end == std::string::npos)
      break;
    pictures.emplace_back(at, end + 2 - at);
    at = end + 2;
  }
  if (pictures.size() != kPictures)
    abort();
  tjhandle handle = tjInitDecompress();
  // The planes below are sized for 4:2:0 pictures of the file's size.
  for (const auto& [start, length] : pictures) {
    int width = 0, height = 0, subsampling = -1, colorspace = 0;
    if (tjDecompressHeader3(
            handle,
            reinterpret_cast<const unsigned char*>(bytes.data() + start),
            static_cast<unsigned long>(length), &width, &height, &subsampling,
            &colorspace) != 0 ||
        width != kWidth || height != kHeight || subsampling != TJSAMP_420)
      abort();
  }
  std::vector<uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4),
      v(kWidth * kHeight / 4);
  unsigned char* planes[3] = {y.data(), u.data(), v.data()};
  int strides[3] = {kWidth, kWidth / 2, kWidth / 2};
  for (auto _ : state) {
    for (const auto& [start, length] : pictures) {
      tjDecompressToYUVPlanes(
          handle, reinterpret_cast<const unsigned char*>(bytes.data() + start),
          static_cast<unsigned long>(length), planes, kWidth, strides, kHeight,
          0);
      benchmark::DoNotOptimize(y[kWidth * kHeight / 2]);
    }
  }
  tjDestroy(handle);
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_DirectDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
