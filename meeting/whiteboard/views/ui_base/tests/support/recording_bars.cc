/*
 * Turns notifications into short text lines, appended to a log that the caller owns and must keep
 * alive as long as the recorders. The first word of a line names its source, so lines from several
 * recorders can share one log and still be told apart in call order. Beside the log, the tab bar
 * keeps a list of tabs, the analysis window its document id, and the pop-up its shown state and
 * last accepted arguments. ChooseShape runs the other way and drives the target.
 */
#include "meeting/whiteboard/views/ui_base/tests/support/recording_bars.h"

#include <algorithm>
#include <sstream>

namespace wb {
namespace uibase {
namespace testing {
namespace {

// Owner "ann" and number 7 give "ann:7"; with an empty owner the text is just "7".
std::string IdText(const WBID& id) {
  return id.owner.empty() ? std::to_string(id.number)
                          : id.owner + ":" + std::to_string(id.number);
}

}  // namespace

// No dot is added, so it has to come with the record: "plan", ".pdf" and 3 give "plan.pdf#3". The
// owner is left out, so ids that differ only there read the same.
std::string TabText(const WbTabInfo& info) {
  return info.name + info.fileType + "#" + std::to_string(info.id.number);
}

std::string ZoomText(const WbZoomState& zoom) {
  return std::to_string(zoom.mode) + "/" + std::to_string(zoom.value);
}

// Tool bar.

void RecordingToolBar::OnShownDocChanged(const WBID& old_id,
                                         const WBID& new_id) {
  log_->push_back("tool shown " + IdText(old_id) + ">" + IdText(new_id));
}

void RecordingToolBar::OnPageChanged(int32_t old_index, int32_t new_index) {
  log_->push_back("tool page " + std::to_string(old_index) + ">" +
                  std::to_string(new_index));
}

void RecordingToolBar::OnZoomChanged(const WbZoomState& old_zoom,
                                     const WbZoomState& new_zoom) {
  log_->push_back("tool zoom " + ZoomText(old_zoom) + ">" + ZoomText(new_zoom));
}

void RecordingToolBar::OnScaleChanged(double old_scale, double new_scale) {
  // A stream writes 1.5 as "1.5", where std::to_string would give "1.500000". It keeps six
  // significant digits, so closer scales look equal in the log.
  std::ostringstream text;
  text << "tool scale " << old_scale << ">" << new_scale;
  log_->push_back(text.str());
}

void RecordingToolBar::OnRunStateValues(int32_t first, int32_t second) {
  log_->push_back("tool values " + std::to_string(first) + "," +
                  std::to_string(second));
}

void RecordingToolBar::OnSlideShowChanged(bool playing) {
  log_->push_back(std::string("tool show ") + (playing ? "on" : "off"));
}

void RecordingToolBar::OnThumbViewShown(bool shown) {
  log_->push_back(std::string("tool thumbs ") + (shown ? "on" : "off"));
}

void RecordingToolBar::OnToolChanged(int32_t old_tool, int32_t new_tool) {
  log_->push_back("tool tool " + std::to_string(old_tool) + ">" +
                  std::to_string(new_tool));
}

void RecordingToolBar::OnDrawingStarted() {
  log_->push_back("tool drawing on");
}

void RecordingToolBar::OnDrawingStopped() {
  log_->push_back("tool drawing off");
}

void RecordingToolBar::OnItemTypeChanged(int32_t old_type, int32_t new_type) {
  log_->push_back("tool type " + std::to_string(old_type) + ">" +
                  std::to_string(new_type));
}

// Does nothing without a target. It writes no line itself; the log shows only what comes back
// through the notifications.
void RecordingToolBar::ChooseShape(int32_t type, int32_t arrow_type) {
  if (!target_)
    return;
  target_->SetTool(kToolSelect);
  target_->StartDrawing();
  target_->SetItemType(type);
  // The default of -1 leaves the line style untouched, while 0 is a real value and is sent.
  if (arrow_type >= 0)
    target_->SetLineStyle(1, arrow_type);
}

// Tab bar.

void RecordingTabBar::ShowHome() {
  log_->push_back("tab home");
}

// Duplicates are not checked: adding a record twice leaves two entries, and each removal takes out
// one.
void RecordingTabBar::AddDocument(const WbTabInfo& info) {
  log_->push_back("tab add-doc " + TabText(info));
  tabs.emplace_back(kTabDocument, info);
}

// Erases the first entry with the same id and file type; name and kind are not compared. A record
// that is not found leaves the list as it was, though the callers have already logged the removal.
void RecordingTabBar::Remove(const WbTabInfo& info) {
  auto it = std::find_if(tabs.begin(), tabs.end(), [&](const auto& tab) {
    return tab.second.id == info.id && tab.second.fileType == info.fileType;
  });
  if (it != tabs.end())
    tabs.erase(it);
}

void RecordingTabBar::RemoveDocument(const WbTabInfo& info) {
  log_->push_back("tab remove-doc " + TabText(info));
  Remove(info);
}

// Activation is only logged; the list does not tell which tab is active.
void RecordingTabBar::ActivateDocument(const WbTabInfo& info) {
  log_->push_back("tab activate-doc " + TabText(info));
}

void RecordingTabBar::AddImport(const WbTabInfo& info) {
  log_->push_back("tab add-task " + TabText(info));
  tabs.emplace_back(kTabTask, info);
}

void RecordingTabBar::RemoveImport(const WbTabInfo& info) {
  log_->push_back("tab remove-task " + TabText(info));
  Remove(info);
}

void RecordingTabBar::ActivateImport(const WbTabInfo& info) {
  log_->push_back("tab activate-task " + TabText(info));
}

// The record stored in the list keeps its old values; only the log shows the new ones.
void RecordingTabBar::UpdateDocTab(const WbTabInfo& info) {
  log_->push_back("tab update " + TabText(info));
}

void RecordingTabBar::SetDocProgress(const WbTabInfo& info,
                                     int32_t pages_done,
                                     int32_t page_count) {
  log_->push_back("tab progress " + TabText(info) + " " +
                  std::to_string(pages_done) + "/" +
                  std::to_string(page_count));
  // Called synchronously after the line is written, so the callback already finds this report in
  // the log.
  if (onProgress)
    onProgress();
}

// Analysis window.

void RecordingAnalysisWindow::SetDocId(const WBID& id) {
  log_->push_back("analysis set " + std::to_string(id.number));
  id_ = id;
}

// The id is logged as given and not compared with the one from SetDocId.
void RecordingAnalysisWindow::OnAnalyseState(const WBID& id, int result) {
  log_->push_back("analysis begin " + std::to_string(id.number) + " " +
                  std::to_string(result));
}

void RecordingAnalysisWindow::OnAnalyseProgress(const WBID& id,
                                                int32_t pages_done,
                                                int32_t page_count) {
  log_->push_back("analysis progress " + std::to_string(id.number) + " " +
                  std::to_string(pages_done) + "/" +
                  std::to_string(page_count));
}

void RecordingAnalysisWindow::OnAnalyseEnd(const WBID& id, int result) {
  log_->push_back("analysis end " + std::to_string(id.number) + " " +
                  std::to_string(result));
}

// Pop-up.

void RecordingPopupMenu::Show(void* /*parent*/,
                              const gfx::Rect& show_bounds,
                              const gfx::Point& show_anchor,
                              int32_t show_mask,
                              const WBItemDrawConfig& show_config,
                              base::TimeDelta show_delay) {
  // A second Show before Hide is dropped whole: after masks 3 and then 5, mask is still 3 and the
  // log has one line.
  if (shown_)
    return;
  shown_ = true;
  bounds = show_bounds;
  anchor = show_anchor;
  mask = show_mask;
  config = show_config;
  delay = show_delay;
  log_->push_back("popup show " + std::to_string(show_mask));
}

// Logs only when the menu was shown, so repeated calls add nothing. The arguments of the last Show
// stay readable afterwards.
void RecordingPopupMenu::Hide() {
  if (shown_)
    log_->push_back("popup hide");
  shown_ = false;
}

}  // namespace testing
}  // namespace uibase
}  // namespace wb
