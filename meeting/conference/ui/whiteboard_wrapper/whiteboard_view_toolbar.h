// WhiteboardViewToolbar: the floating bar over an open document that picks
// the drawing tool (hand, selector, highlighter pen, a shape, text,
// eraser) and runs the one-shot actions (insert a picture file, a
// screenshot into the page, clear the page, the line, fill and text style
// panels). The tool state lives in the views' tool-bar target; the bar
// reads it, changes it and follows its notifications through the wrapper.
// One bar at a time: instance() is set by the document page that makes it
// and cleared by the bar's destructor. It closes, and deletes itself, on
// sig_ShowViewToolbar(false). The left button drags it. Its buttons stand
// in one column, or in as many as it takes to fit the height its page
// gives it (FitHeight). UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_VIEW_TOOLBAR_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_VIEW_TOOLBAR_H_

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "meeting/conference/ui/whiteboard_wrapper/screen_shot_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class QButtonGroup;
class QGridLayout;
class QPushButton;
class QMouseEvent;
class QTimer;

class WhiteboardViewToolbar : public QWidget, public WhiteboardWrapperObserver {
 public:
  enum Tool {
    kHandTool = 0,
    kSelector = 1,
    kFluorescentPen = 2,
    kGraphical = 3,
    kText = 4,
    kEraser = 5,
  };
  enum Action {
    kClose = 0,
    kInsertPicture = 1,
    kScreenshot = 2,
    kClearPage = 3,
    kLineStyle = 4,
    kFillStyle = 5,
    kTextStyle = 6,
  };
  // The wait before the screen is grabbed, so that the conference window
  // is out of the way.
  static constexpr int kScreenShotDelayMs = 300;

  explicit WhiteboardViewToolbar(QWidget* parent);
  WhiteboardViewToolbar(const WhiteboardViewToolbar&) = delete;
  WhiteboardViewToolbar& operator=(const WhiteboardViewToolbar&) = delete;
  ~WhiteboardViewToolbar() override;

  // The bar that exists, or null.
  static WhiteboardViewToolbar* instance();
  static void set_instance(WhiteboardViewToolbar* toolbar);

  // Lays the buttons out in the fewest columns that keep the bar within
  // `height` pixels (all of them in one row when none do), and resizes
  // the bar to its new size.
  void FitHeight(int height);
  int column_count() const { return columns_; }

  QButtonGroup* tool_group() const { return tool_group_; }
  QButtonGroup* action_group() const { return action_group_; }
  // Null unless a screenshot is waiting or running.
  QTimer* screenshot_timer() const { return screenshot_timer_; }
  ScreenShotWindow* screenshot_window() const {
    return screenshot_window_.data();
  }

  void UpdateStyleButtons();
  void OnToolClicked(int id);
  void OnActionClicked(int id);
  void StartScreenShot();
  void OnScreenShotClosed();
  void OnScreenShot(const QPixmap& pixmap);

  // WhiteboardWrapperObserver.
  void OnOperateModeChanged(int32_t old_mode, int32_t new_mode) override;
  void OnDrawBegun() override;
  void OnDrawEnded() override;
  void OnItemTypeChanged(int32_t old_type, int32_t new_type) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void InitUI();
  void CheckTool(int id);
  void InsertPicture();
  void Screenshot();
  void OpenStyleMenu(int id);
  void LayOutButtons(int columns);

  int drag_x_ = 0;
  int drag_y_ = 0;
  QButtonGroup* tool_group_ = nullptr;
  QButtonGroup* action_group_ = nullptr;
  // The tool and action buttons in their order, and their grid.
  std::vector<QPushButton*> buttons_;
  QGridLayout* grid_ = nullptr;
  int columns_ = 1;
  QTimer* screenshot_timer_ = nullptr;
  QPointer<ScreenShotWindow> screenshot_window_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_VIEW_TOOLBAR_H_
