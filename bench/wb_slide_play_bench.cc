// Slide play costs on a 1280 x 720 canvas. One effect step with its frame
// copy (the changed area of the frame canvas into a new buffer, as the play
// thread hands it on) for a 400 x 300 shape, beside a QPainter source copy
// of the same changed rectangles from a QImage: the goal is at most 3
// times the copy, for fly (a moving picture), dissolve (cells) and fade (a
// blend of the whole shape). And a still slide (background and five PNG
// shapes) drawn into 1280 x 720, beside decoding the same pictures and
// drawing them with QPainter directly: the goal is at most 1.2 times.
#include <cstdint>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "benchmark/benchmark.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/ms_ppt_slide_info.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"
#include "meeting/whiteboard/renderer/anim_effects.h"
#include "meeting/whiteboard/renderer/anim_slide.h"
#include "meeting/whiteboard/renderer/gdi_functions.h"
#include "meeting/whiteboard/renderer/slide_animator.h"
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"

namespace {

// The effect benchmarks come in pairs that share an effect code. StepAndCopy keeps one Effect
// fixture running, times each step with its copy, and rewinds the fixture off the clock when the
// steps run out. PainterCopyOfTheSteps first lets DirtyRects play an identical fixture to its end,
// then replays the recorded rectangles. The still-slide pair shares FiveShapes instead: StillSlide
// serialises the shapes for the renderer, while the QPainter side decodes their PNG bytes itself.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Centred on the canvas: (1280 - 400) / 2 = 440 and (720 - 300) / 2 = 210.
const gfx::Rect kShape(440, 210, 400, 300);

std::vector<uint8_t> Png(int width, int height, uint32_t argb) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(argb);
  // A little structure, so that the encoder and decoder do real work.
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height / 3, QColor(0x33, 0x99, 0x66));
  // Painting has to be finished before the image is saved below.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Answers every request with a new image decoded from the same PNG, whatever the arguments. The
// PNG is encoded once, in the constructor, so no encoding falls into a run.
class OnePicture : public wb::SlidePictureSource {
 public:
  OnePicture() : png_(Png(kShape.width(), kShape.height(), 0xFF2050C0u)) {}
  std::unique_ptr<jgdi::GdiImage> DecodePicture(int64_t,
                                                uint32_t,
                                                int) override {
    return std::make_unique<jgdi::GdiImage>(png_.data(),
                                            static_cast<int>(png_.size()), 0);
  }

 private:
  std::vector<uint8_t> png_;
};

// One shape with one effect, ready to step. The animator holds plain pointers to the picture
// source and the shape, so a fixture must stay where it was built.
struct Effect {
  explicit Effect(int code)
      : animator(1, nullptr, &pictures, nullptr, nullptr) {
    animator.canvas = gfx::Rect(kWidth, kHeight);
    animator.CreateBase();
    wb::WBPptShapeStorage& st = shape.storage();
    st.effect = code;
    st.left = static_cast<float>(kShape.x());
    st.top = static_cast<float>(kShape.y());
    st.right = static_cast<float>(kShape.right());
    st.bottom = static_cast<float>(kShape.bottom());
    // No picture bytes are put into the storage; the animator gets its picture source through its
    // constructor, and only a non-zero length is set here.
    st.imageLength = 1;
    // The effect has to be stored before SetUp, which calls it through the shape.
    shape.set_effect(wb::FindAnimEffect(code));
    SetUp();
  }
  // Puts the effect back to its first step. The constructor uses it once, and StepAndCopy again
  // each time the steps are used up.
  void SetUp() {
    animator.Close();
    animator.shape = &shape;
    animator.PrepareShape(1.0f, false);
    // The flag is up only around the direct call of the effect function, so the later calls
    // through RunEffectStep find it down.
    animator.setup = true;
    animator.code = shape.storage().effect;
    shape.effect()(&animator);
    animator.setup = false;
  }
  // Declared before the animator, so that the picture source and the shape exist when it is built
  // and are destroyed after it.
  OnePicture pictures;
  wb::AnimShape shape;
  wb::SlideAnimator animator;
};

void StepAndCopy(benchmark::State& state, int code) {
  Effect effect(code);
  for (auto _ : state) {
    // Rewinding prepares the shape anew, which is no part of a step, so the clock stands still
    // meanwhile. This happens once per play of the effect, not once per step.
    if (effect.animator.remaining < 1) {
      state.PauseTiming();
      effect.SetUp();
      state.ResumeTiming();
    }
    wb::RunEffectStep(&effect.animator);
    // The caller counts the steps off; DirtyRects does the same, so both go through the effect in
    // the same way.
    effect.animator.remaining -= 1;
    const gfx::Rect f = effect.animator.FrameDirty();
    // A new buffer for each step: its allocation belongs to the measured cost. It is as large as
    // the changed area, so the copy goes to its origin while the source starts at the area's own
    // corner.
    base::ImageBuffer frame(f.width(), f.height());
    jgdi::CopyHBitmapRegion(&frame, 0, 0, f.width(), f.height(),
                            effect.animator.frame, f.x(), f.y());
    benchmark::DoNotOptimize(frame.pixels());
  }
}

void BM_DissolveStep(benchmark::State& state) {
  StepAndCopy(state, 1537);
}
void BM_FadeStep(benchmark::State& state) {
  StepAndCopy(state, 1793);
}
void BM_FlyStep(benchmark::State& state) {
  StepAndCopy(state, 3331);
}

// The changed rectangle of every step of an effect, in order.
std::vector<gfx::Rect> DirtyRects(int code) {
  // A fixture of its own, played once from start to end before any timing starts.
  Effect effect(code);
  std::vector<gfx::Rect> rects;
  while (effect.animator.remaining > 0) {
    wb::RunEffectStep(&effect.animator);
    effect.animator.remaining -= 1;
    rects.push_back(effect.animator.FrameDirty());
  }
  return rects;
}

// A QPainter source copy of the same rectangles, step by step, from a
// canvas-sized QImage.
void PainterCopyOfTheSteps(benchmark::State& state, int code) {
  // The effect must have at least one step, because the index below is taken modulo the number of
  // rectangles.
  const std::vector<gfx::Rect> rects = DirtyRects(code);
  QImage from(kWidth, kHeight, QImage::Format_ARGB32);
  from.fill(0xFF2050C0u);
  QImage to(kWidth, kHeight, QImage::Format_ARGB32);
  size_t next = 0;
  for (auto _ : state) {
    const gfx::Rect& r = rects[next];
    // After the last rectangle the replay starts over, as StepAndCopy rewinds its effect. With 20
    // rectangles, iteration 20 would use rects[0] again.
    next = (next + 1) % rects.size();
    QPainter painter(&to);
    // Source mode overwrites the target without blending, so what the target held before has no
    // influence.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), from,
                      QRect(r.x(), r.y(), r.width(), r.height()));
    painter.end();
    benchmark::DoNotOptimize(to.constBits());
  }
}

// The codes here must equal those of the step benchmarks above, or the pairs would cover different
// rectangles.
void BM_PainterCopyOfDissolveSteps(benchmark::State& state) {
  PainterCopyOfTheSteps(state, 1537);
}
void BM_PainterCopyOfFadeSteps(benchmark::State& state) {
  PainterCopyOfTheSteps(state, 1793);
}
void BM_PainterCopyOfFlySteps(benchmark::State& state) {
  PainterCopyOfTheSteps(state, 3331);
}

std::vector<wb::WBPptShapeStorage> FiveShapes() {
  std::vector<wb::WBPptShapeStorage> shapes;
  for (int i = 0; i < 5; ++i) {
    wb::WBPptShapeStorage shape;
    // Each shape is 200 wide and starts 240 after the last, so none overlap. The fifth spans 1000
    // to 1200 across and 340 to 490 down, still inside the canvas.
    shape.left = 40.0f + 240.0f * i;
    shape.top = 100.0f + 60.0f * i;
    shape.right = shape.left + 200.0f;
    shape.bottom = shape.top + 150.0f;
    shape.effect = 257;
    shape.order = i;
    shape.imageFormat = 2;
    // The picture has exactly the shape's size, so it is drawn unscaled. The largest product,
    // 0x304050 * 5 = 0xF14190, stays below the alpha byte, so every colour is opaque.
    shape.imageBytes = Png(200, 150, 0xFF000000u | (0x304050u * (i + 1)));
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

// Writes the shape count, then the shapes, then the slide info with the background; LoadSlide is
// handed these bytes in this order.
std::vector<uint8_t> StillSlide() {
  base::MemoryStream out(1024);
  const std::vector<wb::WBPptShapeStorage> shapes = FiveShapes();
  out.WriteUInt32(static_cast<uint32_t>(shapes.size()));
  for (const wb::WBPptShapeStorage& shape : shapes)
    shape.Write(out);
  wb::MsPptSlideInfo info;
  info.imageKind = 2;
  info.bytes = Png(kWidth, kHeight, 0xFFF0F0F0u);
  info.Write(out);
  return std::vector<uint8_t>(out.buffer(), out.buffer() + out.size());
}

void BM_RenderStill(benchmark::State& state) {
  wb::WBPptRenderer renderer;
  renderer.Initialize(1, kWidth, kHeight, nullptr);
  const std::vector<uint8_t> slide = StillSlide();
  renderer.cache_renderer()->LoadSlide(0, slide.data(), slide.size());
  std::vector<uint32_t> pixels(kWidth * kHeight);
  // The buffer is laid over the vector's memory with rows of 1280 * 4 = 5120 bytes, so the vector
  // must outlive it and keep its size.
  base::ImageBuffer target(pixels.data(), kWidth, kHeight, kWidth * 4);
  const gfx::Rect rect(kWidth, kHeight);
  for (auto _ : state) {
    renderer.SynchronousRender(0, &rect, &target);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_PainterDrawsThePictures(benchmark::State& state) {
  const std::vector<wb::WBPptShapeStorage> shapes = FiveShapes();
  const std::vector<uint8_t> background = Png(kWidth, kHeight, 0xFFF0F0F0u);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // One QImage is reused; each load replaces the picture before it. The background goes first
    // because the shapes lie on top of it.
    QImage picture;
    picture.loadFromData(background.data(),
                         static_cast<int>(background.size()));
    painter.drawImage(QRect(0, 0, kWidth, kHeight), picture);
    for (const wb::WBPptShapeStorage& shape : shapes) {
      picture.loadFromData(shape.imageBytes.data(),
                           static_cast<int>(shape.imageBytes.size()));
      // The coordinates are whole numbers held as floats, so the casts lose nothing.
      painter.drawImage(
          QRect(static_cast<int>(shape.left), static_cast<int>(shape.top),
                static_cast<int>(shape.right - shape.left),
                static_cast<int>(shape.bottom - shape.top)),
          picture);
    }
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

// Benchmarks run in the order of registration, which puts each one next to its counterpart in the
// results.
BENCHMARK(BM_DissolveStep);
BENCHMARK(BM_PainterCopyOfDissolveSteps);
BENCHMARK(BM_FadeStep);
BENCHMARK(BM_PainterCopyOfFadeSteps);
BENCHMARK(BM_FlyStep);
BENCHMARK(BM_PainterCopyOfFlySteps);
BENCHMARK(BM_RenderStill);
BENCHMARK(BM_PainterDrawsThePictures);

}  // namespace
