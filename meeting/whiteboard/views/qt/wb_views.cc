/*
 * Builds the whiteboard's widgets inside a host widget, switches between its pages and takes
 * everything down again. InitializeWithNativeParent finds or makes a host widget for a native
 * window handle and passes it to Initialize, which checks it and hands over to the base class.
 * CreatePlatformViews builds the document, home and analysis pages, and DestroyPlatformViews
 * removes them in dependency order. SwitchPage keeps one page at a time in the host's column. If
 * the host dies first, its destroyed signal triggers Uninitialize. The list of live view sets and
 * the pop-up factory are process-wide and unlocked, so calls belong on the UI thread.
 */
#include "meeting/whiteboard/views/qt/wb_views.h"

#include <QBoxLayout>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

#include "meeting/whiteboard/views/qt/wb_views_analysis_window.h"
#include "meeting/whiteboard/views/qt/wb_views_home_page_window.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_tab_bar.h"
#include "meeting/whiteboard/views/qt/wb_views_thumbnail_window.h"
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"

namespace wb {
namespace {

// The thumbnail strip's and the workspace's shares of the document view.
constexpr int kThumbnailStretch = 1;
// With the strip shown and 701 pixels of width, one pixel goes to the spacing and the rest splits
// into 100 and 600, size limits permitting. With the strip hidden the workspace gets it all.
constexpr int kWorkspaceStretch = 6;

// Empty until SetPopupMenuFactory is called; CreatePlatformViews then makes the standard pop-up.
WBViews::PopupMenuFactory& PopupFactory() {
  static WBViews::PopupMenuFactory factory;
  return factory;
}

// Every view set alive, so the module's tear-down can uninitialise them.
std::vector<WBViews*>& LiveViews() {
  static std::vector<WBViews*> views;
  return views;
}

}  // namespace

WBViews::WBViews(IWBClient* engine) : uibase::WbViews(engine) {
  LiveViews().push_back(this);
}

WBViews::~WBViews() {
  // Must happen in this destructor: once the base class's destructor runs, virtual calls no longer
  // reach this class's overrides and its widgets could not be taken down.
  Uninitialize();
  popup_.reset();
  DeleteContainer();
  std::vector<WBViews*>& live = LiveViews();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Affects pop-ups made from now on; a view set that already has its pop-up keeps it.
void WBViews::SetPopupMenuFactory(PopupMenuFactory factory) {
  PopupFactory() = std::move(factory);
}

void WBViews::UninitializeAll() {
  // Uninitialising deletes widgets, whose handlers might make or drop a
  // view set: walk a copy and skip those gone meanwhile.
  const std::vector<WBViews*> views = LiveViews();
  for (WBViews* views_set : views) {
    // The list is read afresh on each step. A set made during the walk is not in the copy and is
    // left alone.
    const std::vector<WBViews*>& live = LiveViews();
    if (std::find(live.begin(), live.end(), views_set) != live.end())
      views_set->Uninitialize();
  }
}

void WBViews::AddWBStateChangeObserver(WBStateChangeObserver* observer) {
  AddStateChangeObserver(observer);
}

void WBViews::RemoveWBStateChangeObserver(WBStateChangeObserver* observer) {
  RemoveStateChangeObserver(observer);
}

void WBViews::AddDocRunStateChangeObserver(
    DocRunStateChangeObserver* observer) {
  // The class name is needed here: without it the method would call itself without end. The
  // forwarding methods below qualify their calls for the same reason.
  uibase::WbViews::AddDocRunStateChangeObserver(observer);
}

void WBViews::RemoveDocRunStateChangeObserver(
    DocRunStateChangeObserver* observer) {
  uibase::WbViews::RemoveDocRunStateChangeObserver(observer);
}

void WBViews::AddViewModeObserver(WbViewModeObserver* observer) {
  uibase::WbViews::AddViewModeObserver(observer);
}

void WBViews::RemoveViewModeObserver(WbViewModeObserver* observer) {
  uibase::WbViews::RemoveViewModeObserver(observer);
}

bool WBViews::InitializeWithNativeParent(void* native_parent,
                                         const gfx::Rect& rect,
                                         uint32_t back_color,
                                         IWBToolBar* tool_bar,
                                         IWBTabBar* tab_bar,
                                         IWBPopupMenu* popup_menu,
                                         IWBAnalysisWindow* analysis_window,
                                         bool floating_toolbars_off) {
  // A container made now would replace the one holding the windows.
  if (initialised() || !native_parent)
    return false;
  const WId handle = reinterpret_cast<WId>(native_parent);
  // A handle of one of this process's own widgets needs no container: that widget becomes the host
  // directly. The rectangle is not used then, and the floating-toolbars flag is passed as true
  // whatever the caller gave.
  if (QWidget* own = QWidget::find(handle)) {
    return Initialize(own, back_color, tool_bar, tab_bar, popup_menu,
                      analysis_window, true);
  }

  // An earlier attempt that failed may have left a container behind.
  DeleteContainer();
  container_ = std::make_unique<QWidget>();
  // Only Qt's Windows platform reads it; set for hosts that look for it.
  container_->setProperty("_q_embedded_native_parent_handle",
                          QVariant::fromValue(handle));
  container_->setAttribute(Qt::WA_NativeWindow);
  // Asking for the id forces the native window into being; before that windowHandle() may be null
  // and there would be nothing to reparent.
  container_->winId();
  // This QWindow only wraps the caller's window. It is owned here and must outlive the container's
  // window, which becomes its child.
  foreign_.reset(QWindow::fromWinId(handle));
  if (container_->windowHandle() && foreign_)
    container_->windowHandle()->setParent(foreign_.get());

  const bool result =
      Initialize(container_.get(), back_color, tool_bar, tab_bar, popup_menu,
                 analysis_window, floating_toolbars_off);
  // A rectangle with no width or no height, such as 400 by 0, means no placement: the container
  // keeps its default geometry.
  if (result && rect.width() != 0 && rect.height() != 0)
    container_->setGeometry(rect.x(), rect.y(), rect.width(), rect.height());
  container_->show();
  return result;
}

bool WBViews::Initialize(void* parent_widget,
                         uint32_t back_color,
                         IWBToolBar* tool_bar,
                         IWBTabBar* tab_bar,
                         IWBPopupMenu* popup_menu,
                         IWBAnalysisWindow* analysis_window,
                         bool floating_toolbars_off) {
  // The pages are laid out in the parent's own layout.
  QWidget* parent = static_cast<QWidget*>(parent_widget);
  // Qt does not let setLayout replace an existing layout, so a host that has one is turned down
  // before anything is built.
  if (!parent || parent->layout())
    return false;
  return uibase::WbViews::Initialize(parent_widget, back_color, tool_bar,
                                     tab_bar, popup_menu, analysis_window,
                                     floating_toolbars_off ? 1 : 0);
}

void* WBViews::GetNativeWindow() const {
  if (!container_)
    return nullptr;
  // Null when the host is a widget the caller supplied, since there is no container then.
  return reinterpret_cast<void*>(container_->winId());
}

void WBViews::SetWindowRect(int left, int top, int right, int bottom) {
  if (!container_)
    return;
  // This QRect constructor takes the last pixel inside, not the edge after it. For left 10 and
  // right 110 the corner is at 109 and the width is 100.
  container_->setGeometry(
      QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void WBViews::Uninitialize() {
  uibase::WbViews::Uninitialize();
}

IWBTabBar::Target* WBViews::GetTabBarTarget() const {
  return uibase::WbViews::GetTabBarTarget();
}

IWBToolBar::Target* WBViews::GetToolBarTarget() const {
  return uibase::WbViews::GetToolBarTarget();
}

IWBAnalysisWindow::Target* WBViews::GetAnalysisWindowTarget() const {
  return uibase::WbViews::GetAnalysisWindowTarget();
}

IWBViews* WBViews::GetViews() {
  return this;
}

// Null before CreatePlatformViews and after DestroyPlatformViews.
WBViewsMainWindow* WBViews::main_window() const {
  return workspace_ ? workspace_->main_window() : nullptr;
}

void WBViews::CreatePlatformViews(void* parent,
                                  IWBToolBar** tool_bar,
                                  IWBTabBar** tab_bar,
                                  IWBAnalysisWindow** analysis_window,
                                  IWBPopupMenu* popup_menu,
                                  int32_t option) {
  QWidget* host = static_cast<QWidget*>(parent);
  parent_ = host;

  workspace_ = new WBViewsWorkspace(this, option != 0);
  // The double pointers work both ways: a part the caller brought is used as it is, and for a
  // missing one the widget made here is handed back. The workspace itself serves as the tool bar.
  if (!*tool_bar)
    *tool_bar = workspace_;
  WBViewsMainWindow* main = workspace_->main_window();

  if (!popup_menu) {
    // Its own pop-up, unless a test stands another one in.
    popup_ = PopupFactory() ? PopupFactory()()
                            : std::make_unique<WbViewsPopupMenu>();
    popup_menu = popup_.get();
  }
  // Gives the pop-up the main window's target.
  main->SetPopupMenu(popup_menu);

  thumbnailArea_ = new WBViewsScrollArea(back_color());
  thumbnailWindow_ = new WBViewsThumbnailWindow(this);
  thumbnailArea_->setWidget(thumbnailWindow_);
  thumbnailWindow_->GetScrollTarget()->SetScrollView(thumbnailArea_);
  if (!engine()->GetScene().thumbViewShown)
    thumbnailArea_->hide();

  // Plain pointers; DestroyPlatformViews clears the list before it deletes either window.
  windows_ = {main, thumbnailWindow_};
  main->AddObserver(run_state_observer());

  documentView_ = new QWidget();
  auto* document_layout = new QHBoxLayout(documentView_);
  document_layout->setContentsMargins(0, 0, 0, 0);
  document_layout->setSpacing(1);
  document_layout->addWidget(thumbnailArea_, kThumbnailStretch);
  document_layout->addWidget(workspace_, kWorkspaceStretch);
  documentView_->hide();

  if (!*analysis_window) {
    // Made without a parent and not put into the layout yet. SwitchPage adds it on first use, so
    // until then no widget owns it and DestroyPlatformViews has to delete it.
    analysis_ = new WBViewsAnalysisWindow(nullptr, back_color());
    analysis_->hide();
    *analysis_window = analysis_;
  }

  homePage_ = new WBViewsHomePageWindow(nullptr, tab_bar_target(),
                                        analysis_window_target(), back_color());

  if (!*tab_bar) {
    tabBar_ = new WBViewsTabBar(analysis_window_target());
    tabBar_->setFixedHeight(WBViewsTabBar::TabHeight());
    *tab_bar = tabBar_;
  }

  pageLayout_ = new QVBoxLayout();
  pageLayout_->setContentsMargins(0, 0, 0, 0);
  if (tabBar_)
    pageLayout_->addWidget(tabBar_);
  // The home page is the one page in the layout from the start. The document and analysis pages
  // join it through SwitchPage.
  pageLayout_->addWidget(homePage_);
  host->setLayout(pageLayout_);
  // A host widget is gone, with its layout, before it deletes its
  // children: the windows leave their documents and the controller while
  // they still can.
  hostGone_ =
      QObject::connect(host, &QObject::destroyed, [this] { Uninitialize(); });
}

void WBViews::DestroyPlatformViews() {
  // Comes first, because DeleteContainer at the end may destroy the host itself, and its signal
  // would start Uninitialize again in the middle of this one.
  QObject::disconnect(hostGone_);
  WBViewsMainWindow* main = main_window();
  // Expects the workspace from CreatePlatformViews; the main window is not checked for null. The
  // observer comes off while the window still exists.
  main->RemoveObserver(run_state_observer());
  // The pop-up keeps no target into the window about to go.
  main->SetPopupMenu(nullptr);
  windows_.clear();
  // The area deletes the strip, which leaves it and its document.
  delete thumbnailArea_;
  thumbnailArea_ = nullptr;
  thumbnailWindow_ = nullptr;
  // The workspace deletes the main window before its scroll area.
  delete workspace_;
  workspace_ = nullptr;
  delete documentView_->layout();
  delete documentView_;
  documentView_ = nullptr;
  delete homePage_;
  homePage_ = nullptr;
  // Null when the caller brought its own analysis window, and deleting null does nothing. The same
  // goes for the tab bar below.
  delete analysis_;
  analysis_ = nullptr;
  // The guarded pointer has turned null if the host already took its layout along, so it is not
  // deleted twice.
  delete pageLayout_.data();
  delete tabBar_;
  tabBar_ = nullptr;
  // Released after the main window, which was told to forget it above.
  popup_.reset();
  parent_ = nullptr;
  DeleteContainer();
}

void WBViews::OnShowDocumentView() {
  SwitchPage(documentView_, {analysis_, homePage_});
}

void WBViews::OnShowHomePage() {
  SwitchPage(homePage_, {analysis_, documentView_});
}

// With a caller's own analysis window analysis_ is null, and SwitchPage leaves the current page in
// place.
void WBViews::OnShowAnalysisView() {
  SwitchPage(analysis_, {homePage_, documentView_});
}

void WBViews::OnThumbViewShown(bool shown) {
  // Before set-up is complete the call is ignored; CreatePlatformViews sets the first state from
  // the scene.
  if (initialised() && thumbnailArea_)
    thumbnailArea_->setVisible(shown);
}

void WBViews::SwitchPage(QWidget* shown,
                         std::initializer_list<QWidget*> hidden) {
  // Visibility is asked relative to the host, so a page already chosen counts as shown even while
  // the host itself is hidden.
  if (!shown || !pageLayout_ || !parent_ || shown->isVisibleTo(parent_))
    return;
  for (QWidget* page : hidden) {
    if (!page)
      continue;
    page->hide();
    // Taking a page out of the layout leaves it a child of the host, ready to be added again
    // later. For a page that is not in the layout this does nothing.
    pageLayout_->removeWidget(page);
  }
  // A page put into the layout before the host was shown counts as hidden
  // but is there already.
  if (pageLayout_->indexOf(shown) < 0)
    pageLayout_->addWidget(shown);
  shown->show();
}

void WBViews::DeleteContainer() {
  // The order matters: the container's window is a child of the foreign one, and deleting the
  // parent first would destroy that window underneath its widget.
  container_.reset();
  foreign_.reset();
}

}  // namespace wb
