// What drawing a PDF page costs through the PDF renderer (its engine, lock
// and copy into the target) beside Poppler's page renderer called directly
// at the same resolution: an A4 page with text and shapes into 1240 x 1754
// pixels. Goal: the renderer takes at most 1.1 times as long.
// And what drawing a 512 x 512 DICOM frame into 1024 x 1024 costs through
// the DICOM renderer (the plug-in's copy of the frame, the expansion to
// 32 bits and the default engine's scaling) beside DCMTK's output, the same
// expansion and libyuv's box-filter scaling called directly. Goal: at most
// 1.2 times as long. The "dcmtk" plug-in lies beside the benchmark.
#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <libyuv/scale_argb.h>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jrtc/render/tests/support/lsan_suppressions.h"
#include "meeting/whiteboard/renderer/dicom_frames.h"
#include "meeting/whiteboard/renderer/wb_dicom_renderer.h"
#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace {

// Times page drawing in two pairs, PDF and DICOM, each setting a whiteboard renderer against the
// libraries called directly. Both arms of a pair share one input, built on first use and cached in
// a function-local static, so they draw the same content. Loading happens before the state loop
// and only drawing is timed. A load that fails ends in SkipWithError, so a broken setup shows as
// an error and not as a very fast run.
constexpr int kWidth = 1240;
constexpr int kHeight = 1754;

// Texts need a GUI application; the benchmark draws off screen.
void EnsureQtApplication() {
  // Qt allows one application object per process, so later calls leave the first one in place.
  if (QCoreApplication::instance())
    return;
  // Has to come before the constructor below, which chooses the platform plug-in.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they must live as long as it does; it is
  // never deleted, hence the statics.
  static int argc = 1;
  static char name[] = "wb_pdf_render_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  // Kept to the end, with fontconfig's caches and the offscreen screens.
  jrtc::testing::KeepLeakSuppressions();
}

// One A4 page: headings and paragraphs of text, boxes, circles and lines.
const std::vector<uint8_t>& TextAndShapesPage() {
  static const std::vector<uint8_t> bytes = [] {
    EnsureQtApplication();
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one painter unit is one PDF point, so the coordinates below are points on a page
    // of about 595 x 842.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont heading = painter.font();
    heading.setPointSize(20);
    QFont body = painter.font();
    body.setPointSize(10);
    for (int block = 0; block < 6; ++block) {
      // Block tops run from 40 to 690 in steps of 130; the last separator, at 690 + 110 = 800,
      // still fits on the page.
      const int top = 40 + block * 130;
      painter.setFont(heading);
      painter.drawText(40, top, QString("Section %1").arg(block + 1));
      painter.setFont(body);
      for (int line = 0; line < 6; ++line) {
        painter.drawText(40, top + 22 + line * 14,
                         "The quick brown fox jumps over the lazy dog, "
                         "0123456789 times a day.");
      }
      // The pen outlives the round: the first block's text is drawn in the default pen, the text
      // of later blocks in this dark blue.
      painter.setPen(QPen(Qt::darkBlue, 2));
      painter.setBrush(QColor(200, 220, 255));
      painter.drawRect(400, top - 15, 150, 90);
      painter.setBrush(QColor(255, 200, 120));
      // Centred in the box: 400 + 150 / 2 = 475 across and top - 15 + 90 / 2 = top + 30 down.
      painter.drawEllipse(QPointF(475, top + 30), 35, 35);
      painter.drawLine(40, top + 110, 555, top + 110);
    }
    // Finishes the PDF; before this the buffer lacks the end of the file, so the copy has to
    // follow.
    painter.end();
    return std::vector<uint8_t>(pdf.begin(), pdf.end());
  }();
  return bytes;
}

void BM_PdfRenderer(benchmark::State& state) {
  wb::WBPdfRenderer renderer;
  wb::WBDocAttributes attributes;
  // Copies the three characters without a terminating null.
  std::memcpy(attributes.bytes, "2.0", 3);
  renderer.Initialize(1, 595, 842, &attributes);
  const bool loaded = renderer.SetPageData(
      0, base::WrapRefCountedMemory(
             base::MakeRefCounted<base::RefCountedBytes>(TextAndShapesPage())));
  // Returning here keeps the timed loop from running on a renderer without a page.
  if (!loaded) {
    state.SkipWithError("the page did not load");
    return;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  // Rows are packed: the stride is 1240 * 4 = 4960 bytes.
  base::ImageBuffer target(pixels.data(), kWidth, kHeight, kWidth * 4);
  const gfx::Rect whole(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    renderer.SynchronousRender(0, &whole, &target);
    // Together with ClobberMemory this makes the compiler treat the written pixels as read, so it
    // can't drop the drawing.
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PdfRenderer)->Unit(benchmark::kMillisecond);

void BM_PopplerDirect(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = TextAndShapesPage();
  // Poppler does not copy raw data, so the bytes must outlive the document; the static vector
  // does.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(
          reinterpret_cast<const char*>(bytes.data()),
          static_cast<int>(bytes.size())));
  if (!document || document->is_locked()) {
    state.SkipWithError("the page did not load");
    return;
  }
  std::unique_ptr<poppler::page> page(document->create_page(0));
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_paper_color(0xffffffff);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  // Each axis gets its own resolution so that the page fills the target exactly: for a 595 x 842
  // box, 72 * 1240 / 595 is about 150.05 dpi and 72 * 1754 / 842 about 149.99.
  const double x_dpi = 72.0 * kWidth / box.width();
  const double y_dpi = 72.0 * kHeight / box.height();
  for (auto _ : state) {
    // Poppler returns a new image each time, so its allocation and release are timed too, but no
    // copy into a target is.
    poppler::image image =
        renderer.render_page(page.get(), x_dpi, y_dpi, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(image.const_data());
  }
}
BENCHMARK(BM_PopplerDirect)->Unit(benchmark::kMillisecond);

constexpr int kFrameSide = 512;
constexpr int kTargetSide = 1024;

// A 512 x 512 8-bit frame of a grey pattern, written once.
const std::string& DicomFramePath() {
  // Held by a pointer that is never deleted, since the destructor would remove the folder with the
  // frame in it. It must be initialised before the path, whose lambda uses it.
  static base::ScopedTempDir* dir = new base::ScopedTempDir;
  static const std::string path = [] {
    // A failure is cached as an empty path and not tried again; the callers check what they could
    // load.
    if (!dir->CreateUniqueTempDir())
      return std::string();
    wb::testing::DicomImageLayout layout;
    layout.width = kFrameSide;
    layout.height = kFrameSide;
    for (int y = 0; y < kFrameSide; ++y) {
      // Values go in row by row. At x = 300, y = 5 the XOR is 297, and the mask leaves 41; the
      // pattern covers all greys from 0 to 255.
      for (int x = 0; x < kFrameSide; ++x)
        layout.values.push_back(static_cast<uint16_t>((x ^ y) & 0xFF));
    }
    const std::string file = dir->GetPath().value() + "/frame.dcm";
    return wb::testing::WriteDicom(file, layout) ? file : std::string();
  }();
  return path;
}

void BM_DicomRenderer(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the renderer shutdown at the end.
  base::MessageLoop loop;
  wb::InitWhiteboardRenderer(nullptr);
  {
    // The inner block destroys the renderer before UninitWhiteboardRenderer runs.
    const std::vector<uint8_t> file = wb::testing::ReadBytes(DicomFramePath());
    wb::WBDicomRenderer renderer;
    wb::WBDocAttributes attributes;
    std::memcpy(attributes.bytes, "2.0", 3);
    std::memcpy(attributes.bytes + wb::WBDocAttributes::kExtensionOffset,
                ".dcm", 4);
    renderer.Initialize(1, kFrameSide, kFrameSide, &attributes);
    // The empty check comes first, so SetPageData is not called without data.
    const bool loaded =
        !file.empty() &&
        renderer.SetPageData(
            0, base::WrapRefCountedMemory(
                   base::MakeRefCounted<base::RefCountedBytes>(file)));
    if (!loaded) {
      // No return here: control has to reach the shutdown call below the block.
      state.SkipWithError("the frame did not load (is dcmtk.so beside?)");
    } else {
      std::vector<uint32_t> pixels(static_cast<size_t>(kTargetSide) *
                                   kTargetSide);
      base::ImageBuffer target(pixels.data(), kTargetSide, kTargetSide,
                               kTargetSide * 4);
      const gfx::Rect whole(0, 0, kTargetSide, kTargetSide);
      for (auto _ : state) {
        renderer.SynchronousRender(0, &whole, &target);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
      }
    }
  }
  wb::UninitWhiteboardRenderer();
}
BENCHMARK(BM_DicomRenderer)->Unit(benchmark::kMillisecond);

void BM_DicomDirect(benchmark::State& state) {
  DicomImage image(DicomFramePath().c_str());
  if (image.getStatus() != EIS_Normal) {
    state.SkipWithError("the frame did not load");
    return;
  }
  // Zero keeps the lowest and highest pixel values in the window instead of ignoring them, so the
  // full range of greys is mapped.
  image.setMinMaxWindow(0);
  std::vector<uint32_t> pixels(static_cast<size_t>(kTargetSide) * kTargetSide);
  for (auto _ : state) {
    // Asks for 8 bits per sample of frame 0. The buffer belongs to the DicomImage, so it is not
    // freed here, and it is rendered again in each iteration.
    const uint8_t* grey =
        static_cast<const uint8_t*>(image.getOutputData(8, 0, 0));
    std::vector<uint8_t> bgra =
        wb::ExpandGreyFrame(grey, kFrameSide, kFrameSide);
    // Strides are in bytes: 512 * 4 = 2048 for the source and 1024 * 4 = 4096 for the target.
    libyuv::ARGBScale(bgra.data(), kFrameSide * 4, kFrameSide, kFrameSide,
                      reinterpret_cast<uint8_t*>(pixels.data()),
                      kTargetSide * 4, kTargetSide, kTargetSide,
                      libyuv::kFilterBox);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DicomDirect)->Unit(benchmark::kMillisecond);

}  // namespace
