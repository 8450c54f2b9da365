#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"

#include <QHBoxLayout>

#include "core/jviews/widget/widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_module_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"

namespace conf {
namespace {

void SetHolderVisible(QWidget* holder, bool visible) {
  if (visible && holder->isHidden())
    holder->show();
  else if (!visible && !holder->isHidden())
    holder->hide();
}

}  // namespace

ConfMainframeWorkspace::ConfMainframeWorkspace(int frame_index, QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index) {
  InitUI();
}

ConfMainframeWorkspace::~ConfMainframeWorkspace() {
  function_panel_.reset();
  module_panel_.reset();
  // The function panel gives a video area it held back without parent; no
  // holder or window has it then, so it goes with the workspace.
  if (video_widget_ && !video_widget_->parentWidget())
    delete video_widget_.data();
}

ConfFrameVideoArea* ConfMainframeWorkspace::video_area() const {
  return video_widget_ ? video_area_ : nullptr;
}

void ConfMainframeWorkspace::InitUI() {
  auto* row = new QHBoxLayout(this);
  row->setSpacing(1);
  row->setContentsMargins(0, 0, 0, 0);
  left_holder_ = new WidgetContainer(this);
  left_holder_->setMinimumWidth(kLeftMinimumWidth);
  row->addWidget(left_holder_, 0);
  center_holder_ = new WidgetContainer(this);
  row->addWidget(center_holder_, 0);
  right_holder_ = new WidgetContainer(this);
  right_holder_->setFixedWidth(kRightWidth);
  row->addWidget(right_holder_, 0);

  if (frame_index_ == 0) {
    GetVideoContainerPanel();
    GetModulePanel();
    GetFunctionPanel();
  }

  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    connect(control, &ConfControlCenter::sig_PopupVideoContainer, this,
            &ConfMainframeWorkspace::OnPopupVideoContainer);
    connect(control, &ConfControlCenter::sig_FoldLeftPanel, this,
            &ConfMainframeWorkspace::OnFoldLeftPanel);
    connect(control, &ConfControlCenter::sig_FoldRightPanel, this,
            &ConfMainframeWorkspace::OnFoldRightPanel);
  }
}

void ConfMainframeWorkspace::GetVideoContainerPanel() {
  if (!video_widget_) {
    video_area_ = MakeVideoArea(frame_index_, this);
    if (!video_area_ || !video_area_->widget()) {
      video_area_ = nullptr;
      return;
    }
    video_widget_ = video_area_->widget();
    video_widget_->setObjectName(QStringLiteral("video_container"));
    // The first layout is no change of the arrangement: nothing is sent,
    // and a send asked for meanwhile is dropped.
    // An outer batch keeps its count.
    int& deferral = ConfDataCenter::GetInstance(true)->sync_deferral();
    const int outer = deferral;
    ++deferral;
    video_area_->SetScreenLayout(kStandardLayout, false);
    deferral = outer;
  }
  left_holder_->Hold(video_widget_);
}

void ConfMainframeWorkspace::GetModulePanel() {
  if (!module_panel_)
    module_panel_ = std::make_unique<ConfModulePanel>(frame_index_, this);
  center_holder_->Hold(module_panel_.get());
}

void ConfMainframeWorkspace::GetFunctionPanel() {
  if (!function_panel_) {
    function_panel_ = std::make_unique<ConfFunctionPanel>(frame_index_, this);
    function_panel_->setObjectName(QStringLiteral("function_panel"));
  }
  right_holder_->Hold(function_panel_.get());
}

void ConfMainframeWorkspace::SetLeftPanelVisible(bool visible) {
  SetHolderVisible(left_holder_, visible);
}

void ConfMainframeWorkspace::SetCenterPanelVisible(bool visible) {
  SetHolderVisible(center_holder_, visible);
}

void ConfMainframeWorkspace::SetRightPanelVisible(bool visible) {
  SetHolderVisible(right_holder_, visible);
}

void ConfMainframeWorkspace::TransferVideoContainer(bool transfer) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (transfer) {
    QWidget* held = left_holder_->TakeWidget();
    if (!held)
      return;
    if (control)
      control->TransferVideoContainer(frame_index_, held, true);
    return;
  }
  if (left_holder_->widget)
    return;
  if (control)
    control->TransferVideoContainer(frame_index_, video_widget_, false);
  GetVideoContainerPanel();
}

void ConfMainframeWorkspace::OnPopupVideoContainer(int frame_index,
                                                   bool popup) {
  ConfFrameVideoArea* area = video_area();
  if (frame_index != frame_index_ || !area)
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* control = center->control_center();
  const bool training = center->screen_tables().GetFrameMainLayout(
                            frame_index_) == kTrainingLayout;
  views::Widget* cells = area->cell_tree();
  if (popup) {
    if (!training)
      left_holder_->TakeWidget();
    else if (control)
      control->TransferVideoContainer(frame_index_, video_widget_, false);
    ConfPopupVideoContainerWindow* window =
        ConfPopupVideoContainerWindow::GetInstance(true);
    if (window->video_panel() != video_widget_)
      window->AddVideoPanel(video_widget_);
    if (cells)
      cells->AddObserver(window);
    area->SetPoppedOut(true);
    window->SetShown(true);
    return;
  }
  ConfPopupVideoContainerWindow* window =
      ConfPopupVideoContainerWindow::GetInstance(false);
  if (!window || window->video_panel() != video_widget_)
    return;
  window->RemoveVideoPanel(video_widget_);
  if (cells)
    cells->RemoveObserver(window);
  window->SetShown(false);
  area->SetPoppedOut(false);
  if (!training)
    GetVideoContainerPanel();
  else if (control)
    control->TransferVideoContainer(frame_index_, video_widget_, true);
  video_widget_->show();
}

void ConfMainframeWorkspace::OnFoldLeftPanel(int frame_index, bool fold) {
  if (frame_index != frame_index_)
    return;
  SetLeftPanelVisible(!fold);
}

void ConfMainframeWorkspace::OnFoldRightPanel(int frame_index, bool fold) {
  if (frame_index != frame_index_)
    return;
  SetRightPanelVisible(!fold);
}

}  // namespace conf
