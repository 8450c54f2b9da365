// The five adapters of the view controller: the engine observer and the
// main window's run-state observer, which turn events into controller
// work, and the tool-bar, tab-bar and analysis-window targets, which the
// bars call. Each holds only its controller and forwards.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_ADAPTERS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_ADAPTERS_H_

#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_views.h"

namespace wb {
namespace uibase {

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

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_VIEWS_ADAPTERS_H_
