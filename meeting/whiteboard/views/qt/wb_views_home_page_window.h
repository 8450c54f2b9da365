// WBViewsHomePageWindow: what the whiteboard shows when no document is
// open: three picture buttons side by side in the middle, to make a new
// document, to open a document file and for the settings. They act on the
// tab bar's target of the view controller; a file is not opened while a
// document is still being made or imported. The pictures come from the
// whiteboard's picture bundle; a button whose picture is missing keeps
// its tool tip and has no width. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_HOME_PAGE_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_HOME_PAGE_WINDOW_H_

#include <QWidget>
#include <cstdint>

#include "meeting/whiteboard/views/ui_base/wb_analysis_window_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tab_bar_interface.h"

class QPushButton;

namespace wb {

class WBViewsHomePageWindow : public QWidget {
  Q_OBJECT

 public:
  // The name a new document gets.
  static constexpr char kNewDocumentName[] = "Test Document";

  // The targets are not owned and may be null (the buttons then do
  // nothing); `background` is 0xAARRGGBB.
  WBViewsHomePageWindow(QWidget* parent,
                        IWBTabBar::Target* tab_bar_target,
                        IWBAnalysisWindow::Target* analysis_target,
                        uint32_t background);
  WBViewsHomePageWindow(const WBViewsHomePageWindow&) = delete;
  WBViewsHomePageWindow& operator=(const WBViewsHomePageWindow&) = delete;
  ~WBViewsHomePageWindow() override;

  QPushButton* new_button() const { return newButton_; }
  QPushButton* open_button() const { return openButton_; }
  QPushButton* setting_button() const { return settingButton_; }

 private slots:
  void OnNewDoc();
  // Asks for a file with Qt's file dialog, modal, starting in the working
  // folder, and opens the chosen one.
  void OnOpenDoc();
  void OnSetting();

 private:
  IWBTabBar::Target* const tabBarTarget_;
  IWBAnalysisWindow::Target* const analysisTarget_;
  QPushButton* newButton_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* settingButton_ = nullptr;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_HOME_PAGE_WINDOW_H_
