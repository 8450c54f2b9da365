#include "meeting/whiteboard/analyser/wb_analyser_engine.h"

#include "meeting/whiteboard/analyser/wb_analyser_shared.h"

namespace wb {

namespace {

// Kinds an in-memory image cannot be: no analyser reads them from bytes.
bool IsRefusedImageKind(int image_kind) {
  return image_kind == 4 || image_kind == 7 || image_kind == 9 ||
         image_kind == -1;
}

}  // namespace

WBAnalyserBaseImpl::WBAnalyserBaseImpl()
    : shared_data_(std::make_unique<WBSharedData>()) {}

WBAnalyserBaseImpl::~WBAnalyserBaseImpl() {
  CancelAllTasks();
}

bool WBAnalyserBaseImpl::StartTask(const base::FilePath& scratch_folder) {
  return shared_data_->StartTask(scratch_folder);
}

int WBAnalyserBaseImpl::CancelAllTasks() {
  return shared_data_->CancelAllTasks();
}

WBAnalyserEngine::WBAnalyserEngine() = default;

WBAnalyserEngine::~WBAnalyserEngine() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void WBAnalyserEngine::AddRef() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++ref_count_;
}

int WBAnalyserEngine::Release() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int count = --ref_count_;
  if (count == 0) {
    CancelAllTasks();
    delete this;
  }
  return count;
}

IWBAnalyser* WBAnalyserEngine::FaceFromHandle(IWBAnalyserEngine* handle,
                                              AnalyserFace kind) {
  if (!handle) {
    return nullptr;
  }
  // The engine is the only implementation of its handle.
  auto* engine = static_cast<WBAnalyserEngine*>(handle);
  IWBAnalyser* face = nullptr;
  switch (kind) {
    case AnalyserFace::kNull:
      face = static_cast<WBNullAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kImage:
      face = static_cast<WBImageAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kImageWithData:
      face = static_cast<WBImageAnalyserWithDataImpl*>(engine);
      break;
    case AnalyserFace::kPpt:
      face = static_cast<WBPptAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kPdf:
      face = static_cast<WBPdfAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kDicom:
      face = static_cast<WBDicomAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kEwb:
      face = static_cast<WBEWBAnalyserImpl*>(engine);
      break;
    case AnalyserFace::kNone:
      return nullptr;
  }
  engine->AddRef();
  return face;
}

IWBAnalyser* WBAnalyserEngine::SelectAnalyser(IWBAnalyserEngine* engine,
                                              const base::FilePath& file,
                                              int* error,
                                              uintptr_t,
                                              bool presentation_allowed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (error) {
    *error = 0;
  }
  if (!engine) {
    return nullptr;
  }
  return FaceFromHandle(
      engine, shared_data()->SelectAnalyser(file, presentation_allowed, error));
}

IWBAnalyser* WBAnalyserEngine::SelectAnalyserWithData(IWBAnalyserEngine* engine,
                                                      const void* data,
                                                      size_t size,
                                                      int image_kind,
                                                      int width,
                                                      int height,
                                                      int* error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shared_data()->started()) {
    if (error) {
      *error = WBSharedData::kNotStartedError;
    }
    return nullptr;
  }
  if (IsRefusedImageKind(image_kind)) {
    return nullptr;
  }
  if (error) {
    *error = 0;
  }
  IWBAnalyser* face = FaceFromHandle(engine, AnalyserFace::kImageWithData);
  if (face) {
    static_cast<WBImageAnalyserWithDataImpl*>(this)->SetImageData(
        data, size, image_kind, width, height);
  }
  return face;
}

}  // namespace wb
