// The view controller made concrete for the tests of the page windows, as
// the view set will make it: under the parent widget a vertical page
// layout switches between a plain home-page widget and the document view,
// whose horizontal layout (margin 0, spacing 1) holds the workspace: the
// main drawing window in its scroll area, with the floating tool bars
// unless the initialisation switched them off. The main window is the
// controller's first page window and has the controller's run-state relay
// and the host's pop-up. A host tool bar is used as it is; without one the
// workspace is the controller's tool bar. No tab bar or analysis window is
// made. It answers the host-facing face as well, through which the
// workspace reaches the tool-bar target. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_TEST_VIEWS_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_TEST_VIEWS_H_

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_views.h"
#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"

namespace wb {

class WBViewsMainWindow;
class WBViewsScrollArea;
class WBViewsWorkspace;

namespace qttest {

class QtTestViews : public IWBViews, public uibase::WbViews {
 public:
  explicit QtTestViews(IWBClient* engine);
  QtTestViews(const QtTestViews&) = delete;
  QtTestViews& operator=(const QtTestViews&) = delete;
  // Uninitialises first.
  ~QtTestViews() override;

  // IWBViews. Without a parent widget the controller makes a parentless
  // container of its own; a native parent is not supported here.
  void AddWBStateChangeObserver(WBStateChangeObserver* observer) override;
  void RemoveWBStateChangeObserver(WBStateChangeObserver* observer) override;
  void AddDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) override;
  void RemoveDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) override;
  void AddViewModeObserver(WbViewModeObserver* observer) override;
  void RemoveViewModeObserver(WbViewModeObserver* observer) override;
  bool InitializeWithNativeParent(void* native_parent,
                                  const gfx::Rect& rect,
                                  uint32_t back_color,
                                  IWBToolBar* tool_bar,
                                  IWBTabBar* tab_bar,
                                  IWBPopupMenu* popup_menu,
                                  IWBAnalysisWindow* analysis_window,
                                  bool floating_toolbars_off) override;
  bool Initialize(void* parent_widget,
                  uint32_t back_color,
                  IWBToolBar* tool_bar,
                  IWBTabBar* tab_bar,
                  IWBPopupMenu* popup_menu,
                  IWBAnalysisWindow* analysis_window,
                  bool floating_toolbars_off) override;
  void* GetNativeWindow() const override;
  void SetWindowRect(int left, int top, int right, int bottom) override;
  void Uninitialize() override;
  IWBTabBar::Target* GetTabBarTarget() const override;
  IWBToolBar::Target* GetToolBarTarget() const override;
  IWBAnalysisWindow::Target* GetAnalysisWindowTarget() const override;

  // uibase::WbViews.
  IWBViews* GetViews() override;
  void CreatePlatformViews(void* parent,
                           IWBToolBar** tool_bar,
                           IWBTabBar** tab_bar,
                           IWBAnalysisWindow** analysis_window,
                           IWBPopupMenu* popup_menu,
                           int32_t option) override;
  void DestroyPlatformViews() override;
  void OnShowDocumentView() override;
  void OnShowHomePage() override;
  void OnShowAnalysisView() override;

  // Null while not initialised.
  WBViewsMainWindow* main_window() const { return mainWindow_; }
  WBViewsScrollArea* scroll_area() const;
  WBViewsWorkspace* workspace() const { return workspace_; }
  QWidget* document_view() const { return documentView_; }
  QWidget* home_page() const { return homePage_; }

 private:
  // Puts `shown` into the page layout in place of the other page.
  void SwitchPage(QWidget* shown, QWidget* hidden);

  std::unique_ptr<QWidget> container_;
  QPointer<QWidget> parent_;
  QVBoxLayout* pageLayout_ = nullptr;
  QWidget* homePage_ = nullptr;
  QWidget* documentView_ = nullptr;
  WBViewsWorkspace* workspace_ = nullptr;
  WBViewsMainWindow* mainWindow_ = nullptr;
};

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_TEST_VIEWS_H_
