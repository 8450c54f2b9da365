#include "core/jpdf/pdf_engine.h"

#include "core/jpdf/poppler_pdf_engine.h"

namespace jpdf {

const void* PDFEngine::Loader::GetData() {
  return nullptr;
}

PDFEngine::Loader::~Loader() = default;

PDFEngine::~PDFEngine() = default;

// static
PDFEngine* PDFEngine::Create() {
  return new PopplerPDFEngine();
}

// static
void PDFEngine::Delete(PDFEngine* engine) {
  delete engine;
}

}  // namespace jpdf
