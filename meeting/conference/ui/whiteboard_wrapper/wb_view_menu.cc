/*
 * Builds the "View" menu from the tool-bar target's present state and sends the user's choices
 * back to it as commands. Zoom and ZoomMode fetch the target on each call, so the menu still opens
 * without one: commands then do nothing and the label reads 100%. After a zoom button's command
 * the label and the fit checks are read back from the target, not worked out here.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_view_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidgetAction>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace {

// The views' zoom modes: an explicit scale, fit the page, fit the width.
constexpr int32_t kZoomModeFree = 0;
constexpr int32_t kZoomModeFitPage = 1;
constexpr int32_t kZoomModeFitWidth = 2;
constexpr int kZoomIconSize = 18;

void Zoom(int32_t command) {
  if (wb::IWBToolBar::Target* target = WbToolBarTarget())
    target->ExecuteZoomCommand(command);
}

// Without a target the mode counts as free, which leaves both fit actions unchecked.
int32_t ZoomMode() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  return target ? target->GetZoom().mode : kZoomModeFree;
}

}  // namespace

WBViewMenu::WBViewMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

WBViewMenu::~WBViewMenu() = default;

void WBViewMenu::InitUI() {
  setObjectName("wb_view_menu");
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  // The sheets are joined in this order so that, between rules of equal weight, those of
  // whiteboard_menu.qss win over the general ones.
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_menu.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);

  fit_group_ = new QActionGroup(this);
  fit_group_->setExclusive(true);
  // QActionGroup::triggered answers activation by the user, not setChecked, so marking the current
  // mode below sends no zoom command.
  connect(fit_group_, &QActionGroup::triggered, this,
          [this](QAction* action) { OnFitActionTriggered(action); });
  const int32_t mode = ZoomMode();
  QAction* fit_window =
      addAction(WbTr(QT_TRANSLATE_NOOP("QObject", "Fit to window")));
  fit_window->setObjectName("fit_window_action");
  fit_window->setData(static_cast<int>(kFitWindow));
  fit_window->setCheckable(true);
  fit_window->setChecked(mode == kZoomModeFitPage);
  fit_group_->addAction(fit_window);
  QAction* fit_width =
      addAction(WbTr(QT_TRANSLATE_NOOP("QObject", "Fit to width")));
  fit_width->setObjectName("fit_width_action");
  fit_width->setData(static_cast<int>(kFitWidth));
  fit_width->setCheckable(true);
  fit_width->setChecked(mode == kZoomModeFitWidth);
  fit_group_->addAction(fit_width);
  addSeparator();

  auto* zoom_row = new QWidget(this);
  auto* row = new QHBoxLayout(zoom_row);
  row->setSpacing(0);
  row->setContentsMargins(10, 0, 5, 0);
  auto* icon = new QLabel(zoom_row);
  icon->setObjectName("zoom_icon_label");
  icon->setFixedSize(kZoomIconSize, kZoomIconSize);
  row->addWidget(icon);
  row->addSpacing(10);
  row->addWidget(
      new QLabel(WbTr(QT_TRANSLATE_NOOP("QObject", "Zoom")), zoom_row));
  auto* zoom_out = new QPushButton(zoom_row);
  zoom_out->setObjectName("zoom_out_button");
  zoom_out->setToolTip(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Zoom out(Ctrl + Minus key)")));
  row->addWidget(zoom_out);
  auto* zoom_reset = new QPushButton(zoom_row);
  zoom_reset->setObjectName("zoom_reset_button");
  row->addWidget(zoom_reset);
  auto* zoom_in = new QPushButton(zoom_row);
  zoom_in->setObjectName("zoom_in_button");
  zoom_in->setToolTip(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Zoom in(Ctrl + Plus key)")));
  row->addWidget(zoom_in);
  connect(zoom_out, &QPushButton::clicked, this, [this] { OnZoomOut(); });
  connect(zoom_reset, &QPushButton::clicked, this, [this] { OnZoomReset(); });
  connect(zoom_in, &QPushButton::clicked, this, [this] { OnZoomIn(); });
  // A plain action cannot hold several buttons, so the whole row goes into the menu as the default
  // widget of one QWidgetAction, which takes ownership of it.
  auto* zoom_action = new QWidgetAction(this);
  zoom_action->setDefaultWidget(zoom_row);
  addAction(zoom_action);
  addSeparator();

  // In an exclusive group a click does not uncheck the checked action, but triggered still
  // arrives. The group therefore reports the click both for showing and for hiding the thumbnails.
  auto* thumbnail_group = new QActionGroup(this);
  thumbnail_group->setExclusive(true);
  QAction* thumbnail =
      addAction(WbTr(QT_TRANSLATE_NOOP("QObject", "Thumbnail")));
  thumbnail->setObjectName("thumbnail_action");
  thumbnail->setCheckable(true);
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  thumbnail->setChecked(target && target->IsThumbnailShown());
  thumbnail_group->addAction(thumbnail);
  connect(thumbnail_group, &QActionGroup::triggered, this,
          [this](QAction*) { OnThumbnailTriggered(); });
  // Comes last because it looks the reset button up by name and walks fit_group_; both must exist
  // by now.
  UpdateZoomLabel();
}

void WBViewMenu::OnFitActionTriggered(QAction* action) {
  if (!action)
    return;
  // The data holds a Fit value. Those start at 1, so an action without data, read as 0, falls to
  // the default and does nothing.
  switch (action->data().toInt()) {
    case kFitWindow:
      Zoom(wb::kZoomCommandFitPage);
      break;
    case kFitWidth:
      Zoom(wb::kZoomCommandFitWidth);
      break;
    default:
      break;
  }
}

void WBViewMenu::OnZoomOut() {
  Zoom(wb::kZoomCommandOut);
  UpdateZoomLabel();
}

// Goes to actual size, whatever percentage the button shows at the time.
void WBViewMenu::OnZoomReset() {
  Zoom(wb::kZoomCommandActualSize);
  UpdateZoomLabel();
}

void WBViewMenu::OnZoomIn() {
  Zoom(wb::kZoomCommandIn);
  UpdateZoomLabel();
}

// Toggles by the target's own state, not by the action's check mark, which stays set when a
// checked action is clicked.
void WBViewMenu::OnThumbnailTriggered() {
  if (wb::IWBToolBar::Target* target = WbToolBarTarget())
    target->ShowThumbnails(!target->IsThumbnailShown());
}

void WBViewMenu::UpdateZoomLabel() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  if (auto* button = findChild<QPushButton*>("zoom_reset_button")) {
    const double scale = target ? target->GetZoomScale() : 1.0;
    // The cast drops the fraction: a scale of 0.667 shows as "66%".
    button->setText(QStringLiteral("%1%").arg(static_cast<int>(scale * 100)));
  }
  // An exclusive QActionGroup may have no checked action, so both can be cleared from code. In a
  // fit mode the marks are left as they are.
  if (ZoomMode() == kZoomModeFree) {
    for (QAction* action : fit_group_->actions())
      action->setChecked(false);
  }
}
