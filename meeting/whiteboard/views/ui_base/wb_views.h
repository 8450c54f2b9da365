// WbViews: the platform-neutral controller of the whiteboard's views. It
// keeps one UI document per engine document, the list of documents being
// made or imported (tasks), the page windows (main drawing window first,
// then the thumbnail strip), the drawing tool state with the default
// drawing attributes of every item type, and the settings of new
// documents. The bars reach it through its three targets; the engine's
// events arrive through its engine observer, the main window's view state
// through its run-state observer; it relays both to the host's observers.
// It never draws. The platform layer derives from it and makes the real
// widgets in the hooks. UI thread only, no locks; observers may re-enter.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_H_

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_popup_menu_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

namespace wb {
namespace uibase {

class WbDoc;
class WbWindow;

// A document the engine is making or importing; `id` names the coming
// document.
struct WbAnalysisTask {
  IWBClient* engine = nullptr;
  WBID id;
};

// Controller result codes.
inline constexpr int kViewsRefused = -1;
inline constexpr int kViewsNotADocumentTab = -6;
inline constexpr int kViewsTaskPending = -10;

class WbViews {
 public:
  class WBClientObserverImpl;
  class DocRunStateChangeObserverImpl;
  class ToolBarTargetImpl;
  class TabBarTargetImpl;
  class AnalysisWindowTargetImpl;

  // Registers the engine observer with `engine` for the controller's life.
  explicit WbViews(IWBClient* engine);
  WbViews(const WbViews&) = delete;
  WbViews& operator=(const WbViews&) = delete;
  // Does not uninitialise: the host calls Uninitialize first.
  virtual ~WbViews();

  // Platform hooks.
  virtual IWBViews* GetViews() = 0;
  // Makes the widgets under `parent`, fills each bar the host left null with
  // its own, fills `windows` and registers the run-state observer with the
  // main window.
  virtual void CreatePlatformViews(void* parent,
                                   IWBToolBar** tool_bar,
                                   IWBTabBar** tab_bar,
                                   IWBAnalysisWindow** analysis_window,
                                   IWBPopupMenu* popup_menu,
                                   int32_t option) = 0;
  virtual void DestroyPlatformViews() = 0;
  virtual void OnShowDocumentView() = 0;
  virtual void OnShowHomePage() = 0;
  virtual void OnShowAnalysisView() = 0;
  virtual void OnThumbViewShown(bool /*shown*/) {}

  // False when already initialised.
  bool Initialize(void* parent,
                  uint32_t back_color,
                  IWBToolBar* tool_bar,
                  IWBTabBar* tab_bar,
                  IWBPopupMenu* popup_menu,
                  IWBAnalysisWindow* analysis_window,
                  int32_t option);
  void Uninitialize();
  bool initialised() const { return initialised_; }

  // Host registration; a second add of one observer does nothing.
  void AddStateChangeObserver(IWBViews::WBStateChangeObserver* observer);
  void RemoveStateChangeObserver(IWBViews::WBStateChangeObserver* observer);
  void AddDocRunStateChangeObserver(
      IWBViews::DocRunStateChangeObserver* observer);
  void RemoveDocRunStateChangeObserver(
      IWBViews::DocRunStateChangeObserver* observer);
  void AddViewModeObserver(WbViewModeObserver* observer);
  void RemoveViewModeObserver(WbViewModeObserver* observer);
  // What the bound bars report as their targets.
  IWBToolBar::Target* GetToolBarTarget() const;
  IWBTabBar::Target* GetTabBarTarget() const;
  IWBAnalysisWindow::Target* GetAnalysisWindowTarget() const;

  // Document operations; null results are skipped.
  void NewDocument(const std::string& name, int* result);
  void OpenDocument(const std::string& path,
                    const std::string& password,
                    int* result);
  void SaveDocumentAs(WbDoc* doc, const std::string& path, int* result);
  void SaveDocumentAsByTab(const WbTabEntry& entry,
                           const std::string& path,
                           int* result);
  void SaveCurrentDocumentAs(const std::string& path, int* result);
  void CancelDocumentSave(const WbTabEntry& entry);
  void CancelTask(const WBID& id);
  void CloseTab(const WbTabClose& close);
  void ActivateTab(const WbTabEntry& entry);
  void RenameDocument(const WbTabEntry& entry, const std::string& name);
  bool RemoveAnalysisTask(const WBID& id);

  // Page counts below 1 become 10; a zero width or height makes both A3.
  void SetNewDocSettings(const WbNewDocSettings& settings);
  WbNewDocSettings GetNewDocSettings() const { return newDocSettings_; }
  WbTabInfo GetTabInfo(const WBID& id) const;
  WbTabInfo GetCurrentTabInfo() const;
  std::vector<WbTabInfo> GetTabInfos() const;
  bool HasAnalysisTasks() const { return !tasks_.empty(); }
  std::vector<WBID> GetAnalysisTaskIds() const;
  WbTabInfo MakeTabInfo(const WbDoc& doc) const;
  WbTabInfo MakeTaskTabInfo(const WbAnalysisTask& task) const;

  // Lookups by id, never by pointer.
  WbDoc* FindUIDoc(const IWBDoc* doc) const;
  WbDoc* FindUIDocById(const WBID& id) const;
  bool IsShownDoc(const IWBDoc* doc) const;
  bool IsShownDocId(const WBID& id) const;
  // The main drawing window, or null without platform views.
  WbWindow* GetMainWindow() const;
  // The main window's document, or null.
  WbDoc* GetShownDoc() const;

  void ShowDocumentView();
  void ShowHomePage();
  void ShowAnalysisView();

  // The tool bar's model.
  void ExecutePageCommand(int32_t command);
  void ShowPage(int32_t index);
  void ExecuteZoomCommand(int32_t command);
  void SetZoom(const WbZoomState& zoom);
  void SetRotation(int32_t rotation);
  void SetTool(int32_t tool);
  void StartDrawing();
  void StopDrawing();
  void SetItemType(int32_t type);
  void SetLineStyle(int32_t pen_style, int32_t arrow_type);
  void SetItemDrawConfig(int32_t index, const WBItemDrawConfig& config);
  void ShowThumbnails(bool shown);
  void ClearCurrentPage();
  bool InsertImageFile(const std::string& path);
  bool InsertImagePixels(const uint8_t* pixels,
                         int32_t width,
                         int32_t height,
                         int32_t row_bytes);
  int32_t GetTool() const { return tool_; }
  const WBItemDrawConfig& GetItemDrawConfig(int32_t index) const;
  int32_t GetItemType() const { return itemType_; }
  WbZoomState GetZoom() const;
  double GetZoomScale() const;
  int32_t GetRotation() const;
  bool IsDrawing() const { return drawing_; }
  bool IsSlidePlaying() const;
  bool IsThumbnailShown() const;
  std::string GetDocName() const;
  int32_t GetDocPageCount() const;
  int32_t GetCurrentPageIndex() const;
  bool IsCurrentPageLoaded() const;
  bool IsDocFullyLoaded() const;

  IWBClient* engine() const { return engine_; }
  uint32_t back_color() const { return backColor_; }
  IWBToolBar* tool_bar() const { return toolBar_; }
  IWBTabBar* tab_bar() const { return tabBar_; }
  IWBAnalysisWindow* analysis_window() const { return analysisWindow_; }
  const std::list<std::unique_ptr<WbDoc>>& docs() const { return docs_; }
  const std::list<std::unique_ptr<WbAnalysisTask>>& tasks() const {
    return tasks_;
  }
  IWBClientObserver* client_observer() const;
  IWBViews::DocRunStateChangeObserver* run_state_observer() const;
  IWBToolBar::Target* tool_bar_target() const;
  IWBTabBar::Target* tab_bar_target() const;
  IWBAnalysisWindow::Target* analysis_window_target() const;

 protected:
  // The UI document of each engine document, with the default renderer;
  // tests give theirs.
  virtual std::unique_ptr<WbDoc> CreateUIDocument(IWBDoc* engine_doc);

  // The platform fills and empties it in its hooks.
  std::vector<WbWindow*> windows_;

 private:
  friend class WBClientObserverImpl;
  friend class DocRunStateChangeObserverImpl;

  template <typename Fn>
  void ForEachWindow(Fn fn) {
    for (WbWindow* window : std::vector<WbWindow*>(windows_))
      fn(window);
  }
  void SetWindowsDocument(WbDoc* doc);
  // Shows the document view with the document's tab, or the home page.
  void ShowDocOrHome(WbDoc* doc);
  void AddTask(const WBID& id);
  WbAnalysisTask* FindTask(const WBID& id) const;

  // Engine events.
  void HandleNewDoc(IWBDoc* doc);
  void HandleCloseDoc(IWBDoc* closed, IWBDoc* next);
  void HandleActiveDocChanged(IWBDoc* doc);
  void HandleDocNameChanged(IWBDoc* doc, const std::string& name);

  bool initialised_ = false;
  IWBClient* engine_;
  IWBToolBar* toolBar_ = nullptr;
  IWBTabBar* tabBar_ = nullptr;
  IWBAnalysisWindow* analysisWindow_ = nullptr;
  uint32_t backColor_ = 0xFF525659;
  int32_t tool_ = kToolHand;
  bool drawing_ = false;
  int32_t itemType_ = 3;
  WbNewDocSettings newDocSettings_;
  std::unique_ptr<DocRunStateChangeObserverImpl> runStateObserver_;
  std::unique_ptr<ToolBarTargetImpl> toolBarTarget_;
  std::unique_ptr<TabBarTargetImpl> tabBarTarget_;
  std::unique_ptr<AnalysisWindowTargetImpl> analysisWindowTarget_;
  std::unique_ptr<WBClientObserverImpl> clientObserver_;
  std::list<std::unique_ptr<WbDoc>> docs_;
  std::list<std::unique_ptr<WbAnalysisTask>> tasks_;
  std::array<WBItemDrawConfig, kDrawConfigCount> drawConfigs_;
  base::ObserverList<IWBViews::WBStateChangeObserver> stateObservers_;
  base::ObserverList<IWBViews::DocRunStateChangeObserver> runStateObservers_;
  base::ObserverList<WbViewModeObserver> viewModeObservers_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_H_
