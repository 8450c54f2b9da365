// Office conversions through LibreOffice, each beside the same work done
// directly. The three-page text document exported by wb::ExportToPdf with a
// warm profile, beside `soffice --convert-to pdf` run with the same
// profile: the goal is at most 1.1 times. The three-slide presentation
// imported through the presentation analyser, beside that export plus
// rendering each page with Poppler at the slide size and encoding it as
// PNG: the goal is at most 1.2 times. Conversions take a second or more:
// run with --benchmark_min_time=10s or so.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
#include "benchmark/benchmark.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"

extern char** environ;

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

// Runs soffice as the conversion job does; the written file's path.
base::FilePath ConvertDirectly(const base::FilePath& source,
                               const base::FilePath& out) {
  const std::string profile =
      "-env:UserInstallation=file://" +
      wb::Zt_OleDispatchDriver::ProfileFolder(Started().scratch.GetPath())
          .value();
  const std::string program = wb::OfficeProgram().value();
  std::vector<std::string> arguments = {
      program,        profile, "--headless", "--norestore", "--nolockcheck",
      "--convert-to", "pdf",   "--outdir",   out.value(),   source.value()};
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || status != 0)
    return base::FilePath();
  return out.Append(source.BaseName().RemoveExtension().value() + ".pdf");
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

class EndObserver : public wb::AnalyseObserver {
 public:
  void OnTaskBegin(const wb::AnalyseTaskBegin& begin) override {
    if (begin.result != 0)
      Quit();
  }
  void OnPageNums(const wb::AnalysePageNums&) override {}
  void OnTaskProgress(const wb::AnalysedPage&) override { ++pages; }
  void OnTaskEnd(const wb::AnalyseTaskEnd&) override { Quit(); }
  void Wait() {
    base::RunLoop run;
    loop_ = &run;
    run.Run();
    loop_ = nullptr;
  }
  int pages = 0;

 private:
  void Quit() {
    if (loop_)
      loop_->Quit();
  }
  base::RunLoop* loop_ = nullptr;
};

void BM_PresentationImport(benchmark::State& state) {
  Started();
  const base::FilePath pptx = wb::test::OfficeFixture("presentation", ".pptx");
  wb::WBPptAnalyser* analyser = wb::WBPptAnalyser::Get();
  for (auto _ : state) {
    EndObserver observer;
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
