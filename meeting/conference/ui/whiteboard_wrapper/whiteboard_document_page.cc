#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_item_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"

WhiteboardDocumentPage::WhiteboardDocumentPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
  if (WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper())
    wrapper->AddObserver(this);
}

WhiteboardDocumentPage::~WhiteboardDocumentPage() {
  if (WbDataCenter* center = WbDataCenter::GetInstance(false)) {
    if (WhiteboardWrapper* wrapper = center->wrapper()) {
      wrapper->RemoveObserver(this);
      wrapper->Uninitialize();
    }
  }
  // Once shown it belongs to the views' widget, which the views have just
  // destroyed or will; before that it has no owner but the page.
  delete item_toolbar_.data();
}

void WhiteboardDocumentPage::InitUI() {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("whiteboard_view.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new WhiteboardDocumentToolbar(this);
  toolbar->setObjectName("doc_toolbar");
  column->addWidget(toolbar, 0);
  container_ = new QWidget(this);
  container_->setObjectName("wb_views_container");
  // The views fill the page below the tool bar.
  column->addWidget(container_, 1);
  if (WhiteboardWrapper* wrapper = center->wrapper())
    wrapper->Initialize(container_);

  item_toolbar_ = new WhiteboardItemToolbar();
  item_toolbar_->hide();
  if (WbControlCenter* hub = center->control_center()) {
    connect(hub, &WbControlCenter::sig_ShowViewToolbar, this,
            [this](bool show) { OnShowViewToolbar(show); });
  }
  show_timer_ = new QTimer(this);
  show_timer_->setSingleShot(true);
  connect(show_timer_, &QTimer::timeout, this, [this] {
    if (item_toolbar_)
      item_toolbar_->show();
  });
}

void WhiteboardDocumentPage::OnShowViewToolbar(bool show) {
  // A false closes the bar itself.
  if (!show)
    return;
  WhiteboardViewToolbar* toolbar = WhiteboardViewToolbar::instance();
  if (!toolbar) {
    toolbar = new WhiteboardViewToolbar(this);
    WhiteboardViewToolbar::set_instance(toolbar);
  }
  PlaceViewToolbar();
  toolbar->show();
  toolbar->raise();
}

void WhiteboardDocumentPage::PlaceViewToolbar() {
  WhiteboardViewToolbar* toolbar = WhiteboardViewToolbar::instance();
  if (!toolbar)
    return;
  const QRect page = geometry();
  // A low window gets the buttons in more columns, never a bar running
  // off the bottom.
  // (The bar's place is the page's own corner offset by where the page
  // stands in its parent, as it always was.)
  toolbar->FitHeight(page.height() - page.y() - kViewToolbarTop -
                     kViewToolbarBottomGap);
  toolbar->move(
      page.x() + page.width() - toolbar->width() - kViewToolbarRightGap,
      page.y() + kViewToolbarTop);
}

void WhiteboardDocumentPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceViewToolbar();
}

void WhiteboardDocumentPage::OnShowPopupMenu(void* parent,
                                             const gfx::Rect& /*bounds*/,
                                             const gfx::Point& anchor,
                                             int32_t mask,
                                             const wb::WBItemDrawConfig& config,
                                             base::TimeDelta delay) {
  show_timer_->stop();
  if (!item_toolbar_)
    return;
  item_toolbar_->SetItemState(mask, config);
  QButtonGroup* buttons = item_toolbar_->button_group();
  if (QAbstractButton* line =
          buttons->button(WhiteboardItemToolbar::kLineStyle)) {
    line->setVisible((mask & 0x3) && !(mask & wb::kDrawFont));
  }
  if (QAbstractButton* fill =
          buttons->button(WhiteboardItemToolbar::kFillStyle))
    fill->setVisible(mask & wb::kDrawBrushColor);
  if (QAbstractButton* text =
          buttons->button(WhiteboardItemToolbar::kTextStyle))
    text->setVisible(mask & wb::kDrawFont);
  // A second request while shown keeps the bar where it is.
  if (item_toolbar_->isVisible())
    return;
  auto* widget = static_cast<QWidget*>(parent);
  if (widget && item_toolbar_->parentWidget() != widget)
    item_toolbar_->setParent(widget);
  item_toolbar_->adjustSize();
  item_toolbar_->move(anchor.x(), anchor.y());
  const int64_t delay_ms = delay.InMilliseconds();
  if (delay_ms > 0)
    show_timer_->start(static_cast<int>(delay_ms));
  else
    item_toolbar_->show();
}

void WhiteboardDocumentPage::OnHidePopupMenu() {
  show_timer_->stop();
  if (item_toolbar_)
    item_toolbar_->hide();
}

void WhiteboardDocumentPage::OnQueryPopupMenu(bool* visible, bool* handled) {
  // Also while the bar waits to appear, so that the views withdraw a
  // pending pop-up when the selection goes.
  if (visible) {
    *visible = (item_toolbar_ && item_toolbar_->isVisible()) ||
               show_timer_->isActive();
  }
  if (handled)
    *handled = true;
}
