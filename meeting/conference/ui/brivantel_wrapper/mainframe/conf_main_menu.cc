/*
 * Builds the menu's entries from the conference state at construction and turns a chosen entry
 * into a call on the control center, the data center or a dialog. Each action holds its command
 * code as its data; the action group sends every trigger to OnActionTriggered, which switches on
 * that code. The two input dialogs run modally and show a message only when the request they send
 * returns an error.
 */
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"

#include <optional>
#include <string>

#include <QAction>
#include <QActionGroup>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_restricted_roles.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

constexpr uint32_t kOrdinaryRole = 0;

// Empty when the own account is not known or the data center finds no attendee for it; callers
// must check before they read the record.
std::optional<QConfAttendee> MainMenuOwnAttendee() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string self = center->GetSelfAccount();
  if (self.empty())
    return std::nullopt;
  return center->FindAttendee(self);
}

// The window the menu's bar stands in: the bar's own button rules would
// reach a dialog made over the bar and swell its title's close button.
QWidget* DialogParent(const QWidget* menu) {
  QWidget* bar = menu->parentWidget();
  return bar ? bar->window() : nullptr;
}

// Synchronisation runs, another account leads it and it is not forced.
bool MainMenuMayRefuseSync() {
  ConferenceSession* session =
      ConfDataCenter::GetInstance(true)->conference_session();
  return session && session->layout_sync()->may_refuse();
}

}  // namespace

ConfMainMenu::ConfMainMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

ConfMainMenu::~ConfMainMenu() = default;

void ConfMainMenu::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const QString style =
      center->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  // A QMenu shows no tool tips by default, and the disabled entries carry one.
  setToolTipsVisible(true);
  const std::optional<QConfAttendee> own = MainMenuOwnAttendee();

  auto* group = new QActionGroup(this);
  // An action group is exclusive by default, and a click could then not clear the checked refuse
  // entry again.
  group->setExclusive(false);
  connect(group, &QActionGroup::triggered, this,
          &ConfMainMenu::OnActionTriggered);
  // Joining the group is what connects an entry: an action added to the menu without it would show
  // but do nothing when clicked.
  auto add = [&](const QString& text, int code, bool available = true) {
    QAction* action = addAction(text);
    action->setData(code);
    group->addAction(action);
    if (!available) {
      action->setEnabled(false);
      action->setToolTip(UnavailableWindowToolTip());
    }
    return action;
  };

  // The entries about the own participant need its record.
  if (own) {
    add(QObject::tr("Conference monitoring"), kMonitoring,
        IsWindowAvailable(ConfWindow::kMonitoring));
    add(QObject::tr("Switch server"), kSwitchServer,
        IsWindowAvailable(ConfWindow::kServerSwitching));
    const uint32_t role = own->Get().role();
    if (!IsBarRestrictedRole(role)) {
      add(QObject::tr("Modify nickname"), kModifyNickname);
      // Two conditions beyond the unrestricted role: role 0 without the keynote speaker flag gets
      // the entry, role 0 with the flag or another role does not.
      if (role == kOrdinaryRole &&
          (own->Get().flags() & kAttendeeKeynoteSpeaker) == 0) {
        add(QObject::tr("Apply temp administrator"), kApplyTempAdministrator);
      }
    }
    if (MainMenuMayRefuseSync()) {
      QAction* refuse = add(QObject::tr("Refuse synchronization"), kRefuseSync);
      refuse->setCheckable(true);
      // The check mark shows the present state of whiteboard_editable(), the same setting the
      // handler changes, so reopening the menu shows the last choice that took effect.
      refuse->setChecked(center->whiteboard_editable());
    }
    addSeparator();
  }
  add(QObject::tr("More function"), kMoreFunction);
  add(QObject::tr("System setting"), kSystemSetting,
      IsWindowAvailable(ConfWindow::kSystemSetting));
  addSeparator();
  add(QObject::tr("Exit conference"), kExitConference);
}

// Separators carry no code and are passed over; an entry's data reads back as the integer that add
// stored.
QAction* ConfMainMenu::FindAction(int code) const {
  for (QAction* action : actions()) {
    if (!action->isSeparator() && action->data().toInt() == code)
      return action;
  }
  return nullptr;
}

void ConfMainMenu::OnActionTriggered(QAction* action) {
  if (!action || !action->isEnabled())
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  switch (action->data().toInt()) {
    case kMoreFunction: {
      ConfMainframeHost* primary = center->FindPrimaryMainframe();
      auto* dialog =
          new ConfMoreFunctionsDialog(primary ? primary->window() : nullptr);
      dialog->show();
      return;
    }
    case kModifyNickname:
      ModifyNickname();
      return;
    case kApplyTempAdministrator:
      ApplyTempAdministrator();
      return;
    case kRefuseSync:
      // A checkable action flips before it sends triggered, so isChecked() is already the state
      // the user asked for and is passed on without negation.
      if (cc)
        cc->SetWhiteboardEditable(action->isChecked(), true);
      return;
    case kSystemSetting:
      if (cc)
        cc->ShowSettingDialog(0);
      return;
    case kExitConference:
      if (cc)
        cc->Exit();
      return;
    case kMonitoring:
      center->ShowMonitorWindow(center->GetSelfAccount());
      return;
    case kSwitchServer:
      center->ShowSwitchServerWindow();
      return;
    default:
      return;
  }
}

void ConfMainMenu::ModifyNickname() {
  // Read again here and not kept from InitUI, as the own record may have changed or gone while the
  // menu stood open.
  const std::optional<QConfAttendee> own = MainMenuOwnAttendee();
  if (!own)
    return;
  const std::string& name = own->Get().name();
  // An attendee without a name is offered its account as the starting text.
  const QString initial =
      QString::fromStdString(name.empty() ? own->Get().base().account() : name);
  CustomInputDialog dialog(initial, true, DialogParent(this));
  dialog.setMinimumWidth(kDialogMinWidth);
  dialog.SetTitle(QObject::tr("Modify nickname"));
  dialog.SetInputLabel(QObject::tr("Please enter the new nickname:"));
  dialog.SetButtonTexts(QObject::tr("Modify"), QObject::tr("Cancel"));
  // exec() runs its own event loop, in which the conference may change. The control center is
  // therefore fetched after it, and nothing below uses the menu itself.
  if (dialog.exec() != QDialog::Accepted)
    return;
  const QString text = dialog.GetText();
  ConfControlCenter* cc = ConfDataCenter::GetInstance(true)->control_center();
  if (text.isEmpty() || !cc)
    return;
  // Zero means success and shows nothing; another result goes into the toast as text and number.
  const int result = cc->ChangeNickname(text.toStdString());
  if (result != 0) {
    ShowToast(ErrorCodeText(
                  QT_TRANSLATE_NOOP(
                      "QObject", "Modify nickname failure! %1(Error code %2)"),
                  result),
              nullptr, kToastMs);
  }
}

void ConfMainMenu::ApplyTempAdministrator() {
  // Starts from an empty field, and the input is masked further down because the code is a
  // credential.
  CustomInputDialog dialog(QString(), false, DialogParent(this));
  dialog.setMinimumWidth(kDialogMinWidth);
  dialog.SetTitle(QObject::tr("Apply temp administrator"));
  dialog.SetInputLabel(QObject::tr(
      "Please enter the temporary administrator application code:"));
  dialog.SetPasswordMode(true);
  dialog.SetButtonTexts(QObject::tr("OK"), QObject::tr("Cancel"));
  if (dialog.exec() != QDialog::Accepted)
    return;
  ConfControlCenter* cc = ConfDataCenter::GetInstance(true)->control_center();
  // Checked after the dialog has closed, since the control center may have gone while it was open;
  // the input is then dropped without a message.
  if (!cc)
    return;
  // The code goes as typed, an empty one too: the server judges it.
  const int32_t result =
      cc->ApplyTempAdministratorWithPassword(dialog.GetText().toStdString());
  if (result != 0) {
    MessagePromptWidget::Prompt(
        QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP(
                "QObject",
                "Apply temp administrator failure! %1(Error code %2)"),
            result),
        kPromptMilliseconds, QString(), QString(), nullptr);
  }
}

}  // namespace conf
