#include "meeting/whiteboard/analyser/wb_null_analyser.h"

#include <memory>

namespace wb {

namespace {

constexpr int kEmptyDocKind = 1;
constexpr int kEmptyDocKindExtra = 1;

}  // namespace

WBNullAnalyser::WBNullAnalyser() : ProcessWideInstance(this) {}

WBNullAnalyser::~WBNullAnalyser() = default;

// |width| and |height| size every page; a count below 1 makes no page.
void WBNullAnalyser::StartAnalyse(int task_id,
                                  const base::FilePath&,
                                  const std::string&,
                                  int width,
                                  int height,
                                  int page_count) {
  const WBDocAttributes attributes;
  if (!NotifyTaskBegin(task_id, 0, kEmptyDocKind, kEmptyDocKindExtra,
                       &attributes)) {
    return;
  }
  NotifyPageNums(task_id, page_count);
  for (int i = 0; i < page_count; ++i) {
    auto page = std::make_unique<AnalysedPage>();
    page->pageIndex = i;
    page->taskId = task_id;
    page->width = width;
    page->height = height;
    page->stepCount = 1;
    if (!NotifyTaskProgress(std::move(page))) {
      return;
    }
  }
  NotifyTaskEnd(task_id, 0);
}

}  // namespace wb
