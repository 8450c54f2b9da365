// WBViews: the whiteboard's Qt view set, the view controller made concrete.
// Initialised inside a host widget (or a foreign X11 window) it lays out,
// top to bottom, its own tab bar (when the host brought none) and one page
// at a time: the home page, the document view (the thumbnail strip beside
// the workspace with the main drawing window) or its own analysis window
// (when the host brought none). Each bar the host leaves null is the view
// set's own; the item pop-up is the host's or else the view set's own
// `WbViewsPopupMenu` (a test may stand another in through the factory).
//
// A view set still initialised when it is destroyed, or when the module
// is torn down (DestroyWBViews), is uninitialised first, so no window or
// UI document outlives the renderers and pictures it draws with; so is one
// whose host widget goes, before the widget takes the view set's widgets
// with it. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_H_

#include <QBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "meeting/whiteboard/views/ui_base/wb_views.h"
#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"

namespace wb {

class WBViewsAnalysisWindow;
class WBViewsHomePageWindow;
class WBViewsMainWindow;
class WBViewsScrollArea;
class WBViewsTabBar;
class WBViewsThumbnailWindow;
class WBViewsWorkspace;

class WBViews : public IWBViews, public uibase::WbViews {
 public:
  // Makes the view set's own item pop-up; may answer null.
  using PopupMenuFactory = std::function<std::unique_ptr<IWBPopupMenu>()>;

  explicit WBViews(IWBClient* engine);
  WBViews(const WBViews&) = delete;
  WBViews& operator=(const WBViews&) = delete;
  // Uninitialises when still initialised.
  ~WBViews() override;

  // The factory of the pop-up every view set initialised from now on
  // makes when its host brings none; an empty one (the default) makes a
  // `WbViewsPopupMenu`.
  static void SetPopupMenuFactory(PopupMenuFactory factory);
  // Uninitialises every view set that still is.
  static void UninitializeAll();

  // IWBViews.
  void AddWBStateChangeObserver(WBStateChangeObserver* observer) override;
  void RemoveWBStateChangeObserver(WBStateChangeObserver* observer) override;
  void AddDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) override;
  void RemoveDocRunStateChangeObserver(
      DocRunStateChangeObserver* observer) override;
  void AddViewModeObserver(WbViewModeObserver* observer) override;
  void RemoveViewModeObserver(WbViewModeObserver* observer) override;
  // `native_parent` is an X11 window id. One of this process's widgets is
  // initialised in place with the floating bars off; any other window
  // gets a container of the view set's own as its child, at `rect` when
  // that is not empty. False when already initialised.
  bool InitializeWithNativeParent(void* native_parent,
                                  const gfx::Rect& rect,
                                  uint32_t back_color,
                                  IWBToolBar* tool_bar,
                                  IWBTabBar* tab_bar,
                                  IWBPopupMenu* popup_menu,
                                  IWBAnalysisWindow* analysis_window,
                                  bool floating_toolbars_off) override;
  // `parent_widget` is a QWidget without a layout; false without one or
  // when already initialised.
  bool Initialize(void* parent_widget,
                  uint32_t back_color,
                  IWBToolBar* tool_bar,
                  IWBTabBar* tab_bar,
                  IWBPopupMenu* popup_menu,
                  IWBAnalysisWindow* analysis_window,
                  bool floating_toolbars_off) override;
  // The container's X11 window id, null without a container.
  void* GetNativeWindow() const override;
  // The container from (left, top) to (right - 1, bottom - 1); nothing
  // without a container.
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
  // Each does nothing when its page is already shown.
  void OnShowDocumentView() override;
  void OnShowHomePage() override;
  // Nothing without an analysis window of the view set's own.
  void OnShowAnalysisView() override;
  // Shows or hides the thumbnail strip while initialised.
  void OnThumbViewShown(bool shown) override;

  // The parts, null while not initialised (and the own ones when the host
  // brought its own).
  WBViewsWorkspace* workspace() const { return workspace_; }
  WBViewsMainWindow* main_window() const;
  WBViewsScrollArea* thumbnail_area() const { return thumbnailArea_; }
  WBViewsThumbnailWindow* thumbnail_window() const { return thumbnailWindow_; }
  QWidget* document_view() const { return documentView_; }
  WBViewsHomePageWindow* home_page() const { return homePage_; }
  WBViewsAnalysisWindow* own_analysis_window() const { return analysis_; }
  WBViewsTabBar* own_tab_bar() const { return tabBar_; }
  IWBPopupMenu* own_popup_menu() const { return popup_.get(); }
  QVBoxLayout* page_layout() const { return pageLayout_.data(); }
  // Made by InitializeWithNativeParent for a foreign window.
  QWidget* native_container() const { return container_.get(); }

 private:
  // Takes `hidden` pages out of the page layout and puts `shown` in.
  void SwitchPage(QWidget* shown, std::initializer_list<QWidget*> hidden);
  void DeleteContainer();

  QPointer<QWidget> parent_;
  WBViewsWorkspace* workspace_ = nullptr;
  std::unique_ptr<IWBPopupMenu> popup_;
  WBViewsScrollArea* thumbnailArea_ = nullptr;
  WBViewsThumbnailWindow* thumbnailWindow_ = nullptr;
  QWidget* documentView_ = nullptr;
  WBViewsAnalysisWindow* analysis_ = nullptr;
  WBViewsHomePageWindow* homePage_ = nullptr;
  WBViewsTabBar* tabBar_ = nullptr;
  // The host deletes it before it says it goes.
  QPointer<QVBoxLayout> pageLayout_;
  QMetaObject::Connection hostGone_;
  std::unique_ptr<QWidget> container_;
  // The foreign window the container is a child of; goes after it.
  std::unique_ptr<QWindow> foreign_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_H_
