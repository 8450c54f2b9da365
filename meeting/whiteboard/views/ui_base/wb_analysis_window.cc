/*
 * Keeps the shown document's id and a borrowed pointer to the controller's target, and hands both
 * back as they were set.
 */
#include "meeting/whiteboard/views/ui_base/wb_analysis_window.h"

namespace wb {
namespace uibase {

WbAnalysisWindow::WbAnalysisWindow() = default;

WbAnalysisWindow::~WbAnalysisWindow() = default;

void WbAnalysisWindow::SetTarget(Target* target) {
  // Not owned: the destructor does not delete it.
  target_ = target;
}

IWBAnalysisWindow::Target* WbAnalysisWindow::GetTarget() const {
  return target_;
}

void WbAnalysisWindow::SetDocId(const WBID& id) {
  docId_ = id;
}

WBID WbAnalysisWindow::GetDocId() const {
  return docId_;
}

}  // namespace uibase
}  // namespace wb
