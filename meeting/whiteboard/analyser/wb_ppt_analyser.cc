#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/file_util.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/logging_time.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/analyser/analyser_extensions.h"
#include "meeting/whiteboard/analyser/com/exported_pdf.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/ppt/ms_ppt_slide.h"
#include "meeting/whiteboard/analyser/ppt/office_effect_codes.h"
#include "meeting/whiteboard/analyser/ppt/slide_reader_output.h"
#include "meeting/whiteboard/analyser/wb_analyser_host.h"

namespace wb {

namespace {

constexpr int kPresentationDocKind = 4;
constexpr int kPresentationDocKindExtra = 2;

WBPptAnalyser::LogSink& Sink() {
  static WBPptAnalyser::LogSink* sink = new WBPptAnalyser::LogSink;
  return *sink;
}

void Log(const std::string& line) {
  LOGGING_TIME(logging::LOG_INFO, loggingtime::ROTATION_HOURLY, "ppt_bug")
      << line;
  if (Sink())
    Sink()(line);
}

}  // namespace

constexpr float WBPptAnalyser::kReferenceWidth;
constexpr float WBPptAnalyser::kReferenceHeight;

WBPptAnalyser::WBPptAnalyser() : ProcessWideInstance(this) {}
WBPptAnalyser::~WBPptAnalyser() = default;

// static
void WBPptAnalyser::SetLogSinkForTesting(LogSink sink) {
  Sink() = std::move(sink);
}

// static
int WBPptAnalyser::ApplicationKind(const base::FilePath& file,
                                   const OfficeAvailability& office) {
  const std::string ext = GetLowerCaseExtension(file);
  const bool wps = office.Has(OfficeAvailability::kWpsPresentation);
  if (ext == ".ppt" || ext == ".pot" || ext == ".pps" || ext == ".pptx") {
    if (office.Has(OfficeAvailability::kPowerPoint))
      return 0;
    return wps && office.wpsPresentationV9 ? 1 : -1;
  }
  return wps ? 1 : -1;
}

void WBPptAnalyser::StartAnalyse(int task_id,
                                 const base::FilePath& file,
                                 const std::string&,
                                 int,
                                 int,
                                 int) {
  const WBDocAttributes none;
  const int kind = ApplicationKind(file, GetOfficeAvailability());
  if (kind < 0) {
    NotifyTaskBegin(task_id, -1, kPresentationDocKind,
                    kPresentationDocKindExtra, &none);
    return;
  }
  NotifyTaskBegin(task_id, 0, kPresentationDocKind, kPresentationDocKindExtra,
                  &none);
  int result = -1;
  Zt_OleDispatchDriver application;
  WBAnalyserHost* shared = WBAnalyserHost::Get();
  if (shared && CreatePowerPointApplication(&application, kind == 1)) {
    application.set_work_folder(shared->scratch_folder());
    application.set_cancel_check(
        [this, task_id] { return !IsCurrent(task_id); });
    base::FilePath pdf;
    try {
      if (GetOfficeAvailability().presentationReader) {
        NotifyTaskEnd(task_id, ReadWithUno(&application, file, task_id));
        return;
      }
      pdf = application.ConvertToPdf(file);
      ExportedPdf presentation;
      const bool opened = presentation.Open(pdf);
      Zt_OleDispatchDriver::DeleteConverted(pdf);
      pdf.clear();
      if (!opened)
        throw new OleError(Zt_OleDispatchDriver::kFailed, "Presentations.Open");
      result = AnalyseSlides(presentation, task_id);
    } catch (OleError* error) {
      std::unique_ptr<OleError> owned(error);
      Log("StartAnalyse catch.");
      Zt_OleDispatchDriver::DeleteConverted(pdf);
      result = -1;
    }
  }
  NotifyTaskEnd(task_id, result);
}

int WBPptAnalyser::ReadWithUno(Zt_OleDispatchDriver* application,
                               const base::FilePath& file,
                               int task_id) {
  WBAnalyserHost* shared = WBAnalyserHost::Get();
  base::FilePath folder;
  if (!shared || !base::CreateTemporaryDirInDir(shared->scratch_folder(),
                                                "slides.", &folder)) {
    Log("no folder for the slide reader");
    return -1;
  }
  int result = -1;
  std::string known;
  for (const std::string& preset : KnownPresets())
    known += preset + "\n";
  const base::FilePath presets = folder.Append("presets.txt");
  const base::FilePath out = folder.Append("out");
  if (base::WriteFile(presets, known) && base::CreateDirectory(out)) {
    try {
      application->ReadSlides(file, out, presets);
      ReadPresentation presentation;
      std::string error;
      if (ReadSlideReaderOutput(out, &presentation, &error)) {
        result = AnalyseReadSlides(presentation, task_id);
      } else {
        Log("slide reader: " + error);
      }
    } catch (OleError* error) {
      std::unique_ptr<OleError> owned(error);
      Log("StartAnalyse catch.");
    }
  }
  base::DeleteFile(folder, true);
  return result;
}

int WBPptAnalyser::AnalyseReadSlides(const ReadPresentation& presentation,
                                     int task_id) {
  slide_width_ = presentation.width;
  slide_height_ = presentation.height;
  return EachSlide(static_cast<int>(presentation.slides.size()), task_id,
                   [&](MsPptSlide* slide, int index) {
                     return slide->Analyse(presentation.slides[index],
                                           slide_width_, slide_height_);
                   });
}

int WBPptAnalyser::EachSlide(
    int count,
    int task_id,
    const std::function<int(MsPptSlide*, int)>& analyse) {
  NotifyPageNums(task_id, count);
  for (int number = 1; number <= count; ++number) {
    if (!IsCurrent(task_id))
      return 0;
    MsPptSlide slide;
    const int code = analyse(&slide, number - 1);
    if (code != 0) {
      Log("Analyse error=" + std::to_string(code) +
          " Page=" + std::to_string(number));
      return code;
    }
    if (!NotifySlide(&slide, number - 1, task_id))
      return 0;
  }
  return 0;
}

bool WBPptAnalyser::NotifySlide(MsPptSlide* slide, int index, int task_id) {
  std::vector<uint8_t> record(slide->BufferCapacity(), 0);
  size_t length = record.size();
  if (!slide->Serialize(record.data(), &length))
    throw new OleError(Zt_OleDispatchDriver::kFailed, "MsPptSlide::Serialize");
  record.resize(length);
  int steps = 1;
  for (const auto& shape : slide->shapes)
    steps += shape->paragraphs ? shape->paragraphs->count() : 1;
  auto page = std::make_unique<AnalysedPage>();
  page->pageIndex = index;
  page->taskId = task_id;
  page->width = static_cast<int32_t>(slide_width_);
  page->height = static_cast<int32_t>(slide_height_);
  page->stepCount = steps;
  page->primaryData =
      base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&record));
  return NotifyTaskProgress(std::move(page));
}

int WBPptAnalyser::AnalyseSlides(const ExportedPdf& presentation, int task_id) {
  const int count = presentation.page_count();
  const gfx::Size first = presentation.PageSize(0);
  slide_width_ = static_cast<float>(first.width());
  slide_height_ = static_cast<float>(first.height());
  return EachSlide(count, task_id, [&](MsPptSlide* slide, int index) {
    return slide->Analyse(presentation, index, slide_width_, slide_height_,
                          kReferenceWidth, kReferenceHeight);
  });
}

}  // namespace wb
