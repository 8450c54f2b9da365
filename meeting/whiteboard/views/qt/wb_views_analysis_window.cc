/*
 * Shows a plain coloured area while a document is analysed: the constructor puts the given colour
 * into the palette's background role, and the three report handlers are empty, so no report
 * changes the picture.
 */
#include "meeting/whiteboard/views/qt/wb_views_analysis_window.h"

#include <QPalette>

#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

namespace wb {

WBViewsAnalysisWindow::WBViewsAnalysisWindow(QWidget* parent,
                                             uint32_t background)
    : QWidget(parent) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::All, backgroundRole(), ToQColor(background));
  setPalette(palette);
  // Without this a child widget lets its parent's background show through and the palette colour
  // is not painted.
  setAutoFillBackground(true);
}

WBViewsAnalysisWindow::~WBViewsAnalysisWindow() = default;

void WBViewsAnalysisWindow::OnAnalyseState(const WBID& /*id*/, int /*result*/) {
}

void WBViewsAnalysisWindow::OnAnalyseProgress(const WBID& /*id*/,
                                              int32_t /*pages_done*/,
                                              int32_t /*page_count*/) {}

void WBViewsAnalysisWindow::OnAnalyseEnd(const WBID& /*id*/, int /*result*/) {}

}  // namespace wb
