#include "core/jpdf/pdf_sdk.h"

#include <poppler-global.h>

#include <cstdio>

#include "base/logging.h"

namespace jpdf {

namespace {

// The library's messages name objects and offsets of the document, never
// its password, so they may go to the log as they are.
void LogPopplerMessage(const std::string& message, void* /*closure*/) {
  LOG(WARNING) << "PDF library: " << message;
}

// What the library prints when nobody set up a log.
void PrintPopplerMessage(const std::string& message, void* /*closure*/) {
  std::fprintf(stderr, "poppler/%s\n", message.c_str());
}

}  // namespace

bool InitializeSDK() {
  poppler::set_debug_error_function(&LogPopplerMessage, nullptr);
  return true;
}

void ShutdownSDK() {
  poppler::set_debug_error_function(&PrintPopplerMessage, nullptr);
}

}  // namespace jpdf
