#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"

#include <algorithm>
#include <array>
#include <list>
#include <optional>

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_export.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_table.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_time_text.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_result_list_item_ex.h"
#include "widgets/desktop_helpers.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

ConfSigninDialog* g_instance = nullptr;

constexpr int kStartButton = 0;
constexpr int kExportButton = 1;
constexpr int kCountFont = 10;
constexpr std::array<const char*, 4> kCountLabels = {
    "total_count_label", "signin_count_label", "not_signin_count_label",
    "signin_rate_label"};
constexpr int kNameFont = 11;
constexpr int kNameWidth = 130;
constexpr int64_t kNoEnd = 9223372036854775807;
constexpr int32_t kSignInNoEngine = -2000;

ConfSigninResultListItemEx* NewCell(const QString& text) {
  auto* cell = new ConfSigninResultListItemEx(text);
  cell->setTextAlignment(Qt::AlignCenter);
  return cell;
}

int64_t NowValue() {
  return base::Time::Now().ToInternalValue();
}

// The state of a row without a sign-in.
QString NotSignedInText() {
  return QObject::tr("Not signed in");
}

}  // namespace

ConfSigninDialog::ConfSigninDialog(QWidget* parent) : CustomDialog(parent) {
  InitUI();
  if (ConfBusinessWrapper* wrapper =
          ConfDataCenter::GetInstance(true)->business_wrapper()) {
    wrapper->AddObserver(this);
  }
}

ConfSigninDialog::~ConfSigninDialog() {
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = data_center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
  if (g_instance == this)
    g_instance = nullptr;
}

ConfSigninDialog* ConfSigninDialog::instance() {
  return g_instance;
}

ConfSigninDialog* ConfSigninDialog::ShowInstance() {
  if (!g_instance)
    g_instance = new ConfSigninDialog(nullptr);
  ShowOverPrimaryFrame(g_instance);
  return g_instance;
}

void ConfSigninDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  SetTitle(QObject::tr("Sign in"));
  setWindowTitle(QObject::tr("Sign in"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(800, 500);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("sign_in_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });

  ConfSettingData* settings = center->settings();
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  QWidget* label_widget =
      NewCountLabels(workspace, kCountLabels,
                     settings ? &settings->fonts[kCountFont] : nullptr);
  column->addWidget(label_widget);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(20);
  middle->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(workspace);
  auto* left_column = new QVBoxLayout(left);
  left_column->setSpacing(10);
  left_column->setContentsMargins(20, 20, 20, 20);
  left_column->addStretch();
  QLabel* name_label = NewResultLabel("conf_name_label", left);
  if (settings)
    name_label->setFont(settings->fonts[kNameFont]);
  left_column->addWidget(name_label);
  left_column->addWidget(NewResultLabel("signin_state_label", left));
  left_column->addStretch();
  QLabel* time_label = NewResultLabel("conf_time_label", left);
  // A room that has not told its start shows no placeholder date.
  int64_t start = 0;
  if (Base* base = EngineBase())
    start = static_cast<int64_t>(base->GetConfAttribute()->start_time());
  if (start > 0) {
    time_label->setText(
        QObject::tr("Conference time: %1").arg(ResultTimeText(start)));
  }
  left_column->addWidget(time_label);
  middle->addWidget(left, 1);

  table_ = NewResultTable(workspace, SignInResultKind());
  QHeaderView* header = table_->horizontalHeader();
  middle->addWidget(table_, 2);
  column->addLayout(middle);
  ReloadList();
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int section) { OnHeaderClicked(section); });

  auto* split = new QWidget(workspace);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  column->addWidget(split);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  start_button_ = new QPushButton(workspace);
  start_button_->setObjectName(QStringLiteral("save_btn"));
  buttons_->addButton(start_button_, kStartButton);
  row->addWidget(start_button_);
  auto* export_button = new QPushButton(QObject::tr("Export"), workspace);
  export_button->setObjectName(QStringLiteral("save_btn"));
  buttons_->addButton(export_button, kExportButton);
  row->addWidget(export_button);
  column->addLayout(row);

  if (Business* business = EngineBusiness()) {
    if (business->QuerySignInRecords() == 0)
      start_button_->setEnabled(false);
  }
  RefreshStatistics();
  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_UpdateNickname, this,
            [this](std::string /*old_name*/, std::string new_name) {
              UpdateRowName(ConfDataCenter::GetInstance(true)->GetSelfAccount(),
                            new_name);
            });
  }
}

bool ConfSigninDialog::AllowEscapeClose() {
  return true;
}

void ConfSigninDialog::CloseWidget() {
  close();
}

void ConfSigninDialog::Sort() {
  table_->sortItems(sort_column_, sort_order_);
  rows_.Sort(sort_column_, sort_order_);
}

void ConfSigninDialog::ReloadList() {
  table_->clearContents();
  table_->setRowCount(0);
  rows_.Clear();
  records_.clear();
  std::list<std::string> accounts;
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    control->LoadOnlineAccountList(accounts, true);
  }
  for (const std::string& account : accounts) {
    if (FindRow(account) == -1)
      AddRow(account);
  }
  Sort();
}

int ConfSigninDialog::FindRow(const std::string& account) const {
  return rows_.Find(account);
}

int ConfSigninDialog::AddRow(const std::string& account) {
  const int row = table_->rowCount();
  table_->setRowCount(row + 1);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  ResultRow added;
  added.account = account;
  added.state = NotSignedInText();
  if (attendee)
    added.name = center->GetAttendeeDisplayName(*attendee);
  rows_.Add(added);
  auto* first = NewCell(added.name);
  first->setData(Qt::UserRole, QString::fromStdString(account));
  first->setData(Qt::UserRole + 1, false);
  table_->setItem(row, 0, first);
  table_->setItem(row, 1, NewCell(added.state));
  table_->setItem(row, 2, NewCell(QString()));
  return row;
}

void ConfSigninDialog::SetSignedIn(const QSigninInfo& record) {
  const std::string& account = record->account();
  int row = FindRow(account);
  if (row == -1)
    row = AddRow(account);
  ResultRow& signed_in = rows_.at(row);
  if (signed_in.name.isEmpty())
    signed_in.name = QString::fromStdString(record->name());
  signed_in.has_result = true;
  signed_in.state = QObject::tr("Already sign in");
  signed_in.time = ResultTimeText(static_cast<int64_t>(record->signin_time()));
  ShowResultRow(table_, row, rows_.at(row));
  records_[account] = record;
}

void ConfSigninDialog::UpdateRowName(const std::string& account,
                                     const std::string& nickname) {
  const int row = FindRow(account);
  if (row != -1) {
    rows_.at(row).name = QString::fromStdString(nickname);
    ShowResultRow(table_, row, rows_.at(row));
  }
}

std::optional<ConfSigninDialog::SignInState>
ConfSigninDialog::RoomSignInState() {
  const std::optional<QConfRunState> run_state =
      ConfDataCenter::GetInstance(true)->GetRunState();
  if (!run_state)
    return std::nullopt;
  const int64_t start = static_cast<int64_t>((*run_state)->start_time());
  const int64_t end = static_cast<int64_t>((*run_state)->stop_time());
  if (start <= 0)
    return SignInState::kNotStarted;
  if (end != 0 && end != kNoEnd)
    return SignInState::kEnded;
  return SignInState::kSigningIn;
}

void ConfSigninDialog::RefreshStatistics() {
  const int total = table_->rowCount();
  const int done = static_cast<int>(records_.size());
  const int not_done = std::max(0, total - done);
  const double rate = total > 0 ? static_cast<double>(done) / total : 0;
  SetCountLabels(this, kCountLabels,
                 {QObject::tr("Number of participants\n\n%1").arg(total),
                  QObject::tr("Actual number of sign in\n\n%1").arg(done),
                  QObject::tr("Number of not sign in\n\n%1").arg(not_done),
                  QObject::tr("Sign in rate\n\n%1%")
                      .arg(QString::number(rate * 100, 'f', 1))});
  if (Base* base = EngineBase()) {
    if (auto* name = findChild<QLabel*>(QStringLiteral("conf_name_label"))) {
      name->setText(
          ElideText(name->font(),
                    QString::fromStdString(base->GetConfAttribute()->name()),
                    kNameWidth));
    }
  }
  const std::optional<SignInState> state = RoomSignInState();
  if (!state)
    return;
  if (auto* label = findChild<QLabel*>(QStringLiteral("signin_state_label"))) {
    switch (*state) {
      case SignInState::kNotStarted:
        label->setText(QObject::tr("Sign in not started"));
        break;
      case SignInState::kEnded:
        label->setText(QObject::tr("Sign in has ended"));
        break;
      case SignInState::kSigningIn:
        label->setText(QObject::tr("Signing in"));
        break;
    }
  }
  if (start_button_) {
    start_button_->setText(*state == SignInState::kSigningIn
                               ? QObject::tr("Stop sign in")
                               : QObject::tr("Start sign in"));
  }
}

void ConfSigninDialog::OnButtonClicked(int id) {
  if (id == kExportButton) {
    ExportResult();
    return;
  }
  if (id != kStartButton)
    return;
  const std::optional<SignInState> state = RoomSignInState();
  if (!state)
    return;
  const bool start = *state != SignInState::kSigningIn;
  Business* business = EngineBusiness();
  const int32_t code =
      business ? business->SetSignIn(start ? 1 : 0) : kSignInNoEngine;
  if (code != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            start ? QT_TRANSLATE_NOOP("QObject",
                                      "Start sign in failed! %1(Error code %2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Stop sign in failed! %1(Error code %2)"),
            code));
    return;
  }
  start_button_->setEnabled(false);
}

void ConfSigninDialog::OnHeaderClicked(int section) {
  sort_column_ = section;
  sort_order_ = sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                  : Qt::AscendingOrder;
  Sort();
}

void ConfSigninDialog::ExportResult() {
  ExportResultRows(this, SignInResultKind(), rows_.rows());
}

QSigninInfo ConfSigninDialog::OwnRecord(const std::string& account,
                                        int64_t time) const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  QSigninInfo record;
  record.Mutable()->set_account(account);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  const std::string nickname = attendee ? (*attendee)->name() : std::string();
  record.Mutable()->set_name(nickname.empty() ? account : nickname);
  record.Mutable()->set_signin_time(static_cast<uint64_t>(time));
  return record;
}

void ConfSigninDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  bool added = false;
  for (const QConfAttendee& attendee : attendees) {
    const std::string& account = attendee->base().account();
    if (FindRow(account) == -1) {
      AddRow(account);
      added = true;
    }
  }
  if (added) {
    Sort();
    RefreshStatistics();
  }
}

void ConfSigninDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts) {
    const int row = FindRow(account);
    if (row != -1 && records_.find(account) == records_.end()) {
      table_->removeRow(row);
      rows_.Remove(row);
    }
  }
  Sort();
  RefreshStatistics();
}

void ConfSigninDialog::OnNicknameChanged(const std::string& account,
                                         const std::string& /*old_nickname*/,
                                         const std::string& new_nickname) {
  UpdateRowName(account, new_nickname);
}

void ConfSigninDialog::OnSigninStartStopResult(int32_t result,
                                               bool start,
                                               const base::Time& /*time*/) {
  if (start_button_)
    start_button_->setEnabled(true);
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            start ? QT_TRANSLATE_NOOP("QObject",
                                      "Start sign in failed! %1(Error code %2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Stop sign in failed! %1(Error code %2)"),
            result),
        QString(), false);
    return;
  }
  if (start) {
    ReloadList();
    if (Business* business = EngineBusiness())
      business->SignIn();
  }
  RefreshStatistics();
}

void ConfSigninDialog::OnSigninStateChanged(const std::string& /*account*/,
                                            bool /*start*/,
                                            const base::Time& /*time*/) {
  RefreshStatistics();
}

void ConfSigninDialog::OnSigninResult(int32_t result) {
  if (result != 0)
    return;
  SetSignedIn(OwnRecord(ConfDataCenter::GetInstance(true)->GetSelfAccount(),
                        NowValue()));
  Sort();
  RefreshStatistics();
}

void ConfSigninDialog::OnAttendeeSignedIn(const std::string& account,
                                          const base::Time& time) {
  SetSignedIn(OwnRecord(account, time.ToInternalValue()));
  Sort();
  RefreshStatistics();
}

void ConfSigninDialog::OnGetSigninRecord(
    int32_t result,
    const std::string& /*launcher*/,
    const std::vector<QSigninInfo>& records) {
  if (start_button_)
    start_button_->setEnabled(true);
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Get sign in record failed! %1(Error code %2)"),
            result),
        QString(), false);
    return;
  }
  // The answer replaces the records: a row it leaves out has no result.
  records_.clear();
  for (int row = 0; row < rows_.size(); ++row) {
    ResultRow& reset = rows_.at(row);
    reset.has_result = false;
    reset.state = NotSignedInText();
    reset.time.clear();
    ShowResultRow(table_, row, rows_.at(row));
  }
  for (const QSigninInfo& record : records)
    SetSignedIn(record);
  if (!records.empty())
    Sort();
  RefreshStatistics();
}

}  // namespace conf
