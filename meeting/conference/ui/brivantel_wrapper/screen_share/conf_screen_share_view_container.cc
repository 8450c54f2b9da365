/*
 * Keeps the grid of the viewer window filled, lending its window container to a sharer and taking
 * it back. The flag on a child marks it as spare: acquiring clears the flag, releasing removes the
 * child, and a report of empty cells from the root makes new spares. The root's notices drive both
 * the refilling and the end of viewing, so this object has to stay its observer while children
 * come and go.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_container.h"

#include <QHBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"

namespace conf {

namespace {

ConfScreenShareViewWindowContainer* AsWindowContainer(views::Widget* widget) {
  return dynamic_cast<ConfScreenShareViewWindowContainer*>(widget);
}

}  // namespace

ConfScreenShareViewContainer::ConfScreenShareViewContainer() : QWidget() {
  InitUI();
}

ConfScreenShareViewContainer::~ConfScreenShareViewContainer() {
  // The window containers unsubscribe their viewers as they go, before the
  // root and its native window.
  root_->RemoveAllChildWidgets(true);
  // Unregistered only after the children are gone, so that OnChildWidgetRemoved can still stop
  // viewers in use during the removal above.
  root_->RemoveObserver(this);
  root_.reset();
}

void ConfScreenShareViewContainer::InitUI() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  root_window_ = new BaseNativeWindow(this, true);
  root_ = std::make_unique<Container>(root_window_);
  root_->set_owned_by_client();
  root_->set_spacing(1);
  root_->SetLayoutType(0);
  root_->set_max_children(1);
  root_->AddObserver(this);
  layout->addWidget(root_window_, 0);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (ConfControlCenter* control =
          center ? center->control_center() : nullptr) {
    connect(control, &ConfControlCenter::sig_ChangeScreenShareDisplayMode, this,
            [this](PvShareDesktopDisplayModes mode) {
              SetDisplayMode(static_cast<int>(mode));
            });
  }
}

void ConfScreenShareViewContainer::SetDisplayMode(int mode) {
  for (int i = 0; i < root_->child_count(); ++i) {
    ConfScreenShareViewWindowContainer* container =
        AsWindowContainer(root_->child_at(i));
    // A spare that has never had a sharer has no viewer; it takes the mode from the settings in
    // SetSharer.
    if (container && container->viewer())
      container->SetDisplayMode(mode);
  }
}

ConfScreenShareViewWindowContainer*
ConfScreenShareViewContainer::AcquireWindowContainer() {
  // With a limit of one child, the first call takes the spare and clears its flag; a second call
  // before the release finds neither a flagged child nor room, and returns null.
  if (ConfScreenShareViewWindowContainer* spare =
          AsWindowContainer(root_->FirstFlaggedChild())) {
    spare->SetFlag(false);
    return spare;
  }
  if (!root_->CanAddChild())
    return nullptr;
  ConfScreenShareViewWindowContainer* container = CreateWindowContainer(false);
  root_->LayoutIfVisible();
  return container;
}

void ConfScreenShareViewContainer::ReleaseWindowContainer(
    ConfScreenShareViewWindowContainer* container) {
  if (!container || !root_->Contains(container))
    return;
  root_->RemoveChildWidget(container);
  root_->LayoutIfVisible();
}

ConfScreenShareViewWindowContainer*
ConfScreenShareViewContainer::CreateWindowContainer(bool spare) {
  auto* window = new BaseNativeWindow(root_window_, false);
  auto* container = new ConfScreenShareViewWindowContainer(window);
  // Ids are not reused: the spare made after container 0 was released gets id 1.
  container->SetID(counter_++);
  container->SetFlag(spare);
  root_->AddChildWidget(container);
  return container;
}

void ConfScreenShareViewContainer::OnWidgetEmptyCellsChanged(
    views::Widget* widget,
    int /*previous_empty_cells*/) {
  if (widget != root_.get())
    return;
  const int missing = root_->GetEmptyCellCount();
  if (missing <= 0)
    return;
  for (int i = 0; i < missing; ++i)
    CreateWindowContainer(true);
  root_->LayoutIfVisible();
}

void ConfScreenShareViewContainer::OnChildWidgetRemoved(views::Widget* widget,
                                                        views::Widget* child) {
  if (widget != root_.get())
    return;
  ConfScreenShareViewWindowContainer* container = AsWindowContainer(child);
  // A spare has no sharer to unsubscribe. For a container in use, StopViewing empties the account,
  // so the call in its destructor then returns at once.
  if (container && !container->IsFlagged())
    container->StopViewing();
}

}  // namespace conf
