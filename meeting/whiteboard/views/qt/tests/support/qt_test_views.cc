#include "meeting/whiteboard/views/qt/tests/support/qt_test_views.h"

#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"

namespace wb {
namespace qttest {

QtTestViews::QtTestViews(IWBClient* engine) : uibase::WbViews(engine) {}

QtTestViews::~QtTestViews() {
  Uninitialize();
}

void QtTestViews::AddWBStateChangeObserver(WBStateChangeObserver* observer) {
  AddStateChangeObserver(observer);
}

void QtTestViews::RemoveWBStateChangeObserver(WBStateChangeObserver* observer) {
  RemoveStateChangeObserver(observer);
}

void QtTestViews::AddDocRunStateChangeObserver(
    DocRunStateChangeObserver* observer) {
  uibase::WbViews::AddDocRunStateChangeObserver(observer);
}

void QtTestViews::RemoveDocRunStateChangeObserver(
    DocRunStateChangeObserver* observer) {
  uibase::WbViews::RemoveDocRunStateChangeObserver(observer);
}

void QtTestViews::AddViewModeObserver(WbViewModeObserver* observer) {
  uibase::WbViews::AddViewModeObserver(observer);
}

void QtTestViews::RemoveViewModeObserver(WbViewModeObserver* observer) {
  uibase::WbViews::RemoveViewModeObserver(observer);
}

bool QtTestViews::InitializeWithNativeParent(void*,
                                             const gfx::Rect&,
                                             uint32_t,
                                             IWBToolBar*,
                                             IWBTabBar*,
                                             IWBPopupMenu*,
                                             IWBAnalysisWindow*,
                                             bool) {
  return false;
}

bool QtTestViews::Initialize(void* parent_widget,
                             uint32_t back_color,
                             IWBToolBar* tool_bar,
                             IWBTabBar* tab_bar,
                             IWBPopupMenu* popup_menu,
                             IWBAnalysisWindow* analysis_window,
                             bool floating_toolbars_off) {
  return uibase::WbViews::Initialize(parent_widget, back_color, tool_bar,
                                     tab_bar, popup_menu, analysis_window,
                                     floating_toolbars_off ? 1 : 0);
}

void* QtTestViews::GetNativeWindow() const {
  return nullptr;
}

void QtTestViews::SetWindowRect(int, int, int, int) {}

void QtTestViews::Uninitialize() {
  uibase::WbViews::Uninitialize();
}

IWBTabBar::Target* QtTestViews::GetTabBarTarget() const {
  return uibase::WbViews::GetTabBarTarget();
}

IWBToolBar::Target* QtTestViews::GetToolBarTarget() const {
  return uibase::WbViews::GetToolBarTarget();
}

IWBAnalysisWindow::Target* QtTestViews::GetAnalysisWindowTarget() const {
  return uibase::WbViews::GetAnalysisWindowTarget();
}

WBViewsScrollArea* QtTestViews::scroll_area() const {
  return workspace_ ? workspace_->scroll_area() : nullptr;
}

IWBViews* QtTestViews::GetViews() {
  return this;
}

void QtTestViews::CreatePlatformViews(void* parent,
                                      IWBToolBar** tool_bar,
                                      IWBTabBar** /*tab_bar*/,
                                      IWBAnalysisWindow** /*analysis_window*/,
                                      IWBPopupMenu* popup_menu,
                                      int32_t option) {
  QWidget* host = static_cast<QWidget*>(parent);
  if (!host) {
    container_ = std::make_unique<QWidget>();
    host = container_.get();
  }
  parent_ = host;

  // The workspace, with the main window in its scroll area; it is the tool
  // bar when the host brought none.
  workspace_ = new WBViewsWorkspace(this, option != 0);
  mainWindow_ = workspace_->main_window();
  if (tool_bar && !*tool_bar)
    *tool_bar = workspace_;
  if (popup_menu)
    mainWindow_->SetPopupMenu(popup_menu);
  windows_ = {mainWindow_};
  mainWindow_->AddObserver(run_state_observer());

  documentView_ = new QWidget();
  auto* document_layout = new QHBoxLayout();
  document_layout->setContentsMargins(0, 0, 0, 0);
  document_layout->setSpacing(1);
  document_layout->addWidget(workspace_, 6);
  documentView_->setLayout(document_layout);
  documentView_->hide();

  homePage_ = new QWidget();
  pageLayout_ = new QVBoxLayout();
  pageLayout_->setContentsMargins(0, 0, 0, 0);
  pageLayout_->addWidget(homePage_);
  host->setLayout(pageLayout_);
}

void QtTestViews::DestroyPlatformViews() {
  mainWindow_->RemoveObserver(run_state_observer());
  windows_.clear();
  // The workspace deletes the main window before its scroll area.
  delete workspace_;
  workspace_ = nullptr;
  mainWindow_ = nullptr;
  delete documentView_;
  documentView_ = nullptr;
  delete homePage_;
  homePage_ = nullptr;
  delete pageLayout_;
  pageLayout_ = nullptr;
  container_.reset();
  parent_ = nullptr;
}

void QtTestViews::OnShowDocumentView() {
  SwitchPage(documentView_, homePage_);
}

void QtTestViews::OnShowHomePage() {
  SwitchPage(homePage_, documentView_);
}

void QtTestViews::OnShowAnalysisView() {}

void QtTestViews::SwitchPage(QWidget* shown, QWidget* hidden) {
  if (!shown || !pageLayout_ || shown->isVisibleTo(parent_))
    return;
  hidden->hide();
  pageLayout_->removeWidget(hidden);
  pageLayout_->addWidget(shown);
  shown->show();
}

}  // namespace qttest
}  // namespace wb
