// The text chat as a dockable window: popping out and docking back,
// closing, and the unread count of a floating window.
#include <QCloseEvent>
#include <QEvent>
#include <QSize>

#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_popup.h"

namespace conf {
namespace {

ConfControlCenter* DockingControlCenter() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

}  // namespace

void ConfTextMessageWindow::SetPopup(bool popup) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!popup) {
    removeEventFilter(this);
    saved_geometry_ = saveGeometry();
    return;
  }
  installEventFilter(this);
  ShowDockablePopup(this, saved_geometry_, QSize(kPopupWidth, kPopupHeight));
}

void ConfTextMessageWindow::CloseWidget() {
  if (!parentWidget())
    close();
}

void ConfTextMessageWindow::closeEvent(QCloseEvent* event) {
  if (frame_index_ == -1) {
    event->accept();
    return;
  }
  // The floating window's close button docks it back into its frame.
  event->ignore();
  if (ConfControlCenter* control = DockingControlCenter())
    control->PopupTextMessage(frame_index_, false);
}

bool ConfTextMessageWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::WindowActivate)
    ClearUnreadCount();
  return BaseWidget::eventFilter(watched, event);
}

void ConfTextMessageWindow::OnGeometryTimeout() {
  if (ConfControlCenter* control = DockingControlCenter())
    control->SendSyncState();
}

}  // namespace conf
