// WBViewsAnalysisWindow: what the view set shows while a document is being
// made or imported, when the host brought no analysis window of its own: a
// plain widget filled with the views' background colour. It keeps the
// document and the controller's target as every analysis window does, and
// its look does not change with the reports. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ANALYSIS_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ANALYSIS_WINDOW_H_

#include <QWidget>
#include <cstdint>

#include "meeting/whiteboard/views/ui_base/wb_analysis_window.h"

namespace wb {

class WBViewsAnalysisWindow : public QWidget, public uibase::WbAnalysisWindow {
  Q_OBJECT

 public:
  // `background` is 0xAARRGGBB.
  WBViewsAnalysisWindow(QWidget* parent, uint32_t background);
  WBViewsAnalysisWindow(const WBViewsAnalysisWindow&) = delete;
  WBViewsAnalysisWindow& operator=(const WBViewsAnalysisWindow&) = delete;
  ~WBViewsAnalysisWindow() override;

  // The reports show nothing here; a host's window shows progress.
  void OnAnalyseState(const WBID& id, int result) override;
  void OnAnalyseProgress(const WBID& id,
                         int32_t pages_done,
                         int32_t page_count) override;
  void OnAnalyseEnd(const WBID& id, int result) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_ANALYSIS_WINDOW_H_
