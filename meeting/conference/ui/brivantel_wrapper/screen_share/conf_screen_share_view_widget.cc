/*
 * Runs the window for watching a share, from the first UpdateSharer to the close that deletes it.
 * Starting a view borrows a window container, records it under the sharer's account and points it
 * at that account; ending one gives the container back and closes the window. The closing flag
 * separates a final close from one by the user, which only hides the window while a share is
 * shown. Full-screen changes travel both ways between this window and the control center.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_container.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_window_container.h"
#include "widgets/peer_text.h"

namespace conf {

namespace {

ConfScreenShareViewWidget* g_view_widget = nullptr;

}  // namespace

ConfScreenShareViewWidget* ConfScreenShareViewWidget::GetInstance(bool create) {
  if (!g_view_widget && create)
    g_view_widget = new ConfScreenShareViewWidget();
  return g_view_widget;
}

ConfScreenShareViewWidget::ConfScreenShareViewWidget() : BaseWidget(nullptr) {
  InitUI();
}

ConfScreenShareViewWidget::~ConfScreenShareViewWidget() {
  // A window that UpdateSharer has already forgotten may be deleted after its successor was made;
  // the test keeps the successor registered.
  if (g_view_widget == this)
    g_view_widget = nullptr;
}

void ConfScreenShareViewWidget::InitUI() {
  setObjectName(QStringLiteral("screen_share_view_widget"));
  setWindowTitle(QCoreApplication::translate("QObject", "Screen share"));
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center) {
    const QString sheet =
        center->theme().LoadStyleSheet(QStringLiteral("general.qss"));
    if (!sheet.isEmpty())
      setStyleSheet(sheet);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  container_ = new ConfScreenShareViewContainer();
  layout->addWidget(container_);
  // Here the control center's wish reaches the window; changeEvent carries the resulting state
  // back.
  if (ConfControlCenter* control = center ? center->control_center() : nullptr)
    connect(control, &ConfControlCenter::sig_ScreenShareViewFullScreen, this,
            &ConfScreenShareViewWidget::SetFullScreen);
  resize(800, 600);
}

void ConfScreenShareViewWidget::UpdateSharer(const std::string& account,
                                             bool view) {
  if (view) {
    // A window already on the screen keeps its present state, so a repeated start does not force
    // it back to full screen.
    if (!AddSharer(account) || isVisible())
      return;
    ConfDataCenter* center = ConfDataCenter::GetInstance(false);
    if (center && center->settings()->screen_share.auto_view_others_share)
      showFullScreen();
    return;
  }
  // Forgotten before the close because delete-on-close deletes later, from the event loop: a share
  // starting in between gets a new window instead of this dying one. The deferred deletion also
  // lets the rest of this method run after close().
  if (g_view_widget == this)
    g_view_widget = nullptr;
  RemoveSharer(account);
  // Set before close(), or closeEvent would refuse and merely hide the window if another sharer
  // were still in the map.
  closing_ = true;
  close();
  // The main window goes back to the layout another host synchronises.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  Base* engine = center ? center->GetEngine() : nullptr;
  ConfControlCenter* control = center ? center->control_center() : nullptr;
  if (!engine || !control)
    return;
  // One snapshot serves all the tests and the data applied. Nothing is applied when the syncer is
  // the own account.
  const QConfSyncState sync = engine->GetConfSyncState();
  if (sync.Get().syncing() && !sync.Get().syncer().empty() &&
      !center->IsSelfAccount(sync.Get().syncer())) {
    control->ApplySyncState(sync.Get().data());
  }
}

bool ConfScreenShareViewWidget::AddSharer(const std::string& account) {
  ConfScreenShareViewWindowContainer* cell = nullptr;
  // A sharer already shown keeps its container, and SetSharer then changes nothing, but the title
  // below is still refreshed.
  auto found = sharers_.find(account);
  if (found != sharers_.end())
    cell = found->second;
  if (!cell)
    cell = container_->AcquireWindowContainer();
  // While sharer A holds the only cell, a call for B ends here: B gets the prompt, A stays in the
  // map and on the screen, and UpdateSharer shows nothing new.
  if (!cell) {
    RemoveSharer(account);
    ShowTimedPrompt(
        QT_TRANSLATE_NOOP("QObject", "Error"),
        QCoreApplication::translate(
            "QObject", "Not enough window display screen sharing!"));
    return false;
  }
  sharers_[account] = cell;
  cell->SetSharer(account);
  // Stays empty when the attendee is not found; the title is set all the same.
  QString name;
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center) {
    if (std::optional<QConfAttendee> attendee = center->FindAttendee(account))
      name = center->GetAttendeeDisplayName(*attendee);
  }
  setWindowTitle(QCoreApplication::translate("QObject", "Screen share (%1)")
                     .arg(IsolatedPeerText(name)));
  return true;
}

void ConfScreenShareViewWidget::RemoveSharer(const std::string& account) {
  auto found = sharers_.find(account);
  if (found == sharers_.end())
    return;
  ConfScreenShareViewWindowContainer* cell = found->second;
  // Erased before the release, so the map does not keep a pointer to a container that has left the
  // grid.
  sharers_.erase(found);
  if (cell)
    container_->ReleaseWindowContainer(cell);
}

std::string ConfScreenShareViewWidget::GetFirstSharer() const {
  return sharers_.empty() ? std::string() : sharers_.begin()->first;
}

void ConfScreenShareViewWidget::SetFullScreen(bool on) {
  // Acting only on a real difference ends the round trip with changeEvent, which reports each new
  // state to the control center.
  if (on && !isFullScreen())
    showFullScreen();
  else if (!on && isFullScreen())
    showNormal();
}

void ConfScreenShareViewWidget::CloseWidget() {
  closing_ = true;
  close();
}

void ConfScreenShareViewWidget::closeEvent(QCloseEvent* event) {
  // Ignoring the event also prevents delete-on-close from taking effect. The sharer keeps its
  // container, so the picture stays subscribed while the window is hidden.
  if (!closing_ && !sharers_.empty()) {
    // Hidden only: the share goes on and can be opened again. The control
    // center takes the view back, which shows the main window again.
    event->ignore();
    ConfDataCenter* center = ConfDataCenter::GetInstance(false);
    if (ConfControlCenter* control =
            center ? center->control_center() : nullptr) {
      control->ScreenShareHideView(GetFirstSharer(), true);
    }
    hide();
    return;
  }
  event->accept();
}

void ConfScreenShareViewWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    ConfDataCenter* center = ConfDataCenter::GetInstance(false);
    if (ConfControlCenter* control =
            center ? center->control_center() : nullptr) {
      // The state is a set of flags, and full screen can be combined with maximized, hence the
      // mask instead of a comparison.
      control->ScreenShareViewFullScreenState(
          (windowState() & Qt::WindowFullScreen) != 0);
    }
  }
  BaseWidget::changeEvent(event);
}

}  // namespace conf
