// Office conversions through LibreOffice, each beside the same work done
// directly. The three-page text document exported by wb::ExportToPdf with a
// warm profile, beside `soffice --convert-to pdf` run with the same
// profile: the goal is at most 1.1 times. The three-slide presentation
// imported through the presentation analyser, beside that export plus
// rendering each page with Poppler at the slide size and encoding it as
// PNG: the goal is at most 1.2 times. Conversions take a second or more:
// run with --benchmark_min_time=10s or so.

#include <memory>
#include <string>
#include <vector>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "bench/support/office_runs.h"
#include "benchmark/benchmark.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"

namespace {

// The analysers started once over one scratch folder, whose profile every
// arm shares.
struct Analysers {
  Analysers() {
    CHECK(scratch.CreateUniqueTempDir());
    engine = new wb::WBAnalyserEngine();
    engine->AddRef();
    CHECK(engine->StartTask(scratch.GetPath()));
  }
  base::MessageLoop loop;
  base::ScopedTempDir scratch;
  wb::WBAnalyserEngine* engine = nullptr;
};

Analysers& Started() {
  static Analysers* analysers = new Analysers;
  return *analysers;
}

base::FilePath ConvertDirectly(const base::FilePath& source,
                               const base::FilePath& out) {
  return bench::ConvertToPdfDirectly(Started().scratch.GetPath(), source, out);
}

void BM_ExportToPdf(benchmark::State& state) {
  Started();
  const base::FilePath docx = wb::test::OfficeFixture("text", ".docx");
  wb::ReleaseExportedPdf(wb::ExportToPdf(docx));  // Warms the profile.
  for (auto _ : state) {
    const base::FilePath pdf = wb::ExportToPdf(docx);
    if (pdf.empty())
      state.SkipWithError("the export failed");
    wb::ReleaseExportedPdf(pdf);
  }
}
BENCHMARK(BM_ExportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SofficeDirectly(benchmark::State& state) {
  Started();
  const base::FilePath docx = wb::test::OfficeFixture("text", ".docx");
  base::ScopedTempDir out;
  CHECK(out.CreateUniqueTempDir());
  ConvertDirectly(docx, out.GetPath());
  for (auto _ : state) {
    const base::FilePath pdf = ConvertDirectly(docx, out.GetPath());
    if (pdf.empty())
      state.SkipWithError("soffice failed");
    base::DeleteFile(pdf, false);
  }
}
BENCHMARK(BM_SofficeDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentationImport(benchmark::State& state) {
  Started();
  const base::FilePath pptx = wb::test::OfficeFixture("presentation", ".pptx");
  wb::WBPptAnalyser* analyser = wb::WBPptAnalyser::Get();
  for (auto _ : state) {
    bench::AnalyseEndObserver observer;
    const int task = analyser->Analyse(&observer, pptx, "", 0, 0, 0);
    observer.Wait();
    analyser->CancelTask(task);
    if (observer.pages != 3)
      state.SkipWithError("the import failed");
  }
}
BENCHMARK(BM_PresentationImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentationDirectly(benchmark::State& state) {
  Started();
  const base::FilePath pptx = wb::test::OfficeFixture("presentation", ".pptx");
  base::ScopedTempDir out;
  CHECK(out.CreateUniqueTempDir());
  for (auto _ : state) {
    const base::FilePath pdf = ConvertDirectly(pptx, out.GetPath());
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(pdf.value()));
    if (!document) {
      state.SkipWithError("soffice failed");
      break;
    }
    poppler::page_renderer renderer;
    for (int i = 0; i < document->pages(); ++i) {
      std::unique_ptr<poppler::page> page(document->create_page(i));
      const poppler::rectf box = page->page_rect();
      const poppler::image image = renderer.render_page(page.get());
      std::vector<uint8_t> png;
      base::PngCodec::Encode(
          reinterpret_cast<const uint8_t*>(image.const_data()),
          base::PngCodec::FORMAT_BGRA, gfx::Size(image.width(), image.height()),
          image.bytes_per_row(), true, {}, &png);
      benchmark::DoNotOptimize(box);
      benchmark::DoNotOptimize(png.data());
    }
    base::DeleteFile(pdf, false);
  }
}
BENCHMARK(BM_PresentationDirectly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
