// Tile coding of a shared 1920 x 1080 desktop with a tenth of its area
// changed in random rectangles, against libjpeg-turbo doing the same work
// directly (same rectangles, quality and 4:2:0 subsampling). The images
// name the rectangles drawn, as the screen capturer's do where the X server
// tells it what was drawn; "WithoutDrawnRegion" is the same coding of
// images that name nothing (window capture, a server without DAMAGE), so
// that the whole image is compared, beside the direct compression after one
// reading of both pictures. Goals: the encoder (change detection
// and tiles) within 1.3 x the direct compression, decoding and painting
// within 1.3 x direct decompression plus the copy, and a full frame within 1.15
// x one compression of the whole.
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "benchmark/benchmark.h"
#include "meeting/screenshare/core/desktop_frame_encoder.h"
#include "meeting/screenshare/core/desktop_image_painter.h"
#include "meeting/screenshare/core/tests/support/desktop_images.h"
#include "meeting/screenshare/core/tests/support/encoded_frames.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kQuality = 80;

struct Desktops {
  Desktops() {
    a = ss::test::MakeDesktopImage(kWidth, kHeight, 17);
    b.reset(jrtc::DesktopFrame::CopyOf(*a));
    std::mt19937 random(5);
    int64_t area = 0;
    while (area < int64_t{kWidth} * kHeight / 10) {
      const int w = 40 + static_cast<int>(random() % 200);
      const int h = 30 + static_cast<int>(random() % 150);
      const int x = static_cast<int>(random() % (kWidth - w));
      const int y = static_cast<int>(random() % (kHeight - h));
      ss::test::DrawWindow(b.get(), {x, y, x + w, y + h}, random());
      // From a to b and back the same rectangles are drawn.
      a->AddUpdatedRect({x, y, x + w, y + h});
      b->AddUpdatedRect({x, y, x + w, y + h});
      area += int64_t{w} * h;
    }
    plain_a.reset(jrtc::DesktopFrame::CopyOf(*a));
    plain_b.reset(jrtc::DesktopFrame::CopyOf(*b));
    a->set_updated_region_known(true);
    b->set_updated_region_known(true);
  }
  std::unique_ptr<jrtc::DesktopFrame> a;
  std::unique_ptr<jrtc::DesktopFrame> b;
  // The same pictures without a known region.
  std::unique_ptr<jrtc::DesktopFrame> plain_a;
  std::unique_ptr<jrtc::DesktopFrame> plain_b;
};

const Desktops& TestDesktops() {
  static const Desktops* desktops = new Desktops;
  return *desktops;
}

// The update from a to b as the encoder makes it.
std::unique_ptr<ss::DesktopFrame> Update() {
  ss::test::EncodedFrames frames;
  ss::DesktopFrameEncoder encoder(true, kQuality, 10, &frames);
  encoder.Encode(*TestDesktops().a, false);
  frames.Next();
  encoder.Encode(*TestDesktops().b, false);
  return std::move(frames.Next().frame);
}

// The distinct buffers of a frame, in order.
std::vector<const ss::DesktopFrameBuffer*> Buffers(
    const ss::DesktopFrame& frame) {
  std::vector<const ss::DesktopFrameBuffer*> buffers;
  for (const ss::DesktopFrameTile* tile : frame.GetTiles()) {
    if (buffers.empty() || buffers.back() != tile->buffer.get())
      buffers.push_back(tile->buffer.get());
  }
  return buffers;
}

void Compress(tjhandle handle,
              const jrtc::DesktopFrame& image,
              const ss::DesktopRect& r) {
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(handle,
              image.data() + static_cast<size_t>(r.top()) * image.stride() +
                  r.left() * 4,
              r.width(), image.stride(), r.height(), TJPF_BGRX, &jpeg, &size,
              TJSAMP_420, kQuality, 0);
  benchmark::DoNotOptimize(size);
  tjFree(jpeg);
}

void EncodeChangedTiles(benchmark::State& state,
                        const jrtc::DesktopFrame& a,
                        const jrtc::DesktopFrame& b) {
  ss::test::EncodedFrames frames;
  ss::DesktopFrameEncoder encoder(true, kQuality, 10, &frames);
  encoder.Encode(a, false);
  frames.Next();
  bool to_b = true;
  for (auto _ : state) {
    encoder.Encode(to_b ? b : a, false);
    benchmark::DoNotOptimize(frames.Next().frame->tile_count());
    to_b = !to_b;
  }
}

void BM_EncoderChangedTiles(benchmark::State& state) {
  EncodeChangedTiles(state, *TestDesktops().a, *TestDesktops().b);
}
BENCHMARK(BM_EncoderChangedTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncoderChangedTilesWithoutDrawnRegion(benchmark::State& state) {
  EncodeChangedTiles(state, *TestDesktops().plain_a, *TestDesktops().plain_b);
}
BENCHMARK(BM_EncoderChangedTilesWithoutDrawnRegion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DirectCompressChangedTiles(benchmark::State& state) {
  const std::unique_ptr<ss::DesktopFrame> update = Update();
  const std::vector<const ss::DesktopFrameBuffer*> buffers = Buffers(*update);
  tjhandle handle = tjInitCompress();
  for (auto _ : state) {
    for (const ss::DesktopFrameBuffer* buffer : buffers)
      Compress(handle, *TestDesktops().b, buffer->rect());
  }
  tjDestroy(handle);
}
BENCHMARK(BM_DirectCompressChangedTiles)->Unit(benchmark::kMillisecond);

// The fair reference for images that name nothing: the same compression
// after one reading of both whole pictures in the encoder's 32-pixel
// blocks, which finding what changed cannot do without.
void BM_DirectCompressChangedTilesAfterReadingBoth(benchmark::State& state) {
  const std::unique_ptr<ss::DesktopFrame> update = Update();
  const std::vector<const ss::DesktopFrameBuffer*> buffers = Buffers(*update);
  const jrtc::DesktopFrame& a = *TestDesktops().plain_a;
  const jrtc::DesktopFrame& b = *TestDesktops().plain_b;
  constexpr size_t kBlockBytes = jrtc::DesktopFrame::kBlockSize * 4;
  const size_t row_bytes = static_cast<size_t>(kWidth) * 4;
  tjhandle handle = tjInitCompress();
  for (auto _ : state) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      const size_t row = static_cast<size_t>(y) * a.stride();
      for (size_t x = 0; x < row_bytes; x += kBlockBytes) {
        differing += std::memcmp(a.data() + row + x, b.data() + row + x,
                                 std::min(kBlockBytes, row_bytes - x)) != 0;
      }
    }
    benchmark::DoNotOptimize(differing);
    for (const ss::DesktopFrameBuffer* buffer : buffers)
      Compress(handle, b, buffer->rect());
  }
  tjDestroy(handle);
}
BENCHMARK(BM_DirectCompressChangedTilesAfterReadingBoth)
    ->Unit(benchmark::kMillisecond);

void BM_DecoderPaintChangedTiles(benchmark::State& state) {
  const std::unique_ptr<ss::DesktopFrame> update = Update();
  ss::DesktopImagePainter painter;
  painter.Paint(*update);
  for (auto _ : state) {
    painter.Paint(*update);
    benchmark::DoNotOptimize(painter.image().cdata());
  }
}
BENCHMARK(BM_DecoderPaintChangedTiles)->Unit(benchmark::kMillisecond);

void BM_DirectDecompressChangedTiles(benchmark::State& state) {
  const std::unique_ptr<ss::DesktopFrame> update = Update();
  const std::vector<const ss::DesktopFrameBuffer*> buffers = Buffers(*update);
  std::vector<uint8_t> image(static_cast<size_t>(kWidth) * kHeight * 4);
  std::vector<uint8_t> pixels;
  tjhandle handle = tjInitDecompress();
  for (auto _ : state) {
    for (const ss::DesktopFrameBuffer* buffer : buffers) {
      const ss::DesktopRect& r = buffer->rect();
      pixels.resize(static_cast<size_t>(r.width()) * r.height() * 4);
      tjDecompress2(handle, buffer->bytes(), buffer->size(), pixels.data(),
                    r.width(), r.width() * 4, r.height(), TJPF_BGRA, 0);
      for (int y = 0; y < r.height(); ++y) {
        std::memcpy(
            image.data() +
                (static_cast<size_t>(r.top() + y) * kWidth + r.left()) * 4,
            pixels.data() + static_cast<size_t>(y) * r.width() * 4,
            static_cast<size_t>(r.width()) * 4);
      }
    }
    benchmark::DoNotOptimize(image.data());
  }
  tjDestroy(handle);
}
BENCHMARK(BM_DirectDecompressChangedTiles)->Unit(benchmark::kMillisecond);

void BM_EncoderFullFrame(benchmark::State& state) {
  ss::test::EncodedFrames frames;
  ss::DesktopFrameEncoder encoder(true, kQuality, 10, &frames);
  for (auto _ : state) {
    encoder.Encode(*TestDesktops().a, true);
    benchmark::DoNotOptimize(frames.Next().frame->tile_count());
  }
}
BENCHMARK(BM_EncoderFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectCompressWholeImage(benchmark::State& state) {
  tjhandle handle = tjInitCompress();
  for (auto _ : state)
    Compress(handle, *TestDesktops().a, ss::DesktopRect(0, 0, kWidth, kHeight));
  tjDestroy(handle);
}
BENCHMARK(BM_DirectCompressWholeImage)->Unit(benchmark::kMillisecond);

}  // namespace
