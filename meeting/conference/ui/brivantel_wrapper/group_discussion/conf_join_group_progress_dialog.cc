/*
 * Shows a progress window while a room entry runs and turns the entry's result into a close, a
 * second attempt or the end of the conference. Start sends the request, OnEnterConference receives
 * later results as an observer of the business wrapper, and slot_EnterResult closes the dialog,
 * reached through a queued signal. They share target_, which selects the texts and decides whether
 * a failed entry falls back to the startup room. Start writes to a label made in SetupContent, so
 * the content has to exist first.
 */
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_join_group_progress_dialog.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// The entry is still under way: another result follows.
constexpr int32_t kEntryPending = -2005;

// Null when there is no data center or no wrapper; the constructor and destructor then skip the
// observer calls.
ConfBusinessWrapper* ProgressWrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

ConfJoinGroupProgressDialog::ConfJoinGroupProgressDialog(QWidget* parent)
    : CustomDialog(parent) {
  set_draggable(false);
  // Called from this constructor's body, so virtual calls made inside InitUI reach this class's
  // overrides; from the base constructor they would not.
  InitUI();
  SetTitleBarVisible(false);
  if (ConfBusinessWrapper* wrapper = ProgressWrapper())
    wrapper->AddObserver(this);
}

ConfJoinGroupProgressDialog::~ConfJoinGroupProgressDialog() {
  if (ConfBusinessWrapper* wrapper = ProgressWrapper())
    wrapper->RemoveObserver(this);
}

void ConfJoinGroupProgressDialog::SetupContent(QWidget* workspace) {
  setMinimumSize(460, 200);
  setAttribute(Qt::WA_DeleteOnClose);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  ApplyGroupStyleSheet(this);
  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addStretch();
  wait_label_ = new QLabel(workspace);
  wait_label_->setObjectName("wait_label");
  wait_label_->setFixedSize(kAnimationSize, kAnimationSize);
  wait_label_->setScaledContents(true);
  movie_ = new QMovie(theme.GetThemeImagePath("mainframe/loading.gif"), {},
                      wait_label_);
  movie_->setScaledSize(QSize(kAnimationSize, kAnimationSize));
  wait_label_->setMovie(movie_);
  movie_->start();
  layout->addWidget(wait_label_, 0, Qt::AlignCenter);
  text_label_ = new QLabel(workspace);
  text_label_->setTextFormat(Qt::PlainText);
  text_label_->setAlignment(Qt::AlignCenter);
  layout->addWidget(text_label_, 0, Qt::AlignHCenter);
  layout->addStretch();
  // Queued, so the slot runs from the event loop after Start or the observer callback has
  // returned, and the dialog does not close in the middle of the wrapper's notification.
  connect(this, &ConfJoinGroupProgressDialog::sig_EnterResult, this,
          &ConfJoinGroupProgressDialog::slot_EnterResult, Qt::QueuedConnection);
}

bool ConfJoinGroupProgressDialog::AllowEscapeClose() {
  return false;
}

bool ConfJoinGroupProgressDialog::TargetIsVenue() const {
  return target_ == ConfDataCenter::GetInstance(true)->GetStartupRoomId();
}

void ConfJoinGroupProgressDialog::Start(uint32_t room_id) {
  target_ = room_id;
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  // Without a control center, -2000 takes the place of the request's result, so this case also
  // ends in the branch below. That branch does not try the main venue, even when the target is a
  // group.
  const int result = control ? control->EnterConferenceRoom(room_id) : -2000;
  if (result != 0) {
    emit sig_EnterResult(result);
    return;
  }
  text_label_->setText(TargetIsVenue()
                           ? QObject::tr("Returning to the main venue...")
                           : QObject::tr("Entering the group discussion..."));
}

void ConfJoinGroupProgressDialog::OnEnterConference(int32_t result) {
  if (result == kEntryPending)
    return;
  // A failed venue entry is passed on, not retried. For a group failing with, say, 5, the code
  // below calls Start with the startup room's id, which replaces target_; if that entry fails too,
  // this condition holds and the attempts end.
  if (result == 0 || TargetIsVenue()) {
    MessageBoxWidget::CloseAll();
    emit sig_EnterResult(result);
    return;
  }
  ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                              "QObject",
                              "Enter group discussion failure! %1(Error code "
                              "%2)"),
                          result),
            this, kToastMs);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfBusinessWrapper* wrapper = center->business_wrapper();
      wrapper && wrapper->business()) {
    wrapper->business()->ExitConference(0);
  }
  center->ResetConferenceState();
  center->set_returned_to_venue(true);
  Start(center->GetStartupRoomId());
}

void ConfJoinGroupProgressDialog::slot_EnterResult(int result) {
  // Fetched before accept() or reject(), so the steps after the close no longer need this dialog.
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (result == 0) {
    accept();
    if (control)
      control->EnterGroupDiscussion();
    return;
  }
  MessageBoxWidget::Critical(
      this, QObject::tr("Error"),
      ErrorCodeText(
          TargetIsVenue()
              ? QT_TRANSLATE_NOOP(
                    "QObject", "Return main venue failure! %1(Error code %2)")
              : QT_TRANSLATE_NOOP(
                    "QObject",
                    "Enter group discussion failure! %1(Error code %2)"),
          result),
      QString(), true);
  reject();
  if (control)
    emit control->sig_ExitConference();
}

void ConfJoinGroupProgressDialog::OnSelfAttendeeEnter(
    const QConfAttendee& own) {
  ConfDataCenter::GetInstance(true)->GetAccountInfo(own->base().account());
}

void ConfJoinGroupProgressDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  for (const QConfAttendee& attendee : attendees)
    center->GetAccountInfo(attendee->base().account());
}

void ConfJoinGroupProgressDialog::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  OnAttendeesAdded(new_records);
}

bool ConfJoinGroupProgressDialog::ShowOver(QWidget* parent, uint32_t room_id) {
  auto* dialog = new ConfJoinGroupProgressDialog(parent);
  // Sized before the move because centring uses the dialog's width and height: 460 wide over a
  // window at x 100 and 1000 wide gives 100 + 540 / 2 = 370. Without a parent the dialog is not
  // moved.
  dialog->adjustSize();
  if (const QWidget* window = parent ? parent->window() : nullptr) {
    const QRect frame = window->geometry();
    dialog->move(frame.x() + (frame.width() - dialog->width()) / 2,
                 frame.y() + (frame.height() - dialog->height()) / 2);
  }
  dialog->show();
  dialog->Start(room_id);
  // True even when the entry was refused at once; that outcome arrives later through the queued
  // signal.
  return true;
}

}  // namespace conf
