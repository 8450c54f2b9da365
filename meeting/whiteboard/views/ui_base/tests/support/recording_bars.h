// Tool bar, tab bar, analysis window and pop-up menu that implement the
// views' faces as the conference window will and write every call the
// controller or a window makes into one shared log, so tests check the
// calls and their order across all of them.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_BARS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_BARS_H_

#include <functional>
#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_popup_menu_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace wb {
namespace uibase {
namespace testing {

using CallLog = std::vector<std::string>;

// "name.ext#number" of a tab record.
std::string TabText(const WbTabInfo& info);
std::string ZoomText(const WbZoomState& zoom);

class RecordingToolBar : public IWBToolBar {
 public:
  explicit RecordingToolBar(CallLog* log) : log_(log) {}
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void OnShownDocChanged(const WBID& old_id, const WBID& new_id) override;
  void OnPageChanged(int32_t old_index, int32_t new_index) override;
  void OnZoomChanged(const WbZoomState& old_zoom,
                     const WbZoomState& new_zoom) override;
  void OnScaleChanged(double old_scale, double new_scale) override;
  void OnRunStateValues(int32_t first, int32_t second) override;
  void OnSlideShowChanged(bool playing) override;
  void OnThumbViewShown(bool shown) override;
  void OnToolChanged(int32_t old_tool, int32_t new_tool) override;
  void OnDrawingStarted() override;
  void OnDrawingStopped() override;
  void OnItemTypeChanged(int32_t old_type, int32_t new_type) override;

  // What the conference tool bar does for a drawing entry: the tool, the
  // drawing flag and the type, and for the straight lines the line style.
  void ChooseShape(int32_t type, int32_t arrow_type = -1);

 private:
  CallLog* log_;
  Target* target_ = nullptr;
};

class RecordingTabBar : public IWBTabBar {
 public:
  explicit RecordingTabBar(CallLog* log) : log_(log) {}
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void ShowHome() override;
  void AddDocument(const WbTabInfo& info) override;
  void RemoveDocument(const WbTabInfo& info) override;
  void ActivateDocument(const WbTabInfo& info) override;
  void AddImport(const WbTabInfo& info) override;
  void RemoveImport(const WbTabInfo& info) override;
  void ActivateImport(const WbTabInfo& info) override;
  void UpdateDocTab(const WbTabInfo& info) override;
  void SetDocProgress(const WbTabInfo& info,
                      int32_t pages_done,
                      int32_t page_count) override;

  // The tabs as the bar holds them: kind and record, in order.
  std::vector<std::pair<int32_t, WbTabInfo>> tabs;
  // Runs after each progress report (a test wakes its wait).
  std::function<void()> onProgress;

 private:
  void Remove(const WbTabInfo& info);

  CallLog* log_;
  Target* target_ = nullptr;
};

class RecordingAnalysisWindow : public IWBAnalysisWindow {
 public:
  explicit RecordingAnalysisWindow(CallLog* log) : log_(log) {}
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void SetDocId(const WBID& id) override;
  WBID GetDocId() const override { return id_; }
  void OnAnalyseState(const WBID& id, int result) override;
  void OnAnalyseProgress(const WBID& id,
                         int32_t pages_done,
                         int32_t page_count) override;
  void OnAnalyseEnd(const WBID& id, int result) override;

 private:
  CallLog* log_;
  Target* target_ = nullptr;
  WBID id_;
};

class RecordingPopupMenu : public IWBPopupMenu {
 public:
  explicit RecordingPopupMenu(CallLog* log) : log_(log) {}
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void Show(void* parent,
            const gfx::Rect& bounds,
            const gfx::Point& anchor,
            int32_t mask,
            const WBItemDrawConfig& config,
            base::TimeDelta delay) override;
  void Hide() override;
  bool IsShown() const override { return shown_; }

  gfx::Rect bounds;
  gfx::Point anchor;
  int32_t mask = 0;
  WBItemDrawConfig config;
  base::TimeDelta delay;

 private:
  CallLog* log_;
  Target* target_ = nullptr;
  bool shown_ = false;
};

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_RECORDING_BARS_H_
