#include "meeting/conference/ui/brivantel_wrapper/conf_entry_dialog.h"

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/message_box_widget.h"

namespace conf {

ConfEntryDialog::ConfEntryDialog() : CustomDialog(nullptr) {
  if (ConfBusinessWrapper* wrapper =
          ConfDataCenter::GetInstance(true)->business_wrapper()) {
    wrapper->AddObserver(this);
  }
}

ConfEntryDialog::~ConfEntryDialog() {
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = data_center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
}

void ConfEntryDialog::SetDialogTitle(const QString& title) {
  SetTitle(title);
  setWindowTitle(title);
}

void ConfEntryDialog::ApplyGeneralStyleSheet() {
  const QString style =
      ConfDataCenter::GetInstance(true)->theme().LoadStyleSheet("general.qss");
  if (!style.isEmpty())
    setStyleSheet(style);
}

QString ConfEntryDialog::EntryFailureText(int32_t code) {
  return QObject::tr("Enter conference room failure! %1(Error code %2)")
      .arg(GetErrorText(code))
      .arg(code);
}

void ConfEntryDialog::LeaveConference() {
  if (ConfBusinessWrapper* wrapper =
          ConfDataCenter::GetInstance(true)->business_wrapper();
      wrapper && wrapper->business()) {
    wrapper->business()->ExitConference(1);
  }
}

void ConfEntryDialog::OnConnectionStateChanged(int32_t result) {
  MessageBoxWidget::Critical(
      this, QObject::tr("Error"),
      QObject::tr("Disconnect from the server! %1(Error code %2)")
          .arg(GetErrorText(result))
          .arg(result));
  reject();
}

void ConfEntryDialog::OnSelfAttendeeEnter(const QConfAttendee& own) {
  ConfDataCenter::GetInstance(true)->GetAccountInfo(own.Get().base().account());
}

void ConfEntryDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  for (const QConfAttendee& attendee : attendees)
    data_center->GetAccountInfo(attendee.Get().base().account());
}

}  // namespace conf
