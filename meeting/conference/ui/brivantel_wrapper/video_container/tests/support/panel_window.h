// A plain test window holding one video area panel that fills it, shown
// and laid out before use, on whatever platform the program runs.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_PANEL_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_PANEL_WINDOW_H_

#include <memory>
#include <string>
#include <vector>

#include <QRect>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {

class PanelWindow {
 public:
  // The window at (0, 0) with a panel of `frame_index` of that size.
  PanelWindow(int frame_index, int width, int height);
  ~PanelWindow();

  // Pumps until the panel's root has the window's size.
  bool WaitLaidOut();
  ConfVideoContainerPanel* panel() const { return panel_; }
  QWidget* window() { return &window_; }

  // Takes a cell from the panel and marks it as showing `account`'s
  // `device`; false when the panel gives none.
  bool FillCell(const std::string& account, uint32_t device);
  // The visible cells' rectangles in the root's order.
  std::vector<QRect> CellRects() const;
  int NonEmptyCells() const;

 private:
  QWidget window_;
  ConfVideoContainerPanel* panel_;
  const int width_;
  const int height_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_PANEL_WINDOW_H_
