/*
 * Lets the user tick one participant and sends that account to the business module, then waits for
 * the answer as an observer of the business wrapper. OnAuthorize reads the account from the ticked
 * row and locks the dialog once the request is under way; OnAuthorizeRemoteControlResult unlocks
 * it and either accepts or shows the error. The table and the authorize button are not kept in
 * fields but looked up by object name, so the names set in SetupContent must match those lookups.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_controller_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participant_check_rows.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

// Links the table to the lookups in OnAuthorize and SetBusy. With a different name OnAuthorize
// would find no table and report that nothing is selected.
constexpr char kControllerList[] = "controller_list";

// The context must stay "QObject", the one given in the QT_TRANSLATE_NOOP marks around the
// literals, or the lookup would miss their translations.
QString Translated(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// Null without a data center; the constructor and destructor then skip the observer calls.
ConfBusinessWrapper* ControllerDialogBusiness() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

ConfScreenShareSelectControllerDialog::ConfScreenShareSelectControllerDialog()
    : CustomDialog(nullptr) {
  // Called from this constructor's body because a virtual call made while the base class is being
  // constructed would not reach this class's SetupContent.
  InitUI();
  if (ConfBusinessWrapper* business = ControllerDialogBusiness())
    business->AddObserver(this);
}

ConfScreenShareSelectControllerDialog::
    ~ConfScreenShareSelectControllerDialog() {
  // Takes back the raw pointer registered in the constructor, so that no result is delivered to a
  // destroyed dialog. The wrapper is looked up anew because it may no longer be there.
  if (ConfBusinessWrapper* business = ControllerDialogBusiness())
    business->RemoveObserver(this);
}

void ConfScreenShareSelectControllerDialog::SetupContent(QWidget* workspace) {
  SetTitle(Translated(QT_TRANSLATE_NOOP("QObject", "Select controller")));
  setWindowTitle(Translated(QT_TRANSLATE_NOOP("QObject", "Select controller")));
  const QString style =
      DataCenter()->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* main = new QVBoxLayout(workspace);
  main->setSpacing(10);
  main->setContentsMargins(20, 20, 20, 20);
  auto* table = new QTableWidget(workspace);
  table->setObjectName(QLatin1String(kControllerList));
  table->setColumnCount(1);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LoadControllerList(table);
  connect(table, &QTableWidget::itemClicked, this,
          &ConfScreenShareSelectControllerDialog::OnItemClicked);
  main->addWidget(table);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(10);
  bottom->setContentsMargins(5, 0, 5, 0);
  bottom->addStretch(0);
  auto* authorize = new QPushButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Authorize")), workspace);
  authorize->setObjectName(QStringLiteral("save_btn"));
  connect(authorize, &QPushButton::clicked, this,
          &ConfScreenShareSelectControllerDialog::OnAuthorize);
  bottom->addWidget(authorize);
  auto* cancel = new QPushButton(
      Translated(QT_TRANSLATE_NOOP("QObject", "Cancel")), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  // Connected straight to reject and left alone by SetBusy, so the user can leave while an answer
  // is pending.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(cancel);
  main->addLayout(bottom);
}

bool ConfScreenShareSelectControllerDialog::AllowEscapeClose() {
  return true;
}

void ConfScreenShareSelectControllerDialog::LoadControllerList(
    QTableWidget* table) {
  AppendParticipantCheckRows(table);
}

void ConfScreenShareSelectControllerDialog::OnItemClicked(
    QTableWidgetItem* item) {
  if (!item)
    return;
  QTableWidget* table = item->tableWidget();
  const Qt::CheckState state = item->checkState();
  // Keeps at most one row ticked. If A is ticked and B is clicked, B is ticked and the loop below
  // clears A. Clicking B again ends here with no row ticked, which OnAuthorize then reports.
  if (state == Qt::Checked) {
    item->setCheckState(Qt::Unchecked);
    return;
  }
  if (state == Qt::Unchecked)
    item->setCheckState(Qt::Checked);
  for (int row = 0; table && row < table->rowCount(); ++row) {
    QTableWidgetItem* other = table->item(row, 0);
    if (other && other != item)
      other->setCheckState(Qt::Unchecked);
  }
}

void ConfScreenShareSelectControllerDialog::OnAuthorize() {
  auto* table = findChild<QTableWidget*>(QLatin1String(kControllerList));
  std::string account;
  for (int row = 0; table && row < table->rowCount(); ++row) {
    QTableWidgetItem* item = table->item(row, 0);
    if (item && item->checkState() == Qt::Checked) {
      // The account comes from the item's user data, not from its visible text.
      account = item->data(Qt::UserRole).toString().toStdString();
      break;
    }
  }
  // Covers a missing table, no ticked row and a ticked row without an account alike.
  if (account.empty()) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        Translated(
            QT_TRANSLATE_NOOP("QObject", "Please select a controller!")));
    return;
  }
  Business* business = EngineBusiness();
  // Not in the room: the business module's own code for it.
  const int32_t error =
      business ? business->AuthorizeRemoteControl(account) : -2008;
  // An error returned at once means there is no answer to wait for, so the dialog stays usable for
  // another choice.
  if (error != 0) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        FailureText(error));
    return;
  }
  // Zero only means that the request was taken; the outcome comes through
  // OnAuthorizeRemoteControlResult, which ends the busy state.
  SetBusy(true);
}

void ConfScreenShareSelectControllerDialog::SetBusy(bool busy) {
  if (auto* table = findChild<QTableWidget*>(QLatin1String(kControllerList)))
    table->setEnabled(!busy);
  if (auto* authorize = findChild<QPushButton*>(QStringLiteral("save_btn")))
    authorize->setEnabled(!busy);
}

QString ConfScreenShareSelectControllerDialog::FailureText(int32_t error) {
  // Each arg call fills the lowest-numbered marker left, so the error text has to come before the
  // code.
  return Translated(
             QT_TRANSLATE_NOOP(
                 "QObject", "Authorization control failure! %1(Error code %2)"))
      .arg(GetErrorText(error))
      .arg(error);
}

void ConfScreenShareSelectControllerDialog::OnRemoteControlRequest(
    const std::string& /*requester*/,
    const std::string& own_account) {
  // The share's tool bar asks the user; this choice is over.
  if (DataCenter()->IsSelfAccount(own_account))
    reject();
}

void ConfScreenShareSelectControllerDialog::OnAuthorizeRemoteControlResult(
    int32_t error,
    const std::string& /*account*/) {
  // Unlocks before the outcome is looked at, so that after a refusal the list and the button work
  // again.
  SetBusy(false);
  if (error != 0) {
    MessageBoxWidget::Critical(
        this, Translated(QT_TRANSLATE_NOOP("QObject", "Error")),
        FailureText(error), QString(), false);
    return;
  }
  accept();
}

}  // namespace conf
