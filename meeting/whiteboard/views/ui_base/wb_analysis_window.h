// WbAnalysisWindow: the part of an analysis window that every platform
// shares: the document whose analysis it shows (none until one is set) and
// the controller's target. The reports are the platform window's. UI
// thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_H_

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"

namespace wb {
namespace uibase {

class WbAnalysisWindow : public IWBAnalysisWindow {
 public:
  WbAnalysisWindow();
  WbAnalysisWindow(const WbAnalysisWindow&) = delete;
  WbAnalysisWindow& operator=(const WbAnalysisWindow&) = delete;
  ~WbAnalysisWindow() override;

  void SetTarget(Target* target) override;
  Target* GetTarget() const override;
  void SetDocId(const WBID& id) override;
  WBID GetDocId() const override;

 private:
  WBID docId_;
  Target* target_ = nullptr;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_ANALYSIS_WINDOW_H_
