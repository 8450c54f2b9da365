// Tab-bar and analysis-window targets for the tests of the windows that
// act on them: every request is written down as one line and passed on to
// the controller's target when there is one; the analysis answers can be
// fixed by the test instead.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_RECORDING_TAB_BAR_TARGET_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_RECORDING_TAB_BAR_TARGET_H_

#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"

namespace wb {
namespace qttest {

class RecordingTabBarTarget : public IWBTabBar::Target {
 public:
  // `inner` may be null: the requests are then only written down.
  explicit RecordingTabBarTarget(IWBTabBar::Target* inner = nullptr)
      : inner_(inner) {}
  ~RecordingTabBarTarget() override = default;

  // "new <name>", "open <path>|<password>", "save <path>", "cancel save",
  // "cancel task <number>", "close <number>", "activate <kind> <number>",
  // "rename <number> <name>", "settings".
  std::vector<std::string> requests;

  void NewDocument(const std::string& name, int* result) override;
  void OpenDocument(const std::string& path,
                    const std::string& password,
                    int* result) override;
  void SaveDocumentAsByTab(const WbTabEntry& entry,
                           const std::string& path,
                           int* result) override;
  void SaveCurrentDocumentAs(const std::string& path, int* result) override;
  void CancelDocumentSave(const WbTabEntry& entry) override;
  void CancelTask(const WBID& id) override;
  void CloseTab(const WbTabClose& close) override;
  void ActivateTab(const WbTabEntry& entry) override;
  void RenameDocument(const WbTabEntry& entry,
                      const std::string& name) override;
  void SetNewDocSettings(const WbNewDocSettings& settings) override;
  WbTabInfo GetTabInfo(const WBID& id) const override;
  WbTabInfo GetCurrentTabInfo() const override;
  std::vector<WbTabInfo> GetTabInfos() const override;
  WbNewDocSettings GetNewDocSettings() const override;

 private:
  IWBTabBar::Target* const inner_;
};

class FixedAnalysisTarget : public IWBAnalysisWindow::Target {
 public:
  FixedAnalysisTarget() = default;
  ~FixedAnalysisTarget() override = default;

  // The ids answered; analysing while there is one.
  std::vector<WBID> tasks;

  bool HasAnalysisTasks() const override { return !tasks.empty(); }
  std::vector<WBID> GetAnalysisTaskIds() const override { return tasks; }
};

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_RECORDING_TAB_BAR_TARGET_H_
