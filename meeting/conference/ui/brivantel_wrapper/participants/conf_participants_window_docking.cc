// The participants window as a dockable window: popping out and docking
// back, closing, and its maker at the conference's start.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"

namespace conf {
namespace {

bool MakeParticipantsWindow() {
  ConfParticipantsWindow* window = ConfParticipantsWindow::GetInstance(true);
  if (!window)
    return false;
  window->setObjectName(QStringLiteral("participants_window"));
  return true;
}

}  // namespace

void InstallParticipantsWindowMaker(bool install) {
  ConfDataCenter::GetInstance(true)->SetParticipantsWindowMaker(
      install ? &MakeParticipantsWindow : nullptr);
}

void ConfParticipantsWindow::SetPopup(bool popup) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!popup) {
    saved_geometry_ = saveGeometry();
    return;
  }
  setParent(nullptr);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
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

void ConfParticipantsWindow::CloseWidget() {
  if (!parentWidget())
    close();
}

void ConfParticipantsWindow::closeEvent(QCloseEvent* event) {
  if (frame_index_ == -1) {
    event->accept();
    return;
  }
  // The floating window's close button docks it back into its frame.
  event->ignore();
  // PopupParticipants sends the synchronisation state after the signal.
  if (ConfControlCenter* control = ParticipantsControl())
    control->PopupParticipants(frame_index_, false);
}

void ConfParticipantsWindow::OnGeometryTimeout() {
  if (ConfControlCenter* control = ParticipantsControl())
    control->SendSyncState();
}

}  // namespace conf
