// The text chat as a dockable window: popping out and docking back,
// closing, and the unread count of a floating window.
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_text_message_window.h"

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
  setParent(nullptr);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  installEventFilter(this);
  if (saved_geometry_.isEmpty()) {
    resize(kPopupWidth, kPopupHeight);
    QScreen* screen = this->screen();
    if (!screen)
      screen = QGuiApplication::primaryScreen();
    if (screen) {
      const QRect area = screen->geometry();
      move(area.x() + (area.width() - kPopupWidth) / 2,
           area.y() + (area.height() - kPopupHeight) / 2);
    }
  } else {
    restoreGeometry(saved_geometry_);
  }
  show();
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
