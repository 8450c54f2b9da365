// ConfMainframeWorkspace: the middle band of a main frame, a row of three
// one-widget holders: left the video area, centre the module panel, right
// the function panel. The primary frame (index 0) fills all three when it
// is built; a frame of a further screen starts empty and gets only its
// video area. The video area moves into the function panel's bottom area
// for the Training layout and back (TransferVideoContainer), and into the
// popped-out video container window and back (OnPopupVideoContainer); the
// fold signals hide and show the left and right holders.
//
// UI thread only; the control center's signals arrive as direct calls.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_WORKSPACE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_WORKSPACE_H_

#include <QPointer>

#include <memory>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"

namespace conf {

class ConfFunctionPanel;
class ConfModulePanel;
class ConfFrameVideoArea;
class WidgetContainer;

class ConfMainframeWorkspace : public BaseWidget {
 public:
  static constexpr int kLeftMinimumWidth = 180;
  static constexpr int kRightWidth = 280;

  ConfMainframeWorkspace(int frame_index, QWidget* parent);
  ConfMainframeWorkspace(const ConfMainframeWorkspace&) = delete;
  ConfMainframeWorkspace& operator=(const ConfMainframeWorkspace&) = delete;
  // The function panel first (it gives back a video area it holds), then
  // the module panel; a video area that no holder or window has is
  // deleted.
  ~ConfMainframeWorkspace() override;

  // Each makes its panel on first use and puts it into its holder. The
  // video area's first layout (Standard) sends no synchronisation state.
  void GetVideoContainerPanel();
  void GetModulePanel();
  void GetFunctionPanel();

  void SetLeftPanelVisible(bool visible);
  void SetCenterPanelVisible(bool visible);
  void SetRightPanelVisible(bool visible);

  // True hands the video area from the left holder to the function panel
  // (announced with sig_TransferVideoContainer); false takes it back.
  void TransferVideoContainer(bool transfer);

  // The control center's sig_PopupVideoContainer: true moves the video
  // area into the popped-out container window (made when missing), false
  // brings it back from there to where the frame's layout keeps it.
  void OnPopupVideoContainer(int frame_index, bool popup);
  void OnFoldLeftPanel(int frame_index, bool fold);
  void OnFoldRightPanel(int frame_index, bool fold);

  int frame_index() const { return frame_index_; }
  WidgetContainer* left_holder() const { return left_holder_; }
  WidgetContainer* center_holder() const { return center_holder_; }
  WidgetContainer* right_holder() const { return right_holder_; }
  // Null while the frame has no video area (none made yet, or no video
  // area factory), also once Qt deleted its widget.
  ConfFrameVideoArea* video_area() const;
  QWidget* video_area_widget() const { return video_widget_.data(); }
  ConfModulePanel* module_panel() const { return module_panel_.get(); }
  ConfFunctionPanel* function_panel() const { return function_panel_.get(); }

 private:
  void InitUI();

  const int frame_index_;
  WidgetContainer* left_holder_ = nullptr;
  WidgetContainer* center_holder_ = nullptr;
  WidgetContainer* right_holder_ = nullptr;
  ConfFrameVideoArea* video_area_ = nullptr;
  QPointer<QWidget> video_widget_;
  std::unique_ptr<ConfModulePanel> module_panel_;
  std::unique_ptr<ConfFunctionPanel> function_panel_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_WORKSPACE_H_
