// The view set's own document tab bar: a fixed "Home" tab, one tab per
// open document and per document being imported (in the order they were
// added, each with its file type's icon and a close icon), and a button
// that opens a file. The view controller adds, removes and activates tabs
// through IWBTabBar; presses become requests on its target, and the bar
// changes no tab's state until the controller answers. Tabs match by id
// and extension, never by name. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_H_

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"

class QHBoxLayout;
class QPushButton;

namespace wb {

class WBViewsTabBarButton;

class WBViewsTabBar : public QWidget, public IWBTabBar {
  Q_OBJECT

 public:
  // `analysis` (may be null) tells whether an import runs; not owned.
  explicit WBViewsTabBar(IWBAnalysisWindow::Target* analysis,
                         QWidget* parent = nullptr);
  ~WBViewsTabBar() override;

  // The height of the tab pictures, which the view set gives the bar.
  static int TabHeight();
  // The bundle's picture of a file type (extension with its dot, compared
  // as it is written).
  static QString IconName(const std::string& extension);

  // IWBTabBar.
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void ShowHome() override;
  void AddDocument(const WbTabInfo& info) override;
  void RemoveDocument(const WbTabInfo& info) override;
  void ActivateDocument(const WbTabInfo& info) override;
  void AddImport(const WbTabInfo& info) override;
  void RemoveImport(const WbTabInfo& info) override;
  void ActivateImport(const WbTabInfo& info) override;
  // The tab's name stays the one it was added with, and the bar shows no
  // progress.
  void UpdateDocTab(const WbTabInfo& info) override;
  void SetDocProgress(const WbTabInfo& info,
                      int32_t pages_done,
                      int32_t page_count) override;

  WBViewsTabBarButton* home_tab() const { return home_; }
  QPushButton* open_button() const { return openButton_; }
  // In the order they were added.
  const std::vector<WBViewsTabBarButton*>& tabs() const { return tabs_; }

 public slots:
  void OnOpenDoc();
  void OnActive(WBViewsTabBarButton* button);
  void OnClose(WBViewsTabBarButton* button);

 private:
  void AddTab(int32_t kind, const WbTabInfo& info);
  void RemoveTab(const WbTabInfo& info);
  void ActivateTab(const WbTabInfo& info);

  Target* target_ = nullptr;
  IWBAnalysisWindow::Target* const analysis_;
  QHBoxLayout* leftLayout_ = nullptr;
  QHBoxLayout* rightLayout_ = nullptr;
  WBViewsTabBarButton* home_ = nullptr;
  QPushButton* openButton_ = nullptr;
  std::vector<WBViewsTabBarButton*> tabs_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_H_
