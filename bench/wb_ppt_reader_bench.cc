// A presentation of 20 slides with 3 animated shapes each, imported by the
// presentation analyser through the slide reader (LibreOffice's UNO
// interface: every shape's effect, picture and rectangle, every slide's
// picture without them), beside LibreOffice's own PDF export of the same
// file with the same profile: the goal is at most 3 times the export. Each
// run takes seconds: run with --benchmark_min_time=20 or so.

#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/stringprintf.h"
#include "bench/support/office_runs.h"
#include "benchmark/benchmark.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/tests/support/animated_presentation.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"

namespace {

constexpr int kSlides = 20;

// The analysers started once over one scratch folder, whose profile both
// arms share, with the slide reader of the source tree; and the
// presentation, saved as PPTX.
struct Analysers {
  Analysers() {
    wb::SetSlideReaderScriptForTesting(base::FilePath(BRV_SLIDE_READER));
    CHECK(scratch.CreateUniqueTempDir());
    engine = new wb::WBAnalyserEngine();
    engine->AddRef();
    CHECK(engine->StartTask(scratch.GetPath()));
    CHECK(wb::HasPresentationReader());
    std::vector<wb::test::FlatSlide> slides;
    for (int i = 0; i < kSlides; ++i) {
      const uint32_t colours[3] = {0xFF0000, 0x00C000, 0x0000FF};
      wb::test::FlatSlide slide;
      std::vector<wb::test::SlideShape> shapes;
      for (int j = 0; j < 3; ++j) {
        shapes.push_back({base::StringPrintf("s%dr%d", i, j), colours[j],
                          60.0f + 300 * j, 100.0f + 10 * i, 200, 150});
        slide.shapes += wb::test::FilledRect(shapes.back());
        styles += wb::test::ShapeStyles({shapes.back()});
      }
      slide.clicks = wb::test::AppearFlyInFadeClicks(shapes[0].id, shapes[1].id,
                                                     shapes[2].id);
      slides.push_back(slide);
    }
    const base::FilePath flat = scratch.GetPath().Append("twenty.fodp");
    CHECK(base::WriteFile(flat, wb::test::FlatPresentation(styles, slides)));
    wb::Zt_OleDispatchDriver office;
    CHECK(office.CreateDispatch("Powerpoint.Application"));
    office.set_work_folder(scratch.GetPath());
    pptx = office.Convert(flat, "pptx:Impress MS PowerPoint 2007 XML", "pptx");
  }
  base::MessageLoop loop;
  base::ScopedTempDir scratch;
  wb::WBAnalyserEngine* engine = nullptr;
  std::string styles;
  base::FilePath pptx;
};

Analysers& Started() {
  static Analysers* analysers = new Analysers;
  return *analysers;
}

void BM_AnimatedImport(benchmark::State& state) {
  const base::FilePath pptx = Started().pptx;
  wb::WBPptAnalyser* analyser = wb::WBPptAnalyser::Get();
  for (auto _ : state) {
    bench::AnalyseEndObserver observer;
    const int task = analyser->Analyse(&observer, pptx, "", 0, 0, 0);
    observer.Wait();
    analyser->CancelTask(task);
    // Each slide: itself and its three shapes.
    if (observer.pages != kSlides || observer.steps != 4 * kSlides)
      state.SkipWithError("the import failed");
  }
}
BENCHMARK(BM_AnimatedImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfExportOfTheSame(benchmark::State& state) {
  const base::FilePath pptx = Started().pptx;
  base::ScopedTempDir out;
  CHECK(out.CreateUniqueTempDir());
  for (auto _ : state) {
    const base::FilePath pdf = bench::ConvertToPdfDirectly(
        Started().scratch.GetPath(), pptx, out.GetPath());
    if (pdf.empty())
      state.SkipWithError("soffice failed");
    base::DeleteFile(pdf, false);
  }
}
BENCHMARK(BM_PdfExportOfTheSame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
