// What the whiteboard window asks of the program that launched it. The
// whiteboard calls the observer on the UI thread; every operation has an
// empty default body.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LAUNCHER_OBSERVER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LAUNCHER_OBSERVER_H_

#include <QString>

#include <cstdint>

namespace wb_launcher {

// The whiteboard's user settings, handed over at start and back whenever
// the user changes one.
struct WhiteboardSetting {
  QString last_open_path;
  bool show_new_dialog = false;
  bool show_close_tip = false;
  bool screenshot_mini_window = false;
  bool refuse_sync_scale = false;
  int32_t document_size = 0;
  int32_t document_page_number = 0;
  int32_t analyse_mode = 0;
  uint16_t analyse_page_quality = 0;
  uint16_t analyse_page_y_resolution = 0;

  bool operator==(const WhiteboardSetting&) const = default;
};

class Observer {
 public:
  // Whether the own attendee may operate on data.
  virtual void QueryDataOperation(bool& /*allowed*/) {}
  // The most documents the whiteboard may hold open; 0 is no limit.
  virtual void QueryMaxDocumentCount(int& /*count*/) {}
  // The largest document file it may open, in MiB; 0 is no limit.
  virtual void QueryMaxDocumentSize(int& /*size_mb*/) {}
  // True before a screenshot (get the conference window out of the way),
  // false after it (bring it back).
  virtual void OnScreenShot(bool /*starting*/) {}
  // Open the launcher's settings on its whiteboard page.
  virtual void OnOpenSetting() {}
  // Store the settings and save them.
  virtual void OnSettingChanged(const WhiteboardSetting& /*setting*/) {}

 protected:
  ~Observer() = default;
};

}  // namespace wb_launcher

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LAUNCHER_OBSERVER_H_
