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
// A picture export of the document is still running.
inline constexpr int kViewsExportRunning = -20;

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

// The five adapters of the controller: the engine observer and the main
// window's run-state observer, which turn events into controller work, and
// the tool-bar, tab-bar and analysis-window targets, which the bars call.
// Each holds only its controller and forwards (wb_views_observers.cc,
// wb_views_targets.cc).
class WbViews::WBClientObserverImpl : public IWBClientObserver {
 public:
  explicit WBClientObserverImpl(WbViews* views) : views_(views) {}
  ~WBClientObserverImpl() override = default;

  void OnNewDoc(int result, IWBDoc* doc, IWBDoc* active, bool local) override;
  void OnCloseDoc(IWBDoc* doc, IWBDoc* active) override;
  void OnDocSaveProgress(IWBDoc* doc, int saved, int count) override;
  void OnImportBegin(int result, const WBID& id) override;
  void OnImportProgress(const WBID& id, int index, int pages) override;
  void OnImportEnd(int result, const WBID& id) override;
  void OnWhiteboardSynced() override;
  void OnDisconnected(int code) override;
  void OnAuthorityChanged(bool authority) override;
  void OnLockChanged(bool locked) override;
  void OnSyncUserChanged(const WBSyncUser& user) override;
  void OnSyncModeChanged(int mode) override;
  void OnSceneChanged(const WBScene& old_scene,
                      const WBScene& new_scene) override;
  void OnShowThumbView(bool shown) override;
  void OnDocZoomChanged(IWBDoc* doc,
                        const WBZoom& old_zoom,
                        const WBZoom& new_zoom) override;
  void OnDocRotationChanged(IWBDoc* doc,
                            int32_t old_rotation,
                            int32_t new_rotation) override;
  void OnActiveDocChanged(IWBDoc* old_doc, IWBDoc* new_doc) override;
  void OnDocNameChanged(IWBDoc* doc, const std::string& name) override;
  void OnPlaySlideChanged(IWBDoc* doc,
                          IWBPage* old_page,
                          const WBPlayState& old_state,
                          IWBPage* new_page,
                          const WBPlayState& new_state) override;
  void OnDocViewChanged(IWBDoc* doc,
                        IWBPage* old_page,
                        const WBDocView& old_view,
                        IWBPage* new_page,
                        const WBDocView& new_view) override;
  void OnPageDataProgress(IWBDoc* doc,
                          IWBPage* page,
                          int32_t received,
                          int32_t size,
                          bool downloading) override;
  void OnPageSwitched(IWBDoc* doc, IWBPage* old_page, IWBPage* page) override;
  void OnSlideSwitched(IWBDoc* doc,
                       IWBPage* old_page,
                       const WBSlideStep& old_step,
                       IWBPage* page,
                       const WBSlideStep& step) override;
  void OnItemAdded(IWBDoc* doc,
                   IWBPage* page,
                   IWBItem* anchor,
                   IWBItem* item) override;
  void OnItemsDeleted(IWBDoc* doc,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items) override;
  void OnItemsMoved(IWBDoc* doc,
                    IWBPage* page,
                    const std::vector<IWBItem*>& items) override;
  void OnItemsUpdated(IWBDoc* doc,
                      IWBPage* page,
                      const std::vector<IWBItem*>& items,
                      uint32_t mask) override;
  void OnItemOrdered(IWBDoc* doc,
                     IWBPage* page,
                     IWBItem* anchor,
                     IWBItem* item) override;
  void OnTextEdited(IWBDoc* doc,
                    IWBPage* page,
                    IWBItem* item,
                    const WBTextEdit& edit) override;

 private:
  // The shown document's windows, when `doc` is the shown one.
  bool ReachesWindows(const IWBDoc* doc) const;
  // The event's UI document while initialised, or null.
  WbDoc* UIDocOf(const IWBDoc* doc) const;

  WbViews* views_;
};

class WbViews::DocRunStateChangeObserverImpl
    : public IWBViews::DocRunStateChangeObserver {
 public:
  explicit DocRunStateChangeObserverImpl(WbViews* views) : views_(views) {}
  ~DocRunStateChangeObserverImpl() override = default;

  void OnShownDocChanged(const WBID& old_id, const WBID& new_id) override;
  void OnPageChanged(const WBID& doc_id,
                     int32_t old_index,
                     const WBID& old_page_id,
                     int32_t new_index,
                     const WBID& new_page_id) override;
  void OnZoomChanged(const WBID& doc_id,
                     const WbZoomState& old_zoom,
                     const WbZoomState& new_zoom) override;
  void OnScaleChanged(const WBID& doc_id,
                      double old_scale,
                      double new_scale) override;
  void OnRunStateValues(const WBID& doc_id,
                        int32_t first,
                        int32_t second) override;
  void OnSlideShowChanged(const WBID& doc_id,
                          int32_t old_index,
                          const WBID& old_page_id,
                          int32_t old_state,
                          int32_t new_index,
                          const WBID& new_page_id,
                          int32_t new_state) override;
  void OnSlideStepChanged(const WBID& doc_id,
                          int32_t old_index,
                          const WBID& old_page_id,
                          int32_t old_step,
                          int32_t new_index,
                          const WBID& new_page_id,
                          int32_t new_step) override;
  void OnDocNameChanged(const WBID& doc_id, const std::string& name) override;

 private:
  // The tool bar, when one is bound and `doc_id` is the shown document's.
  IWBToolBar* ShownToolBar(const WBID& doc_id) const;

  WbViews* views_;
};

class WbViews::ToolBarTargetImpl : public IWBToolBar::Target {
 public:
  explicit ToolBarTargetImpl(WbViews* views) : views_(views) {}
  ~ToolBarTargetImpl() override = default;

  void ExecutePageCommand(int32_t command) override;
  void ShowPage(int32_t index) override;
  void ExecuteZoomCommand(int32_t command) override;
  void SetZoom(const WbZoomState& zoom) override;
  void SetRotation(int32_t rotation) override;
  void SetTool(int32_t tool) override;
  void StartDrawing() override;
  void StopDrawing() override;
  void SetItemType(int32_t type) override;
  void SetLineStyle(int32_t pen_style, int32_t arrow_type) override;
  void SetItemDrawConfig(int32_t index,
                         const WBItemDrawConfig& config) override;
  void ShowThumbnails(bool shown) override;
  void ClearCurrentPage() override;
  bool InsertImageFile(const std::string& path) override;
  bool InsertImagePixels(const uint8_t* pixels,
                         int32_t width,
                         int32_t height,
                         int32_t row_bytes) override;
  int32_t GetTool() const override;
  const WBItemDrawConfig& GetItemDrawConfig(int32_t index) const override;
  int32_t GetItemType() const override;
  WbZoomState GetZoom() const override;
  double GetZoomScale() const override;
  int32_t GetRotation() const override;
  bool IsDrawing() const override;
  bool IsSlidePlaying() const override;
  bool IsThumbnailShown() const override;
  std::string GetDocName() const override;
  int32_t GetDocPageCount() const override;
  int32_t GetCurrentPageIndex() const override;
  bool IsCurrentPageLoaded() const override;
  bool IsDocFullyLoaded() const override;

 private:
  WbViews* views_;
};

class WbViews::TabBarTargetImpl : public IWBTabBar::Target {
 public:
  explicit TabBarTargetImpl(WbViews* views) : views_(views) {}
  ~TabBarTargetImpl() override = default;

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
  WbViews* views_;
};

class WbViews::AnalysisWindowTargetImpl : public IWBAnalysisWindow::Target {
 public:
  explicit AnalysisWindowTargetImpl(WbViews* views) : views_(views) {}
  ~AnalysisWindowTargetImpl() override = default;

  bool HasAnalysisTasks() const override;
  std::vector<WBID> GetAnalysisTaskIds() const override;

 private:
  WbViews* views_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_H_
