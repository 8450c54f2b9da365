#include "meeting/whiteboard/analyser/wb_pdf_analyser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/platform_thread.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "meeting/whiteboard/analyser/analyser_extensions.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"

namespace wb {

namespace {

constexpr int kPdfDocKind = 3;
constexpr int kPdfDocKindExtra = -1;
// The second document value when the document could not be exported.
constexpr int kNotExportedExtra = 2;
constexpr char kPdfVersion[] = "2.0";

constexpr int kPasswordRequired = -17;
constexpr int kWrongPassword = -18;

WBPdfAnalyser::Delay& DelayStandIn() {
  static WBPdfAnalyser::Delay* delay = new WBPdfAnalyser::Delay;
  return *delay;
}

void Pause(base::TimeDelta pause) {
  const WBPdfAnalyser::Delay& delay = DelayStandIn();
  if (delay)
    delay(pause);
  else
    base::PlatformThread::Sleep(pause);
}

void DeleteExported(const base::FilePath& path) {
  ReleaseExportedPdf(path);
}

// Opened directly; every other extension is exported to PDF first.
bool IsOpenedDirectly(const base::FilePath& file) {
  const std::string ext = GetLowerCaseExtension(file);
  return ext == ".pdf" || ext == ".xps";
}

struct EngineDeleter {
  void operator()(jpdf::PDFEngine* engine) const {
    jpdf::PDFEngine::Delete(engine);
  }
};

WBDocAttributes PdfAttributesFor(const std::string& password, int64_t size) {
  WBDocAttributes attributes;
  std::memcpy(attributes.bytes + WBDocAttributes::kVersionOffset, kPdfVersion,
              sizeof(kPdfVersion) - 1);
  const size_t stored =
      std::min(password.size(), WBPdfAnalyser::kStoredPasswordBytes);
  std::memcpy(attributes.bytes + WBDocAttributes::kPasswordOffset,
              password.data(), stored);
  attributes.set_source_size(size);
  return attributes;
}

}  // namespace

PDFLoader::PDFLoader(scoped_refptr<base::WrappedMemory> memory)
    : memory_(std::move(memory)) {
  if (memory_) {
    bytes_ = memory_->data();
    const int32_t size = memory_->size();
    size_ = bytes_.data() && size > 0 ? static_cast<unsigned>(size) : 0;
  }
}

PDFLoader::~PDFLoader() {
  // The handle goes before the memory it points into.
  bytes_ = base::ReleasableMemory();
  memory_ = nullptr;
}

int PDFLoader::ReadBlock(unsigned position, void* destination, unsigned count) {
  if (uint64_t{position} + count > size_ || !bytes_.data() || !destination)
    return 0;
  std::memcpy(destination, bytes_.data() + position, count);
  return 1;
}

unsigned PDFLoader::GetSize() {
  return size_;
}

const void* PDFLoader::GetData() {
  return size_ ? bytes_.data() : nullptr;
}

constexpr base::TimeDelta WBPdfAnalyser::kPagePause;
constexpr size_t WBPdfAnalyser::kStoredPasswordBytes;

WBPdfAnalyser::WBPdfAnalyser() : ProcessWideInstance(this) {}
WBPdfAnalyser::~WBPdfAnalyser() = default;

// static
void WBPdfAnalyser::SetDelayForTesting(Delay delay) {
  DelayStandIn() = std::move(delay);
}

void WBPdfAnalyser::StartAnalyse(int task_id,
                                 const base::FilePath& file,
                                 const std::string& password,
                                 int,
                                 int,
                                 int) {
  const WBDocAttributes none;
  base::FilePath source = file;
  if (!IsOpenedDirectly(file)) {
    // A cancelled task, or analysers being stopped, ends the conversion at
    // once.
    source = ExportToPdf(file, [this, task_id] { return !IsCurrent(task_id); });
    if (source.empty()) {
      NotifyTaskBegin(task_id, -1, kPdfDocKind, kNotExportedExtra, &none);
      return;
    }
  }
  auto mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(source);
  // An exported copy lives as long as its mapping: the document keeps it
  // with its first page.
  if (source != file)
    mapping->set_release_callback(base::BindOnce(&DeleteExported, source));
  if (!mapping->IsValid() || mapping->size() <= 0) {
    NotifyTaskBegin(task_id, -1, kPdfDocKind, kPdfDocKindExtra, &none);
    return;
  }

  std::unique_ptr<jpdf::PDFEngine, EngineDeleter> engine(
      jpdf::PDFEngine::Create());
  auto loader = std::make_unique<PDFLoader>(mapping);
  const int loaded = engine->Load(loader.get(), password);
  if (loaded != jpdf::PDFEngine::kLoadOk) {
    const int code =
        loaded == jpdf::PDFEngine::kLoadPasswordRequired ? kPasswordRequired
        : loaded == jpdf::PDFEngine::kLoadWrongPassword  ? kWrongPassword
                                                         : -1;
    NotifyTaskBegin(task_id, code, kPdfDocKind, kPdfDocKindExtra, &none);
    return;
  }
  const int page_count = engine->GetPageCount();
  if (page_count <= 0) {
    NotifyTaskBegin(task_id, -1, kPdfDocKind, kPdfDocKindExtra, &none);
    return;
  }
  const WBDocAttributes attributes =
      PdfAttributesFor(password, mapping->size());
  NotifyTaskBegin(task_id, 0, kPdfDocKind, kPdfDocKindExtra, &attributes);
  NotifyPageNums(task_id, page_count);
  for (int i = 0; i < page_count; ++i) {
    auto page = std::make_unique<AnalysedPage>();
    page->pageIndex = i;
    page->taskId = task_id;
    page->width = engine->GetPageWidth(i);
    page->height = engine->GetPageHeight(i);
    page->stepCount = 1;
    if (i == 0)
      page->primaryData = mapping;
    if (!NotifyTaskProgress(std::move(page)))
      return;
    // Only page 0 carries the file, which the document hands to its
    // renderer: the pause gives that a head start. Later pages are a size
    // each and cost nothing to show, so a file of thousands of pages is not
    // held minutes by a pause a page, and nothing waits after the last.
    if (i == 0 && page_count > 1)
      Pause(kPagePause);
  }
  NotifyTaskEnd(task_id, 0);
}

}  // namespace wb
